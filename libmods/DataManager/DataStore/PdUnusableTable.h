// Why a drive is unusable: the firmware's error code to the status message
// that explains it, and for a namespace failure (code 81) the recovery
// reason to its message.
#pragma once

#include "libmods/KelUtil/Types.h"

struct PdCodeMessage {
    U8 code;
    S32 messageId;
};

constexpr U8 kPdErrorNamespace = 81;

constexpr PdCodeMessage kPdUnusableErrors[] = {
    {0, 20873},  {1, 20874},  {2, 20875},  {3, 20876},  {4, 20877},  {5, 20878},  {6, 20872},
    {16, 20857}, {17, 20858}, {18, 20859}, {31, 20860}, {32, 20861}, {33, 20862}, {34, 20863},
    {35, 20864}, {36, 20865}, {37, 20866}, {38, 20867}, {39, 20868}, {40, 20869}, {41, 20870},
    {47, 20871}, {48, 20829}, {49, 20830}, {50, 20831}, {51, 20832}, {52, 20833}, {64, 20834},
    {65, 20835}, {66, 20836}, {67, 20837}, {68, 20838}, {69, 20839}, {70, 20840}, {71, 20841},
    {72, 20842}, {73, 20843}, {74, 20844}, {75, 20845}, {76, 20846}, {77, 20847}, {78, 20848},
    {79, 20849}, {80, 20850},
};
static_assert(sizeof(kPdUnusableErrors) / sizeof(kPdUnusableErrors[0]) == 44, "error code rows");

constexpr PdCodeMessage kPdNamespaceReasons[] = {
    {0, 20851}, {1, 20852}, {2, 20853}, {3, 20854}, {4, 20855}, {5, 20856},
};
static_assert(sizeof(kPdNamespaceReasons) / sizeof(kPdNamespaceReasons[0]) == 6, "namespace reason rows");

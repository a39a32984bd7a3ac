// Objects that static construction builds before main: the writers, their
// factory and the shared output accumulators, plus the process-wide output
// counters and flags that the writers and command dispatch share.
#pragma once

#include <cstdint>
#include <string>

namespace json {
class Array;
class Object;
} // namespace json

// Shared output accumulators, created empty by gConstructor; the shared output
// class binds its reference members to them.
extern std::string* g__errorDesc;
extern std::string* g__OprStr;
extern std::string* g__errTypeStr;
extern std::string* g__cmdDescription;
extern json::Array* g__arrStat;
extern json::Array* g__arrObjObj;
extern json::Object* g__objObj;
extern json::Array* g__arrDriveStatus;

// Number of controller documents the command prints, and how many are still to
// come; dispatch sets both before the first document, the JSON writer counts the
// index down. Equal values mean the next JSON document is the first.
extern int64_t g_lCtMgmtCtrlCnt;
extern int64_t g_lCtMgmtCtrlCntIndex;
// Makes the next JSON document complete on its own (head and tail), for the
// commands that print several documents per controller or into files.
void setNextDocumentStandalone();

// Set when a write to an output file failed (writers and console printer).
extern bool DriveFull;

// Builds the writers, registers them with the writer factory and creates the
// shared accumulators. Called once before main; later calls do nothing.
void gConstructor();

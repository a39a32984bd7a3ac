// The virtual-drive data kind's operations, once, in slot order (after
// toString and the destructor). Each row is X(result, name, parameters,
// arguments); the interface, the virtual-drive element's forwarding and test
// doubles are all derived from this list.
#pragma once

#include <string>

#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/json/elements.h"
#include "wire/Records.h"

class PhysicalDevice;
class Span;

#define QV_VD_DATA_SLOTS(X)                                                                                     \
    X(int, getVdInfo, (json::Object & objVd), (objVd))                                                          \
    X(int, getForeignVdInfo, (json::Object & objVd), (objVd))                                                   \
    X(int, getVdDetldInfo, (json::Object & objVd, char* ctrlID, bool osDriveName), (objVd, ctrlID, osDriveName)) \
    X(std::string, getLegends, (int oem), (oem))                                                                \
    X(int, getName, (char** name, bool* isPopulated, bool* isModifiable), (name, isPopulated, isModifiable))     \
    X(int, getDefaultCachePolicy, (U8 * value, bool* isPopulated, bool* isModifiable),                          \
      (value, isPopulated, isModifiable))                                                                       \
    X(int, getDiskCachePolicy, (U8 * value, bool* isPopulated, bool* isModifiable),                             \
      (value, isPopulated, isModifiable))                                                                       \
    X(int, getCurrentCachePolicy, (U8 * value), (value))                                                        \
    X(int, getPrl, (U8 * prl), (prl))                                                                           \
    X(int, getRlq, (U8 * rlq), (rlq))                                                                           \
    X(int, getSrl, (U8 * srl), (srl))                                                                           \
    X(int, getStripeSize, (U8 * stripeSize), (stripeSize))                                                      \
    X(int, getNumDrivesPerSpan, (U8 * drives), (drives))                                                        \
    X(int, getSpanDepth, (U8 * spanDepth), (spanDepth))                                                         \
    X(int, getState, (U8 * state), (state))                                                                     \
    X(int, getConsistentState, (U8 * consistent), (consistent))                                                 \
    X(int, getNoBgi, (U8 * value, bool* isPopulated, bool* isModifiable), (value, isPopulated, isModifiable))   \
    X(int, getProgress, (ZR8_LD_PROGRESS * *progPtr), (progPtr))                                                \
    X(int, getOpProgress, (U8 operation, ZR8_LD_PROGRESS * *progPtr), (operation, progPtr))                      \
    X(int, getSize, (U64 * sizePtr), (sizePtr))                                                                 \
    X(int, getSize, (U64 & DataSize, U64 & ParitySize), (DataSize, ParitySize))                                 \
    X(int, getSpanList, (ArrayList<Span*> * *spanListPtrP), (spanListPtrP))                                     \
    X(int, getScsiUnmap, (U8 * value, bool* isPopulated, bool* isModifiable), (value, isPopulated, isModifiable)) \
    X(int, getWSUnmap, (U8 * value, bool* isPopulated, bool* isModifiable), (value, isPopulated, isModifiable))   \
    X(int, getStartBlock, (U64 * startBlock), (startBlock))                                                     \
    X(int, getNumOfBlocks, (U64 * numOfBlocksPtr, U16 spanIndex), (numOfBlocksPtr, spanIndex))                  \
    X(int, getEncryptionType, (U8 * encryptionType), (encryptionType))                                          \
    X(int, getBadBlockStatus, (U8 * badBlocks), (badBlocks))                                                    \
    X(int, setScsiUnmap, (U8 value), (value))                                                                   \
    X(int, setWSUnmap, (U8 value), (value))                                                                     \
    X(int, setName, (const char* name), (name))                                                                 \
    X(int, setdefaultCachePolicy, (U8 value), (value))                                                          \
    X(int, setDiskCachePolicy, (U8 value), (value))                                                             \
    X(int, setCurrentCachePolicy, (U8 value), (value))                                                          \
    X(int, setNoBgi, (U8 value), (value))                                                                       \
    X(int, beginUpdate, (), ())                                                                                 \
    X(int, startCc, (), ())                                                                                     \
    X(int, abortCc, (), ())                                                                                     \
    X(int, abortBgi, (), ())                                                                                    \
    X(int, startLocate, (), ())                                                                                 \
    X(int, abortLocate, (), ())                                                                                 \
    X(int, startFastInit, (), ())                                                                               \
    X(int, startFullInit, (), ())                                                                               \
    X(int, abortInit, (), ())                                                                                   \
    X(int, assignSpan, (Span * span), (span))                                                                   \
    X(int, isVdValidToStartOCE, (bool* valid), (valid))                                                         \
    X(int, isVdValidToDelete, (bool* valid), (valid))                                                           \
    X(int, markVdForeign, (), ())                                                                               \
    X(int, LdMakeSecure, (), ())                                                                                \
    X(int, getPowerPolicy, (U8 * value, bool* isPopulated, bool* isModifiable), (value, isPopulated, isModifiable)) \
    X(int, setPowerPolicy, (U8 value), (value))                                                                 \
    X(int, suspendCC, (), ())                                                                                   \
    X(int, resumeCC, (), ())                                                                                    \
    X(int, suspendCurrent, (), ())                                                                              \
    X(int, resumeCurrent, (), ())                                                                               \
    X(int, suspendBGI, (), ())                                                                                  \
    X(int, resumeBGI, (), ())                                                                                   \
    X(int, suspendInit, (), ())                                                                                 \
    X(int, resumeInit, (), ())                                                                                  \
    X(int, getCurrentAccessPolicy, (U8 * value), (value))                                                       \
    X(int, getAccessPolicyStatus, (U8 * value), (value))                                                        \
    X(int, getPowerSavingsOptions, (U8 * value), (value))                                                       \
    X(int, isFGIInProgress, (bool* prog), (prog))                                                               \
    X(int, isCCInProgress, (bool* prog), (prog))                                                                \
    X(int, isBGIInProgress, (bool* prog), (prog))                                                               \
    X(int, isERASEInProgress, (bool* prog), (prog))                                                             \
    X(int, isReconInProgress, (bool* prog), (prog))                                                             \
    X(int, getBlockSizeOfVd, (U16 * blockSize), (blockSize))                                                    \
    X(int, isVdEmulated, (U16 * Vdemulated), (Vdemulated))                                                      \
    X(int, getVdCreatedDateTime, (char* dateTime), (dateTime))                                                  \
    X(int, getCachebypassSize, (U8 * value, bool* isPopulated, bool* isModifiable),                             \
      (value, isPopulated, isModifiable))                                                                       \
    X(int, getCachebypassMode, (U8 * value, bool* isPopulated, bool* isModifiable),                             \
      (value, isPopulated, isModifiable))                                                                       \
    X(int, setCbbypass, (U8 cbsize, U8 cbmode), (cbsize, cbmode))                                               \
    X(int, getUpdatedCachePolicy, (U8 * value), (value))                                                        \
    X(int, getVDLunInfo, (json::Array & arrLun), (arrLun))                                                      \
    X(int, getVdProgInfo, (json::Object & objVd), (objVd))                                                      \
    X(int, getSecureEraseInfo, (ZR8_SECURE_ERASE_INFO_ARRAY * *PtrSecureEraseInfoArray), (PtrSecureEraseInfoArray)) \
    X(int, clearVdBadBlock, (), ())                                                                             \
    X(int, endUpdate, (), ())                                                                                   \
    X(int, startOCE, (U8 raid, U8 addRem, ArrayList<PhysicalDevice*> * pdListPtr, U8 percentage),              \
      (raid, addRem, pdListPtr, percentage))                                                                    \
    X(int, startSecureErase, (U8 eraseType, U8 LdDel, U8 erasePatternA, U8 erasePatternB),                      \
      (eraseType, LdDel, erasePatternA, erasePatternB))                                                         \
    X(int, stopSecureErase, (), ())                                                                             \
    X(int, cancelUpdate, (), ())

// The drive data kind's operations, once, in slot order (after toString and
// the destructor). Each row is X(result, name, parameters, arguments); the
// interface, the drive element's forwarding and test doubles are all derived
// from this list.
#pragma once

#include <string>

#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/json/elements.h"
#include "wire/Records.h"

class Array;
class Controller;
class PdIdZfi;
class PhysicalDevice;

// getZrPdInfo's three arguments by name: with or without the drive's
// allocation-unit info, with or without its allocation units' inquiry
// buffers, a forced re-read or the cached records when they are current.
constexpr bool kPdAuInfo = true, kPdNoAuInfo = false;
constexpr bool kPdAuInquiry = true, kPdNoAuInquiry = false;
constexpr bool kPdForceRead = true, kPdCachedRead = false;

#define QV_PD_DATA_SLOTS(X)                                                                                        \
    X(int, getZrPdInfo, (bool getAUInfo, bool getAUInquiryBuffers, bool forceDriveInfoGet),                         \
      (getAUInfo, getAUInquiryBuffers, forceDriveInfoGet))                                                          \
    X(void, setFrnFwState, (U16 frnFwState), (frnFwState))                                                          \
    X(void, markStale, (), ())                                                                                      \
    X(U8, isPDdisabledForRemoval, (), ())                                                                           \
    X(int, PdInfo, (json::Object & objPd), (objPd))                                                                 \
    X(int, isPdMissing, (bool* pdMissing), (pdMissing))                                                             \
    X(int, isPdEpd, (U32 * pdEPDPtr), (pdEPDPtr))                                                                   \
    X(int, getSlotNumber, (U16 * slotNumberPtr), (slotNumberPtr))                                                   \
    X(int, getProgress, (ZR8_PD_AU_PROGRESS_ARRAY * *pdAUProgPtr), (pdAUProgPtr))                                   \
    X(int, getEnclDeviceId, (U16 * enclDevIdPtr), (enclDevIdPtr))                                                   \
    X(int, getDeviceId, (U16 * devIdPtr), (devIdPtr))                                                               \
    X(int, getDeviceRef, (U32 * deviceRef), (deviceRef))                                                            \
    X(int, getCoercedSize, (U64 * coercedSizePtr), (coercedSizePtr))                                                \
    X(int, getBlockSize, (U16 * userDataBlockSize), (userDataBlockSize))                                            \
    X(int, getEmulatedBlockSize, (U16 * emulatedBlockSize), (emulatedBlockSize))                                    \
    X(int, doesPdContainFrnCfg, (bool* frnCfg), (frnCfg))                                                           \
    X(int, getPDVendorName, (char* vendName), (vendName))                                                           \
    X(int, PdInfoDetail, (json::Object & PdDataDetail, char* ctrlID, bool osDriveName),                             \
      (PdDataDetail, ctrlID, osDriveName))                                                                          \
    X(bool, isGlobalHSP, (), ())                                                                                    \
    X(bool, isDedicatedHSP, (), ())                                                                                 \
    X(int, getDeviceType, (U8 * devType), (devType))                                                                \
    X(int, isConfigurable, (bool* isConfigurablePtr, bool* isOnline), (isConfigurablePtr, isOnline))                \
    X(int, getSeqNum, (U16 * seqNumberPtr), (seqNumberPtr))                                                         \
    X(int, isPDPIEligibile, (U16 * pdPtr), (pdPtr))                                                                 \
    X(int, getDeviceInterface, (U8 * phyDrvTyp), (phyDrvTyp))                                                       \
    X(int, getPhyDeviceType, (U8 * phyDiskType), (phyDiskType))                                                     \
    X(int, getFrnFwState, (U16 * frnFwState), (frnFwState))                                                         \
    X(bool, isLockedByForeignKey, (bool* ForeignLocked), (ForeignLocked))                                           \
    X(bool, isLocked, (bool* Locked), (Locked))                                                                     \
    X(int, isDatabandNotLocked, (bool* dataBandNotLocked), (dataBandNotLocked))                                     \
    X(int, getFwState, (U16 * fwStatePtr), (fwStatePtr))                                                            \
    X(int, startRebuild, (), ())                                                                                    \
    X(int, abortRebuild, (), ())                                                                                    \
    X(int, startClear, (), ())                                                                                      \
    X(int, startLocate, (U16 noOfSeconds), (noOfSeconds))                                                           \
    X(int, stopLocate, (), ())                                                                                      \
    X(int, getInquiryData, (U8 * *inquiryDataPtr), (inquiryDataPtr))                                                \
    X(int, abortClear, (), ())                                                                                      \
    X(int, startCopyBack, (PhysicalDevice * pdPtr), (pdPtr))                                                        \
    X(int, abortCopyBack, (), ())                                                                                   \
    X(int, getZrPdRef, (U32 * zrpdRef), (zrpdRef))                                                                  \
    X(int, getPDSecuredState, (U16 * securedState), (securedState))                                                 \
    X(U8, getDedicatedDGList, (Controller * controller, ArrayList<U8> * dgNumListPtr), (controller, dgNumListPtr))  \
    X(int, startSecureErase, (ZR8_SECURE_ERASE_INFO * *secureEraseInfo), (secureEraseInfo))                         \
    X(int, getDriveSecureEraseInfo, (ZR8_SECURE_ERASE_INFO_ARRAY * *PtrSecureEraseInfoArray),                       \
      (PtrSecureEraseInfoArray))                                                                                    \
    X(int, setJBODSecure, (), ())                                                                                   \
    X(int, pdReprovision, (std::string & PSIDString), (PSIDString))                                                 \
    X(int, isReprovisionAllowed, (bool* reProvisionAllowed), (reProvisionAllowed))                                  \
    X(int, isForeignImportAllowed, (bool* foreignImportAllowed), (foreignImportAllowed))                            \
    X(int, isPdFwDownloadAllowed, (bool* valid), (valid))                                                           \
    X(int, getDrvErrCounters, (U8 * *Data), (Data))                                                                 \
    X(int, getDriveSmartInfo, (U8 * buffer), (buffer))                                                              \
    X(int, isDriveSupported, (bool* isSupported), (isSupported))                                                    \
    X(int, resetDrvErrCounters, (), ())                                                                             \
    X(int, prepareForRemoval, (), ())                                                                               \
    X(int, undoPrepareForRemoval, (), ())                                                                           \
    X(int, markMissing, (), ())                                                                                     \
    X(int, isPDISECapable, (U8 * phyDiskIseCapable), (phyDiskIseCapable))                                           \
    X(int, getSpecificLunInfo, (ZR8_PD_AU_REF pdAURef, U16 driveState, json::Object & objLun),                      \
      (pdAURef, driveState, objLun))                                                                                \
    X(int, getAllLunInfo, (json::Array & arrLunObj), (arrLunObj))                                                   \
    X(int, isDriveMultiLUN, (bool* multiLun), (multiLun))                                                           \
    X(int, getShortLUNStatus, (std::string * lunStatusStr, U8 * lunStatus), (lunStatusStr, lunStatus))              \
    X(std::string, getLegends, (), ())                                                                              \
    X(int, PdProgInfo, (json::Object & objPd), (objPd))                                                             \
    X(int, getMaxWidth, (U8 * maxWidth), (maxWidth))                                                                \
    X(int, getNegotiatedWidth, (U8 * negWidth), (negWidth))                                                         \
    X(int, startDriveRecovery, (), ())                                                                              \
    X(int, stopDriveRecovery, (), ())                                                                               \
    X(int, isDriveRecoverRequired, (bool* isRecRequired), (isRecRequired))                                          \
    X(PdIdZfi*, getPdIdZfiObject, (), ())                                                                           \
    X(int, isDrivePartofVD, (bool* isConfigured), (isConfigured))                                                   \
    X(int, isEKMDrive, (bool* isEKM), (isEKM))                                                                      \
    X(int, isDrvfwManaged, (bool* isfwManaged), (isfwManaged))                                                      \
    X(int, isSecuredByEKM, (bool* securedByEKM), (securedByEKM))                                                    \
    X(std::string, getDriveState, (U16 driveState, bool isSupported, bool* isHostDrive),                            \
      (driveState, isSupported, isHostDrive))                                                                       \
    X(int, getMultiportDriveId, (char* multiportDriveID), (multiportDriveID))                                       \
    X(int, getDriveFormatCorruptStatus, (bool* isCorrupted), (isCorrupted))                                         \
    X(int, getKeyID, (std::string & keyID, ZR8_REF_ARRAY * *matchingDriveRefArray), (keyID, matchingDriveRefArray)) \
    X(int, makeSpare, (ArrayList<Array*> * reArrLstPtr, bool isEnclAffinity), (reArrLstPtr, isEnclAffinity))        \
    X(int, getATASmartReadValues, (U8 * buffer), (buffer))                                                          \
    X(int, getSmartDataInfo, (U8 * buffer, U8 pagecode), (buffer, pagecode))                                        \
    X(int, getnvmeSmartStateInfo, (U8 * buffer), (buffer))                                                          \
    X(int, startstopSmartSelftest, (U8 selftestcode), (selftestcode))                                               \
    X(int, getSmartTemperature, (U8 * buffer), (buffer))                                                            \
    X(int, getSmartAccumulatePower, (U8 * buffer), (buffer))                                                        \
    X(int, getSmartStartStopCycleCounterLog, (U8 * buffer), (buffer))                                               \
    X(int, getSmartSelfTestLogInfo, (U8 * buffer, U8 ll_code), (buffer, ll_code))                                   \
    X(int, getSmartErrorCounterLog, (U8 * buffer, U8 pageCode, U8 respLen, U16 dataLength),                         \
      (buffer, pageCode, respLen, dataLength))                                                                      \
    X(int, setSmartState, (U8 * buffer, U8 stateStatus), (buffer, stateStatus))                                     \
    X(int, getSmartParamsCompliance, (U8 * buffer), (buffer))                                                       \
    X(int, getSmartFormFactor, (U8 * buffer), (buffer))                                                             \
    X(int, getSmartTransportProtocol, (U8 * buffer), (buffer))                                                      \
    X(int, getPDPowerOnHours, (U64 * poh, std::string & errorMsg, bool ignore), (poh, errorMsg, ignore))            \
    X(int, getUnusableDriveDetails, (json::Object & objPd), (objPd))                                                \
    X(int, suspendRebuild, (), ())                                                                                  \
    X(int, resumeRebuild, (), ())                                                                                   \
    X(int, resumeCopyback, (), ())                                                                                  \
    X(int, suspendCopyback, (), ())                                                                                 \
    X(int, resumeCurrent, (), ())                                                                                   \
    X(int, suspendCurrent, (), ())                                                                                  \
    X(int, removeHotSpare, (), ())                                                                                  \
    X(int, setState, (U8 pdState, U8 auStatus, U8 forceOption), (pdState, auStatus, forceOption))                   \
    X(int, replaceMissingDrive, (U32 arrayRef, U8 row), (arrayRef, row))                                            \
    X(int, stopSecureErase, (), ())                                                                                 \
    X(int, showDriveReconfigInfo,                                                                                   \
      (U8 pdType, json::Array & arrReconInfo, json::Array & arrCurrFmtInfo, json::Array & arrSuppFmtInfo),          \
      (pdType, arrReconInfo, arrCurrFmtInfo, arrSuppFmtInfo))                                                       \
    X(int, startDriveReconfig, (ZR8_PD_NVME_FORMAT_INFO_ARRAY * fmtInfo), (fmtInfo))                                \
    X(int, stopDriveReconfig, (), ())                                                                               \
    X(int, setUGoodSecure, (U8 optCrypto), (optCrypto))

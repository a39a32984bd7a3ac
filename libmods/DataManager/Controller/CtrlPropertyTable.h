// The controller-property accessors as data: one row per property of the
// 144-byte controller property record, naming the field (the member of
// ZR8_CTRL_PROPERTIES, or the member word holding it with the first bit and
// bit count; 0 bits for a whole U8 or U16 field) and the value types of its
// getter and setter. CtrlDataManager declares and defines one getter and one
// setter per row from these lists.
#pragma once

#include "libmods/KelUtil/Types.h"
#include "wire/RecordField.h"
#include "wire/ZrController.h"

// Where a property lives in the record.
struct CtrlPropField {
    U16 offset;  // byte offset of the field or of the word holding the bits
    U8 bytes;    // 1, 2 or 4: size of the field or of its word
    U8 bit;      // first bit within the word (bit fields)
    U8 bits;     // bit count; 0 for a whole field
};

// X(Name, getter value type, setter value type, member, bit, bits):
// get<Name>(T* value, bool* isPopulated, bool* isModifiable) and
// set<Name>(T* value), both generated.
#define QV_CTRL_PROPERTY_PAIRS(X)                                              \
    X(RebuildRate, U8, U8, rebuildRate, 0, 0)                                        \
    X(PatrolReadRate, U8, U8, patrolReadRate, 0, 0)                                     \
    X(BGIRate, U8, U8, bgiRate, 0, 0)                                            \
    X(CCRate, U8, U8, ccRate, 0, 0)                                             \
    X(OCERate, U8, U8, oceRate, 0, 0)                                            \
    X(CoercionMode, U8, U8, coercionMode, 0, 0)                                       \
    X(ECCBucketSize, U8, U8, eccBucketSize, 0, 0)                                      \
    X(ECCBucketLeakRate, U16, U16, eccBucketLeakRate, 0, 0)                                \
    X(RebuildOperatingMode, U8, U8, rebuildOperatingMode, 0, 0)                               \
    X(SpinupDriveCount, U8, U8, spinupDriveCount, 0, 0)                                   \
    X(SpinupDelay, U8, U8, spinupDelay, 0, 0)                                        \
    X(BootMode, U8, U8, bootMode, 0, 0)                                           \
    X(CacheOffloadEncryptionType, U8, U8, cacheOffloadEncryptionType, 0, 0)                        \
    X(FirstDevicePersistentId, U16, U32, firstDevicePersistentId, 0, 0)                         \
    X(PcieRefClkOverride, U8, U8, pcieRefClkOverride, 0, 0)                                \
    X(PciePERSTOverride, U8, U8, pciePERSTOverride, 0, 0)                                 \
    X(SmartPollIntervalExternal, U16, U16, smartPollIntervalExternal, 0, 0)                        \
    X(SmartPollIntervalInternal, U16, U16, smartPollIntervalInternal, 0, 0)                        \
    X(AutoRebuildState, U8, U8, OnOffProperties.flags.raw0, 0, 1)                       \
    X(EnergyPackWarningState, U8, U8, OnOffProperties.flags.raw0, 1, 1)                 \
    X(ExposeEnclDevices, U8, U8, OnOffProperties.flags.raw0, 2, 1)                      \
    X(MaintainPdFailHistory, U8, U8, OnOffProperties.flags.raw0, 3, 1)                  \
    X(MaintainJbodFailHistory, U8, U8, OnOffProperties.flags.raw0, 4, 1)                \
    X(AbortCCOnError, U8, U8, OnOffProperties.flags.raw0, 5, 1)                         \
    X(CopyBackState, U32, U32, OnOffProperties.flags.raw0, 6, 1)                        \
    X(SMARTCopyBackState, U32, U32, OnOffProperties.flags.raw0, 7, 1)                   \
    X(SSDSMARTCopyBackState, U32, U32, OnOffProperties.flags.raw0, 8, 1)                \
    X(PrCorrectUncfgdAreas, U32, U32, OnOffProperties.flags.raw0, 9, 1)                 \
    X(AutoOnlineCtrlResetState, U32, U32, OnOffProperties.flags.raw0, 12, 1)            \
    X(AllOnlineCtrlResetState, U32, U32, OnOffProperties.flags.raw0, 13, 1)             \
    X(BootWithPreservedCacheState, U8, U8, OnOffProperties.flags.raw0, 14, 1)           \
    X(DriveWCEforRebuild, U32, U8, OnOffProperties.flags.raw0, 16, 1)                   \
    X(UseGlobalSparesForEmergency, U8, U8, OnOffProperties.flags.raw0, 17, 1)           \
    X(UseUnconfGoodForEmergency, U8, U8, OnOffProperties.flags.raw0, 18, 1)             \
    X(UseEmergencySparesForSMARTer, U8, U8, OnOffProperties.flags.raw0, 19, 1)          \
    X(FailRAIDPdOnSmartError, U8, U8, OnOffProperties.flags.raw0, 20, 1)                \
    X(FailJBODPdOnSmartError, U8, U8, OnOffProperties.flags.raw0, 21, 1)                \
    X(AdvHostPdSesMgmt, U8, U8, OnOffProperties.flags.raw0, 22, 1)                      \
    X(SesMultiPathConfig, U8, U8, OnOffProperties.flags.raw0, 23, 1)                    \
    X(BaseEnclLevel, U8, U8, OnOffProperties.flags.raw0, 24, 1)                         \
    X(SmartPollOnRAIDDrive, U8, U8, OnOffProperties.flags.raw0, 25, 1)                  \
    X(SmartPollOnJBODDrive, U8, U8, OnOffProperties.flags.raw0, 26, 1)                  \
    X(PdTempPoll, U32, U8, OnOffProperties.flags.raw0, 27, 1)                           \
    X(DataLossWarningState, U8, U8, OnOffProperties.flags.raw0, 30, 1)                  \
    X(DeviceReportingOrder, U8, U8, OnOffProperties.flags.raw1, 0, 1)                   \
    X(PdTempPollOnRAIDDrive, U32, U8, OnOffProperties.flags.raw1, 3, 1)                 \
    X(PdTempPollOnJBODDrive, U32, U8, OnOffProperties.flags.raw1, 4, 1)                 \
    X(captureSODPLLogsState, U8, U8, OnOffProperties.flags.raw1, 5, 1)                  \
    X(PDDgdDetectionType, U8, U8, pdDegradedMedia, 0, 2)           \
    X(PDDgdCorrectiveAction, U8, U8, pdDegradedMedia, 2, 1)        \
    X(PDDgdErrorThreshold, U8, U8, pdDegradedMedia, 4, 2)

// Rows whose getter is generated and whose setter is written out: turning
// one drive-security switch on turns another off.
#define QV_CTRL_PROPERTY_GETTERS(X)                                            \
    X(LockmerOnAdvHostPD, U32, U8, OnOffProperties.flags.raw0, 28, 1)                   \
    X(HostSecurityOnAdvHostPD, U32, U8, OnOffProperties.flags.raw0, 29, 1)              \
    X(LockmerOnUnconfiguredPD, U32, U8, OnOffProperties.flags.raw1, 2, 1)

// Rows whose setter is generated and whose getter lives with its feature
// (the SSD patrol-read switch, read with the patrol-read settings).
#define QV_CTRL_PROPERTY_SETTERS(X)                                            \
    X(SSDPatrolReadState, U8, U8, OnOffProperties.flags.raw0, 10, 1)

namespace ctrlprop {
#define QV_CTRL_PROPERTY_FIELD(Name, GetT, SetT, member, bit, bits)                                               \
    constexpr CtrlPropField k##Name = {ZR_FIELD_OFFSET(ZR8_CTRL_PROPERTIES, member),                               \
                                       ZR_FIELD_SIZE(ZR8_CTRL_PROPERTIES, member), bit, bits};
QV_CTRL_PROPERTY_PAIRS(QV_CTRL_PROPERTY_FIELD)
QV_CTRL_PROPERTY_GETTERS(QV_CTRL_PROPERTY_FIELD)
QV_CTRL_PROPERTY_SETTERS(QV_CTRL_PROPERTY_FIELD)
#undef QV_CTRL_PROPERTY_FIELD

// Fields the written-out accessors use.
constexpr CtrlPropField kCopyBack = kCopyBackState;
constexpr CtrlPropField kHddSmartCopyBack = kSMARTCopyBackState;
constexpr CtrlPropField kSsdSmartCopyBack = kSSDSMARTCopyBackState;
} // namespace ctrlprop

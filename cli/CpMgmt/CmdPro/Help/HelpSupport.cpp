// The command-support filter of help: one capability test per filter id.
// Show commands test the populated copy of a property, set commands its
// modifiable copy; a capability of the static information holds only when
// both its populated and its value copy have it.
#include "cli/CpMgmt/CmdPro/Help/HelpCapability.h"
#include "cli/CpMgmt/CmdPro/Help/HelpCp.h"

using help_caps::Copy;
using help_caps::Join;
using help_caps::Term;
using help_caps::Test;

namespace {

// Ties one filter id to the condition under which its command is offered. Rows are found by id and
// not by position, so the gap at 112 and 113 needs no filler rows.
struct SupportRow {
    // Must be unique: the lookup stops at the first match, so a second row with the same id would
    // have no effect.
    U16 id;
    // Up to three terms under one Join. A condition that mixes And with Or does not fit in a row.
    Test test;
};

// Pads the unused slots of a test. The rows depend on holds passing over such a term: it must not
// fail an And, as in ONE, nor satisfy an Or, as in OR2.
#define NO_TERM {Copy::None, nullptr}
// POP and MOD read the same member from different copies, which separates showing from setting.
// Ids 1 to 54 alternate this way: 1 tests rebuildRate in the populated copy, 2 in the modifiable
// one. A property that can be read but not changed thus passes 1 and fails 2.
#define POP(x) {Copy::PropPop, HC_PROP(x)}
#define MOD(x) {Copy::PropMod, HC_PROP(x)}
// POPF and MODF are the counterparts of POP and MOD for switches and take the bare flag name. The
// two sides of a pair need not test the same flags: id 39 shows copy back on enableCopyBack alone,
// while id 40 also accepts either of the two SMARTer variants.
#define POPF(b) {Copy::PropPop, HC_FLAG(b)}
#define MODF(b) {Copy::PropMod, HC_FLAG(b)}
// Names a capability without parentheses, as in CAP(supportEKM). HelpPlaceholders.cpp defines its
// own macros of this name, so a changed condition has to be changed in both: supportLdUnmap, for
// example, decides id 125 here and the [STR_UNMAP] text there.
#define CAP(b) {Copy::Static, HC_OPS(b)}
// For static information outside the reach of CAP: the argument is the full member expression,
// either a plain member such as supportedFWConfig.maxLDs or an accessor call such as
// pdOperations.supportMakeOffline().
#define CAPX(x) {Copy::Static, HC_STAT(x)}
// Ignores the populated copy, so it can hold where CAPX on the same member fails. Id 120 uses it
// for RAID 0 and can therefore answer true while [STR_RAID0], which needs both copies, is replaced
// by nothing.
#define VAL(x) {Copy::StaticValue, HC_STAT(x)}
// Each row using this pairs it with CAP(supportSnapDump) under And, so a snapdump detail bit alone
// does not enable a command. Keep that pairing in new rows.
#define SNAP(b) {Copy::Snapdump, HC_SNAP(b)}
// Paired with CAP(supportPlatformSecurity) in the same way: ids 115 to 118 need the general
// capability as well as their own bit.
#define PSEC(b) {Copy::Psec, HC_PSEC(b)}
// Tests the modifiable copy of the automatic configuration settings. Ids 90 and 91 use it without
// a further capability test.
#define ACFG(f) {Copy::AutoCfgMod, HC_ACFG(f)}
// With a single real term the Join makes no difference to the meaning, but the two padding terms
// are then combined under And.
#define ONE(t) {t, NO_TERM, NO_TERM, Join::And}
#define AND2(t, u) {t, u, NO_TERM, Join::And}
// One supported alternative is enough. Id 25, for instance, holds when only the external SMART
// poll interval is populated, and so does not tell which of the two is available.
#define OR2(t, u) {t, u, NO_TERM, Join::Or}
#define OR3(t, u, v) {t, u, v, Join::Or}

// Mostly a precondition for commands on logical drives: id 122 needs it together with supportOCE,
// so expansion support alone is not enough. Id 141 uses it the other way, as one of three
// alternatives, and holds on a controller that has only host drives.
#define MAXLDS CAPX(supportedFWConfig.maxLDs)

// Ids 112 and 113 are not defined: they answer false.
const SupportRow kSupportRows[] = {
    {1, ONE(POP(rebuildRate))},
    {2, ONE(MOD(rebuildRate))},
    {3, ONE(POP(patrolReadRate))},
    {4, ONE(MOD(patrolReadRate))},
    {5, ONE(POP(ccRate))},
    {6, ONE(MOD(ccRate))},
    {7, ONE(POP(bgiRate))},
    {8, ONE(MOD(bgiRate))},
    {9, ONE(POP(oceRate))},
    {10, ONE(MOD(oceRate))},
    {11, ONE(POPF(exposeEnclosureDevices))},
    {12, ONE(MODF(exposeEnclosureDevices))},
    {13, ONE(POPF(enableSSDPatrolRead))},
    {14, ONE(MODF(enableSSDPatrolRead))},
    {15, ONE(POPF(useGlobalSparesForEmergency))},
    {16, ONE(MODF(useGlobalSparesForEmergency))},
    {17, ONE(POPF(useEmergencySparesforSMARTer))},
    {18, ONE(MODF(useEmergencySparesforSMARTer))},
    {19, ONE(POP(spinupDriveCount))},
    {20, ONE(MOD(spinupDriveCount))},
    {21, ONE(POP(spinupDelay))},
    {22, ONE(MOD(spinupDelay))},
    {23, ONE(POP(coercionMode))},
    {24, ONE(MOD(coercionMode))},
    {25, OR2(POP(smartPollIntervalExternal), POP(smartPollIntervalInternal))},
    {26, OR2(MOD(smartPollIntervalExternal), MOD(smartPollIntervalInternal))},
    {27, ONE(POP(eccBucketSize))},
    {28, ONE(MOD(eccBucketSize))},
    {29, ONE(POP(eccBucketLeakRate))},
    {30, ONE(MOD(eccBucketLeakRate))},
    {31, OR2(POPF(failRaidPdOnSMARTer), POPF(failAdvHostPdOnSMARTer))},
    {32, OR2(MODF(failRaidPdOnSMARTer), MODF(failAdvHostPdOnSMARTer))},
    {33, OR2(POPF(disableAllOnlineCtrlReset), POPF(disableAutoOnlineCtrlReset))},
    {34, OR2(MODF(disableAllOnlineCtrlReset), MODF(disableAutoOnlineCtrlReset))},
    {35, ONE(POPF(SESVPDAssociationTypeInMultiPathCfg))},
    {36, ONE(MODF(SESVPDAssociationTypeInMultiPathCfg))},
    {37, ONE(POPF(allowBootWithPreservedCache))},
    {38, ONE(MODF(allowBootWithPreservedCache))},
    {39, ONE(POPF(enableCopyBack))},
    {40, OR3(MODF(enableCopyBack), MODF(enableCopyBackOnHDDSMARTer), MODF(enableCopyBackOnSSDSMARTer))},
    {41, ONE(POPF(enableAutoRebuild))},
    {42, ONE(MODF(enableAutoRebuild))},
    {43, ONE(POPF(abortCCOnError))},
    {44, ONE(MODF(abortCCOnError))},
    {45, ONE(POPF(prCorrectUnconfiguredAreas))},
    {46, ONE(MODF(prCorrectUnconfiguredAreas))},
    {47, ONE(POPF(enableEnergyPackWarning))},
    {48, ONE(MODF(enableEnergyPackWarning))},
    {49, ONE(POPF(enableDataLossWarning))},
    {50, ONE(MODF(enableDataLossWarning))},
    {51, ONE(POPF(maintainPdFailHistory))},
    {52, ONE(MODF(maintainPdFailHistory))},
    {53, ONE(POPF(maintainPdFailHistoryAdvHost))},
    {54, ONE(MODF(maintainPdFailHistoryAdvHost))},
    {55, ONE(CAP(supportFactoryDefaultsSet))},
    {56, ONE(CAP(supportFactoryRepurpose))},
    {57, ONE(POP(bootMode))},
    {58, ONE(MOD(bootMode))},
    {59, ONE(POPF(enableAdvHostPdSesMgmt))},
    {60, ONE(MODF(enableAdvHostPdSesMgmt))},
    {61, ONE(POPF(baseEnclLevel))},
    {62, ONE(MODF(baseEnclLevel))},
    {63, ONE(POP(cacheOffloadEncryptionType))},
    {64, ONE(MOD(cacheOffloadEncryptionType))},
    {65, ONE(POP(name[0]))},
    {66, ONE(MOD(name[0]))},
    {67, ONE(POPF(enableDriveWCEforRebuild))},
    {68, ONE(MODF(enableDriveWCEforRebuild))},
    {69, ONE(POPF(enablePdTempPoll))},
    {70, ONE(MODF(enablePdTempPoll))},
    {71, OR2(MODF(enableTempPollAdvHostPds), MODF(enableTempPollRaidPds))},
    {72, ONE(POPF(enableLockmerOnAdvHostPD))},
    {73, ONE(MODF(enableLockmerOnAdvHostPD))},
    {74, ONE(POPF(enableHostSecurityOnAdvHostPD))},
    {75, ONE(MODF(enableHostSecurityOnAdvHostPD))},
    {76, ONE(POPF(enableLockmerOnUnconfiguredPD))},
    {77, OR2(POPF(enableSMartPollAdvHostPds), POPF(enableSmartPollRaidPds))},
    {78, OR2(MODF(enableSMartPollAdvHostPds), MODF(enableSmartPollRaidPds))},
    {79, ONE(POPF(deviceReportingOrder))},
    {80, ONE(MODF(deviceReportingOrder))},
    {81, ONE(POP(firstDevicePersistentId))},
    {82, ONE(MOD(firstDevicePersistentId))},
    {83, ONE(CAP(supportSnapDump))},
    {84, AND2(CAP(supportSnapDump), SNAP(faultSpecificDebug))},
    {85, AND2(CAP(supportSnapDump), SNAP(onDemandSnapDump))},
    {86, AND2(CAP(supportSnapDump), SNAP(clearAllSnapDump))},
    {87, ONE(POP(pdDegradedMedia.pdDegradedMediaOptions.detectionType()))},
    {88, ONE(MOD(pdDegradedMedia.pdDegradedMediaOptions.detectionType()))},
    {89, ONE(CAP(supportPersonality))},
    {90, ONE(ACFG(primaryAutoCfgOption))},
    {91, ONE(ACFG(secondaryAutoCfgOption))},
    {92, ONE(CAPX(pdOperations.supportSpinDownUnconfigured()))},
    {93, ONE(CAP(supportCCSchedule))},
    {94, ONE(CAP(supportEnhancedScheduling))},
    {95, ONE(POP(rebuildOperatingMode))},
    {96, ONE(MOD(rebuildOperatingMode))},
    {97, ONE(POP(pcieRefClkOverride))},
    {98, ONE(MOD(pcieRefClkOverride))},
    {99, ONE(POP(pciePERSTOverride))},
    {100, ONE(MOD(pciePERSTOverride))},
    // The value copy alone: the populated copy is not tested.
    {101, ONE(VAL(adapterOperations.supportLKM()))},
    {102, ONE(CAP(supportEKM))},
    {103, ONE(CAP(supportEKMToLKM))},
    {104, ONE(CAP(supportLKMToEKM))},
    {105, ONE(CAP(supportLockmer))},
    {106, ONE(CAP(supportEscrowKeyClear))},
    {107, ONE(CAP(supportNVCacheErase))},
    {108, ONE(CAP(supportCacheOffloadEncryption))},
    {109, ONE(CAP(supportSelfDiagCheck))},
    {110, ONE(CAP(supportPatrolRead))},
    {111, ONE(CAP(supportDPM))},
    {114, ONE(CAP(supportPlatformSecurity))},
    {115, AND2(CAP(supportPlatformSecurity), PSEC(exportCSR))},
    {116, AND2(CAP(supportPlatformSecurity), PSEC(importCertificate))},
    {117, AND2(CAP(supportPlatformSecurity), PSEC(slotManagement))},
    {118, AND2(CAP(supportPlatformSecurity), PSEC(readCertificate))},
    {119, ONE(MAXLDS)},
    // RAID 0 in the value copy alone.
    {120, AND2(MAXLDS, VAL(raidLevels.raidLevel_0()))},
    {121, AND2(MAXLDS, CAP(supportSuspendResumeBGops))},
    {122, AND2(MAXLDS, CAPX(ldOperations.supportOCE()))},
    {123, AND2(MAXLDS, CAPX(ldOperations.supportLDSecureErase()))},
    {124, ONE(CAP(supportLdbbm))},
    {125, ONE(CAP(supportLdUnmap))},
    {126, ONE(CAP(supportLdWSUnmap))},
    {127, ONE(CAP(supportCacheBypassModes))},
    {128, ONE(CAPX(ldOperations.writePolicy()))},
    {129, ONE(CAPX(ldOperations.readPolicy()))},
    {130, ONE(CAPX(ldOperations.diskCachePolicy()))},
    {131, AND2(MAXLDS, CAP(supportLockmer))},
    {132, ONE(CAP(supportResizeArray))},
    {133, ONE(CAP(supportForeignConfigImport))},
    {134, ONE(CAP(supportForeignConfigClear))},
    {135, ONE(CAPX(pdOperations.supportPDSecureErase()))},
    {136, AND2(MAXLDS, CAPX(pdOperations.supportForceOnline()))},
    {137, AND2(MAXLDS, CAPX(pdOperations.supportMakeOffline()))},
    {138, AND2(MAXLDS, CAPX(pdOperations.supportMakeFailed()))},
    {139, AND2(MAXLDS, CAPX(pdOperations.supportMarkMissing()))},
    {140, AND2(MAXLDS, CAPX(pdOperations.supportReplaceMissing()))},
    {141, OR3(MAXLDS, CAPX(supportedFWConfig.maxHostPDs), CAPX(supportedFWConfig.maxAdvHostPDs))},
    {142, OR2(CAPX(supportedFWConfig.maxDedHSPs), CAPX(supportedFWConfig.maxGlobalHSPs))},
    {143, AND2(MAXLDS, CAPX(pdOperations.supportPrepareForRemoval()))},
    {144, ONE(CAP(supportNVMeRecover))},
    {145, ONE(CAPX(pdOperations.supportNVMeReconfigure()))},
    {146, ONE(CAP(supportEnergyPack))},
    {147, OR2(CAP(supportSASConfig), CAP(supportPCIeConfig))},
    // The value copy alone: the populated copy is not tested.
    {148, ONE(VAL(adapterOperations.supportSASLinkSpeedSet()))},
    {149, ONE(CAP(supportPCIeLinkSpeedSet))},
    {150, ONE(CAPX(pdOperations.supportManualPDPowerState()))},
    {151, ONE(CAP(supportMultiFunction))},
    {152, ONE(CAP(supportFunctionProfileMgmt))},
    {153, ONE(CAP(supportKekHmacKeyMgmt))},
    {154, ONE(CAP(supportDebugStateInfo))},
    {155, OR2(POP(EIDRetentionInSec.i2cTransport), POP(EIDRetentionInSec.pcieTransport))},
    {156, OR2(MOD(EIDRetentionInSec.i2cTransport), MOD(EIDRetentionInSec.pcieTransport))},
    {157, ONE(POP(enableSpinDownConfiguredAtShutdown))},
    {158, ONE(MOD(enableSpinDownConfiguredAtShutdown))},
    {159, ONE(POPF(captureSODPLLogs))},
    {160, ONE(MODF(captureSODPLLogs))},
};

} // namespace

// Answers from the controller data already held by this object and changes nothing. The result is
// false both for a known command the controller lacks and for an id without a row, so a caller
// cannot tell the two apart.
bool HelpCp::verfiyCommandSupport(unsigned int helpId) const
{
    // A linear search by value. The 16-bit row id is widened for the comparison and helpId is not
    // narrowed, so 65537 matches no row instead of being taken for 1.
    for (const SupportRow& row : kSupportRows)
        if (row.id == helpId)
            return help_caps::holds(*this, row.test);
    // Reached for 0, 112, 113 and everything above 160. A new command stays unsupported until it
    // has a row.
    return false;
}

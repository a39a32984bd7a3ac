// The property keywords of "/cx show <property>" as data: one row per shown
// value (label, getter, value mapping), several rows of one keyword in the
// order they are shown, capability checks ahead of their keyword's rows,
// and the few keywords with a section or logic of their own written out.
#include <cstdio>
#include <ctime>
#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/Controller/CtrlPropTexts.h"
#include "cli/CpMgmt/CmdPro/Controller/SwCtPrCp.h"
#include "cli/CpMgmt/CmdPro/Controller/SwCtPrRun.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"

namespace {

// The one shape in which the table holds its getters, whatever width the data manager's own method
// uses. The value is always handed over as a U32.
typedef int (*PropGetter)(CtrlDataManager* dm, U32* value, bool* isPopulated, bool* isModifiable);

// The getter is a template argument, so each data manager method gets a plain function of its own
// whose address fits PropGetter. That spares the table a member pointer type per value width.
template <typename T, int (CtrlDataManager::*F)(T*, bool*, bool*)>
int readAs(CtrlDataManager* dm, U32* value, bool* isPopulated, bool* isModifiable)
{
    // The getter must write into a variable of its own width. Passing the caller's U32 to a U8
    // getter through a cast would fill one byte only, and which one would depend on the byte
    // order.
    T v = 0;
    int st = (dm->*F)(&v, isPopulated, isModifiable);
    // The caller's value changes only on success. The types used in the table are unsigned, so
    // widening keeps the number: a U8 of 200 arrives as 200.
    if (st == 0)
        *value = static_cast<U32>(v);
    return st;
}

// T must be the exact type of the getter's first parameter; a mismatch such as U8 for a U32 getter
// does not compile. Name is pasted behind "get", so it must repeat the method's spelling,
// including a lower-case first letter as in captureSODPLLogsState.
#define QV_GET(T, Name) &readAs<T, &CtrlDataManager::get##Name>

// How a value becomes its row.
enum class Show : U8 {
    Number,      // number value row
    OnIfOne,     // "On" for 1, else "Off"
    OnIfSet,     // "On" for any non-zero value, else "Off"
    OnIfClear,   // disable flags: "On" for 0, else "Off"
    Choice,      // texts[value], else `other`
    ChoiceFmt,   // texts[value] or `other`, each filled with the value
    NoneAt65535, // 65535 "None", else the number
};

struct PropRow {
    U16 token;
    const char* label; // vocabulary placeholders allowed; null: catalogue text of labelMsgId
    // Read only when label is null; rows with a label of their own put 0 here.
    int labelMsgId;
    PropGetter get;
    Show show;
    // Used by Choice and ChoiceFmt alone; the other mappings carry null and a count of 0.
    const char* const* texts;
    U8 textCount;
    // The text for a value at or past textCount. It must not be null in a Choice or ChoiceFmt row,
    // since showValue uses it without a check.
    const char* other;
    // Stands last and has a default, so a row that leaves it out gets false and shows
    // "Unavailable" for an unpopulated value.
    bool dropUnpopulated = false; // an unpopulated value gives no row at all
};

using namespace ctrlproptext;

// The association as the show names it.
const char* const kSesVpd[] = {"TargetPort", "LUN"};

// Fills two fields of a row at once, texts and textCount. The argument must be a real array: with
// a pointer, sizeof would give the wrong count and showValue's range check would no longer hold.
#define QV_CHOICE(t) t, static_cast<U8>(sizeof(t) / sizeof(t[0]))

// Order matters only among rows of one token, since these are shown from top to bottom.
// TOKEN_PDTEMPPOLL, for example, gives its general row first, then the RAID and JBOD rows, which
// vanish when unpopulated. A new plain property needs one row here; it needs a gate as well only
// if a capability decides whether it can be shown.
const PropRow kPropRows[] = {
    {TOKEN_BOOTMODE, kBootMode, 0, QV_GET(U8, BootMode), Show::Choice, QV_CHOICE(kBootModeTexts), "Unknown"},
    {TOKEN_OCERATE, kOCERate, 0, QV_GET(U8, OCERate), Show::Number, nullptr, 0, nullptr},
    {TOKEN_SESVPDASSOCIATION, kSesVpdAssociation, 0, QV_GET(U8, SesMultiPathConfig), Show::Choice,
     QV_CHOICE(kSesVpd), "TargetPort"},
    {TOKEN_EMERGENCY, kEmergencyGhs, 0, QV_GET(U8, UseGlobalSparesForEmergency), Show::OnIfSet, nullptr, 0,
     nullptr},
    {TOKEN_EMERGENCY, kEmergencyUg, 0, QV_GET(U8, UseUnconfGoodForEmergency), Show::OnIfSet, nullptr, 0, nullptr},
    {TOKEN_JBODLEDMGMT, nullptr, CLI_JBOD_SES_MANAGEMENT, QV_GET(U8, AdvHostPdSesMgmt), Show::OnIfOne, nullptr, 0, nullptr},
    {TOKEN_MAINTAINJBODDFAILHISTORY, nullptr, CLI_MAINTAIN_PD_FAIL_HISTORY_JBOD, QV_GET(U8, MaintainJbodFailHistory), Show::OnIfOne, nullptr, 0,
     nullptr},
    {TOKEN_BASEENCLLEVEL, kBaseEnclLevel, 0, QV_GET(U8, BaseEnclLevel), Show::Choice, QV_CHOICE(kBaseEnclTexts),
     kBaseEnclTexts[0]},
    {TOKEN_CACHEOFFLOADENCTYPE, kCacheOffloadEncType, 0, QV_GET(U8, CacheOffloadEncryptionType),
     Show::Choice, QV_CHOICE(kCacheOffloadTexts), "None"},
    {TOKEN_DRIVEWCEFOREBUILD, kDriveWCEForRebuild, 0, QV_GET(U32, DriveWCEforRebuild), Show::OnIfOne, nullptr, 0,
     nullptr},
    {TOKEN_PDTEMPPOLL, kPdTempPoll, 0, QV_GET(U32, PdTempPoll), Show::OnIfOne, nullptr, 0,
     nullptr},
    {TOKEN_PDTEMPPOLL, kPdTempPollRaid, 0, QV_GET(U32, PdTempPollOnRAIDDrive), Show::OnIfOne,
     nullptr, 0, nullptr, true},
    {TOKEN_PDTEMPPOLL, kPdTempPollJbod, 0, QV_GET(U32, PdTempPollOnJBODDrive),
     Show::OnIfOne, nullptr, 0, nullptr, true},
    {TOKEN_SECURITY_JBOD, nullptr, CLI_FW_SECURITY_JBOD, QV_GET(U32, LockmerOnAdvHostPD), Show::OnIfOne, nullptr, 0, nullptr},
    {TOKEN_HOST_SECURITY_JBOD, nullptr, CLI_HOST_MANAGED_SECURITY_JBOD, QV_GET(U32, HostSecurityOnAdvHostPD), Show::OnIfOne, nullptr, 0,
     nullptr},
    {TOKEN_SMART_POLL, kSmartPollRaid, 0, QV_GET(U8, SmartPollOnRAIDDrive), Show::OnIfOne, nullptr, 0,
     nullptr},
    {TOKEN_SMART_POLL, nullptr, CLI_SMARTPOLL_JBOD_PDS, QV_GET(U8, SmartPollOnJBODDrive), Show::OnIfOne, nullptr, 0, nullptr},
    {TOKEN_DATA_LOSS_WARNING, kDataLossWarning, 0, QV_GET(U8, DataLossWarningState), Show::OnIfOne, nullptr, 0,
     nullptr},
    {TOKEN_DEVCEREPORTINGORDER, kDeviceReportingOrder, 0, QV_GET(U8, DeviceReportingOrder), Show::Choice,
     QV_CHOICE(kReportOrderTexts), kReportOrderTexts[0]},
    {TOKEN_FIRSTDEVICEID, kFirstDeviceId, 0, QV_GET(U16, FirstDevicePersistentId),
     Show::NoneAt65535, nullptr, 0, nullptr},
    {TOKEN_REBUILDOPERATINGMODE, kRebuildOperatingMode, 0, QV_GET(U8, RebuildOperatingMode), Show::Choice,
     QV_CHOICE(kRebuildModeTexts), "Unknown"},
    {TOKEN_REFCLK, kRefClk, 0, QV_GET(U8, PcieRefClkOverride), Show::Choice, QV_CHOICE(kRefClkTexts),
     "Unknown"},
    {TOKEN_PERST, kPerst, 0, QV_GET(U8, PciePERSTOverride), Show::Choice, QV_CHOICE(kPerstTexts), "Unknown"},
    {TOKEN_SECURITY_UGOOD, nullptr, CLI_SECURITY_UNCONFIGURED_GOOD_PD, QV_GET(U32, LockmerOnUnconfiguredPD), Show::OnIfOne, nullptr, 0, nullptr},
    {TOKEN_CAPTURESODPLLOGS, kCaptureSodPlLogs, 0, QV_GET(U8, captureSODPLLogsState), Show::OnIfOne,
     nullptr, 0, nullptr},
    {TOKEN_PDFAILEVENT_OPT, kDetectionType, 0, QV_GET(U8, PDDgdDetectionType), Show::Choice,
     QV_CHOICE(kDetectionTexts), "Unknown"},
    {TOKEN_PDFAILEVENT_OPT, kCorrectiveAction, 0, QV_GET(U8, PDDgdCorrectiveAction), Show::Choice,
     QV_CHOICE(kCorrectiveTexts), kCorrectiveTexts[1]},
    {TOKEN_PDFAILEVENT_OPT, kErrorThreshold, 0, QV_GET(U8, PDDgdErrorThreshold), Show::Choice,
     QV_CHOICE(kThresholdTexts), "Unknown"},
    {TOKEN_SMARTERROR, kFailOnSmartErrorRaid, 0, QV_GET(U8, FailRAIDPdOnSmartError), Show::OnIfSet,
     nullptr, 0, nullptr},
    {TOKEN_SMARTERROR, nullptr, CLI_FAIL_SMART_ERROR_JBOD_PDS, QV_GET(U8, FailJBODPdOnSmartError), Show::OnIfSet, nullptr, 0, nullptr},
    {TOKEN_CCRATE, kCCRate, 0, QV_GET(U8, CCRate), Show::Number, nullptr, 0, nullptr},
    {TOKEN_AUTOREBUILD, kAutoRebuild, 0, QV_GET(U8, AutoRebuildState), Show::OnIfOne, nullptr, 0, nullptr},
    {TOKEN_ENBL_SMARTER, kEmergencySmarter, 0, QV_GET(U8, UseEmergencySparesForSMARTer), Show::OnIfSet, nullptr, 0,
     nullptr},
    {TOKEN_SMARTPOLLINTERVAL, kPollIntervalInternal, 0,
     QV_GET(U16, SmartPollIntervalInternal), Show::Number, nullptr, 0, nullptr},
    {TOKEN_SMARTPOLLINTERVAL, kPollIntervalExternal, 0,
     QV_GET(U16, SmartPollIntervalExternal), Show::Number, nullptr, 0, nullptr},
    {TOKEN_OCR, kAutoOcr, 0, QV_GET(U32, AutoOnlineCtrlResetState), Show::OnIfClear, nullptr, 0,
     nullptr},
    {TOKEN_OCR, kAllOcr, 0, QV_GET(U32, AllOnlineCtrlResetState), Show::OnIfClear, nullptr, 0,
     nullptr},
    {TOKEN_EXPOSEENCLOSUREDEVICES, kExposeEnclDevice, 0, QV_GET(U8, ExposeEnclDevices), Show::OnIfOne, nullptr,
     0, nullptr},
    {TOKEN_PRCORRECTCONFGUREDAREAS, kPrCorrectUncfgdAreas, 0, QV_GET(U32, PrCorrectUncfgdAreas),
     Show::OnIfOne, nullptr, 0, nullptr},
    {TOKEN_MAINTAINPDFAILHISTORY, kMaintainPdFailHistory, 0, QV_GET(U8, MaintainPdFailHistory), Show::OnIfOne,
     nullptr, 0, nullptr},
    {TOKEN_EPACKWARNING, kEnergyPackWarning, 0, QV_GET(U8, EnergyPackWarningState), Show::OnIfOne, nullptr, 0,
     nullptr},
    {TOKEN_PATROLREADRATE, kPatrolReadRate, 0, QV_GET(U8, PatrolReadRate), Show::Number, nullptr, 0, nullptr},
    {TOKEN_REBUILDRATE, kRebuildRate, 0, QV_GET(U8, RebuildRate), Show::Number, nullptr, 0, nullptr},
    {TOKEN_SUPPORTSSDPATROLREAD, kSsdPatrolRead, 0, QV_GET(U8, SSDPatrolReadState), Show::OnIfOne, nullptr,
     0, nullptr},
    {TOKEN_BGIRATE, kBGIRate, 0, QV_GET(U8, BGIRate), Show::Number, nullptr, 0, nullptr},
    {TOKEN_SPINUPDRVCNT, kSpinupDriveCount, 0, QV_GET(U8, SpinupDriveCount), Show::Number, nullptr, 0, nullptr},
    {TOKEN_SPINUPDELAY, kSpinupDelay, 0, QV_GET(U8, SpinupDelay), Show::Number, nullptr, 0, nullptr},
    {TOKEN_COERCIONMODE, kCoercionMode, 0, QV_GET(U8, CoercionMode), Show::ChoiceFmt, QV_CHOICE(kCoercionTexts),
     "%d (Unknown)"},
    {TOKEN_ECCBUCKETSIZE, kEccBucketSize, 0, QV_GET(U8, ECCBucketSize), Show::Number, nullptr, 0, nullptr},
    {TOKEN_ECCBUCKETLEAKRATE, kEccBucketLeakRate, 0, QV_GET(U16, ECCBucketLeakRate), Show::Number,
     nullptr, 0, nullptr},
    {TOKEN_ABORTCCONERROR, kAbortCCOnError, 0, QV_GET(U8, AbortCCOnError), Show::OnIfOne, nullptr, 0, nullptr},
    {TOKEN_ALLOWBOOTWITHPRESERVEDCACHE, kBootWithPreservedCache, 0, QV_GET(U8, BootWithPreservedCacheState),
     Show::OnIfOne, nullptr, 0, nullptr},
};

// A keyword that needs a capability first: the label and catalogue message
// of its not-supported row.
struct CapabilityGate {
    // Must match the token of the rows it guards in kPropRows; one gate covers all rows of that
    // token.
    U16 token;
    // Labels the single not-supported row, which stands in for all the value rows of the keyword.
    // That is why TOKEN_PDFAILEVENT_OPT, with its three values, has a label of its own here.
    const char* label;
    int msgId;
    bool (*supported)(CtrlDataManager* dm);
};

bool emergencySpares(CtrlDataManager* dm)
{
    bool supported = false;
    // The status is not looked at: the answer is whatever the flag holds, and it holds false
    // unless the query sets it.
    dm->isSupportEmergencySpares(&supported);
    return supported;
}

bool sesMultipath(CtrlDataManager* dm)
{
    return dm->isSesMultipathConfigSupported();
}

bool degradedMedia(CtrlDataManager* dm)
{
    return dm->isDegradedMediaSupported();
}

// Two tokens share emergencySpares and its message but keep separate labels, so the not-supported
// row names the keyword that was asked for.
const CapabilityGate kGates[] = {
    {TOKEN_PDFAILEVENT_OPT, kFailEventOptions, CLI_DEGRADED_MEDIA_UNSUPPORTED, &degradedMedia},
    {TOKEN_SESVPDASSOCIATION, kSesVpdAssociation, CLI_SESMULTIPATHCONFIG_UNSUPPORTED, &sesMultipath},
    {TOKEN_EMERGENCY, kEmergency, CLI_CTRL_NO_EMERGENCY_SPARE, &emergencySpares},
    {TOKEN_ENBL_SMARTER, kEmergencySmarter, CLI_CTRL_NO_EMERGENCY_SPARE, &emergencySpares},
};

// Both sources go through expandVocabulary, so placeholders work in a catalogue text as well as in
// a label constant.
std::string labelOf(const PropRow& row)
{
    return expandVocabulary(row.label ? std::string(row.label) : cliMessageText(row.labelMsgId));
}

std::string filled(const char* fmt, U32 value)
{
    char buf[160];
    // The cast matches the "%d" of the format, so a format passed here may take one int and
    // nothing more. An out-of-table value of 200 with "%d (Unknown)" becomes "200 (Unknown)". Text
    // beyond the buffer is cut off, not written past its end.
    std::snprintf(buf, sizeof(buf), fmt, static_cast<int>(value));
    return buf;
}

// Reached only for a value that was read and is populated. Each branch adds exactly one success
// row under the current r.tokenAttr.
void showValue(SwCtPrRun& r, const PropRow& row, U32 v)
{
    switch (row.show) {
    case Show::Number:
        r.addNumber(static_cast<S64>(v));
        return;
    case Show::OnIfOne:
        // Differs from OnIfSet for values above 1: a raw 2 is "Off" here but "On" there. Check
        // which values a getter can give before changing a row's mapping.
        r.addText(v == 1 ? "On" : "Off");
        return;
    case Show::OnIfSet:
        r.addText(v != 0 ? "On" : "Off");
        return;
    case Show::OnIfClear:
        // The raw value is a disable flag, so 0 shows "On" and 1 shows "Off".
        r.addText(v == 0 ? "On" : "Off");
        return;
    case Show::Choice:
        // With kSesVpd, which has two texts, 0 gives "TargetPort" and 1 gives "LUN", while 5 fails
        // the range check and gives the row's fallback, again "TargetPort". The value is unsigned,
        // so one comparison covers the whole range.
        r.addText(expandVocabulary(v < row.textCount ? row.texts[v] : row.other));
        return;
    case Show::ChoiceFmt:
        // Unlike Choice, the text is not run through expandVocabulary. It serves as a printf
        // format, so a literal percent sign in it must be doubled.
        r.addText(filled(v < row.textCount ? row.texts[v] : row.other, v));
        return;
    case Show::NoneAt65535:
        // 65535 is the largest U16, the width of the one getter that uses this mapping. A value of
        // 12 gives the number row 12.
        if (v == 65535)
            r.addText("None");
        else
            r.addNumber(static_cast<S64>(v));
        return;
    }
}

// The common read of one value: failure row, unavailable row or value row.
void readRow(SwCtPrRun& r, const PropRow& row)
{
    // Set before the read because the add helpers take the row's label from r.tokenAttr; otherwise
    // a failure would appear under the label of the previous property.
    r.tokenAttr = labelOf(row);
    U32 value = 0;
    bool isPopulated = false, isModifiable = false;
    r.retCode = row.get(r.ctrlDataMgr, &value, &isPopulated, &isModifiable);
    // The status is tested first: after a failed read neither the value nor the populated flag
    // says anything. A failure adds its row and marks the command as partly failed, but the caller
    // still goes on with the keyword's next row.
    if (r.retCode != 0)
        r.addReadFailure(r.retCode);
    else if (!isPopulated) {
        // A dropped row also leaves partialErr alone, so the command can still succeed. An
        // "Unavailable" row, by contrast, makes process return 255.
        if (!row.dropUnpopulated)
            r.addUnavailable();
    }
    else
        showValue(r, row, value);
}

// "PCI": the data manager appends its own row; a failure's message is also
// the command's description.
void showPci(SwCtPrRun& r)
{
    r.tokenAttr = "PCI Information";
    // The success row goes straight into arrSuccess, so it appears among the other values under
    // "Controller Properties".
    r.retCode = r.ctrlDataMgr->getPCIInformation(&r.arrSuccess);
    if (r.retCode == 0)
        return;
    // pciFailureRow only builds the row and leaves its text in r.opStat, which process hands to
    // handleOutput at the end. Inserting the row and setting partialErr is therefore done here,
    // whereas addReadFailure does both itself.
    r.arrErr.Insert(r.pciFailureRow(r.retCode));
    r.partialErr = true;
}

// The drive types of the spin-down-at-shutdown masks, in the order shown.
struct SpinDownType {
    // One bit of the U16 masks; the same position is used in the populated and the configured
    // mask.
    U16 bit;
    const char* label;
};

const SpinDownType kSpinDownTypes[] = {
    {0x040, "Spindown direct attached SAS HDD at shutdown"},
    {0x080, "Spindown expander attached SAS HDD at shutdown"},
    {0x001, "Spindown direct attached SAS SSD at shutdown"},
    {0x002, "Spindown expander attached SAS SSD at shutdown"},
    {0x100, "Spindown direct attached SATA HDD at shutdown"},
    {0x200, "Spindown expander attached SATA HDD at shutdown"},
    {0x004, "Spindown direct attached SATA SSD at shutdown"},
    {0x008, "Spindown expander attached SATA SSD at shutdown"},
    {0x010, "Spindown direct attached NVME SSD at shutdown"},
    {0x020, "Spindown switch attached NVME SSD at shutdown"},
};

// One read gives three masks, and each drive type is one bit in them. With a populated mask of
// 0x0C0 and a configured mask of 0x040, two rows appear: direct attached SAS HDD "ON" and expander
// attached SAS HDD "OFF". The other eight types give no row.
void showSpinDownAtShutdown(SwCtPrRun& r)
{
    r.tokenAttr = kSpinDownAtShutdown;
    U16 configuredValue = 0, populatedValue = 0, modifiableValue = 0;
    r.retCode = r.ctrlDataMgr->getEnableSpinDownConfiguredAtShutdown(&configuredValue, &populatedValue,
                                                                     &modifiableValue);
    if (r.retCode != 0) {
        r.addReadFailure(r.retCode);
        return;
    }
    // An empty mask means that no type is reported, so one "Unavailable" row under the general
    // label replaces the list.
    if (populatedValue == 0) {
        r.addUnavailable();
        return;
    }
    for (const SpinDownType& t : kSpinDownTypes) {
        // Skips a type without a row and without an error. The configured bit is read only for
        // populated types, so a stray bit there is never shown.
        if ((populatedValue & t.bit) == 0)
            continue;
        r.tokenAttr = t.label;
        r.addText((configuredValue & t.bit) != 0 ? "ON" : "OFF");
    }
}

// One read covers two transports, each with its own populated flag. Read failures and the case of
// neither being populated are reported under the general label; otherwise each populated transport
// gets a row.
void showEidRetention(SwCtPrRun& r)
{
    r.tokenAttr = kEidRetention;
    U8 i2c = 0, pcie = 0, i2cMod = 0, pcieMod = 0, i2cPop = 0, pciePop = 0;
    r.retCode = r.ctrlDataMgr->getEIDRetentionInSec(&i2c, &pcie, &i2cMod, &pcieMod, &i2cPop, &pciePop);
    if (r.retCode != 0) {
        r.addReadFailure(r.retCode);
        return;
    }
    // Only both flags being 0 counts as unavailable. When one is set, the other transport is left
    // out without an error row.
    if (i2cPop == 0 && pciePop == 0) {
        r.addUnavailable();
        return;
    }
    if (i2cPop != 0) {
        r.tokenAttr = "I2c Transport";
        r.addText(eidRetentionText(i2c));
    }
    if (pciePop != 0) {
        r.tokenAttr = kPcieTransport;
        r.addText(eidRetentionText(pcie));
    }
}

// "TIME": the controller's clock in local time; no populated check.
void showTime(SwCtPrRun& r)
{
    r.tokenAttr = kControllerTime;
    U64 iocTimestamp = 0;
    r.retCode = r.ctrlDataMgr->getIOCTimestamp(&iocTimestamp);
    if (r.retCode != 0) {
        r.addReadFailure(r.retCode);
        return;
    }
    // The timestamp is divided by 1000 because time_t counts seconds: 1700000000000 becomes
    // 1700000000. The remainder is dropped, so the shown time is never rounded up.
    time_t stTime = static_cast<time_t>(iocTimestamp / 1000);
    struct tm* tmP = CtrlDataManager::getDstAdjustedLocalTime(&stTime);
    // A time that cannot be converted gives a normal value row, "Unknown"; it does not make the
    // command fail.
    if (!tmP) {
        r.addText("Unknown");
        return;
    }
    char buf[64];
    // In struct tm years count from 1900 and months from 0, so tm_year 124 and tm_mon 0 print as
    // "2024/01". The "%02d" sets a minimum width only and does not shorten the year.
    std::snprintf(buf, sizeof(buf), "%02d/%02d/%02d %02d:%02d:%02d", tmP->tm_year + 1900, tmP->tm_mon + 1,
                  tmP->tm_mday, tmP->tm_hour, tmP->tm_min, tmP->tm_sec);
    r.addText(buf);
}

// Has its own function because the value is text, which the U32 getters of the table cannot carry.
// The order of checks is the same as in readRow.
void showName(SwCtPrRun& r)
{
    r.tokenAttr = kName;
    char namePtr[50] = {0};
    bool isPopulated = false, isModifiable = false;
    r.retCode = r.ctrlDataMgr->getName(namePtr, &isPopulated, &isModifiable);
    if (r.retCode != 0)
        r.addReadFailure(r.retCode);
    else if (!isPopulated)
        r.addUnavailable();
    else
        r.addText(namePtr);
}

typedef int (CtrlDataManager::*CopyBackGetter)(U32*, bool*, bool*);

// One SMARTer row of "REPLACEDRIVE": a failure is labelled "Replace Drive";
// an unpopulated value by `unavailableLabel`.
void showSmarterRow(SwCtPrRun& r, CopyBackGetter get, const char* label, const char* unavailableLabel)
{
    U32 value32 = 0;
    bool isPopulated = false, isModifiable = false;
    // The status stays local: r.retCode keeps the result of the copy-back read. A failure still
    // reaches the command's result, because addReadFailure sets partialErr.
    const int st = (r.ctrlDataMgr->*get)(&value32, &isPopulated, &isModifiable);
    if (st != 0) {
        r.tokenAttr = kReplaceDrive;
        r.addReadFailure(st);
    } else if (!isPopulated) {
        r.tokenAttr = unavailableLabel;
        r.addUnavailable();
    } else {
        r.tokenAttr = label;
        r.addText(value32 == 1 ? "On" : "Off");
    }
}

// The main state decides how the two SMARTer rows behave. They are read in both states, but when
// it is off, an unpopulated value is labelled with the general name instead of its own, and the
// HDD row does not depend on HDD support.
void showReplaceDrive(SwCtPrRun& r)
{
    r.tokenAttr = kReplaceDrive;
    U32 value32 = 0;
    bool isPopulated = false, isModifiable = false;
    r.retCode = r.ctrlDataMgr->getCopyBackState(&value32, &isPopulated, &isModifiable);
    if (r.retCode != 0) {
        r.addReadFailure(r.retCode);
        return;
    }
    if (!isPopulated) {
        r.addUnavailable();
        // Without the main state the SMARTer rows are not read at all; the keyword then gives this
        // single row.
        return;
    }
    const bool on = value32 == 1;
    r.addText(on ? "On" : "Off");
    showSmarterRow(r, &CtrlDataManager::getSSDSMARTCopyBackState, kSsdSmarter, on ? kSsdSmarter : kReplaceDrive);
    // With the state on, a controller without HDD support ends after the SSD row. With it off,
    // isCtrlSupportsHDD is not even called.
    if (on && !r.ctrlDataMgr->isCtrlSupportsHDD())
        return;
    showSmarterRow(r, &CtrlDataManager::getSMARTCopyBackState, kHddSmarter, on ? kHddSmarter : kReplaceDrive);
}

// "VPD": the section goes into the response data as it is.
void showVpd(SwCtPrRun& r)
{
    r.tokenAttr = "VPD Information";
    json::Object objVpdInfo;
    std::string displayMessage;
    r.retCode = r.ctrlDataMgr->getVpdInfo(objVpdInfo, displayMessage);
    if (r.retCode == 0) {
        // Written beside "Controller Properties", not into it, because the section is an object of
        // its own and not a label with a value.
        r.helper->objObj["VPD Information"] = objVpdInfo;
        return;
    }
    // For -1 the data manager supplies the message itself, so its text is used as it is, with "-"
    // as error type. Any other status is turned into a text by addReadFailure.
    if (r.retCode == -1) {
        json::Object row;
        SwCtPrCp::formOpStat(-1, r.tokenAttr, displayMessage, row, "-");
        r.arrErr.Insert(row);
        r.partialErr = true;
        return;
    }
    r.addReadFailure(r.retCode);
}

// "SECUREBOOTINFO": the section of its own, no populated check.
void showSecureBoot(SwCtPrRun& r)
{
    r.tokenAttr = "Secure Boot Details";
    json::Object section;
    r.retCode = r.ctrlDataMgr->getSecureBootDetails(section, true);
    if (r.retCode != 0) {
        r.addReadFailure(r.retCode);
        return;
    }
    r.helper->objObj["Secure Boot Details"] = section;
}

// "PS": the power-save rows; any failure row the section appended counts,
// whatever the status of its last query.
void showPowerSave(SwCtPrRun& r)
{
    // arrErr is shared by all keywords of one command, so it may already hold rows. Only growth
    // during the call below shows that this section reported a failure.
    const size_t errsBefore = r.arrErr.Size();
    r.retCode = r.ctrlDataMgr->processShowPSCmd(r.arrSuccess, r.arrErr);
    if (r.retCode != 0 || r.arrErr.Size() != errsBefore)
        r.partialErr = true;
}

} // namespace

// Tries the keywords with code of their own first, then the capability gates, then the table. It
// returns true when the token was handled, even if it ended in a failure row; failures travel
// through r.partialErr. False means that no row was added, and process then only logs the key.
bool runSwCtPrPropertyCase(SwCtPrRun& r, U16 token)
{
    switch (token) {
    case TOKEN_PCI:
        showPci(r);
        return true;
    case TOKEN_VPD:
        showVpd(r);
        return true;
    case TOKEN_SECUREINFO:
        showSecureBoot(r);
        return true;
    case TOKEN_PS:
        showPowerSave(r);
        return true;
    case TOKEN_PDSPINDOWN_AT_SHUTDOWN:
        showSpinDownAtShutdown(r);
        return true;
    case TOKEN_EIDRETENTION:
        showEidRetention(r);
        return true;
    case TOKEN_TIME:
        showTime(r);
        return true;
    case TOKEN_NAME:
        showName(r);
        return true;
    case TOKEN_REPLACE_DRIVE:
        showReplaceDrive(r);
        return true;
    default:
        break;
    }
    for (const CapabilityGate& g : kGates) {
        // The capability is queried only when the token matches, so other keywords cost no extra
        // call. When it is missing, the table rows are never read: "Emergency" on a controller
        // without it gives one not-supported row instead of two values.
        if (g.token == token && !g.supported(r.ctrlDataMgr)) {
            r.tokenAttr = g.label;
            r.addNotSupported(g.msgId);
            return true;
        }
    }
    bool served = false;
    // Runs through the whole table without stopping at the first match, because a token may own
    // several rows and they need not be adjacent.
    for (const PropRow& row : kPropRows) {
        if (row.token != token)
            continue;
        readRow(r, row);
        served = true;
    }
    return served;
}

// The property keys of "/cx set" as data: one row per key with its label,
// getter and setter, the value form, the accepted range with its message
// and the text of the success row. Keys whose handling takes sub-options or
// decides more are rows with a handler of their own (StCtPrCpHandlers.cpp).
#include <cstdio>
#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/Controller/CtrlPropTexts.h"
#include "cli/CpMgmt/CmdPro/Controller/StCtPrCp.h"
#include "cli/CpMgmt/CmdPro/Controller/StCtPrHandlers.h"
#include "cli/CpMgmt/CmdPro/Controller/StCtPrRun.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"

using namespace ctrlproptext;

namespace {

typedef int (*PropGetter)(CtrlDataManager* dm, bool* isModifiable);
typedef int (*PropSetter)(CtrlDataManager* dm, U32 value);

template <typename T, int (CtrlDataManager::*F)(T*, bool*, bool*)>
int modifiableOf(CtrlDataManager* dm, bool* isModifiable)
{
    T v = 0;
    bool isPopulated = false;
    return (dm->*F)(&v, &isPopulated, isModifiable);
}

// The setter receives the field's width of the value: the low 8 bits for a
// U8 setter, 16 for a U16 one, all 32 for a U32 one.
template <typename T, int (CtrlDataManager::*F)(T*)>
int storeAs(CtrlDataManager* dm, U32 value)
{
    T v = static_cast<T>(value);
    return (dm->*F)(&v);
}

#define QV_PROP(GetT, SetT, Name) &modifiableOf<GetT, &CtrlDataManager::get##Name>, &storeAs<SetT, &CtrlDataManager::set##Name>

// How the value is read from the attribute.
enum class Form : U8 {
    Number,  // value32, tested against [min, max]
    OnOff,   // 1 when the upper-cased text is "ON", else 0
};

// How the success row shows the value.
enum class Shown : U8 {
    Number,   // the value as a number
    OnOff,    // "On" / "Off"
    Texts,    // texts[value] (the stored code when the row has codes)
    Format,   // texts[value] filled with the value
    Decimal,  // the value as decimal text
};

struct SetPropRow {
    U16 token;
    const char* label;  // vocabulary placeholders allowed; null: the catalogue text of labelMsgId
    int labelMsgId;
    PropGetter get;
    PropSetter set;
    Form form;
    U32 min, max;
    int rangeMsgId;         // catalogue message when outside [min, max]
    const char* rangeText;  // or this fixed text
    Shown shown;
    const char* const* texts;
    U8 textCount;
    const U8* codes;                         // record code of each typed value; null: the value itself
    bool (*supported)(CtrlDataManager* dm);  // capability tested first; null: none
    int unsupportedMsgId;
    void (*handler)(StCtPrRun& run);  // written-out handling; the other columns are not used
};

bool emergencySpares(CtrlDataManager* dm)
{
    bool supported = false;
    dm->isSupportEmergencySpares(&supported);
    return supported;
}

#define QV_TEXTS(t) t, static_cast<U8>(sizeof(t) / sizeof(t[0]))
#define QV_NO_TEXTS nullptr, 0
#define QV_RATE(tok, label, Name, msg) \
    {tok, label, 0, QV_PROP(U8, U8, Name), Form::Number, 1, 100, msg, nullptr, Shown::Number, QV_NO_TEXTS, nullptr, nullptr, 0, nullptr}
#define QV_ONOFF(tok, label, labelMsg, GetT, SetT, Name) \
    {tok, label, labelMsg, QV_PROP(GetT, SetT, Name), Form::OnOff, 0, 1, 0, nullptr, Shown::OnOff, QV_NO_TEXTS, nullptr, nullptr, 0, nullptr}
#define QV_HANDLER(tok, label, labelMsg, fn) \
    {tok, label, labelMsg, nullptr, nullptr, Form::Number, 0, 0, 0, nullptr, Shown::Number, QV_NO_TEXTS, nullptr, nullptr, 0, &fn}

const SetPropRow kSetPropRows[] = {
    // power saving
    QV_HANDLER(TOKEN_PS, nullptr, 0, stctpr::setPowerSave),
    // background-operation rates and rebuild
    QV_RATE(TOKEN_REBUILDRATE, kRebuildRate, RebuildRate, CLI_RANGE_REBUILD_RATE),
    QV_RATE(TOKEN_PATROLREADRATE, kPatrolReadRate, PatrolReadRate, CLI_RANGE_PATROL_READ_RATE),
    QV_RATE(TOKEN_CCRATE, kCCRate, CCRate, CLI_RANGE_CONSISTENCY_CHECK_RATE),
    QV_RATE(TOKEN_BGIRATE, kBGIRate, BGIRate, CLI_RANGE_BACKGROUND_INITIALIZATION_RATE),
    QV_RATE(TOKEN_OCERATE, kOCERate, OCERate, CLI_RANGE_ONLINE_CAPACITY_EXPANSION_RATE),
    QV_ONOFF(TOKEN_AUTOREBUILD, kAutoRebuild, 0, U8, U8, AutoRebuildState),
    {TOKEN_REBUILDOPERATINGMODE, kRebuildOperatingMode, 0, QV_PROP(U8, U8, RebuildOperatingMode), Form::Number, 1, 2,
     CLI_ACCEPTED_VALUES_1_2, nullptr, Shown::Texts, QV_TEXTS(kRebuildModeTexts), nullptr, nullptr, 0, nullptr},
    // drive failure detection, SMART and temperature polling
    QV_HANDLER(TOKEN_PDFAILEVENT_OPT, kFailEventOptions, 0, stctpr::setFailEventOptions),
    QV_HANDLER(TOKEN_SMARTERROR, "Fail On Smart Error", 0, stctpr::setSmartError),
    {TOKEN_ENBL_SMARTER, kEmergencySmarter, 0, QV_PROP(U8, U8, UseEmergencySparesForSMARTer), Form::OnOff, 0, 1, 0,
     nullptr, Shown::OnOff, QV_NO_TEXTS, nullptr, &emergencySpares, CLI_CTRL_NO_EMERGENCY_SPARE, nullptr},
    QV_HANDLER(TOKEN_SMARTPOLLINTERVAL, "SmartPollInterval", 0, stctpr::setSmartPollInterval),
    QV_ONOFF(TOKEN_PDTEMPPOLL, kPdTempPoll, 0, U32, U8, PdTempPoll),
    QV_HANDLER(TOKEN_SMART_POLL, "SmartPoll", 0, stctpr::setSmartPoll),
    QV_HANDLER(TOKEN_PDTEMPPOLLADV, kPdTempPollRaid, 0, stctpr::setPdTempPollPerClass),
    // drive replacement, emergency spares and failure history
    QV_HANDLER(TOKEN_REPLACE_DRIVE, kReplaceDrive, 0, stctpr::setReplaceDrive),
    QV_HANDLER(TOKEN_EMERGENCY, kEmergency, 0, stctpr::setEmergencySpares),
    QV_ONOFF(TOKEN_MAINTAINPDFAILHISTORY, kMaintainPdFailHistory, 0, U8, U8, MaintainPdFailHistory),
    QV_ONOFF(TOKEN_MAINTAINJBODDFAILHISTORY, nullptr, CLI_MAINTAIN_PD_FAIL_HISTORY_JBOD, U8, U8, MaintainJbodFailHistory),
    // patrol read, consistency check and ECC error handling
    QV_ONOFF(TOKEN_PRCORRECTCONFGUREDAREAS, kPrCorrectUncfgdAreas, 0, U32, U32, PrCorrectUncfgdAreas),
    QV_ONOFF(TOKEN_SUPPORTSSDPATROLREAD, kSsdPatrolRead, 0, U8, U8, SSDPatrolReadState),
    QV_ONOFF(TOKEN_ABORTCCONERROR, kAbortCCOnError, 0, U8, U8, AbortCCOnError),
    QV_ONOFF(TOKEN_DRIVEWCEFOREBUILD, kDriveWCEForRebuild, 0, U32, U8, DriveWCEforRebuild),
    {TOKEN_ECCBUCKETSIZE, kEccBucketSize, 0, QV_PROP(U8, U8, ECCBucketSize), Form::Number, 0, 255, CLI_RANGE_ECC_BUCKET_SIZE, nullptr,
     Shown::Number, QV_NO_TEXTS, nullptr, nullptr, 0, nullptr},
    {TOKEN_ECCBUCKETLEAKRATE, kEccBucketLeakRate, 0, QV_PROP(U16, U16, ECCBucketLeakRate), Form::Number, 0, 65535,
     CLI_RANGE_ECC_BUCKET_LEAK_RATE, nullptr, Shown::Decimal, QV_NO_TEXTS, nullptr, nullptr, 0, nullptr},
    // drive spin-up, spin-down and coercion
    QV_HANDLER(TOKEN_SPINUPDRVCNT, kSpinupDriveCount, 0, stctpr::setSpinupDriveCount),
    {TOKEN_SPINUPDELAY, kSpinupDelay, 0, QV_PROP(U8, U8, SpinupDelay), Form::Number, 0, 255, CLI_RANGE_SPINUP_DELAY, nullptr,
     Shown::Number, QV_NO_TEXTS, nullptr, nullptr, 0, nullptr},
    {TOKEN_COERCIONMODE, kCoercionMode, 0, QV_PROP(U8, U8, CoercionMode), Form::Number, 0, 2, CLI_RANGE_COERCION_MODE, nullptr,
     Shown::Format, QV_TEXTS(kCoercionTexts), nullptr, nullptr, 0, nullptr},
    QV_HANDLER(TOKEN_PDSPINDOWN_AT_SHUTDOWN, kSpinDownAtShutdown, 0, stctpr::setSpinDownAtShutdown),
    // enclosure and device reporting
    QV_ONOFF(TOKEN_EXPOSEENCLOSUREDEVICES, kExposeEnclDevice, 0, U8, U8, ExposeEnclDevices),
    QV_HANDLER(TOKEN_SESVPDASSOCIATION, kSesVpdAssociation, 0, stctpr::setSesVpdAssociation),
    QV_ONOFF(TOKEN_JBODLEDMGMT, nullptr, CLI_JBOD_SES_MANAGEMENT, U8, U8, AdvHostPdSesMgmt),
    {TOKEN_BASEENCLLEVEL, kBaseEnclLevel, 0, QV_PROP(U8, U8, BaseEnclLevel), Form::Number, 0, 1, CLI_RANGE_BASE_ENCLOSURE_LEVEL, nullptr,
     Shown::Texts, QV_TEXTS(kBaseEnclTexts), nullptr, nullptr, 0, nullptr},
    {TOKEN_DEVCEREPORTINGORDER, kDeviceReportingOrder, 0, QV_PROP(U8, U8, DeviceReportingOrder), Form::Number, 0, 1,
     CLI_ACCEPTED_VALUES_0_1, nullptr, Shown::Texts, QV_TEXTS(kReportOrderTexts), nullptr, nullptr, 0, nullptr},
    {TOKEN_FIRSTDEVICEID, kFirstDeviceId, 0, QV_PROP(U16, U32, FirstDevicePersistentId), Form::Number, 0, 65535, 0,
     "Valid range is from 0 to 65535.", Shown::Decimal, QV_NO_TEXTS, nullptr, nullptr, 0, nullptr},
    // boot, cache, security and warnings
    QV_ONOFF(TOKEN_ALLOWBOOTWITHPRESERVEDCACHE, kBootWithPreservedCache, 0, U8, U8, BootWithPreservedCacheState),
    QV_HANDLER(TOKEN_BOOTMODE, kBootMode, 0, stctpr::setBootMode),
    {TOKEN_CACHEOFFLOADENCTYPE, kCacheOffloadEncType, 0, QV_PROP(U8, U8, CacheOffloadEncryptionType), Form::Number, 0,
     1, CLI_RANGE_CACHEOFFLOAD_ENCRYPTION_TYPE, nullptr, Shown::Texts, QV_TEXTS(kCacheOffloadTexts), kCacheOffloadCodes, nullptr, 0, nullptr},
    QV_HANDLER(TOKEN_SECURITY_JBOD, nullptr, CLI_FW_SECURITY_JBOD, stctpr::setJbodSecurity),
    QV_HANDLER(TOKEN_HOST_SECURITY_JBOD, nullptr, CLI_HOST_MANAGED_SECURITY_JBOD, stctpr::setJbodSecurity),
    QV_ONOFF(TOKEN_DATA_LOSS_WARNING, kDataLossWarning, 0, U8, U8, DataLossWarningState),
    QV_ONOFF(TOKEN_EPACKWARNING, kEnergyPackWarning, 0, U8, U8, EnergyPackWarningState),
    // name, time, online controller reset, logs, PCIe clock and EID retention
    QV_HANDLER(TOKEN_NAME, kName, 0, stctpr::setName),
    QV_HANDLER(TOKEN_TIME, kSystemTime, 0, stctpr::setTime),
    QV_HANDLER(TOKEN_OCR, "Online Controller Reset", 0, stctpr::setOnlineCtrlReset),
    QV_ONOFF(TOKEN_CAPTURESODPLLOGS, kCaptureSodPlLogs, 0, U8, U8, captureSODPLLogsState),
    {TOKEN_REFCLK, kRefClk, 0, QV_PROP(U8, U8, PcieRefClkOverride), Form::Number, 0, 3, CLI_ACCEPTED_VALUES_0_1_2_3, nullptr, Shown::Texts,
     QV_TEXTS(kRefClkTexts), nullptr, nullptr, 0, nullptr},
    {TOKEN_PERST, kPerst, 0, QV_PROP(U8, U8, PciePERSTOverride), Form::Number, 0, 3, CLI_ACCEPTED_VALUES_0_1_2_3, nullptr, Shown::Texts,
     QV_TEXTS(kPerstTexts), nullptr, nullptr, 0, nullptr},
    QV_HANDLER(TOKEN_EIDRETENTION, kEidRetention, 0, stctpr::setEidRetention),
};
static_assert(sizeof(kSetPropRows) / sizeof(kSetPropRows[0]) == 49, "the set command knows 49 property keys");

std::string labelOf(const SetPropRow& row)
{
    return expandVocabulary(row.label ? std::string(row.label) : cliMessageText(row.labelMsgId));
}

std::string formatted(const char* fmt, U32 value)
{
    char buf[100];
    std::snprintf(buf, sizeof(buf), fmt, static_cast<int>(value));
    return buf;
}

// The common sequence: label, capability, modifiable, range, setter, row.
void runRow(StCtPrRun& r, const SetPropRow& row)
{
    r.tokenAttr = labelOf(row);
    const U32 value = row.form == Form::OnOff ? (r.value8 == "ON" ? 1u : 0u) : r.value32;
    if (row.supported && !row.supported(r.ctrlDataMgr)) {
        r.refuse(r.tokenAttr, row.unsupportedMsgId);
        return;
    }
    bool isModifiable = false;
    row.get(r.ctrlDataMgr, &isModifiable);
    if (!isModifiable) {
        r.nonModifiable(r.tokenAttr);
        return;
    }
    if (row.form == Form::Number && (value < row.min || value > row.max)) {
        if (row.rangeText)
            r.failure(r.tokenAttr, -1, row.rangeText, "CLI");
        else
            r.refuse(r.tokenAttr, row.rangeMsgId);
        return;
    }
    const U32 stored = row.codes ? row.codes[value] : value;
    const int status = row.set(r.ctrlDataMgr, stored);
    if (status != 0) {
        r.setterFailure(r.tokenAttr, status);
        return;
    }
    const U32 shownValue = row.codes ? stored : value;
    switch (row.shown) {
    case Shown::Number:
        r.successNumber(r.tokenAttr, static_cast<int>(value));
        break;
    case Shown::OnOff:
        r.success(r.tokenAttr, value == 1 ? "On" : "Off");
        break;
    case Shown::Texts:
        r.success(r.tokenAttr, shownValue < row.textCount ? expandVocabulary(row.texts[shownValue]) : std::string());
        break;
    case Shown::Format:
        r.success(r.tokenAttr, shownValue < row.textCount ? formatted(row.texts[shownValue], value) : std::string());
        break;
    case Shown::Decimal:
        r.success(r.tokenAttr, formatted("%d", value));
        break;
    }
}

} // namespace

bool runStCtPrProperty(StCtPrRun& r, U16 key)
{
    for (const SetPropRow& row : kSetPropRows) {
        if (row.token != key)
            continue;
        if (row.handler)
            row.handler(r);
        else
            runRow(r, row);
        return true;
    }
    return false;
}

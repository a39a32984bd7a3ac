// The written-out property handlers of "/cx set": power saving, drive
// failure event options, the SMART switches and poll interval, per-class
// temperature polling, replace drive, emergency spares, spin-up count,
// spin-down at shutdown, SES association, boot mode, drive security, name,
// clock, online controller reset and endpoint-id retention.
#include <cstdio>
#include <ctime>
#include <string>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/Controller/CtrlPropTexts.h"
#include "cli/CpMgmt/CmdPro/Controller/StCtPrCp.h"
#include "cli/CpMgmt/CmdPro/Controller/StCtPrHandlers.h"
#include "cli/CpMgmt/CmdPro/Controller/StCtPrRun.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

using namespace ctrlproptext;

namespace {

// Shared by the SMART switches and the poll interval, for a drive-type word that is unknown or
// absent.
const char* const kInvalidDriveType = "Invalid Drive Type";

std::string vocab(const char* text)
{
    // Takes a literal label, where catalogue looks its text up by message id; both results pass
    // through expandVocabulary.
    return expandVocabulary(text);
}

std::string catalogue(int id)
{
    return expandVocabulary(cliMessageText(id));
}

// The common on/off sequence under `label`: modifiable test, setter with
// `state`, row with onText or offText.
template <typename GetT, typename SetT>
void onOffProperty(StCtPrRun& r, const std::string& label, int (CtrlDataManager::*get)(GetT*, bool*, bool*),
                   int (CtrlDataManager::*set)(SetT*), U32 state, const char* onText = "On",
                   const char* offText = "Off")
{
    // Set before any test, because process uses the last label for its row if the commit fails.
    r.tokenAttr = label;
    GetT current = 0;
    // Both flags start as false, so a getter that leaves them alone leads to a refusal and not to
    // a change. The current value is fetched only because the getter's signature asks for it.
    bool isPopulated = false, isModifiable = false;
    (r.ctrlDataMgr->*get)(&current, &isPopulated, &isModifiable);
    if (!isModifiable) {
        r.nonModifiable(label);
        return;
    }
    // The getter and the setter may use different widths, hence two type parameters. The callers
    // pass 0 or 1, which fits either.
    SetT v = static_cast<SetT>(state);
    const int status = (r.ctrlDataMgr->*set)(&v);
    if (status != 0)
        r.setterFailure(label, status);
    else
        r.success(label, state ? onText : offText);
}

// Takes the following attribute and returns its word in capitals. An empty result can mean an
// empty value or no attribute at all; present tells the two apart. On success the attribute is
// consumed and process does not see it again.
std::string nextWord(StCtPrRun& r, bool* present)
{
    const KeyValue* next = r.takeNext();
    *present = next != nullptr;
    return next ? upperText(next->getValue()) : std::string();
}

// The two SMART switches: RAID or JBOD drives by the drive-type attribute
// that follows.
void raidOrJbodSwitch(StCtPrRun& r, const char* raidLabel, int jbodMsgId, const char* otherLabel,
                      int (CtrlDataManager::*getRaid)(U8*, bool*, bool*), int (CtrlDataManager::*setRaid)(U8*),
                      int (CtrlDataManager::*getJbod)(U8*, bool*, bool*), int (CtrlDataManager::*setJbod)(U8*))
{
    // value8 still belongs to the attribute that process loaded; taking the next one moves the
    // index but not this text. Any word other than ON counts as off.
    const U32 state = r.value8 == "ON" ? 1u : 0u;
    bool present = false;
    const std::string type = nextWord(r, &present);
    if (type == "RAID") {
        onOffProperty(r, vocab(raidLabel), getRaid, setRaid, state);
    } else if (type == "JBOD") {
        onOffProperty(r, catalogue(jbodMsgId), getJbod, setJbod, state);
    } else {
        // A missing drive type ends up here too, because nextWord then returns an empty string.
        // Nothing has been changed at this point.
        r.tokenAttr = otherLabel;
        r.failure(otherLabel, -1, kInvalidDriveType, "CLI");
    }
}

bool isOnWord(const KeyValue* kv)
{
    // A null attribute and any word other than ON count as off.
    return kv && upperText(kv->getValue()) == "ON";
}

std::string formatted(const char* fmt, U32 value)
{
    // fmt must hold exactly one conversion for an int, which is why the value is cast. A text
    // longer than 119 characters is cut to fit.
    char buf[120];
    std::snprintf(buf, sizeof(buf), fmt, static_cast<int>(value));
    return buf;
}

// The drive classes of the spin-down-at-shutdown mask, in the order they
// are checked and shown.
struct SpinDownClass {
    // The attribute key that names the class. The two masks that follow are the bits for its
    // direct and its other attachment.
    U16 key;
    U16 directBit;
    U16 otherBit;
    bool nvme;  // the other attachment is a switch
    const char* directLabel;
    const char* otherLabel;
};

// Each class owns two bits and no bit is used twice; together the rows cover 0x03FF. The row
// number is also the index into classAttr in setSpinDownAtShutdown, and the order of the rows is
// the order of the output.
const SpinDownClass kSpinDownClasses[] = {
    {TOKEN_PD_SAS_HDD, 0x0040, 0x0080, false, "Spindown direct attached SAS HDD at shutdown",
     "Spindown expander attached SAS HDD at shutdown"},
    {TOKEN_PD_SATA_HDD, 0x0100, 0x0200, false, "Spindown direct attached SATA HDD at shutdown",
     "Spindown expander attached SATA HDD at shutdown"},
    {TOKEN_PD_SAS_SSD, 0x0001, 0x0002, false, "Spindown direct attached SAS SSD at shutdown",
     "Spindown expander attached SAS SSD at shutdown"},
    {TOKEN_PD_SATA_SSD, 0x0004, 0x0008, false, "Spindown direct attached SATA SSD at shutdown",
     "Spindown expander attached SATA SSD at shutdown"},
    {TOKEN_PD_NVME_SSD, 0x0010, 0x0020, true, "Spindown direct attached NVMe SSD at shutdown",
     "Spindown switch attached NVMe SSD at shutdown"},
};
// Derived from the table, so a new row enlarges classAttr and the loops with it.
constexpr unsigned kSpinDownClassCount = sizeof(kSpinDownClasses) / sizeof(kSpinDownClasses[0]);

// Tells a type attribute that belongs to spin-down from one with the same key that carries some
// other word.
bool isSpinDownType(const std::string& upper)
{
    return upper == "DIRECT" || upper == "EXPANDER" || upper == "SWITCH";
}

} // namespace

namespace stctpr {

void setPowerSave(StCtPrRun& r)
{
    // A failed commit of the staged settings is the command's as a whole.
    r.tokenAttr = "PS";
    // The rows go straight into the two arrays without passing through failure, so partialErr has
    // to be set here.
    if (r.cp->handleSetPSCommand(r.cpController, *r.attrs, r.index, r.arrSuccess, r.arrErr) != 0)
        r.partialErr = true;
}

// The sub-options stand before this attribute and are fetched with own, so a repeated option uses
// only those typed for it. Each one is optional and is tested, set and reported separately.
void setFailEventOptions(StCtPrRun& r)
{
    r.tokenAttr = kFailEventOptions;
    if (!r.ctrlDataMgr->isDegradedMediaSupported()) {
        r.refuse(r.tokenAttr, CLI_CTRL_NO_PD_FAILURE_EVENT_OPTIONS);
        return;
    }
    struct SubOption {
        int key;
        int (CtrlDataManager::*get)(U8*, bool*, bool*);
        int (CtrlDataManager::*set)(U8*);
        // The highest value allowed, inclusive. texts is indexed by the value and so needs max + 1
        // entries.
        U32 max;
        int rangeMsgId;
        const char* label;
        const char* const* texts;
    };
    const SubOption subs[] = {
        {TOKEN_DETECTION_TYPE, &CtrlDataManager::getPDDgdDetectionType, &CtrlDataManager::setPDDgdDetectionType, 3,
         CLI_RANGE_DETECTION_PD, kDetectionType, kDetectionTexts},
        {TOKEN_CORRECTIVE_ACTION, &CtrlDataManager::getPDDgdCorrectiveAction,
         &CtrlDataManager::setPDDgdCorrectiveAction, 1, CLI_RANGE_PD_CORRECTIVE_ACTION, kCorrectiveAction, kCorrectiveTexts},
        {TOKEN_ERROR_THRESOLD, &CtrlDataManager::getPDDgdErrorThreshold, &CtrlDataManager::setPDDgdErrorThreshold, 3,
         CLI_RANGE_PD_ERROR_THRESHOLD, kErrorThreshold, kThresholdTexts},
    };
    // Runs in table order, whatever order was typed.
    for (const SubOption& sub : subs) {
        const KeyValue* kv = r.own(sub.key);
        if (!kv)
            continue;
        // As an unsigned number a negative input becomes very large, so the single upper bound
        // below refuses it as well.
        const U32 value = static_cast<U32>(kv->getIntValue());
        U8 current = 0;
        bool isPopulated = false, isModifiable = false;
        (r.ctrlDataMgr->*sub.get)(&current, &isPopulated, &isModifiable);
        // Ends the whole option, while a value out of range skips just its own sub-option. With
        // detection type 4 and corrective action 1, the 4 is refused because the limit is 3, and
        // the 1 is still set.
        if (!isModifiable) {
            r.nonModifiable(kFailEventOptions);
            return;
        }
        if (value > sub.max) {
            r.refuse(kFailEventOptions, sub.rangeMsgId);
            continue;
        }
        U8 v8 = static_cast<U8>(value);
        const int status = (r.ctrlDataMgr->*sub.set)(&v8);
        // The text lookup relies on the range test above, which keeps value within the table.
        if (status != 0)
            r.setterFailure(sub.label, status);
        else
            r.success(sub.label, sub.texts[value]);
    }
}

void setSmartError(StCtPrRun& r)
{
    DEBUG_LOG(3, "StCtPrCp::process - Smart Error");
    // The first pair of accessors serves RAID drives, the second JBOD drives; the drive type typed
    // after the state picks one. The plain label appears only when that type is not recognised.
    raidOrJbodSwitch(r, kFailOnSmartErrorRaid, CLI_FAIL_SMART_ERROR_JBOD_PDS, "Fail On Smart Error",
                     &CtrlDataManager::getFailRAIDPdOnSmartError, &CtrlDataManager::setFailRAIDPdOnSmartError,
                     &CtrlDataManager::getFailJBODPdOnSmartError, &CtrlDataManager::setFailJBODPdOnSmartError);
}

void setSmartPoll(StCtPrRun& r)
{
    DEBUG_LOG(3, "StCtPrCp::process - Smart Poll");
    // Works like setSmartError, with the poll switches in place of the failure switches.
    raidOrJbodSwitch(r, kSmartPollRaid, CLI_SMARTPOLL_JBOD_PDS, "SmartPoll", &CtrlDataManager::getSmartPollOnRAIDDrive,
                     &CtrlDataManager::setSmartPollOnRAIDDrive, &CtrlDataManager::getSmartPollOnJBODDrive,
                     &CtrlDataManager::setSmartPollOnJBODDrive);
}

// The number comes from the attribute itself and the kind of drive from the word after it. The
// word is checked first, because it decides the label, the getter and the setter.
void setSmartPollInterval(StCtPrRun& r)
{
    DEBUG_LOG(3, "StCtPrCp::process - Smart Poll Interval");
    bool present = false;
    const std::string type = nextWord(r, &present);
    const bool internal = type == "INTERNAL";
    if (!internal && type != "EXTERNAL") {
        r.tokenAttr = "SmartPollInterval";
        r.failure(r.tokenAttr, -1, kInvalidDriveType, "CLI");
        return;
    }
    // From here on, rows name the chosen interval and not the general option.
    r.tokenAttr = vocab(internal ? kPollIntervalInternal : kPollIntervalExternal);
    U16 current = 0;
    bool isPopulated = false, isModifiable = false;
    if (internal)
        r.ctrlDataMgr->getSmartPollIntervalInternal(&current, &isPopulated, &isModifiable);
    else
        r.ctrlDataMgr->getSmartPollIntervalExternal(&current, &isPopulated, &isModifiable);
    if (!isModifiable) {
        r.nonModifiable(r.tokenAttr);
        return;
    }
    // Checked on the full number: 65541 would become 5 in 16 bits and pass. After this test
    // value16 equals value32.
    if (r.value32 < 5 || r.value32 > 1800) {
        r.refuse(r.tokenAttr, CLI_RANGE_SMART_POLL_INTERVAL);
        return;
    }
    U16 v = r.value16;
    const int status = internal ? r.ctrlDataMgr->setSmartPollIntervalInternal(&v)
                                : r.ctrlDataMgr->setSmartPollIntervalExternal(&v);
    if (status != 0)
        r.setterFailure(r.tokenAttr, status);
    else
        r.successNumber(r.tokenAttr, v);
}

// Each occurrence of the option sets its own drive class to its own state
// (the attribute carries the state, the class word stands just before it).
void setPdTempPollPerClass(StCtPrRun& r)
{
    const std::string stateStr = r.value8;
    const U32 state = stateStr == "ON" ? 1u : 0u;
    DEBUG_LOG(3, "StCtPrCp::process - PD Temp Poll RAID/JBOD stateStr=%s, tempValue8=%d", stateStr.c_str(),
              static_cast<int>(state));
    // Only looks back; nothing is consumed, since process has already gone past that attribute.
    const KeyValue* driveClass = r.index > 0 ? r.attrs->get(r.index - 1) : nullptr;
    const int classKey = driveClass ? driveClass->getKey() : 0;
    // If neither class stands before the option, nothing is changed and no row is added.
    if (classKey == TOKEN_RAID_STR)
        onOffProperty(r, vocab(kPdTempPollRaid), &CtrlDataManager::getPdTempPollOnRAIDDrive,
                      &CtrlDataManager::setPdTempPollOnRAIDDrive, state);
    else if (classKey == TOKEN_JBOD)
        onOffProperty(r, vocab(kPdTempPollJbod), &CtrlDataManager::getPdTempPollOnJBODDrive,
                      &CtrlDataManager::setPdTempPollOnJBODDrive, state);
}

// The on/off state comes from the attribute and the scope from the word after it: ALL, CTRL,
// SMARTSSD or SMARTHDD. With no word, or an unknown one, the setting stays as it is and no row
// appears.
void setReplaceDrive(StCtPrRun& r)
{
    r.tokenAttr = kReplaceDrive;
    const std::string offOn = r.value8;
    bool present = false;
    const std::string type = nextWord(r, &present);
    if (!present)
        return;
    const U32 value = offOn == "ON" ? 1u : 0u;
    U32 cpyBkState = 0;
    bool isPopulated = false, isModifiable = false;
    r.ctrlDataMgr->getCopyBackState(&cpyBkState, &isPopulated, &isModifiable);
    // This flag guards only the ALL and CTRL scopes. The SMART scopes are tested against flags of
    // their own further down.
    if ((type == "ALL" || type == "CTRL") && !isModifiable) {
        r.nonModifiable(kReplaceDrive);
        return;
    }
    const char* onOff = value ? "On" : "Off";
    if (type == "ALL") {
        U32 enable = value;
        // Filled by setAllCopyback; a row is written only for those that come back non-zero, so
        // one request can give up to three rows.
        U8 ctrlCopyback = 0, hddSmarter = 0, ssdSmarter = 0;
        const int status = r.ctrlDataMgr->setAllCopyback(&enable, &ctrlCopyback, &hddSmarter, &ssdSmarter);
        if (status != 0) {
            r.setterFailure(kReplaceDrive, status);
            return;
        }
        if (ctrlCopyback)
            r.success(kReplaceDrive, onOff);
        if (ssdSmarter) {
            r.tokenAttr = kSsdSmarter;
            r.success(kSsdSmarter, onOff);
        }
        if (hddSmarter) {
            r.tokenAttr = kHddSmarter;
            r.success(kHddSmarter, onOff);
        }
        return;
    }
    if (type == "SMARTSSD" || type == "SMARTHDD") {
        const bool ssd = type == "SMARTSSD";
        U32 smart = 0;
        bool smartModifiable = false;
        if (ssd)
            r.ctrlDataMgr->getSSDSMARTCopyBackState(&smart, &isPopulated, &smartModifiable);
        else
            r.ctrlDataMgr->getSMARTCopyBackState(&smart, &isPopulated, &smartModifiable);
        if (!smartModifiable) {
            r.nonModifiable(kReplaceDrive);
            return;
        }
        // Switching a SMART option on is refused while the general copy-back state is 0. Switching
        // it off is allowed in either state.
        if (cpyBkState == 0 && value == 1) {
            r.refuse(kReplaceDrive, CLI_REPLACE_PD_DISABLED_STATE);
            return;
        }
        U32 v = value;
        const int status =
            ssd ? r.ctrlDataMgr->setSSDSMARTCopyBackState(&v) : r.ctrlDataMgr->setSMARTCopyBackState(&v);
        if (status != 0)
            r.setterFailure(kReplaceDrive, status);
        else
            r.success(kReplaceDrive, type);
        return;
    }
    if (type == "CTRL") {
        // For this scope and the SMART ones the success row shows the scope word, not On or Off.
        U32 tempVal = value != 0 ? 1u : 0u;
        const int status = r.ctrlDataMgr->setCopyBackState(&tempVal);
        if (status != 0)
            r.setterFailure(kReplaceDrive, status);
        else
            r.success(kReplaceDrive, "CTRL");
    }
}

void setEmergencySpares(StCtPrRun& r)
{
    r.tokenAttr = kEmergency;
    // Starts as false, so if the call does not fill it in, the option is refused as unsupported.
    bool supported = false;
    r.ctrlDataMgr->isSupportEmergencySpares(&supported);
    if (!supported) {
        r.refuse(kEmergency, CLI_CTRL_NO_EMERGENCY_SPARE);
        return;
    }
    // The selector is told by its key and not by its word. It is consumed even if it is neither of
    // the two keys below, in which case no row is added.
    const KeyValue* selector = r.takeNext();
    if (!selector)
        return;
    const U32 state = r.value8 == "ON" ? 1u : 0u;
    if (selector->getKey() == TOKEN_ENBL_GHSP)
        onOffProperty(r, kEmergencyGhs, &CtrlDataManager::getUseGlobalSparesForEmergency,
                      &CtrlDataManager::setUseGlobalSparesForEmergency, state);
    else if (selector->getKey() == TOKEN_ENBL_UG)
        onOffProperty(r, kEmergencyUg, &CtrlDataManager::getUseUnconfGoodForEmergency,
                      &CtrlDataManager::setUseUnconfGoodForEmergency, state);
}

// The bound is the controller's number of drives, but the field holds one
// byte: a count above 255 is refused rather than stored as its low byte.
void setSpinupDriveCount(StCtPrRun& r)
{
    r.tokenAttr = kSpinupDriveCount;
    U8 current = 0;
    bool isPopulated = false, isModifiable = false;
    r.ctrlDataMgr->getSpinupDriveCount(&current, &isPopulated, &isModifiable);
    U16 maxPdAllowed = 0;
    r.ctrlDataMgr->getMaxAllowedPD(&maxPdAllowed);
    // The smaller of the drive limit and 255: a controller that allows 240 drives gives 240, one
    // that allows 1024 gives 255.
    const U32 bound = maxPdAllowed < 255 ? maxPdAllowed : 255u;
    if (!isModifiable) {
        r.nonModifiable(r.tokenAttr);
        return;
    }
    // Compared as 32 bits, because ivalue8 would turn 300 into 44 and let it through.
    if (r.value32 > bound) {
        r.failure(r.tokenAttr, -1, formatted(catalogue(CLI_RANGE_SPINUP_PD_COUNT).c_str(), bound), "CLI");
        return;
    }
    U8 v = r.ivalue8;
    const int status = r.ctrlDataMgr->setSpinupDriveCount(&v);
    if (status != 0)
        r.setterFailure(r.tokenAttr, status);
    else
        r.successNumber(r.tokenAttr, v);
}

// The attachment type and class switches are the attributes the grammar
// placed right before this one; every named class is checked before any
// is changed, so that a refusal leaves no row for a mask never written.
void setSpinDownAtShutdown(StCtPrRun& r)
{
    DEBUG_LOG(3, "StCtPrCp::process - PD Spin down at shutdown");
    r.tokenAttr = kSpinDownAtShutdown;
    // Three masks with the same bit layout, one bit for each class and attachment. A single class
    // can therefore be fixed while others may be changed.
    U16 configuredValue = 0, populatedValue = 0, modifiableValue = 0;
    const int status =
        r.ctrlDataMgr->getEnableSpinDownConfiguredAtShutdown(&configuredValue, &populatedValue, &modifiableValue);
    if (status != 0) {
        r.setterFailure(r.tokenAttr, status);
        return;
    }
    DEBUG_LOG(3, "StCtPrCp::process - configuredValue(0x%x), zrPopulatedValue(0x%x), zrModifiedValue(0x%x)",
              configuredValue, populatedValue, modifiableValue);
    // Starting from the configured mask keeps the bits of classes that the command does not name.
    U16 setValue = configuredValue;
    // With no bit modifiable there is nothing to check class by class; a partly modifiable mask
    // goes on to the test for each class.
    if (modifiableValue == 0) {
        r.nonModifiable(r.tokenAttr);
        return;
    }

    const KeyValue* classAttr[kSpinDownClassCount] = {};
    const KeyValue* typeAttr = nullptr;
    // Walks back over the run of class attributes and at most one type attribute before them, then
    // stops, so it does not reach into another property. If a class is given twice, the one typed
    // first is kept, because the walk reaches it last and overwrites the other.
    for (unsigned i = r.index; i-- > 0;) {
        const KeyValue* kv = r.attrs->get(i);
        if (!kv)
            break;
        bool isClass = false;
        for (unsigned c = 0; c < kSpinDownClassCount; ++c) {
            if (kv->getKey() == kSpinDownClasses[c].key) {
                classAttr[c] = kv;
                isClass = true;
            }
        }
        if (isClass)
            continue;
        if (kv->getKey() == TOKEN_CLI_TYPE && isSpinDownType(upperText(kv->getValue())))
            typeAttr = kv;
        break;
    }

    // All three stay false when no type was typed, and each named class then has both of its bits
    // changed.
    bool typeDirect = false, typeExpander = false, typeSwitch = false;
    if (typeAttr) {
        const std::string type = upperText(typeAttr->getValue());
        typeSwitch = type == "SWITCH";
        typeDirect = type == "DIRECT";
        typeExpander = type == "EXPANDER";
        DEBUG_LOG(3, "StCtPrCp::process - TYPE = %s\n", type.c_str());
    }

    for (unsigned c = 0; c < kSpinDownClassCount; ++c) {
        const SpinDownClass& cls = kSpinDownClasses[c];
        if (!classAttr[c])
            continue;
        // The second bit means a switch for NVMe drives and an expander for the other classes, so
        // the matching word differs.
        const bool typeOther = cls.nvme ? typeSwitch : typeExpander;
        if (CtrlDataManager::isControllerPropertyNonModifiable(typeDirect, cls.directBit, typeOther, cls.otherBit,
                                                               modifiableValue)) {
            r.nonModifiable(kSpinDownAtShutdown);
            return;
        }
    }
    for (unsigned c = 0; c < kSpinDownClassCount; ++c) {
        const SpinDownClass& cls = kSpinDownClasses[c];
        if (!classAttr[c])
            continue;
        const bool typeOther = cls.nvme ? typeSwitch : typeExpander;
        // Each call changes setValue for the next one. From 0x0005 with type direct, SAS HDD on
        // gives 0x0045, and SATA SSD off then gives 0x0041.
        StCtPrCp::setAndClearPDSpindownProperties(typeDirect, cls.directBit, typeOther, cls.otherBit, &setValue,
                                                  r.arrSuccess, cls.directLabel, cls.otherLabel,
                                                  isOnWord(classAttr[c]));
    }
    // Called once with the finished mask. The success rows were added while the mask was built, so
    // this branch only logs.
    const int setStatus = r.ctrlDataMgr->setEnableSpinDownConfiguredAtShutdown(setValue);
    if (setStatus != 0)
        r.setterFailure(kSpinDownAtShutdown, setStatus);
    else
        DEBUG_LOG(3, "StCtPrCp::process - PD Spin down at shutdown properties are modified successfully.");
}

void setSesVpdAssociation(StCtPrRun& r)
{
    r.tokenAttr = kSesVpdAssociation;
    const bool supported = r.ctrlDataMgr->isSesMultipathConfigSupported();
    U8 current = 0;
    bool isPopulated = false, isModifiable = false;
    r.ctrlDataMgr->getSesMultiPathConfig(&current, &isPopulated, &isModifiable);
    // An unsupported controller is reported as such before the modifiable test, so the user gets
    // the more exact reason.
    if (!supported) {
        r.refuse(r.tokenAttr, CLI_SESMULTIPATHCONFIG_UNSUPPORTED);
        return;
    }
    if (!isModifiable) {
        r.nonModifiable(r.tokenAttr);
        return;
    }
    // LUN is stored as 1 and any other word as 0; the success row repeats the word in capitals.
    U8 flag = r.value8 == "LUN" ? 1 : 0;
    const int status = r.ctrlDataMgr->setSesMultiPathConfig(&flag);
    if (status != 0) {
        std::string msg;
        r.cp->getfwerrordescription(status, msg, r.cp->errTypeStr);
        // Written out in place of setterFailure because this row always carries the type "CLI",
        // whatever type the description call returned.
        r.failure(r.tokenAttr, status, msg, "CLI");
        return;
    }
    r.success(r.tokenAttr, r.value8);
}

void setBootMode(StCtPrRun& r)
{
    r.tokenAttr = kBootMode;
    U32 mode = 0;
    // COE selects 0 and SMOE 1. Another word is refused before the setting is touched.
    if (r.value8 == "COE")
        mode = 0;
    else if (r.value8 == "SMOE")
        mode = 1;
    else {
        r.failure(r.tokenAttr, -1, "unsupported option", "CLI");
        return;
    }
    // The mode doubles as the on/off state, so text 1 is passed as the "on" text and text 0 as the
    // "off" text. This works only while there are two modes, 0 and 1.
    onOffProperty(r, kBootMode, &CtrlDataManager::getBootMode, &CtrlDataManager::setBootMode, mode,
                  kBootModeTexts[1], kBootModeTexts[0]);
}

// Turning one drive-security switch on turns the other off in the record
// (the setters do that); the row names only the switch typed, so a command
// that turns both on ends with the one it turned on last.
void setJbodSecurity(StCtPrRun& r)
{
    // One handler serves both switches; the key of the current attribute decides which label,
    // getter and setter are used.
    const KeyValue* kv = r.attrs->get(r.index);
    const bool fw = kv && kv->getKey() == TOKEN_SECURITY_JBOD;
    const std::string label = catalogue(fw ? CLI_FW_SECURITY_JBOD : CLI_HOST_MANAGED_SECURITY_JBOD);
    r.tokenAttr = label;
    const U32 state = r.value8 == "ON" ? 1u : 0u;
    // The getters fill a U32 while the setters take a U8, hence a separate variable for each.
    U32 current = 0;
    bool isPopulated = false, isModifiable = false;
    if (fw)
        r.ctrlDataMgr->getLockmerOnAdvHostPD(&current, &isPopulated, &isModifiable);
    else
        r.ctrlDataMgr->getHostSecurityOnAdvHostPD(&current, &isPopulated, &isModifiable);
    if (!isModifiable) {
        r.nonModifiable(label);
        return;
    }
    U8 v = static_cast<U8>(state);
    const int status = fw ? r.ctrlDataMgr->setLockmerOnAdvHostPD(&v) : r.ctrlDataMgr->setHostSecurityOnAdvHostPD(&v);
    if (status != 0) {
        r.setterFailure(label, status);
        return;
    }
    r.success(label, state ? "On" : "Off");
}

void setName(StCtPrRun& r)
{
    r.tokenAttr = kName;
    const KeyValue* kv = r.first(TOKEN_NAME);
    // Taken from the attribute and not from value8, which would store the name in capitals.
    const std::string name = kv ? kv->getValue() : std::string();
    // 31 characters are accepted and 32 refused. An empty name passes this test.
    if (name.size() > 31) {
        r.refuse(r.tokenAttr, CLI_CTRL_NAME_CANNOT_EXCEED_31_CHARACTERS);
        return;
    }
    // The getter is given no size, so the buffer has to be large enough for whatever name the
    // record holds.
    char current[64] = {0};
    bool isPopulated = false, isModifiable = false;
    r.ctrlDataMgr->getName(current, &isPopulated, &isModifiable);
    if (!isModifiable) {
        r.nonModifiable(r.tokenAttr);
        return;
    }
    const int status = r.ctrlDataMgr->setName(name.c_str());
    if (status != 0)
        r.setterFailure(r.tokenAttr, status);
    else
        r.success(r.tokenAttr, name);
}

// The clock is sent at once, outside the property record; its row stays
// shown whatever becomes of the record's write.
void setTime(StCtPrRun& r)
{
    DEBUG_LOG(4, "StCtPrCp::Process - Set IOC Timestamp");
    r.tokenAttr = kControllerTime;
    // SYSTEMTIME is the only word accepted; the time itself is read from the host and not from the
    // command.
    if (r.value8 != "SYSTEMTIME") {
        r.refuse(r.tokenAttr, CLI_INVALID_TIME);
        return;
    }
    r.tokenAttr = kSystemTime;
    const time_t now = std::time(nullptr);
    struct tm local = {};
    if (!localtime_r(&now, &local)) {
        r.refuse(r.tokenAttr, CLI_INVALID_TIME);
        return;
    }
    // struct tm counts years from 1900 and months from 0, so 125 and 2 become 2025 and 3. The same
    // offsets are taken off again when the structure for the controller is filled.
    const int yy = local.tm_year + 1900, mm = local.tm_mon + 1, dd = local.tm_mday;
    const int hh = local.tm_hour, min = local.tm_min, sec = local.tm_sec;
    DEBUG_LOG(3, "StCtPrCp::process - Year:%d Month:%d Day:%d Hour:%d Minutes:%d Seconds:%d", yy, mm, dd, hh, min,
              sec);
    const bool isValidTime = !(mm > 12 || dd > 31 || hh > 24 || min > 60 || sec > 60 || mm < 1 || dd < 1 || hh < 0);
    if (yy < 2000) {
        r.refuse(r.tokenAttr, CLI_YEAR_SHOULD_GREATER_THAN_EQUAL_2000);
        return;
    }
    if (!isValidTime) {
        r.refuse(r.tokenAttr, CLI_INVALID_TIME);
        return;
    }
    struct tm startTimeP = {};
    startTimeP.tm_sec = sec;
    startTimeP.tm_min = min;
    startTimeP.tm_hour = hh;
    startTimeP.tm_mday = dd;
    startTimeP.tm_mon = mm - 1;
    startTimeP.tm_year = yy - 1900;
    // A negative value says that daylight saving is not known, which leaves it to a mktime
    // conversion to work out.
    startTimeP.tm_isdst = -1;
    const int status = r.ctrlDataMgr->setIOCTimestamp(&startTimeP);
    if (status != 0) {
        r.setterFailure(r.tokenAttr, status);
        return;
    }
    char text[64];
    // The 02 is a minimum width, so the year is printed in full, as in 2025/03/09 08:05:00.
    std::snprintf(text, sizeof(text), "%02d/%02d/%02d %02d:%02d:%02d", yy, mm, dd, hh, min, sec);
    r.success(r.tokenAttr, text);
    // A second copy of the row for arrImmediate, because process drops the rows of arrSuccess when
    // the commit fails, although the clock has been set by then.
    json::Object row;
    StCtPrCp::formOpStat(0, r.tokenAttr, text, row, "-");
    r.arrImmediate.Insert(row);
}

void setOnlineCtrlReset(StCtPrRun& r)
{
    const char* label = "Online Controller Reset";
    r.tokenAttr = label;
    const std::string offOn = r.value8;
    bool present = false;
    const std::string type = nextWord(r, &present);
    if (!present)
        return;
    // The record holds a disable flag, so the typed word is inverted: ON is stored as 0 and
    // anything else as 1.
    const U32 disable = offOn == "ON" ? 0u : 1u;
    const bool all = type == "ALL";
    // AUTOMATIC is the grammar's synonym of AUTO (one token).
    if (!all && type != "AUTO" && type != "AUTOMATIC")
        return;
    U32 current = 0;
    bool isPopulated = false, isModifiable = false;
    // ALL and AUTO have separate settings, each with its own modifiable flag.
    if (all)
        r.ctrlDataMgr->getAllOnlineCtrlResetState(&current, &isPopulated, &isModifiable);
    else
        r.ctrlDataMgr->getAutoOnlineCtrlResetState(&current, &isPopulated, &isModifiable);
    if (!isModifiable) {
        r.nonModifiable(label);
        return;
    }
    // Rows from here on name the exact setting, while the refusal above uses the general label.
    const char* rowLabel = all ? kAllOcr : kAutoOcr;
    U32 v = disable;
    const int status =
        all ? r.ctrlDataMgr->setAllOnlineCtrlResetState(&v) : r.ctrlDataMgr->setAutoOnlineCtrlResetState(&v);
    if (status != 0)
        r.setterFailure(rowLabel, status);
    else
        r.success(rowLabel, disable == 0 ? "On" : "Off");
}

void setEidRetention(StCtPrRun& r)
{
    DEBUG_LOG(3, "StCtPrCp::process - Set EID retention time in Sec");
    r.tokenAttr = kEidRetention;
    // Both transports are read although one is changed, because the setter takes the two values
    // together. With I2C at 10 and a request for PCIe 30, it is called with 10 and 30, and I2C
    // keeps its time.
    U8 i2cTransport = 0, pcieTransport = 0, i2cTransportModifiable = 0, pcieTransportModifiable = 0;
    U8 populatedi2cTransport = 0, populatedpcieTransport = 0;
    const int status =
        r.ctrlDataMgr->getEIDRetentionInSec(&i2cTransport, &pcieTransport, &i2cTransportModifiable,
                                            &pcieTransportModifiable, &populatedi2cTransport, &populatedpcieTransport);
    if (status != 0) {
        r.setterFailure(r.tokenAttr, status);
        return;
    }
    // The grammar places the transport right before its retention time.
    const KeyValue* transport = r.index > 0 ? r.attrs->get(r.index - 1) : nullptr;
    if (transport && transport->getKey() != TOKEN_TRANSPORT)
        transport = nullptr;
    const std::string typeStr = transport ? upperText(transport->getValue()) : std::string();
    const bool pcie = typeStr == "PCIE";
    // A missing transport leaves typeStr empty and is refused here like an unknown word.
    if (!pcie && typeStr != "I2C") {
        r.failure(r.tokenAttr, -1, CtMessage(MSGID_CTRL_TYPE_OPTIONS).getMessageString(), "CLI");
        return;
    }
    r.tokenAttr = pcie ? kPcieTransport : "I2C Transport";
    if ((pcie ? pcieTransportModifiable : i2cTransportModifiable) == 0) {
        r.nonModifiable(r.tokenAttr);
        return;
    }
    // The field is one byte, so the full number is tested before ivalue8 is used; 256 would
    // otherwise be stored as 0.
    if (r.value32 > 255) {
        r.refuse(r.tokenAttr, CLI_RANGE_EID_RETENTION_TIME);
        return;
    }
    if (pcie)
        pcieTransport = r.ivalue8;
    else
        i2cTransport = r.ivalue8;
    const int setStatus = r.ctrlDataMgr->setEIDRetentionInSec(i2cTransport, pcieTransport);
    if (setStatus != 0)
        r.setterFailure(r.tokenAttr, setStatus);
    else
        r.success(r.tokenAttr, eidRetentionText(r.ivalue8));
}

} // namespace stctpr

// The controller property set command (processor 26): the set-up, the loop
// over the attributes, the single write of the property record, the rows
// and the power-saving attribute. The property keys are the table of
// StCtPrCpProps.cpp.
#include "cli/CpMgmt/CmdPro/Controller/StCtPrCp.h"

#include <cctype>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/Controller/StCtPrRun.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/IssuePath.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"

namespace {

// Longest status text plus one: process cuts a text of 300 characters or more down to 299 before
// it hands it to handleOutput.
constexpr size_t kOpStatBytes = 300;

// A write answered with one of these extended statuses was made and asks
// for a reboot or a reset; it counts as done only when the firmware
// answered OK with that information, never for a plain failure carrying
// the same number.
bool isResetNeededAnswer(int status)
{
    // Only these three numbers can mean a change that was made. Status 3 counts when the last
    // OK-with-information status is also 3; with any other number recorded there, the same 3 stays
    // a failure.
    if (status != 2 && status != 3 && status != 34)
        return false;
    return ZlIssuePath::lastOkWithInfoExtStatus() == static_cast<U32>(status);
}

} // namespace

std::string upperText(const std::string& text)
{
    // Works on a copy, so the caller keeps the typed spelling. The cast to unsigned char is needed
    // because std::toupper is undefined for negative char values.
    std::string out = text;
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// ---- run helpers ----

const KeyValue* StCtPrRun::takeNext()
{
    // Tested before index moves, so a failed call leaves index on the last attribute. The index is
    // the one the loop in process advances, which is why an attribute taken here is not handled a
    // second time.
    if (index + 1 >= count)
        return nullptr;
    ++index;
    return attrs->get(index);
}

const KeyValue* StCtPrRun::first(int key) const
{
    // Does not look at index, unlike own, so the answer is the same from whichever attribute the
    // handler was called.
    return attrs->get(key, 0u);
}

// Finds a sub-option that stands before the current attribute. The walk goes backwards and ends at
// an earlier attribute with the current key, since what lies beyond belongs to that one. With the
// list A, P, B, P and index 3 it can find B, but stops at the first P and never reaches A.
const KeyValue* StCtPrRun::own(int key) const
{
    const KeyValue* current = attrs->get(index);
    if (!current)
        return nullptr;
    // Tests before it decrements, so the first position read is index - 1, the last is 0, and the
    // unsigned counter is not used after it wraps. At index 0 the body does not run.
    for (unsigned i = index; i-- > 0;) {
        const KeyValue* kv = attrs->get(i);
        if (!kv || kv->getKey() == current->getKey())
            break;
        if (kv->getKey() == key)
            return kv;
    }
    return nullptr;
}

void StCtPrRun::success(const std::string& label, const std::string& value)
{
    StCtPrCp::insertTokenAndValueToArrayObj(arrSuccess, label, value);
}

// The row carries the value as a JSON number, where success writes text.
void StCtPrRun::successNumber(const std::string& label, int value)
{
    json::Object row;
    StCtPrCp::formOpValueStat(label, value, row);
    arrSuccess.Insert(row);
}

// Besides adding the row it sets partialErr, which makes process end with 1 even when the record
// itself is written. Code that puts rows straight into arrErr has to set the flag itself.
void StCtPrRun::failure(const std::string& label, int status, const std::string& msg, const std::string& errType)
{
    json::Object row;
    StCtPrCp::formOpStat(status, label, msg, row, errType);
    arrErr.Insert(row);
    partialErr = true;
}

void StCtPrRun::nonModifiable(const std::string& label)
{
    refuse(label, CLI_STAT_NON_MODIFIABLE);
}

void StCtPrRun::refuse(const std::string& label, int msgId)
{
    // Status -1 with the type "CLI" marks a refusal decided here, before any setter was called.
    failure(label, -1, expandVocabulary(cliMessageText(msgId)), "CLI");
}

void StCtPrRun::setterFailure(const std::string& label, int status)
{
    std::string msg;
    // The error type is stored in the processor's own errTypeStr, so each call replaces the type
    // left by the one before; the row below must be built from it at once.
    cp->getfwerrordescription(status, msg, cp->errTypeStr);
    failure(label, status, msg, cp->errTypeStr);
}

// ---- the processor ----

StCtPrCp::StCtPrCp(U16 /*controllerType*/) {}

StCtPrCp::~StCtPrCp() {}

StCtPrCp* StCtPrCp::create(U16 controllerType)
{
    static ArrayList<U16> types(4);
    return createForTypes<StCtPrCp>(types, {CP_CTRL_TYPE_RAID, CP_CTRL_TYPE_HBA}, controllerType);
}

TokenIdList* StCtPrCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_SET_CTRL_PROPS);
}

void registerStCtPrCp()
{
    // The object is not used after this line; creating it is all the function is for.
    CpRegistration<StCtPrCp> registration;
}

void StCtPrCp::formOpStat(int retCode, std::string key, std::string msg, json::Object& objStat, std::string errType)
{
    // msg has two roles: it is the value shown when retCode is 0 and the error text otherwise. In
    // the first case errType is not used.
    objStat["Ctrl_Prop"] = json::String(key);
    if (retCode == 0) {
        objStat["Value"] = json::String(msg);
        return;
    }
    failureFields(objStat, retCode, dashIfEmpty(errType), dashIfEmpty(msg));
}

void StCtPrCp::formOpValueStat(std::string key, int value, json::Object& objStat)
{
    objStat["Ctrl_Prop"] = json::String(key);
    objStat["Value"] = json::Number(value);
}

void StCtPrCp::insertTokenAndValueToArrayObj(json::Array& array, std::string token, std::string value)
{
    json::Object row;
    formOpStat(0, token, value, row, "-");
    array.Insert(row);
}

void StCtPrCp::setAndClearPDSpindownProperties(bool typeDirect, U16 typeDirectOffset, bool typeNonDirect,
                                               U16 typeNonDirectOffset, U16* setValue, json::Array& arrSuccess,
                                               std::string directString, std::string nonDirectString, bool setFlag)
{
    const char* word = setFlag ? "ON" : "OFF";
    // The new mask is built from the old one, so bits of other drive classes survive and calls for
    // several classes can share one *setValue. With bits 0x0040 and 0x0080, no type given and
    // setFlag true, 0x0001 becomes 0x00C1; a later call for the direct type with setFlag false
    // makes it 0x0081.
    U16 bits = 0;
    if (typeDirect) {
        bits = typeDirectOffset;
        insertTokenAndValueToArrayObj(arrSuccess, directString, word);
    } else if (typeNonDirect) {
        bits = typeNonDirectOffset;
        insertTokenAndValueToArrayObj(arrSuccess, nonDirectString, word);
    } else {
        bits = static_cast<U16>(typeDirectOffset | typeNonDirectOffset);
        insertTokenAndValueToArrayObj(arrSuccess, directString, word);
        insertTokenAndValueToArrayObj(arrSuccess, nonDirectString, word);
    }
    if (setFlag)
        *setValue = static_cast<U16>(*setValue | bits);
    else
        *setValue = static_cast<U16>(*setValue & ~bits);
}

// The grammar places the type and the three values right after the PS
// attribute; the request takes them from there, so that a selector of
// another property (the UG of "es=on ug") never counts as its type.
int StCtPrCp::handleSetPSCommand(CpController* cpControllerPtr, const KeyValueAdapter& attributes, unsigned psIndex,
                                 json::Array& arrSuccess, json::Array& arrErr)
{
    DEBUG_LOG(3, "StCtPrCp::handleSetPSCommand Entering");
    CtrlDataManager* dm = CtrlDataManager::getInstance(cpControllerPtr->getController());
    if (!dm)
        return -1;
    setDS dsCmdFull;
    const KeyValue* ps = attributes.get(psIndex);
    if (ps) {
        const std::string word = upperText(ps->getValue());
        // A word other than ON and OFF is passed on as -1 and not taken for OFF.
        dsCmdFull.ds_on = word == "ON" ? 1 : (word == "OFF" ? 0 : -1);
    }
    const KeyValue* ug = nullptr;
    const KeyValue* hs = nullptr;
    const KeyValue* all = nullptr;
    const KeyValue* spinDownTime = nullptr;
    const KeyValue* enclCount = nullptr;
    const KeyValue* enclDelay = nullptr;
    // Reads forward only while the attributes are sub-options of power saving. psIndex is a copy,
    // so nothing is consumed: the loop in process still comes to these attributes afterwards.
    for (unsigned i = psIndex + 1; i < attributes.count(); ++i) {
        const KeyValue* kv = attributes.get(i);
        // Points at the variable that belongs to the key; it stays null for a foreign key or a
        // null attribute, and that ends the search.
        const KeyValue** slot = nullptr;
        switch (kv ? kv->getKey() : 0) {
        case TOKEN_ENBL_UG: slot = &ug; break;
        case TOKEN_PS_HOTSPARE: slot = &hs; break;
        case TOKEN_ALL: slot = &all; break;
        case TOKEN_SPINDOWNTIME: slot = &spinDownTime; break;
        case TOKEN_SPINUPENCDRVCNT: slot = &enclCount; break;
        case TOKEN_SPINUPENCDELAY: slot = &enclDelay; break;
        default: break;
        }
        if (!slot)
            break;
        // The first occurrence of a sub-option wins; a repeated one is passed over without ending
        // the loop.
        if (!*slot)
            *slot = kv;
    }
    // One type is sent even if several were given: UG goes before hot spare, and hot spare before
    // ALL. 0 stands for no type.
    dsCmdFull.type = ug ? 1 : (hs ? 2 : (all ? 3 : 0));
    // The three numbers are copied only when typed; otherwise the field keeps what setDS starts
    // with.
    if (spinDownTime)
        dsCmdFull.spinDownTime = static_cast<U32>(spinDownTime->getIntValue());
    if (enclCount)
        dsCmdFull.spinUpEnclDrvCnt = static_cast<U32>(enclCount->getIntValue());
    if (enclDelay)
        dsCmdFull.spinUpEnclDelay = static_cast<U32>(enclDelay->getIntValue());
    DEBUG_LOG(4,
              "StCtPrCp::handleSetPSCommand dsCmdFull.ds_on=%d, dsCmdFull.spinDownTime=%d, "
              "dsCmdFull.spinUpEncDelay=%d, dsCmdFull.spinUpEncDrvCnt=%d",
              dsCmdFull.ds_on, static_cast<int>(dsCmdFull.spinDownTime), static_cast<int>(dsCmdFull.spinUpEnclDelay),
              static_cast<int>(dsCmdFull.spinUpEnclDrvCnt));
    // The data manager gets both row arrays and the caller only a status, so the caller has to
    // note a failure itself, as setPowerSave does.
    const int retCode = dm->processSetPSCmd(dsCmdFull, arrSuccess, arrErr);
    DEBUG_LOG(4, "StCtPrCp::handleSetPSCommand - processSetPSCmd - retCode:%d", retCode);
    return retCode;
}

// Reads the property record, lets runStCtPrProperty handle one attribute after another, commits
// once, then picks the rows to show. A bad attribute does not stop the loop or the commit, so the
// good ones still take effect while the result becomes 1.
int StCtPrCp::process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    DEBUG_LOG(3, "StCtPrCp::Process Enterinig\n");
    CmdObject* cmd = dynamic_cast<CmdObject*>(parsedObjectPtr);
    if (!cpControllerPtr || !cmd || !cmd->getAttributeList())
        return -1;
    Controller* ctrl = cpControllerPtr->getController();
    KeyValueAdapter KeyValues(cmd->getAttributeList());

    CtrlDataManager* ctrlDataMgr = CtrlDataManager::getInstance(ctrl);
    if (!ctrlDataMgr) {
        DEBUG_LOG(3, "StCtPrCp::process CtrlDataManager instance failed");
        return -1;
    }
    // The two instances are only tested for existence here; the pointers are not kept.
    if (!ConfigDataManager::getInstance(ctrl)) {
        DEBUG_LOG(3, "StCtPrCp::process ConfigDataManager instance failed");
        return handleOutput(-1, expandVocabulary(cliMessageText(CLI_STAT_CONFIG_INSTANCE_FAIL)));
    }
    if (!VolumeDataManager::getInstance(ctrl)) {
        DEBUG_LOG(3, "StCtPrCp::process DriveDataManager instance failed");
        return handleOutput(-1, expandVocabulary(cliMessageText(CLI_STAT_PD_DM_FAIL)));
    }

    StCtPrRun run;
    run.cp = this;
    run.cpController = cpControllerPtr;
    run.ctrlDataMgr = ctrlDataMgr;
    run.attrs = &KeyValues;
    run.count = KeyValues.count();
    std::string opStat;

    // Must come before the loop, because the handlers test and change the record fetched here. A
    // failure ends the command before any attribute is looked at.
    int retCode = ctrlDataMgr->getZrCtrlProp();
    if (retCode != 0) {
        std::string errorMsg;
        getfwerrordescription(retCode, errorMsg, errTypeStr);
        return handleOutput(retCode, errorMsg);
    }

    // The index lives in run so that a handler can move it with takeNext; the loop then goes on
    // behind the attributes the handler used.
    for (run.index = 0; run.index < run.count; ++run.index) {
        const KeyValue* kv = KeyValues.get(run.index);
        if (!kv)
            continue;
        const U16 subTokenId = kv->getKey();
        if (subTokenId == TOKEN_OBJ_CONTROLLER)
            continue;
        // The value is offered in several forms. The narrow ones keep only the low bits: 300 gives
        // ivalue8 44, and 70000 gives value16 4464, so a handler has to check its range on value32
        // first.
        run.text = kv->getValue();
        run.value8 = upperText(run.text);
        run.value32 = static_cast<U32>(kv->getIntValue());
        run.value16 = static_cast<U16>(run.value32);
        run.ivalue8 = static_cast<U8>(run.value32);
        if (!runStCtPrProperty(run, subTokenId))
            DEBUG_LOG(4, "StCtPrCp::process - key %u has no handler", static_cast<unsigned>(subTokenId));
    }

    retCode = ctrlDataMgr->endCtrlPropUpdate();
    // Taken before retCode can be reset to 0 below, so it is true only for a plain success of the
    // commit.
    const bool written = retCode == 0;
    std::string errorMsg;
    if (retCode != 0) {
        getfwerrordescription(retCode, errorMsg, errTypeStr);
        // The change was made, so the command goes on as a success and the firmware's text becomes
        // the status message.
        if (isResetNeededAnswer(retCode)) {
            retCode = 0;
            opStat = errorMsg;
        } else {
            if (errorMsg.empty()) {
                errorMsg = expandVocabulary(cliMessageText(CLI_FAIL_SET_CTRL_PROPS));
                errTypeStr = "CLI";
            }
            opStat = errorMsg;
            // No single attribute is to blame for a failed commit, so the row carries the label
            // the last handler left in tokenAttr.
            run.failure(run.tokenAttr, retCode, errorMsg, errTypeStr);
        }
    }
    if (written && (resetStatus == RESET_STATUS_REBOOT || resetStatus == RESET_STATUS_CTRL_RESET)) {
        std::string resetText;
        std::string resetType;
        getfwerrordescription(0, resetText, resetType);
        // The catalogue text is the fallback for when there is no description for status 0.
        if (resetText.empty())
            resetText = expandVocabulary(cliMessageText(resetStatus == RESET_STATUS_REBOOT ? CLI_MSG_REBOOT_NEEDED
                                                                                          : CLI_MSG_RESET_NEEDED));
        opStat = resetText;
        // Cleared once reported, so that the same request is not announced again.
        resetStatus = RESET_STATUS_NONE;
    }
    if (opStat.size() >= kOpStatBytes)
        opStat.resize(kOpStatBytes - 1);

    if (!run.arrErr.Empty()) {
        // Emptied first, so that only the failed rows of this run are shown.
        arrStat.Clear();
        for (json::Array::iterator it = run.arrErr.Begin(); it != run.arrErr.End(); ++it)
            arrStat.Insert(*it);
    }
    // Success rows describe changes to the cached record and hold only once it is written. After a
    // failed commit they are dropped, and only the rows of changes that were sent at once are
    // shown.
    if (retCode == 0 && !run.arrSuccess.Empty())
        objObj["Controller Properties"] = run.arrSuccess;
    else if (retCode != 0 && !run.arrImmediate.Empty())
        objObj["Controller Properties"] = run.arrImmediate;
    DEBUG_LOG(3, "StCtPrCp::Process Exiting - retCode:%d\n", retCode);
    // A failed commit has already set partialErr through run.failure, so this flag alone decides
    // the result.
    return handleOutput(run.partialErr ? 1 : 0, opStat);
}

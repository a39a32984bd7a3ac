// The drive performance monitoring command: dispatch by verb and the five
// controller-level operations (start, stop, delete, status, properties).
#include "cli/CpMgmt/CmdPro/Drive/DPMStatCp.h"

#include <string>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// Size of the buffer that startDPM hands to getFWErrorMsg for its error text.
constexpr int kErrTextBytes = 256;
// The mailbox carries delay and concurrency in 16 bits each.
constexpr unsigned long long kMax16 = 65535;
// Well below the 16-bit limit, so a value that passes this check also fits the U16 passed to
// setDPMProperties.
constexpr unsigned long long kRaFactorMax = 999;

// The result rows of the controller-level operations: the row name, the
// message of a failure the library gives no description for (0: "-"), and
// the Response Data member.
struct ResultRow {
    const char* name;
    unsigned fallback;
    const char* member;
};
// Indexed by the numeric value of Result, so the rows must stay in the order of that enum. Start
// must remain first, because startDPM also takes kResults[0] directly.
const ResultRow kResults[] = {
    {"Start DPM", MSGID_DPM_START_FAILED, "DPM Info"},
    {"Stop DPM", MSGID_DPM_STOP_FAILED, "DPM Info"},
    {"Delete DPM", MSGID_DPM_DELETE_FAILED, "DPM Info"},
    {"Get DPM status", MSGID_DPM_STATUS_FAILED, "DPM Info"},
    {"Get DPM Properties", 0, "DPM Properties"},
    {"Set DPM Properties", MSGID_DPM_SET_FAILED, "DPM Info"},
};
// Catches a missing or extra row, but not two rows that changed places.
static_assert(sizeof(kResults) / sizeof(kResults[0]) == 6, "one row per result");

bool isEmpty(const json::Object& o) { return o.Begin() == o.End(); }

} // namespace

DPMStatCp* DPMStatCp::create(U16 controllerType)
{
    // Function static, so the same list object is handed to createForTypes on each call and
    // outlives them all.
    static ArrayList<U16> types(4);
    return createForTypes<DPMStatCp>(types, {CP_CTRL_TYPE_RAID, CP_CTRL_TYPE_HBA}, controllerType);
}

TokenIdList* DPMStatCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_DPM);
}

// Builds one result row. Success needs only the name and status, so msg and errType are ignored
// when retCode is 0; otherwise empty texts become "-" before failureFields gets them.
void DPMStatCp::formOpStat(int retCode, std::string key, std::string msg, json::Object& objStat, std::string errType)
{
    objStat["Prop"] = json::String(key);
    if (retCode == 0) {
        objStat["Status"] = json::String("Success");
        return;
    }
    failureFields(objStat, retCode, dashIfEmpty(errType), dashIfEmpty(msg));
}

// Common end of all operations, with two modes. Start, stop, delete and set pass rows and get a
// success row added; status and properties pass the object the library filled, which is published
// as it is. The status is returned unchanged so that process can combine it with partialErr.
int DPMStatCp::handleResult(Result which, int status, json::Array* rows, json::Object* filled)
{
    const ResultRow& r = kResults[static_cast<int>(which)];
    json::Array local;
    if (status != 0) {
        std::string desc;
        getfwerrordescription(status, desc, errTypeStr);
        // The library's description wins, then the row's own message, then "-". A fallback of 0
        // means there is no message to look up.
        if (desc.empty())
            desc = r.fallback ? CtMessage(r.fallback).getMessageString() : "-";
        json::Object errObj;
        formOpStat(status, r.name, desc, errObj, errTypeStr);
        // Failures are collected in arrStat, apart from the success rows. Since rows then stays
        // empty, no Response Data member is made for a failed start, stop, delete or set.
        arrStat.Insert(errObj);
        partialErr = 1;
    } else if (!filled) {
        json::Object objStat;
        formOpStat(0, r.name, "", objStat, "-");
        (rows ? *rows : local).Insert(objStat);
    }
    // This does not depend on status: whatever the library put into the object before failing is
    // still published beside the error row. An empty object adds no member.
    if (filled && !isEmpty(*filled))
        objObj[r.member] = *filled;
    else if (!filled && !(rows ? *rows : local).Empty())
        objObj[r.member] = rows ? *rows : local;
    return status;
}

int DPMStatCp::process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    DEBUG_LOG(3, "DPMStatCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(parsedObjectPtr);
    // All three are checked before KeyValueAdapter and the operations use them. A parsed object of
    // another type becomes null in the cast and ends here too.
    if (!cpControllerPtr || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    KeyValueAdapter kva(cmd->getAttributeList());
    CtrlDataManager* cdm = CtrlDataManager::getInstance(cpControllerPtr->getController());
    if (!cdm)
        return -1;
    bool dpmSupported = false;
    // A failed query counts as no support, so both cases give the same message and no operation is
    // started.
    if (cdm->isDPMSupported(&dpmSupported) != 0 || !dpmSupported)
        return handleOutput(-1, cliMessageText(CLI_PD_PERFORMANCE_MONITORING_UNSUPPORTED));

    operation = cmd->getTokenId();
    int status = 0;
    switch (operation) {
    case TOKEN_START:
        status = startDPM(cpControllerPtr, cmd);
        break;
    case TOKEN_STOP:
        status = stopDPM(cdm);
        break;
    case TOKEN_DELETE:
        status = deleteDPM(cdm);
        break;
    case TOKEN_GET:
        // Status is tested first and wins if both words are present. With neither, nothing is read
        // and status stays 0.
        if (kva.count(TOKEN_STATUS))
            status = getDPMStatus(cpControllerPtr, cmd);
        else if (kva.count(TOKEN_CONFIG))
            status = getDPMProp(cpControllerPtr, cmd);
        break;
    case TOKEN_SET:
        status = setDPMProp(cpControllerPtr, cmd);
        break;
    case TOKEN_SHOW:
        status = showDPMData(cpControllerPtr, cmd);
        break;
    default:
        break;
    }
    // A row may have failed although the operation returned 0, so partialErr takes its place. A
    // status that is already non-zero is kept, as it says more.
    if (status == 0)
        status = partialErr;
    DEBUG_LOG(3, "DPMStatCp::process Exiting with %d", status);
    return handleOutput(status, "");
}

// Works in three steps: refresh the configuration, turn the typed enclosure and slot pairs into
// drives, then check the options. The library is called only after all of them succeed, so a bad
// argument starts monitoring on no drive.
int DPMStatCp::startDPM(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    CmdObject* cmd = dynamic_cast<CmdObject*>(parsedObjectPtr);
    Controller* ctrl = cpControllerPtr->getController();
    ConfigDataManager* config = ConfigDataManager::getInstance(ctrl);
    DriveDataManager* ddm = DriveDataManager::getInstance(ctrl);
    if (!cmd || !config || !ddm)
        return -1;
    // Must come before the getPd calls below, which look the drives up in the configuration
    // manager.
    if (ConfigDataManager::updateConfig(ctrl) != 0) {
        char text[kErrTextBytes] = "";
        getFWErrorMsg(0, text, sizeof text, errTypeStr);
        return handleOutput(-1, text);
    }
    KeyValueAdapter kva(cmd->getAttributeList());
    ArrayList<PhysicalDevice*> drives(4);
    KeyValue* count = kva.get(TOKEN_DG, 0);
    // The value under TOKEN_DG is used as the number of enclosure and slot pairs, not as a drive
    // group number. If it is missing, the count is 0 and the empty list ends the command below.
    const unsigned named = count ? static_cast<unsigned>(*count) : 0;
    for (unsigned i = 0; i < named; ++i) {
        KeyValue* e = kva.get(TOKEN_OBJ_ENCLOSURE, i);
        KeyValue* s = kva.get(TOKEN_OBJ_PD, i);
        PhysicalDevice* pd = e && s ? config->getPd(EnclSlotId(static_cast<unsigned short>(*e),
                                                               static_cast<unsigned short>(*s)))
                                    : nullptr;
        // One pair that names no drive, or lacks its enclosure or slot, stops the whole command;
        // the drives already found are not started alone.
        if (!pd) {
            partialErr = 1;
            return handleOutput(-1, cliMessageText(CLI_FAIL_ACCESS_PD));
        }
        drives.add(pd);
    }
    if (drives.getCount() == 0)
        return -1;

    // Both stay 0 when the option was not typed, and that 0 is passed on to the library.
    int delay = 0, maxConcurrent = 0;
    for (unsigned i = 0; i < kva.count(); ++i) {
        KeyValue* kv = kva.get(i);
        if (!kv)
            continue;
        // Kept in 64 bits so that the range tests see the number as typed. The casts below may cut
        // a value that is too large, but the return after the error row keeps it from being used.
        const unsigned long long v = *kv;
        std::string rangeMsg;
        if (kv->getKey() == TOKEN_DELAY) {
            if (v > kMax16)
                rangeMsg = cliMessageText(CLI_RANGE_DELAY);
            delay = static_cast<int>(v);
        } else if (kv->getKey() == TOKEN_MAXCONCURRENT_PD) {
            // Refused above 16 bits: cut to 16 bits, 65536 would become 0,
            // which asks for the maximum.
            if (v > kMax16)
                rangeMsg = CtMessage(MSGID_DPM_CONCURRENCY_RANGE).getMessageString();
            maxConcurrent = static_cast<int>(v);
        }
        // Reported here and not through handleResult because no library call has been made: the
        // row carries the range text and is marked "CLI".
        if (!rangeMsg.empty()) {
            json::Object errObj;
            formOpStat(-1, kResults[0].name, rangeMsg, errObj, "CLI");
            arrStat.Insert(errObj);
            partialErr = 1;
            return -1;
        }
    }
    json::Array rows;
    return handleResult(Result::Start, ddm->startDPM(&drives, delay, maxConcurrent), &rows, nullptr);
}

int DPMStatCp::stopDPM(CtrlDataManager* ctrlDataMgr)
{
    json::Array rows;
    // Takes no drive list, as the stop applies to the controller. The manager was already checked
    // for null in process.
    return handleResult(Result::Stop, ctrlDataMgr->stopDPM(), &rows, nullptr);
}

int DPMStatCp::deleteDPM(CtrlDataManager* ctrlDataMgr)
{
    json::Array rows;
    return handleResult(Result::Delete, ctrlDataMgr->deleteDPM(), &rows, nullptr);
}

int DPMStatCp::getDPMStatus(CpController* cpControllerPtr, ParsedObject* /*parsedObjectPtr*/)
{
    Controller* ctrl = cpControllerPtr->getController();
    CtrlDataManager* cdm = CtrlDataManager::getInstance(ctrl);
    // All three managers must exist before the refresh, although only the controller's one is
    // asked for the status.
    if (!ConfigDataManager::getInstance(ctrl) || !cdm || !DriveDataManager::getInstance(ctrl))
        return -1;
    if (ConfigDataManager::updateConfig(ctrl) != 0)
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_READ_FAIL));
    json::Object objStat;
    // Null rows and a filled object select the publishing mode of handleResult, so a successful
    // call adds the library's members and no "Success" row.
    return handleResult(Result::Status, cdm->getDPMStatus(objStat), nullptr, &objStat);
}

int DPMStatCp::getDPMProp(CpController* cpControllerPtr, ParsedObject* /*parsedObjectPtr*/)
{
    CtrlDataManager* cdm = CtrlDataManager::getInstance(cpControllerPtr->getController());
    if (!cdm)
        return -1;
    json::Object objStat;
    // As in getDPMStatus, the library fills the object, but it is published under "DPM Properties"
    // and no configuration refresh comes first.
    return handleResult(Result::GetProps, cdm->getDPMProperties(objStat), nullptr, &objStat);
}

int DPMStatCp::setDPMProp(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    CmdObject* cmd = dynamic_cast<CmdObject*>(parsedObjectPtr);
    CtrlDataManager* cdm = CtrlDataManager::getInstance(cpControllerPtr->getController());
    if (!cmd || !cdm)
        return -1;
    KeyValueAdapter kva(cmd->getAttributeList());
    U16 duration = 0, raFactor = 0;
    // The flags tell the library which of the two values was typed, so an option left out is
    // passed as not valid and not as a new value of 0.
    bool durationValid = false, raFactorValid = false;
    for (unsigned i = 0; i < kva.count(); ++i) {
        KeyValue* kv = kva.get(i);
        if (!kv)
            continue;
        const unsigned long long v = *kv;
        int msg = 0;
        if (kv->getKey() == TOKEN_DURATION) {
            // Zero is refused as well as anything above 16 bits, and the check comes before the
            // cast: 65537 would otherwise be cut to 1 and accepted.
            if (v >= 1 && v <= kMax16) {
                duration = static_cast<U16>(v);
                durationValid = true;
            } else {
                msg = CLI_RANGE_DURATION;
            }
        } else if (kv->getKey() == TOKEN_RAFACTOR) {
            if (v >= 1 && v <= kRaFactorMax) {
                raFactor = static_cast<U16>(v);
                raFactorValid = true;
            } else {
                msg = CLI_RANGE_RAFACTOR;
            }
        }
        // The first value out of range ends the command before setDPMProperties is called. With a
        // duration of 10 and a factor of 1000, the valid duration is not applied either.
        if (msg) {
            json::Object errObj;
            formOpStat(-1, kResults[static_cast<int>(Result::SetProps)].name, cliMessageText(msg), errObj, "CLI");
            arrStat.Insert(errObj);
            partialErr = 1;
            return -1;
        }
    }
    json::Object refused;
    const int status = cdm->setDPMProperties(duration, durationValid, raFactor, raFactorValid, refused);
    // Looked at before status, so refused properties are reported by name even if the call itself
    // returned 0. The general result row is then left out.
    if (!refused.Empty()) {
        // One row per named property the controller does not let change.
        const std::string text = cliMessageText(CLI_STAT_NON_MODIFIABLE);
        for (json::Object::const_iterator it = refused.Begin(); it != refused.End(); ++it) {
            json::Object errObj;
            formOpStat(-1, it->name, text, errObj, "CLI");
            arrStat.Insert(errObj);
        }
        partialErr = 1;
        return -1;
    }
    json::Array rows;
    return handleResult(Result::SetProps, status, &rows, nullptr);
}

void registerDPMStatCp()
{
    // The object is not used after this line; creating it is what performs the registration.
    CpRegistration<DPMStatCp> registration;
}

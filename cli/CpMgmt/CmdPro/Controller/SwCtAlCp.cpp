// The controller "show all" report (processor 46): walks the section table
// (SwCtAlSections.cpp), files each section's object under its member, keeps
// only the latest failed section's status row, and prints the document once.
#include "cli/CpMgmt/CmdPro/Controller/SwCtAlCp.h"

#include <cstdio>

#include "cli/CpMgmt/CmdPro/Configuration/ForeignCp.h"
#include "cli/CpMgmt/CmdPro/Controller/SwCtAlSections.h"
#include "cli/CpMgmt/CmdPro/Controller/SwCtPrCp.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// The member name of a section, its "%s" filled with the vocabulary word.
std::string memberName(const SwCtAlSection& s, char* msgStr, size_t size)
{
    if (s.word == SwCtAlWord::None)
        return s.member;
    const Resource* r = gResStr ? gResStr : Resource::getInstance();
    const char* word = s.word == SwCtAlWord::Pd ? (r ? r->STR_PD_OBJ : "PD") : (r ? r->STR_VD_OBJ : "VD");
    std::snprintf(msgStr, size, s.member, word);
    return msgStr;
}

std::string fallbackText(const SwCtAlSection& s)
{
    if (s.fallbackStatusId != 0)
        return expandVocabulary(cliMessageText(s.fallbackStatusId));
    if (s.fallbackMessageId != 0) {
        CtMessage msg(s.fallbackMessageId);
        return msg.getMessageString();
    }
    return std::string();
}

} // namespace

SwCtAlCp::SwCtAlCp(U16 controllerType) : RaidHbaCp<SwCtAlCp, TOKEN_CPID_CTRL_SWALL>(controllerType) {}

SwCtAlCp::~SwCtAlCp() {}

void registerSwCtAlCp()
{
    registerCtrlCp<SwCtAlCp>();
}

void SwCtAlCp::crtDtldStatus(int status, std::string msg, json::Object& row, std::string errType)
{
    SwCtPrCp::crtDtldStatus(status, msg, row, errType);
}

int SwCtAlCp::process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    DEBUG_LOG(3, "SwCtAlCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(parsedObjectPtr);
    Controller* ctrl = cpControllerPtr ? cpControllerPtr->getController() : nullptr;
    if (!ctrl || !cmd || !cmd->getAttributeList())
        return -1;
    KeyValueAdapter keyValues(cmd->getAttributeList());

    SwCtAlRun run;
    run.ctrl = ctrl;
    run.ctrlType = static_cast<U16>(ctrl->getControllerType());
    run.keyValues = &keyValues;
    run.responseData = &objObj;
    run.funcErr = &arrErr;
    run.ctrlDataMgr = CtrlDataManager::getInstance(ctrl);
    run.driveDataMgr = DriveDataManager::getInstance(ctrl);
    run.volumeDataMgr = VolumeDataManager::getInstance(ctrl);
    run.cfgDataMgr = ConfigDataManager::getInstance(ctrl);
    if (!run.ctrlDataMgr || !run.driveDataMgr || !run.volumeDataMgr || !run.cfgDataMgr) {
        DEBUG_LOG(3, "SwCtAlCp::process - a data manager is missing");
        return -1;
    }

    partialErr = false;
    std::string description;
    int S = 0;
    // The status the command answers: that of the latest failed section,
    // whose row is the one the command status shows.
    int failStatus = 0;
    size_t count = 0;
    const SwCtAlSection* sections = swCtAlSections(&count);
    for (size_t i = 0; i < count; ++i) {
        const SwCtAlSection& s = sections[i];
        if (s.gate && !s.gate(run, &S))
            continue;
        json::Object first, second;
        S = s.call(run, first, second);
        DEBUG_LOG(4, "SwCtAlCp::process - section %d retCode:%d", s.number, S);
        if (s.member && (S == 0 || !s.addAfterSuccessOnly)) {
            if (!first.Empty())
                objObj[memberName(s, msgStr, sizeof msgStr)] = first;
            if (s.secondMember && !second.Empty())
                objObj[s.secondMember] = second;
        }
        if (S == 0 || s.silent)
            continue;
        getfwerrordescription(S, description, errTypeStr);
        if (description.empty())
            description = fallbackText(s);
        objResp.Clear();
        crtDtldStatus(S, description, objResp, errTypeStr);
        arrStat.Clear();
        arrStat.Insert(objResp);
        failStatus = S;
        partialErr = true;
        description.clear();
    }
    if (!partialErr) {
        objResp.Clear();
        crtDtldStatus(S, description, objResp, "-");
        arrStat.Insert(objResp);
    }
    if (run.foreign) {
        delete run.foreign;
        run.foreign = nullptr;
    }
    const int printed = handleOutput(partialErr ? 1 : 0, "");
    DEBUG_LOG(3, "SwCtAlCp::process Exiting last status:%d latest failure:%d", S, failStatus);
    // Non-zero exactly when the report says "Failure" (or the document could
    // not be written): the last call's status may be 0 after a failed
    // section, or non-zero under "Success".
    if (partialErr)
        return failStatus;
    return printed;
}

// The energy-pack show (processor 28): support and presence, then the
// status, and with "all" the properties and the vital product data; a
// controller of OEM id 3 shows its detailed status alone.
#include "cli/CpMgmt/CmdPro/EnergyPack/SwEPackCp.h"

#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/EnergyPack/EPackCheck.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// The controller whose energy pack reports a detailed status instead.
constexpr U8 kOemDetailedEPackStatus = 3;

} // namespace

void registerSwEPackCp()
{
    registerCtrlCp<SwEPackCp>();
}

int SwEPackCp::process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    DEBUG_LOG(3, "SwEPackCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(parsedObjectPtr);
    Controller* ctrl = cpControllerPtr ? cpControllerPtr->getController() : nullptr;
    CtrlDataManager* dm = CtrlDataManager::getInstance(ctrl);
    if (!cmd || !dm)
        return -1;
    KeyValueAdapter attrs(cmd->getAttributeList());

    switch (checkEnergyPack(dm)) {
    case EPackCheck::NotSupported:
        return handleOutput(-1, expandVocabulary(cliMessageText(CLI_CTRL_NO_ENERGY_PACK)));
    case EPackCheck::NotPresent:
        return handleOutput(0, expandVocabulary(cliMessageText(CLI_ENERGY_PACK_NOT_PRESENT)));
    case EPackCheck::Ok:
        break;
    }

    auto failRow = [this](const char* prop, int status) {
        addFailureRow(status, prop);
    };

    const QuellonCtrlId* id = dynamic_cast<const QuellonCtrlId*>(ctrl->getControllerId());
    if (id && id->getCtrlOEM() == kOemDetailedEPackStatus) {
        const int status = dm->getEPackDetailedStatus(objObj);
        if (status != 0)
            failRow("Energy-Pack Status", status);
        return status;
    }

    // The status of the last step that failed, -1 for a failure without
    // one (an empty answer): a failed step fails the run, whatever the
    // steps after it answered.
    int failure = 0;
    auto step = [&](const char* row, int status, bool ok) {
        if (ok)
            return;
        failRow(row, status);
        failure = status != 0 ? status : -1;
    };
    int status = dm->getEPackStatusInfo(objObj);
    step("Energy-Pack Status Information", status, status == 0);
    if (attrs(TOKEN_ALL) > 0) {
        status = dm->getEPackPropInfo(objObj);
        step("Energy-Pack Properties Information", status, status == 0);
        json::Object vpd;
        status = dm->getEPackVPDInfo(vpd);
        const bool shown = status == 0 && !vpd.Empty();
        if (shown)
            objObj["VPD Information"] = vpd;
        step("Energy-Pack VPD Information", status, shown);
    }
    if (failure != 0) {
        handleOutput(-1, "");
        status = failure;
    }
    DEBUG_LOG(3, "SwEPackCp::process Exiting retCode:%d", status);
    return status;
}

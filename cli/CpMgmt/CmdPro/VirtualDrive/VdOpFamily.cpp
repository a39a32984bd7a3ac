// The shared run of the stop, suspend and resume verbs.
#include "cli/CpMgmt/CmdPro/VirtualDrive/VdOpFamily.h"

#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/VirtualDrive/VdTargets.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// Runs one table-driven operation on every virtual drive a command names. runVdOpVerb first passes
// the checks that concern the whole command, then picks one row of the verb through requestedRow,
// resolves the targets and applies the row's member call to each of them. Every call leaves a
// status row in the output helper, and a failure on one drive does not keep the next from being
// tried. The first row whose token is present wins, so the order of the table is its priority.
const VdOpRow* requestedRow(const VdOpVerb& verb, KeyValueAdapter& keyValues)
{
    for (unsigned i = 0; i < verb.rowCount; ++i)
        if (keyValues.count(verb.rows[i].token) > 0)
            return &verb.rows[i];
    return nullptr;
}

} // namespace

int runVdOpVerb(CLIHelper& out, const VdOpVerb& verb, CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "runVdOpVerb Entering processor:%u", static_cast<unsigned>(verb.processorId));
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    Controller* ctrl = controller ? controller->getController() : nullptr;
    if (!ctrl || !cmd || !cmd->getAttributeList()) {
        out.handleOutput(-1, cliMessageText(CLI_STAT_CTRL_COMM_FAIL));
        return -1;
    }
    KeyValueAdapter keyValues(cmd->getAttributeList());
    ConfigDataManager* cdm = ConfigDataManager::getInstance(ctrl);
    if (!cdm) {
        out.handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_INSTANCE_FAIL));
        return -1;
    }
    // The configuration read has to succeed before getVdList below can be used; its own status is
    // returned rather than -1.
    const int st = cdm->createVDList(false);
    if (st != 0) {
        out.handleOutput(st, cliMessageText(CLI_STAT_CONFIG_READ_FAIL));
        return st;
    }
    VolumeDataManager* vdm = VolumeDataManager::getInstance(ctrl);
    if (!vdm) {
        out.handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_READ_FAIL));
        return -1;
    }
    // A verb with message 0 skips this block, so it also runs on controllers that lack the
    // capability.
    if (verb.capabilityMsg != 0) {
        CtrlDataManager* ctrlDm = CtrlDataManager::getInstance(ctrl);
        if (!ctrlDm) {
            out.handleOutput(-1, cliMessageText(CLI_STAT_CTRL_COMM_FAIL));
            return -1;
        }
        bool supported = false;
        const int cst = ctrlDm->isSuspendResumeBGOpsSupported(&supported);
        if (cst != 0) {
            std::string text;
            out.getfwerrordescription(cst, text, out.errTypeStr);
            // The firmware may have no description for the status, and the user should still see a
            // reason.
            if (text.empty())
                text = cliMessageText(CLI_STAT_CTRL_COMM_FAIL);
            out.handleOutput(-1, text);
            return -1;
        }
        if (!supported) {
            out.handleOutput(-1, cliMessageText(verb.capabilityMsg));
            return -1;
        }
    }
    ArrayList<VirtualDisk*>* vdList = cdm->getVdList();
    const unsigned vdCount = vdList ? vdList->getCount() : 0;
    // A typed number is let through even on an empty configuration, so that it gets its own
    // invalid-number row.
    if (vdCount == 0 && vdTargetsNameAll(keyValues)) {
        out.handleOutput(-1, cliMessageText(CLI_NO_VDS_BEEN_CONFIGURED));
        return -1;
    }

    // Null when no word of the verb is present: valid drives are then passed over without a row,
    // and the closing message stays empty.
    const VdOpRow* op = requestedRow(verb, keyValues);
    bool partialErr = false;
    int retVal = 0;
    std::string opStat;
    for (const VdTarget& t : resolveVdTargets(keyValues, vdList, vdm)) {
        json::Object row;
        if (!t.vd) {
            // Refused, or accepted only because the configuration could not
            // be read: never acted on.
            out.crtDtldStatusForLdOp(t.number, "", -1, cliMessageText(CLI_INVALID_VD_NUMBER), row, "CLI");
            out.arrStat.Insert(row);
            partialErr = true;
            continue;
        }
        if (!op)
            continue;
        // Calls the member function named by the row on this drive. retVal keeps the status of the
        // last call only, which is why failures are remembered in partialErr.
        retVal = (t.vd->*(op->call))();
        if (retVal == 0) {
            out.crtDtldStatusForLdOp(t.number, op->column, 0, "", row, "-");
        } else {
            out.getfwerrordescription(retVal, opStat, out.errTypeStr);
            if (opStat.empty())
                opStat = cliMessageText(op->failureMsg);
            out.crtDtldStatusForLdOp(t.number, op->column, retVal, opStat, row, out.errTypeStr);
            partialErr = true;
            // Without this the text of one failed drive would end up in the closing message, which
            // has to stay empty when rows have failed.
            opStat.clear();
        }
        out.arrStat.Insert(row);
    }
    if (!partialErr && op)
        opStat = cliMessageText(op->successMsg);
    out.handleOutput(partialErr ? 1 : 0, opStat);
    DEBUG_LOG(3, "runVdOpVerb Exiting failed:%d last:%d", partialErr ? 1 : 0, retVal);
    // A failed row fails the command, whatever the last call answered.
    return partialErr ? verb.failedStatus : retVal;
}

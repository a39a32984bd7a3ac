// The bad-block table command.
#include "cli/CpMgmt/CmdPro/VirtualDrive/BbmtCp.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/VirtualDrive/VdTargets.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// The format must hold exactly one %s, which takes the resource's drive word or "VD" when there is
// none: "Delete %s BBM Table" becomes "Delete VD BBM Table". Results are cut at 199 characters.
std::string withVdWord(const char* format)
{
    Resource* res = Resource::getInstance();
    const char* word = (res && res->STR_VD_OBJ) ? res->STR_VD_OBJ : "VD";
    char text[200];
    std::snprintf(text, sizeof text, format, word);
    return text;
}

} // namespace

BbmtCp* BbmtCp::create(U16 controllerType)
{
    static ArrayList<U16> types(2);
    return createForTypes<BbmtCp>(types, {CP_CTRL_TYPE_RAID}, controllerType);
}

TokenIdList* BbmtCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_BBMT);
}

void registerBbmtCp()
{
    CpRegistration<BbmtCp> registration;
}

// Refusals that concern the whole controller return at once with a single status. After them each
// drive is handled on its own: failures become rows in arrStat, results collect in arrVd, and both
// verbs meet again at the common output at the end.
int BbmtCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "BbmtCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    Controller* ctrl = controller ? controller->getController() : nullptr;
    CtrlDataManager* ctrlDm = ctrl ? CtrlDataManager::getInstance(ctrl) : nullptr;
    if (!ctrlDm || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, cliMessageText(CLI_STAT_CTRL_COMM_FAIL));
    KeyValueAdapter keyValues(cmd->getAttributeList());
    // Starts at 0 because the call's result is not looked at: if the flag is left untouched, the
    // controller counts as unsupported.
    U8 supported = 0;
    ctrlDm->isBBMSupported(&supported);
    if (supported == 0)
        return handleOutput(-1, cliMessageText(CLI_BAD_BLOCK_MANAGEMENT_UNSUPPORTED));
    VolumeDataManager* vdm = VolumeDataManager::getInstance(ctrl);
    if (!vdm)
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_READ_FAIL));
    ConfigDataManager* cdm = ConfigDataManager::getInstance(ctrl);
    if (!cdm)
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_INSTANCE_FAIL));
    // The configuration is refreshed before the drive list is fetched, so the list and its count
    // are taken after the update.
    int retCode = ConfigDataManager::updateConfig(ctrl);
    if (retCode != 0) {
        const std::string text = addFailureRow(retCode, "BBMT");
        return handleOutput(retCode, text);
    }
    VdList* vdList = cdm->getVdList();
    const unsigned vdCount = vdList ? vdList->getCount() : 0;
    // Only a request for all drives ends early on an empty list. A drive named by number goes on
    // to the target resolution, which can mark it invalid and give it a row of its own.
    const bool allLD = vdTargetsNameAll(keyValues);
    if (allLD && vdCount == 0)
        return handleOutput(0, cliMessageText(CLI_NO_VDS_BEEN_CONFIGURED));

    const std::string emptyText = withVdWord("%s BBM table is empty");
    json::Array arrVd;
    bool partialError = false;
    // Every per-drive failure goes through here, because setting partialError is what turns the
    // final status into 1. The loop then carries on with the next drive.
    auto failRow = [&](U16 id, const std::string& op, int status, const std::string& text, const std::string& type) {
        json::Object row;
        crtDtldStatusForLdOp(id, op, status, text, row, type);
        arrStat.Insert(row);
        partialError = true;
    };
    const std::vector<VdTarget> targets = resolveVdTargets(keyValues, vdList, vdm);
    if (command->getTokenId() == TOKEN_DELETE) {
        const std::string op = withVdWord("Delete %s BBM Table");
        json::Object objVd;
        // A target comes in three forms: an invalid number gets a failure row, a valid number
        // without a drive object is passed over without a row, and the rest are cleared.
        for (const VdTarget& t : targets) {
            if (!t.valid) {
                failRow(t.number, op, -1, cliMessageText(CLI_INVALID_VD_NUMBER), "CLI");
                continue;
            }
            if (!t.vd)
                continue;
            U8 badBlocks = 0;
            retCode = t.vd->getBadBlockStatus(&badBlocks);
            // An empty table is reported as a failed row and no clear is sent to the drive.
            if (badBlocks == 0) {
                failRow(t.number, op, -1, emptyText, "CLI");
                continue;
            }
            retCode = t.vd->clearVdBadBlock();
            if (retCode == 0) {
                // Successful deletes go to arrVd and not to arrStat, so they are printed under the
                // table heading while the failures appear as status rows.
                crtDtldStatusForLdOp(t.number, op, 0, "", objVd, "-");
                arrVd.Insert(objVd);
                continue;
            }
            std::string text;
            // The library's own description comes first; the general text is used only when there
            // is none for this code.
            getfwerrordescription(retCode, text, errTypeStr);
            if (text.empty())
                text = cliMessageText(CLI_FAIL_CLEAR_VD_BAD_BLOCK_TABLE);
            failRow(t.number, op, retCode, text, errTypeStr);
        }
    } else if (command->getTokenId() == TOKEN_SHOW) {
        const std::string op = withVdWord("Get %s BBM Table");
        if (!allLD) {
            for (const VdTarget& t : targets) {
                if (!t.valid) {
                    failRow(t.number, op, -1, cliMessageText(CLI_INVALID_VD_NUMBER), "CLI");
                    continue;
                }
                // The log is fetched by drive number through the volume manager, which is handed
                // arrVd for its rows, so the drives named in one command share one table.
                retCode = vdm->getLdBBMLog(t.number, &arrVd);
                if (retCode == 0)
                    continue;
                std::string text;
                getfwerrordescription(retCode, text, errTypeStr);
                if (text.empty())
                    text = cliMessageText(CLI_FAIL_GET_VD_BAD_BLOCK_INFO);
                failRow(t.number, op, -1, text, errTypeStr);
            }
        } else {
            retCode = vdm->getLdBBMLogAll(&arrVd);
            // Success without a single row means that no drive has bad blocks recorded. This is
            // answered with the empty-table text and 0, and no table heading is printed.
            if (retCode == 0 && arrVd.Empty()) {
                handleOutput(partialError ? 1 : 0, emptyText);
                return 0;
            }
            if (retCode != 0) {
                addFailureRow(arrStat, retCode, op, {cliMessageText(CLI_FAIL_GET_VD_BAD_BLOCK_INFO), ""});
                return retCode;
            }
        }
    }
    // The heading is added only when there are rows, so a run in which each drive failed prints no
    // empty table.
    if (!arrVd.Empty())
        objObj[withVdWord("%s Bad Block Management Table")] = arrVd;
    // With three named drives of which only the second is invalid, the last service call may
    // answer 0, yet the status is 1.
    const int status = partialError ? 1 : 0;
    handleOutput(status, "");
    DEBUG_LOG(3, "BbmtCp::process Exiting failed:%d last:%d", status, retCode);
    // A failed row fails the command, whatever the last service answered.
    return partialError ? 1 : retCode;
}

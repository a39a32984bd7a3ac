// The drive state and drive settings command.
#include "cli/CpMgmt/CmdPro/Drive/SetDrvCp.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/Drive/DrvOpFamily.h"
#include "cli/CpMgmt/CmdPro/Drive/DrvSmartPage.h"
#include "cli/CpMgmt/CmdPro/Drive/SetDrvStateTable.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "wire/AtaOps.h"
#include "wire/ScsiOps.h"

namespace {

// Applies one requested change to each selected drive: a firmware state, the missing mark,
// security or SMART reporting. A state option is looked up in a table whose row gives the target
// state, the rule for the AU status, the capability needed and the operation text. For each drive,
// process first reads the present state, then works out the new one, and then takes a single
// branch that sends the request. Refusals that concern one drive add a row and move on to the
// next, while those that concern the controller end the command. The value 65535 marks that no
// target state exists.
constexpr U16 kNoState = 65535;
constexpr U8 kRaidConfigured = 2;
constexpr U8 kHost = 4, kAdvancedHost = 5;
constexpr U8 kObjDrive = 3;
constexpr U8 kInterfaceSas = 1, kInterfaceSata = 2;
constexpr U8 kIecPage = scsi::MODE_INFORMATIONAL_EXCEPTIONS_CONTROL;
constexpr U8 kSmartEnable = ata::SMART_ENABLE_OPERATIONS, kSmartDisable = ata::SMART_DISABLE_OPERATIONS;
// MODE SENSE(6) asks this many bytes of the page.
constexpr size_t kModeSenseBytes = 64;
constexpr size_t kSmartBytes = 520;
// MPI data underrun: the SMART switch answers it on success.
constexpr int kDataUnderrun = 69;

// The first table row whose option was entered wins, so the order of the table decides, not that
// of the command line. Null means that no state option was given.
const SetDrvStateRow* stateRow(KeyValueAdapter& kva)
{
    for (unsigned i = 0; i < kSetDrvStateRowCount; ++i)
        if (kva.count(kSetDrvStateRows[i].token) > 0)
            return &kSetDrvStateRows[i];
    return nullptr;
}

// A missing manager, a failed query and a flag that is off all give false, so a capability counts
// as present just when it was positively read.
bool flagSet(CtrlDataManager* cdm, int (CtrlDataManager::*query)(bool*))
{
    bool flag = false;
    return cdm && (cdm->*query)(&flag) == 0 && flag;
}

// The Informational Exceptions Control page switched on (EWASC set, DEXCPT
// clear) or off (the reverse) for MODE SELECT, the page found behind the
// block descriptors the drive returned and its other flags kept; false when
// the page is already so (nothing to send). -1 in *bad when the answer
// holds no page.
bool switchIecPage(U8* buf, bool on, bool* bad)
{
    const int page = modePageOffset(buf, kModeSenseBytes);
    *bad = page < 0;
    if (page < 0)
        return false;
    U8& flags = buf[page + 2];
    const U8 want = on ? kIecEwasc : kIecDexcpt;
    // Both bits are compared together: a page with both set or both clear matches neither state
    // and is rewritten.
    if ((flags & (kIecEwasc | kIecDexcpt)) == want)
        return false;
    // Clears both bits before setting the wanted one. With EWASC as 0x10 and DEXCPT as 0x08, flags
    // of 0x88 switched on become 0x90, with the top bit kept.
    flags = static_cast<U8>((flags & ~(kIecEwasc | kIecDexcpt)) | want);
    // The mode parameter header of MODE SELECT: mode data length, medium
    // type and device-specific byte 0, the block descriptor length kept.
    buf[0] = buf[1] = buf[2] = 0;
    // The drive may set the savable bit when it reports the page, but the bit is reserved in MODE
    // SELECT and has to be cleared before the page is sent back.
    buf[page] &= static_cast<U8>(~kModePageSavable);
    return true;
}

} // namespace

SetDrvStateCp* SetDrvStateCp::create(U16 controllerType)
{
    static ArrayList<U16> types(4);
    return createForTypes<SetDrvStateCp>(types, {CP_CTRL_TYPE_RAID, CP_CTRL_TYPE_HBA}, controllerType);
}

TokenIdList* SetDrvStateCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_SET_DRV_STATE);
}

// When several options are given, the branches at the end of the loop decide: missing first, then
// jbod, security, SMART and last the other states. The jbod branch must stay ahead of the security
// one, because it handles the two options together.
int SetDrvStateCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "SetDrvStateCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!controller || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    Controller* ctrl = controller->getController();
    CtrlDataManager* cdm = CtrlDataManager::getInstance(ctrl);
    // The drive manager is just checked for existence here. Without either manager the command
    // ends with -1 and no call to handleOutput.
    if (!cdm || !DriveDataManager::getInstance(ctrl))
        return -1;
    ArrayList<PhysicalDevice*> drives;
    U8 selStatus = 0;
    int result = 0;
    // False means that the command has already been answered and result holds what to return.
    if (!drvSelect(*this, controller, cmd, drives, &selStatus, &result))
        return result;
    // A selection that failed in part still goes on with the drives it found, but the command
    // starts as failed, and no later success sets it back to 0.
    int cmdStatus = selStatus ? -1 : 0;

    KeyValueAdapter kva(cmd->getAttributeList());
    const U8 force = static_cast<U8>(kva.count(TOKEN_FORCE));
    const SetDrvStateRow* row = stateRow(kva);
    const bool missing = kva.count(TOKEN_MISSING) > 0;
    const bool security = kva.count(TOKEN_SECURITY) > 0;
    KeyValue* smart = kva.get(TOKEN_SMART_STATE, 0);

    for (unsigned i = 0; i < drives.getCount(); ++i) {
        PhysicalDevice* pd = drives.get(static_cast<U16>(i));
        DriveIds ids;
        U16 fwState = 0;
        std::string lunText;
        U8 auNow = 0;
        if (!drvIds(pd, &ids)) {
            // Without its identity the drive has no row; the command fails.
            cmdStatus = -1;
            continue;
        }
        // A drive whose state could not be read is left unchanged and its
        // row carries the failed read: the command does not answer success
        // for a drive it never changed.
        int readStatus = pd->getFwState(&fwState);
        if (readStatus == 0)
            readStatus = pd->getShortLUNStatus(&lunText, &auNow);
        if (readStatus != 0) {
            U8 ignored = 0;
            drvResultRow(*this, ids, readStatus, &ignored);
            cmdStatus = readStatus;
            continue;
        }
        U16 newState = kNoState;
        U8 newAu = 0;
        if (row) {
            // Some rows need the capability just when force is given. The answer depends on the
            // row and the controller, not on the drive, so a refusal ends the whole command.
            if (row->capability && (!row->capabilityOnlyWithForce || force) && !flagSet(cdm, row->capability))
                return handleOutput(-1, cliMessageText(row->capabilityMsg));
            switch (row->state) {
            case NewState::Fixed:
                newState = row->pdState;
                break;
            case NewState::Current:
                newState = fwState;
                break;
            case NewState::Host: {
                U16 maxHost = 0, maxAdv = 0;
                int limits = cdm->getMaxHostPDs(&maxHost);
                // The second limit is read just when the first read worked, so limits holds the
                // first failure.
                if (limits == 0)
                    limits = cdm->getMaxAdvHostPDs(&maxAdv);
                if (limits != 0) {
                    U8 ignored = 0;
                    drvResultRow(*this, ids, limits, &ignored);
                    cmdStatus = limits;
                    // Inside the switch, continue belongs to the drive loop: this drive is left
                    // unchanged and the next one is taken.
                    continue;
                }
                // The advanced host state is preferred: limits of 16 host and 4 advanced drives
                // give 5, 16 and 0 give 4, and two zeros give the no-state value, which the jbod
                // branch below refuses.
                newState = maxAdv ? kAdvancedHost : maxHost ? kHost : kNoState;
                break;
            }
            }
            // Must follow the switch above, because the last rule compares the new state with the
            // present one and keeps the AU status just when they are equal.
            switch (row->rule) {
            case AuRule::WhenRaid:
                newAu = fwState == kRaidConfigured ? row->auStatus : 0;
                break;
            case AuRule::Fixed:
                newAu = row->auStatus;
                break;
            case AuRule::KeepIfSame:
                newAu = newState == fwState ? auNow : 0;
                break;
            }
            OprStr = cliMessageText(row->opMsg);
            // The operating system check applies to drives that are host drives now, and force
            // skips it.
            if (row->osCheck && !force && (fwState == kHost || fwState == kAdvancedHost)) {
                U8 reason = 0;
                if (cdm->isOSDriveOrLD(ids.devId, &reason, kObjDrive) == 1) {
                    if (reason == 1 || reason == 2) {
                        U8 ignored = 0;
                        drvCliRow(*this, ids, cliMessageText(reason == 1 ? CLI_JBOD_PD_OS_FS_USE_FORCE : CLI_BOOT_PARTITION_CANNOT_READ_JBOD_PD), &ignored);
                    }
                    // The drive is skipped and the command fails, but the remaining drives are
                    // still handled.
                    cmdStatus = -1;
                    continue;
                }
            }
        }

        int st = 0;
        if (missing) {
            if (!flagSet(cdm, &CtrlDataManager::isMarkMissingSupported))
                return handleOutput(-1, cliMessageText(CLI_MARKING_PD_MISSING_UNSUPPORTED));
            // Replaces the text a state row may have set above, as this branch does not use that
            // row's state.
            OprStr = "Set Drive Missing";
            st = pd->markMissing();
        } else if (row && row->token == TOKEN_JBOD && newState == kNoState) {
            // No host drives on this controller: nothing to ask for.
            U8 ignored = 0;
            drvCliRow(*this, ids, cliMessageText(CLI_UNSUPPORTED_CMD), &ignored);
            cmdStatus = -1;
            continue;
        } else if (row && row->token == TOKEN_JBOD) {
            // The security step comes first, and the state is changed just when it worked, so a
            // failure there leaves the state request unsent. The crypto erase option is passed on
            // as 1 or 0.
            if (security) {
                OprStr = cliMessageText(CLI_SET_SECURITY_PD);
                st = pd->setUGoodSecure(kva.count(TOKEN_CRYPTOERASE) ? 1 : 0);
            }
            if (st == 0)
                st = pd->setState(static_cast<U8>(newState), newAu, force);
        } else if (security) {
            // Security has to be enabled on the controller; if it is not, the command ends here
            // for the remaining drives too.
            if (!flagSet(cdm, &CtrlDataManager::isSecurityEnabled))
                return handleOutput(-1, cliMessageText(CLI_SCRTY_NOT_ENABLED_ON_CTRL));
            OprStr = cliMessageText(CLI_SET_SECURITY_PD);
            st = pd->setJBODSecure();
        } else if (smart) {
            const bool on = smart->getIntValue() == TOKEN_ON;
            U8 iface = 0;
            // The interface starts as 0, which is neither SAS nor SATA, so a type that was not
            // filled in ends in the unsupported branch.
            pd->getDeviceInterface(&iface);
            U8 buf[kSmartBytes];
            std::memset(buf, 0, sizeof buf);
            if (iface == kInterfaceSas) {
                OprStr = cliMessageText(CLI_SET_DRIVE_SMART_STATE_PD);
                // The page is read, changed in the same buffer and sent back, which keeps the
                // settings this command does not touch.
                st = pd->getSmartDataInfo(buf, kIecPage);
                bool bad = false;
                // Three outcomes: a changed page is sent, a page already as wanted leaves status 0
                // with nothing sent, and an answer without the page becomes -1.
                if (st == 0 && switchIecPage(buf, on, &bad))
                    st = pd->setSmartState(buf, 0);
                else if (st == 0 && bad)
                    st = -1;
            } else if (iface == kInterfaceSata) {
                OprStr = cliMessageText(CLI_SET_DRIVE_SMART_STATE_PD);
                st = pd->getSmartDataInfo(buf, 0);
                // The underrun is taken as success for the read as well as for the switch below;
                // otherwise a good answer would be reported as a failure.
                if (st == kDataUnderrun)
                    st = 0;
                const bool enabled = ataSmartEnabled(buf);
                // The switch is sent just when the drive differs from what was asked; a drive
                // already so reports success.
                if (st == 0 && on != enabled)
                    st = pd->setSmartState(buf, on ? kSmartEnable : kSmartDisable);
                if (st == kDataUnderrun)
                    st = 0;
            } else {
                U8 ignored = 0;
                drvCliRow(*this, ids, cliMessageText(CLI_SET_SMART_STATE_OP_PD_UNSUPPORTED), &ignored);
                cmdStatus = -1;
                continue;
            }
        } else if (row) {
            st = pd->setState(static_cast<U8>(newState), newAu, force);
        } else {
            // No known option was given. This is the same for each drive, so the command ends at
            // once.
            return handleOutput(-1, cliMessageText(CLI_UNSUPPORTED_CMD));
        }
        U8 ignored = 0;
        drvResultRow(*this, ids, st, &ignored);
        // The last failure is what the command answers: drive results of 3, 5 and 0 give 5.
        if (st != 0)
            cmdStatus = st;
    }
    DEBUG_LOG(3, "SetDrvStateCp::process Exiting with %d", cmdStatus);
    return handleOutput(cmdStatus, "");
}

void registerSetDrvStateCp()
{
    // Constructing the object is the whole effect; it is a local and ends with the function.
    CpRegistration<SetDrvStateCp> registration;
}

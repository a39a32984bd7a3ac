// Register functions of the processor classes whose sources are not part
// of this build yet. Each holds its class's slot in the registry with a
// create function that serves no controller type, so the processor id is
// known to the registry (and to help) while every command of it is answered
// "Un-supported command.". A processor's own source takes its line out of
// this file when it defines the register function.
#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/TknZer/TokenNumbers.h"

namespace {

CommandProcessor* servesNoType(U16 /*controllerType*/)
{
    return nullptr;
}

void holdSlot(U16 processorId)
{
    CpFactory::getInstance()->registerCreateMethod(processorId, &servesNoType);
}

} // namespace

void registerSystemGetCp() { holdSlot(TOKEN_CPID_SYSTEM_GET); }
void registerShowSystemCp() { holdSlot(TOKEN_CPID_SYSTEM_SHOW); }
void registerSwCtAlCp() { holdSlot(TOKEN_CPID_CTRL_SWALL); }
void registerSwEvtCp() { holdSlot(TOKEN_CPID_CTRL_EVNT_INFO); }
void registerShwFreespaceCp() { holdSlot(TOKEN_CPID_SHOW_FREESPACE); }
void registerSwEPackCp() { holdSlot(TOKEN_CPID_CTRL_EPACKINFO); }
void registerStEPackCp() { holdSlot(TOKEN_CPID_CTRL_EPACK_SET); }
void registerSwAliLogCp() { holdSlot(TOKEN_CPID_CTRL_ALILOG); }
void registerCtrlGetStatusCp() { holdSlot(TOKEN_CPID_CTRL_GET_STATUS); }
void registerCtrlFlashCp() { holdSlot(TOKEN_CPID_CTRL_FWFLASH); }
void registerSnapdumpCp() { holdSlot(TOKEN_CPID_SNAPDUMP); }
void registerGetImageCp() { holdSlot(TOKEN_CPID_GET_IMAGE); }
void registerSpdmSecurityCp() { holdSlot(TOKEN_CPID_SPDM_SECURITY); }
void registerPersonalityCp() { holdSlot(TOKEN_CPID_CTRL_PERSONALITY); }
void registerCtPhyCp() { holdSlot(TOKEN_CPID_CTRL_PHYINFO); }
void registerDiagBufferCp() { holdSlot(TOKEN_CPID_DIAG_BUFF); }
void registerGetTermlogCp() { holdSlot(TOKEN_CPID_GET_TERMLOG); }
void registerCtrlFunc() { holdSlot(TOKEN_CPID_CTRL_FUNC); }
void registerExpandVdCp() { holdSlot(TOKEN_CPID_VD_EXPANSION); }
void registerCpShowDgrp() { holdSlot(TOKEN_CPID_SHOW_DG); }
void registerExpandDGCp() { holdSlot(TOKEN_CPID_EXPAND_DG); }
void registerShowEncInfoCp() { holdSlot(TOKEN_CPID_SHOW_ENCL_INFO); }
void registerDrvOrEncFWDwnldCp() { holdSlot(TOKEN_CPID_PD_FW_DOWNLOAD); }
void registerDrvRecoveryCp() { holdSlot(TOKEN_CPID_DRIVE_RECOVERY); }
void registerDPMStatCp() { holdSlot(TOKEN_CPID_DPM); }
void registerDrvPowerStateCp() { holdSlot(TOKEN_CPID_DRV_SPINUP); }
void registerSetEnclCp() { holdSlot(TOKEN_CPID_SET_ENCL_INFO); }
void registerDrvReconfigCp() { holdSlot(TOKEN_CPID_DRIVE_RECONFIG); }
void registerStartDiagCp() { holdSlot(TOKEN_CPID_CTRL_START_DIAG); }
void registerCmpCtPrCp() { holdSlot(TOKEN_CPID_CTRL_COMPARE); }
void registerCtrlRestartCp() { holdSlot(TOKEN_CPID_CTRL_RESTART); }
void registerDelCtrlActivationCp() { holdSlot(TOKEN_CPID_CTRL_DELETE_OFFLINE_ACTIVATION); }
void registerStFactCp() { holdSlot(TOKEN_CPID_FACTORY_DEFAULTS); }
void registerStFactRepCp() { holdSlot(TOKEN_CPID_FACTORY_REPURPOSE); }
void registerFlashEraseCp() { holdSlot(TOKEN_CPID_CTRL_FLASHERASE); }

// Register functions of the processor classes whose sources are not part
// of this build yet. Each holds its class's slot in the registry with a
// create function that serves no controller type, so the processor id is
// known to the registry (and to help) while every command of it is answered
// "Un-supported command.". A processor's own source takes its line out of
// this file when it defines the register function.
#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"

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

void registerSystemGetCp() { holdSlot(66); }
void registerShowSystemCp() { holdSlot(15); }
void registerSwCtPrCp() { holdSlot(14); }
void registerSwCtAlCp() { holdSlot(46); }
void registerStCtPrCp() { holdSlot(26); }
void registerForeignCp() { holdSlot(30); }
void registerSwEvtCp() { holdSlot(9); }
void registerStartDiagCp() { holdSlot(52); }
void registerShwFreespaceCp() { holdSlot(7); }
void registerSwEPackCp() { holdSlot(28); }
void registerStEPackCp() { holdSlot(69); }
void registerCmpCtPrCp() { holdSlot(67); }
void registerSwAliLogCp() { holdSlot(79); }
void registerStrtCtrP() { holdSlot(12); }
void registerStopCtrP() { holdSlot(10); }
void registerResCtrP() { holdSlot(8); }
void registerSusCtrP() { holdSlot(11); }
void registerPreservedCacheCp() { holdSlot(45); }
void registerScrtyCp() { holdSlot(41); }
void registerCtrlRestartCp() { holdSlot(49); }
void registerCtrlGetStatusCp() { holdSlot(70); }
void registerDelCtrlActivationCp() { holdSlot(78); }
void registerCtrlFlashCp() { holdSlot(58); }
void registerSnapdumpCp() { holdSlot(65); }
void registerGetImageCp() { holdSlot(57); }
void registerSpdmSecurityCp() { holdSlot(68); }
void registerStFactCp() { holdSlot(71); }
void registerSwStPRCp() { holdSlot(73); }
void registerSwStCcCp() { holdSlot(72); }
void registerPersonalityCp() { holdSlot(74); }
void registerAutoCfgCp() { holdSlot(75); }
void registerCtPhyCp() { holdSlot(62); }
void registerStFactRepCp() { holdSlot(87); }
void registerDiagBufferCp() { holdSlot(83); }
void registerGetTermlogCp() { holdSlot(86); }
void registerCtrlFunc() { holdSlot(81); }
void registerCpDelVD() { holdSlot(6); }
void registerShowVdInfoCp() { holdSlot(25); }
void registerAddVDCp() { holdSlot(4); }
void registerStartVdOpCp() { holdSlot(35); }
void registerStopVdOpCp() { holdSlot(36); }
void registerSuspendVdOpCp() { holdSlot(37); }
void registerResumeVdOpCp() { holdSlot(38); }
void registerSetVdPropCp() { holdSlot(33); }
void registerExpandVdCp() { holdSlot(42); }
void registerSetDgCp() { holdSlot(34); }
void registerCpShowDgrp() { holdSlot(5); }
void registerBbmtCp() { holdSlot(54); }
void registerExpandDGCp() { holdSlot(76); }
void registerSetDrvStateCp() { holdSlot(31); }
void registerStartDrvOps() { holdSlot(20); }
void registerStopDrvOps() { holdSlot(21); }
void registerPauseDrvOps() { holdSlot(22); }
void registerResumeDrvOps() { holdSlot(23); }
void registerShowDrvOpStatus() { holdSlot(19); }
void registerShowDriveCp() { holdSlot(16); }
void registerShowEncInfoCp() { holdSlot(24); }
void registerDrvOrEncFWDwnldCp() { holdSlot(43); }
void registerResetDrvPhyErrorCcounters() { holdSlot(50); }
void registerInsertDrvCp() { holdSlot(32); }
void registerDrvRecoveryCp() { holdSlot(77); }
void registerDPMStatCp() { holdSlot(80); }
void registerDrvPowerStateCp() { holdSlot(82); }
void registerSetEnclCp() { holdSlot(84); }
void registerDrvReconfigCp() { holdSlot(85); }
void registerDeleteHSPCp() { holdSlot(18); }
void registerAddHSPCp() { holdSlot(17); }
void registerFlashEraseCp() { holdSlot(48); }

// Registration of the processor classes in their fixed order.
#include "cli/CpMgmt/CmdPro/CpRegMw.h"

void registerGenericCmdPro()
{
    registerSystemGetCp();
    registerShowSystemCp();
    registerSwCtPrCp();
    registerSwCtAlCp();
    registerStCtPrCp();
    registerHelpCp();
    registerForeignCp();
    registerSwEvtCp();
    registerStartDiagCp();
    registerShwFreespaceCp();
    registerSwEPackCp();
    registerStEPackCp();
    registerCmpCtPrCp();
    registerSwAliLogCp();
    registerStrtCtrP();
    registerStopCtrP();
    registerResCtrP();
    registerSusCtrP();
    registerPreservedCacheCp();
    registerScrtyCp();
    registerCtrlRestartCp();
    registerCtrlGetStatusCp();
    registerDelCtrlActivationCp();
    registerCtrlFlashCp();
    registerSnapdumpCp();
    registerGetImageCp();
    registerSpdmSecurityCp();
    registerStFactCp();
    registerSwStPRCp();
    registerSwStCcCp();
    registerPersonalityCp();
    registerAutoCfgCp();
    registerCtPhyCp();
    registerStFactRepCp();
    registerDiagBufferCp();
    registerGetTermlogCp();
    registerCtrlFunc();
    registerCpDelVD();
    registerShowVdInfoCp();
    registerAddVDCp();
    registerStartVdOpCp();
    registerStopVdOpCp();
    registerSuspendVdOpCp();
    registerResumeVdOpCp();
    registerSetVdPropCp();
    registerExpandVdCp();
    registerSetDgCp();
    registerCpShowDgrp();
    registerBbmtCp();
    registerExpandDGCp();
    registerSetDrvStateCp();
    registerStartDrvOps();
    registerStopDrvOps();
    registerPauseDrvOps();
    registerResumeDrvOps();
    registerShowDrvOpStatus();
    registerShowDriveCp();
    registerShowEncInfoCp();
    registerDrvOrEncFWDwnldCp();
    registerResetDrvPhyErrorCcounters();
    registerInsertDrvCp();
    registerDrvRecoveryCp();
    registerDPMStatCp();
    registerDrvPowerStateCp();
    registerSetEnclCp();
    registerDrvReconfigCp();
    registerDeleteHSPCp();
    registerAddHSPCp();
    registerFlashEraseCp();
}

void initCmdSubPro()
{
    static bool first_time = true;
    if (!first_time)
        return;
    first_time = false;
    registerAppVersionCp();
    registerGenericCmdPro();
}

// The version command.
#include "cli/CpMgmt/CmdPro/System/AppVersionCp.h"

#include <cstdio>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/univercp.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

AppVersionCp* AppVersionCp::create(U16 controllerType)
{
    static ArrayList<U16> supportedCtlTypeList(2);
    if (supportedCtlTypeList.getCount() == 0)
        supportedCtlTypeList.add(0);
    // The version banner is served for every controller type.
    return new AppVersionCp(controllerType);
}

TokenIdList* AppVersionCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_APP_VERSION);
}

int AppVersionCp::process(CpController* /*controller*/, ParsedObject* command)
{
    DEBUG_LOG(3, "AppVersionCp::process Entering");
    if (!command)
        return -1;
    char banner[256];
    std::snprintf(banner, sizeof(banner), "\n      %s SAS Customization Utility Ver %s\n\n", binaryname(true),
                  QV_VERSION_TEXT);
    CT_PRINT(banner);
    DEBUG_LOG(3, "AppVersionCp::process Exiting with 0");
    return 0;
}

void registerAppVersionCp()
{
    CpRegistration<AppVersionCp> registration;
}

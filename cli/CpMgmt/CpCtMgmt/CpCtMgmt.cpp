// Command dispatch of the command objects of one command.
#include "cli/CpMgmt/CpCtMgmt/CpCtMgmt.h"

#include <cstdio>
#include <string>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/Ctm/Ctm.h"
#include "cli/Parser/PrsdObj/ParsedObject.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/json/stub.h"

namespace {

// Verbs that run without a controller when none is found.
bool runsWithoutController(unsigned short verb, bool allPath)
{
    return verb == TOKEN_HELP || verb == TOKEN_HELP_SHT || verb == TOKEN_Q_MARK ||
           verb == TOKEN_APPVERSION || (allPath && verb == TOKEN_HELP_MWCLI);
}

// Reads a hexadecimal address text; false when it is not one.
bool parseSas(const char* text, U64& value)
{
    if (!text)
        return false;
    const char* p = text;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        p += 2;
    if (*p == '\0')
        return false;
    U64 v = 0;
    int digits = 0;
    for (; *p; ++p) {
        int d;
        if (*p >= '0' && *p <= '9')
            d = *p - '0';
        else if (*p >= 'a' && *p <= 'f')
            d = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F')
            d = *p - 'A' + 10;
        else
            return false;
        if (v != 0 || d != 0)
            ++digits;
        if (digits > 16)
            return false;
        v = (v << 4) | static_cast<U64>(d);
    }
    value = v;
    return true;
}

} // namespace

bool sasAddressEqual(const char* commandSas, const char* controllerSas)
{
    U64 a = 0, b = 0;
    return parseSas(commandSas, a) && parseSas(controllerSas, b) && a == b;
}

CpControllerMgmt* CpControllerMgmt::getInstance()
{
    static CpControllerMgmt instance;
    return &instance;
}

ArrayList<CpController*>* CpControllerMgmt::getAllCpControllers(ParsedObject* /*command*/)
{
    // No controller discovery is registered in this build: no controller is found.
    return nullptr;
}

int CpControllerMgmt::processOne(ParsedObject* command)
{
    const unsigned char d = command->getDisplayControllerId();
    const unsigned short verb = command->getTokenId();
    char* sasText = const_cast<char*>(command->getSasAddr());
    CmdToolManager* driver = CmdToolManager::getInstance();

    bool runWithoutController = false;
    if (d == DISPLAY_ID_ALL_CONTROLLERS) {
        if (getAllCpControllers(command) == nullptr) {
            if (!runsWithoutController(verb, true)) {
                driver->handleOutput(0, "No Controller found", DISPLAY_ID_NO_CONTROLLER, nullptr, false);
                return 0;
            }
            runWithoutController = true;
        }
    } else if (d == DISPLAY_ID_NO_CONTROLLER || runsWithoutController(verb, false)) {
        runWithoutController = true;
    }

    if (!runWithoutController) {
        char message[200];
        if (d == DISPLAY_ID_SAS_ADDRESS || isSASObjController)
            std::snprintf(message, sizeof(message), "Controller %s not found", sasText);
        else
            std::snprintf(message, sizeof(message), "Controller %d not found", d);
        return driver->handleOutput(-1, message, d, sasText, false);
    }

    // No command processor is registered for any processor id in this build.
    int rc = driver->handleOutput(CLI_STAT_UNSUPPORTED_CMD,
                                  Resource::getInstance()->getCliMessage(CLI_STAT_UNSUPPORTED_CMD, nullptr),
                                  DISPLAY_ID_NO_CONTROLLER, nullptr, false);
    std::fputc('\n', stdout);
    return rc;
}

int CpControllerMgmt::process(ArrayList<ParsedObject*>* commands)
{
    DEBUG_LOG(3, "CpControllerMgmt::process Entering, CLI Version %s", QV_VERSION_TEXT);
    DEBUG_LOG(3, "CpControllerMgmt::process API version %d:%d", 1, 72);
    gResStr = Resource::getInstance();
    int ret = 0;
    if (!commands) {
        DEBUG_LOG(3, "CpControllerMgmt::process Exiting with 0");
        return 0;
    }
    g_lCtMgmtCtrlCnt = commands->getCount();
    g_lCtMgmtCtrlCntIndex = commands->getCount();
    for (U16 i = 0; i < commands->getCount(); ++i) {
        ParsedObject* command = commands->get(i);
        if (!command)
            continue;
        int rc = processOne(command);
        if (rc != 0)
            ret = rc;
    }
    delete commands;
    DEBUG_LOG(3, "CpControllerMgmt::process Exiting with %d", ret);
    return ret;
}

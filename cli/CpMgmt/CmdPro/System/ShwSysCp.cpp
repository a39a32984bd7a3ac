// The system show processor (15): discovery, dispatch on the command's
// words, the headline, the controller count and the system information
// block. The summary is in ShwSysSummary.cpp, the package listing in
// ShwSysImage.cpp.
#include "cli/CpMgmt/CmdPro/System/ShwSysCp.h"

#include <cstring>

#include "cli/CpMgmt/CpCtMgmt/CpCtMgmt.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtError/CtError.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/System/System.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// The refusal of a word set the system show does not serve (no full stop).
const char kUnsupportedText[] = "Un-supported command";
// The library takes -1 for a command that names no controller.
constexpr int kNoController = -1;

QuellonCtrlId* identityAt(ArrayList<CpController*>* list, U16 index)
{
    if (!list || index >= list->getCount() || !list->get(index))
        return nullptr;
    Controller* c = list->get(index)->getController();
    return c ? dynamic_cast<QuellonCtrlId*>(c->getControllerId()) : nullptr;
}

// A text field of at most `size` bytes, up to its first NUL.
std::string fieldText(const S8* field, size_t size)
{
    const char* p = reinterpret_cast<const char*>(field);
    size_t n = 0;
    while (n < size && p[n] != '\0')
        ++n;
    return std::string(p, n);
}

} // namespace

ShowSystemCp::ShowSystemCp(U16 controllerType)
    : CtrlCpPattern(controllerType), fileBuffer(nullptr), CpCtrlMgmtPtr(nullptr), cpControllerListPtr(nullptr)
{
}

ShowSystemCp::~ShowSystemCp()
{
    if (cpControllerListPtr) {
        for (U16 i = 0; i < cpControllerListPtr->getCount(); ++i)
            delete cpControllerListPtr->get(i);
        delete cpControllerListPtr;
    }
}

int ShowSystemCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "ShowSystemCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!cmd || !cmd->getAttributeList())
        return handleOutput(-1, kUnsupportedText);
    KeyValueAdapter keyValues(cmd->getAttributeList());

    // Discovery comes first for every word set, also those that need no
    // controller.
    CpCtrlMgmtPtr = CpControllerMgmt::getInstance();
    ParsedObject* copy = command->clone();
    cpControllerListPtr = CpCtrlMgmtPtr->getAllCpControllers(copy);
    delete copy;
    const U8 count = cpControllerListPtr ? static_cast<U8>(cpControllerListPtr->getCount()) : 0;

    if (keyValues(TOKEN_CTRL_CNT) > 0) {
        bool safeMode = false;
        for (U16 i = 0; i < count && !safeMode; ++i) {
            QuellonCtrlId* id = identityAt(cpControllerListPtr, i);
            safeMode = id && id->getSafeModeStatus() != 0;
        }
        PrintCtrlCount(count, safeMode);
        return 0;
    }
    if (keyValues(TOKEN_VERIFY) > 0)
        return handleOutput(-1, kUnsupportedText);
    if (keyValues(TOKEN_FILEPATH) > 0)
        return ShowFirmwareImage(controller, command);
    if (keyValues(TOKEN_SHOW) > 0)
        return ShowSystemSummary(count, command);
    return handleOutput(-1, kUnsupportedText);
}

void ShowSystemCp::getHeadline(json::Object& headline)
{
    char osText[256] = "Unknown";
    if (System::getInstance()->getOSVersion(osText) != 0)
        std::strcpy(osText, "Unknown");
    osText[sizeof(osText) - 1] = '\0';
    headline["CLI Version"] = json::String(QV_VERSION_TEXT);
    headline["Operating system"] = json::String(osText);
}

void ShowSystemCp::PrintCtrlCount(U8 count, bool safeMode)
{
    DEBUG_LOG(4, "ShowSystemCp::process Getting controller count");
    json::Object headline;
    getHeadline(headline);
    json::Object noInfo;
    CtError::getInstance()->buildStatusJson(0, "", noInfo, headline, safeMode);
    json::Object response;
    response["Controller Count"] = json::Number(static_cast<int64_t>(count));
    buildnPrintObj(headline, response);
    DEBUG_LOG(4, "ShowSystemCp::process Controller count:%d", count);
}

int ShowSystemCp::GetBasicSystemInfo(U8 count, json::Object& info)
{
    info["Number of Controllers"] = json::Number(static_cast<int64_t>(count));
    char hostName[256] = "";
    if (System::getInstance()->getHostName(hostName) == 0) {
        hostName[sizeof(hostName) - 1] = '\0';
        info["Host Name"] = json::String(hostName);
        char osText[256] = "";
        if (System::getInstance()->getOSVersion(osText) == 0) {
            osText[sizeof(osText) - 1] = '\0';
            info["Operating System "] = json::String(osText);
        }
    }
    ZL8_LIBRARY_VER_T version;
    std::memset(&version, 0, sizeof(version));
    ZL8_LIBRARY_VER_T* versionPtr = &version;
    const int status =
        ZorLIBFacade::getInstance()->readFlashComponentVersionInfo(kNoController, nullptr, nullptr, &versionPtr, true);
    if (status == 0) {
        info["ZL8 Library Version"] =
            json::String(fieldText(version.major, sizeof(version.major)) +
                         fieldText(version.program, sizeof(version.program)) +
                         fieldText(version.minor, sizeof(version.minor)) +
                         fieldText(version.patch, sizeof(version.patch)) +
                         fieldText(version.debug, sizeof(version.debug)));
    }
    return status;
}

void registerShowSystemCp()
{
    registerCtrlCp<ShowSystemCp>();
}

// "show file=<package>": the component images of a controller firmware
// package file, read by the library's package reader; no controller is
// touched. The status shown and the exit status are the same number.
#include <algorithm>
#include <cstdio>
#include <string>

#include "cli/CpMgmt/CmdPro/System/ShwSysCp.h"
#include "cli/CtUtil/CtError/CtError.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/UserFileMessage.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

const char kInvalidImageText[] = "Invalid image";

std::string boundedText(const char* text, size_t size)
{
    size_t n = 0;
    while (n < size && text[n] != '\0')
        ++n;
    return std::string(text, n);
}

void appendComponentRow(const ZL8_FLASH_COMPONENT_INFO_T& entry, json::Array& rows)
{
    char svn[32];
    std::snprintf(svn, sizeof(svn), "%02d.%02d.%02d.%02d", entry.securityVersion.s.major,
                  entry.securityVersion.s.minor, entry.securityVersion.s.unit, entry.securityVersion.s.dev);
    json::Object row;
    row["Component"] = json::String(boundedText(entry.name, sizeof(entry.name)));
    row["Version"] = json::String(boundedText(entry.buildVersion, sizeof(entry.buildVersion)));
    row["SecurityVersionNumber"] = json::String(svn);
    rows.Insert(row);
}

// Appends one row per entry of the list; the number of entries.
U16 appendListRows(const ZL8_FLASH_COMPONENT_INFO_LIST_T* list, json::Array& rows)
{
    if (!list)
        return 0;
    // The entries the list holds: those it places, never more than it says
    // the package has (a list in a short buffer places fewer).
    const U16 count = std::min(list->arrayHeader.availableNumberOfElements, list->arrayHeader.numberOfArrayElements);
    const U16 stride = list->arrayHeader.sizeOfEachElementInBytes;
    // The reader's buffers hold whole records one after the other; any other
    // stride would step past the buffer.
    if (stride != sizeof(ZL8_FLASH_COMPONENT_INFO_T))
        return 0;
    const U8* base = reinterpret_cast<const U8*>(&list->_compInfoArray);
    for (U16 i = 0; i < count; ++i)
        appendComponentRow(*reinterpret_cast<const ZL8_FLASH_COMPONENT_INFO_T*>(base + static_cast<size_t>(i) * stride),
                           rows);
    return count;
}

} // namespace

int ShowSystemCp::ShowFirmwareImage(CpController* /*controller*/, ParsedObject* command)
{
    DEBUG_LOG(3, "ShowSystemCp::ShowFirmwareImage Entering");
    json::Object headline;
    getHeadline(headline);
    json::Object noInfo;
    json::Object response;
    auto finish = [&](int status, const std::string& description) {
        CtError::getInstance()->buildStatusJson(status, description, noInfo, headline, false);
        buildnPrintObj(headline, response);
        DEBUG_LOG(3, "ShowSystemCp::ShowFirmwareImage Exiting with %d", status);
        return status;
    };

    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    KeyValue* fileKv = nullptr;
    if (cmd && cmd->getAttributeList()) {
        KeyValueAdapter keyValues(cmd->getAttributeList());
        fileKv = keyValues.get(TOKEN_FILEPATH, 0);
    }
    if (!fileKv)
        return finish(-1, cliMessageText(CLI_STAT_FILE_OPTION_MISSING));
    const std::string path = fileKv->getValue();
    if (path.empty())
        return finish(-1, cliMessageText(CLI_STAT_FILE_NOT_GIVEN));

    fileBuffer = imgHandler.readFile2Buffer(path.c_str());
    if (!fileBuffer)
        return finish(-1, readRefusal(cliMessageText(CLI_STAT_FILE_READ_FAIL), imgHandler.status()));

    ZL8_FLASH_COMPONENT_INFO_LIST_T* list = nullptr;
    ZL8_CI_MANIFEST_DETAILS_T* manifest = nullptr;
    const int S =
        ZorLIBFacade::getInstance()->readFileComponentImageDetails(fileBuffer, imgHandler.file_size, &list, &manifest);
    if (S != 0) {
        std::string description, errType;
        getfwerrordescription(S, description, errType);
        return finish(S, description);
    }

    json::Array rows;
    U16 components = 0;
    if (!manifest || manifest->packageVersionPresent == 0) {
        components = appendListRows(list, rows);
    } else {
        json::Object manf;
        manf["Component"] = json::String("MANF");
        manf["Version"] =
            json::String(boundedText(manifest->packageVersionString, sizeof(manifest->packageVersionString)));
        manf["SecurityVersionNumber"] = json::String("N/A");
        rows.Insert(manf);
        components = appendListRows(&manifest->zl8FlashCompInfoList, rows);
    }
    ZorLIBFacade::releaseAnswer(list);
    ZorLIBFacade::releaseAnswer(manifest);
    if (components == 0)
        return finish(-1, kInvalidImageText);
    response["Image Overview"] = rows;
    return finish(0, "");
}

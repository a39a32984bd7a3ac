// The component image get command. The image is written into a new file
// beside the target, which replaces the target only when the whole image was
// written; a failed upload leaves the target as it was.
#include "cli/CpMgmt/CmdPro/Images/GetImageCp.h"

#include <string>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/UserFileMessage.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/FileIO/UserFileWriter.h"

namespace {

// Component types 0-8 and the two locations.
constexpr unsigned kMaxComponentType = 8;
constexpr unsigned kMaxLocation = 1;

} // namespace

int GetImageCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "GetImageCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    if (!dm || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    KeyValueAdapter keyValues(cmd->getAttributeList());
    KeyValue* fileKv = keyValues.get(TOKEN_FILEPATH, 0);
    const std::string path = fileKv ? fileKv->getValue() : std::string();
    KeyValue* typeKv = keyValues.get(TOKEN_CLI_TYPE, 0);
    const unsigned type = typeKv ? static_cast<unsigned int>(*typeKv) : 0;
    if (type > kMaxComponentType)
        return handleOutput(-1, "Invalid Component Image Type");
    unsigned location = 0;
    if (KeyValue* locKv = keyValues.get(TOKEN_LOCATION, 0)) {
        location = static_cast<unsigned int>(*locKv);
        if (location > kMaxLocation)
            return handleOutput(-1, "Invalid Component location");
    }
    UserFileWriter out;
    UserFileStatus fileStatus = out.create(path);
    if (!fileStatus.ok())
        return handleOutput(-1, withUserFileReason(CtMessage(MSGID_IMAGE_TEMP_FILE_FAILED).getMessageString(), fileStatus));
    bool written = false;
    int status = dm->getComponentImage(static_cast<U8>(type), static_cast<U8>(location), out.handle(), &written);
    if (status == 0 && written) {
        fileStatus = out.commit();
        if (fileStatus.ok())
            return handleOutput(0, CtMessage(MSGID_IMAGE_UPLOAD_OK).getMessageString());
        DEBUG_LOG(3, "GetImageCp::process Exiting: the image could not be written");
        return handleOutput(-1, withUserFileReason(CtMessage(MSGID_IMAGE_UPLOAD_FAILED).getMessageString(), fileStatus));
    }
    out.abandon();
    std::string message;
    if (status != 0) {
        getfwerrordescription(status, message, errTypeStr);
    } else {
        // The image came but could not be written into place.
        status = -1;
    }
    if (message.empty())
        message = CtMessage(MSGID_IMAGE_UPLOAD_FAILED).getMessageString();
    DEBUG_LOG(3, "GetImageCp::process Exiting status:%d", status);
    return handleOutput(status, message);
}

void registerGetImageCp() { registerCtrlCp<GetImageCp>(); }

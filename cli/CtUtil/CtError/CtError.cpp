// The status members of a command's answer.
#include "cli/CtUtil/CtError/CtError.h"

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/KelUtil/json/elements.h"

// Fills the caller's JSON object with a command's outcome: the numeric code, a word derived from
// it and a description chosen by safe mode and message.
const char* const STATUS_SUCCESS_TEXT = "Success";
const char* const STATUS_FAILURE_TEXT = "Failure";
const char* const STATUS_NONE_TEXT = "None";

namespace {
const size_t kDescriptionMax = 2047;
}

std::string joinSafeModeText(const std::string& safeModeText, const std::string& message)
{
    std::string out = safeModeText + " " + message;
    // With a safe-mode text of 40 characters and the space, 2,006 characters of the message
    // survive; the cut always falls on the message's end first.
    if (out.size() > kDescriptionMax)
        out.resize(kDescriptionMax);
    return out;
}

CtError* CtError::getInstance()
{
    static CtError instance;
    return &instance;
}

int CtError::buildStatusJson(int statusCode, std::string legacyMsg, json::Object& cmdInfo,
                             json::Object& srcObj, bool inSafeMode)
{
    srcObj["Status Code"] = json::Number(static_cast<int64_t>(statusCode));
    srcObj["Status"] = json::String(statusCode == 0 ? STATUS_SUCCESS_TEXT : STATUS_FAILURE_TEXT);

    std::string description;
    // Safe mode is tested before the message, so "None" appears only outside it, and only the
    // joined text is cut to length.
    if (inSafeMode) {
        std::string safeMode = Resource::getInstance()->getCliMessage(CLI_STAT_ANY_CTRL_SAFE_MODE, nullptr);
        description = joinSafeModeText(safeMode, legacyMsg);
    } else if (!legacyMsg.empty()) {
        description = legacyMsg;
    } else {
        description = STATUS_NONE_TEXT;
    }
    srcObj["Description"] = json::String(description);

    if (!cmdInfo.Empty())
        srcObj["Object Information"] = cmdInfo;
    return 0;
}

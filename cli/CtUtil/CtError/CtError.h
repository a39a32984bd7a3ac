// The command-status record: the "Status Code", "Status" and "Description"
// members that every command's answer carries.
#pragma once

#include <string>

namespace json {
class Object;
}

// Texts shared by both builders of the status record.
extern const char* const STATUS_SUCCESS_TEXT;   // "Success"
extern const char* const STATUS_FAILURE_TEXT;   // "Failure"
extern const char* const STATUS_NONE_TEXT;      // "None"

class CtError {
public:
    // The process-wide instance, created on first use.
    static CtError* getInstance();

    virtual ~CtError() {}

    // Adds "Status Code", "Status", "Description" and, when cmdInfo has members,
    // "Object Information" to srcObj. In safe mode the description starts with
    // the safe-mode text of the catalogue. Always returns 0; prints nothing.
    int buildStatusJson(int statusCode, std::string legacyMsg, json::Object& cmdInfo,
                        json::Object& srcObj, bool inSafeMode);

private:
    CtError() {}
    CtError(const CtError&) = delete;
    CtError& operator=(const CtError&) = delete;
};

// The safe-mode text joined with a message, cut to the 2,047 characters of the
// description buffer.
std::string joinSafeModeText(const std::string& safeModeText, const std::string& message);

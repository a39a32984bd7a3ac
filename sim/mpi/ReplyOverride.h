// An in-process stand-in for the firmware's answers, for the fuzz targets
// that play a controller answering garbage: when set, it sees every firmware
// command before the command's handler and may answer it itself.
#pragma once

namespace qvsim {

class FwCommand;

// Returns true when it answered the command (through the command's writers);
// the handler then does not run. Called after the fault rules: a command a
// rule answered never reaches it.
typedef bool (*ReplyOverride)(FwCommand& cmd);

// Sets the stand-in; null (the default) leaves every command to its handler.
void setReplyOverride(ReplyOverride fn);

}  // namespace qvsim

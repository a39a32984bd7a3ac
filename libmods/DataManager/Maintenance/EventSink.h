// Where the event listings write their lines: the screen, through a writer
// the command may replace (so that a JSON answer stays valid), or an open
// file.
#pragma once

#include <string>

class FileHandle;
class UserFileWriter;

namespace evsink {

// Receives one text for the screen.
using ScreenWriter = void (*)(const std::string& text);

// Installs the screen writer; null puts back the console printer. Answers
// the writer that was installed before.
ScreenWriter setScreenWriter(ScreenWriter writer);

// Writes the text on the screen through the installed writer.
void screen(const std::string& text);

// Writes the text into the open file: 0, or -1 when the write failed (or
// the handle is null).
int file(FileHandle* fh, const std::string& text);

// Opens the listing's file `name` for appending: true, or false with
// `errMsg` (when not null) saying why.
bool openFile(UserFileWriter& out, const std::string& name, std::string* errMsg);

// Closes the listing's file checking every write: true, or false with
// `errMsg` (when not null) saying why.
bool closeFile(UserFileWriter& out, std::string* errMsg);

// The text goes into the file when one is given, else onto the screen: 0,
// or -1 for a failed file write.
inline int line(FileHandle* fh, const std::string& text) { return fh ? file(fh, text) : (screen(text), 0); }

} // namespace evsink

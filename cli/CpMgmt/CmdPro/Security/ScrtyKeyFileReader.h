// Reading a security key file named by "file=" (the security and the
// foreign-configuration commands).
#pragma once

#include <string>

// A key file holds a few lines of at most 319 characters each.
constexpr unsigned long long kMaxKeyFileBytes = 64 * 1024;

namespace scrty {

// The whole key file into `text`: 0, or -1 with `errText` the refusal
// ("Source file not found" for a missing file, "Empty File given." for an
// empty one, the reason otherwise). The
// caller wipes `text` after use; nothing of it stays elsewhere.
int readKeyFile(const std::string& fileName, std::string& text, std::string& errText);

} // namespace scrty

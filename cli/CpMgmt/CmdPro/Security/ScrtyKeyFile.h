// The security key file: lines of a keyword (SECURITYKEY, OLDSECURITYKEY,
// PASSPHRASE or KEYID, in any case), one separator character and a value;
// "#" lines are comments. Pure: the file's text in, the texts set out.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/Security/ScrtySecrets.h"

namespace scrty {

// Reads every line of `text` into `secrets`. A line ends at a newline; one
// carriage return before it (or at the end of the text) is not part of the
// line. A line starting with "#" or empty is skipped; the keyword runs to
// the first blank, one character after it is skipped, and the rest of the
// line is the value (kept as written, further blanks included). A line with
// an empty keyword or an empty value is skipped; a later line overrides an
// earlier one. Returns 0, MSGID_SCRTY_FILE_TAB_SEPARATOR at the first line
// whose keyword a tab follows, or 12321 at the first used line with another
// keyword (the texts set before either stay set).
int parseKeyFile(const std::string& text, ScrtySecrets& secrets);

// The combinations a key file may not leave: an existing key alone without
// EKM; a pass phrase and a key id without any key; all four texts with EKM.
// Returns 0 or 12322.
int checkKeyFileCombination(const ScrtySecrets& secrets);

} // namespace scrty

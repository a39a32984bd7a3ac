// Checks of the texts of a security-key command against the controller's
// limits: lengths, allowed characters and strength. Pure: texts, limits and
// flags in, 0 or -1 with the failure text out; nothing is logged.
#pragma once

#include <string>

#include "libmods/KelUtil/Types.h"

namespace scrty {

// The longest text a firmware security string carries.
constexpr U16 kLongestSecurityText = 509;

// The length limit a check applies for a reported limit: a limit of 0 (not
// reported) or one the firmware string cannot carry becomes 509.
U16 lengthLimit(U16 reported);

// Character classes: 1 allows bytes 0x21 to 0x7E, 2 bytes 0x20 to 0x7E.
// True when every byte of the whole text is allowed.
bool charsInRange(const std::string& text, U8 charType);

// At least 8 characters with a digit, a lower-case letter, an upper-case
// letter and a printable ASCII punctuation character; blanks, control
// characters, 0x7F and bytes from 0x80 count in no class.
bool isStrong(const std::string& text);

// The key id: its length against maxKeyIdLength, then (unless non-printable
// key ids are allowed or EKM is used) the class-1 character check.
int validateKeyId(const std::string& keyId, U16 maxKeyIdLength, bool nonPrintableAllowed, bool useEkms,
                  std::string* errMsg);
// The new lock key: length, class-2 characters (as for the key id), and the
// strength of a non-empty key. Failure texts are joined in that order.
int validateSecurityKey(const std::string& key, U16 maxLockKeyLength, bool nonPrintableAllowed, bool useEkms,
                        std::string* errMsg);
// The pass phrase: refused at once when maxSecretKeyLength is 0 (no boot
// pass phrase), else length, class-2 characters and strength, joined.
int validatePassphrase(const std::string& passPhrase, U16 maxSecretKeyLength, bool nonPrintableAllowed,
                       bool useEkms, std::string* errMsg);
// The existing lock key: its length, then, unless non-printable keys are
// allowed, the class-2 characters; the first failure only.
int validateOldKey(const std::string& oldKey, U16 maxLockKeyLength, bool nonPrintableAllowed, std::string* errMsg);

} // namespace scrty

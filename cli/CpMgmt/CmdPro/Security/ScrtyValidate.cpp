// Length, character and strength checks of the security-key texts.
#include "cli/CpMgmt/CmdPro/Security/ScrtyValidate.h"

#include <cstdio>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"

namespace scrty {

namespace {

std::string format(U32 id)
{
    CtMessage m(id);
    return m.getMessageString();
}

std::string formatLimit(U32 id, int limit)
{
    const std::string f = format(id);
    char buf[128];
    // The message serves as the format string, so it must contain exactly one integer conversion.
    // A longer result is cut to 127 characters.
    std::snprintf(buf, sizeof buf, f.c_str(), limit);
    return buf;
}

int result(const std::string& text, std::string* errMsg)
{
    // An empty text means that no rule was broken; errMsg may be null when the caller wants only
    // the status.
    if (text.empty())
        return 0;
    if (errMsg)
        *errMsg = text;
    return -1;
}

} // namespace

U16 lengthLimit(U16 reported)
{
    // A reported limit can lower the bound but never raise it above kLongestSecurityText, and 0
    // (nothing reported) selects that bound.
    return reported == 0 || reported > kLongestSecurityText ? kLongestSecurityText : reported;
}

bool charsInRange(const std::string& text, U8 charType)
{
    // Type 1, used for key ids, starts at 0x21 and so refuses blanks; the other type lets them
    // through. Bytes above 0x7E fail in both, so accented UTF-8 letters do too.
    const unsigned char low = charType == 1 ? 0x21 : 0x20;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < low || c > 0x7E)
            return false;
    }
    return true;
}

bool isStrong(const std::string& text)
{
    // "Abcdef1!" passes with exactly eight characters and all four kinds. "Abcdef1 " fails: a
    // blank counts towards the length but is not a special character.
    if (text.size() < 8)
        return false;
    bool digit = false, lower = false, upper = false, special = false;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c >= 'a' && c <= 'z')
            lower = true;
        else if (c >= 'A' && c <= 'Z')
            upper = true;
        else if (c >= 0x21 && c <= 0x7E)
            special = true;
    }
    return digit && lower && upper && special;
}

int validateKeyId(const std::string& keyId, U16 maxKeyIdLength, bool nonPrintableAllowed, bool useEkms,
                  std::string* errMsg)
{
    const U16 limit = lengthLimit(maxKeyIdLength);
    std::string text;
    // Failures are collected rather than returned one by one, so a text that is both too long and
    // badly spelled gets both messages. EKM skips the character rule, not the length rule.
    if (keyId.size() > limit)
        text += formatLimit(MSGID_SCRTY_MAX_KEY_ID, limit);
    if (!nonPrintableAllowed && !useEkms && !charsInRange(keyId, 1))
        text += cliMessageText(CLI_SCRTY_BAD_CHARS_KEY_ID);
    return result(text, errMsg);
}

int validateSecurityKey(const std::string& key, U16 maxLockKeyLength, bool nonPrintableAllowed, bool useEkms,
                        std::string* errMsg)
{
    const U16 limit = lengthLimit(maxLockKeyLength);
    std::string text;
    if (key.size() > limit)
        text += formatLimit(MSGID_SCRTY_MAX_KEY, limit);
    if (!nonPrintableAllowed && !useEkms && !charsInRange(key, 2))
        text += cliMessageText(CLI_SCRTY_BAD_CHARS_KEY);
    // The strength rule holds with EKM too, but an empty key is not called weak.
    if (!key.empty() && !isStrong(key))
        text += format(MSGID_SCRTY_KEY_WEAK);
    return result(text, errMsg);
}

int validatePassphrase(const std::string& passPhrase, U16 maxSecretKeyLength, bool nonPrintableAllowed,
                       bool useEkms, std::string* errMsg)
{
    // Here 0 is not replaced by the general bound as it is for keys and key ids: it means no
    // boot-time pass phrase, whatever the text.
    if (maxSecretKeyLength == 0)
        return result(cliMessageText(CLI_SCRTY_NO_BOOT_PASSPHRASE), errMsg);
    const U16 limit = lengthLimit(maxSecretKeyLength);
    std::string text;
    if (passPhrase.size() > limit)
        text += formatLimit(MSGID_SCRTY_MAX_PASSPHRASE, limit);
    if (!nonPrintableAllowed && !useEkms && !charsInRange(passPhrase, 2))
        text += cliMessageText(CLI_SCRTY_BAD_CHARS_PASSPHRASE);
    if (!passPhrase.empty() && !isStrong(passPhrase))
        text += format(MSGID_SCRTY_PASSPHRASE_WEAK);
    return result(text, errMsg);
}

int validateOldKey(const std::string& oldKey, U16 maxLockKeyLength, bool nonPrintableAllowed, std::string* errMsg)
{
    // Stops at the first broken rule, and never asks for strength.
    const U16 limit = lengthLimit(maxLockKeyLength);
    if (oldKey.size() > limit)
        return result(formatLimit(MSGID_SCRTY_MAX_OLD_KEY, limit), errMsg);
    if (!nonPrintableAllowed && !charsInRange(oldKey, 2))
        return result(cliMessageText(CLI_SCRTY_BAD_CHARS_OLD_KEY), errMsg);
    return 0;
}

} // namespace scrty

// Overwriting the texts of a security-key command when it ends.
#include "cli/CpMgmt/CmdPro/Security/ScrtySecrets.h"

#include <cstddef>

void wipeSecret(std::string& text)
{
    // Through a volatile pointer, so the stores are not dropped as dead.
    volatile char* p = &text[0];
    for (size_t i = 0, n = text.size(); i < n; ++i)
        p[i] = '\0';
    text.clear();
    text.shrink_to_fit();
}

void ScrtySecrets::wipe()
{
    wipeSecret(securityKey);
    wipeSecret(oldSecurityKey);
    wipeSecret(passPhrase);
    wipeSecret(keyId);
    useEkms = false;
    rekey = false;
}

// The texts and switches of one security-key command (new key, existing
// key, pass phrase, key id, EKM and rekey), held for that command only and
// overwritten when it ends. None of the texts is ever logged.
#pragma once

#include <string>

// Overwrites every byte the string holds with zeros, then empties it and
// gives its storage back.
void wipeSecret(std::string& text);

struct ScrtySecrets {
    std::string securityKey;     // the new lock key
    std::string oldSecurityKey;  // the existing lock key
    std::string passPhrase;      // the boot-time pass phrase
    std::string keyId;           // the key id
    bool useEkms = false;
    bool rekey = false;

    ScrtySecrets() = default;
    ScrtySecrets(const ScrtySecrets&) = delete;
    ScrtySecrets& operator=(const ScrtySecrets&) = delete;
    ~ScrtySecrets() { wipe(); }

    // Overwrites and empties the four texts and clears both switches.
    void wipe();
};

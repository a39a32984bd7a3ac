// The drive-security lock key commands of a controller: create the key
// (typed, LKM, or external, EKM), rekey it or switch between the modes, set
// the boot-time pass phrase, show the key id, delete the key or the escrow
// keys, from the command words or a key file.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "cli/CpMgmt/CmdPro/Security/ScrtySecrets.h"
#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"

class CpController;
class ParsedObject;
class CtrlDataManager;
class KeyValueAdapter;

class ScrtyCp : public CommandProcessor, public CLIHelper {
public:
    explicit ScrtyCp(U16 controllerType);
    ~ScrtyCp() override;

    // A new processor for RAID (17) and HBA (18) controllers, else null.
    static ScrtyCp* create(U16 controllerType);
    // A new list holding processor id 41.
    static TokenIdList* getSupportedTokenId();

    // Runs show, set or delete of the security key on the command's
    // controller: 0, -1, or the status of the controller operation. The
    // command's texts live in this call only and are overwritten at its end.
    int process(CpController* controller, ParsedObject* command) override;

    // Limits the controller reports (0 when it does not).
    U16 maxKeyIdLength;
    U16 maxSecretKeyLength;
    U16 maxLockKeyLength;

private:
    // Reads the key file into `secrets`; 0, or -1 after reporting the failure.
    int processTokenFile(const std::string& fileName, ScrtySecrets& secrets);
    // Each checks one text of `secrets` against the limits: 0, or -1 with the
    // failure text in *errMsg.
    int validateKeyId(const ScrtySecrets& secrets, std::string* errMsg, bool supportNonPrintableChar);
    int validateSecurityKey(const ScrtySecrets& secrets, std::string* errMsg, bool supportNonPrintableChar);
    int validatePassphrase(const ScrtySecrets& secrets, std::string* errMsg, bool supportNonPrintableChar);
    // True when the text is strong.
    static bool validatePasswordStrength(const std::string& passPhrase);
    // The operation row: "Operation" and "Result", or on failure "Result"
    // "Failure" with "ErrType", "ErrCd" and "ErrMsg".
    void formOpStat(int retCode, std::string key, std::string msg, json::Object& objStat, std::string errType);

    // The three verbs; each returns the status of its last operation. A
    // refusal before any operation returns `*ended` true with its row in
    // "Detailed Status".
    int showKeyId(CtrlDataManager* dm, bool* ended);
    int setKey(CtrlDataManager* dm, ScrtySecrets& secrets, bool* ended);
    int deleteKey(CtrlDataManager* dm, bool escrow, bool* ended);
    // The Set Passphrase path of set.
    int setPassphraseOnly(CtrlDataManager* dm, ScrtySecrets& secrets, bool* ended);
    // Puts the row of one finished operation where it belongs: status 0, or
    // a reset-needed status the firmware answered as OK with information
    // (then 0 and the description as the result), goes to the successes;
    // any other status to the failures. Returns the status that counts.
    int recordOutcome(int status, const std::string& operation, std::string text, const std::string& type);
    // Ends the command before any operation: one failure row in "Detailed
    // Status"; returns `status`.
    int refuse(int status, const std::string& operation, const std::string& text, const std::string& type = "CLI");

    json::Array arrErr;
    json::Array arrSuccess;
    bool partialErr;
};

// The security key commands (processor 41): show the key id, create, rekey
// or switch the lock key, set the boot-time pass phrase, delete the key or
// the escrow keys. Every text is checked against the controller's limits
// before the one controller operation; the outcome is one row in "Security
// Operation" or "Detailed Status". No key, pass phrase or key id reaches the
// debug log: it gets entry and exit lines, limits, capabilities and statuses.
#include "cli/CpMgmt/CmdPro/Security/ScrtyCp.h"

#include <cstring>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/Security/ScrtyKeyFile.h"
#include "cli/CpMgmt/CmdPro/Security/ScrtyKeyFileReader.h"
#include "cli/CpMgmt/CmdPro/Security/ScrtyValidate.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/IssuePath.h"

namespace {

// Lock key bound to the controller.
constexpr U8 kBindingController = 1;

// Extended statuses that, answered as OK with information, mean the change
// was made and needs a host reboot (2), a controller reset (3) or a reset
// after a firmware fault (34).
bool isResetNeededAnswer(int status)
{
    // The code alone proves nothing: a plain failure that happens to be 3 stays a failure, and
    // only when the library's last OK-with-information answer also carried 3 does it count as
    // done. That answer is kept by the library and is not passed in, so ask before the next
    // controller operation can replace it.
    if (status != 2 && status != 3 && status != 34)
        return false;
    return ZlIssuePath::lastOkWithInfoExtStatus() == static_cast<U32>(status);
}

std::string format(U32 id)
{
    // Serves the MSGID_ ids; the CLI_ ids in this code go through cliMessageText instead, so an id
    // has to be sent to the lookup of its own family.
    CtMessage m(id);
    return m.getMessageString();
}

const char* const kKeyIdProp = "KeyID";
const char* const kSuccess = "Success";

} // namespace

ScrtyCp::ScrtyCp(U16 /*controllerType*/) : maxKeyIdLength(0), maxSecretKeyLength(0), maxLockKeyLength(0), partialErr(false)
{
}

ScrtyCp::~ScrtyCp() {}

ScrtyCp* ScrtyCp::create(U16 controllerType)
{
    static ArrayList<U16> types(4);
    return createForTypes<ScrtyCp>(types, {CP_CTRL_TYPE_RAID, CP_CTRL_TYPE_HBA}, controllerType);
}

TokenIdList* ScrtyCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_CTRL_SCRTY);
}

void registerScrtyCp()
{
    CpRegistration<ScrtyCp> registration;
}

// ---- rows ----

void ScrtyCp::formOpStat(int retCode, std::string key, std::string msg, json::Object& objStat, std::string errType)
{
    objStat["Operation"] = json::String(key);
    // With retCode 0 the type is ignored and msg becomes the result itself, which is how a
    // reset-needed description can stand where "Success" normally does.
    if (retCode == 0) {
        objStat["Result"] = json::String(msg);
        return;
    }
    objStat["Result"] = json::String("Failure");
    objStat["ErrType"] = json::String(errType.empty() ? std::string("-") : errType);
    objStat["ErrCd"] = json::Number(retCode, json::HexDump);
    objStat["ErrMsg"] = json::String(msg);
}

// Writes straight to arrStat and leaves arrErr, arrSuccess and partialErr alone. The caller must
// therefore have `*ended` true when it returns this status; otherwise process goes on and replaces
// arrStat with arrErr, losing the row.
int ScrtyCp::refuse(int status, const std::string& operation, const std::string& text, const std::string& type)
{
    json::Object row;
    formOpStat(status, operation, text, row, type);
    arrStat.Insert(row);
    DEBUG_LOG(3, "ScrtyCp::refuse status:%d", status);
    return status;
}

// Counterpart of refuse for an operation that was really sent: the row waits in arrSuccess or
// arrErr until process puts the output together, so `*ended` must be false. A reset-needed status
// is turned into 0 here, so the command as a whole succeeds too.
int ScrtyCp::recordOutcome(int status, const std::string& operation, std::string text, const std::string& type)
{
    json::Object row;
    if (status == 0) {
        formOpStat(0, operation, kSuccess, row, "");
        arrSuccess.Insert(row);
        return 0;
    }
    if (isResetNeededAnswer(status)) {
        DEBUG_LOG(4, "ScrtyCp::recordOutcome reset-needed answer %d counts as done", status);
        formOpStat(0, operation, text, row, "");
        arrSuccess.Insert(row);
        return 0;
    }
    formOpStat(status, operation, text, row, type);
    arrErr.Insert(row);
    // process turns this flag into the 1 it hands to handleOutput.
    partialErr = true;
    return status;
}

// ---- checks ----

int ScrtyCp::validateKeyId(const ScrtySecrets& s, std::string* errMsg, bool supportNonPrintableChar)
{
    // The limit is the member that process loads from the controller before it runs a verb; until
    // then it is the constructor's 0. The same holds for the two checks below.
    return scrty::validateKeyId(s.keyId, maxKeyIdLength, supportNonPrintableChar, s.useEkms, errMsg);
}

int ScrtyCp::validateSecurityKey(const ScrtySecrets& s, std::string* errMsg, bool supportNonPrintableChar)
{
    return scrty::validateSecurityKey(s.securityKey, maxLockKeyLength, supportNonPrintableChar, s.useEkms, errMsg);
}

int ScrtyCp::validatePassphrase(const ScrtySecrets& s, std::string* errMsg, bool supportNonPrintableChar)
{
    return scrty::validatePassphrase(s.passPhrase, maxSecretKeyLength, supportNonPrintableChar, s.useEkms, errMsg);
}

bool ScrtyCp::validatePasswordStrength(const std::string& passPhrase)
{
    return scrty::isStrong(passPhrase);
}

// ---- key file ----

int ScrtyCp::processTokenFile(const std::string& fileName, ScrtySecrets& secrets)
{
    DEBUG_LOG(3, "ScrtyCp::processTokenFile Entering");
    // The whole file, so that a long line is one line (its length is then
    // refused by the length checks).
    std::string text, refusal;
    if (scrty::readKeyFile(fileName, text, refusal) != 0) {
        // The text is overwritten on the failure path as well, since a read that failed part way
        // may have left key bytes in it.
        wipeSecret(text);
        handleOutput(-1, refusal);
        DEBUG_LOG(3, "ScrtyCp::processTokenFile Exiting: file not read");
        return -1;
    }
    // parseKeyFile writes directly into the command's texts, so lines before a bad one have
    // already taken effect when it fails. That does no harm because process stops on -1, and the
    // destructor of its secrets overwrites them.
    int status = scrty::parseKeyFile(text, secrets);
    wipeSecret(text);
    if (status == 0)
        status = scrty::checkKeyFileCombination(secrets);
    if (status != 0) {
        // The parser returns ids of two message families through one int. The tab message needs
        // the CtMessage lookup, the others the cliMessageText one; whichever it is, the caller
        // sees just -1, with the text already reported.
        handleOutput(-1, status == static_cast<int>(MSGID_SCRTY_FILE_TAB_SEPARATOR)
                             ? CtMessage(MSGID_SCRTY_FILE_TAB_SEPARATOR).getMessageString()
                             : cliMessageText(status));
        DEBUG_LOG(3, "ScrtyCp::processTokenFile Exiting with %d", status);
        return -1;
    }
    // Sizes only: the texts themselves must stay out of the log.
    DEBUG_LOG(4, "ScrtyCp::processTokenFile lengths key:%zu old:%zu passphrase:%zu keyid:%zu",
              secrets.securityKey.size(), secrets.oldSecurityKey.size(), secrets.passPhrase.size(),
              secrets.keyId.size());
    DEBUG_LOG(3, "ScrtyCp::processTokenFile Exiting with 0");
    return 0;
}

// ---- show ----

int ScrtyCp::showKeyId(CtrlDataManager* dm, bool* ended)
{
    bool enabled = false;
    const int load = dm->isSecurityEnabled(&enabled);
    DEBUG_LOG(4, "ScrtyCp::showKeyId security:%d status:%d", enabled ? 1 : 0, load);
    // A failed query and disabled security both end the command here, but they differ in the
    // result: the first returns the controller's status, the second -1 with a "CLI" row.
    if (load != 0 || !enabled) {
        json::Object row;
        if (load != 0)
            row = failureRow(load, kKeyIdProp);
        else
            CLIHelper::formOpStat(-1, kKeyIdProp, format(MSGID_SCRTY_DISABLED), row, "CLI", "", CLI_NO_PID);
        arrStat.Insert(row);
        *ended = true;
        return load != 0 ? load : -1;
    }
    std::string keyId;
    const int status = dm->getKeyID(keyId);
    json::Object row;
    // From here `*ended` stays false, so a failed read of the key id is reported by process
    // through arrErr and partialErr, not through arrStat.
    if (status == 0) {
        CLIHelper::formOpStat(0, kKeyIdProp, keyId, row, "", "", CLI_NO_PID);
        arrSuccess.Insert(row);
    } else {
        arrErr.Insert(failureRow(status, kKeyIdProp));
        partialErr = true;
    }
    // Overwrites this local text once the row has been built; it must come after the row, which
    // needs the value.
    wipeSecret(keyId);
    return status;
}

// ---- set ----

int ScrtyCp::setPassphraseOnly(CtrlDataManager* dm, ScrtySecrets& s, bool* ended)
{
    const std::string op = cliMessageText(CLI_SCRTY_OP_SET_PASSPHRASE);
    bool nonPrintable = false;
    int status = dm->isNonPrintableSecretKeySupported(&nonPrintable);
    if (status != 0) {
        *ended = true;
        return refuse(status, op, "");
    }
    std::string errMsg;
    // Must precede the unlock: it applies the length, character and strength rules, and also
    // refuses when the controller reports a pass phrase limit of 0.
    if (validatePassphrase(s, &errMsg, nonPrintable) != 0) {
        *ended = true;
        return refuse(-1, op, errMsg);
    }
    status = dm->unlockController(s.passPhrase);
    DEBUG_LOG(4, "ScrtyCp::setPassphraseOnly unlockController status:%d", status);
    if (status == 0)
        return recordOutcome(0, op, "", "");
    std::string text, type;
    getfwerrordescription(status, text, type);
    if (text.empty())
        text = cliMessageText(CLI_SCRTY_PASSPHRASE_FAILED);
    // The two ways out need different handling: a reset-needed answer is a success and goes
    // through recordOutcome with `*ended` still false, while a real failure becomes a refusal row
    // and ends the command.
    if (isResetNeededAnswer(status))
        return recordOutcome(status, op, text, type);
    *ended = true;
    return refuse(status, op, text, type);
}

int ScrtyCp::setKey(CtrlDataManager* dm, ScrtySecrets& s, bool* ended)
{
    const std::string op = cliMessageText(CLI_SCRTY_OP_SET_SECURITY);
    bool enabled = false;
    int status = dm->isSecurityEnabled(&enabled);
    DEBUG_LOG(4, "ScrtyCp::setKey security:%d status:%d rekey:%d useEkms:%d", enabled ? 1 : 0, status,
              s.rekey ? 1 : 0, s.useEkms ? 1 : 0);
    *ended = true;
    if (status != 0) {
        std::string text, type;
        getfwerrordescription(status, text, type);
        return refuse(status, op, text, type);
    }
    if (!enabled)
        return refuse(-1, op, cliMessageText(CLI_SCRTY_NOT_ENABLED_ON_CTRL));
    // From here on an empty text means "not given", so a word typed with an empty value is treated
    // like a missing one.
    const bool key = !s.securityKey.empty(), old = !s.oldSecurityKey.empty();
    const bool pass = !s.passPhrase.empty(), id = !s.keyId.empty();
    // An existing key makes sense only for a rekey. Testing this first also keeps it away from
    // createLockKey, which has no argument for it.
    if (old && !s.rekey)
        return refuse(-1, op, format(MSGID_SCRTY_UNEXPECTED_OLD_KEY));
    if (pass && !key && !old && !id) {
        *ended = false;
        // A pass phrase with no key, existing key or key id is no key change: it is used to unlock
        // the controller, and the EKM and LKM capabilities below play no part.
        return setPassphraseOnly(dm, s, ended);
    }

    // The query results are not tested; as the flags start false, a query that leaves its flag
    // untouched counts as "not supported" and leads to a refusal.
    bool ekm = false, lkm = false, lkmToEkm = false, ekmToLkm = false;
    dm->isEKMSupported(&ekm);
    dm->isLKMSupported(&lkm);
    dm->isLKMToEKMSupported(&lkmToEkm);
    dm->isEKMToLKMSupported(&ekmToLkm);
    DEBUG_LOG(4, "ScrtyCp::setKey EKM:%d LKM:%d LKMToEKM:%d EKMToLKM:%d", ekm ? 1 : 0, lkm ? 1 : 0,
              lkmToEkm ? 1 : 0, ekmToLkm ? 1 : 0);
    // The four tests derive the wanted mode change from the switches and the existing key. Without
    // rekey and EKM it is a new typed key; rekey with neither EKM nor an existing key is a switch
    // from EKM to LKM; EKM with an existing key is a switch from LKM to EKM. A rekey from one
    // typed key to another, with the existing key given and no EKM, meets none of them.
    if (!s.useEkms && !s.rekey && !lkm)
        return refuse(-1, op, cliMessageText(CLI_SCRTY_NO_LKM));
    if (s.rekey && !s.useEkms && !old && !ekmToLkm)
        return refuse(-1, op, cliMessageText(CLI_SCRTY_NO_EKM_TO_LKM));
    if (s.useEkms && !ekm)
        return refuse(-1, op, cliMessageText(CLI_SCRTY_NO_EKM));
    if (s.useEkms && old && !lkmToEkm)
        return refuse(-1, op, cliMessageText(CLI_SCRTY_NO_LKM_TO_EKM));

    // Each given text is checked; a controller that does not report whether
    // it takes non-printable characters has its key ids checked and its keys
    // and pass phrases passed unchecked.
    std::string errMsg;
    if (id) {
        bool nonPrintable = false;
        status = dm->isNonPrintableKeyIdSupported(&nonPrintable);
        if (status != 0)
            return refuse(status, op, "");
        if (validateKeyId(s, &errMsg, nonPrintable) != 0)
            return refuse(-1, op, errMsg);
    }
    if (key) {
        bool nonPrintable = true;
        status = dm->isNonPrintableLockKeySupported(&nonPrintable);
        if (status != 0)
            return refuse(status, op, "");
        if (validateSecurityKey(s, &errMsg, nonPrintable) != 0)
            return refuse(-1, op, errMsg);
    }
    if (pass) {
        bool nonPrintable = true;
        status = dm->isNonPrintableSecretKeySupported(&nonPrintable);
        if (status != 0)
            return refuse(status, op, "");
        if (validatePassphrase(s, &errMsg, nonPrintable) != 0)
            return refuse(-1, op, errMsg);
    }
    // The existing key has its own check, without a strength rule, so a controller locked with a
    // weak key can still be moved to a strong one.
    if (old) {
        bool nonPrintable = true;
        status = dm->isNonPrintableLockKeySupported(&nonPrintable);
        if (status != 0)
            return refuse(status, op, "");
        if (scrty::validateOldKey(s.oldSecurityKey, maxLockKeyLength, nonPrintable, &errMsg) != 0)
            return refuse(-1, op, errMsg);
    }

    // The same key again is a new pass phrase for it when the key is bound
    // to a user pass phrase; bound to the controller it changes nothing.
    if (key && old && s.securityKey == s.oldSecurityKey) {
        // Starts at 0, which is not kBindingController, so if the query leaves it untouched the
        // rekey goes ahead and the controller decides.
        U8 binding = 0;
        dm->getlockKeyBinding(&binding);
        DEBUG_LOG(4, "ScrtyCp::setKey same key, binding:%u", static_cast<unsigned>(binding));
        if (binding == kBindingController)
            return refuse(-1, op, format(MSGID_SCRTY_SAME_KEYS));
    }

    *ended = false;
    std::string text, type;
    if (s.rekey) {
        // The order is existing key, pass phrase, new key, key id, while createLockKey takes key,
        // pass phrase, key id. These are all strings, so a swapped pair would compile and lock the
        // drives with the wrong text.
        status = dm->rekeyLock(s.oldSecurityKey, s.passPhrase, s.securityKey, s.keyId, s.useEkms);
        DEBUG_LOG(4, "ScrtyCp::setKey rekeyLock status:%d", status);
        if (status != 0)
            getfwerrordescription(status, text, type);
    } else {
        status = dm->createLockKey(s.securityKey, s.passPhrase, s.keyId, s.useEkms);
        DEBUG_LOG(4, "ScrtyCp::setKey createLockKey status:%d", status);
        if (status != 0) {
            // sizeof gives the room in msgStr only while that member is an array; as a pointer it
            // would pass the pointer's size.
            getFWErrorMsg(static_cast<U32>(status), msgStr, sizeof msgStr, type);
            text = msgStr;
        }
    }
    return recordOutcome(status, op, text, type);
}

// ---- delete ----

int ScrtyCp::deleteKey(CtrlDataManager* dm, bool escrow, bool* ended)
{
    std::string op = cliMessageText(CLI_SCRTY_OP_DELETE_KEY);
    bool enabled = false;
    int status = dm->isSecurityEnabled(&enabled);
    DEBUG_LOG(4, "ScrtyCp::deleteKey security:%d status:%d escrow:%d", enabled ? 1 : 0, status, escrow ? 1 : 0);
    if (status != 0 || !enabled) {
        *ended = true;
        // Prepared for the disabled case, where no controller status exists and -1 is returned; a
        // failed query hands both texts to getfwerrordescription.
        std::string text = cliMessageText(CLI_SCRTY_NOT_ENABLED), type = "CLI";
        if (status != 0)
            getfwerrordescription(status, text, type);
        return refuse(status != 0 ? status : -1, op, text, type);
    }
    if (escrow) {
        // The operation is renamed only after the enabled test, so a refusal above is reported
        // under the delete-key name even for escrow keys.
        op = cliMessageText(CLI_SCRTY_OP_CLEAR_ESCROW);
        status = dm->clearEscrowKey();
    } else {
        status = dm->destroyLockKey();
    }
    DEBUG_LOG(4, "ScrtyCp::deleteKey status:%d", status);
    std::string text, type;
    if (status != 0) {
        getfwerrordescription(status, text, type);
        // The fallback text is held back for a reset-needed answer, because recordOutcome would
        // show it as the result of a successful delete.
        if (text.empty() && !isResetNeededAnswer(status))
            text = cliMessageText(CLI_SCRTY_DELETE_FAILED);
    }
    return recordOutcome(status, op, text, type);
}

// ---- the command ----

int ScrtyCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "ScrtyCp::process Entering");
    // The cast gives null for a null command as well as for one of another type, so the single
    // test below covers both.
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!controller || !cmd || !cmd->getAttributeList()) {
        DEBUG_LOG(3, "ScrtyCp::process Exiting: no command");
        return -1;
    }
    CtrlDataManager* dm = CtrlDataManager::getInstance(controller->getController());
    if (!dm) {
        DEBUG_LOG(3, "ScrtyCp::process Exiting: no data manager");
        return -1;
    }
    const U16 verb = cmd->getTokenId();
    // These are members, so rows and the error flag of an earlier run on the same processor would
    // otherwise show up in this one.
    arrErr.Clear();
    arrSuccess.Clear();
    partialErr = false;

    // The joined status is only logged; a failed query does not stop the command. A limit of 0 is
    // dealt with by the checks, which use their own upper bound for keys and key ids but refuse a
    // pass phrase.
    int st = dm->getMaxKeyIdLength(&maxKeyIdLength);
    st |= dm->getMaxSecretKeyLength(&maxSecretKeyLength);
    st |= dm->getMaxLockKeyLength(&maxLockKeyLength);
    DEBUG_LOG(4, "ScrtyCp::process verb:%u limits keyId:%u secretKey:%u lockKey:%u (status %d)",
              static_cast<unsigned>(verb), static_cast<unsigned>(maxKeyIdLength),
              static_cast<unsigned>(maxSecretKeyLength), static_cast<unsigned>(maxLockKeyLength), st);

    // The texts of this command only; overwritten on every way out.
    ScrtySecrets secrets;
    bool escrow = false, fileSeen = false;
    KeyValueAdapter kva(cmd->getAttributeList());
    // Words are applied in the order given and the later one wins. With the file first and a pass
    // phrase after it, the typed one is used; the other way round, a PASSPHRASE line in the file
    // replaces it.
    for (unsigned i = 0; i < kva.count(); ++i) {
        const KeyValue* kv = kva.get(i);
        if (!kv)
            continue;
        switch (kv->getKey()) {
        case TOKEN_REKEY:
            secrets.rekey = true;
            break;
        case TOKEN_USEEKMS:
            secrets.useEkms = true;
            break;
        case TOKEN_KEYID:
            // The old value is overwritten before the assignment, which might otherwise move to
            // new storage and release the earlier text unwiped. The other three texts follow the
            // same pattern.
            wipeSecret(secrets.keyId);
            secrets.keyId = kv->getstringref();
            break;
        case TOKEN_OLDSECURITYKEY:
            wipeSecret(secrets.oldSecurityKey);
            secrets.oldSecurityKey = kv->getstringref();
            break;
        case TOKEN_PASSPHRASE:
            wipeSecret(secrets.passPhrase);
            secrets.passPhrase = kv->getstringref();
            break;
        case TOKEN_SECURITYKEY:
            wipeSecret(secrets.securityKey);
            secrets.securityKey = kv->getstringref();
            break;
        case TOKEN_ESCROWKEY:
            escrow = true;
            break;
        case TOKEN_FILEPATH:
            // Only the first file word is read; further ones are skipped without a message.
            if (fileSeen)
                break;
            fileSeen = true;
            if (kv->getstringref().empty()) {
                const int rc = handleOutput(-1, cliMessageText(CLI_STAT_FILE_NOT_GIVEN));
                DEBUG_LOG(3, "ScrtyCp::process Exiting: no file name");
                return rc;
            }
            // The failure has already been reported through handleOutput, so this returns at once
            // instead of reaching the common output below.
            if (processTokenFile(kv->getstringref(), secrets) != 0) {
                DEBUG_LOG(3, "ScrtyCp::process Exiting: key file refused");
                return -1;
            }
            break;
        default:
            break;
        }
    }

    bool ended = false;
    int status = -1;
    switch (verb) {
    case TOKEN_SHOW:
        status = showKeyId(dm, &ended);
        break;
    case TOKEN_SET:
        status = setKey(dm, secrets, &ended);
        break;
    case TOKEN_DELETE:
        status = deleteKey(dm, escrow, &ended);
        break;
    default:
        ended = true;
        break;
    }
    // Done before any output is put together; the returns inside the loop above rely on the
    // destructor for the same wipe.
    secrets.wipe();
    // Has to stay ahead of the arrStat assignment below, which would replace the row a refusal has
    // just placed there.
    if (ended) {
        DEBUG_LOG(3, "ScrtyCp::process Exiting with %d", status);
        return status;
    }

    arrStat = arrErr;
    if (!arrSuccess.Empty())
        objObj["Security Operation"] = arrSuccess;
    const int flag = partialErr ? 1 : 0;
    // handleOutput is expected to give back the flag it was passed. Any other answer turns a
    // success into -1, but a status that already tells of a failure is kept.
    if (handleOutput(flag, "") != flag && status == 0)
        status = -1;
    DEBUG_LOG(3, "ScrtyCp::process Exiting with %d", status);
    return status;
}

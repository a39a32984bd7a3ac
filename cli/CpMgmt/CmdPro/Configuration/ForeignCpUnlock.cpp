// The verification step of the foreign configuration command: the key
// options (typed or from a key file), the controller's capabilities, the
// scan, and the unlock of the locked foreign drives the key opens. No key
// or key id reaches the debug log: only lengths, counts and statuses.
#include <cstdio>
#include <cstring>

#include "cli/CpMgmt/CmdPro/Configuration/ForeignCp.h"
#include "cli/CpMgmt/CmdPro/Security/ScrtyKeyFile.h"
#include "cli/CpMgmt/CmdPro/Security/ScrtyKeyFileReader.h"
#include "cli/CpMgmt/CmdPro/Security/ScrtyValidate.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/PdIdZfi.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

const char* const kUnlockProp = "Unlock Drive";

// The message is used as a printf format and must hold exactly one integer conversion. The result
// is cut at 255 bytes.
std::string formatted(U32 id, int value)
{
    CtMessage m(id);
    char buf[256];
    std::snprintf(buf, sizeof buf, m.getMessageString().c_str(), value);
    return buf;
}

// An option that was not given yields an empty text, the same as one given with an empty value;
// callers that must tell the two apart ask for the option's count.
std::string firstValue(KeyValueAdapter& values, int token)
{
    KeyValue* kv = values.get(token, 0);
    return kv ? kv->getValue() : std::string();
}

// A null drive or one without an id object gives 0xFFFF, so callers can compare list entries
// without checking them for null first.
U16 pidOf(PhysicalDevice* pd)
{
    PdIdZfi* id = pd ? pd->getPdIdZfiObject() : nullptr;
    return id ? static_cast<U16>(id->getDeviceId()) : 0xFFFF;
}

} // namespace

// Records a failed unlock without ending the command: the caller decides whether to return. The
// array is built anew and assigned to a fixed member, so a second call would replace the first
// row. That is why verifySettings takes care to report one row at most.
void ForeignCp::reportUnlockRow(int status, const std::string& msg, const std::string& errType)
{
    partialErr = true;
    json::Object row;
    formOpStat(status, kUnlockProp, msg, row, errType, "", CLI_NO_PID);
    json::Array rows;
    rows.Insert(row);
    objObj["Unlock drive status"] = rows;
    DEBUG_LOG(4, "ForeignCp::reportUnlockRow status:%d", status);
}

// ---- key file ----

int ForeignCp::processTokenFile(const std::string& fileName)
{
    // Each failure prints its message here and returns -1, so the caller only has to stop. The
    // members passPhrase and keyId stay untouched until the file has passed all the checks.
    DEBUG_LOG(3, "ForeignCp::processTokenFile Entering");
    // The whole file, so that every line is read whole.
    std::string text, refusal;
    // A failed read may already have put part of the file into text, so it is wiped on this path
    // too.
    if (scrty::readKeyFile(fileName, text, refusal) != 0) {
        wipeSecret(text);
        handleOutput(-1, refusal);
        return -1;
    }
    ScrtySecrets secrets;
    int status = scrty::parseKeyFile(text, secrets);
    wipeSecret(text);
    // This file knows only the security key and the key id.
    if (status == 0 && (!secrets.oldSecurityKey.empty() || !secrets.passPhrase.empty()))
        status = CLI_SCRTY_FILE_INVALID_INPUT;
    // A key id without a key is refused, but a key without a key id is fine, since the drives can
    // supply the id. An empty key is caught later, in verifySettings.
    if (status == 0 && !secrets.keyId.empty() && secrets.securityKey.empty())
        status = CLI_SCRTY_FILE_INVALID_OPTIONS;
    if (status != 0) {
        handleOutput(-1, cliMessageText(status));
        DEBUG_LOG(3, "ForeignCp::processTokenFile Exiting with %d", status);
        return -1;
    }
    // The old key is wiped before the swap, which would otherwise carry it over into secrets.
    // Swapping hands the new key on instead of assigning a second copy.
    wipeSecret(passPhrase);
    passPhrase.swap(secrets.securityKey);
    if (!secrets.keyId.empty()) {
        wipeSecret(keyId);
        keyId.swap(secrets.keyId);
    }
    DEBUG_LOG(4, "ForeignCp::processTokenFile lengths key:%zu keyid:%zu", passPhrase.size(), keyId.size());
    return 0;
}

// ---- locked drives ----

void ForeignCp::getLockedDriveRefList(PdList* pdlist, ZR8_REF_ARRAY* lockedForeignDriveList,
                                      bool& multipleDiffKeyIdPresent, U8 /*lockKeyBinding*/)
{
    // Prepares what unlockDrives works from: first the locked drives, then those of them a local
    // key may open, then the key id of each locked drive. The lists of an earlier call are
    // released before the pointers are set again. multipleDiffKeyIdPresent is only ever raised
    // here, so the caller must pass it in as false.
    releaseLockedLists();
    lockedDriveRefList = new PdList(4);
    const U16 count = refElementCount(lockedForeignDriveList);
    // Keeps the order of the reference list. An id with no drive in pdlist is dropped, so the
    // result can be shorter than the scan's count.
    for (U16 r = 0; r < count; ++r) {
        const U16 pid = refElementId(lockedForeignDriveList, r);
        for (U16 i = 0; pdlist && i < pdlist->getCount(); ++i) {
            if (pidOf(pdlist->get(i)) == pid) {
                lockedDriveRefList->add(pdlist->get(i));
                break;
            }
        }
    }

    lkmLockedDriveRefList = new PdList(4);
    for (U16 i = 0; i < lockedDriveRefList->getCount(); ++i) {
        PhysicalDevice* pd = lockedDriveRefList->get(i);
        bool ekm = false, fwManaged = false, foreign = false, securedByEkm = false;
        // A drive that fails one of these queries is not put in the second list, but it stays in
        // lockedDriveRefList and so can still be chosen by a typed key id.
        if (pd->isEKMDrive(&ekm) != 0 || pd->isDrvfwManaged(&fwManaged) != 0 || pd->doesPdContainFrnCfg(&foreign) != 0 ||
            pd->isSecuredByEKM(&securedByEkm) != 0)
            continue;
        // Drives that either EKM query claims are left out, so a key without a key id is not tried
        // on them.
        if (fwManaged && !ekm && !securedByEkm)
            lkmLockedDriveRefList->add(pd);
    }

    if (lkmLockedDriveRefList->getCount() != 0) {
        // Looks for the first drive whose key id query also returns a reference list. Only that
        // list matters for the comparison below, so the key id text is wiped at once.
        for (U16 i = 0; i < lkmLockedDriveRefList->getCount() && !matchingDriveRef; ++i) {
            std::string id;
            ZR8_REF_ARRAY* refs = nullptr;
            if (lkmLockedDriveRefList->get(i)->getKeyID(id, &refs) == 0)
                matchingDriveRef = refs;
            wipeSecret(id);
        }
        if (matchingDriveRef) {
            const U16 m = refElementCount(matchingDriveRef);
            const U16 lkm = lkmLockedDriveRefList->getCount();
            auto isLkmDrive = [&](U16 pid) {
                for (U16 i = 0; i < lkm; ++i)
                    if (pidOf(lkmLockedDriveRefList->get(i)) == pid)
                        return true;
                return false;
            };
            auto isMatching = [&](U16 pid) {
                for (U16 e = 0; e < m; ++e)
                    if (refElementId(matchingDriveRef, e) == pid)
                        return true;
                return false;
            };
            // Tests whether one key id covers all the collected drives. With equal counts, each
            // referenced drive must be a collected one; with fewer collected drives, each must be
            // among the references. With more collected drives than references, at least one must
            // lie outside. For example, drives 5, 6 and 7 against references 5 and 6 raise the
            // flag without a comparison, while references 5, 6, 7 and 9 cover all three and leave
            // it down.
            if (m == lkm) {
                for (U16 e = 0; e < m && !multipleDiffKeyIdPresent; ++e)
                    if (!isLkmDrive(refElementId(matchingDriveRef, e)))
                        multipleDiffKeyIdPresent = true;
            } else if (lkm < m) {
                for (U16 i = 0; i < lkm && !multipleDiffKeyIdPresent; ++i)
                    if (!isMatching(pidOf(lkmLockedDriveRefList->get(i))))
                        multipleDiffKeyIdPresent = true;
            } else {
                multipleDiffKeyIdPresent = true;
            }
        }
    }

    // Entry i belongs to drive i of lockedDriveRefList, and unlockDrives depends on that match. An
    // entry whose key id cannot be read keeps its default values instead of being removed, since
    // removal would shift the ones after it.
    pdKeyIdVal.assign(lockedDriveRefList->getCount(), LockedPDKeyIdInfo());
    for (U16 i = 0; i < lockedDriveRefList->getCount(); ++i) {
        PhysicalDevice* pd = lockedDriveRefList->get(i);
        std::string id;
        ZR8_REF_ARRAY* refs = nullptr;
        if (pd->getKeyID(id, &refs) == 0) {
            pdKeyIdVal[i].pdPtr = pd;
            U16 devId = 0;
            // The stored key id is cut at kLongestSecurityText characters; a shorter one is kept
            // whole.
            if (pd->getDeviceId(&devId) == 0)
                pdKeyIdVal[i].keyId = id.substr(0, scrty::kLongestSecurityText);
        }
        wipeSecret(id);
    }
    updatedLockedDrives = true;
    DEBUG_LOG(4, "ForeignCp::getLockedDriveRefList locked:%u lkm:%u different:%d",
              static_cast<unsigned>(lockedDriveRefList->getCount()),
              static_cast<unsigned>(lkmLockedDriveRefList->getCount()), multipleDiffKeyIdPresent ? 1 : 0);
}

// ---- unlock ----

int ForeignCp::unlockDrives(Controller* controllerPtr, bool showTable, bool keyIdGiven)
{
    // Chooses the drives, sends one unlock request for all of them, reads the answer's bitmap and
    // scans again if a drive was opened. It returns 0 even when no drive matches or the controller
    // refuses, because reportUnlockRow has then recorded the failure. Other values mean that a
    // data manager is missing or the new scan failed.
    ArrayList<unsigned int> matchedPdRef(4);
    if (!keyIdGiven) {
        // Without a typed key id (a key file's included) the key id sent is
        // the one the drives report: that of the last drive collected, the
        // empty text when its key id could not be read.
        for (U16 i = 0; lkmLockedDriveRefList && i < lkmLockedDriveRefList->getCount(); ++i) {
            PhysicalDevice* pd = lkmLockedDriveRefList->get(i);
            wipeSecret(keyId);
            keyId.clear();
            for (U16 k = 0; lockedDriveRefList && k < lockedDriveRefList->getCount() && k < pdKeyIdVal.size(); ++k)
                if (lockedDriveRefList->get(k) == pd) {
                    // The position in lockedDriveRefList is also the index into pdKeyIdVal, which
                    // is how the drive's key id is found.
                    keyId = pdKeyIdVal[k].keyId;
                    break;
                }
            U32 ref = 0;
            if (pd->getDeviceRef(&ref) == 0)
                matchedPdRef.add(ref);
        }
    } else {
        // A typed key id is compared exactly and against all the locked drives, not just those in
        // lkmLockedDriveRefList. Entries without a drive are those whose key id could not be read.
        for (const LockedPDKeyIdInfo& e : pdKeyIdVal) {
            if (!e.pdPtr || e.keyId != keyId)
                continue;
            U32 ref = 0;
            if (e.pdPtr->getZrPdRef(&ref) == 0)
                matchedPdRef.add(ref);
        }
    }
    if (matchedPdRef.getCount() == 0) {
        reportUnlockRow(-1, cliMessageText(CLI_FRGN_NO_MATCHING_KEYID), "CLI");
        return 0;
    }

    CtrlDataManager* ctrlDm = CtrlDataManager::getInstance(controllerPtr);
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr);
    if (!ctrlDm || !cfg)
        return -1;
    ZR8_BITMAP* unlockedDriveList = nullptr;
    const int status = ctrlDm->unlockForeignDrives(passPhrase, keyId, matchedPdRef, &unlockedDriveList);
    // Wiped before the status is looked at, so that success and failure both drop the secrets.
    // Nothing after this line may rely on passPhrase or keyId.
    wipeSecrets();
    if (status != 0) {
        std::string msg;
        getfwerrordescription(status, msg, errTypeStr);
        // The controller's own description comes first; the general text is used only when there
        // is none for this status.
        if (msg.empty())
            msg = cliMessageText(CLI_FRGN_SET_LOCK_KEY_FAILED);
        reportUnlockRow(status, msg, errTypeStr);
        ZorLIBFacade::releaseAnswer(unlockedDriveList);
        return 0;
    }

    // The bits the bitmap's own allocation holds, whatever it claims.
    U32 bitmapBytes = 8;
    ctrlDm->getDriveBitmapSize(&bitmapBytes);
    U32 bits = unlockedDriveList ? unlockedDriveList->numberOfValidBits : 0;
    // The count takes up the first 4 bytes and the bits follow. The default size of 8 bytes leaves
    // (8 - 4) * 8 = 32 bits, so a claimed count of 240 would be cut to 32. A size of 4 or less
    // gives 0, because the unsigned subtraction would otherwise wrap round to a huge number.
    const U32 room = bitmapBytes > 4 ? (bitmapBytes - 4) * 8 : 0;
    if (bits > room)
        bits = room;
    const U8* words = unlockedDriveList ? reinterpret_cast<const U8*>(unlockedDriveList) + 4 : nullptr;
    json::Array table;
    for (U32 i = 0; i < bits; ++i) {
        U32 word = 0;
        // The bit's position is the drive's device id, held in 32-bit words. For i = 37 the word
        // starts at byte 37 / 32 * 4 = 4, and the bit within it is 37 % 32 = 5. Copying the word
        // avoids reading a U32 through a byte pointer.
        std::memcpy(&word, words + (i / 32) * 4, sizeof word);
        if (!(word & (1u << (i % 32))))
            continue;
        PhysicalDevice* pd = cfg->searchPd(static_cast<U16>(i), 0xFFFF);
        if (!pd)
            continue;
        pd->getZrPdInfo(kPdNoAuInfo, kPdAuInquiry, kPdCachedRead);
        U16 encl = 0, slot = 0, devId = 0;
        pd->getEnclDeviceId(&encl);
        pd->getSlotNumber(&slot);
        pd->getDeviceId(&devId);
        std::string id;
        ZR8_REF_ARRAY* refs = nullptr;
        // A key id that cannot be read leaves the column empty; the drive is still listed as
        // unlocked.
        if (pd->getKeyID(id, &refs) != 0)
            id.clear();
        char eidSlot[32];
        std::snprintf(eidSlot, sizeof eidSlot, "%u:%u", static_cast<unsigned>(encl), static_cast<unsigned>(slot));
        json::Object row;
        row["EID:Slot"] = json::String(eidSlot);
        row["PID"] = json::Number(devId);
        row["KeyId"] = json::String(id);
        row["State"] = json::String("Unlocked");
        table.Insert(row);
        wipeSecret(id);
        // Set only for a bit whose drive was found, and regardless of showTable, because the new
        // scan below depends on it.
        drivesUnlocked = true;
    }
    ZorLIBFacade::releaseAnswer(unlockedDriveList);
    DEBUG_LOG(4, "ForeignCp::unlockDrives requested:%u unlocked:%u", static_cast<unsigned>(matchedPdRef.getCount()),
              static_cast<unsigned>(table.Size()));
    if (!drivesUnlocked)
        return 0;
    if (showTable && !table.Empty())
        objObj["Unlocked Drive Information"] = table;
    // Unlocking changes which drives count as locked, so the earlier scan's references and counts
    // are out of date. The steps that follow need fresh ones.
    const int scan = scanForeignConfiguration(controllerPtr);
    if (scan != 0 && scan != 4)
        return scan;
    return 0;
}

// Settles the key and key id first, then the import capability, then scans, and tries the unlock
// last. A nonzero return ends the command. Most trouble with the key itself only leaves a row and
// a partial error and still returns 0, so that the command can go on with the drives that are
// already unlocked.
int ForeignCp::verifySettings(Controller* controllerPtr, KeyValueAdapter& KeyValues)
{
    DEBUG_LOG(4, "ForeignCp::verifySettings - ENTERING");
    // Results of an earlier run must not carry over: partialErr and drivesUnlocked are only ever
    // raised in the steps below, and a stale drivesUnlocked would make unlockDrives scan again
    // with nothing opened.
    isForeignImportSupported = false;
    isForeignClearSupported = false;
    suportSecurity = false;
    lockKeyFailed = false;
    lockKeyPresent = false;
    foreignCfgPresent = false;
    drivesUnlocked = false;
    partialErr = false;
    bool multipleDiffKeyIdPresent = false;

    CtrlDataManager* ctrlDm = CtrlDataManager::getInstance(controllerPtr);
    if (!ctrlDm)
        return -1;
    bool nonPrintableKey = false, nonPrintableKeyId = false;
    // If a query leaves its flag untouched it stays false, and the character checks below then
    // apply.
    ctrlDm->isNonPrintableSecretKeySupported(&nonPrintableKey);
    ctrlDm->isNonPrintableKeyIdSupported(&nonPrintableKeyId);

    const bool keyTyped = KeyValues(TOKEN_KEY) > 0;
    const bool fileGiven = KeyValues(TOKEN_FILEPATH) > 0;
    // Only a typed key id chooses the drives; a key file's KEYID line is
    // replaced by the key id the locked drives report.
    std::string typedKeyId;
    if (KeyValues(TOKEN_KEYID) > 0)
        typedKeyId = firstValue(KeyValues, TOKEN_KEYID);
    // The file is read even when a key is typed as well, so an unreadable or malformed file ends
    // the command although its key would have been replaced.
    if (fileGiven) {
        const std::string fileName = firstValue(KeyValues, TOKEN_FILEPATH);
        if (fileName.empty()) {
            handleOutput(-1, cliMessageText(CLI_STAT_FILE_NOT_GIVEN));
            return -1;
        }
        if (processTokenFile(fileName) != 0)
            return -1;
    }
    // A typed key stands over the file's.
    if (keyTyped) {
        wipeSecret(passPhrase);
        passPhrase = firstValue(KeyValues, TOKEN_KEY);
    }

    // A typed key id is judged before anything is read; a refused one ends
    // the command after its row.
    if (!typedKeyId.empty()) {
        U16 reported = 0;
        ctrlDm->getMaxKeyIdLength(&reported);
        const U16 maxKeyId = scrty::lengthLimit(reported);
        // An id exactly as long as the limit is accepted. Unlike an overlong key, which only
        // leaves a row, an overlong key id ends the command, as it would choose the wrong drives
        // or none.
        if (typedKeyId.size() > maxKeyId) {
            wipeSecret(typedKeyId);
            reportUnlockRow(-1, formatted(MSGID_SCRTY_MAX_KEY_ID, maxKeyId), "CLI");
            return -1;
        }
        if (!nonPrintableKeyId && !scrty::charsInRange(typedKeyId, 1)) {
            wipeSecret(typedKeyId);
            reportUnlockRow(-1, cliMessageText(CLI_SCRTY_BAD_CHARS_KEY_ID), errTypeStr);
            return -1;
        }
        wipeSecret(keyId);
        keyId.swap(typedKeyId);
    }
    // Both tests are needed: a key file can fill keyId without the option being given, and the
    // option can be given with an empty value.
    const bool keyIdGiven = KeyValues(TOKEN_KEYID) > 0 && !keyId.empty();

    // The table of unlocked drives is shown only when neither import nor deletion was asked for.
    const bool showTable = KeyValues(TOKEN_IMPORT) == 0 && KeyValues(TOKEN_DEL) == 0;
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr);
    if (!cfg)
        return -1;
    ctrlDm->isForeignImportSupported(&isForeignImportSupported);
    // Deletion may go on without import support, as it has a capability of its own, read just
    // below.
    if (!isForeignImportSupported && KeyValues(TOKEN_DEL) == 0) {
        handleOutput(-1, cliMessageText(CLI_FRGN_NO_IMPORT_SUPPORT));
        return -1;
    }
    ctrlDm->isForeignClearSupported(&isForeignClearSupported);
    ctrlDm->isSecurityEnabled(&suportSecurity);

    const int scan = scanForeignConfiguration(controllerPtr);
    // With no foreign drives at all there is nothing to verify, so a given key is not judged and
    // no row appears. Status 4 does not take this way out, even with both counts at 0.
    if (scan == 0 && lockedForeignDriveCount == 0 && unlockedForeignDriveCount == 0)
        return 0;
    if (scan != 0 && scan != 4)
        return scan;

    if (lockedForeignDriveCount != 0) {
        PdList* pds = cfg->getPdList();
        if (!pds) {
            returnStatus(-1, cliMessageText(CLI_FRGN_READ_FAILED));
            return -1;
        }
        // Must run before unlockDrives, which picks its drives from the lists built here, and
        // before the test for differing key ids below.
        getLockedDriveRefList(pds, lockedDriveRef, multipleDiffKeyIdPresent, 0);
    }

    // One typed key cannot be matched to drives that report different key ids, so the user is told
    // and no unlock is tried. The flag also keeps the checks below from replacing that row with
    // another.
    bool rowReported = false;
    // With a key file every controller-key-locked drive is collected, whatever
    // its key id; the unlock's answer says which of them the key opened.
    if (keyTyped && !keyIdGiven && multipleDiffKeyIdPresent) {
        reportUnlockRow(-1, cliMessageText(CLI_FRGN_MULTIPLE_KEY_IDS), "CLI");
        rowReported = true;
    }
    // The first check that fails gives the only row, and the unlock runs only when all have
    // passed. Without a typed key or a key file nothing is tried and locked drives simply stay
    // locked.
    if (!rowReported && (keyTyped || fileGiven)) {
        U16 reported = 0;
        ctrlDm->getMaxLockKeyLength(&reported);
        const U16 maxKey = scrty::lengthLimit(reported);
        if (passPhrase.size() > maxKey) {
            reportUnlockRow(-1, formatted(MSGID_FRGN_MAX_KEY, maxKey), "CLI");
        } else if (!nonPrintableKey && !scrty::charsInRange(passPhrase, 2)) {
            reportUnlockRow(-1, cliMessageText(CLI_SCRTY_BAD_CHARS_KEY), errTypeStr);
        } else if (passPhrase.empty()) {
            reportUnlockRow(-1, cliMessageText(CLI_SCRTY_FILE_INVALID_INPUT), "CLI");
        } else if (lockedForeignDriveCount == 0) {
            CtMessage m(MSGID_FRGN_NO_LOCKED_DRIVES);
            // This row carries the scan's own status, which can only be 0 or 4 at this point, and
            // not -1 as the other rows here do.
            reportUnlockRow(scan, m.getMessageString(), errTypeStr);
        } else if (!suportSecurity) {
            reportUnlockRow(-1, cliMessageText(CLI_SCRTY_NOT_ENABLED_ON_CTRL), "CLI");
        } else {
            const int status = unlockDrives(controllerPtr, showTable, keyIdGiven);
            if (status != 0)
                return status;
        }
    }
    DEBUG_LOG(4, "ForeignCp::verifySettings - EXITING unlocked:%d partial:%d", drivesUnlocked ? 1 : 0,
              partialErr ? 1 : 0);
    return 0;
}

// The drive's security key id and the drives sharing it, cached per
// controller and persistent id so that each key id is read once per run;
// and the legend printed under drive tables. The key id text is never
// logged.
#include <cstring>
#include <string>
#include <vector>

#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

// Three parallel lists shared by all drive objects: index i holds the reference array, the key id
// text and the controller id of one entry. They are created, filled and deleted together, and null
// means no cache yet.
std::vector<ZR8_REF_ARRAY*>* PdDataZfi::matchingKeyIdRefList_ = nullptr;
std::vector<std::string>* PdDataZfi::matchingKeyIdList_ = nullptr;
std::vector<U32>* PdDataZfi::matchingKeyIdCtrlList_ = nullptr;

namespace {

// References of a cached array, as far as the answer holds them.
bool refsHold(const ZR8_REF_ARRAY* refs, U16 persistentId)
{
    const ZrArrayView view = recordView(refs);
    ZR8_REF r;
    // A reference the view cannot read is skipped and does not end the search.
    for (U32 i = 0; i < view.count(); ++i)
        if (view.read(i, r) && r.zrDevRef.persistentId == persistentId)
            return true;
    return false;
}

}  // namespace

// The reference arrays go back to the adapter before the list holding them is deleted. Pointers
// handed out by getKeyID refer to these arrays and must not be used afterwards. The null resets
// let getKeyID build new lists and make a repeated call do nothing.
void PdDataZfi::releaseKeyIdCache()
{
    if (matchingKeyIdRefList_)
        for (ZR8_REF_ARRAY* a : *matchingKeyIdRefList_)
            ZorLIBFacade::releaseAnswer(a);
    delete matchingKeyIdRefList_;
    delete matchingKeyIdList_;
    delete matchingKeyIdCtrlList_;
    matchingKeyIdRefList_ = nullptr;
    matchingKeyIdList_ = nullptr;
    matchingKeyIdCtrlList_ = nullptr;
}

// The array returned through the second argument stays owned by the cache, so the caller must not
// release it.
int PdDataZfi::getKeyID(std::string& keyID, ZR8_REF_ARRAY** matchingDriveRefArray)
{
    const U32 ctrlId = libraryCtrlId();
    U16 pid = 0xFFFF;
    int status = getDeviceId(&pid);
    if (status != 0)
        return status;
    // Testing one list is enough, because the three are created together.
    if (!matchingKeyIdRefList_) {
        matchingKeyIdRefList_ = new std::vector<ZR8_REF_ARRAY*>();
        matchingKeyIdList_ = new std::vector<std::string>();
        matchingKeyIdCtrlList_ = new std::vector<U32>();
        matchingKeyIdRefList_->reserve(4);
        matchingKeyIdList_->reserve(4);
        matchingKeyIdCtrlList_->reserve(4);
    }
    const U16 ownPid = zrPdStaticInfoPtr_->ref.zrDevRef.persistentId;
    bool found = false;
    for (size_t i = 0; i < matchingKeyIdRefList_->size(); ++i) {
        // One entry serves each drive its array names: if drives 5 and 7 share a key, reading
        // drive 5 also answers for 7. The controller must match too, since another controller may
        // have its own drive 5. The loop runs on after a hit, so the last matching entry decides.
        if ((*matchingKeyIdCtrlList_)[i] != ctrlId || !refsHold((*matchingKeyIdRefList_)[i], ownPid))
            continue;
        if (matchingDriveRefArray)
            *matchingDriveRefArray = (*matchingKeyIdRefList_)[i];
        keyID = (*matchingKeyIdList_)[i];
        found = true;
    }
    if (found)
        return 0;

    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.s[0] = pid;
    ZR8_SECURITY_STR* key = nullptr;
    ZR8_REF_ARRAY* refs = nullptr;
    status = static_cast<int>(ZorLIBFacadeZR::getInstance()->getDriveKeyID(ctrlId, mbox, &key, &refs));
    // Set before the checks, so a failed read and a missing key both leave "-". Neither case is
    // cached, and the next call asks the firmware again.
    keyID = "-";
    DEBUG_LOG(3, "PdDataZfi getKeyID - device %u: status 0x%x", static_cast<unsigned>(pid), status);
    if (status != 0 || !key || key->length == 0) {
        ZorLIBFacade::releaseAnswer(key);
        ZorLIBFacade::releaseAnswer(refs);
        return status;
    }
    bool ekm = false, fwManaged = false, securedByEkm = false;
    // From here on status holds the result of isEKMDrive, which is what the function returns after
    // caching.
    status = isEKMDrive(&ekm);
    isDrvfwManaged(&fwManaged);
    isSecuredByEKM(&securedByEkm);
    // The text is shown only for a firmware-managed drive that has nothing to do with EKM;
    // otherwise "-" stays and is cached like a real key id.
    if (fwManaged && !ekm && !securedByEkm) {
        char text[515];
        std::memset(text, 0, sizeof text);
        handleUT8CharArray(reinterpret_cast<const char*>(key->keyString), sizeof key->keyString, text, 0);
        keyID = text;
    }
    // Wiped before release, so that the key id does not linger in freed memory.
    std::memset(key, 0, sizeof *key);
    ZorLIBFacade::releaseAnswer(key);
    // These three pushes must stay together, or the indexes of the lists no longer match.
    matchingKeyIdList_->push_back(keyID);
    matchingKeyIdRefList_->push_back(refs);
    matchingKeyIdCtrlList_->push_back(ctrlId);
    // Set only when the array names at least one drive, so the caller should preset its pointer.
    if (refs && refs->arrayHeader.availableNumberOfElements > 0 && matchingDriveRefArray)
        *matchingDriveRefArray = refs;
    return status;
}

// A controller id that is not a QuellonCtrlId gives a null cast and so the standard wording.
std::string PdDataZfi::getLegends()
{
    QuellonCtrlId* q = dynamic_cast<QuellonCtrlId*>(controllerIdPtr_);
    const bool oem3 = q && q->getCtrlOEM() == 3;
    // The lines in these two constants go into both legends; only wording that differs, such as
    // bay or slot and spare or hot spare, is kept in the branches below.
    static const char* const kCommon2 =
        "UConf-Unconfigured|UConfUnsp-Unconfigured Unsupported|Conf-Configured|Unusbl-Unusable\n";
    static const char* const kCommonTail =
        "UConfSntz-Unconfigured Sanitize|ConfSntz-Configured Sanitize|JBODSntz-JBOD Sanitize|GHSSntz-GHS Sanitize\n"
        "DHSSntz-DHS Sanitize|UConfDgrd-Unconfigured Degraded|ConfDgrd-Configured Degraded|JBODDgrd-JBOD Degraded\n"
        "GHSDgrd-GHS Degraded|DHSDgrd-DHS Degraded|Various-Multiple LU/NS Status|Med-Media|SED-Self Encryptive Drive\n"
        "SeSz-Logical Sector Size|Intf-Interface|Sp-Power state|U-Up/On|D-Down/PowerSave|T-Transitioning|F-Foreign\n"
        "NS-Namespace|LU-Logical Unit|LUN-Logical Unit Number|NSID-Namespace ID|Alt-EID-Alternate Enclosure "
        "Persistent ID\n";
    std::string text;
    if (oem3) {
        text = "EID-Enclosure Persistent ID|Slt-Drive Bay No|PD-Drive|PID-Persistent ID|DG-Array\n";
        text += kCommon2;
        text += "GHS-Global Spare Drive|DHS-Dedicated Spare Drive|UConfShld-Unconfigured Shielded|\n";
        text += "ConfShld-Configured Shielded|JBODShld-JBOD Shielded|GHSShld-GHS Shielded|DHSShld-DHS Shielded\n";
        text += kCommonTail;
        text += "Connector-Port\n";
    } else {
        text = "EID-Enclosure Persistent ID|Slt-Slot Number|PID-Persistent ID|DG-DriveGroup\n";
        text += kCommon2;
        text += "GHS-Global Hot Spare|DHS-Dedicated Hot Spare|UConfShld-Unconfigured Shielded|\n";
        text += "ConfShld-Configured Shielded|Shld-JBOD Shielded|GHSShld-GHS Shielded|DHSShld-DHS Shielded\n";
        text += kCommonTail;
    }
    return text;
}

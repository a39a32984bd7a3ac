// Virtual-drive look-up, deletion, target ids and counts.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/VdIdZfi.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// Target id of a model element; false without identity.
bool targetOf(VirtualDisk* vd, U16* target)
{
    // A null element and an id of another type both end as a null pointer here, and *target is
    // then left alone.
    VdIdZfi* id = vd ? dynamic_cast<VdIdZfi*>(vd->getId()) : nullptr;
    if (!id)
        return false;
    *target = id->getTargetId();
    return true;
}

// The ids set in a query-list bitmap, ascending.
std::vector<U16> idsOf(const ZR8_BITMAP* bm)
{
    // bm must not be null. The result is a copy, so the bitmap can be released as soon as this
    // returns.
    std::vector<U16> ids;
    const U32 words = recordBitmapWords(bm);
    const U8* base = reinterpret_cast<const U8*>(bm->w);
    for (U32 w = 0; w < words; ++w) {
        // Going through bytes instead of whole words keeps the numbering the same on little-endian
        // and big-endian hosts.
        for (U32 byte = 0; byte < 4; ++byte) {
            const U8 b = base[w * 4 + byte];
            for (U32 bit = 0; bit < 8; ++bit) {
                // Bit 3 of byte 1 in word 2 is id 2 * 32 + 1 * 8 + 3 = 75. The check against
                // numberOfValidBits drops the filler bits of the last word: with 40 valid bits,
                // ids 40 to 63 are ignored.
                const U32 n = w * 32 + byte * 8 + bit;
                if ((b & (1u << bit)) && n < bm->numberOfValidBits)
                    ids.push_back(static_cast<U16>(n));
            }
        }
    }
    return ids;
}

// The caller takes over the bitmap and releases it with releaseAnswer, as getVd does.
U32 queryLdList(U32 ctrlId, ZR8_BITMAP** bm)
{
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.b[0] = ZR8_QUERY_TYPE_LD_LIST;
    return ZorLIBFacade::getInstance()->getQueryList(ctrlId, mbox, bm);
}

}  // namespace

// Looks only through the list the configuration manager holds now and does not refresh it. The
// result is still owned by that list.
VirtualDisk* VolumeDataManager::searchVd(VdId* vdIdPtr)
{
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    VdList* list = cfg ? cfg->getVdList() : nullptr;
    if (!list || !vdIdPtr)
        return nullptr;
    const U16 want = vdIdPtr->getTargetId();
    for (U16 i = 0; i < list->getCount(); ++i) {
        U16 t = 0;
        // Without the result of targetOf, an element that has no identity would pass for target 0,
        // the starting value of t.
        if (targetOf(list->get(i), &t) && t == want)
            return list->get(i);
    }
    return nullptr;
}

// Takes the element from the list in memory if it is there. Otherwise it asks the firmware whether
// the target id exists, reads its records, builds a new element and adds it to the list. An id the
// firmware does not list gives -1, a failed query its own status, and *vdPtrP is written only when
// an element is at hand.
int VolumeDataManager::getVd(VdId* vdIdPtr, VirtualDisk** vdPtrP)
{
    DEBUG_LOG(3, "VolumeDataManager::getVd - Entering");
    DEBUG_LOG(4, "VolumeDataManager::getVd - Searching for VD in existing VD List");
    VirtualDisk* found = searchVd(vdIdPtr);
    if (found) {
        if (vdPtrP)
            *vdPtrP = found;
        return 0;
    }
    DEBUG_LOG(3, "VolumeDataManager::getVd - VD Pointer was NULL.Creating a new one...");
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    VdIdZfi* id = dynamic_cast<VdIdZfi*>(vdIdPtr);
    // The search above accepts any VdId, but building an element needs a VdIdZfi.
    if (!cfg || !id || !ZorLIBFacadeZR::getInstance())
        return -1;
    const U16 display = id->getDisplayId();
    const U16 target = id->getTargetId();
    // An id without a usable display id is turned away before the firmware is asked.
    if (display == 0xFFFF)
        return -1;
    DEBUG_LOG(4, "VolumeDataManager::getVd - VD Display ID:%d", display);
    DEBUG_LOG(4, "VolumeDataManager::getVd - VD Target ID:%d", target);
    ZR8_BITMAP* bm = nullptr;
    const int qs = static_cast<int>(queryLdList(static_cast<U32>(m_QuellonCtrlId), &bm));
    if (qs != 0) {
        // A failed query may still have left an answer behind, which has to be released.
        if (bm)
            ZorLIBFacade::releaseAnswer(bm);
        return qs;
    }
    if (!bm)
        return -1;
    const std::vector<U16> present = idsOf(bm);
    // The ids were copied out above, so the bitmap can go now and the returns below need not care
    // for it.
    ZorLIBFacade::releaseAnswer(bm);
    DEBUG_LOG(4, "VolumeDataManager::getVd - Total LD Count:%d", static_cast<int>(present.size()));
    // Membership decides: target ids need not be dense (0 and 5 may be all).
    bool listed = false;
    for (U16 t : present)
        listed = listed || t == target;
    if (!listed)
        return -1;
    DEBUG_LOG(4, "VolumeDataManager::getVd - LD Target Id found\n");
    ZR8_LD_INFO* info = nullptr;
    ZR8_LD_PROPERTIES* props = nullptr;
    ZR8_LD_PARAMETERS* params = nullptr;
    ZR8_SPAN_ARRAY* spans = nullptr;
    ZR8_ZRARRAY_PD_AU_MAP_ARRAY* auMap = nullptr;
    ZR8_GENERIC_DATA* vpd = nullptr;
    const int st = static_cast<int>(ZorLIBFacadeZR::getInstance()->getVolumeInfo(
        static_cast<U32>(m_QuellonCtrlId), target, &info, &props, &params, &spans, &auMap, &vpd));
    // The new element does not use these three answers, so they are released before the status is
    // looked at, on success and failure alike.
    ZorLIBFacade::releaseAnswer(spans);
    ZorLIBFacade::releaseAnswer(auMap);
    ZorLIBFacade::releaseAnswer(vpd);
    if (st != 0) {
        // On failure nothing has been handed to the configuration manager yet, so the other three
        // answers are released here too.
        ZorLIBFacade::releaseAnswer(info);
        ZorLIBFacade::releaseAnswer(props);
        ZorLIBFacade::releaseAnswer(params);
        return st;
    }
    // A sequence number of 0xFFFF is replaced by the one the firmware reports. This changes the
    // caller's own id object, and the new element below is built with the same number.
    if (id->getSeqNumber() == 0xFFFF && info)
        id->setSeqNumber(info->ref.zrDevRef.seqNum);
    // The element points into the three records, which the configuration
    // manager keeps for the rest of the run.
    cfg->keepRecord(info);
    cfg->keepRecord(props);
    cfg->keepRecord(params);
    VirtualDisk* vd = nullptr;
    // The element gets an id object of its own, so it does not depend on how long the caller's
    // lives.
    const int cs = cfg->createVd(new VdIdZfi(0, target, id->getSeqNumber()), &vd, info, props, params);
    if (cs == 0 && vd) {
        cfg->addToVdList(vd);
        // Puts the list back in display-id order after the addition.
        sortVdList(cfg->getVdList());
        if (vdPtrP)
            *vdPtrP = vd;
    }
    return cs;
}

// Reads the drive's records first, because the delete command needs the current reference and not
// just the target id. Returns -1 if a manager or the library is not available, otherwise the
// status of the read or of the delete.
int VolumeDataManager::deleteVd(U16 ldTargetId, U8 discardcache)
{
    DEBUG_LOG(3, "VolumeDataManager::deleteVd - Entering");
    if (!CtrlDataManager::getInstance(controllerPtr_) || !getInstance(controllerPtr_) ||
        !ZorLIBFacadeZR::getInstance())
        return -1;
    DEBUG_LOG(4, "VolumeDataManager::deleteVd - PID of to_be_deleted LD:%d", ldTargetId);
    ZR8_LD_INFO* info = nullptr;
    ZR8_LD_PROPERTIES* props = nullptr;
    ZR8_LD_PARAMETERS* params = nullptr;
    ZR8_SPAN_ARRAY* spans = nullptr;
    ZR8_ZRARRAY_PD_AU_MAP_ARRAY* auMap = nullptr;
    ZR8_GENERIC_DATA* vpd = nullptr;
    int st = static_cast<int>(ZorLIBFacadeZR::getInstance()->getVolumeInfo(
        static_cast<U32>(m_QuellonCtrlId), ldTargetId, &info, &props, &params, &spans, &auMap, &vpd));
    // A success without these two records counts as a failure, since the log line and the mailbox
    // below read through both.
    if (st == 0 && (!info || !props))
        st = -1;
    if (st != 0) {
        DEBUG_LOG(4, "VolumeDataManager::deleteVd - Failed to get LD info - retCode:%d LD PersistentID:%d", st,
                  ldTargetId);
    } else {
        DEBUG_LOG(3, "VolumeDataManager::deleteVd - LD to be deleted found! ldprop_ref=%x ldinfo_ref=%x",
                  props->ref.ref, info->ref.ref);
        DCMD_MBOX mbox;
        std::memset(&mbox, 0, sizeof mbox);
        // The reference was read just above, so it carries the sequence number the drive has now.
        mbox.w[0] = props->ref.ref;
        mbox.b[4] = discardcache;
        st = static_cast<int>(ZorLIBFacadeZR::getInstance()->deleteLD(static_cast<U32>(m_QuellonCtrlId), mbox));
        DEBUG_LOG(3, "VolumeDataManager::deleteVd - Exiting - retCode:%d", st);
    }
    // The failed read and the finished delete both come through here, so the six answers are
    // released in one place.
    for (void* r : {static_cast<void*>(info), static_cast<void*>(props), static_cast<void*>(params),
                    static_cast<void*>(spans), static_cast<void*>(auMap), static_cast<void*>(vpd)})
        ZorLIBFacade::releaseAnswer(r);
    return st;
}

// Valid means here that a virtual drive holds the id, so the answer is also true when the
// configuration cannot be read.
bool VolumeDataManager::isTargetIdValid(U16 targetId, bool update)
{
    return isTargetIdAlreadyUsed(targetId, update);
}

bool VolumeDataManager::isTargetIdAlreadyUsed(U16 targetId, bool)
{
    // The configuration the command already read answers; a configuration
    // that cannot be read makes every target id count as used.
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    if (!cfg || ConfigDataManager::updateConfigRecords(controllerPtr_) != 0)
        return true;
    ZR8_LD_PROPERTIES_ARRAY* props = cfg->getLdPropInfo();
    // Missing property records follow the same rule: when in doubt the id counts as used.
    if (!cfg->getisConfigAlreadyUpdated() || !props)
        return true;
    const U32 n = recordCount(cfg->getLdInfo());
    ZrArrayView v = recordView(props);
    // The number of rows comes from the LD info records, the rows themselves from the property
    // records. An index the view cannot deliver is passed over.
    for (U32 i = 0; i < n; ++i) {
        ZR8_LD_PROPERTIES p;
        if (v.read(i, p) && p.ref.zrDevRef.persistentId == targetId)
            return true;
    }
    return false;
}

// Refreshes the configuration before counting. On failure *vdCount is not written; a configuration
// without a list counts as 0.
int VolumeDataManager::getVDCount(int* vdCount)
{
    DEBUG_LOG(4, "VolumeDataManager::getVDCount - Entering");
    if (!ConfigDataManager::getInstance(controllerPtr_))
        return -1;
    const int st = ConfigDataManager::updateConfig(controllerPtr_);
    if (st != 0)
        return st;
    VdList* list = ConfigDataManager::getInstance(controllerPtr_)->getVdList();
    if (list) {
        *vdCount = list->getCount();
        DEBUG_LOG(4, "VolumeDataManager::getVDCount - VD Count:%d", *vdCount);
    } else {
        *vdCount = 0;
        DEBUG_LOG(4, "VolumeDataManager::getVDCount - VD Count is 0");
    }
    return 0;
}

// Counts over the list as it stands, without a refresh, and returns 0 in every case, also without
// a list.
int VolumeDataManager::getNonOptVdCount(U16* nOptVdCnt)
{
    DEBUG_LOG(3, "VolumeDataManager::getNonOptVdCount Entering");
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    VdList* list = cfg ? cfg->getVdList() : nullptr;
    if (!list) {
        *nOptVdCnt = 0;
        return 0;
    }
    DEBUG_LOG(4, "VolumeDataManager::getNonOptVdCount VD Count:%d", list->getCount());
    U16 count = 0;
    for (U16 i = 0; i < list->getCount(); ++i) {
        U8 state = 0;
        const int st = list->get(i) ? list->get(i)->getState(&state) : -1;
        DEBUG_LOG(4, "VolumeDataManager::getNonOptVdCount getState retCode:%d vdState:%d", st, state);
        // State 3 is left out of the count, and so is a drive whose state cannot be read. States
        // 3, 3 and 2 plus one failed read give 1.
        if (st == 0 && state != 3)
            ++count;
    }
    *nOptVdCnt = count;
    return 0;
}

// Returns 1 when each virtual drive named in the command exists and 0 otherwise. Without a list
// the answer is 0 even if no drive was named.
int VolumeDataManager::GivenVdsValid(KeyValueAdapter& keyValues)
{
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    VdList* list = cfg ? cfg->getVdList() : nullptr;
    if (!list)
        return 0;
    const unsigned n = keyValues.count(TOKEN_OBJ_VD);
    if (n == 0)
        return 1;
    std::string first = keyValues.get(TOKEN_OBJ_VD, 0)->getValue();
    // Upper-casing lets "vall" and "VAll" pass as well. Only the first value is compared with
    // VALL.
    for (char& c : first)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (first == "VALL")
        return 1;
    for (unsigned k = 0; k < n; ++k) {
        const U16 want = static_cast<U16>(std::strtoul(keyValues.get(TOKEN_OBJ_VD, k)->getValue().c_str(), nullptr, 10));
        bool found = false;
        // One missing id fails the whole command: with drives 0 and 5 present, the values 0 and 5
        // give 1, while 0 and 1 give 0.
        for (U16 i = 0; i < list->getCount() && !found; ++i) {
            U16 t = 0;
            found = targetOf(list->get(i), &t) && t == want;
        }
        if (!found)
            return 0;
    }
    return 1;
}

int VolumeDataManager::getLDIDBitmap(ZR8_BITMAP** ldIdBitmap)
{
    DEBUG_LOG(3, "VolumeDataManager::getLDIDBitmap - Entering");
    const int st = static_cast<int>(queryLdList(static_cast<U32>(m_QuellonCtrlId), ldIdBitmap));
    DEBUG_LOG(3, "VolumeDataManager::getLDIDBitmap - Exiting with retCode:%d", st);
    return st;
}

// Runs the same query as getLDIDBitmap, but gives -1 and leaves *bitMap alone when there is no
// ZorLIBFacadeZR instance.
int VolumeDataManager::getZrLdList(ZR8_BITMAP** bitMap)
{
    int st = -1;
    if (ZorLIBFacadeZR::getInstance())
        st = static_cast<int>(queryLdList(static_cast<U32>(m_QuellonCtrlId), bitMap));
    DEBUG_LOG(3, "VolumeDataManager::getZrLdList Exiting with retCode:%d", st);
    return st;
}

// Hands all six answers to the caller, who has to release each with releaseAnswer, as deleteVd
// does. Only the low 16 bits of ldPersistentId are used.
int VolumeDataManager::getZrLdInfo(U32 ldPersistentId, ZR8_LD_INFO** ldInfo, ZR8_LD_PROPERTIES** ldProps,
                                   ZR8_LD_PARAMETERS** ldParams, ZR8_SPAN_ARRAY** spans,
                                   ZR8_ZRARRAY_PD_AU_MAP_ARRAY** pdAuMap, ZR8_GENERIC_DATA** vpd)
{
    DEBUG_LOG(3, "VolumeDataManager::getZrLdInfo Entering\n");
    const int st = static_cast<int>(ZorLIBFacadeZR::getInstance()->getVolumeInfo(
        static_cast<U32>(m_QuellonCtrlId), static_cast<U16>(ldPersistentId), ldInfo, ldProps, ldParams, spans,
        pdAuMap, vpd));
    DEBUG_LOG(3, "VolumeDataManager::getZrLdInfo Exiting with retCode:%d\n", st);
    return st;
}

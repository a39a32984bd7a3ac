// Foreign configurations: the scan for foreign drives, loading a foreign
// configuration into the model, import and clear, and the lists of the
// foreign drives that can and cannot be imported.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/PdIdZfi.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// Gives 0xFFFF for a null drive or one without an id object, a value that matches no real
// persistent id in the comparisons below.
U16 pidOf(PhysicalDevice* pd)
{
    PdIdZfi* id = pd ? pd->getPdIdZfiObject() : nullptr;
    return id ? static_cast<U16>(id->getDeviceId()) : 0xFFFF;
}

// References the record holds within the bytes received.
U16 refCount(const ZR8_REF_ARRAY* refs)
{
    return static_cast<U16>(recordCount(refs));
}

// Persistent id of reference i (0xFFFF beyond the walkable references).
U16 refPid(const ZR8_REF_ARRAY* refs, U16 i)
{
    ZR8_REF r;
    if (!recordView(refs).read(i, r))
        return 0xFFFF;
    return r.zrDevRef.persistentId;
}

// The persistent ids the controller marked not importable, ascending; none
// when the bitmap was not filled.
std::vector<U16> markedIds(const ZR8_BITMAP_BUFFER* buf)
{
    std::vector<U16> out;
    // An empty result can therefore mean either an unusable bitmap or one with no bit set. A
    // caller that must tell them apart checks the status itself, as getNonImportableDrives does.
    if (!buf || buf->header.info.status() != ZR8_API_BUFFER_STATUS_SUCCESS)
        return out;
    const U32 bits = buf->bitmap.numberOfValidBits;
    // The header's size is only a claim, so the walk is bounded by the smaller of it and what
    // answerBytes gives.
    const size_t claimed = buf->header.availableSizeInBytes;
    const size_t avail = std::min(claimed, zla::answerBytes(buf, claimed));
    const U8* words = reinterpret_cast<const U8*>(buf) + 12;
    // Bit n lies in byte n / 8 after the first 12 bytes, lowest bit first: id 10 is bit 2 of byte
    // 1. With 100 valid bits but only 20 bytes available, the walk ends after id 63.
    for (U32 n = 0; n < bits && 12 + n / 8 < avail; ++n)
        if (words[n / 8] & (1u << (n % 8)))
            out.push_back(static_cast<U16>(n));
    return out;
}

bool contains(const std::vector<U16>& v, U16 id)
{
    for (U16 x : v)
        if (x == id)
            return true;
    return false;
}

// The first drive of that persistent id whose import permission can be read.
PhysicalDevice* importCandidate(PdList* pds, U16 pid, bool* allowed, int* status)
{
    // The list may hold several entries with one id, and those whose permission cannot be read are
    // passed over. When no entry has the id, neither *status nor *allowed is written, so the
    // caller must set both beforehand.
    for (U16 i = 0; pds && i < pds->getCount(); ++i) {
        PhysicalDevice* pd = pds->get(i);
        if (pidOf(pd) != pid)
            continue;
        bool ok = false;
        *status = pd->isForeignImportAllowed(&ok);
        if (*status == 0) {
            *allowed = ok;
            return pd;
        }
    }
    return nullptr;
}

} // namespace

// The caller owns the lists it asked for when the result is 0 or 4, and a list it passed no
// pointer for is released here. After any other result its pointers have not been written.
int ConfigDataManager::scanForeignCfg(ZR8_REF_ARRAY** unlockedDriveRef, ZR8_REF_ARRAY** lockedDriveRef)
{
    ZorLIBFacadeZR* zr = ZorLIBFacadeZR::getInstance();
    if (!zr)
        return -1;
    ZR8_REF_ARRAY* unlocked = nullptr;
    ZR8_REF_ARRAY* locked = nullptr;
    const int status = static_cast<int>(zr->scanForeignConfig(static_cast<U32>(m_QuellonCtrlId), &unlocked, &locked));
    // Status 4 hands out the lists just as 0 does and is returned unchanged. A caller that tests
    // only for 0 would lose lists it already owns.
    if (status == 0 || status == 4) {
        if (unlockedDriveRef)
            *unlockedDriveRef = unlocked;
        else
            ZorLIBFacade::releaseAnswer(unlocked);
        if (lockedDriveRef)
            *lockedDriveRef = locked;
        else
            ZorLIBFacade::releaseAnswer(locked);
        return status;
    }
    ZorLIBFacade::releaseAnswer(unlocked);
    ZorLIBFacade::releaseAnswer(locked);
    return status;
}

int ConfigDataManager::getForeignConfig()
{
    ZorLIBFacadeZR* zr = ZorLIBFacadeZR::getInstance();
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(controllerPtr_);
    U16 maxPid = 0;
    // The highest persistent id is needed before the read because it fixes the size of the bitmap
    // buffer.
    if (!zr || !ctrl || ctrl->getMaxPersistentId(&maxPid) != 0) {
        DEBUG_LOG(3, "ConfigDataManager::getForeignConfig Could not read the max persistent id supported by the "
                     "controller");
        return -1;
    }
    const U32 size = foreignBitmapBytes(maxPid);
    // Owned until the model takes it over, so a failed read frees it.
    std::unique_ptr<U8[]> bitmapBytes(new U8[size]());
    ZR8_BITMAP_BUFFER* bitmap = reinterpret_cast<ZR8_BITMAP_BUFFER*>(bitmapBytes.get());
    // The buffer was zeroed when it was made, so the size has to be set afterwards and before the
    // read. markedIds later uses this field as its bound.
    bitmap->header.availableSizeInBytes = size;
    ZR8_ZRARRAY_ARRAY* arrays = nullptr;
    ZR8_ZRARRAY_PD_MAP_ARRAY* map = nullptr;
    ZR8_LD_INFO_ARRAY* infos = nullptr;
    ZR8_LD_PROPERTIES_ARRAY* props = nullptr;
    ZR8_LD_PARAMETERS_ARRAY* params = nullptr;
    ZR8_SPAN_ARRAY* spans = nullptr;
    ZR8_SPARE_ARRAY* spares = nullptr;
    ZR8_SPARE_ZRARRAY_MAP_ARRAY* spareMap = nullptr;
    ZR8_ZRARRAY_PD_AU_MAP_ARRAY* pdAu = nullptr;
    ZR8_SPARE_AU_ZRARRAY_MAP_ARRAY* spareAu = nullptr;
    ZR8_GENERIC_DATA_ARRAY* vpd = nullptr;
    // Passed by address so the adapter can put another buffer in its place. The separate variable
    // bitmap keeps our own address for the comparisons below.
    ZR8_BITMAP_BUFFER* bitmapIn = bitmap;
    int status = static_cast<int>(zr->getConfigInfo(static_cast<U32>(m_QuellonCtrlId), &arrays, &map, &infos, &props,
                                                    &params, &spans, &spares, &spareMap, &pdAu, &spareAu, &vpd,
                                                    &bitmapIn, true));
    // After a failed read saveConfig is not reached, so the answers must be released here. Our own
    // bitmap is left to bitmapBytes; releasing it here as well would free it twice.
    if (status != 0) {
        for (void* p : std::initializer_list<void*>{arrays, map, infos, props, params, spans, spares, spareMap, pdAu,
                                                    spareAu, vpd})
            ZorLIBFacade::releaseAnswer(p);
        if (bitmapIn && bitmapIn != bitmap)
            ZorLIBFacade::releaseAnswer(bitmapIn);
        return status;
    }
    // A buffer the adapter answered instead is the model's to keep.
    ZR8_BITMAP_BUFFER* kept = bitmapIn;
    // Only our own buffer is let go. If the adapter answered another one, bitmapBytes still frees
    // the unused one on return.
    if (bitmapIn == bitmap)
        bitmapBytes.release();
    status = saveConfig(controllerPtr_, arrays, map, infos, props, params, spans, spares, spareMap, pdAu, spareAu, vpd,
                        kept, true);
    return status;
}

U32 ConfigDataManager::foreignBitmapBytes(U16 maxPersistentId)
{
    // 8 + 4 covers the 12 bytes that markedIds skips, and the rest is one bit per id, rounded up
    // to whole 32-bit words. For 239, (239 + 31) / 32 is 8, so the size is 8 + 4 * 9 = 44 bytes
    // with room for 256 bits.
    return 8 + 4 * ((maxPersistentId + 31u) / 32 + 1);
}

int ConfigDataManager::importForeignConfig()
{
    ZorLIBFacadeZR* zr = ZorLIBFacadeZR::getInstance();
    if (!zr || !CtrlDataManager::getInstance(controllerPtr_))
        return -1;
    // Only the request is sent. The lists held by this manager are not changed here, so they still
    // describe the configuration from before the import.
    return static_cast<int>(zr->importForeignConfig(static_cast<U32>(m_QuellonCtrlId)));
}

int ConfigDataManager::clearForeignConfig()
{
    ZorLIBFacadeZR* zr = ZorLIBFacadeZR::getInstance();
    // The controller's data manager is only checked for existence; the request itself goes through
    // the facade.
    if (!zr || !CtrlDataManager::getInstance(controllerPtr_))
        return -1;
    return static_cast<int>(zr->clearForeignConfig(static_cast<U32>(m_QuellonCtrlId)));
}

int ConfigDataManager::isNonImportableDriveAdded(PdList* list, U16 pid)
{
    // A null list counts as empty, and an entry whose id cannot be read counts as a different
    // drive.
    for (U16 i = 0; list && i < list->getCount(); ++i) {
        U16 id = 0xFFFF;
        if (list->get(i) && list->get(i)->getDeviceId(&id) == 0 && id == pid)
            return 1;
    }
    return 0;
}

bool ConfigDataManager::isMarkedNonImportable(U16 pid) const
{
    // The bitmap is decoded again on each call, which is why the list methods below call markedIds
    // once and keep the result.
    return contains(markedIds(m_nonImportableDriveBitmapBuffer), pid);
}

int ConfigDataManager::getImportableDrives(ZR8_REF_ARRAY* unlocked, PdList* list, json::Array& rows)
{
    if (!list)
        return -1;
    // When the bitmap was not filled this is empty, and the permission read from the drive decides
    // alone.
    const std::vector<U16> marked = markedIds(m_nonImportableDriveBitmapBuffer);
    int status = 0;
    // A drive that cannot be read is not left out unnoticed: the first
    // failed read is the answer. That includes a drive none of whose entries
    // tells whether it may be imported: the lists would count it nowhere.
    int unread = 0;
    for (U16 i = 0; i < refCount(unlocked); ++i) {
        const U16 pid = refPid(unlocked, i);
        bool allowed = false;
        // importCandidate writes nothing when no entry has the id, so the previous status carries
        // over. If that is a failure, unread already holds one and stays as it is.
        int permission = status;
        PhysicalDevice* pd = importCandidate(m_pdListPtr_, pid, &allowed, &permission);
        status = permission;
        // A failed entry followed by a readable one of the same id does not count, because
        // importCandidate then returns the drive with status 0.
        if (!pd && permission != 0 && unread == 0)
            unread = permission;
        if (pd && allowed && !contains(marked, pid))
            list->add(pd);
    }
    // Walks the whole list, so drives the caller had already put in it get rows too. A drive whose
    // information cannot be read stays in the list without a row.
    for (U16 i = 0; i < list->getCount(); ++i) {
        json::Object row;
        status = list->get(i)->PdInfo(row);
        if (status != 0 && unread == 0)
            unread = status;
        if (status == 0 && !row.Empty())
            rows.Insert(row);
    }
    return unread != 0 ? unread : status;
}

int ConfigDataManager::getNonImportableDrives(ZR8_REF_ARRAY* unlocked, ZR8_REF_ARRAY* locked, PdList* list,
                                              json::Array& rows)
{
    if (!list)
        return -1;
    int status = 0;
    PdList* pds = m_pdListPtr_;
    // Adds a drive once per id: after the first match is in the list, the duplicate test turns
    // away further entries with that id.
    auto addAll = [&](U16 pid) {
        for (U16 i = 0; pds && i < pds->getCount(); ++i)
            if (pidOf(pds->get(i)) == pid && !isNonImportableDriveAdded(list, pid))
                list->add(pds->get(i));
    };
    const std::vector<U16> marked = markedIds(m_nonImportableDriveBitmapBuffer);
    // The status is tested rather than marked being empty: a filled bitmap without set bits means
    // that no drive is marked, and must not start the derivation in the else branch.
    if (m_nonImportableDriveBitmapBuffer &&
        m_nonImportableDriveBitmapBuffer->header.info.status() == ZR8_API_BUFFER_STATUS_SUCCESS) {
        for (U16 pid : marked)
            addAll(pid);
    } else {
        // First source without a bitmap: the unlocked drives whose own permission says no.
        for (U16 i = 0; i < refCount(unlocked); ++i) {
            bool allowed = false;
            PhysicalDevice* pd = importCandidate(pds, refPid(unlocked, i), &allowed, &status);
            if (pd && !allowed && !isNonImportableDriveAdded(list, refPid(unlocked, i)))
                list->add(pd);
        }
        std::vector<U16> arrays;
        const ZrArrayView spanView = recordView(m_spanInfoPtr);
        const U16 nSpans = static_cast<U16>(spanView.count());
        auto spanAt = [&](U16 i) {
            ZR8_SPAN s;
            spanView.read(i, s);
            return s;
        };
        // Second source: arrays named by a span that belongs to no virtual drive. An index may be
        // pushed more than once, which does not matter because the vector is only tested for
        // membership.
        for (U16 i = 0; i < nSpans; ++i)
            if (spanAt(i).ldRef.zrDevRef.persistentId == 0xFFFF)
                arrays.push_back(spanAt(i).arrayRef.zrArrRef.index);
        const ZrArrayView paramView = recordView(m_ldParamInfoPtr);
        for (U32 p = 0; p < paramView.count(); ++p) {
            ZR8_LD_PARAMETERS e;
            paramView.read(p, e);
            if (e.ref.zrDevRef.persistentId >= 0xFFFF || e.state != 0)
                continue;
            // A virtual drive can have several spans, so the loop goes on after a match to collect
            // each of its arrays.
            for (U16 i = 0; i < nSpans; ++i)
                if (spanAt(i).ldRef.zrDevRef.persistentId == e.ref.zrDevRef.persistentId)
                    arrays.push_back(spanAt(i).arrayRef.zrArrRef.index);
        }
        const ZrArrayView mapView = recordView(m_arrayPdMapInfoPtr);
        // Leads from the collected arrays to their drives. If a span without a virtual drive names
        // array 3 and a map entry puts id 17 in array 3, drive 17 is added, provided it is among
        // the unlocked references. Missing members, with id 0xFFFF, are skipped.
        for (U32 m = 0; m < mapView.count(); ++m) {
            ZR8_ZRARRAY_PD_MAP e;
            mapView.read(m, e);
            const U16 pid = e.pdRef.zrDevRef.persistentId;
            if (pid >= 0xFFFF || !contains(arrays, e.arrayRef.zrArrRef.index))
                continue;
            for (U16 i = 0; i < refCount(unlocked); ++i)
                if (refPid(unlocked, i) == pid)
                    addAll(pid);
        }
    }
    // A drive that cannot be read is not left out unnoticed: the first
    // failed read is the answer.
    int unread = 0;
    // Has to run before the locked drives are added, because it labels everything in the list at
    // this point as not locked.
    for (U16 i = 0; i < list->getCount(); ++i) {
        json::Object row;
        status = list->get(i)->PdInfo(row);
        if (status != 0 && unread == 0)
            unread = status;
        if (status != 0 || row.Empty())
            continue;
        row["Locked"] = json::String("No");
        row["KeyId"] = json::String("-");
        rows.Insert(row);
    }
    for (U16 r = 0; r < refCount(locked); ++r) {
        const U16 pid = refPid(locked, r);
        for (U16 i = 0; pds && i < pds->getCount(); ++i) {
            PhysicalDevice* pd = pds->get(i);
            if (pidOf(pd) != pid)
                continue;
            // Added before its information is read, so a locked drive that cannot be read is still
            // in the list, though without a row.
            list->add(pd);
            json::Object row;
            status = pd->PdInfo(row);
            if (status != 0 && unread == 0)
                unread = status;
            // Moves on to another entry with the same id; the break further down ends the search
            // once one row has been made.
            if (status != 0 || row.Empty())
                continue;
            row["Locked"] = json::String("Yes");
            std::string keyId;
            ZR8_REF_ARRAY* matching = nullptr;  // the drive's cache keeps it
            // A key id that is empty or cannot be read shows as a dash and does not change the
            // returned status.
            const bool haveKey = pd->getKeyID(keyId, &matching) == 0 && !keyId.empty();
            row["KeyId"] = json::String(haveKey ? keyId : "-");
            rows.Insert(row);
            break;
        }
    }
    // Later reads overwrite status, so an early failure would be lost if unread did not take
    // precedence.
    return unread != 0 ? unread : status;
}

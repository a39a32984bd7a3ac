// The controller's enclosures as the drive data manager holds them: the five
// enclosure records read once per run, the enclosure list, drive and
// enclosure counts, and the multipath partner groups with their primary
// path (the member reached through the lowest controller receptacle).
#include <cstring>

#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "libmods/ZorLibAdapter/IssuePath.h"
#include "wire/ArrayWalk.h"

namespace {

constexpr U16 kNoId = 0xFFFF;

// A walk over a cached array record; the adapter hands over at least the
// bytes that header and count need.
template <typename A>
ZrArrayView viewOf(const A* arr)
{
    return recordView(arr);
}

U16 loadU16(const U8* p)
{
    U16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// One partner list: its count and ids, the count bounded by the element's
// stride.
struct PartnerList {
    U8 count = 0;
    const U8* ids = nullptr;
    U16 id(U8 i) const { return loadU16(ids + 2u * i); }
    bool holds(U16 pid) const
    {
        for (U8 i = 0; i < count; ++i)
            if (id(i) == pid)
                return true;
        return false;
    }
};

PartnerList partnerListAt(const ZrArrayView& v, U32 i)
{
    PartnerList l;
    const U8* e = v.element(i);
    const U32 stride = v.stride();
    if (!e || stride < offsetof(ZR8_ENCL_PARTNER_LIST, enclPartnerPersistentIds))
        return l;
    const U32 room = (stride - offsetof(ZR8_ENCL_PARTNER_LIST, enclPartnerPersistentIds)) / 2;
    l.count = static_cast<U8>(e[0] < room ? e[0] : room);
    l.ids = e + offsetof(ZR8_ENCL_PARTNER_LIST, enclPartnerPersistentIds);
    return l;
}

// One receptacle map entry: the enclosure and its receptacle indexes, the
// count bounded by the element's stride.
struct ReceptacleMap {
    U16 enclPid = kNoId;
    U8 count = 0;
    U8* indexes = nullptr;
};

ReceptacleMap receptacleMapAt(const ZrArrayView& v, U32 i)
{
    ReceptacleMap m;
    const U8* e = v.element(i);
    const U32 stride = v.stride();
    if (!e || stride < offsetof(ZR8_ENCL_RECEPTACLE_MAP, receptacleIndex))
        return m;
    const U32 room = stride - offsetof(ZR8_ENCL_RECEPTACLE_MAP, receptacleIndex);
    const U8 count = e[offsetof(ZR8_ENCL_RECEPTACLE_MAP, receptacleCount)];
    m.enclPid = loadU16(e);
    m.count = static_cast<U8>(count < room ? count : room);
    m.indexes = const_cast<U8*>(e + offsetof(ZR8_ENCL_RECEPTACLE_MAP, receptacleIndex));
    return m;
}

bool isVirtualWithoutSes(const ZR8_ENCL_INFO& e)
{
    return e.type == ZR8_ENCL_TYPE_VIRTUAL && e.enclSesPersistentId == kNoId;
}

bool contains(const ArrayList<U16>& list, U16 id)
{
    for (U16 i = 0; i < list.getCount(); ++i)
        if (list.get(i) == id)
            return true;
    return false;
}

int compareU8(const void* a, const void* b)
{
    return static_cast<int>(*static_cast<const U8*>(a)) - static_cast<int>(*static_cast<const U8*>(b));
}

} // namespace

void DriveDataManager::reloadEnclosureInfo()
{
    m_enclArrayInfo.reset();
    m_enclSlotMapArrayInfo.reset();
    m_enclPartnerListArrayInfo.reset();
    m_enclReceptacleMapArrayInfo.reset();
    m_enclOEMInfoArray.reset();
}

int DriveDataManager::getEnclosureInfo()
{
    DEBUG_LOG(3, "DriveDataManager::getEnclosureInfo Entering");
    if (m_enclArrayInfo && m_enclSlotMapArrayInfo && m_enclPartnerListArrayInfo && m_enclReceptacleMapArrayInfo &&
        m_enclOEMInfoArray)
        return 0;
    reloadEnclosureInfo();
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.s[0] = kNoId;
    ZR8_ENCL_INFO_ARRAY* encl = nullptr;
    ZR8_ENCL_SLOT_MAP_ARRAY* slots = nullptr;
    ZR8_ENCL_PARTNER_LIST_ARRAY* partners = nullptr;
    ZR8_ENCL_RECEPTACLE_MAP_ARRAY* receptacles = nullptr;
    ZR8_ENCL_OEM_INFO_ARRAY* oem = nullptr;
    const int status = static_cast<int>(ZorLIBFacade::getInstance()->getEnclInfo(
        static_cast<U32>(m_QuellonCtrlId), mbox, &encl, &slots, &partners, &receptacles, &oem));
    m_enclArrayInfo.adopt(encl);
    m_enclSlotMapArrayInfo.adopt(slots);
    m_enclPartnerListArrayInfo.adopt(partners);
    m_enclReceptacleMapArrayInfo.adopt(receptacles);
    m_enclOEMInfoArray.adopt(oem);
    if (status != 0)
        reloadEnclosureInfo();
    DEBUG_LOG(3, "DriveDataManager::getEnclosureInfo Exiting retVal:%d", status);
    return status;
}

U32 DriveDataManager::getEnclNumDrives(U32 enclPersistentId, const ZR8_ENCL_SLOT_MAP_ARRAY* enclSlotMapArrayInfo) const
{
    const ZrArrayView v = viewOf(enclSlotMapArrayInfo);
    U32 n = 0;
    for (U32 i = 0; i < v.count(); ++i) {
        ZR8_ENCL_SLOT_MAP s;
        v.read(i, s);
        if (s.enclPersistentId == enclPersistentId && s.pdPersistentId != kNoId)
            ++n;
    }
    return n;
}

int DriveDataManager::getAllEnclosureList(ArrayList<CLI_ENCL_INFO*>* cliEnclInfoList)
{
    DEBUG_LOG(3, "DriveDataManager::getAllEnclosureList Entering");
    const int status = getEnclosureInfo();
    if (status != 0)
        return status;
    const ZrArrayView v = viewOf(m_enclArrayInfo.get());
    for (U32 i = 0; i < v.count(); ++i) {
        ZR8_ENCL_INFO e;
        v.read(i, e);
        if (isVirtualWithoutSes(e))
            continue;
        CLI_ENCL_INFO* info = new CLI_ENCL_INFO();
        info->deviceId = e.enclPersistentId;
        info->enclSesDeviceId = e.enclSesPersistentId;
        info->slotCount = e.slotCount;
        info->psCount = e.psCount;
        info->fanCount = e.fanCount;
        info->tempSensorCount = e.tempSensorCount;
        info->alarmCount = e.alarmCount;
        info->SIMCount = e.SIMCount;
        info->isFault = e.isFault;
        info->type = e.type;
        info->enclLevel = e.enclLevel;
        info->subtype = e.subtype;
        const U32 drives = m_enclSlotMapArrayInfo ? getEnclNumDrives(e.enclPersistentId, m_enclSlotMapArrayInfo.get()) : 0;
        info->pdCount = drives >= kNoId ? 0 : static_cast<U16>(drives);
        info->elemMgmtType = e.elemMgmtType;
        info->enclState = e.enclState;
        if (cliEnclInfoList)
            cliEnclInfoList->add(info);
        else
            delete info;
    }
    DEBUG_LOG(3, "DriveDataManager::getAllEnclosureList Exiting");
    return 0;
}

int DriveDataManager::getEnclosureCount(U16* enclosureCount)
{
    const int status = getEnclosureInfo();
    if (status != 0)
        return status;
    bool virtualWithoutSes = false;
    const ZrArrayView v = viewOf(m_enclArrayInfo.get());
    for (U32 i = 0; i < v.count(); ++i) {
        ZR8_ENCL_INFO e;
        v.read(i, e);
        if (isVirtualWithoutSes(e))
            virtualWithoutSes = true;
    }
    if (m_enclPartnerListArrayInfo && enclosureCount) {
        // The count the controller claims, as far as its own list bears it out.
        if (!recordAvailableBelievable(m_enclPartnerListArrayInfo.get()))
            return ZlIssuePath::refuseAnswer(m_enclPartnerListArrayInfo.get());
        U16 n = m_enclPartnerListArrayInfo->arrayHeader.availableNumberOfElements;
        if (virtualWithoutSes && n > 0)
            --n;
        *enclosureCount = n;
    }
    return 0;
}

bool DriveDataManager::isEnclosureInMultipath(U16 enclPid)
{
    if (getEnclosureInfo() != 0 || !m_enclPartnerListArrayInfo)
        return false;
    const ZrArrayView v = viewOf(m_enclPartnerListArrayInfo.get());
    for (U32 i = 0; i < v.count(); ++i) {
        const PartnerList l = partnerListAt(v, i);
        if (l.count > 1 && l.holds(enclPid))
            return true;
    }
    return false;
}

int DriveDataManager::getEnclPartnerPersistentIds(U16 enclPid, U8* enclPersistentIdCount,
                                                  U16** enclPartnerPersistentIds)
{
    const ZrArrayView v = viewOf(m_enclPartnerListArrayInfo.get());
    for (U32 i = 0; i < v.count(); ++i) {
        const PartnerList l = partnerListAt(v, i);
        if (l.count <= 1 || !l.holds(enclPid))
            continue;
        U16* ids = new U16[l.count - 1];
        U8 n = 0;
        for (U8 k = 0; k < l.count; ++k)
            if (l.id(k) != enclPid && n < l.count - 1)
                ids[n++] = l.id(k);
        if (enclPersistentIdCount)
            *enclPersistentIdCount = n;
        if (enclPartnerPersistentIds)
            *enclPartnerPersistentIds = ids;
        else
            delete[] ids;
        return 0;
    }
    return 0;
}

int DriveDataManager::getEnclReceptacleIndex(U16 userEnclPid, U8* receptacleCount, U8** receptacleIndexes)
{
    const int status = getEnclosureInfo();
    if (status != 0)
        return status;
    const ZrArrayView v = viewOf(m_enclReceptacleMapArrayInfo.get());
    for (U32 i = 0; i < v.count(); ++i) {
        const ReceptacleMap m = receptacleMapAt(v, i);
        if (m.enclPid != userEnclPid)
            continue;
        if (receptacleCount)
            *receptacleCount = m.count;
        if (receptacleIndexes)
            *receptacleIndexes = m.indexes;
        break;
    }
    return 0;
}

int DriveDataManager::getEnclPidBasedOnReceptacleIndex(U8 userReceptacleIndex, ArrayList<U16>* enclIdList)
{
    const int status = getEnclosureInfo();
    if (status != 0)
        return status;
    const ZrArrayView v = viewOf(m_enclReceptacleMapArrayInfo.get());
    for (U32 i = 0; i < v.count(); ++i) {
        const ReceptacleMap m = receptacleMapAt(v, i);
        if (!isEnclosureInMultipath(m.enclPid))
            continue;
        for (U8 k = 0; k < m.count; ++k)
            if (m.indexes[k] == userReceptacleIndex && enclIdList)
                enclIdList->add(m.enclPid);
    }
    return 0;
}

int DriveDataManager::primaryCandidates(U16 enclPid, ArrayList<U16>& candidates)
{
    U8 partnerCount = 0;
    U16* partners = nullptr;
    const int status = getEnclPartnerPersistentIds(enclPid, &partnerCount, &partners);
    if (status != 0) {
        delete[] partners;
        return status;
    }
    ArrayList<U16> group(4);
    group.add(enclPid);
    for (U8 i = 0; i < partnerCount; ++i)
        group.add(partners[i]);
    delete[] partners;

    ArrayList<U8> receptacles(4);
    for (U16 g = 0; g < group.getCount(); ++g) {
        U8 count = 0;
        U8* indexes = nullptr;
        if (getEnclReceptacleIndex(group.get(g), &count, &indexes) != 0 || !indexes)
            continue;
        for (U8 k = 0; k < count; ++k)
            receptacles.add(indexes[k]);
    }
    receptacles.sort(&compareU8);
    for (U16 r = 0; r < receptacles.getCount(); ++r) {
        ArrayList<U16> reached(4);
        if (getEnclPidBasedOnReceptacleIndex(receptacles.get(r), &reached) != 0)
            continue;
        for (U16 k = 0; k < reached.getCount(); ++k) {
            const U16 id = reached.get(k);
            if (!contains(group, id))
                continue;
            if (!contains(candidates, id))
                candidates.add(id);
            break;
        }
    }
    // No receptacle known for any member: the partner list's order holds,
    // its first id being the primary path.
    if (candidates.getCount() == 0) {
        const ZrArrayView v = viewOf(m_enclPartnerListArrayInfo.get());
        for (U32 i = 0; i < v.count(); ++i) {
            const PartnerList l = partnerListAt(v, i);
            if (l.count <= 1 || !l.holds(enclPid))
                continue;
            for (U8 k = 0; k < l.count; ++k)
                if (!contains(candidates, l.id(k)))
                    candidates.add(l.id(k));
            break;
        }
    }
    return 0;
}

int DriveDataManager::getEnclPrimDevID(U16 enclPid, U16* primEnclID)
{
    if (!isEnclosureInMultipath(enclPid))
        return 0;
    ArrayList<U16> candidates(4);
    const int status = primaryCandidates(enclPid, candidates);
    if (status != 0)
        return status;
    if (candidates.getCount() > 0 && primEnclID)
        *primEnclID = candidates.get(0);
    return 0;
}

int DriveDataManager::checkEnclPartnerPersistentIdTable(U16 enclPid, bool* isDisplayable, std::string& enclPartPIDs)
{
    if (!isDisplayable)
        return -1;
    if (!isEnclosureInMultipath(enclPid))
        return 0;
    ArrayList<U16> candidates(4);
    const int status = primaryCandidates(enclPid, candidates);
    if (status != 0)
        return status;
    std::string text;
    for (U16 i = 0; i < candidates.getCount(); ++i) {
        if (candidates.get(i) == enclPid)
            continue;
        if (!text.empty())
            text += ", ";
        text += std::to_string(candidates.get(i));
    }
    if (candidates.getCount() > 0 && candidates.get(0) != enclPid)
        *isDisplayable = false;
    enclPartPIDs = text.empty() ? "-" : text;
    return 0;
}

// The SAS expander topology walk: the controller topology read once, SMP
// REPORT GENERAL (SAS-2) of every expander, the expander map and the
// enclosure expander map, and the controller ports for SMP requests to a
// zoned expander. Every record of the topology buffer is read only when it
// lies inside the buffer.
#include <cstring>

#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ByteOrder.h"
#include "wire/SmpOps.h"
#include "wire/ZlLibrary.h"

namespace {

// Reads the controller topology once and walks it outward, keeping two tables: expanderMapPtr
// lists each expander found per SAS address and IO unit port, and m_expanderMapPtr lists those
// tied to an enclosure. formExpanderTopology seeds the first table from the controller's phys,
// loads the enclosure path records, then runs lookupExpander over the table while that method may
// still append to it. The path records must be loaded before the lookups, which match device ids
// against them. populatePortNumber stands apart and works from the firmware's phy connection list.
constexpr U32 kControllerDeviceAt = 8;
constexpr U32 kPhyListOffsetField = 14;  // offsetToArrayHeader of controller and expander records
constexpr U32 kExpanderSasAddrField = 16;
constexpr U32 kSasDevicePidField = 12;
constexpr U32 kVirtualDevicePidField = 10;
constexpr U32 kPhyRecordBytes = 8;
constexpr U8 kEdgeExpander = 2;  // ZR8_SAS_DEVICE_TYPE_EDGE_EXPANDER

// The topology buffer with bounds-checked reads.
struct TopologyView {
    const U8* b;
    U32 size;
    // The sum is formed in 64 bits so that it cannot wrap: offset 0xFFFFFFFF plus 8 would become 7
    // in 32 bits and pass. The read methods below do not check, so has() must come first.
    bool has(U32 at, U32 bytes) const { return static_cast<U64>(at) + bytes <= size; }
    U8 u8(U32 at) const { return b[at]; }
    U16 u16(U32 at) const
    {
        U16 v;
        std::memcpy(&v, b + at, 2);
        return v;
    }
    U64 u64(U32 at) const
    {
        U64 v;
        std::memcpy(&v, b + at, 8);
        return v;
    }
    // One phy list: its records' count and stride, false when its header
    // lies outside the buffer.
    bool list(U32 at, U16* count, U16* stride) const
    {
        // Offset 0 means there is no list. The count is at byte 2 of the header and the stride at
        // byte 6.
        if (at == 0 || !has(at, sizeof(ZL8_ARRAY_HEADER_T)))
            return false;
        *count = u16(at + 2);
        *stride = u16(at + 6);
        // A shorter stride would make neighbouring 8-byte records overlap, and a stride of 0 would
        // read the same record again for every index.
        return *stride >= kPhyRecordBytes;
    }
};

// The buffer states its own size in bytes 4-7, and every later bounds check relies on that value.
// The pointer must not be null.
TopologyView viewOf(const U8* buffer)
{
    U32 size = 0;
    std::memcpy(&size, buffer + 4, 4);
    return TopologyView{buffer, size};
}

} // namespace

int DriveDataManager::readTopology()
{
    // The buffer stays in m_topologyInfo after the first success, so later calls send no request.
    // After a failure the member is still null and the next call tries again.
    if (m_topologyInfo)
        return 0;
    U8* buf = nullptr;
    const int status = ZorLIBFacade::getInstance()->getTopology(getQuellonCtrlId(), &buf);
    // A status of 0 with a null buffer also leaves m_topologyInfo null, yet 0 is returned. That is
    // why formExpanderTopology tests the pointer as well as the status.
    if (status == 0 && buf)
        m_topologyInfo = buf;
    else
        ZorLIBFacade::releaseAnswer(buf);
    DEBUG_LOG(3, "DriveDataManager::readTopology retCode:%d", status);
    return status;
}

// On success the caller owns *response and must delete it. On failure *response is left untouched,
// so the caller has to set it to null beforehand.
int DriveDataManager::getExpanderReportGeneralInfo(U64 sasAddr, _SMP_RESPONSE_REPORT_GENERAL_T** response)
{
    ZL8_SMP_PASSTHRU_T rec;
    std::memset(&rec, 0, sizeof rec);
    rec.SASAddress = sasAddr;
    rec.timeout = 0;
    rec.physicalPort = 0xFF;
    U8 request[4] = {smp::FRAME_REQUEST, smp::FN_REPORT_GENERAL, 0x50, 0x00};
    // The parentheses zero the response, so bytes the expander does not send read as 0;
    // createExpanderNode drops a response whose phy count is 0.
    _SMP_RESPONSE_REPORT_GENERAL_T* rsp = new _SMP_RESPONSE_REPORT_GENERAL_T();
    const int status = ZorLIBFacade::getInstance()->issueSMPPassthru(getQuellonCtrlId(), &rec, request, sizeof request,
                                                                      rsp->bytes, sizeof rsp->bytes);
    if (status == 0)
        *response = rsp;
    else
        delete rsp;
    DEBUG_LOG(4, "DriveDataManager::getExpanderReportGeneralInfo 0x%llx retCode:%d",
              static_cast<unsigned long long>(sasAddr), status);
    return status;
}

// Returns true when the pair is already in expanderMapPtr, so createExpanderNode takes true as a
// reason not to add. The same SAS address on another IO unit port counts as a separate expander.
bool DriveDataManager::canAddExpander(U64 sasAddr, U16 IOUnitPortNum) const
{
    for (U8 i = 0; i < expanderMapIndex; ++i)
        if (expanderMapPtr[i].sasAddr == sasAddr && expanderMapPtr[i].IOUnitPortNum == IOUnitPortNum)
            return true;
    return false;
}

// Searches the enclosure table, not the discovery table, so lookupExpander writes at most one row
// per address and port.
bool DriveDataManager::isExpanderAdded(U64 sasAddr, U16 IOUnitPortNum) const
{
    for (U8 i = 0; i < expanderCount; ++i)
        if (m_expanderMapPtr[i].sasAddr == sasAddr && m_expanderMapPtr[i].IOUnitPortNum == IOUnitPortNum)
            return true;
    return false;
}

// The first call for a pair adds an entry with visitedFlag 0, and a second call sets the flag to
// 1. lookupExpander calls this before it marks phys, because SetExpanderPhyVisited only changes
// entries that exist.
void DriveDataManager::SetExpanderVisited(U64 sasAddr, U16 IOUnitPortNum)
{
    for (size_t i = 0; i < m_expVisitList.size(); ++i) {
        if (m_expVisitList[i].sasAddrVisited == sasAddr && m_expVisitList[i].IOUnitPortNum == IOUnitPortNum) {
            m_expVisitList[i].visitedFlag = 1;
            return;
        }
    }
    // With 128 entries listed a new pair is dropped, and its phys then read as not visited.
    if (m_expVisitList.size() >= EXPANDER_MAP_MAX_ENTRIES)
        return;
    m_expVisitList.emplace_back();
    EXPANDER_VISITED_T& e = m_expVisitList.back();
    std::memset(&e, 0, sizeof e);
    e.sasAddrVisited = sasAddr;
    e.IOUnitPortNum = IOUnitPortNum;
}

// True only from the second registration on; a pair registered once is listed but still answers
// false.
bool DriveDataManager::IsExpVisited(U64 sasAddr, U16 IOUnitPortNum) const
{
    for (size_t i = 0; i < m_expVisitList.size(); ++i)
        if (m_expVisitList[i].sasAddrVisited == sasAddr && m_expVisitList[i].IOUnitPortNum == IOUnitPortNum)
            return m_expVisitList[i].visitedFlag == 1;
    return false;
}

// Does nothing for a pair that is not in the visit list or for a phy index past the phyVisited
// array.
void DriveDataManager::SetExpanderPhyVisited(U8 phyIdentifier, U64 sasAddr, U16 IOUnitPortNum)
{
    if (phyIdentifier >= EXPANDER_MAX_PHYS)
        return;
    for (size_t i = 0; i < m_expVisitList.size(); ++i)
        if (m_expVisitList[i].sasAddrVisited == sasAddr && m_expVisitList[i].IOUnitPortNum == IOUnitPortNum)
            m_expVisitList[i].phyVisited[phyIdentifier] = 1;
}

bool DriveDataManager::IsExpPhyVisited(U64 sasAddr, U8 phyId, U16 IOUnitPortNum) const
{
    if (phyId >= EXPANDER_MAX_PHYS)
        return false;
    for (size_t i = 0; i < m_expVisitList.size(); ++i)
        if (m_expVisitList[i].sasAddrVisited == sasAddr && m_expVisitList[i].IOUnitPortNum == IOUnitPortNum)
            return m_expVisitList[i].phyVisited[phyId] == 1;
    return false;
}

// Ignores both the port and visitedFlag: one registration through any port is enough, unlike
// IsExpVisited.
bool DriveDataManager::isExpanderVisited(U64 sasAddr) const
{
    for (size_t i = 0; i < m_expVisitList.size(); ++i)
        if (m_expVisitList[i].sasAddrVisited == sasAddr)
            return true;
    return false;
}

// Answers from m_pathInfoCache when the id was asked before, failures included. The cache keeps
// the pointer it hands out, so the caller must not release *array.
int DriveDataManager::getEnclPDInfo(U32 EnclPersistenId, ZR8_PD_PATH_INFO_ARRAY** array)
{
    for (const auto& e : m_pathInfoCache) {
        if (e.first == EnclPersistenId) {
            *array = e.second;
            // A null entry records an earlier failure or empty answer. The repeated call gives -1,
            // while the first one returned the firmware status if there was one.
            return e.second ? 0 : -1;
        }
    }
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.s[0] = static_cast<U16>(EnclPersistenId);
    ZR8_PD_PATH_INFO_ARRAY* paths = nullptr;
    const int status = static_cast<int>(ZorLIBFacade::getInstance()->getDriveInfo(
        static_cast<U32>(getQuellonCtrlId()), mbox, nullptr, nullptr, nullptr, nullptr, &paths, nullptr, nullptr,
        nullptr));
    if (status != 0) {
        ZorLIBFacade::releaseAnswer(paths);
        paths = nullptr;
    }
    // Stored even when null, so a failing enclosure is asked only once.
    m_pathInfoCache.emplace_back(static_cast<U16>(EnclPersistenId), paths);
    if (status == 0)
        *array = paths;
    DEBUG_LOG(4, "DriveDataManager::getEnclPDInfo %u retCode:%d", EnclPersistenId, status);
    // Success without a record array is turned into -1, so a return of 0 means that *array is set.
    return status == 0 && !paths ? -1 : status;
}

// Collects the path arrays that isValidEnclosureSESPersistentId searches. The result is the status
// of the last enclosure asked, so an earlier failure can be hidden by a later success.
int DriveDataManager::saveEnclosureDriveInformation()
{
    int status = getEnclosureInfo();
    if (status != 0)
        return status;
    const ZR8_ENCL_INFO_ARRAY* encl = enclInfo();
    if (!encl)
        return 0;
    if (!enclPdPathInfoArrList)
        enclPdPathInfoArrList = new ArrayList<ZR8_PD_PATH_INFO_ARRAY*>(4);
    if (m_enclDriveInfoSaved)
        return 0;
    // Set before the loop, so the requests are made once even if some fail, and no array enters
    // the list twice through a second call.
    m_enclDriveInfoSaved = true;
    const U8* base = reinterpret_cast<const U8*>(encl);
    const U16 stride = encl->arrayHeader.sizeOfEachElementInBytes;
    // Records are placed by the firmware's stride, which may exceed the local struct. A smaller
    // stride skips the loop, since copying a whole struct would run past the record.
    for (U16 i = 0; i < zrArrayPlaced(encl->arrayHeader) && stride >= sizeof(ZR8_ENCL_INFO); ++i) {
        ZR8_ENCL_INFO e;
        std::memcpy(&e, base + sizeof(ZR8_ARRAY_HEADER) + static_cast<size_t>(i) * stride, sizeof e);
        if (e.enclSesPersistentId == 0xFFFF)
            continue;  // no SES device, no path record
        ZR8_PD_PATH_INFO_ARRAY* paths = nullptr;
        status = getEnclPDInfo(e.enclSesPersistentId, &paths);
        if (status == 0 && paths)
            enclPdPathInfoArrList->add(paths);
    }
    return status;
}

// Finds the enclosure for a device id in two steps: first a valid path record with that persistent
// id, then an expander already tied with the same logical id and port. The second step lets
// another expander of one enclosure take over its enclId. *enclPersistentId is written only when
// true is returned.
bool DriveDataManager::isValidEnclosureSESPersistentId(U16 tempSespersistentId, U16* enclPersistentId, U64 enLogID,
                                                       U16 IOUnitPort)
{
    if (enclPdPathInfoArrList && enclPdPathInfoArrList->getCount() > 0) {
        for (U16 a = 0; a < enclPdPathInfoArrList->getCount(); ++a) {
            const ZR8_PD_PATH_INFO_ARRAY* arr = (*enclPdPathInfoArrList)[a];
            const U16 stride = arr->arrayHeader.sizeOfEachElementInBytes;
            const U16 placed = arr->arrayHeader.numberOfArrayElements;
            const U8* base = reinterpret_cast<const U8*>(arr);
            for (U16 k = 0; k < arr->arrayHeader.availableNumberOfElements && k < placed && stride >= 16; ++k) {
                ZR8_PD_PATH_INFO p;
                std::memcpy(&p, base + sizeof(ZR8_ARRAY_HEADER) + static_cast<size_t>(k) * stride, sizeof p);
                if (p.isPathInfoValid() && p.persistentId == tempSespersistentId) {
                    *enclPersistentId = p.enclPersistentId;
                    return true;
                }
            }
        }
    }
    for (U8 i = 0; i < expanderCount; ++i) {
        if (m_expanderMapPtr[i].enclLogID == enLogID && m_expanderMapPtr[i].IOUnitPortNum == IOUnitPort) {
            *enclPersistentId = m_expanderMapPtr[i].enclId;
            return true;
        }
    }
    return false;
}

// Adds an attached expander to expanderMapPtr if it answers REPORT GENERAL with at least one phy.
// It returns 0 even when nothing is added, so one silent expander does not stop the walk.
int DriveDataManager::createExpanderNode(U16 attachedDeviceOffset, U16 IOUnitPortNum)
{
    const TopologyView t = viewOf(m_topologyInfo);
    if (attachedDeviceOffset == 0 || !t.has(attachedDeviceOffset, sizeof(ZL8_TOPOLOGY_EXPANDER_DEVICE_T)))
        return 0;
    const U64 sasAddr = t.u64(attachedDeviceOffset + kExpanderSasAddrField);
    _SMP_RESPONSE_REPORT_GENERAL_T* rsp = nullptr;
    const int status = getExpanderReportGeneralInfo(sasAddr, &rsp);
    // Several phys can lead to the same expander, so duplicates are expected here. The entry limit
    // of 128 also keeps the U8 loop counters over this table from wrapping.
    if (status != 0 || !rsp || rsp->bytes[9] == 0 || canAddExpander(sasAddr, IOUnitPortNum) ||
        expanderMapIndex >= EXPANDER_MAP_MAX_ENTRIES) {
        delete rsp;
        return 0;
    }
    SAS_ADDRESS_ENCLID_MAP& m = expanderMapPtr[expanderMapIndex];
    std::memset(&m, 0, sizeof m);
    m.numPhys = rsp->bytes[9];
    m.sasAddr = sasAddr;
    m.offsetToArrayHeader = t.u16(attachedDeviceOffset + kPhyListOffsetField);
    m.zoningEnabled = rsp->bytes[36] & 0x01;
    m.IOUnitPortNum = IOUnitPortNum;
    // The logical id arrives big-endian and is stored in host order, the form in which
    // isValidEnclosureSESPersistentId compares it.
    swapBytes(rsp->bytes + 12, &m.enclLogID, sizeof m.enclLogID);
    ++expanderMapIndex;
    delete rsp;
    return 0;
}

// Examines the phys of one expander: attached expanders go to createExpanderNode, and an attached
// SAS, SATA or virtual device may tie this expander to its enclosure.
int DriveDataManager::lookupExpander(U16 offsetToArrayHeader, U16 numPhys, U64 sasAddr, U16 IOUnitPortNum,
                                     U64 enLogID)
{
    SetExpanderVisited(sasAddr, IOUnitPortNum);
    const TopologyView t = viewOf(m_topologyInfo);
    U16 count = 0, stride = 0;
    if (!t.list(offsetToArrayHeader, &count, &stride))
        return 0;
    U8 zoning = 0;
    for (U8 i = 0; i < expanderMapIndex; ++i)
        if (expanderMapPtr[i].sasAddr == sasAddr && expanderMapPtr[i].IOUnitPortNum == IOUnitPortNum)
            zoning = expanderMapPtr[i].zoningEnabled;
    for (U16 k = 0; k < count && k < EXPANDER_MAX_PHYS; ++k) {
        const U32 at = offsetToArrayHeader + sizeof(ZL8_ARRAY_HEADER_T) + static_cast<U32>(k) * stride;
        // Offsets grow with k, so once one record falls outside the buffer the later ones do too.
        if (!t.has(at, kPhyRecordBytes))
            break;
        if (IsExpPhyVisited(sasAddr, static_cast<U8>(k), IOUnitPortNum))
            continue;
        SetExpanderPhyVisited(static_cast<U8>(k), sasAddr, IOUnitPortNum);
        // In a phy record byte 0 is passed on as the IO unit port, byte 4 is the attached device
        // type and bytes 6-7 are the offset of the device record.
        const U8 type = t.u8(at + 4);
        const U16 device = t.u16(at + 6);
        // Stays 0 for expanders, other types and device records outside the buffer, which then
        // skip the enclosure match. Otherwise it is the offset of the persistent id, at byte 12 of
        // a SAS/SATA record or byte 10 of a virtual one.
        U32 pidField = 0;
        if (type == ZL8_SAS_SATA_DEVICE && device != 0 && t.has(device, sizeof(ZL8_TOPOLOGY_SAS_SATA_DEVICE_T)))
            pidField = device + kSasDevicePidField;
        else if (type == ZL8_VIRTUAL_DEVICE && device != 0 && t.has(device, sizeof(ZL8_TOPOLOGY_VIRTUAL_DEVICE_T)))
            pidField = device + kVirtualDevicePidField;
        else if (type == ZL8_SAS_EXPANDER_DEVICE)
            createExpanderNode(device, t.u8(at));
        if (pidField == 0)
            continue;
        const U16 pid = t.u16(pidField);
        U16 enclId = 0xFFFF;
        // The first phy that matches ties the expander. The loop still goes on afterwards, because
        // later phys may lead to further expanders.
        if (!isValidEnclosureSESPersistentId(pid, &enclId, enLogID, IOUnitPortNum) ||
            isExpanderAdded(sasAddr, IOUnitPortNum) || expanderCount >= EXPANDER_MAP_MAX_ENTRIES)
            continue;
        SAS_ADDRESS_ENCLID_MAP& m = m_expanderMapPtr[expanderCount++];
        std::memset(&m, 0, sizeof m);
        m.numPhys = numPhys;
        m.sasAddr = sasAddr;
        m.enclId = enclId;
        m.enclSesId = pid;
        m.IOUnitPortNum = IOUnitPortNum;
        m.enclLogID = enLogID;
        m.zoningEnabled = zoning;
    }
    return 0;
}

int DriveDataManager::formExpanderTopology()
{
    DEBUG_LOG(3, "DriveDataManager::formExpanderTopology Entering");
    int status = readTopology();
    if (status != 0 || !m_topologyInfo) {
        DEBUG_LOG(3, "DriveDataManager::formExpanderTopology Exiting retCode:%d", status);
        return status;
    }
    // Both tables and their counts restart together, since the duplicate checks search only up to
    // the counts.
    std::memset(expanderMapPtr, 0, sizeof expanderMapPtr);
    std::memset(m_expanderMapPtr, 0, sizeof m_expanderMapPtr);
    expanderMapIndex = 0;
    expanderCount = 0;
    const TopologyView t = viewOf(m_topologyInfo);
    U16 count = 0, stride = 0;
    if (t.has(kControllerDeviceAt, sizeof(ZL8_TOPOLOGY_CONTROLLER_DEVICE_T))) {
        const U16 list = t.u16(kControllerDeviceAt + kPhyListOffsetField);
        if (t.list(list, &count, &stride)) {
            for (U16 k = 0; k < count; ++k) {
                const U32 at = list + sizeof(ZL8_ARRAY_HEADER_T) + static_cast<U32>(k) * stride;
                if (!t.has(at, kPhyRecordBytes))
                    break;
                if (t.u8(at + 4) == ZL8_SAS_EXPANDER_DEVICE)
                    createExpanderNode(t.u16(at + 6), t.u8(at));
            }
        }
    }
    // The status is not used: without path records the walk still fills expanderMapPtr, but
    // lookupExpander finds no enclosure to tie.
    saveEnclosureDriveInformation();
    // expanderMapIndex is read anew on each turn, so expanders appended by lookupExpander are
    // walked too. If the controller shows only A and A leads to B, the count goes from 1 to 2
    // during j = 0 and B is handled at j = 1.
    for (U8 j = 0; j < expanderMapIndex; ++j) {
        const SAS_ADDRESS_ENCLID_MAP e = expanderMapPtr[j];
        if (!IsExpVisited(e.sasAddr, e.IOUnitPortNum))
            lookupExpander(e.offsetToArrayHeader, e.numPhys, e.sasAddr, e.IOUnitPortNum, e.enclLogID);
    }
    DEBUG_LOG(3, "DriveDataManager::formExpanderTopology Exiting expanders %u tied %u", expanderMapIndex,
              expanderCount);
    return status;
}

// Writes up to four distinct port numbers into sasPortNumber, which must have room for four. A
// return of 0 does not mean that a port was found.
int DriveDataManager::populatePortNumber(U64 topologySasAddr, U8* sasPortNumber)
{
    ZR8_SAS_PHY_CONNECTION_ARRAY* arr = nullptr;
    const int status = ZorLIBFacade::getInstance()->getSASPhyConnectionsInfo(getQuellonCtrlId(), &arr);
    if (status != 0) {
        ZorLIBFacade::releaseAnswer(arr);
        return status;
    }
    const ZrArrayView view = recordView(arr);
    U8 written = 0;
    auto add = [&](U8 port) {
        // All four slots are compared, written or not, so the caller must preset them to a value
        // that is no real port. Phys on ports 0, 0, 1, 1 give 0 and 1.
        for (int i = 0; i < 4; ++i)
            if (sasPortNumber[i] == port)
                return;
        if (written < 4)
            sasPortNumber[written++] = port;
    };
    // The first pass accepts only edge expanders with the given SAS address. If it writes nothing,
    // the second pass takes the ports of any edge expander.
    for (int pass = 0; pass < 2; ++pass) {
        for (U32 i = 0; i < view.count() && view.stride() >= sizeof(ZR8_SAS_PHY_CONNECTION); ++i) {
            ZR8_SAS_PHY_CONNECTION c;
            view.read(i, c);
            if (c.attachedDevice.deviceType() != kEdgeExpander || !c.info.portNumberValid())
                continue;
            if (pass == 0 && c.attachedDevice.sasAddr != topologySasAddr)
                continue;
            add(c.sasPortNumber);
        }
        if (written > 0)
            break;
    }
    ZorLIBFacade::releaseAnswer(arr);
    return status;
}

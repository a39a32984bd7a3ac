// The enclosure table ("Enclosure List"), the slot map rows of one enclosure
// and the enclosure's standard INQUIRY (SPC-4).
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ArrayWalk.h"
#include "wire/ScsiOps.h"

namespace {

constexpr U8 kSubtypeSimple = 22;  // never fetched from the SES page
constexpr U8 kSubtypeZebUbm = 23;
constexpr U8 kCountNotReported = 255;
constexpr U16 kNoDrive = 0xFFFF;

// A count member: "-" after a failed fetch, the SES page's count when
// fetched, else the record's value or "-" for 255.
json::UnknownElement countOf(bool fetched, int fetchStatus, U16 fetchedValue, U16 recordValue, U16 notReported)
{
    if (fetched)
        return fetchStatus != 0 ? json::UnknownElement(json::String("-"))
                                : json::UnknownElement(json::Number(static_cast<int64_t>(fetchedValue)));
    if (recordValue == notReported)
        return json::UnknownElement(json::String("-"));
    return json::UnknownElement(json::Number(static_cast<int64_t>(recordValue)));
}

// Copies n bytes of an INQUIRY field, each non-printable byte a blank.
void printable(const U8* from, size_t n, char* to)
{
    for (size_t i = 0; i < n; ++i)
        to[i] = std::isprint(from[i]) ? static_cast<char>(from[i]) : ' ';
    to[n] = '\0';
}

} // namespace

int DriveDataManager::extractEnclInquiryData(const U8* inquiryData, ENCL_INQUIRY_DATA* enclInquiryData)
{
    printable(inquiryData + 8, 8, enclInquiryData->VendorID);
    printable(inquiryData + 16, 16, enclInquiryData->ProdID);
    printable(inquiryData + 32, 4, enclInquiryData->ProdRevLevel);
    printable(inquiryData + 36, 20, enclInquiryData->VendorSpecific);
    return 0;
}

int DriveDataManager::getEnclInquiryData(U8** stdInquiryData, U16 enclSesPersistentId)
{
    DEBUG_LOG(3, "DriveDataManager::getEnclInquiryData Entering %u", enclSesPersistentId);
    if (!stdInquiryData || !*stdInquiryData)
        return -1;
    for (const auto& kept : m_enclInquiries) {
        if (kept.first == enclSesPersistentId) {
            std::memcpy(*stdInquiryData, kept.second.data(), ENCL_INQUIRY_BYTES);
            return 0;
        }
    }
    ZL8_SCSI_PASSTHRU_T req;
    std::memset(&req, 0, sizeof req);
    req.lun = 0;
    req.timeout = 10;
    req.persistentId = enclSesPersistentId;
    req.cdbLength = 6;
    const U8 cdb[6] = {scsi::OP_INQUIRY, 0x00, 0x00, 0x00, ENCL_INQUIRY_BYTES, 0x00};
    std::memcpy(req.cdb, cdb, sizeof cdb);
    CLI_PT_DATA_BUF_T buf;
    std::memset(&buf, 0, sizeof buf);
    buf.address = reinterpret_cast<U64>(*stdInquiryData);
    buf.length = ENCL_INQUIRY_BYTES;
    buf.flags = 2;  // from the device
    const int status = ZorLIBFacade::getInstance()->issueSCSIPassthru(getQuellonCtrlId(), &req, &buf);
    if (status == 0)
        m_enclInquiries.emplace_back(enclSesPersistentId,
                                     std::vector<U8>(*stdInquiryData, *stdInquiryData + ENCL_INQUIRY_BYTES));
    DEBUG_LOG(3, "DriveDataManager::getEnclInquiryData Exiting retCode:%d", status);
    return status;
}

bool DriveDataManager::isEnclosureDeviceKnown(U16 deviceId)
{
    for (const auto& e : m_enclDevicesRead)
        if (e.first == deviceId)
            return e.second;
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.s[0] = deviceId;
    ZR8_PD_STATIC_INFO* st = nullptr;
    const int status = static_cast<int>(ZorLIBFacade::getInstance()->getDriveInfo(
        static_cast<U32>(getQuellonCtrlId()), mbox, &st, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    ZorLIBFacade::releaseAnswer(st);
    m_enclDevicesRead.emplace_back(deviceId, status == 0);
    return status == 0;
}

int DriveDataManager::getEnclArrData(CLI_ENCL_INFO* enclPtr, json::Array& enclArrData, std::string partPids)
{
    DEBUG_LOG(3, "DriveDataManager::getEnclArrData Entering");
    if (!enclPtr || !ConfigDataManager::getInstance(getController()))
        return -1;
    const bool multipath = isEnclosureInMultipath(enclPtr->deviceId);
    const U16 drives = static_cast<U16>(getEnclNumDrives(enclPtr->deviceId, enclSlotMap()));
    const bool faulty = enclPtr->enclState == ZR8_ENCL_STATE_FAULTY ||
                        (enclPtr->enclState == ZR8_ENCL_STATE_UNKNOWN && enclPtr->isFault);
    const bool slotMapGood =
        enclSlotMap() && enclSlotMap()->arrayHeader.info.status() == ZR8_API_BUFFER_STATUS_SUCCESS;
    const bool fetched = enclPtr->subtype != kSubtypeSimple && (faulty || !slotMapGood);
    U16 slots = 0, ps = 0, fans = 0, ts = 0, alms = 0, sims = 0;
    int fetchStatus = 0;
    if (fetched)
        fetchStatus = getFaultyEnclosureStatus(enclPtr->enclSesDeviceId, slots, ps, fans, ts, alms, sims);

    json::Object row;
    row["EID"] = json::Number(static_cast<int64_t>(enclPtr->deviceId));
    switch (enclPtr->enclState) {
    case ZR8_ENCL_STATE_OPTIMAL:
        row["State"] = json::String("OK");
        break;
    case ZR8_ENCL_STATE_FAULTY:
        row["State"] = json::String("Faulty");
        break;
    case ZR8_ENCL_STATE_NEEDS_ATTN:
        row["State"] = json::String("Need Attention");
        break;
    case ZR8_ENCL_STATE_UNKNOWN:
        row["State"] = json::String(enclPtr->isFault ? "Faulty" : "OK");
        break;
    default:
        break;  // no "State"
    }
    const char* deviceType = "Unknown";
    if (enclPtr->type == ZR8_ENCL_TYPE_SAS || enclPtr->type == ZR8_ENCL_MANAGED_PCIE_SWITCH)
        deviceType = "Enclosure";
    else if (enclPtr->type == ZR8_ENCL_TYPE_VIRTUAL)
        deviceType = enclPtr->subtype == kSubtypeZebUbm ? "Enclosure" : "Logical Enclosure";
    row["DeviceType"] = json::String(deviceType);
    row["Slots"] = countOf(fetched, fetchStatus, slots, enclPtr->slotCount, kCountNotReported);
    if (fetched)
        row["PD"] = json::String("-");
    else
        row["PD"] = json::Number(static_cast<int64_t>(drives));
    row["Partner-EID"] = json::String(partPids);
    row["Multipath"] = json::String(multipath ? "Yes" : "No");
    row["PS"] = countOf(fetched, fetchStatus, ps, enclPtr->psCount, kCountNotReported);
    row["Fans"] = countOf(fetched, fetchStatus, fans, enclPtr->fanCount, kCountNotReported);
    row["TSs"] = countOf(fetched, fetchStatus, ts, enclPtr->tempSensorCount, kCountNotReported);
    row["Alms"] = countOf(fetched, fetchStatus, alms, enclPtr->alarmCount, kCountNotReported);
    row["SIM"] = countOf(fetched, fetchStatus, sims, enclPtr->SIMCount, kCountNotReported);

    if (enclPtr->type == ZR8_ENCL_TYPE_UNKNOWN) {
        row["ProdID"] = json::String("NA");
    } else if (enclPtr->subtype == kSubtypeZebUbm) {
        row["ProdID"] = json::String("-");
    } else if (!isEnclosureDeviceKnown(enclPtr->deviceId)) {
        json::Object stat;
        enclDetailedErrStatus(enclPtr->deviceId, -1, cliMessageText(CLI_FAIL_GET_PHYSICAL_PD_INFO), stat, "CLI");
        arrStat.Insert(stat);
        // The answer is the status its row shows, so that a command failing
        // on it exits as that row says.
        DEBUG_LOG(3, "DriveDataManager::getEnclArrData Exiting retCode:-1");
        return -1;
    } else {
        std::string prod = "NA";
        if (enclPtr->enclSesDeviceId < 0xFFFF) {
            std::vector<U8> inq(ENCL_INQUIRY_BYTES, 0);
            U8* p = inq.data();
            if (getEnclInquiryData(&p, enclPtr->enclSesDeviceId) == 0) {
                ENCL_INQUIRY_DATA d;
                std::memset(&d, 0, sizeof d);
                extractEnclInquiryData(inq.data(), &d);
                prod = d.ProdID;
            }
        }
        row["ProdID"] = json::String(prod);
    }
    enclArrData.Insert(row);
    DEBUG_LOG(3, "DriveDataManager::getEnclArrData Exiting retCode:0");
    return 0;
}

int DriveDataManager::readBasicEnclInfo(json::Object& enclObjInfo)
{
    DEBUG_LOG(3, "DriveDataManager::readBasicEnclInfo Entering");
    ArrayList<CLI_ENCL_INFO*> list(4);
    if (getAllEnclosureList(&list) != 0)
        return 0;
    json::Array rows;
    // An enclosure whose row cannot be built is never silently absent: its
    // builder's failure row names it, and that status fails the section.
    int unread = 0;
    for (U16 i = 0; i < list.getCount(); ++i) {
        bool displayable = true;
        std::string partners = "-";
        checkEnclPartnerPersistentIdTable(list[i]->deviceId, &displayable, partners);
        if (displayable) {
            const int st = getEnclArrData(list[i], rows, partners);
            if (st != 0)
                unread = st;
        }
    }
    U16 count = 0;
    int status = getEnclosureCount(&count);
    if (status == 0)
        status = unread;
    if (!rows.Empty()) {
        enclObjInfo["Enclosures"] = json::Number(static_cast<int64_t>(count));
        enclObjInfo["Enclosure List"] = rows;
        enclObjInfo["Legacy Message"] = json::String(getEnclLegends());
    }
    for (U16 i = 0; i < list.getCount(); ++i)
        delete list[i];
    DEBUG_LOG(3, "DriveDataManager::readBasicEnclInfo Exiting retCode:%d", status);
    return status;
}

int DriveDataManager::getEnclSlotMapIDs(U16 enclPid, CLI_ENCL_INFO* enclInfo, json::Array& arrEnclSlotMap)
{
    const ZR8_ENCL_SLOT_MAP_ARRAY* map = enclSlotMap();
    if (!map)
        return 0;
    const U8 state = enclInfo ? enclInfo->enclState : 0;
    const U8* base = reinterpret_cast<const U8*>(map);
    const U16 stride = map->arrayHeader.sizeOfEachElementInBytes;
    for (U16 i = 0; i < zrArrayPlaced(map->arrayHeader) && stride >= sizeof(ZR8_ENCL_SLOT_MAP); ++i) {
        ZR8_ENCL_SLOT_MAP m;
        std::memcpy(&m, base + sizeof(ZR8_ARRAY_HEADER) + static_cast<size_t>(i) * stride, sizeof m);
        if (m.enclPersistentId != enclPid)
            continue;
        const U8 s = m.info.status();
        const char* text = "-";
        if (s == 0 && state == ZR8_ENCL_STATE_NEEDS_ATTN)
            text = "Faulty";
        else if (s == 1 || m.pdPersistentId != kNoDrive)
            text = "Good";
        else if (s == 2)
            text = "Bad";
        else if (s == 3)
            text = "NoAccess";
        json::Object o;
        o["EID"] = json::Number(static_cast<int64_t>(enclPid));
        o["SID"] = json::Number(static_cast<int64_t>(m.slot));
        o["SlotStatus"] = json::String(text);
        char pid[8];
        std::snprintf(pid, sizeof pid, "%d", m.pdPersistentId);
        o["PID"] = json::String(m.pdPersistentId != kNoDrive ? pid : "-");
        arrEnclSlotMap.Insert(o);
    }
    return 0;
}

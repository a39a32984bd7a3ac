// The enclosure properties block of "show all": identity, OEM members,
// serial number (SPC-4 INQUIRY VPD 0x00 and 0x80), port names, INQUIRY
// data, SAS addresses of the SES device's paths and the controller
// connectors through which the enclosure is reached.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/Enclosure/EnclPropertyTables.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ArrayWalk.h"
#include "wire/ByteOrder.h"
#include "wire/ScsiOps.h"

namespace {

constexpr U8 kNoReceptacle = 255;
constexpr U16 kNoDevice = 0xFFFF;
constexpr U8 kSubtypeGeneric = 1;
constexpr U8 kSubtypeZebUbm = 23;
constexpr size_t kPortTextMax = 49;
constexpr U32 kVpdListFirstBytes = 32;
constexpr U32 kMaxAllocation = 0xFFFF;
constexpr U8 kOemCtrl = 3;

// One receptacle of the controller's table.
struct Receptacle {
    bool found = false;
    char name[32] = {0};
    U8 location = 0;
    U8 type = 0;
    U8 id = 0;
};

int lookupReceptacle(CtrlDataManager* cdm, U8 index, Receptacle* r)
{
    if (!cdm)
        return -1;
    return cdm->getReceptacleInfo(index, &r->found, r->name, &r->location, &r->type, &r->id);
}

// Valid path records of a path array, bounded by the records placed.
std::vector<ZR8_PD_PATH_INFO> validPaths(const ZR8_PD_PATH_INFO_ARRAY* a)
{
    std::vector<ZR8_PD_PATH_INFO> out;
    if (!a)
        return out;
    const U16 stride = a->arrayHeader.sizeOfEachElementInBytes;
    const U8* base = reinterpret_cast<const U8*>(a);
    for (U16 k = 0; k < zrArrayPlaced(a->arrayHeader) && stride >= sizeof(ZR8_PD_PATH_INFO); ++k) {
        ZR8_PD_PATH_INFO p;
        std::memcpy(&p, base + sizeof(ZR8_ARRAY_HEADER) + static_cast<size_t>(k) * stride, sizeof p);
        if (p.isPathInfoValid())
            out.push_back(p);
    }
    return out;
}

// One INQUIRY with EVPD into a new zero-filled buffer of `bytes`.
int vpdPage(int ctrlId, U16 pid, U8 page, U32 bytes, std::vector<U8>& out)
{
    const U32 alloc = std::min(bytes, kMaxAllocation);
    out.assign(alloc, 0);
    ZL8_SCSI_PASSTHRU_T req;
    std::memset(&req, 0, sizeof req);
    req.lun = 0;
    req.timeout = 0;
    req.persistentId = pid;
    req.cdbLength = 6;
    req.cdb[0] = scsi::OP_INQUIRY;
    req.cdb[1] = scsi::INQUIRY_EVPD;
    req.cdb[2] = page;
    wire::storeBe16(req.cdb + 3, static_cast<U16>(alloc));
    CLI_PT_DATA_BUF_T buf;
    std::memset(&buf, 0, sizeof buf);
    buf.address = reinterpret_cast<U64>(out.data());
    buf.length = alloc;
    buf.flags = 2;
    return ZorLIBFacade::getInstance()->issueSCSIPassthru(ctrlId, &req, &buf);
}

} // namespace

void DriveDataManager::getConnectorTypeStr(U8 connectorType, char* connTypeStr)
{
    const char* t = enclCodeText(kConnectorTypeTexts, connectorType, nullptr);
    if (t)
        std::snprintf(connTypeStr, 100, "%s", t);
    else
        std::snprintf(connTypeStr, 100, "0x%x(Unknown)", connectorType);
}

int DriveDataManager::getEnclosureSerialNum(U16 enclSesPersistentId, U8** serialNum, U32* serialNumLength)
{
    DEBUG_LOG(3, "DriveDataManager::getEnclosureSerialNum Entering %u", enclSesPersistentId);
    std::vector<U8> list;
    int status = vpdPage(getQuellonCtrlId(), enclSesPersistentId, 0x00, kVpdListFirstBytes, list);
    if (status != 0)
        return status;
    U32 len = wire::loadBe16(list.data() + 2);
    if (len + 4 > kVpdListFirstBytes) {
        status = vpdPage(getQuellonCtrlId(), enclSesPersistentId, 0x00, len + 4, list);
        if (status != 0)
            return status;
        len = wire::loadBe16(list.data() + 2);
    }
    bool listed = false;
    for (U32 i = 4; i < len + 4 && i < list.size(); ++i)
        if (list[i] == 0x80)
            listed = true;
    if (!listed) {
        DEBUG_LOG(3, "DriveDataManager::getEnclosureSerialNum Exiting: no unit serial number page");
        return -1;
    }
    const U32 s = std::min<U32>(std::max<U32>(kVpdListFirstBytes, len), kMaxAllocation);
    std::vector<U8> page(s, 0);
    {
        ZL8_SCSI_PASSTHRU_T req;
        std::memset(&req, 0, sizeof req);
        req.persistentId = enclSesPersistentId;
        req.cdbLength = 6;
        req.cdb[0] = scsi::OP_INQUIRY;
        req.cdb[1] = scsi::INQUIRY_EVPD;
        req.cdb[2] = scsi::VPD_UNIT_SERIAL_NUMBER;
        wire::storeBe16(req.cdb + 3, static_cast<U16>(s - 4));
        CLI_PT_DATA_BUF_T buf;
        std::memset(&buf, 0, sizeof buf);
        buf.address = reinterpret_cast<U64>(page.data());
        buf.length = s;
        buf.flags = 2;
        status = ZorLIBFacade::getInstance()->issueSCSIPassthru(getQuellonCtrlId(), &req, &buf);
    }
    if (status == 0) {
        *serialNum = new U8[s];
        std::memcpy(*serialNum, page.data(), s);
        if (serialNumLength)
            *serialNumLength = s;
    }
    DEBUG_LOG(3, "DriveDataManager::getEnclosureSerialNum Exiting retCode:%d", status);
    return status;
}

int DriveDataManager::getEnclReceptacleInfo(U16 enclId, json::Array* receptacleArrObj)
{
    int status = getEnclosureInfo();
    if (status != 0)
        return status;
    const ZR8_ENCL_RECEPTACLE_MAP_ARRAY* maps = enclReceptacleMaps();
    if (!maps)
        return 0;
    CtrlDataManager* cdm = CtrlDataManager::getInstance(getController());
    std::vector<std::pair<U8, std::string>> seen;
    const U16 stride = maps->arrayHeader.sizeOfEachElementInBytes;
    const U8* base = reinterpret_cast<const U8*>(maps);
    for (U16 i = 0; i < zrArrayPlaced(maps->arrayHeader) && stride >= 7; ++i) {
        const U8* e = base + sizeof(ZR8_ARRAY_HEADER) + static_cast<size_t>(i) * stride;
        U16 pid;
        std::memcpy(&pid, e, 2);
        if (pid != enclId)
            continue;
        const U8 count = std::min<U8>(e[6], static_cast<U8>(stride - 7 < 255 ? stride - 7 : 255));
        for (U8 k = 0; k < count; ++k) {
            const U8 index = e[7 + k];
            if (index == kNoReceptacle)
                continue;
            Receptacle r;
            status = lookupReceptacle(cdm, index, &r);
            if (status != 0 || !r.found)
                continue;
            const std::string name = r.name;
            if (std::find(seen.begin(), seen.end(), std::make_pair(r.id, name)) != seen.end())
                continue;
            seen.emplace_back(r.id, name);
            json::Object o;
            o["ConnId"] = json::Number(static_cast<int64_t>(r.id));
            o["Name"] = json::String(name);
            o["Location"] = json::String(enclCodeText(kReceptacleLocationTexts, r.location, "Unknown"));
            char type[100];
            getConnectorTypeStr(r.type, type);
            o["Type"] = json::String(type);
            receptacleArrObj->Insert(o);
        }
    }
    return status;
}

int DriveDataManager::getEnclObjData(CLI_ENCL_INFO* enclPtr, json::Object& enclObjData)
{
    DEBUG_LOG(3, "DriveDataManager::getEnclObjData Entering");
    if (!enclPtr || !ConfigDataManager::getInstance(getController()))
        return -1;
    int status = getEnclosureInfo();
    if (status != 0)
        return status;
    ZR8_ENCL_INFO rec;
    std::memset(&rec, 0, sizeof rec);
    bool have = false;
    if (const ZR8_ENCL_INFO_ARRAY* a = enclInfo()) {
        const U16 stride = a->arrayHeader.sizeOfEachElementInBytes;
        for (U16 i = 0; i < zrArrayPlaced(a->arrayHeader) && stride >= sizeof rec && !have; ++i) {
            std::memcpy(&rec, reinterpret_cast<const U8*>(a) + sizeof(ZR8_ARRAY_HEADER) + static_cast<size_t>(i) * stride,
                        sizeof rec);
            have = rec.enclPersistentId == enclPtr->deviceId;
        }
    }
    if (!have)
        std::memset(&rec, 0, sizeof rec);

    json::Object info;
    U64 logical = 0;
    std::memcpy(&logical, rec.enclLogicalID, sizeof logical);
    char text[64];
    std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(logical));
    info["Logical ID"] = json::String(text);
    info["Type"] = json::String(enclCodeText(kEnclTypeTexts, rec.type, "Unknown"));
    if (rec.subtype != kSubtypeGeneric)
        info["SubType"] = json::String(enclCodeText(kEnclSubtypeTexts, rec.subtype, "Unknown"));
    info["Location"] = json::String(enclCodeText(kEnclLocationTexts, rec.proximity, "Unknown"));
    info["Position"] = json::Number(static_cast<int64_t>(rec.enclLevel));
    if (const ZR8_ENCL_OEM_INFO_ARRAY* oems = enclOemInfo()) {
        const U16 stride = oems->arrayHeader.sizeOfEachElementInBytes;
        for (U16 i = 0; i < zrArrayPlaced(oems->arrayHeader) && stride >= sizeof(ZR8_ENCL_OEM_INFO); ++i) {
            ZR8_ENCL_OEM_INFO o;
            std::memcpy(&o, reinterpret_cast<const U8*>(oems) + sizeof(ZR8_ARRAY_HEADER) + static_cast<size_t>(i) * stride,
                        sizeof o);
            if (o.enclPersistentId != enclPtr->deviceId)
                continue;
            const json::Number id(static_cast<int64_t>(o.id.boxNumber));
            if (o.capabilities.name()) {
                // The name may fill all 64 bytes without a NUL.
                char name[sizeof o.name + 1] = {0};
                std::memcpy(name, o.name, sizeof o.name);
                info["Name"] = json::String(name);
            }
            if (o.capabilities.boxNumber())
                info["Box"] = id;
            if (o.capabilities.backplaneId())
                info["Backplane Id"] = id;
            if (o.capabilities.bayId())
                info["Bay Id"] = id;
            if (o.capabilities.chassisId())
                info["Chassis Id"] = id;
            break;
        }
    }
    if (enclPtr->enclSesDeviceId < kNoDevice) {
        U8* page = nullptr;
        U32 bytes = 0;
        if (getEnclosureSerialNum(enclPtr->enclSesDeviceId, &page, &bytes) == 0 && page) {
            const U32 len = std::min<U32>(wire::loadBe16(page + 2), bytes > 4 ? bytes - 4 : 0);
            std::string serial;
            for (U32 i = 0; i < len && page[4 + i] != 0; ++i)
                serial += std::isprint(page[4 + i]) ? static_cast<char>(page[4 + i]) : ' ';
            if (!serial.empty())
                info["Enclosure Serial Number"] = json::String(serial);
        }
        delete[] page;
    }
    ZR8_PD_PATH_INFO_ARRAY* pathArr = nullptr;
    const bool pathsRead =
        enclPtr->enclSesDeviceId < kNoDevice && getEnclPDInfo(enclPtr->enclSesDeviceId, &pathArr) == 0 && pathArr;
    const std::vector<ZR8_PD_PATH_INFO> paths = pathsRead ? validPaths(pathArr) : std::vector<ZR8_PD_PATH_INFO>();
    if (getCtrlOEM() == kOemCtrl && pathsRead) {
        CtrlDataManager* cdm = CtrlDataManager::getInstance(getController());
        std::string port;
        for (const ZR8_PD_PATH_INFO& p : paths) {
            if (p.receptacleIndex == kNoReceptacle)
                continue;
            Receptacle r;
            if (lookupReceptacle(cdm, p.receptacleIndex, &r) != 0 || !r.found)
                continue;
            const std::string part = port.empty() ? std::string(r.name) + " " : "& " + std::string(r.name) + " ";
            if (!port.empty() && port.find(r.name) != std::string::npos)
                continue;
            if (port.size() + part.size() <= kPortTextMax)
                port += part;
        }
        if (!port.empty())
            info["Port Number"] = json::String(port);
    }

    json::Object props;
    props["Information"] = info;
    const bool noInquiry =
        (rec.type == ZR8_ENCL_TYPE_UNKNOWN && enclPtr->enclSesDeviceId == kNoDevice) || rec.subtype == kSubtypeZebUbm;
    if (!noInquiry) {
        std::vector<U8> inq(ENCL_INQUIRY_BYTES, 0);
        U8* p = inq.data();
        if (getEnclInquiryData(&p, enclPtr->enclSesDeviceId) == 0) {
            ENCL_INQUIRY_DATA d;
            std::memset(&d, 0, sizeof d);
            extractEnclInquiryData(inq.data(), &d);
            json::Object o;
            o["Vendor Id"] = json::String(d.VendorID);
            o["Product Id"] = json::String(d.ProdID);
            o["Product Revision Level"] = json::String(d.ProdRevLevel);
            std::string hex;
            for (int i = 0; i < 128; ++i) {
                char b[4];
                std::snprintf(b, sizeof b, "%02x ", inq[i]);
                hex += b;
            }
            o["Hex Data"] = json::String(hex, json::HexDump);
            props["Inquiry Data"] = o;
        }
    }
    if (!paths.empty()) {
        json::Array sas;
        for (const ZR8_PD_PATH_INFO& p : paths) {
            json::Object o;
            std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(p.uid));
            o["SAS address"] = json::String(text);
            sas.Insert(o);
        }
        props["EnclSasAddress"] = sas;
    }
    json::Array connectors;
    if (getEnclReceptacleInfo(enclPtr->deviceId, &connectors) == 0 && !connectors.Empty())
        props["Connector Information"] = connectors;
    std::snprintf(text, sizeof text, "Enclosure /c%d/e%d Properties", getQuellonCtrlId(), enclPtr->deviceId);
    enclObjData[text] = props;
    DEBUG_LOG(3, "DriveDataManager::getEnclObjData Exiting retCode:0");
    return 0;
}

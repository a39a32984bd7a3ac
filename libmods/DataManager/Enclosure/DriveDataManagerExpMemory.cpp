// Expander memory access and chip identification: vendor READ BUFFER /
// WRITE BUFFER commands to the expander's SES device (memory, region
// sizes), SMP REPORT MANUFACTURER INFORMATION (SAS-2) for the component id,
// and the family decision the expander diagnostics follow.
#include <cstring>
#include <unistd.h>
#include <vector>

#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "wire/ExpanderRegisters.h"
#include "libmods/DataManager/Enclosure/ExpanderTables.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ByteOrder.h"
#include "wire/ExpanderRecords.h"
#include "source/common/inc/zlos.h"

namespace {

constexpr U16 kBufferTimeout = 10;
constexpr U8 kFromDevice = 2;
constexpr U8 kToDevice = 1;
constexpr U32 kMaxMemoryAccess = 0xFFFF;

constexpr U8 kVirtualSesSubtype = 23;

// Regions whose size halves on a gen 4 expander with boot flash ECC.
const U8 kEccRegions[] = {0xE0, 0xE1, 0xE2, 0x80, 0x81, 0x82, 0x00};

bool inList(const U32* ids, size_t n, U32 id)
{
    for (size_t i = 0; i < n; ++i)
        if (ids[i] == id)
            return true;
    return false;
}

void sleepMs(U32 ms) { pauseInMs(ms); }
DriveDataManager::Sleeper g_sleeper = sleepMs;

// The memory read / write CDB: 32-bit address at 3-6, 16-bit length at 7-8.
void memoryCdb(U8* cdb, U8 op, U32 address, U32 size)
{
    std::memset(cdb, 0, 10);
    cdb[0] = op;
    cdb[1] = expreg::MODE_VENDOR;
    cdb[2] = expreg::BUFFER_MEMORY;
    wire::storeBe32(cdb + 3, address);
    wire::storeBe16(cdb + 7, static_cast<U16>(size));
}

} // namespace

void DriveDataManager::setExpanderSleeper(Sleeper sleeper) { g_sleeper = sleeper ? sleeper : sleepMs; }
void DriveDataManager::expanderSleep(U32 ms) { g_sleeper(ms); }

int DriveDataManager::expBufferCommand(U16 enclSesPersistentId, const U8* cdb, U8* data, U32 length, bool toDevice)
{
    ZL8_SCSI_PASSTHRU_T req;
    std::memset(&req, 0, sizeof req);
    req.cdbLength = 10;
    req.lun = 0;
    req.persistentId = enclSesPersistentId;
    req.timeout = kBufferTimeout;
    std::memcpy(req.cdb, cdb, 10);
    CLI_PT_DATA_BUF_T buf;
    std::memset(&buf, 0, sizeof buf);
    buf.address = reinterpret_cast<U64>(data);
    buf.length = length;
    buf.flags = toDevice ? kToDevice : kFromDevice;
    const int status = ZorLIBFacade::getInstance()->issueSCSIPassthru(getQuellonCtrlId(), &req, &buf);
    DEBUG_LOG(4, "DriveDataManager::expBufferCommand %02X %02X %02X length %u retCode:%d", cdb[0], cdb[1], cdb[2],
              length, status);
    return status;
}

int DriveDataManager::expMemoryRead32(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes)
{
    if (!PtrValue || SizeInBytes == 0 || SizeInBytes > kMaxMemoryAccess)
        return -1;
    U8 cdb[10];
    memoryCdb(cdb, expreg::READ_BUFFER, Address, SizeInBytes);
    std::vector<U8> buf(SizeInBytes, 0);
    const int status = expBufferCommand(enclSesPersistentId, cdb, buf.data(), SizeInBytes, false);
    if (status == 0)
        std::memcpy(PtrValue, buf.data(), SizeInBytes);
    return status;
}

int DriveDataManager::expMemoryWrite32(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes)
{
    if (!PtrValue || SizeInBytes == 0 || SizeInBytes > kMaxMemoryAccess)
        return -1;
    U8 cdb[10];
    memoryCdb(cdb, expreg::WRITE_BUFFER, Address, SizeInBytes);
    std::vector<U8> buf(SizeInBytes, 0);
    std::memcpy(buf.data(), PtrValue, SizeInBytes);
    return expBufferCommand(enclSesPersistentId, cdb, buf.data(), SizeInBytes, true);
}

int DriveDataManager::expMemoryRead16(U16, U32, U32*, U32) { return -1; }
int DriveDataManager::expMemoryRead8(U16, U32, U32*, U32) { return -1; }
int DriveDataManager::expMemoryWrite16(U16, U32, U32*, U32) { return -1; }
int DriveDataManager::expMemoryWrite8(U16, U32, U32*, U32) { return -1; }

int DriveDataManager::corvantaScsiMemoryRead(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes)
{
    if (SizeInBytes % 4 == 0)
        return expMemoryRead32(enclSesPersistentId, Address, PtrValue, SizeInBytes);
    if (SizeInBytes % 2 != 0)
        return expMemoryRead8(enclSesPersistentId, Address, PtrValue, SizeInBytes);
    return expMemoryRead16(enclSesPersistentId, Address, PtrValue, SizeInBytes);
}

int DriveDataManager::corvantaScsiMemoryWrite(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes)
{
    if (SizeInBytes % 2 != 0)
        return expMemoryWrite8(enclSesPersistentId, Address, PtrValue, SizeInBytes);
    if (SizeInBytes % 4 != 0)
        return expMemoryWrite16(enclSesPersistentId, Address, PtrValue, SizeInBytes);
    if (!PtrValue || SizeInBytes == 0)
        return -1;
    for (U32 i = 0; i < SizeInBytes / 4; ++i) {
        const int status = expMemoryWrite32(enclSesPersistentId, Address + 4 * i, PtrValue + i, 4);
        if (status != 0)
            return status;
    }
    return 0;
}

int DriveDataManager::getComponentId(U16 enclSesPersistentId, U32* deviceId, U32 Address, U32 SizeInBytes)
{
    return corvantaScsiMemoryRead(enclSesPersistentId, Address, deviceId, SizeInBytes);
}

U32 DriveDataManager::SWAB4(U32 v)
{
    return ((v & 0xFFu) << 24) | ((v & 0xFF00u) << 8) | ((v >> 8) & 0xFF00u) | (v >> 24);
}

int DriveDataManager::getExpSasAddress(U16 enclId, U64* sasAddr)
{
    for (U8 i = 0; i < expanderCount; ++i)
        if (m_expanderMapPtr[i].enclId == enclId) {
            *sasAddr = m_expanderMapPtr[i].sasAddr;
            return 0;
        }
    return -1;
}

int DriveDataManager::getNumberOfPhysCount(U16 enclId, U32* numPhys)
{
    for (U8 i = 0; i < expanderCount; ++i)
        if (m_expanderMapPtr[i].enclId == enclId) {
            *numPhys = m_expanderMapPtr[i].numPhys;
            return 0;
        }
    return -1;
}

int DriveDataManager::getExpComponentIDonSMPInterface(U16 enclId, U32* componentId, U8* ComponentRevLevel)
{
    U64 sas = 0;
    if (getExpSasAddress(enclId, &sas) != 0)
        return -1;
    ZL8_SMP_PASSTHRU_T rec;
    std::memset(&rec, 0, sizeof rec);
    rec.SASAddress = sas;
    rec.physicalPort = 0xFF;
    rec.timeout = 0;
    U8 request[4] = {0x40, 0x01, 0x00, 0x00};  // REPORT MANUFACTURER INFORMATION
    U8 response[sizeof(SMP_REPORT_MANUFACTURER_INFO_RESPONSE)] = {};
    const int status = ZorLIBFacade::getInstance()->issueSMPPassthru(getQuellonCtrlId(), &rec, request,
                                                                      sizeof request, response, sizeof response);
    if (status != 0)
        return status;
    SMP_REPORT_MANUFACTURER_INFO_RESPONSE info;
    std::memcpy(&info, response, sizeof info);
    if (info.FunctionResult != 0 || info.Function == 0)
        return -1;
    *componentId = wire::loadBe16(info.ComponentId);
    *ComponentRevLevel = info.ComponentRevisionLevel;
    return status;
}

int DriveDataManager::isTavrinDeviceIdSupported(U32 id)
{
    return inList(expander::kTavrinIds, 4, id) ? 0 : -1;
}

int DriveDataManager::isKorDeviceIdSupported(U32 id)
{
    return inList(expander::kKoraxIds, 12, id) ? 0 : -1;
}

int DriveDataManager::isKorDeviceIdisGen3_5(U32 id)
{
    return inList(expander::kKoraxGen35Ids, 6, id) ? 0 : -1;
}

int DriveDataManager::isEnclSupported(U16 enclId, U8 type, U8 subType, U16 enclSesPersistentId, U8* gen4,
                                      U8* gen3_5)
{
    const bool qualifies = type == ZR8_ENCL_TYPE_SAS || type == ZR8_ENCL_MANAGED_PCIE_SWITCH ||
                           (type == ZR8_ENCL_TYPE_VIRTUAL && subType == kVirtualSesSubtype);
    if (!qualifies)
        return -1;
    U32 id = 0;
    U8 rev = 0;
    if (getExpComponentIDonSMPInterface(enclId, &id, &rev) == 0) {
        if (isTavrinDeviceIdSupported(id) == 0) {
            *gen4 = 1;
            return 0;
        }
        if (isKorDeviceIdSupported(id) == 0) {
            if (isKorDeviceIdisGen3_5(id) == 0)
                *gen3_5 = 1;
            return 0;
        }
    }
    U32 reg = 0;
    if (getComponentId(enclSesPersistentId, &reg, expreg::TAVRIN_COMPONENT_ID, 4) == 0 &&
        isTavrinDeviceIdSupported(reg >> 16) == 0) {
        *gen4 = 1;
        return 0;
    }
    reg = 0;
    if (getComponentId(enclSesPersistentId, &reg, expreg::KOR_COMPONENT_ID, 4) != 0)
        return -1;
    if (isKorDeviceIdSupported(reg >> 16) != 0) {
        *gen3_5 = 2;
        return -1;
    }
    *gen4 = 0;
    *gen3_5 = isKorDeviceIdisGen3_5(reg >> 16) == 0 ? 1 : 0;
    return 0;
}

bool DriveDataManager::tavriniPowerOnSenseIsECCEnabled(U16 enclSesPersistentId)
{
    U32 v = 0;
    if (corvantaScsiMemoryRead(enclSesPersistentId, expreg::TAVRIN_POWER_ON_SENSE, &v, 4) != 0)
        return false;
    return (v & expreg::TAVRIN_ECC_ENABLED) != 0;
}

int DriveDataManager::tavriniSGGetPhysicalECCRegionSize(U16 enclSesPersistentId, U8 BufferID, U32* PtrSize)
{
    bool ecc = false;
    for (U8 r : kEccRegions)
        if (r == BufferID)
            ecc = true;
    if (ecc && tavriniPowerOnSenseIsECCEnabled(enclSesPersistentId))
        *PtrSize >>= 1;
    return 0;
}

int DriveDataManager::getRegionSize(U16 enclSesPersistentId, U32* regionSize, U8 BufferId, U8 gen4)
{
    U8 cdb[10] = {expreg::READ_BUFFER, expreg::MODE_REGION_SIZE, BufferId, 0, 0, 0, 0, 0, 4, 0};
    U8 answer[4] = {};
    const int status = expBufferCommand(enclSesPersistentId, cdb, answer, sizeof answer, false);
    if (status != 0)
        return status;
    U32 size = wire::loadBe32(answer);
    if (gen4)
        tavriniSGGetPhysicalECCRegionSize(enclSesPersistentId, BufferId, &size);
    *regionSize = size;
    return status;
}

// SES enclosure status pages (SES-3 Configuration page 1 and Enclosure
// Status page 2), read with SPC RECEIVE DIAGNOSTIC RESULTS through the
// controller's SCSI pass-through to the enclosure's SES device.
#include <algorithm>
#include <cstring>
#include <vector>

#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/Enclosure/EnclStatusTables.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ByteOrder.h"
#include "wire/ScsiOps.h"
#include "wire/SesPages.h"

namespace {

constexpr U32 kEnclosureDescriptorListStart = 8;  // page byte of the first enclosure descriptor
constexpr U32 kPrimaryHeaderCountByte = 10;       // the primary descriptor's NUMBER OF TYPE DESCRIPTOR HEADERS
constexpr U32 kTypeHeaderBytes = 4;
constexpr U32 kStatusElementBytes = 4;
constexpr U8 kElementStatusCodeMask = ses::STATUS_CODE_MASK;

// Byte `at` of the held page, 0 past it.
U8 pageByte(const _ENCL_CONFIG_T* c, U32 at)
{
    return at < SES_CONFIG_PAGE_BYTES ? c->page[at] : 0;
}

// Page offset of type descriptor header h, or 0 when it lies past the page.
U32 typeHeaderAt(const _ENCL_CONFIG_T* c, U32 h)
{
    const U64 at = static_cast<U64>(c->typeDsrptHdrOffset) + kEnclosureDescriptorListStart + kTypeHeaderBytes * h;
    return at + kTypeHeaderBytes <= SES_CONFIG_PAGE_BYTES ? static_cast<U32>(at) : 0;
}

} // namespace

int enclStatusEntryIndex(const _ENCL_STATUS_EX_T& st, U8 type, U32 i)
{
    if (type < 1 || type > SES_ELMT_TYPE_COUNT)
        return -1;
    U32 index = i;
    for (U8 t = 1; t < type; ++t)
        index += st.count[t - 1];
    return index < ENCL_STATUS_MAX_ENTRIES ? static_cast<int>(index) : -1;
}

int DriveDataManager::getEnclosurePages(U16 enclDevId, U8 pageCode, U16 buffLen, void* pBuffer)
{
    DEBUG_LOG(3, "DriveDataManager::getEnclosurePages Entering");
    std::vector<U8> buf(buffLen, 0);
    ZL8_SCSI_PASSTHRU_T req;
    std::memset(&req, 0, sizeof req);
    req.cdbLength = 6;
    req.lun = 0;
    req.persistentId = enclDevId;
    req.timeout = 0;
    req.cdb[0] = scsi::OP_RECEIVE_DIAGNOSTIC_RESULTS;
    req.cdb[1] = pageCode != 0 ? ses::PAGE_CODE_VALID : 0;
    req.cdb[2] = pageCode;
    wire::storeBe16(req.cdb + 3, buffLen);
    CLI_PT_DATA_BUF_T data;
    std::memset(&data, 0, sizeof data);
    data.address = reinterpret_cast<U64>(buf.data());
    data.length = buffLen;
    data.flags = 2;  // from the device
    const int status = ZorLIBFacade::getInstance()->issueSCSIPassthru(getQuellonCtrlId(), &req, &data);
    if (status == 0 && pBuffer && buffLen)
        std::memcpy(pBuffer, buf.data(), buffLen);
    DEBUG_LOG(3, "DriveDataManager::getEnclosurePages Exiting page %u retCode:%d", pageCode, status);
    return status;
}

int DriveDataManager::issueEnclConfig(U16 enclDeviceId, _ENCL_CONFIG_T* pEnclConfig)
{
    DEBUG_LOG(3, "DriveDataManager::issueEnclConfig Entering");
    std::memset(pEnclConfig, 0, sizeof *pEnclConfig);
    const int status = getEnclosurePages(enclDeviceId, SES_DPO_CONFIG_DP, SES_CONFIG_PAGE_BYTES, pEnclConfig->page);
    if (status != 0) {
        std::memset(pEnclConfig, 0, sizeof *pEnclConfig);
        DEBUG_LOG(3, "DriveDataManager::issueEnclConfig Exiting retCode:%d", status);
        return status;
    }
    // The enclosure descriptors: the primary one, then one per secondary
    // subenclosure; each is its ENCLOSURE DESCRIPTOR LENGTH + 4 bytes.
    const U32 descriptors = static_cast<U32>(pageByte(pEnclConfig, 1)) + 1;
    U32 at = kEnclosureDescriptorListStart;
    for (U32 d = 0; d < descriptors && at + 4 <= SES_CONFIG_PAGE_BYTES; ++d) {
        pEnclConfig->totalElemTypeCnt += pageByte(pEnclConfig, at + 2);
        const U32 len = static_cast<U32>(pageByte(pEnclConfig, at + 3)) + 4;
        pEnclConfig->typeDsrptHdrOffset += len;
        at += len;
    }
    const U32 primaryHeaders = pageByte(pEnclConfig, kPrimaryHeaderCountByte);
    pEnclConfig->typeDsrptHdrLen = kTypeHeaderBytes * primaryHeaders;
    for (U32 h = 0; h < primaryHeaders; ++h) {
        const U32 hdr = typeHeaderAt(pEnclConfig, h);
        if (hdr == 0)
            break;
        pEnclConfig->typeDsrptTxtLen += pEnclConfig->page[hdr + 3];
    }
    DEBUG_LOG(4, "DriveDataManager::issueEnclConfig types %u headers at %u", pEnclConfig->totalElemTypeCnt,
              pEnclConfig->typeDsrptHdrOffset + kEnclosureDescriptorListStart);
    DEBUG_LOG(3, "DriveDataManager::issueEnclConfig Exiting retCode:0");
    return 0;
}

U16 DriveDataManager::SESEnclGetElemOffset(const _ENCL_CONFIG_T* pEnclConfig, U8 elemType, U8 elemNum)
{
    if (pageByte(pEnclConfig, 0) != SES_DPO_CONFIG_DP)
        return 0;
    const U32 headers = pageByte(pEnclConfig, kPrimaryHeaderCountByte);
    U32 before = 0;  // individual elements of the types passed
    for (U32 t = 0; t < headers; ++t) {
        const U32 hdr = typeHeaderAt(pEnclConfig, t);
        if (hdr == 0)
            return 0;  // the header list runs past the held page
        const U8* h = pEnclConfig->page + hdr;
        if (h[0] == elemType && h[2] == 0) {
            // The page header, one overall and `before` individual elements
            // for the t types before, then this type's overall element.
            const U64 offset = 8 + static_cast<U64>(kStatusElementBytes) * (t + before + elemNum + 1);
            return offset <= 0xFFFF ? static_cast<U16>(offset) : 0;
        }
        before += h[1];
    }
    return 0;
}

int DriveDataManager::fillEnclStatus(const _ENCL_CONFIG_T* pEnclConfig, _ENCL_STATUS_EX_T* pEnclStatus,
                                     const void* pBuffer, U32 bufferLength)
{
    const U8* page = static_cast<const U8*>(pBuffer);
    for (U8 type : kEnclFilledTypes) {
        const U32 count = pEnclStatus->count[type - 1];
        for (U32 i = 0; i < count; ++i) {
            const U16 offset = SESEnclGetElemOffset(pEnclConfig, type, static_cast<U8>(i));
            if (offset == 0 || static_cast<U32>(offset) + kStatusElementBytes > bufferLength) {
                // The rest of this type stays zero; the next types are filled.
                // The gap goes to the debug log only: printing the command's
                // document here as a failure would end an enclosure show that
                // goes on to succeed, its status and its exit code disagreeing.
                DEBUG_LOG(1, "DriveDataManager::fillEnclStatus no status element for type %u element %u", type, i);
                break;
            }
            const int index = enclStatusEntryIndex(*pEnclStatus, type, i);
            if (index < 0)
                break;
            ENCL_STATUS_ENTRY& e = pEnclStatus->entry[index];
            std::memcpy(e.element, page + offset, kStatusElementBytes);
            e.status = e.element[0] & kElementStatusCodeMask;
        }
    }
    return 0;
}

int DriveDataManager::getEnclStatus(U16 enclPID, _ENCL_STATUS_EX_T* pEnclStatus, json::Object& objEnclStatus)
{
    DEBUG_LOG(3, "DriveDataManager::getEnclStatus Entering");
    _ENCL_CONFIG_T config;
    int status = issueEnclConfig(enclPID, &config);
    if (status != 0) {
        DEBUG_LOG(3, "DriveDataManager::getEnclStatus Exiting retCode:%d", status);
        return status;
    }
    // Counts of the primary subenclosure's types; a type listed twice takes
    // the later header's count.
    U8 counts[SES_ELMT_TYPE_COUNT] = {0};
    const U32 headers = config.page[kPrimaryHeaderCountByte];
    for (U32 t = 0; t < headers; ++t) {
        const U32 hdr = typeHeaderAt(&config, t);
        if (hdr == 0)
            break;
        const U8 type = config.page[hdr];
        if (type >= 1 && type <= SES_ELMT_TYPE_COUNT)
            counts[type - 1] = config.page[hdr + 1];
    }
    U32 total = 0;
    for (U8 c : counts)
        total += c;
    const U32 size = 8 * total + 28;
    const U16 length = static_cast<U16>(std::max<U32>(SES_STATUS_PAGE_MIN_BYTES, size));
    std::vector<U8> page(length, 0);
    status = getEnclosurePages(enclPID, SES_DPO_STS_DP, length, page.data());
    if (status != 0) {
        DEBUG_LOG(3, "DriveDataManager::getEnclStatus Exiting retCode:%d", status);
        return status;
    }
    pEnclStatus->size = size;
    std::memcpy(pEnclStatus->count, counts, sizeof counts);
    status = fillEnclStatus(&config, pEnclStatus, page.data(), length);
    populateEnclStatus(pEnclStatus, objEnclStatus);
    DEBUG_LOG(3, "DriveDataManager::getEnclStatus Exiting retCode:%d", status);
    return status;
}

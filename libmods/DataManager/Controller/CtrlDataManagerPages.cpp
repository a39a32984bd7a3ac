// CtrlDataManager MPI configuration pages (manufacturing pages and every
// other page type): header reads, page reads of a known length, the two
// combined, and page writes, through the library's configuration page
// pass-through. Manufacturing pages are kept for the run once read.
#include <cstddef>
#include <cstring>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// The longest page a 16-bit byte count can carry, in 4-byte units.
constexpr U16 kMaxPageUnits = 16383;
constexpr U16 kHeaderReadBytes = 10;
constexpr U8 kActionPageHeader = 0;
constexpr size_t kPageHeaderBytes = sizeof(ZL8_CONFIG_PAGE_HEADER);

ZL8_CONFIG_PAGE_INFO requestOf(U8 pageNumber, U8 action, U8 pageType, U16 pageLength, U32 pageAddress)
{
    ZL8_CONFIG_PAGE_INFO info;
    std::memset(&info, 0, sizeof(info));
    info.pageNumber = pageNumber;
    info.pageType = pageType;
    info.action = action;
    info.pageAddress = pageAddress;
    info.pageLength = pageLength;
    return info;
}

int passThrough(int ctrlId, ZL8_CONFIG_PAGE_INFO& info, U8* page, U16 bytes, U8 direction)
{
    return ZorLIBFacade::getInstance()->issueMPIConfigPagePassthru(ctrlId, &info, reinterpret_cast<ZL8_CONFIG_PAGE*>(page),
                                                                  bytes, direction);
}

} // namespace

int CtrlDataManager::getMfgPageHeaderLength(U8 pageNumber, U8 pageType, U16* pageLength, U32 pageAddress)
{
    DEBUG_LOG(3, "CtrlDataManager::getMfgPageHeaderLength Entering page type 0x%02X number %u", pageType,
              pageNumber);
    ZL8_CONFIG_PAGE_INFO info = requestOf(pageNumber, kActionPageHeader, pageType, 0, pageAddress);
    U8 header[kHeaderReadBytes] = {};
    const int status = passThrough(getQuellonCtrlId(), info, header, kHeaderReadBytes, ZL8_DIR_READ);
    if (pageLength) {
        ZL8_CONFIG_PAGE_HEADER h;
        std::memcpy(&h, header, sizeof(h));
        *pageLength = status == 0 ? h.pageLength : 0;
    }
    DEBUG_LOG(3, "CtrlDataManager::getMfgPageHeaderLength Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::readMfgConfigPageData(U8 pageNumber, U8 action, U8 pageType, U16 pageLength, U8** pageData,
                                           U32 pageAddress)
{
    DEBUG_LOG(3, "CtrlDataManager::readMfgConfigPageData Entering page type 0x%02X number %u length %u",
              pageType, pageNumber, pageLength);
    if (pageLength > kMaxPageUnits || !pageData) {
        DEBUG_LOG(3, "CtrlDataManager::readMfgConfigPageData - page length out of range; Exiting retCode:%d", -1);
        return -1;
    }
    const U16 bytes = static_cast<U16>(pageLength * 4u);
    U8* buffer = new U8[bytes ? bytes : 1]();
    ZL8_CONFIG_PAGE_INFO info = requestOf(pageNumber, action, pageType, pageLength, pageAddress);
    const int status = passThrough(getQuellonCtrlId(), info, buffer, bytes, ZL8_DIR_READ);
    if (status == 0)
        *pageData = buffer;
    else
        delete[] buffer;
    DEBUG_LOG(3, "CtrlDataManager::readMfgConfigPageData Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::readPageOnce(U8 pageNumber, U8 action, U8 pageType, U32 pageAddress, const ReadPage** out)
{
    for (const ReadPage& p : readPages_)
        if (p.pageNumber == pageNumber && p.action == action && p.pageType == pageType && p.pageAddress == pageAddress)
            *out = &p;
    if (*out)
        return 0;
    U16 length = 0;
    int status = getMfgPageHeaderLength(pageNumber, pageType, &length, pageAddress);
    U8* page = nullptr;
    if (status == 0 && length != 0)
        status = readMfgConfigPageData(pageNumber, action, pageType, length, &page, pageAddress);
    // A failed read is sent again by the next call; nothing is kept.
    if (status != 0)
        return status;
    ReadPage read{pageNumber, action, pageType, pageAddress, {}};
    if (page)
        read.bytes.assign(page, page + length * 4u);
    delete[] page;
    readPages_.push_back(std::move(read));
    *out = &readPages_.back();
    return 0;
}

int CtrlDataManager::getManufacturingPage(U8 pageNumber, U8 action, U8 pageType, U8** pageData, U32 pageAddress)
{
    const ReadPage* found = nullptr;
    const int status = readPageOnce(pageNumber, action, pageType, pageAddress, &found);
    if (status != 0)
        return status;
    if (!found->bytes.empty() && pageData) {
        *pageData = new U8[found->bytes.size()];
        std::memcpy(*pageData, found->bytes.data(), found->bytes.size());
    }
    return 0;
}

int CtrlDataManager::GetConfigPageByPagenum(U8 pageNumber, U8 action, U8 pageType, U8** pageData, U16& pageLength,
                                            U32 pageAddress)
{
    // The length is that of a page handed out: a failed read leaves it 0,
    // so that no caller takes a length for a buffer it never received.
    pageLength = 0;
    const ReadPage* found = nullptr;
    const int status = readPageOnce(pageNumber, action, pageType, pageAddress, &found);
    if (status != 0)
        return status;
    if (!found->bytes.empty() && pageData) {
        *pageData = new U8[found->bytes.size()];
        std::memcpy(*pageData, found->bytes.data(), found->bytes.size());
        pageLength = static_cast<U16>(found->bytes.size());
    }
    return 0;
}

int CtrlDataManager::getConfigPageFresh(U8 pageNumber, U8 action, U8 pageType, U8** pageData, U16& pageLength,
                                        U32 pageAddress)
{
    for (size_t i = readPages_.size(); i-- > 0;)
        if (readPages_[i].pageNumber == pageNumber && readPages_[i].action == action &&
            readPages_[i].pageType == pageType && readPages_[i].pageAddress == pageAddress)
            readPages_.erase(readPages_.begin() + static_cast<std::ptrdiff_t>(i));
    return GetConfigPageByPagenum(pageNumber, action, pageType, pageData, pageLength, pageAddress);
}

int CtrlDataManager::writeMfgConfigPageData(U8 pageNumber, U8 action, U8 pageType, U16 pageLength, U8* pageData)
{
    DEBUG_LOG(3, "CtrlDataManager::writeMfgConfigPageData Entering page type 0x%02X number %u length %u",
              pageType, pageNumber, pageLength);
    if (pageLength < 2 || pageLength > kMaxPageUnits || !pageData) {
        DEBUG_LOG(3, "CtrlDataManager::writeMfgConfigPageData - page length out of range; Exiting retCode:%d", -1);
        return -1;
    }
    const U16 bytes = static_cast<U16>(pageLength * 4u);
    U8* image = new U8[bytes]();
    ZL8_CONFIG_PAGE_HEADER h;
    std::memset(&h, 0, sizeof(h));
    h.pageNumber = pageNumber;
    h.pageLength = pageLength;
    h.pageType = pageType;
    std::memcpy(image, &h, sizeof(h));
    std::memcpy(image + kPageHeaderBytes, pageData + kPageHeaderBytes, bytes - kPageHeaderBytes);
    ZL8_CONFIG_PAGE_INFO info = requestOf(pageNumber, action, pageType, pageLength, 0);
    const int status = passThrough(getQuellonCtrlId(), info, image, bytes, ZL8_DIR_WRITE);
    delete[] image;
    // What this run read of the page is stale now.
    for (size_t i = readPages_.size(); i-- > 0;)
        if (readPages_[i].pageNumber == pageNumber && readPages_[i].pageType == pageType)
            readPages_.erase(readPages_.begin() + static_cast<std::ptrdiff_t>(i));
    DEBUG_LOG(3, "CtrlDataManager::writeMfgConfigPageData Exiting retCode:%d", status);
    return status;
}

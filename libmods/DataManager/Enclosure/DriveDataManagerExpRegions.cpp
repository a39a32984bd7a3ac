// Expander regions written into the data-collection files: the
// configuration pages of the manufacturing region (or of the firmware or
// concatenated image that holds them) as hexadecimal dumps, the health log,
// and the flash tables (Korax from the memory-mapped boot flash, Tavrin from
// the flash image). Every offset taken from the device is bounded by the
// bytes held; one out of range ends the walk.
#include <cstring>
#include <vector>

#include "libmods/DataManager/BufferCdb.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/Enclosure/ExpanderTables.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "wire/ByteOrder.h"
#include "wire/ExpanderRegisters.h"

namespace {

constexpr U32 kRegionPiece = 0x40000;
constexpr U32 kTavrinFlashWaitMs = 10000;
constexpr U32 kImageHeaderBytes = sizeof(_FW_HEADER);
constexpr U32 kChainedHeaderBytes = sizeof(_TAVRIN_CHAINED_HEADER);
constexpr U32 kNoOffset = 0xFFFFFFFF;
constexpr U32 kRegionLimit = 0x4000000;  // 64 MiB: a larger size is not an expander region

template <typename T>
bool copyOut(const U8* buf, U32 size, U32 at, T* out)
{
    if (at > size || size - at < sizeof(T))
        return false;
    std::memcpy(out, buf + at, sizeof(T));
    return true;
}

} // namespace

int DriveDataManager::korReadRegionToBuffer(U16 enclSesPersistentId, U8 BufferId, U8* PtrBuffer, U32 RegionSize)
{
    if (!PtrBuffer)
        return -1;
    for (U32 offset = 0; offset < RegionSize; offset += kRegionPiece) {
        const U32 length = RegionSize - offset < kRegionPiece ? RegionSize - offset : kRegionPiece;
        U8 cdb[10];
        formBufferCdb(cdb, expreg::READ_BUFFER, expreg::MODE_REGION_DATA, BufferId, offset, length);
        const int status = expBufferCommand(enclSesPersistentId, cdb, PtrBuffer + offset, length, false);
        if (status != 0)
            return status;
    }
    return 0;
}

int DriveDataManager::koriGetRegion(U16 enclSesPersistentId, U8 BufferId, U8** PtrBuffer, U32* PtrRegionSize, U8 gen4)
{
    U32 size = 0;
    if (getRegionSize(enclSesPersistentId, &size, BufferId, gen4) != 0 || size == 0 || size > kRegionLimit)
        return -1;
    U8* buf = new U8[size]();
    if (korReadRegionToBuffer(enclSesPersistentId, BufferId, buf, size) != 0) {
        delete[] buf;
        return -1;
    }
    *PtrBuffer = buf;
    *PtrRegionSize = size;
    return 0;
}

int DriveDataManager::korUploadLogsRegion(U16 enclSesPersistentId, U8 BufferId, U8** PtrBuffer, U32* PtrRegionSize,
                                          U8 gen4)
{
    return koriGetRegion(enclSesPersistentId, BufferId, PtrBuffer, PtrRegionSize, gen4);
}

void DriveDataManager::dumpHexMemory(const U8* PtrBuffer, U32 Size, U32 StartAddress, FILE* tfp)
{
    if (!PtrBuffer || Size == 0)
        return;
    if (Size % 4 != 0) {
        std::fprintf(tfp, "\n%-8s  %-2s %-2s %-2s %-2s %-2s %-2s %-2s %-2s \n", " ", "0 ", "1 ", "2 ", "3 ", "4 ", "5 ",
                     "6 ", "7 ");
        for (U32 at = 0; at < Size; at += 8) {
            std::fprintf(tfp, "%08x ", StartAddress + at);
            for (U32 i = at; i < at + 8 && i < Size; ++i)
                std::fprintf(tfp, "%02x ", PtrBuffer[i]);
            std::fprintf(tfp, "\n");
        }
        return;
    }
    std::fprintf(tfp, "%-8s  %s %s %s %s\n", " ", "       0", "       4", "       8", "       C");
    for (U32 at = 0; at < Size; at += 16) {
        std::fprintf(tfp, "%08x: ", StartAddress + at);
        const U32 rowBytes = Size - at < 16 ? Size - at : 16;
        for (U32 w = 0; w < 4; ++w) {
            if (w * 4 < rowBytes)
                std::fprintf(tfp, "%08x ", wire::loadLe32(PtrBuffer + at + 4 * w));
            else
                std::fprintf(tfp, "%8s ", " ");
        }
        std::fprintf(tfp, "  ");
        for (U32 i = 0; i < rowBytes; ++i) {
            const U8 c = PtrBuffer[at + i];
            std::fputc(c >= 32 && c <= 126 ? c : '.', tfp);
            if (i % 4 == 3 && i + 1 < rowBytes)
                std::fputc(' ', tfp);
        }
        std::fprintf(tfp, "\n");
    }
}

void DriveDataManager::korPrintPageData(U8 BufferId, const U8* page, U32 available, FILE* tfp)
{
    _HAL_CFG_PAGE_HEADER h;
    if (!copyOut(page, available, 0, &h))
        return;
    if (h.PageId == 0 || h.PageId == 0xFFFF || h.PageLength == 0 || h.PageLength == 0xFFFF)
        return;
    const char* name = expander::getConstSting(expander::sExpanderConfigPages, h.PageId, nullptr);
    std::fprintf(tfp, "\n\n");
    if (name)
        std::fprintf(tfp, "%s (0x%04X) / Buffer Id 0x%02X", name, h.PageId, BufferId);
    else
        std::fprintf(tfp, "Page Id 0x%04X / Buffer Id 0x%02X", h.PageId, BufferId);
    std::fprintf(tfp, "\n");
    // The dump starts at the visible header; it stays within the bytes held.
    const U32 visible = 4;
    U32 length = h.PageLength;
    if (length > available - visible)
        length = available - visible;
    dumpHexMemory(page + visible, length, 0, tfp);
}

int DriveDataManager::korProcessIteratebuffer(const U8* PtrBuffer, const _HAL_CFG_REGION_HEADER* ptrHeader,
                                              U32 RegionSize, U32 BufferId, U32 runningOffset, FILE* tfp)
{
    if (!(ptrHeader->RegionHdrFlags & HAL_CFG_REGION_VALID))
        return 0;
    if (ptrHeader->RegionSize > RegionSize)
        return -1;
    const U32 end = ptrHeader->RegionSize;
    U32 at = runningOffset;
    while (at < end && end - at >= sizeof(_HAL_CFG_PAGE_HEADER)) {
        _HAL_CFG_PAGE_HEADER h;
        std::memcpy(&h, PtrBuffer + at, sizeof h);
        if (h.PageFlags & HAL_CFG_PAGE_VALID)
            korPrintPageData(static_cast<U8>(BufferId), PtrBuffer + at, end - at, tfp);
        if (h.PageLength == 0 || h.PageLength == 0xFFFF)
            break;  // no further page can be found
        at += h.PageLength + 4u;
    }
    return 0;
}

int DriveDataManager::korIteratePagesInBuffer(U16 enclSesPersistentId, U8 BufferId, U8* PtrBuffer, U32 RegionSize,
                                              U8 gen4, FILE* tfp)
{
    _HAL_CFG_REGION_HEADER header;
    if (!copyOut(PtrBuffer, RegionSize, 0, &header))
        return -1;
    if (header.RegionSize != 0xFF && header.RegionType != 0xFF)
        return korProcessIteratebuffer(PtrBuffer, &header, RegionSize, BufferId, header.FirstPageOffset, tfp) == 0 ? 0
                                                                                                               : -1;
    // No configuration region here: the pages follow the image of region 0xE1.
    U8* image = nullptr;
    U32 imageSize = 0;
    if (koriGetRegion(enclSesPersistentId, expreg::REGION_FIRMWARE1, &image, &imageSize, gen4) != 0)
        return -1;
    int result = -1;
    _FW_HEADER fw;
    if (copyOut(image, imageSize, 0, &fw) && fw.NextImageOffset <= imageSize - kImageHeaderBytes) {
        const U32 at = fw.NextImageOffset + kImageHeaderBytes;
        _HAL_CFG_REGION_HEADER inner;
        if (copyOut(image, imageSize, at, &inner)) {
            if (inner.RegionSize == 0xFF || inner.RegionType == 0xFF) {
                result = 2;
            } else {
                // The region's page offsets count from the header found there.
                const U32 held = imageSize - at;
                result = korProcessIteratebuffer(image + at, &inner, held, expreg::REGION_FIRMWARE1,
                                                 sizeof(_HAL_CFG_REGION_HEADER), tfp) == 0
                             ? 0
                             : -1;
            }
        }
    }
    delete[] image;
    return result;
}

int DriveDataManager::tavriniFwImgGetConcatenatedImageByImageType(U16 /*enclSesPersistentId*/, const U8* PtrImage,
                                                                  U32 ImageSize, U8 ImageType, U32* PtrOffset)
{
    _FW_HEADER first;
    if (!PtrImage || !copyOut(PtrImage, ImageSize, 0, &first))
        return -1;
    U32 at = first.NextImageOffset;
    if (at == 0 || at == kNoOffset)
        return -1;
    for (U32 hops = 0; hops < 256; ++hops) {
        _TAVRIN_CHAINED_HEADER h;
        if (!copyOut(PtrImage, ImageSize, at, &h))
            return -1;
        if ((h.HeaderType == 0xFF || h.HeaderType == 0x7F || h.HeaderType == 0xEA) && h.ImageType == ImageType) {
            *PtrOffset = at;
            return 0;
        }
        const U32 next = h.NextImageOffset;
        if (next == 0 || next == kNoOffset || next > ImageSize || at > ImageSize - next)
            return -1;
        at += next;
    }
    return -1;
}

int DriveDataManager::korPerformConfigurationPageDump(U16 enclSesPersistentId, U8 gen4, FILE* tfp)
{
    U32 size = 0;
    if (getRegionSize(enclSesPersistentId, &size, expreg::REGION_CONCATENATED, gen4) != 0 || size == 0 ||
        size > kRegionLimit) {
        std::fprintf(tfp, "Unable to get the region size for region '%x'", 0);
        return -1;
    }
    std::vector<U8> image(size, 0);
    if (korReadRegionToBuffer(enclSesPersistentId, expreg::REGION_CONCATENATED, image.data(), size) != 0) {
        std::fprintf(tfp, "Region upload failed for the region '%d'\n", 0);
        return -1;
    }
    U32 at = 0;
    _TAVRIN_CHAINED_HEADER h;
    if (tavriniFwImgGetConcatenatedImageByImageType(enclSesPersistentId, image.data(), size, 1, &at) != 0 ||
        !copyOut(image.data(), size, at, &h)) {
        std::fprintf(tfp, "Firmware does not have the concatenated configuration image.");
        return -1;
    }
    // The content must lie within the image.
    const U64 start = static_cast<U64>(at) + h.OffsetToContent;
    if (start > size || h.ImageSize > size - start) {
        std::fprintf(tfp, "Firmware does not have the concatenated configuration image.");
        return -1;
    }
    const int result = korIteratePagesInBuffer(enclSesPersistentId, expreg::REGION_CONCATENATED,
                                               image.data() + start, h.ImageSize, gen4, tfp);
    if (result != 0)
        std::fprintf(tfp, "Failed to iterate through the config pages.\n");
    return result;
}

int DriveDataManager::processEnclConfigPages(U16 enclSesPersistentId, FILE* tfp, U8 gen4)
{
    U32 size = 0;
    if (getRegionSize(enclSesPersistentId, &size, expreg::REGION_MANUFACTURING, gen4) != 0) {
        std::fprintf(tfp, "Failed to get the region size of the Manufacturing page.\n");
        return -1;
    }
    if (size == 0 || size % 4 != 0) {
        std::fprintf(tfp, "Invalid region size '%d' retrieved for the region '%d'\n", static_cast<int>(size),
                     expreg::REGION_MANUFACTURING);
        return -1;
    }
    if (size > kRegionLimit) {
        std::fprintf(tfp, "Region upload failed for the region '%d'\n", expreg::REGION_MANUFACTURING);
        return -1;
    }
    std::vector<U8> region(size, 0);
    if (korReadRegionToBuffer(enclSesPersistentId, expreg::REGION_MANUFACTURING, region.data(), size) != 0) {
        std::fprintf(tfp, "Region upload failed for the region '%d'\n", expreg::REGION_MANUFACTURING);
        return -1;
    }
    const int result =
        korIteratePagesInBuffer(enclSesPersistentId, expreg::REGION_MANUFACTURING, region.data(), size, gen4, tfp);
    if (result != 0)
        std::fprintf(tfp, "Failed to iterate through the config pages.\n");
    if (result == 2)
        return korPerformConfigurationPageDump(enclSesPersistentId, gen4, tfp);
    return result;
}

int DriveDataManager::processEnclFirmwareHealthLogs(U16 enclSesPersistentId, FILE* tfp, U8 gen4)
{
    U8* log = nullptr;
    U32 size = 0;
    if (korUploadLogsRegion(enclSesPersistentId, expreg::REGION_HEALTH_LOG, &log, &size, gen4) != 0) {
        std::fprintf(tfp, "Error reading the health logs of the device.\n");
        return -1;
    }
    std::fwrite(log, 1, size, tfp);
    std::fprintf(tfp, "\n");
    delete[] log;
    return 0;
}

int DriveDataManager::tavrinSGGetFlashTable(U16 enclSesPersistentId, U8 gen4, U8** PtrImage, U32* PtrImageSize,
                                            U32* PtrTableOffset)
{
    expanderSleep(kTavrinFlashWaitMs);
    U8* image = nullptr;
    U32 size = 0;
    if (koriGetRegion(enclSesPersistentId, expreg::REGION_FLASH_IMAGE, &image, &size, gen4) != 0)
        return -1;
    _FW_HEADER h;
    _FLASH_TABLE_HEADER t;
    if (!copyOut(image, size, 0, &h) || h.FlashTableOffset == kNoOffset ||
        !copyOut(image, size, h.FlashTableOffset, &t)) {
        delete[] image;
        return -1;
    }
    *PtrImage = image;
    *PtrImageSize = size;
    *PtrTableOffset = h.FlashTableOffset;
    return 0;
}

int DriveDataManager::tavrinSGRegionHasData(U16 enclSesPersistentId, U8 RegionType, U8 gen4)
{
    U8* region = nullptr;
    U32 size = 0;
    if (koriGetRegion(enclSesPersistentId, static_cast<U8>(expreg::REGION_FLASH_BASE + RegionType), &region, &size,
                      gen4) != 0)
        return -1;
    const bool blank = size >= 4 && region[0] == 0xFF && region[1] == 0xFF && region[2] == 0xFF && region[3] == 0xFF;
    delete[] region;
    return blank ? 3 : 0;
}

int DriveDataManager::tavriniSGPrintFlashTable(U16 enclSesPersistentId, FILE* tfp, U8 gen4)
{
    U8* image = nullptr;
    U32 size = 0, at = 0;
    if (tavrinSGGetFlashTable(enclSesPersistentId, gen4, &image, &size, &at) != 0) {
        std::fprintf(tfp, "Invalid or SBR/Bootloader regions are not available. Unable to get flash table\n");
        return -1;
    }
    const bool ecc = tavriniPowerOnSenseIsECCEnabled(enclSesPersistentId);
    _FLASH_TABLE_HEADER t;
    std::memcpy(&t, image + at, sizeof t);
    std::fprintf(tfp, "Flash Table Information:\n");
    std::fprintf(tfp, "Boot flash ECC Enabled : %s\n", ecc ? "Yes" : "No");
    std::fprintf(tfp, "Flash Table Version : 0x%04X\n", t.FlashTableVersion);
    std::fprintf(tfp, "Total Flash Entries : %d\n", t.NumFlashTableEntries);
    std::fprintf(tfp, "\n");
    std::fprintf(tfp, "%-7s %-20s%-5s %-11s %-11s %-7s %-5s %-4s\n", "Index", "Region", "Id", "Offset", "Size", "Data?",
                 "Chip", "Sel");
    for (U32 i = 0; i < t.NumFlashTableEntries; ++i) {
        _FLASH_TABLE_ENTRY e;
        if (!copyOut(image, size, at + sizeof t + 12 * i, &e))
            break;  // the table ends with the image
        const int data = tavrinSGRegionHasData(enclSesPersistentId, e.RegionType, gen4);
        std::fprintf(tfp, "%-7d ", static_cast<int>(i));
        std::fprintf(tfp, "%-20s", expander::koriGetRegionTypeAsString(e.RegionType));
        std::fprintf(tfp, "0x%02X  ", e.RegionType);
        std::fprintf(tfp, "0x%07X   ", e.RegionOffset);
        std::fprintf(tfp, "0x%07X   ", e.RegionSize);
        std::fprintf(tfp, "%-8s", data == 0 ? "Yes" : data == 3 ? "No" : "-");
        std::fprintf(tfp, "%-6s", (e.Flags & 1) ? "XMEM" : "SPI");
        std::fprintf(tfp, "%-4d", (e.Flags >> 1) & 7);
        std::fprintf(tfp, "\n");
    }
    delete[] image;
    return 0;
}

int DriveDataManager::koriUploadBootloaderFlashTable(U16 enclSesPersistentId, FILE* tfp, std::vector<U8>* table)
{
    U32 words[kImageHeaderBytes / 4] = {};
    if (corvantaScsiMemoryRead(enclSesPersistentId, expreg::KOR_BOOT_FLASH, words, kImageHeaderBytes) != 0) {
        std::fprintf(tfp, "Unable to read the flash firmware header.\n");
        return -1;
    }
    _FW_HEADER h;
    std::memcpy(&h, words, sizeof h);
    if (h.Signature0 != KOR_FW_SIGNATURE0 || h.Signature1 != KOR_FW_SIGNATURE1 || h.Signature2 != KOR_FW_SIGNATURE2) {
        std::fprintf(tfp, "There is no valid firmware on the flash.\n");
        return -1;
    }
    U32 head = 0;
    if (corvantaScsiMemoryRead(enclSesPersistentId, expreg::KOR_BOOT_FLASH + h.FlashTableOffset, &head, 4) != 0) {
        std::fprintf(tfp, "Unable to read the flash table offset header.\n");
        return -1;
    }
    const U32 count = (head >> 16) & 0xFF;
    const U32 bytes = 4 + 12 * count;
    std::vector<U32> all(bytes / 4, 0);
    if (corvantaScsiMemoryRead(enclSesPersistentId, expreg::KOR_BOOT_FLASH + h.FlashTableOffset, all.data(), bytes) !=
        0) {
        std::fprintf(tfp, "Unable to read the complete flash table.\n");
        return -1;
    }
    table->assign(reinterpret_cast<const U8*>(all.data()), reinterpret_cast<const U8*>(all.data()) + bytes);
    return 0;
}

bool DriveDataManager::korRegionHasData(U16 enclSesPersistentId, U32 RegionOffset)
{
    U32 w[16] = {};
    if (corvantaScsiMemoryRead(enclSesPersistentId, expreg::KOR_BOOT_FLASH + RegionOffset, w, sizeof w) != 0)
        return true;
    for (U32 x : w)
        if (x != 0xFFFFFFFF)
            return true;
    return false;
}

int DriveDataManager::koriPrintFirmwareFlashTable(U16 enclSesPersistentId, const std::vector<U8>& table, FILE* tfp)
{
    _FLASH_TABLE_HEADER t;
    if (!copyOut(table.data(), static_cast<U32>(table.size()), 0, &t))
        return -1;
    std::fprintf(tfp, "Flash Table Information: \n");
    std::fprintf(tfp, "Flash Table Version : 0x%04X\n", t.FlashTableVersion);
    std::fprintf(tfp, "Total Flash Entries : %d\n", t.NumFlashTableEntries);
    std::fprintf(tfp, "\n");
    std::fprintf(tfp, "%-7s %-20s %-5s %-11s %-11s %-7s\n", "Index", "Region", "Id", "Offset", "Size", "Data");
    for (U32 i = 0; i < t.NumFlashTableEntries; ++i) {
        _FLASH_TABLE_ENTRY e;
        if (!copyOut(table.data(), static_cast<U32>(table.size()), sizeof t + 12 * i, &e))
            break;
        std::fprintf(tfp, "%-7d ", static_cast<int>(i));
        std::fprintf(tfp, "%-20s ", expander::koriGetRegionTypeAsString(e.RegionType));
        std::fprintf(tfp, "0x%02X  ", e.RegionType);
        std::fprintf(tfp, "0x%07X   ", e.RegionOffset);
        std::fprintf(tfp, "0x%07X   ", e.RegionSize);
        std::fprintf(tfp, "%s\n", korRegionHasData(enclSesPersistentId, e.RegionOffset) ? "Yes" : "No");
    }
    return 0;
}

int DriveDataManager::processEnclShowFtblCommand(U16 enclSesPersistentId, FILE* tfp)
{
    std::vector<U8> table;
    if (koriUploadBootloaderFlashTable(enclSesPersistentId, tfp, &table) != 0)
        return -1;
    koriPrintFirmwareFlashTable(enclSesPersistentId, table, tfp);
    return 0;
}

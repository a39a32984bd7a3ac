// Drive inquiry pages asked of the drive itself (SCSI Primary Commands:
// INQUIRY with EVPD, pages 0x00, 0x80 and 0xC0), the progress of the drive's
// background operations, and the text trims of the drive report.
#include <cstring>
#include <vector>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ArrayWalk.h"
#include "wire/ScsiOps.h"

namespace {

// Buffer flag for a transfer from the drive to the host, the direction of an INQUIRY.
constexpr U32 kDataIn = 2;

// INQUIRY of VPD page `page` with a 16-bit allocation length (CDB bytes 3
// and 4) into `data`.
int inquiryPage(U32 ctrlId, U16 persistentId, U8 page, U16 allocation, U8* data, U32 dataLength)
{
    ZL8_SCSI_PASSTHRU_T req;
    // Zeroing leaves CDB byte 5, the control byte, at 0 along with the request fields not set
    // below.
    std::memset(&req, 0, sizeof req);
    req.persistentId = persistentId;
    req.cdbLength = 6;
    req.cdb[0] = scsi::OP_INQUIRY;
    req.cdb[1] = scsi::INQUIRY_EVPD;
    req.cdb[2] = page;
    // High byte first, as SCSI requires: an allocation of 64 gives 0x00 and 0x40.
    req.cdb[3] = static_cast<U8>(allocation >> 8);
    req.cdb[4] = static_cast<U8>(allocation & 0xFF);
    CLI_PT_DATA_BUF_T buf;
    std::memset(&buf, 0, sizeof buf);
    // The address travels as an integer, so data must stay valid until the call returns. The
    // length beside it is that of the buffer, which may exceed the allocation.
    buf.address = static_cast<U64>(reinterpret_cast<uintptr_t>(data));
    buf.length = dataLength;
    buf.flags = kDataIn;
    return ZorLIBFacade::getInstance()->issueSCSIPassthru(static_cast<int>(ctrlId), &req, &buf);
}

// Appends the printable bytes of data[from, to) to text, within size.
void appendPrintable(char* text, size_t size, const U8* data, U32 from, U32 to)
{
    // text must already be terminated: new characters go after what it holds.
    size_t len = std::strlen(text);
    // One byte is kept for the terminator, so a size of 8 holds at most 7 characters and the rest
    // is dropped. Bytes outside 0x20 to 0x7E are skipped without leaving a gap.
    for (U32 i = from; i < to && len + 1 < size; ++i)
        if (data[i] >= 0x20 && data[i] <= 0x7E)
            text[len++] = static_cast<char>(data[i]);
    text[len] = '\0';
}

}  // namespace

// Reads the list of supported pages once and answers later calls from vpdPages_. vpdPagesRead_ is
// 0 before the read, 1 after a good one and -1 after a failed one, which is not repeated. False
// can mean unsupported or unreadable; the second argument tells these apart.
bool PdDataZfi::isDrivePageSupported(U8 pageCode, bool* unreadable)
{
    if (vpdPagesRead_ == 0) {
        U16 pid = 0xFFFF;
        // The state stays 0 on this way out, so a later call tries again; *unreadable is not
        // written.
        if (getDeviceId(&pid) != 0)
            return false;
        U8 page[32] = {0};
        vpdPagesRead_ = inquiryPage(libraryCtrlId(), pid, 0x00, sizeof page, page, sizeof page) == 0 ? 1 : -1;
        // Bytes 2 and 3 give the length after the 4-byte header: 0x00 0x05 means codes at 4 to 8.
        // The loop also stops at the end of the buffer, so at most 28 codes are kept.
        const U32 length = (static_cast<U32>(page[2]) << 8) | page[3];
        for (U32 i = 4; vpdPagesRead_ == 1 && i < 4 + length && i < sizeof page; ++i)
            vpdPages_.push_back(page[i]);
    }
    if (unreadable)
        *unreadable = vpdPagesRead_ != 1;
    for (U8 p : vpdPages_)
        if (p == pageCode)
            return true;
    return false;
}

// releaseNum must offer 32 bytes, since that many are cleared. At most 8 are then filled, which
// leaves the text terminated. With a null pointer the page is still requested and only the status
// counts.
int PdDataZfi::getFirmwareReleaseNumber(char* releaseNum)
{
    U16 pid = 0xFFFF;
    int status = getDeviceId(&pid);
    if (status != 0)
        return status;
    if (releaseNum)
        std::memset(releaseNum, 0, 32);
    U8 page[64] = {0};
    status = inquiryPage(libraryCtrlId(), pid, 0xC0, 32, page, sizeof page);
    if (status == 0 && releaseNum) {
        size_t n = 0;
        // Zero bytes are dropped and the others close up.
        for (U32 i = 4; i < 12; ++i)
            if (page[i] != 0)
                releaseNum[n++] = static_cast<char>(page[i]);
    }
    return status;
}

// Appends the serial number to serialNum, which must hold a terminated text on entry.
int PdDataZfi::getVPDPage80(char* serialNum, size_t serialNumSize)
{
    U16 pid = 0xFFFF;
    int status = getDeviceId(&pid);
    if (status != 0)
        return status;
    U8 first[64] = {0};
    status = inquiryPage(libraryCtrlId(), pid, 0x80, sizeof first, first, sizeof first);
    DEBUG_LOG(3, "PdDataZfi getVPDPage80 - device %u status 0x%x", static_cast<unsigned>(pid), status);
    // A reply that does not name page 0x80 ends here with serialNum untouched, as does a call
    // without a destination.
    if (status != 0 || first[1] != 0x80 || !serialNum || serialNumSize == 0)
        return status;
    const U32 length = (static_cast<U32>(first[2]) << 8) | first[3];
    DEBUG_LOG(4, "PdDataZfi getVPDPage80 - page length %u", length);
    // A serial of up to 60 bytes fits the first reply with its header; 61 bytes need the second
    // request.
    if (length + 4 <= sizeof first) {
        appendPrintable(serialNum, serialNumSize, first, 4, 4 + length);
        return 0;
    }
    // The whole page, asked for with its full length.
    std::vector<U8> whole(length + 4, 0);
    status = inquiryPage(libraryCtrlId(), pid, 0x80, static_cast<U16>(length + 4), whole.data(),
                         static_cast<U32>(whole.size()));
    if (status == 0)
        appendPrintable(serialNum, serialNumSize, whole.data(), 4, 4 + length);
    return status;
}

// On success the caller owns the returned array: the adapter's answer on the first read, a copy of
// progressKept_ later. beginOperation empties the kept bytes, so the next call after an operation
// asks the firmware again.
int PdDataZfi::getProgress(ZR8_PD_AU_PROGRESS_ARRAY** pdAUProgPtr)
{
    U16 pid = 0xFFFF;
    int status = getDeviceId(&pid);
    if (status != 0)
        return status;
    // The progress read once answers every section of the command; each
    // caller receives its own copy.
    if (progressKept_.empty()) {
        ZR8_PD_AU_PROGRESS_ARRAY* array = nullptr;
        U32 bytes = 0;
        status = static_cast<int>(ZorLIBFacade::getInstance()->getDriveProgress(libraryCtrlId(), pid, &array, &bytes));
        // An answer shorter than the fixed structure is not kept, so the next call reads again.
        if (status == 0 && array && bytes >= sizeof(ZR8_PD_AU_PROGRESS_ARRAY)) {
            // The header and the elements it counts; the rest of the answer
            // buffer is never read.
            const ZR8_ARRAY_HEADER& h = array->arrayHeader;
            const U32 counted = h.availableNumberOfElements > h.numberOfArrayElements ? h.availableNumberOfElements
                                                                                      : h.numberOfArrayElements;
            size_t keep = zrArrayBufferBytes(counted, h.sizeOfEachElementInBytes);
            // Raised to the structure's size first, then cut to the bytes received. As bytes is at
            // least that size here, the result cannot fall below it.
            if (keep < sizeof(ZR8_PD_AU_PROGRESS_ARRAY))
                keep = sizeof(ZR8_PD_AU_PROGRESS_ARRAY);
            if (keep > bytes)
                keep = bytes;
            const U8* at = reinterpret_cast<const U8*>(array);
            progressKept_.assign(at, at + keep);
        }
        // Ownership passes to the caller here; otherwise the answer is released, which does not
        // touch the kept copy.
        if (status == 0 && pdAUProgPtr)
            *pdAUProgPtr = array;
        else
            ZorLIBFacade::releaseAnswer(array);
        return status;
    }
    if (pdAUProgPtr) {
        OwnedRecord<ZR8_PD_AU_PROGRESS_ARRAY> copy;
        std::memcpy(copy.create(progressKept_.size()), progressKept_.data(), progressKept_.size());
        *pdAUProgPtr = copy.release();
    }
    return 0;
}

// rtrim goes to rtrimKeepFirst, while ltrim and trim go to the helpers of the same name.
char* PdDataZfi::rtrim(char* stringPtr) { return CLIHelper::rtrimKeepFirst(stringPtr); }
char* PdDataZfi::ltrim(char* str) { return CLIHelper::ltrim(str); }
char* PdDataZfi::trim(char* str) { return CLIHelper::trim(str); }

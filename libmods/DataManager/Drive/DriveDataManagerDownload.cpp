// Drive and enclosure firmware download: SPC WRITE BUFFER (modes 0x05,
// 0x07, 0x0E, 0x0F) to one device through the SCSI pass-through, or to many
// drives at once through the controller's mirrored drive IO, and the
// firmware's download control commands around it.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/UserFileMessage.h"
#include "libmods/DataManager/BufferCdb.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/FileIO/UserFileReader.h"
#include "libmods/ZorLibAdapter/OwnedRecord.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ByteOrder.h"
#include "wire/Mpi3.h"
#include "wire/Opcodes.h"
#include "wire/ScsiOps.h"
#include "libmods/DataManager/RecordView.h"

namespace {

constexpr U32 kAlignment = 512;
// Offsets and lengths travel in 24-bit CDB fields.
constexpr U64 kMaxImageBytes = 16ull * 1024 * 1024;
constexpr U32 kMirrorRequestBytes = 140;
constexpr U32 kMirrorRequestPayload = 128;
constexpr U32 kAllDrivesOfArray = 0xFFFFFFFFu;
constexpr U16 kArrayStatusValid = 7;


// One WRITE BUFFER to the device through the pass-through; data may be null
// (no data out).
int sendWriteBuffer(int ctrlId, U16 pid, U8 mode, U8 bufferId, U32 offset, U32 cdbLength, U8* data, U32 dataLength)
{
    ZL8_SCSI_PASSTHRU_T req;
    std::memset(&req, 0, sizeof req);
    req.lun = 0;
    req.persistentId = pid;
    req.cdbLength = 10;
    formBufferCdb(req.cdb, scsi::OP_WRITE_BUFFER, mode, bufferId, offset, cdbLength);
    CLI_PT_DATA_BUF_T buf;
    std::memset(&buf, 0, sizeof buf);
    if (data) {
        buf.address = reinterpret_cast<U64>(data);
        buf.length = dataLength;
        buf.flags = 1;  // to the device
    }
    return ZorLIBFacade::getInstance()->issueSCSIPassthru(ctrlId, &req, &buf);
}

// The mirrored IO request record: header status 7, 128 bytes of MPI 3.0
// SCSI IO request carrying the WRITE BUFFER CDB (buffer id 0).
std::vector<U8> mirrorRequest(U8 mode, U32 offset, U32 length)
{
    std::vector<U8> rec(kMirrorRequestBytes, 0);
    ZR8_API_HEADER h;
    std::memset(&h, 0, sizeof h);
    h.info.setStatus(kArrayStatusValid);
    h.availableSizeInBytes = kMirrorRequestPayload;
    std::memcpy(rec.data(), &h, sizeof h);
    MPI3_SCSI_IO_REQUEST io;
    std::memset(&io, 0, sizeof io);
    io.Header.Function = MPI3_FUNCTION_SCSI_IO;
    io.Flags = mode == scsi::WRITE_BUFFER_ACTIVATE_DEFERRED ? 0 : MPI3_SCSIIO_FLAGS_DATADIRECTION_WRITE;
    io.DataLength = length;
    formBufferCdb(io.CDB, scsi::OP_WRITE_BUFFER, mode, 0, offset, length);
    std::memcpy(rec.data() + sizeof h, &io, sizeof io);
    return rec;
}

DCMD_MBOX mirrorMailbox(bool doPrepare)
{
    DCMD_MBOX m;
    std::memset(&m, 0, sizeof m);
    m.w[0] = kAllDrivesOfArray;
    m.b[4] = doPrepare ? 1 : 0;
    return m;
}

// An open image file and its length.
struct ImageFile {
    UserFileReader file;
    U64 length = 0;
    // Reads exactly n bytes; false (with errMsg) on a short read.
    bool read(U8* into, U32 n, std::string& errMsg)
    {
        if (file.readExact(into, n))
            return true;
        DEBUG_LOG(1, "DriveDataManager: image read of %u bytes failed", n);
        errMsg = withUserFileReason(cliMessageText(CLI_STAT_FILE_READ_FAIL), file.status());
        return false;
    }
};

bool isSuccess(const ZR8_PD_IO_STATUS& s)
{
    return s.SCSIStatus == 0 && s.IOCLogInfo == 0 && s.IOCStatus == 0 && s.asc == 0 && s.ascq == 0 &&
           s.senseKey == 0;
}

// Record i of a status array (stride given), copied out.
ZR8_PD_IO_STATUS statusAt(const ZR8_PD_IO_STATUS_ARRAY* a, U32 i, U32 stride)
{
    ZR8_PD_IO_STATUS s;
    std::memcpy(&s, reinterpret_cast<const U8*>(a) + sizeof(ZR8_ARRAY_HEADER) + static_cast<size_t>(i) * stride,
                sizeof s);
    return s;
}

ZR8_REF* refAt(ZR8_REF_ARRAY* a, U32 i)
{
    return reinterpret_cast<ZR8_REF*>(reinterpret_cast<U8*>(a) + sizeof(ZR8_ARRAY_HEADER) + 4u * i);
}

} // namespace

int DriveDataManager::getFileLength(const char* fileName, U64* length)
{
    return userFileLength(fileName ? fileName : "", length).ok() ? 0 : -1;
}

void DriveDataManager::trimEndSpaces(char* text)
{
    if (!text)
        return;
    size_t n = std::strlen(text);
    while (n > 0 && std::isspace(static_cast<unsigned char>(text[n - 1])))
        --n;
    if (n == 0 && text[0] != '\0') {
        text[0] = ' ';
        text[1] = '\0';
        return;
    }
    text[n] = '\0';
}

namespace {

// File preparation of every road that carries data: the length (64 bits),
// an empty file, an image beyond 24-bit offsets, and the open.
int openImage(DriveDataManager& /*m*/, const char* fileName, ImageFile& img, std::string& errMsg)
{
    const UserFileStatus st = img.file.open(fileName ? fileName : "", kMaxImageBytes - 1);
    if (st.error == UserFileError::TooLarge) {
        CtMessage msg(CLI_MSG_IMAGE_TOO_LARGE);
        errMsg = msg.getMessageString();
        return -1;
    }
    if (!st.ok()) {
        errMsg = readRefusal(cliMessageText(CLI_STAT_FILE_READ_FAIL), st);
        return -1;
    }
    img.length = img.file.size();
    if (img.length == 0) {
        errMsg = cliMessageText(CLI_STAT_EMPTY_FILE);
        return -1;
    }
    return 0;
}

U32 alignedLength(U64 length)
{
    return static_cast<U32>((length + kAlignment - 1) / kAlignment * kAlignment);
}

} // namespace

int DriveDataManager::issueDriveFWDownloadCommand(U8 downloadType, U32 drivePid, int timeout, ZR8_REF_ARRAY* refs)
{
    DEBUG_LOG(3, "DriveDataManager::issueDriveFWDownloadCommand Entering type %u pid 0x%x", downloadType, drivePid);
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.w[0] = drivePid;
    mbox.b[4] = static_cast<U8>(timeout & 0xFF);
    const U32 opcode = downloadType == 0 ? ZR8_OPC_PD_FW_DOWNLOAD_PREPARE : ZR8_OPC_PD_FW_DOWNLOAD_COMPLETE;
    const int status = ZorLIBFacade::getInstance()->sendDriveFWDownloadCommand(getQuellonCtrlId(), opcode, mbox, refs);
    DEBUG_LOG(3, "DriveDataManager::issueDriveFWDownloadCommand Exiting retCode:%d", status);
    return status;
}

int DriveDataManager::issue_Mode5_PDFWDownload(const char* fileName, U16 devicePid, U8 /*interfaceType*/,
                                               std::string& errMsg, U8 bufferId)
{
    DEBUG_LOG(3, "DriveDataManager::issue_Mode5_PDFWDownload Entering pid %u", devicePid);
    ImageFile img;
    int status = openImage(*this, fileName, img, errMsg);
    if (status != 0)
        return status;
    // The data is padded to 512 bytes; the CDB carries the file length.
    std::vector<U8> buf(alignedLength(img.length), 0);
    if (!img.read(buf.data(), static_cast<U32>(img.length), errMsg))
        return -1;
    status = sendWriteBuffer(getQuellonCtrlId(), devicePid, scsi::WRITE_BUFFER_DOWNLOAD_SAVE, bufferId, 0, static_cast<U32>(img.length),
                             buf.data(), static_cast<U32>(buf.size()));
    DEBUG_LOG(3, "DriveDataManager::issue_Mode5_PDFWDownload Exiting retCode:%d", status);
    return status;
}

namespace {

// The chunked serial road of modes 0x07 and 0x0E; with doPrepare the
// prepare command goes before the last chunk.
int chunkedDownload(DriveDataManager& m, const char* fileName, U16 pid, std::string& errMsg, U8 mode, U8 bufferId,
                    U32 chunkSize, bool doPrepare, U32 deviceRef, U16 timeout)
{
    if (chunkSize == 0) {
        errMsg = cliMessageText(CLI_STAT_FILE_READ_FAIL);
        return -1;
    }
    ImageFile img;
    int status = openImage(m, fileName, img, errMsg);
    if (status != 0)
        return status;
    std::vector<U8> buf(chunkSize, 0);
    U64 offset = 0;
    U32 step = static_cast<U32>(std::min<U64>(img.length, chunkSize));
    while (offset < img.length) {
        if (doPrepare && img.length - offset <= chunkSize) {
            status = m.issueDriveFWDownloadCommand(0, deviceRef, timeout, nullptr);
            if (status != 0)
                return status;
        }
        std::fill(buf.begin(), buf.end(), 0);
        if (!img.read(buf.data(), step, errMsg))
            return -1;
        status = sendWriteBuffer(m.getQuellonCtrlId(), pid, mode, bufferId, static_cast<U32>(offset), step, buf.data(),
                                 step);
        if (status != 0) {
            std::string type;
            m.getfwerrordescription(status, errMsg, type);
            return status;
        }
        offset += step;
        step = static_cast<U32>(std::min<U64>(img.length - offset, chunkSize));
    }
    return status;
}

} // namespace

int DriveDataManager::issue_Mode7_PDFWDownload(const char* fileName, U16 devicePid, U8 /*interfaceType*/,
                                               std::string& errMsg, U32 deviceRef, U16 timeout, bool doPrepare,
                                               U8 bufferId, U32 chunkSize)
{
    DEBUG_LOG(3, "DriveDataManager::issue_Mode7_PDFWDownload Entering pid %u", devicePid);
    const int status =
        chunkedDownload(*this, fileName, devicePid, errMsg, 0x07, bufferId, chunkSize, doPrepare, deviceRef, timeout);
    DEBUG_LOG(3, "DriveDataManager::issue_Mode7_PDFWDownload Exiting retCode:%d", status);
    return status;
}

int DriveDataManager::issue_ModeE_PDFWDownload(const char* fileName, U16 drivePid, std::string& errMsg, U8 bufferId,
                                               U32 chunkSize)
{
    DEBUG_LOG(3, "DriveDataManager::issue_ModeE_PDFWDownload Entering pid %u", drivePid);
    const int status = chunkedDownload(*this, fileName, drivePid, errMsg, 0x0E, bufferId, chunkSize, false, 0, 0);
    DEBUG_LOG(3, "DriveDataManager::issue_ModeE_PDFWDownload Exiting retCode:%d", status);
    return status;
}

int DriveDataManager::issue_ModeF_PDFWDownload(U16 drivePid, U8 bufferId)
{
    DEBUG_LOG(3, "DriveDataManager::issue_ModeF_PDFWDownload Entering pid %u", drivePid);
    const int status = sendWriteBuffer(getQuellonCtrlId(), drivePid, scsi::WRITE_BUFFER_ACTIVATE_DEFERRED, bufferId, 0, 0, nullptr, 0);
    DEBUG_LOG(3, "DriveDataManager::issue_ModeF_PDFWDownload Exiting retCode:%d", status);
    return status;
}

int DriveDataManager::issue_Mode5_Parallel_Download(bool doPrepare, const char* fileName, ZR8_REF_ARRAY* pdRef,
                                                    std::string& errMsg, ZR8_PD_IO_STATUS_ARRAY** stat)
{
    DEBUG_LOG(3, "DriveDataManager::issue_Mode5_Parallel_Download Entering");
    ImageFile img;
    int status = openImage(*this, fileName, img, errMsg);
    if (status != 0)
        return status;
    std::vector<U8> image(alignedLength(img.length) + 12, 0);
    if (!img.read(image.data(), static_cast<U32>(img.length), errMsg))
        return -1;
    std::vector<U8> req = mirrorRequest(scsi::WRITE_BUFFER_DOWNLOAD_SAVE, 0, static_cast<U32>(img.length));
    status = ZorLIBFacade::getInstance()->sendDriveMirrorIO(
        static_cast<U32>(getQuellonCtrlId()), mirrorMailbox(doPrepare), pdRef,
        reinterpret_cast<ZR8_GENERIC_DATA*>(req.data()), stat, image.data(), static_cast<U32>(image.size()));
    DEBUG_LOG(3, "DriveDataManager::issue_Mode5_Parallel_Download Exiting retCode:%d", status);
    return status;
}

void DriveDataManager::repopulatePdRefAndStat(ZR8_REF_ARRAY** pdRef, ZR8_PD_IO_STATUS_ARRAY** pdStatBkp,
                                              ZR8_PD_IO_STATUS_ARRAY** mirrorStat)
{
    if (!pdRef || !*pdRef || !mirrorStat || !*mirrorStat)
        return;
    const ZR8_PD_IO_STATUS_ARRAY* ms = *mirrorStat;
    // Zeroes of an array the controller did not fill would read as success.
    if (ms->arrayHeader.info.status() != kArrayStatusValid) {
        DEBUG_LOG(1, "DriveDataManager::repopulatePdRefAndStat status array not valid (status %u)",
                  ms->arrayHeader.info.status());
        return;
    }
    ZR8_REF_ARRAY* old = *pdRef;
    const U32 capacity = old->arrayHeader.numberOfArrayElements;
    OwnedRecord<ZR8_REF_ARRAY> made;
    ZR8_REF_ARRAY* fresh = made.create(sizeof(ZR8_ARRAY_HEADER) + 4u * capacity + 4);
    // The statuses the answer placed, each at least a record long.
    const U32 stride = ms->arrayHeader.sizeOfEachElementInBytes;
    // The statuses the controller transferred, each a whole record.
    const U32 answered = stride >= sizeof(ZR8_PD_IO_STATUS) ? recordAvailableCount(ms) : 0;
    U32 placed = 0;
    for (U32 i = 0; i < answered; ++i) {
        const ZR8_PD_IO_STATUS s = statusAt(ms, i, stride);
        if (!isSuccess(s))
            continue;
        for (U32 k = 0; k < old->arrayHeader.availableNumberOfElements; ++k) {
            if (refAt(old, k)->zrDevRef.persistentId == s.ref.zrDevRef.persistentId) {
                if (placed < capacity)
                    *refAt(fresh, placed++) = *refAt(old, k);
                break;
            }
        }
    }
    fresh->arrayHeader.numberOfArrayElements = static_cast<U16>(placed);
    fresh->arrayHeader.availableNumberOfElements = static_cast<U16>(placed);
    fresh->arrayHeader.sizeOfEachElementInBytes = 4;
    fresh->arrayHeader.info.setStatus(kArrayStatusValid);
    // The caller releases the array like an adapter answer.
    *pdRef = made.release();
    if (!pdStatBkp || !*pdStatBkp)
        return;
    ZR8_PD_IO_STATUS_ARRAY* bkp = *pdStatBkp;
    // The kept list holds whole records one after the other, whatever
    // stride the controller's answer had.
    bkp->arrayHeader.sizeOfEachElementInBytes = sizeof(ZR8_PD_IO_STATUS);
    for (U32 i = 0; i < answered; ++i) {
        const ZR8_PD_IO_STATUS s = statusAt(ms, i, stride);
        if (isSuccess(s))
            continue;
        for (U32 k = 0; k < bkp->arrayHeader.availableNumberOfElements; ++k) {
            U8* at = reinterpret_cast<U8*>(bkp) + sizeof(ZR8_ARRAY_HEADER) + sizeof(ZR8_PD_IO_STATUS) * k;
            ZR8_PD_IO_STATUS b;
            std::memcpy(&b, at, sizeof b);
            if (b.ref.ref != s.ref.ref)
                continue;
            b.IOCLogInfo = s.IOCLogInfo;
            b.IOCStatus = s.IOCStatus;
            b.SCSIStatus = s.SCSIStatus;
            b.senseKey = s.senseKey;
            b.asc = s.asc;
            b.ascq = s.ascq;
            std::memcpy(at, &b, sizeof b);
            break;
        }
    }
}

int DriveDataManager::issue_Mode_7_E_Parallel_Download(const char* fileName, U8 mode, bool doPrepare,
                                                       ZR8_REF_ARRAY** pdRef, std::string& errMsg,
                                                       ZR8_PD_IO_STATUS_ARRAY** pdStat, U32 chunkSize)
{
    DEBUG_LOG(3, "DriveDataManager::issue_Mode_7_E_Parallel_Download Entering mode 0x%x", mode);
    if (chunkSize == 0 || !pdRef || !*pdRef) {
        errMsg = cliMessageText(CLI_STAT_FILE_READ_FAIL);
        return -1;
    }
    ImageFile img;
    int status = openImage(*this, fileName, img, errMsg);
    if (status != 0)
        return status;
    ZR8_REF_ARRAY* const original = *pdRef;
    // Replaces *pdRef, freeing an array this download made before.
    auto repopulate = [&](ZR8_PD_IO_STATUS_ARRAY** ms) {
        ZR8_REF_ARRAY* before = *pdRef;
        repopulatePdRefAndStat(pdRef, pdStat, ms);
        if (*pdRef != before && before != original)
            ZorLIBFacade::releaseAnswer(before);
    };
    ZR8_PD_IO_STATUS_ARRAY* mirrorStat = nullptr;
    U64 offset = 0;
    U32 step = static_cast<U32>(std::min<U64>(img.length, chunkSize));
    for (;;) {
        std::vector<U8> image(chunkSize, 0);
        if (!img.read(image.data(), step, errMsg)) {
            status = -1;
            break;
        }
        std::vector<U8> req = mirrorRequest(mode, static_cast<U32>(offset), step);
        ZorLIBFacade::releaseAnswer(mirrorStat);
        mirrorStat = nullptr;
        status = ZorLIBFacade::getInstance()->sendDriveMirrorIO(
            static_cast<U32>(getQuellonCtrlId()), mirrorMailbox(doPrepare), *pdRef,
            reinterpret_cast<ZR8_GENERIC_DATA*>(req.data()), &mirrorStat, image.data(), step);
        offset += step;
        step = static_cast<U32>(std::min<U64>(img.length - offset, chunkSize));
        const bool valid = mirrorStat && mirrorStat->arrayHeader.info.status() == kArrayStatusValid;
        if (status != 0 && !valid)
            break;
        if (status != 0)
            repopulate(&mirrorStat);
        if ((*pdRef)->arrayHeader.availableNumberOfElements == 0)
            break;
        if (status != 0 && status != 2) {
            ZorLIBFacade::releaseAnswer(mirrorStat);
            DEBUG_LOG(3, "DriveDataManager::issue_Mode_7_E_Parallel_Download Exiting retCode:%d", status);
            return status;
        }
        if (offset >= img.length)
            break;
    }
    repopulate(&mirrorStat);
    ZorLIBFacade::releaseAnswer(mirrorStat);
    DEBUG_LOG(3, "DriveDataManager::issue_Mode_7_E_Parallel_Download Exiting retCode:%d", status);
    return status;
}

int DriveDataManager::issue_ModeF_Parallel_Download(bool doPrepare, ZR8_REF_ARRAY* pdRef,
                                                    ZR8_PD_IO_STATUS_ARRAY** stat)
{
    DEBUG_LOG(3, "DriveDataManager::issue_ModeF_Parallel_Download Entering");
    std::vector<U8> req = mirrorRequest(scsi::WRITE_BUFFER_ACTIVATE_DEFERRED, 0, 0);
    const int status = ZorLIBFacade::getInstance()->sendDriveMirrorIO(
        static_cast<U32>(getQuellonCtrlId()), mirrorMailbox(doPrepare), pdRef,
        reinterpret_cast<ZR8_GENERIC_DATA*>(req.data()), stat, nullptr, 0);
    DEBUG_LOG(3, "DriveDataManager::issue_ModeF_Parallel_Download Exiting retCode:%d", status);
    return status;
}

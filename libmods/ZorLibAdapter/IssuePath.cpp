// The shared issue path of the adapter: one library command packet per
// operation, built from a descriptor list, sent through the library entry,
// retried for SCSI pass-through where the device asks for it, and checked
// into the shared response record.
#include "libmods/ZorLibAdapter/IssuePath.h"

#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

#include <time.h>

#include <algorithm>
#include <cstring>

#include <cstdio>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "libmods/KelError/ResponseHandler.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/Memory.h"
#include "libmods/KelUtil/SenseData.h"
#include "libmods/ZorLibAdapter/AnswerLengths.h"
#include "wire/ArrayWalk.h"
#include "source/common/inc/zlstatus.h"
#include "wire/ZrStatus.h"
#include "source/common/inc/zlos.h"

namespace {

U32 gLastResetStatus = 0;
U32 gLastOkWithInfoExt = 0;
ZlIssuePath::ResetStatusSink gResetSink = nullptr;
std::string gUnreadableAnswer;
bool gUnreadableByReader = false;  // the kept answer was refused by a reader of the tool

void sleepSeconds(unsigned seconds) { pauseInMs(seconds * 1000u); }

ZlIssuePath::RetryPause gRetryPause = sleepSeconds;

bool isScsiPassThrough(const ZL8_LIB_CMD_PARAM_T* packet)
{
    return packet->cmdType == ZL8_PASSTHRU_CMD_TYPE && packet->cmd == ZL8_SCSI_PASSTHRU;
}

U16 scsiStatusOf(const ZL8_RSP_STATUS_T& rsp)
{
    return rsp.status.fwStatus.extStatus.scsiStat.scsiStatus;
}

// Extended status code and reason code of a firmware command answer (0 for
// any other answer).
void dcmdExtOf(const ZL8_RSP_STATUS_T& rsp, U16& ext, U8& reason)
{
    ext = 0;
    reason = 0;
    if (rsp.ZLExtStat == ZL8_STAT_EXT_DCMD) {
        ext = rsp.status.fwStatus.extStatus.dcmdStat.extStatus();
        reason = rsp.status.fwStatus.extStatus.dcmdStat.reasonCode();
    }
}

// The opcode of a firmware command packet (0 when its frame is missing).
U32 dcmdOpcodeOf(const ZL8_LIB_CMD_PARAM_T* packet)
{
    if (packet->numDataBufElements == 0)
        return 0;
    const ZL8_DATA_BUF_T* frame = zlPacketDataBuf(packet, 0);
    if (frame->address == 0 || frame->length < sizeof(ZL8_DCMD_PASSTHRU_T))
        return 0;
    return reinterpret_cast<const ZL8_DCMD_PASSTHRU_T*>(static_cast<uintptr_t>(frame->address))->opCode;
}

// Names returned buffer `buffer` of firmware command `opcode` as an answer
// that could not be believed: the command's first such answer is kept for
// its failure row, and the shared response carries the text.
void nameUnreadable(U32 opcode, U32 buffer, U32 received)
{
    CtMessage message(MSGID_UNREADABLE_ANSWER);
    const std::string& format = message.getMessageString();
    if (format.empty())
        return;
    char text[256];
    std::snprintf(text, sizeof text, format.c_str(), opcode, buffer, received);
    if (gUnreadableAnswer.empty())
        gUnreadableAnswer = text;
    if (ResponseHandler::PtrRespData != nullptr) {
        ResponseHandler::PtrRespData->messageToReturn = text;
        ResponseHandler::PtrRespData->errorType = "CLI";
    }
    DEBUG_LOG(1, "CLI8 : %s", text);
}

// A firmware answer the library did not believe (a returned buffer whose
// header does not fit the bytes received): the kept message names the
// command and the buffer in place of the bare library status text.
void nameUnreadableAnswer(const ZL8_LIB_CMD_PARAM_T* packet)
{
    if (packet->cmdType != ZL8_PASSTHRU_CMD_TYPE || packet->cmd != ZL8_DCMD_PASSTHRU ||
        packet->cmdRsp.ZLStatus != ZL8_STATUS_INVALID_DATA_BUF_LENGTH || ResponseHandler::PtrRespData == nullptr ||
        packet->numDataBufElements == 0)
        return;
    const U32 count = std::min<U32>(packet->numDataBufElements, ZL8_MAX_DATA_BUFFER_STATUS);
    for (U32 i = 2; i < count; ++i) {
        const ZL8_DATA_BUFFER_STATUS& st = packet->cmdRsp.dataBufStatus.dataBufStat.bufferStatus[i];
        if (st.info.status() != ZL8_API_BUFFER_STATUS_ERROR || zlPacketDataBuf(packet, i)->flags != ZL8_DIR_READ)
            continue;
        nameUnreadable(dcmdOpcodeOf(packet), i, st.bufferLength);
        return;
    }
}

// After a firmware command: each returned buffer the library reported as
// delivered is readable as far as the bytes transferred into it.
void noteReceivedLengths(const ZL8_LIB_CMD_PARAM_T* packet)
{
    if (packet->cmdType != ZL8_PASSTHRU_CMD_TYPE || packet->cmd != ZL8_DCMD_PASSTHRU)
        return;
    const U32 count = std::min<U32>(packet->numDataBufElements, ZL8_MAX_DATA_BUFFER_STATUS);
    const U32 opcode = dcmdOpcodeOf(packet);
    for (U32 i = 2; i < count; ++i) {
        const ZL8_DATA_BUF_T* buf = zlPacketDataBuf(packet, i);
        const ZL8_DATA_BUFFER_STATUS& st = packet->cmdRsp.dataBufStatus.dataBufStat.bufferStatus[i];
        if (buf->flags == ZL8_DIR_READ && buf->address != 0 && st.info.status() == ZL8_API_BUFFER_STATUS_SUCCESS)
            zla::noteReceived(reinterpret_cast<const void*>(static_cast<uintptr_t>(buf->address)), st.bufferLength,
                              opcode, i);
    }
}

void reportResetStatus(U32 status)
{
    gLastResetStatus = status;
    if (gResetSink != nullptr)
        gResetSink(status);
}

}  // namespace

void ZlIssuePath::setResetStatusSink(ResetStatusSink sink)
{
    gResetSink = sink;
}

U32 ZlIssuePath::lastResetStatus()
{
    return gLastResetStatus;
}

void ZlIssuePath::clearLastResetStatus()
{
    gLastResetStatus = 0;
}

int ZlIssuePath::refuseAnswer(const void* record)
{
    zla::AnswerOrigin origin;
    if (zla::answerOrigin(record, &origin)) {
        const bool first = gUnreadableAnswer.empty();
        nameUnreadable(origin.opcode, origin.buffer, static_cast<U32>(origin.received));
        if (first && !gUnreadableAnswer.empty())
            gUnreadableByReader = true;
    }
    return static_cast<int>(ZL8_STATUS_INVALID_DATA_BUF_LENGTH);
}

int ZlIssuePath::refuseShortAnswer(U32 opcode, U32 buffer, U32 received)
{
    const bool first = gUnreadableAnswer.empty();
    nameUnreadable(opcode, buffer, received);
    if (first && !gUnreadableAnswer.empty())
        gUnreadableByReader = true;
    return static_cast<int>(ZL8_STATUS_INVALID_DATA_BUF_LENGTH);
}

std::string ZlIssuePath::takeUnreadableAnswer(bool* byReader)
{
    std::string text;
    text.swap(gUnreadableAnswer);
    if (byReader)
        *byReader = gUnreadableByReader;
    gUnreadableByReader = false;
    return text;
}

U32 ZlIssuePath::lastOkWithInfoExtStatus()
{
    return gLastOkWithInfoExt;
}

void ZlIssuePath::setRetryPause(RetryPause pause)
{
    gRetryPause = pause != nullptr ? pause : sleepSeconds;
}

ZL8_DATA_BUF_T ZorLIBFacade::fillZLDataBuf(U64 address, U32 length, U32 flags)
{
    ZL8_DATA_BUF_T buf;
    std::memset(&buf, 0, sizeof(buf));
    buf.address = address;
    buf.length = length;
    buf.flags = flags;
    return buf;
}

U32 ZorLIBFacade::fireZorlibCommand(ZL8_LIB_CMD_PARAM_T& packet)
{
    DEBUG_LOG(1, "CLI8 : ZorLIBFacade::fireZorlibCommand Entering\n");
    ZlLibGatewayFn gateway = zlGetLibGateway();
    const U32 ret = gateway != nullptr ? gateway(&packet) : zlCallLibEntry(&packet);
    DEBUG_LOG(1, "CLI8 : ZorLIBFacade::fireZorlibCommand Exiting with retCode:0x%x\n", ret);
    return ret;
}

bool ZorLIBFacade::isSCSIRetryNeeded(ZL8_RSP_STATUS_T respStat)
{
    const ZL8_SCSI_STAT& scsi = respStat.status.fwStatus.extStatus.scsiStat;
    U8 format = 0, key = 0, asc = 0, ascq = 0;
    DEBUG_LOG(3, "ZorLIBFacade::isSCSIRetryNeeded - SCSI Opcode:%u SCSIState:%u SCSIStatus:%u senseDataLength:%u",
              static_cast<unsigned>(scsi.cdb[0]), static_cast<unsigned>(scsi.scsiState),
              static_cast<unsigned>(scsi.scsiStatus), scsi.senseDataLength);
    if (scsi.scsiStatus == 2 && scsi.senseDataLength != 0) {
        const SenseCodes sense = decodeSense(scsi.senseData);
        format = sense.format;
        key = sense.key;
        asc = sense.asc;
        ascq = sense.ascq;
    }
    DEBUG_LOG(4, "ZorLIBFacade::isSCSIRetryNeeded SenseFormat:0x%x SenseKey:0x%x ASC:0x%x ASCQ:0x%x", format, key,
              asc, ascq);
    if (key == 0x0B && asc == 0x0B && ascq == 0x13)
        return false;
    return key == 0x06 || key == 0x0B;
}

bool ZorLIBFacade::isAllocatedBufferLengthEnough(ArrayList<ZL8_DATA_BUF_T>* dataBufList)
{
    if (dataBufList == nullptr)
        return true;
    for (U16 i = 2; i < dataBufList->getCount(); ++i) {
        const ZL8_DATA_BUF_T buf = dataBufList->get(i);
        // A buffer too short to hold an array header cannot announce a size.
        if (buf.length < sizeof(ZR8_ARRAY_HEADER) || buf.address == 0)
            continue;
        ZR8_ARRAY_HEADER header;
        std::memcpy(&header, reinterpret_cast<const void*>(static_cast<uintptr_t>(buf.address)), sizeof(header));
        if (header.info.type() != ZR8_API_HEADER_TYPE_ARRAY)
            continue;
        const U64 needed = zrArrayBufferBytes(header.availableNumberOfElements, header.sizeOfEachElementInBytes);
        if (needed > ZL_FIRST_GUESS_BUFFER_BYTES)
            return false;
    }
    return true;
}

namespace {
constexpr size_t kLocalPacketBytes = 4096;
}  // namespace

int ZorLIBFacade::issueZorlibCmd(U32 ctrlId, U32 numDataBufElements, U64 cmdType, U64 cmd,
                                    ZL8_RSP_STATUS_T& zlResponse, ArrayList<ZL8_DATA_BUF_T>* dataBufList, CMD_PARAM_0 cmdParam0)
{
    DEBUG_LOG(3, "CLI8 : ZorLIBFacade::issueZorlibCmd Entering ctrlId=%u", ctrlId);
    // The packet carries exactly the list's descriptors.
    const U32 count = dataBufList != nullptr ? dataBufList->getCount() : 0;
    // A packet without descriptors still has room for the one the layout declares.
    const size_t size = zlCmdPacketSize(std::max<U32>(count, 1));
    // A packet of a few descriptors is made in place, a longer one on the heap.
    alignas(16) unsigned char local[kLocalPacketBytes];
    void* const heap = size > sizeof(local) ? __donew__(size) : nullptr;
    ZL8_LIB_CMD_PARAM_T* packet = static_cast<ZL8_LIB_CMD_PARAM_T*>(heap != nullptr ? heap : static_cast<void*>(local));
    std::memset(packet, 0, size);

    DEBUG_LOG(4, "CLI8 : ZorLIBFacade::issueZorlibCmd - ctrlId:%u numDataBufElements:%u cmdType:0x%x cmd:0x%x",
              ctrlId, numDataBufElements, static_cast<unsigned>(cmdType & 0xFF),
              static_cast<unsigned>(cmd & 0xFFFF));
    packet->ctrlId = ctrlId;
    packet->numDataBufElements = count;
    packet->cmdType = static_cast<U8>(cmdType);
    packet->cmd = static_cast<U16>(cmd);
    packet->cmdParam0 = cmdParam0;
    for (U32 i = 0; i < count; ++i)
        *zlPacketDataBuf(packet, i) = dataBufList->get(static_cast<U16>(i));

    U32 ret = fireZorlibCommand(*packet);

    if (isScsiPassThrough(packet) && scsiStatusOf(packet->cmdRsp) == 2) {
        for (U32 retry = 0; retry < ZL_SCSI_MAX_RETRIES;) {
            DEBUG_LOG(3, "CLI8 : ZorLIBFacade::issueZorlibCmd - retCode:%x scsiStat:0x%x", ret,
                      static_cast<unsigned>(scsiStatusOf(packet->cmdRsp)));
            if (scsiStatusOf(packet->cmdRsp) != 2 || !isSCSIRetryNeeded(packet->cmdRsp))
                break;
            std::memset(&packet->cmdRsp, 0, sizeof(packet->cmdRsp));
            gRetryPause(1);
            ret = fireZorlibCommand(*packet);
            ++retry;
        }
    }

    // A library that refused the packet without writing a status (or no
    // library at all) must not leave a zeroed, successful-looking response.
    if (ret != 0 && packet->cmdRsp.ZLStatus == 0)
        packet->cmdRsp.ZLStatus = ret;

    std::memcpy(&zlResponse, &packet->cmdRsp, sizeof(zlResponse));

    int status = ResponseHandler::checkZl8Response(packet);
    if (status != 0)
        nameUnreadableAnswer(packet);
    if (status != 0) {
        const long long elements = packet->cmdRsp.dataBufStatus.dataBufStat.numberOfElements;
        long long dumpLen = static_cast<long long>(sizeof(ZL8_RSP_STATUS_T)) + 8 * (elements - 1);
        const long long room = static_cast<long long>(size) - static_cast<long long>(offsetof(ZL8_LIB_CMD_PARAM_T, cmdRsp));
        dumpLen = std::max(0LL, std::min(dumpLen, room));
        DEBUG_LOG_HEXDUMP(4, &packet->cmdRsp, static_cast<int>(dumpLen));
    }

    U32 ext = 0;
    gLastOkWithInfoExt = 0;
    if (packet->cmdRsp.ZLExtStat == ZL8_STAT_EXT_DCMD) {
        const ZL8_DCMD_STAT& dcmd = packet->cmdRsp.status.fwStatus.extStatus.dcmdStat;
        ext = dcmd.extStatus();
        if (dcmd.fwStatus == ZR8_DCMD_STAT_OK_WITH_INFO)
            gLastOkWithInfoExt = ext;
        if (dcmd.fwStatus == ZR8_DCMD_STAT_OK_WITH_INFO && (ext == ZR8_DCMD_STAT_EXT_HOST_REBOOT_REQUIRED ||
                                   ext == ZR8_DCMD_STAT_EXT_CTRL_RESET_REQUIRED)) {
            reportResetStatus(ext);
            status = 0;
            // The answer counts as success: the shared record must not hand
            // out its reboot or reset sentence as a failure later on.
            if (ResponseHandler::PtrRespData != nullptr)
                ResponseHandler::PtrRespData->errorToReturn = 0;
        }
    }

    if (status == 0 || ext == ZR8_DCMD_STAT_EXT_LOCKED_FOREIGN_CONFIG)
        ResponseHandler::handleZR8BufferStatus(packet);
    noteReceivedLengths(packet);

    __dodelete__(heap);
    DEBUG_LOG(3, "CLI8 : ZorLIBFacade::issueZorlibCmd Exiting with retCode:%x cmdExtStatus =%u",
              static_cast<unsigned>(status), ext);
    return status;
}

int ZlIssuePath::issueWithScsiFailRepeat(ZorLIBFacade* facade, U32 ctrlId, ZL8_RSP_STATUS_T& zlResponse,
                                         ArrayList<ZL8_DATA_BUF_T>* dataBufList, CMD_PARAM_0 cmdParam0,
                                         bool clearReasonOnRecovery, const char* opName)
{
    const U32 count = dataBufList != nullptr ? dataBufList->getCount() : 0;
    int status = facade->issueZorlibCmd(ctrlId, count, ZL8_PASSTHRU_CMD_TYPE, ZL8_DCMD_PASSTHRU, zlResponse, dataBufList,
                                cmdParam0);
    U16 ext = 0;
    U8 reason = 0;
    dcmdExtOf(zlResponse, ext, reason);
    DEBUG_LOG(4, "ZorLIBFacade::%s - ZL returns cmdExtStatus:0x%x, reasonCode:0x%x", opName ? opName : "", ext,
              reason);
    if (ext != ZR8_DCMD_STAT_EXT_SCSI_CMD_FAILED)
        return status;

    unsigned repeats = 0;
    while (ext == ZR8_DCMD_STAT_EXT_SCSI_CMD_FAILED && reason == 8 && repeats < 2) {
        std::memset(&zlResponse, 0, sizeof(zlResponse));
        std::memset(&cmdParam0, 0, sizeof(cmdParam0));
        status = facade->issueZorlibCmd(ctrlId, count, ZL8_PASSTHRU_CMD_TYPE, ZL8_DCMD_PASSTHRU, zlResponse, dataBufList,
                                cmdParam0);
        ++repeats;
        dcmdExtOf(zlResponse, ext, reason);
        DEBUG_LOG(4, "ZorLIBFacade::%s - ZL returns cmdExtStatus:0x%x, reasonCode:0x%x", opName ? opName : "", ext,
                  reason);
        if (ext != ZR8_DCMD_STAT_EXT_SCSI_CMD_FAILED && clearReasonOnRecovery)
            ResponseHandler::clearScsiFailReasonCodeDesc();
    }
    // The answer still carries the drive's SCSI failure: the record is used
    // as it is and the operation succeeds. A repeat that ended in another
    // answer reports that answer's own status: a repeat that failed for
    // another reason (the library, the driver, the firmware) is a failure,
    // not a success.
    if (repeats == 0 || ext == ZR8_DCMD_STAT_EXT_SCSI_CMD_FAILED)
        return 0;
    return status;
}

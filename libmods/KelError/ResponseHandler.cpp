// Response checking: status spaces, the shared response record, the
// zero-fill of undelivered read buffers, and the communication and
// library-internal translators.
#include "libmods/KelError/ResponseHandler.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/KelError/FirmwareFailuresParser.h"
#include "libmods/KelError/StatusTables.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

// Turns a finished library command packet into an error code, error type and message held in one
// shared record. checkZl8Response clears that record, picks a translator from the range of the
// library status, and joins the sentences it returns. The getters copy the result out later, so it
// must be read before the next check overwrites it. The SCSI reason text shares the record but has
// its own set, read and clear calls, and it outlives individual commands.
PTR_RESP_PARAMS ResponseHandler::PtrRespData = nullptr;

// Formats into a stack buffer first and allocates only when the result does not fit. A formatting
// error yields an empty string.
std::string respFormat(const char* format, ...)
{
    char small[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(small, sizeof(small), format, args);
    va_end(args);
    if (n < 0)
        return std::string();
    // vsnprintf returns the full length without the terminator, so 255 characters still fit here
    // while 256 need the second pass.
    if (static_cast<size_t>(n) < sizeof(small))
        return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n) + 1, '\0');
    // The first pass consumed the argument list, so it has to be restarted before formatting
    // again.
    va_start(args, format);
    std::vsnprintf(&out[0], out.size(), format, args);
    va_end(args);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string respExpandPlaceholders(const std::string& text)
{
    if (gResStr == nullptr)
        return text;
    // The resource expands into a fixed buffer; hand it pieces short enough
    // that their expansion always fits, never cutting through a placeholder.
    const size_t piece = 200;
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t len = std::min(piece, text.size() - pos);
        if (pos + len < text.size()) {
            // Only the last '[' in the piece can be split by the cut. The search may run back past
            // pos, hence the check against pos below.
            const size_t open = text.rfind('[', pos + len - 1);
            if (open != std::string::npos && open >= pos) {
                const size_t close = text.find(']', open);
                if (close == std::string::npos || close >= pos + len) {
                    // With pos 0, a '[' at 195 and its ']' at 205, the piece ends at 195 and the
                    // placeholder opens the next one. A placeholder that starts the piece and
                    // overruns it is taken whole, beyond 200. An unclosed '[' at the start keeps
                    // the plain cut. In each case len stays above 0, so the loop advances.
                    if (open > pos)
                        len = open - pos;
                    else if (close != std::string::npos)
                        len = close + 1 - pos;
                }
            }
        }
        const std::string part = text.substr(pos, len);
        out += gResStr->getCliMessage(0, part.c_str());
        pos += len;
    }
    return out;
}

// The caller owns the returned translator. Statuses between the ranges, such as 0x20000, give null
// and leave the error type as it was.
ResponseParser* ResponseParser::CreateInstance(__RESP_PARAMS* resp)
{
    if (resp == nullptr || resp->ptr_zl8_lib_cmd_params == nullptr)
        return nullptr;
    const U32 status = resp->ptr_zl8_lib_cmd_params->cmdRsp.ZLStatus;
    if (status >= 0x1000u && status <= 0x1FFFFu) {
        resp->errorType = "IOCTL";
        return new CommFailureStatusParser();
    }
    if (status >= 0x10000000u && status <= 0x1FFFFFFFu)
        return new Zl8InternalStatusParser();
    // Status 0 also goes to the firmware translator, which then alone decides whether the record
    // ends up with an error.
    if (status == 0 || status >= 0x40000000u) {
        resp->errorType = "Firmware";
        return new FirmwareFailuresParser();
    }
    return nullptr;
}

ResponseHandler::ResponseHandler(__RESP_PARAMS* resp) : ptrResponseObj(ResponseParser::CreateInstance(resp)) {}

ResponseHandler::~ResponseHandler()
{
    delete ptrResponseObj;
    ptrResponseObj = nullptr;
}

int ResponseHandler::checkZl8Response(ZL8_LIB_CMD_PARAM_T* packet)
{
    RespMessageList messages;
    if (PtrRespData == nullptr)
        PtrRespData = new __RESP_PARAMS();
    // Must follow the allocation, because the record's constructor leaves its numeric and pointer
    // members unset. It also runs before the null check, so a null packet returns -1 and leaves no
    // stored error behind.
    clearZl8ResponseData();
    if (packet == nullptr)
        return -1;

    __RESP_PARAMS* resp = PtrRespData;
    resp->ptr_zl8_lib_cmd_params = packet;
    resp->errorType = "CLI";
    const U32 zlStatus = packet->cmdRsp.ZLStatus;

    {
        ResponseHandler handler(resp);
        if (handler.GetResponseObject() != nullptr)
            handler.GetResponseObject()->GetErrorStrings(resp, messages);

        for (RespMessageList::iterator it = messages.begin(); it != messages.end(); ++it) {
            if (!resp->messageToReturn.empty())
                resp->messageToReturn += ' ';
            resp->messageToReturn += *it;
        }
        // A nonzero library status never ends as success. With status 0x1042 and a communication
        // status of 0, the translator stores 0 and this replaces it with 0x1042.
        if (zlStatus != 0 && resp->errorToReturn == 0) {
            resp->errorToReturn = zlStatus;
            if (resp->messageToReturn.empty())
                resp->messageToReturn = "Unknown error.";
        }
    }
    DEBUG_LOG(4, "CLI8 : ResponseHandler::checkZl8Response errorType:%s errorToReturn:0x%x",
              resp->errorType.c_str(), resp->errorToReturn);
    return static_cast<int>(resp->errorToReturn);
}

void ResponseHandler::handleZR8BufferStatus(ZL8_LIB_CMD_PARAM_T* packet)
{
    if (packet == nullptr || packet->cmdType != ZL8_PASSTHRU_CMD_TYPE || packet->cmd != ZL8_DCMD_PASSTHRU)
        return;
    // Only the first buffers have a status slot in the response; a buffer
    // beyond them has no reported status and is left as the library wrote it.
    const U32 count = std::min<U32>(packet->numDataBufElements, ZL8_MAX_DATA_BUFFER_STATUS);
    // Buffers 0 and 1 are never cleared here, so a packet with two or fewer buffers passes through
    // untouched.
    for (U32 i = 2; i < count; ++i) {
        ZL8_DATA_BUF_T* buf = zlPacketDataBuf(packet, i);
        const U16 status = packet->cmdRsp.dataBufStatus.dataBufStat.bufferStatus[i].info.status();
        if (status != ZL8_API_BUFFER_STATUS_SUCCESS && buf->flags == ZL8_DIR_READ && buf->address != 0 &&
            buf->length != 0)
            std::memset(reinterpret_cast<void*>(static_cast<uintptr_t>(buf->address)), 0, buf->length);
    }
}

// Since `out` stays untouched when there is no error, the caller must set its errorToReturn
// beforehand to tell the cases apart. Placeholders are expanded in the copy only.
void ResponseHandler::getZl8ResponseData(__RESP_PARAMS* out)
{
    if (out == nullptr || PtrRespData == nullptr || PtrRespData->errorToReturn == 0)
        return;
    out->messageToReturn = respExpandPlaceholders(PtrRespData->messageToReturn);
    out->errorType = PtrRespData->errorType;
    out->errorToReturn = PtrRespData->errorToReturn;
}

// Leaves reasonCodeDesc alone, so a noted SCSI failure survives later commands until
// clearScsiFailReasonCodeDesc.
void ResponseHandler::clearZl8ResponseData()
{
    if (PtrRespData == nullptr)
        return;
    PtrRespData->messageToReturn.clear();
    PtrRespData->errorType.clear();
    PtrRespData->errorToReturn = 0;
    PtrRespData->ptr_zl8_lib_cmd_params = nullptr;
    PtrRespData->dcmd_stat_ext_error = ZR8_DCMD_STAT_EXT_NONE;
}

void ResponseHandler::clearScsiFailReasonCodeDesc()
{
    if (PtrRespData != nullptr)
        PtrRespData->reasonCodeDesc.clear();
}

const char* const ResponseHandler::kScsiCommandFailedNote =
    "Some drive properties might not be available because a SCSI command has failed.";

void ResponseHandler::noteScsiCommandFailed()
{
    if (PtrRespData == nullptr) {
        PtrRespData = new __RESP_PARAMS();
        // Gives the new record's numeric and pointer members defined values, as no check has run
        // yet.
        clearZl8ResponseData();
    }
    if (PtrRespData->reasonCodeDesc.empty())
        PtrRespData->reasonCodeDesc = kScsiCommandFailedNote;
}

void ResponseHandler::getScsiFailReasonCodeDesc(__RESP_PARAMS* out)
{
    if (out == nullptr || PtrRespData == nullptr || PtrRespData->reasonCodeDesc.empty())
        return;
    out->reasonCodeDesc = respExpandPlaceholders(PtrRespData->reasonCodeDesc);
}

std::string ResponseHandler::getSCSIStatusMsg(U16 scsiStatus)
{
    const char* text = lookupErrorDescription(mpi3_scsiStatus_maps, scsiStatus);
    if (text != nullptr)
        return text;
    return respFormat("SCSIStatus:%d ", static_cast<int>(scsiStatus));
}

std::string ResponseHandler::getIOCLogStatusText(U16 iocStatus)
{
    // The top bit is dropped before the look-up, so 0x8001 and 0x0001 both become code 1, and the
    // fallback text prints the masked value.
    const int code = iocStatus & 0x7FFF;
    const char* text = lookupErrorDescription(mpi3_iocstatus_maps, code);
    if (text != nullptr)
        return text;
    return respFormat("The error returned is %d ", code);
}

int CommFailureStatusParser::GetErrorStrings(__RESP_PARAMS* resp, RespMessageList& messages)
{
    const ZL8_RSP_STATUS_T& rsp = resp->ptr_zl8_lib_cmd_params->cmdRsp;
    resp->errorType = "Communication";
    if (rsp.ZLStatus == 0x1041u) {
        resp->errorType = "IOCTL";
        HandleErrorOSLinux(linux_os_error_maps, resp, messages);
    } else if (rsp.ZLStatus == 0x1042u) {
        resp->errorType = "Driver";
        HandleErrorOSLinux(linux_comm_error_maps, resp, messages);
    } else {
        messages.push_back("Communication failure");
    }
    // The code reported is the communication status, not the library status that selected the
    // branch.
    resp->errorToReturn = rsp.comStatus;
    return 0;
}

int CommFailureStatusParser::HandleErrorOSLinux(const ERROR_CODE_TO_DESCRIPTION_MAPS* table, __RESP_PARAMS* resp,
                                                RespMessageList& messages)
{
    const U32 comStatus = resp->ptr_zl8_lib_cmd_params->cmdRsp.comStatus;
    // The cast lets negative table codes match: 0xFFFFFFF3 is looked up as -13. The text for 12
    // below applies only when the chosen table has no row for it.
    const char* text = lookupErrorDescription(table, static_cast<int>(comStatus));
    if (text != nullptr)
        messages.push_back(text);
    else if (comStatus == 12)
        messages.push_back("The system cannot allocate more virtual memory because its capacity is full.");
    else
        messages.push_back(respFormat("The error returned is 0x%x ", comStatus));
    return 0;
}

int Zl8InternalStatusParser::GetErrorStrings(__RESP_PARAMS* resp, RespMessageList& messages)
{
    const U32 status = resp->ptr_zl8_lib_cmd_params->cmdRsp.ZLStatus;
    resp->errorType = "Library";
    const char* text = lookupErrorDescription(zl8internal_status_maps, static_cast<int>(status));
    if (text != nullptr)
        messages.push_back(text);
    else
        messages.push_back(respFormat("The error returned is 0x%x ", status));
    // Here the library status itself becomes the error code, unlike in the communication
    // translator.
    resp->errorToReturn = status;
    return 0;
}

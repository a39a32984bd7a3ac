// Interpretation of a finished library command packet: the error code, the
// error type and the message of its outcome, kept in one process-wide record
// that always describes the last library command.
#pragma once

#include <string>

#include "libmods/KelError/StatusTables.h"
#include "libmods/KelUtil/List/list.h"
#include "libmods/KelUtil/Types.h"
#include "wire/ZlCmdPacket.h"

// The outcome of the last library command.
struct __RESP_PARAMS {
    ZL8_LIB_CMD_PARAM_T* ptr_zl8_lib_cmd_params;  // packet being interpreted; not owned
    ZR8_DCMD_STAT_EXT dcmd_stat_ext_error;        // extended status a firmware handler looked up
    U32 errorToReturn;                            // 0 means success
    std::string messageToReturn;                  // the sentences joined by single blanks
    std::string errorType;                        // "CLI", "IOCTL", "DCMD", ...
    std::string reasonCodeDesc;                   // why some drive data is missing; not part of the message

    // Only the strings are constructed; whoever fills the record sets the rest.
    __RESP_PARAMS() {}
};
typedef __RESP_PARAMS RESP_PARAMS;
typedef __RESP_PARAMS* PTR_RESP_PARAMS;

// The sentences of one response, in order.
typedef UTILS::List<std::string> RespMessageList;

// A status translator: appends sentences and may set the code, the error
// type, the extended status and the reason text of the record.
class ResponseParser {
public:
    virtual ~ResponseParser() {}
    virtual int GetErrorStrings(__RESP_PARAMS* resp, RespMessageList& messages) = 0;

    // The translator for the status space of the record's library status, or
    // null for a null record or a status outside every space.
    static ResponseParser* CreateInstance(__RESP_PARAMS* resp);
};

// Library statuses 0x1000 to 0x1FFFF: the driver could not be reached.
class CommFailureStatusParser : public ResponseParser {
public:
    int GetErrorStrings(__RESP_PARAMS* resp, RespMessageList& messages) override;
    int HandleErrorOSLinux(const ERROR_CODE_TO_DESCRIPTION_MAPS* table, __RESP_PARAMS* resp,
                           RespMessageList& messages);
};

// Library statuses 0x10000000 to 0x1FFFFFFF: the library refused or failed the command.
class Zl8InternalStatusParser : public ResponseParser {
public:
    int GetErrorStrings(__RESP_PARAMS* resp, RespMessageList& messages) override;
};

class ResponseHandler {
public:
    explicit ResponseHandler(__RESP_PARAMS* resp);
    ~ResponseHandler();
    ResponseHandler(const ResponseHandler&) = delete;
    ResponseHandler& operator=(const ResponseHandler&) = delete;

    ResponseParser* GetResponseObject() { return ptrResponseObj; }

    // Interprets a finished packet into the shared record and returns its
    // error code (0 for success); -1 for a null packet.
    static int checkZl8Response(ZL8_LIB_CMD_PARAM_T* packet);
    // Zero-fills the read buffers of a firmware command that were not delivered.
    static void handleZR8BufferStatus(ZL8_LIB_CMD_PARAM_T* packet);
    // Copies message (placeholders expanded), error type and code of a failed
    // last command into `out`; leaves `out` alone after a success or before
    // any command.
    static void getZl8ResponseData(__RESP_PARAMS* out);
    static void clearZl8ResponseData();
    static void clearScsiFailReasonCodeDesc();
    static void getScsiFailReasonCodeDesc(__RESP_PARAMS* out);
    // Keeps the reason a drive value is missing because a SCSI command to
    // the drive failed (kScsiCommandFailedNote), unless a reason is kept already.
    static void noteScsiCommandFailed();
    static const char* const kScsiCommandFailedNote;

    static std::string getSCSIStatusMsg(U16 scsiStatus);
    static std::string getIOCLogStatusText(U16 iocStatus);

    // The record of the last library response; created by the first check.
    static PTR_RESP_PARAMS PtrRespData;

private:
    ResponseParser* ptrResponseObj;
};

// printf-style formatting into a string, for the sentences of the translators.
std::string respFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// `text` with every vocabulary placeholder replaced through the message
// resource (when it exists), taking the whole text whatever its length.
std::string respExpandPlaceholders(const std::string& text);

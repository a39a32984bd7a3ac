// CtrlDataManager driver real-time trace: the trace header and parameters
// read from the driver, tracing paused while the whole trace buffer is
// copied into a file named after the driver, the controller and the time,
// and tracing switched on again.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/UserFileMessage.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/FileIO/UserFileWriter.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ByteOrder.h"
#include "wire/ZlLibrary.h"

namespace {

constexpr size_t kHeaderRecordBytes = 136;
constexpr size_t kFileHeaderBytes = 128;
constexpr size_t kParamsBytes = 64;
constexpr size_t kBufferHead = 12;
constexpr U32 kBufferData = 32768;
constexpr U32 kFirstRequest = 1;
constexpr U32 kLastAnswer = 2;
constexpr size_t kMaxFileName = 499;
// Offsets in the file header (8 bytes into the header record).
constexpr size_t kDriverName = 0, kDriverVersion = 32, kRttVersion = 64, kUploadTime = 80, kFirstRecord = 100;
// Offsets in the parameter record.
constexpr size_t kParamBufferSize = 12, kParamTraceEnabled = 24;

// A driver text for a file name: at most 16 characters, path separators
// and non-printable characters replaced, so the name stays in its folder.
std::string nameText(const U8* field)
{
    std::string t;
    for (size_t i = 0; i < 16 && field[i]; ++i) {
        const char c = static_cast<char>(field[i]);
        t.push_back(c == '/' || c == '\\' || c < 0x21 || c > 0x7E ? '_' : c);
    }
    if (t == "." || t == "..")
        t = std::string(t.size(), '_');
    return t;
}

int request(int ctrlId, U8 command, std::vector<U8>& rec)
{
    U8* p = rec.data();
    return ZorLIBFacade::getInstance()->issueRTTDumpRequest(ctrlId, command, &p, static_cast<unsigned int>(rec.size()));
}

} // namespace

void CtrlDataManager::getRTTStatus(unsigned char rttStatus, std::string& errMsg)
{
    static const char* const texts[] = {
        nullptr,
        "RTT Status - Invalid command.",
        "RTT Status - Invalid Params REC Length.",
        "RTT Status - Invalid Read REC Length.",
        "RTT Status - Invalid IOCTL Signature.",
        "RTT Status - Invalid Read HDR REC Length.",
    };
    if (rttStatus >= 1 && rttStatus <= 5)
        errMsg = texts[rttStatus];
}

int CtrlDataManager::getRTTDump(char* folderName)
{
    DEBUG_LOG(3, "CtrlDataManager::getRTTDump Entering");
    const int ctrlId = getQuellonCtrlId();
    const time_t now = std::time(nullptr);
    struct tm local;
    std::memset(&local, 0, sizeof local);
    localtime_r(&now, &local);
    auto row = [&](int status, const std::string& text, const char* type) {
        buildDriverRTTCmdStatus(ctrlId, status, text, type);
        DEBUG_LOG(3, "CtrlDataManager::getRTTDump Exiting status:0x%X", static_cast<U32>(status));
        return status;
    };
    auto driverRow = [&](U32 rttStatus) {
        std::string text;
        getRTTStatus(static_cast<unsigned char>(rttStatus), text);
        return row(static_cast<int>(rttStatus), text, "DRIVER");
    };

    std::vector<U8> head(kHeaderRecordBytes, 0);
    int status = request(ctrlId, ZL8_RTT_CMD_READ_HEADER, head);
    if (status != 0)
        return row(status, CtMessage(MSGID_RTT_HEADER_READ_FAILED).getMessageString(), "CLI");
    if (U32 rs = wire::loadLe32(head.data() + 4))
        return driverRow(rs);
    U8* file = head.data() + 8;
    char version[5] = {};
    std::memcpy(version, file + kRttVersion, 4);
    if (std::strncmp(version, "2.1", 4) < 0)
        return row(-1, "RTT Version is less than 2.2", "CLI");

    char name[kMaxFileName + 1];
    std::snprintf(name, sizeof name, "%s%s_%s_c%d_%04d_%02d_%02d_%02d_%02d_%02d.rtt", folderName ? folderName : "",
                  nameText(file + kDriverName).c_str(), nameText(file + kDriverVersion).c_str(), ctrlId,
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    // The start time; the day of the week and the milliseconds stay the driver's.
    wire::storeLe16(file + kUploadTime, static_cast<U16>(local.tm_year + 1900));
    wire::storeLe16(file + kUploadTime + 2, static_cast<U16>(local.tm_mon + 1));
    wire::storeLe16(file + kUploadTime + 6, static_cast<U16>(local.tm_mday));
    wire::storeLe16(file + kUploadTime + 8, static_cast<U16>(local.tm_hour));
    wire::storeLe16(file + kUploadTime + 10, static_cast<U16>(local.tm_min));
    wire::storeLe16(file + kUploadTime + 12, static_cast<U16>(local.tm_sec));

    std::vector<U8> params(kParamsBytes, 0);
    status = request(ctrlId, ZL8_RTT_CMD_READ_PARAMS, params);
    if (status != 0)
        return row(status, CtMessage(MSGID_RTT_PARAMS_READ_FAILED).getMessageString(), "CLI");
    if (U32 rs = wire::loadLe32(params.data() + 4))
        return driverRow(rs);
    params[kParamTraceEnabled] = 0;
    status = request(ctrlId, ZL8_RTT_CMD_SET_PARAMS, params);
    if (status != 0)
        return row(status, CtMessage(MSGID_RTT_PARAMS_SET_FAILED).getMessageString(), "CLI");
    if (U32 rs = wire::loadLe32(params.data() + 4))
        return driverRow(rs);

    // Tracing is paused from here: every way out switches it on again.
    auto resume = [&]() {
        params[kParamTraceEnabled] = 1;
        wire::storeLe32(params.data() + 4, 0);
        return request(ctrlId, ZL8_RTT_CMD_SET_PARAMS, params);
    };
    // The trace takes its name once it is whole.
    UserFileWriter out;
    const UserFileStatus opened = out.create(name);
    if (!opened.ok()) {
        resume();
        return row(-1, withUserFileReason(CtMessage(MSGID_RTT_FILE_OPEN_FAILED).getMessageString(), opened), "CLI");
    }
    wire::storeLe32(file + kFirstRecord, 0);
    out.write(file, kFileHeaderBytes);

    U64 remaining = wire::loadLe32(params.data() + kParamBufferSize);
    std::vector<U8> buffer(kBufferHead + kBufferData, 0);
    wire::storeLe32(buffer.data(), kFirstRequest);
    while (remaining > 0) {
        wire::storeLe32(buffer.data() + 8, kBufferData);
        status = request(ctrlId, ZL8_RTT_CMD_READ_BUFFER, buffer);
        if (status != 0) {
            out.abandon();
            resume();
            return row(status, CtMessage(MSGID_RTT_BUFFER_READ_FAILED).getMessageString(), "CLI");
        }
        U64 n = wire::loadLe32(buffer.data() + 8);
        if (n > kBufferData)
            n = kBufferData;
        // More than the trace holds is cut at its end.
        if (n > remaining)
            n = remaining;
        if (n)
            out.write(buffer.data() + kBufferHead, static_cast<size_t>(n));
        remaining -= n;
        // The driver's last answer, or one without data, ends the dump.
        if (wire::loadLe32(buffer.data()) == kLastAnswer || n == 0)
            break;
        std::fill(buffer.begin(), buffer.end(), 0);
    }
    const UserFileStatus written = out.commit();
    status = resume();
    if (!written.ok())
        return row(-1, withUserFileReason(CtMessage(MSGID_RTT_FILE_WRITE_FAILED).getMessageString(), written), "CLI");
    if (status != 0)
        return row(status, CtMessage(MSGID_RTT_PARAMS_SET_FAILED).getMessageString(), "CLI");
    if (U32 rs = wire::loadLe32(params.data() + 4))
        return driverRow(rs);
    DEBUG_LOG(3, "CtrlDataManager::getRTTDump Exiting status:0 file:%s", name);
    return 0;
}

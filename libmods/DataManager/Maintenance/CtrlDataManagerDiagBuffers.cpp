// CtrlDataManager host diagnostic buffers: registration, the state of every
// buffer, pause/resume/release (MPI diagnostic-buffer manage), the trigger
// refresh, and copying a buffer's contents into a file by the library's
// read or by the chained MPI upload.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/CtUtil/CtMesg/UserFileMessage.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/FileIO/UserFileWriter.h"
#include "libmods/ZorLibAdapter/AnswerLengths.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ArrayWalk.h"
#include "wire/ByteOrder.h"

namespace {

constexpr U8 kNotAllocated = 1;
constexpr U8 kFnManage = 0x82;
constexpr U8 kFnUpload = 0x83;
constexpr U32 kUploadChunk = 4096;
// Chunks of the largest buffer the driver reports (65,535 KiB), and one
// more: an upload that goes on longer never ends by itself.
constexpr U32 kMaxUploadChunks = 65535u * 1024u / kUploadChunk + 1u;
constexpr size_t kQueryHead = 16;
constexpr size_t kOneBufferAnswer = 40;

// The query answer with its length as the adapter sized it.
struct BufferQuery {
    ZL8_HOST_DIAG_BUFFER_STATUS* rec = nullptr;
    ~BufferQuery() { ZorLIBFacade::releaseAnswer(rec); }
    size_t length() const
    {
        const ZR8_ARRAY_HEADER& h = rec->arrayHeader;
        const size_t sized = h.availableNumberOfElements < 2
                                 ? kOneBufferAnswer
                                 : static_cast<size_t>(h.sizeOfEachElementInBytes) * (h.availableNumberOfElements - 1u) +
                                       kOneBufferAnswer;
        // Never beyond the buffer the adapter allocated, whatever a later
        // answer's header claims.
        return zla::answerBytes(rec, sized) < sized ? zla::answerBytes(rec, sized) : sized;
    }
    // The buffers listed, each as far as its element reaches.
    std::vector<ZL8_HOST_DIAG_BUFFERS> buffers() const
    {
        std::vector<ZL8_HOST_DIAG_BUFFERS> out;
        if (!rec)
            return out;
        const U8* raw = reinterpret_cast<const U8*>(rec);
        const ZR8_ARRAY_HEADER& h = rec->arrayHeader;
        const size_t stride = h.sizeOfEachElementInBytes;
        const size_t len = length();
        for (U32 i = 0; stride && i < h.availableNumberOfElements; ++i) {
            const size_t at = kQueryHead + stride * i;
            if (at >= len)
                break;
            ZL8_HOST_DIAG_BUFFERS b;
            std::memset(&b, 0, sizeof b);
            std::memcpy(&b, raw + at, std::min(std::min(stride, sizeof b), len - at));
            out.push_back(b);
        }
        return out;
    }
};

} // namespace

int CtrlDataManager::issueDiagBufferRegister(unsigned char type)
{
    const int status = ZorLIBFacade::getInstance()->issueDiagBufferRegister(static_cast<U32>(getQuellonCtrlId()), type);
    DEBUG_LOG(3, "CtrlDataManager::issueDiagBufferRegister type:%u Exiting status:0x%X", type,
              static_cast<U32>(status));
    return status;
}

bool CtrlDataManager::isDiagBufferAllocated(unsigned char type)
{
    BufferQuery q;
    if (ZorLIBFacade::getInstance()->getDiagBufferQuery(static_cast<U32>(getQuellonCtrlId()), &q.rec) != 0 || !q.rec)
        return false;
    for (const ZL8_HOST_DIAG_BUFFERS& b : q.buffers())
        if (b.bufferType == type && b.bufferStatus != kNotAllocated)
            return true;
    return false;
}

int CtrlDataManager::getDiagBufferQuery(json::Object& out, std::string& message)
{
    DEBUG_LOG(3, "CtrlDataManager::getDiagBufferQuery Entering");
    BufferQuery q;
    const int status = ZorLIBFacade::getInstance()->getDiagBufferQuery(static_cast<U32>(getQuellonCtrlId()), &q.rec);
    if (status != 0 || !q.rec)
        return status;
    json::Array rows;
    for (const ZL8_HOST_DIAG_BUFFERS& b : q.buffers()) {
        json::Object o;
        formDiagBufferQueryObj(o, b.bufferType, b.bufferStatus, b.triggerType, b.bufferSize,
                               q.rec->elementTriggerFormat, b.triggerSpecificData);
        rows.Insert(o);
    }
    if (rows.Empty())
        message = CtMessage(MSGID_DIAG_BUFFERS_ABSENT).getMessageString();
    else
        out["Diagnostic Buffer Query Status"] = rows;
    return 0;
}

int CtrlDataManager::issueDiagBufferManage(unsigned char type, unsigned char action, std::string& message)
{
    U8 request[16] = {};
    U8 reply[16] = {};
    request[3] = kFnManage;
    request[12] = type;
    request[13] = action;
    int status = ZorLIBFacade::getInstance()->issueMPIMessagePassthru(getQuellonCtrlId(), request, reply, kFnManage, 1,
                                                                      nullptr, 0);
    const U16 ioc = wire::loadLe16(reply);
    DEBUG_LOG(3, "CtrlDataManager::issueDiagBufferManage type:0x%x action:%u status:0x%X IOCStatus:0x%x", type,
              action, static_cast<U32>(status), ioc);
    // The controller refusing the action is a failure, not a success.
    if (status == 0 && ioc != 0) {
        char text[96];
        std::snprintf(text, sizeof text, CtMessage(MSGID_DIAG_MANAGE_IOC_FAILED).getMessageString().c_str(), ioc);
        message = text;
        status = -1;
    }
    return status;
}

int CtrlDataManager::getDiagBufferRead(unsigned char type, unsigned int offset, unsigned int length,
                                       std::string fileName, std::string& message)
{
    DEBUG_LOG(3, "CtrlDataManager::getDiagBufferRead type:%u offset:%u length:%u", type, offset, length);
    // The answer needs length + 16 bytes: 0 and sizes that do not fit are
    // refused.
    if (length == 0 || length > 0xFFFFFFFFu - 16u) {
        message = CtMessage(MSGID_DIAG_BUFFER_SIZE_INVALID).getMessageString();
        return -1;
    }
    ZL8_HOST_DIAG_BUFFER_UPLOAD_INPUT in;
    std::memset(&in, 0, sizeof in);
    in.bufferType = type;
    in.startOffset = offset;
    in.length = length;
    std::unique_ptr<U8[]> answer(new (std::nothrow) U8[static_cast<size_t>(length) + 16u]());
    if (!answer) {
        message = Resource::findCliText(CLI_STAT_MEM_ALLOC_FAIL);
        return -1;
    }
    ZL8_HOST_DIAG_BUFFER_UPLOAD_INPUT* pin = &in;
    ZL8_GENERIC_DATA_T* pout = reinterpret_cast<ZL8_GENERIC_DATA_T*>(answer.get());
    const int status = ZorLIBFacade::getInstance()->getDiagBufferRead(static_cast<U32>(getQuellonCtrlId()), &pin, &pout);
    if (status != 0)
        return status;
    UserFileWriter out;
    UserFileStatus written = out.create(fileName);
    if (!written.ok()) {
        message = withUserFileReason(CtMessage(MSGID_DIAG_FILE_OPEN_FAILED).getMessageString(), written);
        return -1;
    }
    out.write(answer.get() + 8, length);
    written = out.commit();
    if (!written.ok()) {
        message = withUserFileReason(CtMessage(MSGID_DIAG_FILE_WRITE_FAILED).getMessageString(), written);
        return -1;
    }
    return 0;
}

int CtrlDataManager::issueDiagBufferRefresh(unsigned char pageType)
{
    const int status = ZorLIBFacade::getInstance()->issueDiagBufferRefresh(static_cast<U32>(getQuellonCtrlId()), pageType);
    DEBUG_LOG(3, "CtrlDataManager::issueDiagBufferRefresh region:%u Exiting status:0x%X", pageType,
              static_cast<U32>(status));
    return status;
}

int CtrlDataManager::issueDiagBufferUpload(unsigned char type, std::string fileName, std::string& message)
{
    DEBUG_LOG(3, "CtrlDataManager::issueDiagBufferUpload Entering type:0x%x", type);
    // The terminal log grows run after run: appended, never through a link.
    UserFileWriter out;
    const UserFileStatus opened = out.append(fileName, true);
    if (!opened.ok()) {
        message = withUserFileReason(CtMessage(MSGID_TERMLOG_FILE).getMessageString(), opened);
        return -1;
    }
    std::vector<U8> data(kUploadChunk, 0);
    U8 request[48] = {};
    U8 reply[32] = {};
    U8 statusArea[16] = {};
    request[3] = kFnUpload;
    request[12] = type;
    U64 context = 0;
    int status = 0;
    for (U32 round = 0;; ++round) {
        if (round >= kMaxUploadChunks) {
            message = CtMessage(MSGID_DIAG_UPLOAD_NO_END).getMessageString();
            status = -1;
            break;
        }
        std::fill(data.begin(), data.end(), 0);
        std::memset(reply, 0, sizeof reply);
        wire::storeLe64(request + 16, context);
        status = ZorLIBFacade::getInstance()->issueMPIMessagePassthruDiagBufferUpload(
            getQuellonCtrlId(), request, reply, statusArea, data.data(), kUploadChunk);
        if (status != 0)
            break;
        U32 n = wire::loadLe32(reply + 24);
        if (n > kUploadChunk)
            n = kUploadChunk;
        if (n && !out.write(data.data(), n))
            break;
        context = wire::loadLe64(reply + 16);
        if (context == 0)
            break;
        // A reply without data that still asks for more would never end.
        if (n == 0) {
            message = CtMessage(MSGID_DIAG_UPLOAD_NO_END).getMessageString();
            status = -1;
            break;
        }
    }
    const UserFileStatus written = out.commit();
    if (status == 0 && !written.ok()) {
        message = withUserFileReason(CtMessage(MSGID_TERMLOG_FILE).getMessageString(), written);
        status = -1;
    }
    DEBUG_LOG(3, "CtrlDataManager::issueDiagBufferUpload Exiting status:0x%X", static_cast<U32>(status));
    return status;
}

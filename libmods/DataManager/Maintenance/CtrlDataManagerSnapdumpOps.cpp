// CtrlDataManager snapdump operations: one stored snapdump by id, the
// on-demand captures (plain, for controller functions, or driven by a debug
// request file), the enhanced debug request of a fault code, clearing, and
// the power-cycle count property.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/CtUtil/CtMesg/UserFileMessage.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Maintenance/SnapdumpRowStatus.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/FileIO/UserFileReader.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ArrayWalk.h"
#include "wire/ByteOrder.h"

namespace {

// The largest request record the firmware takes (16-bit length, header
// included).
constexpr U64 kMaxRequestBytes = 0xFFFF;
constexpr size_t kMaxMessage = 2047;
// Header status bits of a record the host fills: all three set.
constexpr U8 kHostFilledStatus = 0x38;

std::string cliText(int code)
{
    const char* t = Resource::findCliText(code);
    return t ? t : "";
}

// A debug request file read whole into a generic-data record: the empty
// text, or the refusal (nothing read for a file too long for the request).
std::string readRequestFile(const std::string& path, std::vector<U8>& record)
{
    UserFileReader file;
    const UserFileStatus st = file.open(path, kMaxRequestBytes - 8u);
    if (!st.ok())
        return readRefusal(cliText(CLI_STAT_FILE_READ_FAIL), st);
    const U64 length = file.size();
    if (length == 0)
        return cliText(CLI_STAT_EMPTY_FILE);
    record.assign(static_cast<size_t>(length) + 8u, 0);
    if (!file.readExact(record.data() + 8, static_cast<size_t>(length)))
        return withUserFileReason(cliText(CLI_STAT_FILE_READ_FAIL), file.status());
    record[0] |= kHostFilledStatus;
    wire::storeLe32(record.data() + 4, static_cast<U32>(length + 8u));
    return std::string();
}

std::string bounded(const std::string& text)
{
    return text.size() > kMaxMessage ? text.substr(0, kMaxMessage) : text;
}

} // namespace

int CtrlDataManager::getSnapdumpById(unsigned char id, json::Array* out)
{
    DEBUG_LOG(3, "CtrlDataManager::getSnapdumpById Entering id:%u", id);
    int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    ZR8_SNAPDUMP_INFO_ARRAY* arr = nullptr;
    status = static_cast<int>(ZorLIBFacade::getInstance()->getSnapdumpInfo(static_cast<U32>(getQuellonCtrlId()), &arr));
    if (status != 0) {
        ZorLIBFacade::releaseAnswer(arr);
        DEBUG_LOG(3, "CtrlDataManager::getSnapdumpById Exiting status:0x%X", static_cast<U32>(status));
        return status;
    }
    bool found = false;
    ZR8_SNAPDUMP_INFO entry;
    std::memset(&entry, 0, sizeof entry);
    if (arr) {
        const ZR8_ARRAY_HEADER& h = arr->arrayHeader;
        // The adapter's first buffer holds one element; a longer list comes
        // in a buffer of its exact size.
        const size_t len = h.availableNumberOfElements < 2 ? 32 : zrArrayNeededBytes(h);
        const ZrArrayView view(arr, len);
        for (U32 i = 0; i < view.count() && !found; ++i) {
            ZR8_SNAPDUMP_INFO e;
            view.read(i, e);
            if (e.snapDumpId == id) {
                entry = e;
                found = true;
            }
        }
    }
    ZorLIBFacade::releaseAnswer(arr);
    json::Object row;
    if (found) {
        std::string message = "-";
        std::string errType;
        const int r = getSnapdumpData(entry.snapDumpId, entry.snapDumpSizeInBytes, entry.snapDumpTime, &message,
                                      &errType, nullptr);
        if (r == 0) {
            formSnapdumpOpStat(id, 0, message, row, "-");
        } else {
            formSnapdumpOpStat(id, kSnapdumpFailedStatus, CtMessage(MSGID_SNAPDUMP_NOT_RETRIEVED).getMessageString(), row, "CLI");
            status = -1;
        }
    } else {
        formSnapdumpOpStat(id, kSnapdumpFailedStatus, CtMessage(MSGID_SNAPDUMP_NOT_FOUND).getMessageString(), row, "CLI");
        status = -1;
    }
    if (out && !row.Empty())
        out->Insert(row);
    DEBUG_LOG(3, "CtrlDataManager::getSnapdumpById Exiting status:0x%X", static_cast<U32>(status));
    return status;
}

int CtrlDataManager::setEnhancedSnapdump(unsigned int faultCode, std::string debugFile, json::Array* out)
{
    DEBUG_LOG(3, "CtrlDataManager::setEnhancedSnapdump Entering fault:0x%X", faultCode);
    int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    json::Object row;
    std::vector<U8> request;
    const std::string refusal = readRequestFile(debugFile, request);
    if (!refusal.empty()) {
        formOpStat(-1, "Enhanced Snapdump", refusal, row, "CLI", "", CLI_NO_PID);
        status = -1;
    } else {
        DCMD_MBOX mbox;
        std::memset(&mbox, 0, sizeof mbox);
        mbox.w[0] = m_zrStaticCtrlInfo_->ref.ref;
        mbox.w[1] = faultCode;
        status = static_cast<int>(ZorLIBFacade::getInstance()->setEnhancedSnapdumpInfo(
            static_cast<U32>(getQuellonCtrlId()), mbox, reinterpret_cast<ZR8_GENERIC_DATA*>(request.data())));
        if (status != 0)
            row = failureRow(status, "Enhanced Snapdump");
    }
    if (out && !row.Empty())
        out->Insert(row);
    DEBUG_LOG(3, "CtrlDataManager::setEnhancedSnapdump Exiting status:0x%X", static_cast<U32>(status));
    return status;
}

int CtrlDataManager::prepareSnapdumpCapture(bool* prepared)
{
    *prepared = false;
    const ZR8_SNAPDUMP_PROPERTIES* p = m_snapdumpProperties.get();
    const U16 caps = p ? wire::loadLe16(reinterpret_cast<const U8*>(p) + 14) : 0;
    if (((caps >> 6) & 1u) == 0)
        return 0;
    *prepared = true;
    int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    const U32 adapterStatus = wire::loadLe32(reinterpret_cast<const U8*>(m_zrDynamicCtrlInfo_.get()) + 172);
    if (((adapterStatus >> 17) & 1u) == 0)
        status = static_cast<int>(ZorLIBFacade::getInstance()->issueSnapdumpPrepare(static_cast<U32>(getQuellonCtrlId())));
    DEBUG_LOG(4, "CtrlDataManager::prepareSnapdumpCapture ready:%u status:0x%X", (adapterStatus >> 17) & 1u,
              static_cast<U32>(status));
    return status;
}

int CtrlDataManager::getEnhancedOndemandSnapdump(std::string debugFile, json::Array* out)
{
    DEBUG_LOG(3, "CtrlDataManager::getEnhancedOndemandSnapdump Entering");
    std::vector<U8> request;
    const std::string refusal = readRequestFile(debugFile, request);
    if (!refusal.empty()) {
        json::Object row;
        formSnapdumpOpStat(0, kSnapdumpDebugFileRefused, refusal, row, "CLI");
        if (out)
            out->Insert(row);
        return -1;
    }
    int status = getSnapdumpProp();
    if (status != 0)
        return status;
    bool prepared = false;
    status = prepareSnapdumpCapture(&prepared);
    if (status != 0)
        return status;
    DEBUG_LOG(4, "CtrlDataManager::getEnhancedOndemandSnapdump request of %u bytes",
              static_cast<U32>(request.size()));
    DEBUG_LOG_HEXDUMP(4, request.data(), static_cast<int>(request.size()));
    status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.w[0] = m_zrDynamicCtrlInfo_->ref.ref;
    mbox.b[5] = prepared ? 1 : 0;
    ZR8_SNAPDUMP_INFO captured;
    std::memset(&captured, 0, sizeof captured);
    ZR8_SNAPDUMP_INFO* info = &captured;
    status = static_cast<int>(ZorLIBFacade::getInstance()->getOndemandSnapdumpInfo(
        static_cast<U32>(getQuellonCtrlId()), mbox, &info, reinterpret_cast<ZR8_GENERIC_DATA*>(request.data()),
        nullptr, nullptr));
    if (status != 0)
        return status;
    std::string message = "-", errType;
    status = getSnapdumpData(captured.snapDumpId, captured.snapDumpSizeInBytes, captured.snapDumpTime, &message,
                             &errType, nullptr);
    json::Object row;
    if (status == 0)
        formSnapdumpOpStat(captured.snapDumpId, 0, "-", row, errType);
    else
        formSnapdumpOpStat(captured.snapDumpId, snapdumpRowStatus(status),
                           bounded("Enhanced ondemand snapdump generation is successful but " + message), row,
                           errType);
    if (out)
        out->Insert(row);
    DEBUG_LOG(3, "CtrlDataManager::getEnhancedOndemandSnapdump Exiting status:0x%X", static_cast<U32>(status));
    return status;
}

int CtrlDataManager::getDefaultOndemandSnapdump(json::Array* out, KeyValueAdapter options)
{
    DEBUG_LOG(3, "CtrlDataManager::getDefaultOndemandSnapdump Entering");
    int status = getZrCtrlInfo(false);
    if (status == 0)
        status = getSnapdumpProp();
    if (status != 0)
        return status;
    bool prepared = false;
    status = prepareSnapdumpCapture(&prepared);
    if (status != 0)
        return status;
    const unsigned n = options.count(TOKEN_OBJ_FUNC);
    std::vector<U8> functions, results;
    if (n > 0) {
        const size_t bytes = (static_cast<size_t>(n) + 2u) * 4u;
        functions.assign(bytes, 0);
        results.assign(bytes, 0);
        wire::storeLe16(functions.data() + 2, static_cast<U16>(n));
        wire::storeLe16(functions.data() + 4, static_cast<U16>(n));
        wire::storeLe16(functions.data() + 6, 4);
        for (unsigned i = 0; i < n; ++i) {
            const KeyValue* kv = options.get(TOKEN_OBJ_FUNC, i);
            wire::storeLe32(functions.data() + 8 + 4u * i, kv ? static_cast<unsigned int>(*kv) : 0u);
        }
    }
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.w[0] = m_zrDynamicCtrlInfo_->ref.ref;
    mbox.b[4] = options.count(TOKEN_EXT_TTY) > 0 ? 2 : 0;
    mbox.b[5] = prepared ? 1 : 0;
    ZR8_SNAPDUMP_INFO captured;
    std::memset(&captured, 0, sizeof captured);
    ZR8_SNAPDUMP_INFO* info = &captured;
    ZR8_GENERIC_NUMBER_ARRAY* resultList = n > 0 ? reinterpret_cast<ZR8_GENERIC_NUMBER_ARRAY*>(results.data()) : nullptr;
    status = static_cast<int>(ZorLIBFacade::getInstance()->getOndemandSnapdumpInfo(
        static_cast<U32>(getQuellonCtrlId()), mbox, &info, nullptr,
        n > 0 ? reinterpret_cast<ZR8_GENERIC_NUMBER_ARRAY*>(functions.data()) : nullptr,
        n > 0 ? &resultList : nullptr));
    if (n > 0) {
        DEBUG_LOG(3, "CtrlDataManager::getDefaultOndemandSnapdump functions and results");
        DEBUG_LOG_HEXDUMP(3, functions.data(), static_cast<int>(functions.size()));
        DEBUG_LOG_HEXDUMP(3, results.data(), static_cast<int>(results.size()));
    }
    if (status != 0)
        return status;
    std::string message, errType;
    status = getSnapdumpData(captured.snapDumpId, captured.snapDumpSizeInBytes, captured.snapDumpTime, &message,
                             &errType, nullptr);
    json::Object row;
    if (status != 0) {
        formSnapdumpOpStat(captured.snapDumpId, snapdumpRowStatus(status),
                           bounded("Ondemand snapdump generation is successful but " + message), row, errType);
    } else {
        std::string text = "-";
        if (n > 0) {
            if ((results[0] & kHostFilledStatus) != kHostFilledStatus) {
                text = "Ondemand snapdump generation is successful but sub options PF is not taken";
            } else {
                // The list's own count, never beyond the functions asked.
                const U32 count = std::min<U32>(wire::loadLe16(results.data() + 2), n);
                text = count ? "Success on PFs - " : "";
                for (U32 i = 0; i < count; ++i) {
                    char one[16];
                    std::snprintf(one, sizeof one, i ? ", %d" : "%d",
                                  static_cast<int>(wire::loadLe32(results.data() + 8 + 4u * i)));
                    text += one;
                }
            }
        }
        formSnapdumpOpStat(captured.snapDumpId, 0, text, row, errType);
    }
    if (out)
        out->Insert(row);
    DEBUG_LOG(3, "CtrlDataManager::getDefaultOndemandSnapdump Exiting status:0x%X", static_cast<U32>(status));
    return status;
}

int CtrlDataManager::clearAllSnapdump()
{
    int status = getZrCtrlInfo(false);
    if (status == 0)
        status = static_cast<int>(ZorLIBFacade::getInstance()->clearSnapdump(static_cast<U32>(getQuellonCtrlId())));
    DEBUG_LOG(3, "CtrlDataManager::clearAllSnapdump Exiting status:0x%X", static_cast<U32>(status));
    return status;
}

int CtrlDataManager::clearEnhancedSnapdump()
{
    int status = getZrCtrlInfo(false);
    if (status == 0) {
        DCMD_MBOX mbox;
        std::memset(&mbox, 0, sizeof mbox);
        mbox.w[0] = m_zrStaticCtrlInfo_->ref.ref;
        status = static_cast<int>(
            ZorLIBFacade::getInstance()->clearEnhancedDebugSnapdump(static_cast<U32>(getQuellonCtrlId()), mbox));
    }
    DEBUG_LOG(3, "CtrlDataManager::clearEnhancedSnapdump Exiting status:0x%X", static_cast<U32>(status));
    return status;
}

int CtrlDataManager::getSnapdumpPowerCycleCount(unsigned char* count, bool* populated, bool* modifiable)
{
    int status = getZrCtrlInfo(false);
    if (status == 0)
        status = getSnapdumpProp();
    if (status != 0)
        return status;
    if (count)
        *count = m_snapdumpProperties->maxPowerCyclePersistent;
    if (populated)
        *populated = m_snapdumpPopulatedProperties->maxPowerCyclePersistent != 0;
    if (modifiable)
        *modifiable = m_snapdumpModifyProperties->maxPowerCyclePersistent != 0;
    return 0;
}

int CtrlDataManager::setSnapdumpProperties(unsigned char maxPowerCyclePersistent)
{
    int status = getZrCtrlInfo(false);
    if (status == 0)
        status = getSnapdumpProp();
    if (status != 0)
        return status;
    m_snapdumpProperties->maxPowerCyclePersistent = maxPowerCyclePersistent;
    status = static_cast<int>(ZorLIBFacade::getInstance()->setSnapdumpProp(static_cast<U32>(getQuellonCtrlId()),
                                                                             m_snapdumpProperties.get()));
    DEBUG_LOG(3, "CtrlDataManager::setSnapdumpProperties Exiting status:0x%X", static_cast<U32>(status));
    return status;
}

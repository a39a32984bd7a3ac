// CtrlDataManager diagnostic triggers: driver page 2 (global trigger mask
// and event, SCSI-sense and reply elements) read, shown, pruned by kind and
// extended by one element, each change written back whole.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"
#include "wire/ByteOrder.h"
#include "wire/Mpi3.h"

namespace {

constexpr U8 kDriverPageType = 3;
constexpr U8 kTriggerPage = 2;
constexpr U8 kReadCurrent = 2;
constexpr U8 kWriteCurrent = 3;
constexpr size_t kFixedBytes = 32;
constexpr size_t kElementBytes = 16;

// The page as read: its bytes (a copy) and the slots it offers.
struct TriggerPage {
    std::vector<U8> bytes;
    // ((length - 48) / 16) + 1, and none for a page shorter than 48 bytes.
    size_t slots() const
    {
        const long long n = (static_cast<long long>(bytes.size()) - 48) / 16 + 1;
        return bytes.size() < 48 || n < 0 ? 0 : static_cast<size_t>(n);
    }
    U8 numTriggers() const { return bytes.size() > 28 ? bytes[28] : 0; }
    // Elements in use: the count, never beyond the slots.
    size_t inUse() const { return std::min<size_t>(numTriggers(), slots()); }
    U8* element(size_t i) { return bytes.data() + kFixedBytes + kElementBytes * i; }
    U64 global() const { return bytes.size() >= 16 ? wire::loadLe64(bytes.data() + 8) : 0; }
};

int readTriggerPage(CtrlDataManager& dm, TriggerPage& page)
{
    U8* raw = nullptr;
    U16 length = 0;
    const int status = dm.GetConfigPageByPagenum(kTriggerPage, kReadCurrent, kDriverPageType, &raw, length, 0);
    if (status == 0 && raw)
        page.bytes.assign(raw, raw + length);
    delete[] raw;
    if (status == 0 && page.bytes.size() < kFixedBytes)
        page.bytes.resize(kFixedBytes, 0);
    return status;
}

int writeTriggerPage(CtrlDataManager& dm, TriggerPage& page)
{
    const U16 units = wire::loadLe16(page.bytes.data() + 4);
    if (static_cast<size_t>(units) * 4u > page.bytes.size())
        return -1;
    return dm.writeMfgConfigPageData(kTriggerPage, kWriteCurrent, kDriverPageType, units, page.bytes.data());
}

bool has(const KeyValueAdapter& o, int token)
{
    return o.count(token) > 0;
}

const char* valueOf(const KeyValueAdapter& o, int token)
{
    const KeyValue* kv = o.get(token, 0);
    return kv ? kv->getstringref().c_str() : "";
}

} // namespace

int CtrlDataManager::getDiagTriggerElementInfo(KeyValueAdapter options, std::string& message)
{
    DEBUG_LOG(3, "CtrlDataManager::getDiagTriggerElementInfo Entering");
    TriggerPage page;
    const int status = readTriggerPage(*this, page);
    if (status != 0)
        return status;
    const bool all = has(options, TOKEN_ALL);
    const bool global = all || has(options, TOKEN_MASTER);
    if (global) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(page.global()));
        objObj["Diagnostic Global Trigger Info"] = json::String(buf);
    }
    json::Array events, scsi, mpi;
    for (size_t i = 0; i < page.inUse(); ++i) {
        const U8* e = page.element(i);
        json::Object o;
        if (e[0] == MPI3_DRIVER2_TRIGGER_TYPE_EVENT && (all || has(options, TOKEN_EVENT))) {
            formDiagEventObj(o, static_cast<int>(events.Size()), e[1], e[3]);
            events.Insert(o);
        } else if (e[0] == MPI3_DRIVER2_TRIGGER_TYPE_SCSI_SENSE && (all || has(options, TOKEN_SCSI))) {
            formDiagScsiObj(o, static_cast<int>(scsi.Size()), e[1], e[6], e[5], e[4]);
            scsi.Insert(o);
        } else if (e[0] == MPI3_DRIVER2_TRIGGER_TYPE_REPLY && (all || has(options, TOKEN_TYPE_MPI))) {
            formDiagMpiObj(o, static_cast<int>(mpi.Size()), e[1], wire::loadLe32(e + 4), wire::loadLe16(e + 2));
            mpi.Insert(o);
        }
    }
    if (!events.Empty())
        objObj["Diagnostic Event Trigger Info"] = events;
    if (!scsi.Empty())
        objObj["Diagnostic SCSI Trigger Info"] = scsi;
    if (!mpi.Empty())
        objObj["Diagnostic MPI Trigger Info"] = mpi;
    if (!global && events.Empty() && scsi.Empty() && mpi.Empty())
        message = CtMessage(MSGID_DIAG_NO_TRIGGERS).getMessageString();
    DEBUG_LOG(3, "CtrlDataManager::getDiagTriggerElementInfo Exiting status:0");
    return 0;
}

int CtrlDataManager::deleteDiagTriggerElements(KeyValueAdapter options, std::string& /*message*/)
{
    DEBUG_LOG(3, "CtrlDataManager::deleteDiagTriggerElements Entering");
    TriggerPage page;
    int status = readTriggerPage(*this, page);
    if (status != 0)
        return status;
    const bool all = has(options, TOKEN_ALL);
    TriggerPage fresh;
    fresh.bytes.assign(page.bytes.size(), 0);
    std::memcpy(fresh.bytes.data(), page.bytes.data(), 8);
    wire::storeLe64(fresh.bytes.data() + 8, all || has(options, TOKEN_MASTER) ? 0 : page.global());
    size_t kept = 0;
    for (size_t i = 0; i < page.inUse(); ++i) {
        const U8* e = page.element(i);
        const bool drop = (e[0] == MPI3_DRIVER2_TRIGGER_TYPE_EVENT && (all || has(options, TOKEN_EVENT))) ||
                          (e[0] == MPI3_DRIVER2_TRIGGER_TYPE_SCSI_SENSE && (all || has(options, TOKEN_SCSI))) ||
                          (e[0] == MPI3_DRIVER2_TRIGGER_TYPE_REPLY && (all || has(options, TOKEN_TYPE_MPI)));
        if (drop)
            continue;
        std::memcpy(fresh.element(kept), e, kElementBytes);
        ++kept;
    }
    fresh.bytes[28] = static_cast<U8>(kept);
    status = writeTriggerPage(*this, fresh);
    DEBUG_LOG(3, "CtrlDataManager::deleteDiagTriggerElements Exiting status:0x%X kept:%u",
              static_cast<U32>(status), static_cast<U32>(kept));
    return status;
}

int CtrlDataManager::addDiagTriggerElement(KeyValueAdapter options, std::string& message)
{
    DEBUG_LOG(3, "CtrlDataManager::addDiagTriggerElement Entering");
    TriggerPage page;
    int status = readTriggerPage(*this, page);
    if (status != 0)
        return status;
    const bool global = has(options, TOKEN_MASTER);
    const size_t slots = page.slots();
    if (page.numTriggers() >= slots && !global) {
        message = CtMessage(MSGID_DIAG_TRIGGERS_FULL).getMessageString();
        return -1;
    }
    auto fail = [&](U32 id) {
        message = CtMessage(id).getMessageString();
        return -1;
    };
    U64 globalValue = 0;
    U8 event = 0, senseKey = 0, asc = 0, ascq = 0;
    U32 logInfo = 0;
    U16 iocStatus = 0;
    if (global && convStr2U64(valueOf(options, TOKEN_MASTER), &globalValue) != 0)
        return fail(MSGID_DIAG_GLOBAL_VALUE_INVALID);
    if (has(options, TOKEN_EVENT) && convStrU8(valueOf(options, TOKEN_EVENTVALUE), &event) != 0)
        return fail(MSGID_DIAG_EVENT_VALUE_INVALID);
    if (has(options, TOKEN_SCSI)) {
        if (convStrU8(valueOf(options, TOKEN_SENSEKEY), &senseKey) != 0)
            return fail(MSGID_DIAG_SENSEKEY_INVALID);
        if (convStrU8(valueOf(options, TOKEN_ASC), &asc) != 0)
            return fail(MSGID_DIAG_ASC_INVALID);
        if (convStrU8(valueOf(options, TOKEN_ASCQ), &ascq) != 0)
            return fail(MSGID_DIAG_ASCQ_INVALID);
    }
    if (has(options, TOKEN_TYPE_MPI)) {
        if (convStrU32(valueOf(options, TOKEN_IOCLOGINFO), &logInfo) != 0)
            return fail(MSGID_DIAG_LOGINFO_INVALID);
        if (convStrU16(valueOf(options, TOKEN_IOCSTATUS), &iocStatus) != 0)
            return fail(MSGID_DIAG_IOCSTATUS_INVALID);
    }
    if (global)
        wire::storeLe64(page.bytes.data() + 8, globalValue);
    // A new element takes the next slot the page offers, cleared first:
    // bytes left in an unused slot (flags, a log-info mask) would otherwise
    // change what the new trigger matches, which the user did not ask for.
    auto next = [&]() -> U8* {
        const size_t at = page.numTriggers();
        if (at >= slots)
            return nullptr;
        U8* e = page.element(at);
        std::memset(e, 0, kElementBytes);
        page.bytes[28] = static_cast<U8>(at + 1);
        return e;
    };
    if (has(options, TOKEN_EVENT))
        if (U8* e = next()) {
            e[0] = MPI3_DRIVER2_TRIGGER_TYPE_EVENT;
            e[3] = event;
        }
    if (has(options, TOKEN_SCSI))
        if (U8* e = next()) {
            e[0] = MPI3_DRIVER2_TRIGGER_TYPE_SCSI_SENSE;
            e[4] = ascq;
            e[5] = asc;
            e[6] = senseKey;
        }
    if (has(options, TOKEN_TYPE_MPI))
        if (U8* e = next()) {
            e[0] = MPI3_DRIVER2_TRIGGER_TYPE_REPLY;
            wire::storeLe16(e + 2, iocStatus);
            wire::storeLe32(e + 4, logInfo);
        }
    status = writeTriggerPage(*this, page);
    DEBUG_LOG(3, "CtrlDataManager::addDiagTriggerElement Exiting status:0x%X", static_cast<U32>(status));
    return status;
}

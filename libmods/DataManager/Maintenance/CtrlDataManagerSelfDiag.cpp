// CtrlDataManager self diagnostics: one firmware run of the controller's
// self tests for a duration, and one row per test with its name, times,
// pass count and status.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ArrayWalk.h"
#include "wire/ByteOrder.h"

namespace {

constexpr U64 kBootRelativeLimitMs = 946079999999ull;
constexpr U32 kMaxResults = 255;
constexpr size_t kMaxNameChars = 19;

const char* typeText(U16 diagType)
{
    static const char* const names[] = {"DMA", "XOR", "DISK", "Memory", "NVRAM", "LINK"};
    const U8 t = static_cast<U8>(diagType & 0xFFu);
    return t >= 1 && t <= 6 ? names[t - 1] : "Unknown";
}

const char* statusText(U8 status)
{
    static const char* const names[] = {"Success", "Failure", "Timed out", "Unsupported", "Resource Unavailable"};
    return status <= 4 ? names[status] : nullptr;
}

// The member of one time stamp: after boot as hexadecimal, else local time.
void putTime(json::Object& o, const char* what, U64 ms)
{
    char buf[64];
    if (ms <= kBootRelativeLimitMs) {
        std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(ms));
        o[std::string(what) + "(Milliseconds after boot)"] = json::String(buf);
        return;
    }
    time_t secs = static_cast<time_t>(ms / 1000u);
    const struct tm* t = CtrlDataManager::getDstAdjustedLocalTime(&secs);
    if (t)
        std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", t->tm_year + 1900, t->tm_mon + 1,
                      t->tm_mday, t->tm_hour, t->tm_min, t->tm_sec);
    o[std::string(what) + "(LocalTime yyyy/mm/dd hh:mm:sec)"] = json::String(t ? buf : "Unknown");
}

// The walkable view of a list the adapter answered: as many elements as the
// header says were placed.
ZrArrayView viewOf(const void* list)
{
    return recordView(list);
}

} // namespace

int CtrlDataManager::startDiag(unsigned int duration, json::Array* out)
{
    DEBUG_LOG(3, "CtrlDataManager::startDiag Entering duration:%u", duration);
    int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    bool supported = false;
    isSelfDiagCheckSupported(&supported);
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.w[0] = m_zrStaticCtrlInfo_->ref.ref;
    mbox.w[1] = duration;
    ZR8_DIAG_INFO_ARRAY* results = nullptr;
    ZR8_GENERIC_DATA_ARRAY* names = nullptr;
    status = static_cast<int>(
        ZorLIBFacadeZR::getInstance()->startAdapterDiag(static_cast<U32>(getQuellonCtrlId()), mbox, &results, &names));
    if (status == 0 && supported && out) {
        const ZrArrayView rv = viewOf(results);
        const ZrArrayView nv = viewOf(names);
        const U32 n = std::min<U32>(rv.count(), kMaxResults);
        for (U32 i = 0; i < n; ++i) {
            ZR8_DIAG_INFO d;
            rv.read(i, d);
            json::Object o;
            o["Type"] = json::String(typeText(d.diagType));
            // A test without a name entry shows "Unknown".
            std::string name = "Unknown";
            if (const U8* e = nv.element(i)) {
                const size_t room = nv.stride() > 8 ? nv.stride() - 8 : 0;
                const char* text = reinterpret_cast<const char*>(e + 8);
                name.assign(text, strnlen(text, std::min(room, kMaxNameChars)));
            }
            o["Name"] = json::String(name);
            putTime(o, "StartTime", d.diagStartTime);
            putTime(o, "CompletionTime", d.diagCompletionTime);
            o["PassCount"] = json::Number(static_cast<int64_t>(d.passCount));
            if (const char* st = statusText(d.status))
                o["Status"] = json::String(st);
            out->Insert(o);
        }
    }
    ZorLIBFacade::releaseAnswer(results);
    ZorLIBFacade::releaseAnswer(names);
    DEBUG_LOG(3, "CtrlDataManager::startDiag Exiting status:0x%X supported:%d", static_cast<U32>(status),
              supported ? 1 : 0);
    return status;
}

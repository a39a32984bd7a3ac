// CtrlDataManager: drive performance monitoring. Stop and delete, the state
// with the drives in each state, the properties (read afresh on every call)
// and one drive's collected data as rows.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ArrayWalk.h"
#include "wire/ByteOrder.h"

namespace {

// A property field of ZR8_DPM_PROPERTIES with its output name, in output
// order.
struct DpmPropRow {
    const char* name;
    U16 offset;
    U8 bytes;
};
constexpr DpmPropRow kDpmProps[] = {
    {"tUnits", 8, 4},
    {"Command Type", 12, 4},
    {"Max number of drives", 16, 2},
    {"Max Concurrent Drives", 18, 2},
    {"Max commands saved", 20, 2},
    {"Max long time command saved", 22, 2},
    {"Running average factor", 24, 2},
    {"Duration", 26, 2},
};
static_assert(sizeof(kDpmProps) / sizeof(kDpmProps[0]) == 8, "DPM property rows");
// The rows of the two properties the user may set.
constexpr size_t kDpmRaFactorRow = 6;
constexpr size_t kDpmDurationRow = 7;
static_assert(kDpmProps[kDpmRaFactorRow].offset == offsetof(ZR8_DPM_PROPERTIES, raFactor), "raFactor row");
static_assert(kDpmProps[kDpmDurationRow].offset == offsetof(ZR8_DPM_PROPERTIES, period), "period row");

// Unit texts of a histogram bound; codes above 4 have none ("-").
const char* const kBinUnits[] = {"-", "ns", "us", "ms", "s"};
const char* const kDpmStates[] = {"Ready", "Active", "Stopped"};
constexpr U32 kNumReadUnknown = 0xFFFFFFFFu;
constexpr U32 kCdbBytes = 16;

U32 fieldOf(const ZR8_DPM_PROPERTIES* rec, const DpmPropRow& r)
{
    return static_cast<U32>(wire::loadLeN(reinterpret_cast<const U8*>(rec) + r.offset, r.bytes));
}

const char* binUnit(U8 unit) { return unit < sizeof(kBinUnits) / sizeof(kBinUnits[0]) ? kBinUnits[unit] : "-"; }

template <typename A>
ZrArrayView viewOf(const A* arr)
{
    if (!arr)
        return ZrArrayView(nullptr, 0);
    return recordView(arr);
}

// The ids of the set bits of a bitmap below numberOfValidBits, ascending.
std::vector<int> idsOf(const ZR8_BITMAP* map)
{
    std::vector<int> ids;
    if (!map)
        return ids;
    const U32 n = map->numberOfValidBits;
    const U8* bytes = reinterpret_cast<const U8*>(map->w);
    const U32 total = recordBitmapWords(map) * 4u;
    for (U32 b = 0; b < total; ++b)
        for (U32 bit = 0; bit < 8; ++bit) {
            const U32 id = b * 8 + bit;
            if (id < n && ((bytes[b] >> bit) & 1u))
                ids.push_back(static_cast<int>(id));
        }
    return ids;
}

// The collected data of one drive, as one firmware command returns it.
struct DpmData {
    OwnedRecord<ZR8_DPM_DATA_ARRAY> commands;
    OwnedRecord<ZR8_GENERIC_DATA_ARRAY> cdbs;
    OwnedRecord<ZR8_GENERIC_BIGNUMBER_ARRAY> counts;
    OwnedRecord<ZR8_DPM_RUNAVG> runAvg;
    OwnedRecord<ZR8_DPM_TOTALS> totals;
};

int readDpmData(int ctrlId, U16 pid, DpmData& d)
{
    ZorLIBFacade* lib = ZorLIBFacade::getInstance();
    if (!lib)
        return -1;
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.w[0] = pid;
    ZR8_DPM_DATA_ARRAY* cmds = nullptr;
    ZR8_GENERIC_DATA_ARRAY* cdbs = nullptr;
    ZR8_GENERIC_BIGNUMBER_ARRAY* counts = nullptr;
    ZR8_DPM_RUNAVG* ra = nullptr;
    ZR8_DPM_TOTALS* totals = nullptr;
    const int status = static_cast<int>(lib->getDpmData(static_cast<U32>(ctrlId), mbox, &cmds, &cdbs, &counts, &ra, &totals));
    d.commands.adopt(cmds);
    d.cdbs.adopt(cdbs);
    d.counts.adopt(counts);
    d.runAvg.adopt(ra);
    d.totals.adopt(totals);
    return status;
}

// For a data show: this run's properties (read once, they serve every
// drive of the show), then the data of drive pid. Fails with the first
// failed read's status.
int readRunDpmData(CtrlDataManager& m, U16 pid, DpmData& d)
{
    const int status = m.m_dpmProperties ? 0 : m.readDPMProperties();
    return status != 0 ? status : readDpmData(m.getQuellonCtrlId(), pid, d);
}

} // namespace

int CtrlDataManager::stopDPM()
{
    ZorLIBFacade* lib = ZorLIBFacade::getInstance();
    if (!lib)
        return -1;
    const int status = static_cast<int>(lib->stopDPM(static_cast<U32>(getQuellonCtrlId())));
    DEBUG_LOG(3, "CtrlDataManager::stopDPM Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::deleteDPM()
{
    ZorLIBFacade* lib = ZorLIBFacade::getInstance();
    if (!lib)
        return -1;
    const int status = static_cast<int>(lib->deleteDPM(static_cast<U32>(getQuellonCtrlId())));
    DEBUG_LOG(3, "CtrlDataManager::deleteDPM Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::getDPMStatus(json::Object& object)
{
    ZorLIBFacade* lib = ZorLIBFacade::getInstance();
    DriveDataManager* drives = DriveDataManager::getInstance(controllerPtr_);
    if (!lib || !drives)
        return -1;
    ZR8_DPM_STATUS* st = nullptr;
    ZR8_BITMAP* maps[4] = {nullptr, nullptr, nullptr, nullptr};
    const int status = static_cast<int>(
        lib->getDPMStatus(static_cast<U32>(getQuellonCtrlId()), &st, &maps[0], &maps[1], &maps[2], &maps[3]));
    OwnedRecord<ZR8_BITMAP> owned[4];
    for (int i = 0; i < 4; ++i)
        owned[i].adopt(maps[i]);
    m_dpmStatus.adopt(st);
    if (status != 0) {
        m_dpmStatus.reset();
        DEBUG_LOG(3, "CtrlDataManager::getDPMStatus Exiting retCode:%d", status);
        return status;
    }
    const U8 state = m_dpmStatus ? m_dpmStatus->state : 0xFF;
    object["DPM State"] = json::String(state < 3 ? kDpmStates[state] : "");
    static const char* const kKeys[4] = {"Ongoing Drives", "Completed Drives", "Pending Drives", "Failed Drives"};
    int result = 0;
    for (int i = 0; i < 4; ++i) {
        std::vector<int> ids = idsOf(owned[i].get());
        if (ids.empty())
            continue;
        json::Array list;
        const int st2 = drives->showDriveFromBitMap(ids.data(), static_cast<int>(ids.size()), list);
        if (st2 != 0)
            result = st2;
        if (!list.Empty())
            object[kKeys[i]] = list;
    }
    DEBUG_LOG(3, "CtrlDataManager::getDPMStatus Exiting retCode:%d", result);
    return result;
}

int CtrlDataManager::readDPMProperties()
{
    ZorLIBFacade* lib = ZorLIBFacade::getInstance();
    if (!lib)
        return -1;
    ZR8_DPM_PROPERTIES* cur = nullptr;
    ZR8_DPM_PROPERTIES* pop = nullptr;
    ZR8_DPM_PROPERTIES* mod = nullptr;
    ZR8_DPM_HISTOGRAM_BIN_ARRAY* bins = nullptr;
    const int status =
        static_cast<int>(lib->getDPMProperties(static_cast<U32>(getQuellonCtrlId()), &cur, &pop, &mod, &bins));
    m_dpmProperties.adopt(cur);
    m_populatedDpmProperties.adopt(pop);
    m_modifiableDpmProperties.adopt(mod);
    m_histBinArray.adopt(bins);
    if (status != 0 || !m_dpmProperties || !m_populatedDpmProperties || !m_modifiableDpmProperties) {
        m_dpmProperties.reset();
        m_populatedDpmProperties.reset();
        m_modifiableDpmProperties.reset();
        m_histBinArray.reset();
        DEBUG_LOG(3, "CtrlDataManager::readDPMProperties Exiting retCode:%d", status != 0 ? status : -1);
        return status != 0 ? status : -1;
    }
    return 0;
}

int CtrlDataManager::getDPMProperties(json::Object& object)
{
    const int status = readDPMProperties();
    if (status != 0)
        return status;
    for (const DpmPropRow& r : kDpmProps) {
        if (fieldOf(m_populatedDpmProperties.get(), r) == 0)
            continue;
        const U32 v = fieldOf(m_dpmProperties.get(), r);
        if (r.offset == 12) {
            std::string t;
            if (v & 1u)
                t = "Read";
            if (v & 2u)
                t += t.empty() ? "Write" : ", Write";
            if (!t.empty())
                object[r.name] = json::String(t);
            continue;
        }
        object[r.name] = json::Number(static_cast<int64_t>(v));
    }
    return 0;
}

int CtrlDataManager::setDPMProperties(U16 duration, bool durationValid, U16 raFactor, bool raFactorValid,
                                      json::Object& refused)
{
    int status = readDPMProperties();
    if (status != 0)
        return status;
    // A value the user named for a field the controller keeps fixed is
    // refused, not dropped: dropping it answered Success for a change that
    // never happened. Nothing is written then, so a failed set changes
    // nothing.
    const json::String fixed(cliMessageText(CLI_STAT_NON_MODIFIABLE));
    if (durationValid && m_modifiableDpmProperties->period == 0)
        refused[kDpmProps[kDpmDurationRow].name] = fixed;
    if (raFactorValid && m_modifiableDpmProperties->raFactor == 0)
        refused[kDpmProps[kDpmRaFactorRow].name] = fixed;
    if (!refused.Empty())
        return -1;
    if (durationValid)
        m_dpmProperties->period = duration;
    if (raFactorValid)
        m_dpmProperties->raFactor = raFactor;
    // The whole record is written back, also when nothing changed.
    status = static_cast<int>(
        ZorLIBFacade::getInstance()->setDPMProperties(static_cast<U32>(getQuellonCtrlId()), m_dpmProperties.get()));
    DEBUG_LOG(3, "CtrlDataManager::setDPMProperties Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::getShowDpmHISTData(U16 persistentId, json::Array& rows)
{
    DpmData d;
    const int status = readRunDpmData(*this, persistentId, d);
    if (status != 0)
        return status;
    ZrArrayView bins = viewOf(m_histBinArray.get());
    ZrArrayView counts = viewOf(d.counts.get());
    // Rows stop where either the bins or the counts end.
    const U32 n = bins.count() < counts.count() ? bins.count() : counts.count();
    for (U32 i = 0; i < n; ++i) {
        U64 count = 0;
        counts.read(i, count);
        if (count == 0)
            continue;
        ZR8_DPM_HISTOGRAM_BIN b;
        bins.read(i, b);
        char t[96];
        if (i <= 9) {
            std::snprintf(t, sizeof t, "%d %s", static_cast<int>(b.value), binUnit(b.unit));
        } else if (i + 1 == bins.count()) {
            std::snprintf(t, sizeof t, "Response Time => %d %s", static_cast<int>(b.value), binUnit(b.unit));
        } else {
            ZR8_DPM_HISTOGRAM_BIN next;
            bins.read(i + 1, next);
            std::snprintf(t, sizeof t, "%d %s <= Response Time < %d %s", static_cast<int>(b.value), binUnit(b.unit),
                          static_cast<int>(next.value), binUnit(next.unit));
        }
        json::Object row;
        row["Bin"] = json::Number(static_cast<int64_t>(i));
        row["Response Time"] = json::String(t);
        row["IO Count"] = json::RealNumber(count, json::NoDecimal);
        rows.Insert(row);
    }
    return 0;
}

int CtrlDataManager::getShowDpmLCTData(U16 persistentId, json::Array& rows)
{
    DpmData d;
    const int status = readRunDpmData(*this, persistentId, d);
    if (status != 0)
        return status;
    const U32 tUnits = m_dpmProperties->tUnits;
    // Without a time unit no response time can be given.
    if (tUnits == 0)
        return 0;
    ZrArrayView cmds = viewOf(d.commands.get());
    ZrArrayView cdbs = viewOf(d.cdbs.get());
    U32 n = m_dpmProperties->longCmds;
    if (cmds.count() < n)
        n = cmds.count();
    if (cdbs.count() < n)
        n = cdbs.count();
    for (U32 i = 0; i < n; ++i) {
        ZR8_DPM_DATA e;
        cmds.read(i, e);
        const U64 ticks = e.tEnd - e.tStart;
        const U64 us = static_cast<U64>(static_cast<double>(ticks) * 1000000.0 / static_cast<double>(tUnits));
        if (us == 0)
            continue;
        json::Object row;
        std::string when;
        if (CtrlDataManager::firmwareTimeText(e.timeStamp, FwTimeForm::Display, when))
            row["StartTime(Milliseconds after boot)"] = json::String(when);
        else
            row["StartTime(LocalTime yyyy/mm/dd hh:mm:sec)"] = json::String(when);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(us));
        row["Response Time(us)"] = json::String(buf);
        const U8* g = cdbs.element(i);
        const U32 room = cdbs.stride() > 8 ? cdbs.stride() - 8 : 0;
        std::string hex;
        for (U32 k = 0; k < kCdbBytes && k < room; ++k) {
            std::snprintf(buf, sizeof buf, "%02x ", g[8 + k]);
            hex += buf;
        }
        row["CDB/ATA Task File(hex)"] = json::String(hex);
        rows.Insert(row);
    }
    return 0;
}

int CtrlDataManager::getShowDpmRAData(const char* eidSlt, U16 persistentId, json::Object& object)
{
    DpmData d;
    const int status = readRunDpmData(*this, persistentId, d);
    if (status != 0)
        return status;
    if (!d.runAvg)
        return -1;
    const ZR8_DPM_RUNAVG& r = *d.runAvg;
    object["EID:Slt"] = json::String(eidSlt ? eidSlt : "");
    object["PID"] = json::Number(persistentId);
    object["IOPs"] = json::Number(r.iops);
    object["QueueDepth"] = json::Number(r.posted);
    object["XferRate(KB/s)"] = json::Number(r.kiBps);
    object["Read RT(us)"] = json::Number(r.tRespRead);
    object["Write RT(us)"] = json::Number(r.tRespWrite);
    object["Total RT(us)"] = json::Number(r.tResp);
    return 0;
}

int CtrlDataManager::getShowDpmEXTData(const char* eidSlt, U16 persistentId, json::Object& object)
{
    DpmData d;
    const int status = readRunDpmData(*this, persistentId, d);
    if (status != 0)
        return status;
    if (!d.totals)
        return -1;
    const ZR8_DPM_TOTALS& t = *d.totals;
    auto big = [](U64 v) { return json::RealNumber(v, json::NoDecimal); };
    object["EID:Slt"] = json::String(eidSlt ? eidSlt : "");
    object["PID"] = json::Number(persistentId);
    object["SR"] = big(t.sectorsRead);
    object["SW"] = big(t.sectorsWritten);
    object["SW-FUA"] = big(t.sectorsWrittenFua);
    if (t.numRead == kNumReadUnknown) {
        object["RC"] = json::String("-");
        object["WC"] = json::String("-");
        object["WC-FUA"] = json::String("-");
    } else {
        object["RC"] = big(t.numRead);
        object["WC"] = big(t.numWrite);
        object["WC-FUA"] = big(t.numWriteFua);
    }
    object["FC"] = big(t.numFlush);
    return 0;
}

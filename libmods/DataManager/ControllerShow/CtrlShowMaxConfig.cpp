// CtrlDataManager "Max. Supported Config" of "/cx show all": the firmware's
// limits from the cached static information, each written only when the
// firmware reports it. The dedicated-spare, host-drive and partition rows
// are named overrides.
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/ControllerShow/CtrlShowRows.h"

namespace {

constexpr ShowRecord S = ShowRecord::StaticInfo;
constexpr ShowField kNoField = {0, 0, 0, 0};

constexpr ShowRow limit(const char* key, U16 offset, U8 bytes, ShowWord w = ShowWord::None)
{
    return ShowRow{key, w, S, ShowField{offset, bytes, 0, 0}, ShowKind::Number, ShowGate::Populated, S, kNoField,
                   nullptr, 0, nullptr};
}

// Rows 1 to 11.
const ShowRow kRowsA[] = {
    limit("Max Number of %ss", 218, 2, ShowWord::Vd),
    limit("Max Number of Physical Drives", 220, 2),
    limit("Max SAS/SATA Drives", 222, 2),
    limit("Max NVMe Drives", 224, 2),
    limit("Max Arrays", 226, 2),
    limit("Max %s Per Array", 228, 2, ShowWord::Pd),
    limit("Max Spans Per %s", 230, 2, ShowWord::Vd),
    limit("Max Dedicated HSPs", 232, 2),
    limit("Max Global HSPs", 234, 2),
    limit("Max %ss Per Array", 236, 2, ShowWord::Vd),
    limit("Max Phys", 238, 1),
};
// Rows 14 to 22.
const ShowRow kRowsB[] = {
    limit("Max RAID Configurable %ss", 244, 2, ShowWord::Pd),
    limit("Max Complex RAID %ss", 246, 2, ShowWord::Vd),
    limit("Max Data Transfer Size(Bytes)", 92, 4),
    limit("Max Parallel Commands", 96, 2),
    limit("Max NS/LU per %s", 248, 1, ShowWord::Jbod),
    limit("Max NS/LU per RAID %ss", 249, 1, ShowWord::Pd),
    limit("Max Supported LUNs for SAS %ss", 250, 2, ShowWord::Pd),
    limit("Max Namespaces", 252, 1),
    limit("Max Persistent Id", 72, 4),
};
// Rows 24 to 30.
const ShowRow kRowsC[] = {
    limit("Max Key Id length", 76, 2),
    limit("Max Security Key length", 78, 2),
    limit("Max Secret Key length", 80, 2),
    limit("Max Parallel FW Download Drives", 254, 2),
    limit("Max Replicate IO Drives", 256, 2),
    limit("Max Replicate IO Data Transfer Size(KiB)", 258, 2),
    limit("Max Supported Escrow Keys", 82, 1),
};
static_assert(sizeof kRowsA / sizeof kRowsA[0] + 2 + sizeof kRowsB / sizeof kRowsB[0] + 1 +
                      sizeof kRowsC / sizeof kRowsC[0] ==
                  30,
              "one row per limit");

template <size_t N>
void writeRows(const CtrlDataManager& dm, const ShowRow (&rows)[N], json::Object& obj)
{
    for (const ShowRow& r : rows)
        writeShowRow(dm, r, obj);
}

std::string keyOf(const char* format, ShowWord w)
{
    return showRowKey(ShowRow{format, w, S, kNoField, ShowKind::Number, ShowGate::Always, S, kNoField, nullptr, 0,
                              nullptr});
}

} // namespace

int CtrlDataManager::getShowMaxConfig(json::Object& section)
{
    const int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    const ZR8_CTRL_STATIC_INFO& st = *m_zrStaticCtrlInfo_;
    const ZR8_CTRL_STATIC_INFO& pop = *m_zrPopulatedStaticCtrlInfo_;
    writeRows(*this, kRowsA, section);
    // Row 12: only with a populated marker of exactly 1 and a limited
    // dedicated-spare capability that is supplied but clear.
    if (pop.supportedFWConfig.maxArraysPerDedHSP == 1 && pop.adapterOperations.supportLimitedDedHSP() &&
        !st.adapterOperations.supportLimitedDedHSP())
        section["Max Arrays Per DedicatedHSPs"] =
            json::Number(static_cast<int64_t>(st.supportedFWConfig.maxArraysPerDedHSP));
    // Row 13: host and advanced host drives together, summed in 32 bits so
    // that two large limits do not wrap.
    if (pop.supportedFWConfig.maxHostPDs != 0 || pop.supportedFWConfig.maxAdvHostPDs != 0) {
        const U32 sum = static_cast<U32>(st.supportedFWConfig.maxHostPDs) + st.supportedFWConfig.maxAdvHostPDs;
        section[keyOf("Max %ss", ShowWord::Jbod)] = json::Number(static_cast<int64_t>(sum));
    }
    writeRows(*this, kRowsB, section);
    // Row 23: always written, 0 when not reported.
    section[keyOf("Max %s's per Array in configuration", ShowWord::Vd)] =
        json::Number(static_cast<int64_t>(pop.partitionsInDDF != 0 ? st.partitionsInDDF : 0));
    writeRows(*this, kRowsC, section);
    return 0;
}

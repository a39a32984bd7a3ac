// CtrlDataManager "Capabilities" of "/cx show all": drive interfaces, RAID
// levels, the drive mixes a virtual drive allows and the drive media types,
// from the cached static information (a bit counts when set in both
// copies). The lists are tables of {bits, text} in output order.
#include <string>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/ControllerShow/CtrlShowRows.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

constexpr ShowRecord S = ShowRecord::StaticInfo;
constexpr ShowField kNoField = {0, 0, 0, 0};

// One list item: shown when any of its bits of the word is set in both copies.
struct ListItem {
    U32 mask;
    const char* text;
};

constexpr U16 kRaidLevels = 116, kPdSupport = 180;

const ListItem kInterfaces[] = {{1u << 0, "SAS"}, {1u << 1, "SATA"}, {1u << 2, "NVMe"}};
// RAID 00 second; RAID 10 by any of its three firmware levels, once.
const ListItem kRaidLevelItems[] = {
    {1u << 0, "RAID0"},  {1u << 9, "RAID00"}, {1u << 1, "RAID1"}, {1u << 2, "RAID5"},
    {1u << 3, "RAID1E"}, {1u << 4, "RAID6"},  {(1u << 5) | (1u << 10) | (1u << 11), "RAID10"},
    {1u << 6, "RAID50"}, {1u << 7, "RAID60"},
};
const ListItem kMedia[] = {{1u << 9, "HDD"}, {1u << 10, "SSD"}};

template <size_t N>
std::string listOf(U32 value, U32 populated, const ListItem (&items)[N])
{
    std::string out;
    for (const ListItem& i : items)
        if ((value & populated & i.mask) != 0) {
            if (!out.empty())
                out += ", ";
            out += i.text;
        }
    return out;
}

constexpr ShowRow mix(const char* key, U8 bit, ShowWord w)
{
    return ShowRow{key, w, S, ShowField{kPdSupport, 4, bit, 1}, ShowKind::Both, ShowGate::Always, S, kNoField,
                   nullptr, 0, nullptr};
}
// Rows 3 to 8; "Allowed" and "Not Allowed" replace the both-copies Yes and No.
const ShowRow kMixRows[] = {
    mix("Mix of SAS-HDD/SATA-HDD in %s", 3, ShowWord::Vd),
    mix("Mix of SAS-SSD/SATA-SSD in %s", 4, ShowWord::Vd),
    mix("Mix of SSD/HDD in %s", 5, ShowWord::Vd),
    mix("Mix of SED type(Enterprise, OPAL and RUBY) for Security Enabled Arrays", 6, ShowWord::None),
    mix("Mix of different NS/LU count in a %s", 7, ShowWord::Vd),
    mix("Mix of NVMe SGL and PRP in a %s", 8, ShowWord::Vd),
};

U32 word(const CtrlDataManager& dm, U16 offset, bool populated)
{
    return showFieldValue(dm, S, ShowField{offset, 4, 0, 0}, populated);
}

} // namespace

int CtrlDataManager::getShowCapabilities(json::Object& section)
{
    DEBUG_LOG(3, "CtrlDataManager::getShowCapabilities Entering");
    const int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    const U32 pd = word(*this, kPdSupport, false), pdPop = word(*this, kPdSupport, true);
    const U32 raid = word(*this, kRaidLevels, false), raidPop = word(*this, kRaidLevels, true);
    const std::string interfaces = listOf(pd, pdPop, kInterfaces);
    section["Supported Drive Interfaces"] = json::String(interfaces.empty() ? "None" : interfaces);
    const std::string levels = listOf(raid, raidPop, kRaidLevelItems);
    section["Supported RAID Levels"] = json::String(levels.empty() ? "None" : levels);
    for (const ShowRow& r : kMixRows) {
        const bool allowed = showFieldValue(*this, S, r.field, false) && showFieldValue(*this, S, r.field, true);
        section[showRowKey(r)] = json::String(allowed ? "Allowed" : "Not Allowed");
    }
    // Written when the value copy names a media type at all.
    if (pd & ((1u << 9) | (1u << 10)))
        section["Supported Drive Media Types"] = json::String(listOf(pd, pdPop, kMedia));
    DEBUG_LOG(3, "CtrlDataManager::getShowCapabilities Exiting retCode:0");
    return 0;
}

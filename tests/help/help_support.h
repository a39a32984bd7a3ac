// Helpers of the help tests: a help processor with its database, the tags of
// an entry as a vector, and a processor whose capability copies start empty.
#pragma once

#include <cstring>
#include <vector>

#include "cli/CpMgmt/CmdPro/Help/HelpCp.h"

namespace help_test {

inline std::vector<unsigned> tagsOf(const HelpCp::HelpNode& n)
{
    std::vector<unsigned> out;
    for (HelpCp::TAGS_LIST::const_iterator it = n.tags.list().begin(); !it.isPastEnd(); ++it)
        out.push_back(it.retrieve());
    return out;
}

struct Db {
    HelpCp help{0};
    HelpCp::HelpNode* nodes = nullptr;
    size_t count = 0;
    Db()
    {
        size_t size = 0;
        nodes = help.CreateHelpDB(size);
        count = size / sizeof(HelpCp::HelpNode);
    }
};

// Every copy zero: nothing supported, nothing populated or modifiable.
inline void clearCapabilities(HelpCp& h)
{
    std::memset(h.ctrlStat, 0, sizeof(*h.ctrlStat));
    std::memset(h.populatedCtrlStat, 0, sizeof(*h.populatedCtrlStat));
    std::memset(h.ctrlProp, 0, sizeof(*h.ctrlProp));
    std::memset(h.ctrlPropPop, 0, sizeof(*h.ctrlPropPop));
    std::memset(h.ctrlPropMod, 0, sizeof(*h.ctrlPropMod));
    std::memset(&h.autoCfgMod_, 0, sizeof(h.autoCfgMod_));
    std::memset(h.snapdumpProperties, 0, sizeof(*h.snapdumpProperties));
    std::memset(&h.psecInfo, 0, sizeof(h.psecInfo));
}

} // namespace help_test

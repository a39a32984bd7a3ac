// Where each drive sits in the configuration: one walk over the drive
// groups' members per configuration, each member's id read once.
#include <algorithm>

#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"

void ConfigDataManager::walkDrivePlaces()
{
    places_ = DrivePlaces();
    places_.list = m_dgListPtr_;
    DgList* dgs = m_dgListPtr_;
    if (!dgs)
        return;
    for (U16 g = 0; g < dgs->getCount(); ++g) {
        DiskGroup* dg = dgs->get(g);
        if (!dg)
            continue;
        ReArrayList* arrays = nullptr;
        const int status = dg->getArrayList(&arrays);
        if (status != 0) {
            places_.end = static_cast<U8>(status);
            return;
        }
        for (U16 a = 0; arrays && a < arrays->getCount(); ++a) {
            Array* array = arrays->get(a);
            if (!array)
                return;
            PdList* pds = nullptr;
            const int pdStatus = array->getPdList(&pds);
            if (pdStatus != 0) {
                places_.end = static_cast<U8>(pdStatus);
                return;
            }
            for (U16 p = 0; pds && p < pds->getCount(); ++p)
                if (PhysicalDevice* pd = pds->get(p))
                    places_.members.push_back(
                        {pd, static_cast<U8>(g), static_cast<U8>(a), static_cast<U8>(p)});
        }
    }
}

U8 ConfigDataManager::findDrivePlace(U16 pid, U8* dg, U8* span, U8* arm)
{
    if (!m_dgListPtr_)
        return kNotPlaced;
    if (places_.list != m_dgListPtr_)
        walkDrivePlaces();
    auto found = places_.first.find(pid);
    // The members not yet met are read in order up to the first with the id;
    // a member whose read failed is kept to be read again.
    while (found == places_.first.end() && places_.read < places_.members.size()) {
        const size_t at = places_.read++;
        U16 id = 0;
        if (places_.members[at].pd->getDeviceId(&id) != 0) {
            places_.unread.push_back(at);
            continue;
        }
        const auto added = places_.first.emplace(id, at);
        if (added.second && id == pid)
            found = added.first;
    }
    // Found nowhere else, the drive may be one of those.
    for (size_t i = 0; found == places_.first.end() && i < places_.unread.size();) {
        const size_t at = places_.unread[i];
        U16 id = 0;
        if (places_.members[at].pd->getDeviceId(&id) != 0) {
            ++i;
            continue;
        }
        places_.unread.erase(places_.unread.begin() + static_cast<std::ptrdiff_t>(i));
        auto known = places_.first.emplace(id, at).first;
        known->second = std::min(known->second, at);
        if (id == pid)
            found = known;
    }
    if (found == places_.first.end())
        return places_.end;
    const DrivePlaces::Member& m = places_.members[found->second];
    if (dg)
        *dg = m.dg;
    if (span)
        *span = m.span;
    if (arm)
        *arm = m.arm;
    return 0;
}

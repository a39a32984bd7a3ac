// Resolution of the virtual drives a command names.
#include "cli/CpMgmt/CmdPro/VirtualDrive/VdTargets.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/DataManager/RaidElem/RaidElement.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"

namespace {

// Turns the object attributes of a command into a list of targets, pairing each number with its
// virtual drive. resolveVdTargets sorts the drive list, then either takes all of it for "vall" or
// looks up each typed number through findByNumber. Targets without a drive stay in the result, so
// callers must test vd before using it.
U16 displayNumber(VirtualDisk* vd)
{
    VdId* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
    return id ? id->getDisplayId() : VD_DISPLAY_ID_NONE;
}

VirtualDisk* findByNumber(ArrayList<VirtualDisk*>* vdList, U16 number)
{
    if (!vdList)
        return nullptr;
    for (U16 i = 0; i < vdList->getCount(); ++i) {
        VirtualDisk* vd = vdList->get(i);
        if (vd && displayNumber(vd) == number)
            return vd;
    }
    return nullptr;
}

} // namespace

bool vdTargetsNameAll(KeyValueAdapter& keyValues)
{
    // Only the first attribute is looked at, so "vall" counts only in that place.
    KeyValue* first = keyValues.get(TOKEN_OBJ_VD, 0);
    if (!first)
        return false;
    std::string word = first->getValue();
    for (char& c : word)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word == "VALL";
}

std::vector<VdTarget> resolveVdTargets(KeyValueAdapter& keyValues, ArrayList<VirtualDisk*>* vdList,
                                       VolumeDataManager* vdm)
{
    std::vector<VdTarget> targets;
    // Sorting comes first because the "vall" branch reports the drives in list order.
    if (vdList)
        VolumeDataManager::sortVdList(vdList);
    if (vdTargetsNameAll(keyValues)) {
        const U16 n = vdList ? vdList->getCount() : 0;
        for (U16 i = 0; i < n; ++i) {
            VdTarget t;
            // An empty slot in the list still yields a target, with the no-number value and valid
            // false.
            t.vd = vdList->get(i);
            t.number = displayNumber(t.vd);
            t.valid = t.vd != nullptr;
            targets.push_back(t);
        }
        return targets;
    }
    const unsigned n = keyValues.count(TOKEN_OBJ_VD);
    // Typed numbers are not merged: one typed twice gives two targets, and the operation is called
    // twice.
    for (unsigned i = 0; i < n; ++i) {
        KeyValue* kv = keyValues.get(TOKEN_OBJ_VD, i);
        VdTarget t;
        t.number = static_cast<U16>(std::strtoul(kv ? kv->getValue().c_str() : "", nullptr, 10));
        t.valid = vdm && vdm->isTargetIdValid(t.number, false);
        // The drive stays null both for a refused number and for an accepted one the list lacks.
        if (t.valid)
            t.vd = findByNumber(vdList, t.number);
        targets.push_back(t);
    }
    return targets;
}

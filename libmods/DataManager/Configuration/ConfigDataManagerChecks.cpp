// Checks over the configuration model before a new virtual drive is planned,
// and the drive-group filters of the drive-group show command.
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/PdIdZfi.h"
#include "libmods/DataManager/DataStore/VdIdZfi.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"

namespace {

// Judges, over the element model already built, whether a drive group or the controller can take
// another virtual drive, and whether an element falls under the drive groups a command names. The
// checks go from a group to its arrays and from there to drives, virtual drives and free extents,
// and answer with a status code; the filters take the numbers typed by the user as indexes or ids
// and answer 1 or 0. None of them calls updateConfig, so the caller has to make the model current
// first.
constexpr U16 kFwStateFailed = 20;

// Only the first value of the token is looked at, in any letter case: "dall" is raised to "DALL"
// and matches.
bool isDall(KeyValueAdapter& values)
{
    KeyValue* first = values.get(TOKEN_OBJ_DG, 0);
    if (!first)
        return false;
    std::string v = first->getValue();
    // toupper is undefined for a negative char value, hence the cast to unsigned char first.
    for (char& ch : v)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return v == "DALL";
}

// Text without leading digits converts to 0, so "DALL" would read as drive group 0; the all-groups
// case has to be sorted out before this is used. "12" gives 12.
U32 numberOf(const KeyValue* kv) { return static_cast<U32>(std::strtoul(kv->getValue().c_str(), nullptr, 10)); }

// 0xFFFF stands for a null element or one whose identity is not a VdIdZfi.
U16 targetOf(VirtualDisk* vd)
{
    VdIdZfi* id = vd ? dynamic_cast<VdIdZfi*>(vd->getId()) : nullptr;
    return id ? id->getTargetId() : 0xFFFF;
}

}  // namespace

int ConfigDataManager::verfyDgAndPdsForCfgCreation(ArrayList<PdList*>* lists, DiskGroup* dg)
{
    if (!lists)
        return -1;
    ReArrayList* arrays = nullptr;
    if (!dg || dg->getArrayList(&arrays) != 0 || !arrays)
        return CLI_NO_SPANS_FOUND_CANNOT_RETRIEVE_DG;
    // One drive list is expected per array: two lists against a group of three arrays are refused
    // here.
    if (lists->getCount() != arrays->getCount())
        return CLI_PD_NOT_CONSISTENT_CONFIGURED_ARRAY;
    for (U16 a = 0; a < arrays->getCount(); ++a) {
        // An array whose drives are all missing cannot take the new span.
        bool missing = false;
        // A failing query counts as "not missing"; only a null array or a confirmed missing one
        // stops the check.
        if (!arrays->get(a) || (arrays->get(a)->isArrMissing(&missing) == 0 && missing))
            return CLI_DG_NOT_FOUND;
        bool found = false;
        for (U16 l = 0; l < lists->getCount() && !found; ++l) {
            PdList* list = lists->get(l);
            // Empty lists are passed over, not refused; they just cannot supply the match.
            if (!list || list->getCount() == 0 || !list->get(0))
                continue;
            Array* array = nullptr;
            // A list is judged by its first drive alone, followed up through its array to the
            // owning group. A first drive that sits in no array ends the whole check at once.
            if (list->get(0)->getArray(&array) != 0 || !array)
                return CLI_NO_SPANS_FOUND_CANNOT_RETRIEVE_DG;
            DiskGroup* owner = nullptr;
            if (array->getDiskGroup(&owner) != 0 || !owner)
                return CLI_DG_NOT_FOUND;
            found = owner == dg;
        }
        if (!found)
            return CLI_NO_SPANS_FOUND_CANNOT_RETRIEVE_DG;
    }
    // Array 0 is the yardstick for all the others, so a group with a single array passes without
    // any comparison.
    for (U16 a = 1; a < arrays->getCount(); ++a) {
        const int st = compArraysForMatchingFreeSlots(arrays->get(0), arrays->get(a));
        if (st != 0)
            return st;
    }
    return 0;
}

int ConfigDataManager::configAllowedOnDg(DiskGroup* dg, bool* allowed)
{
    if (!dg) {
        *allowed = false;
        return -1;
    }
    ReArrayList* arrays = nullptr;
    const int st = dg->getArrayList(&arrays);
    if (st != 0)
        return st;
    if (!arrays)
        return -1;
    for (U16 a = 0; a < arrays->getCount(); ++a) {
        Array* array = arrays->get(a);
        PdList* pds = nullptr;
        // Arrays without a readable drive list are left out of the verdict.
        if (!array || array->getPdList(&pds) != 0 || !pds)
            continue;
        for (U16 i = 0; i < pds->getCount(); ++i) {
            U16 state = 0;
            // One drive in this state anywhere in the group rules the group out, before free space
            // is looked at.
            if (pds->get(i) && pds->get(i)->getFwState(&state) == 0 && state == kFwStateFailed)
                return -1;
        }
        VdList* vds = nullptr;
        if (array->getVdList(&vds) != 0 || !vds) {
            *allowed = false;
            return -1;
        }
        ArraySpaceInfoList* free = nullptr;
        const int fs = array->getFreeSpaceInfo(&free);
        // The free-space list belongs to this function; the guard is set up before the status is
        // tested so that each return below releases it.
        std::unique_ptr<ArraySpaceInfoList, void (*)(ArraySpaceInfoList*)> own(free, &freeArraySpaceInfoList);
        // Status 10 is not an error by itself: the list decides, and an empty or null one is
        // refused just below.
        if (fs != 0 && fs != 10)
            return CLI_NO_FREESPACE_AVAILABLE_CREATE_VD;
        if (!free || free->getCount() == 0) {
            *allowed = false;
            return CLI_NO_FREESPACE_AVAILABLE_CREATE_VD;
        }
    }
    *allowed = true;
    return 0;
}

int ConfigDataManager::configAllowed(bool* allowed, bool* pdAllSecure)
{
    *pdAllSecure = false;
    VolumeDataManager* vol = VolumeDataManager::getInstance(controllerPtr_);
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(controllerPtr_);
    DriveDataManager* drives = DriveDataManager::getInstance(controllerPtr_);
    if (!vol || !ctrl || !drives)
        return -1;
    int count = 0;
    U16 max = 0;
    int st = vol->getVDCount(&count);
    if (st == 0)
        st = ctrl->getMaxAllowedVd(&max);
    if (st != 0)
        return st;
    // The limit is tested before the drives are queried, so a full controller never gets as far as
    // the drive walk.
    if (count == static_cast<int>(max)) {
        *allowed = false;
        return 15;
    }
    PdList* handed = nullptr;
    if ((st = drives->getUncfgPdList(&handed)) != 0) {
        // A container may have been handed out although the query failed; deleting a null pointer
        // does nothing.
        delete handed;
        return st;
    }
    // The container is ours, the drives the model's.
    std::unique_ptr<PdList> list(handed);
    for (U16 i = 0; list && i < list->getCount(); ++i) {
        PhysicalDevice* pd = list->get(i);
        if (!pd)
            continue;
        bool configurable = false;
        if ((st = pd->isConfigurable(&configurable, nullptr)) != 0)
            return st;
        U16 eligible = 0;
        if (pd->isPDPIEligibile(&eligible) == 0 && !eligible)
            *pdAllSecure = true;
        // One configurable drive is enough, so the walk stops at the first and later drives are
        // not queried.
        if (configurable) {
            *allowed = true;
            return 0;
        }
    }
    *allowed = false;
    return -1;
}

int ConfigDataManager::isDgInGivenDgList(U32 dgNumber, KeyValueAdapter& values)
{
    for (unsigned k = 0; k < values.count(TOKEN_OBJ_DG); ++k)
        if (numberOf(values.get(TOKEN_OBJ_DG, k)) == dgNumber)
            return 1;
    return 0;
}

int ConfigDataManager::isVdInGivenDgList(VirtualDisk* vd, KeyValueAdapter& values)
{
    if (isDall(values))
        return 1;
    if (!m_dgListPtr_)
        return 0;
    for (unsigned k = 0; k < values.count(TOKEN_OBJ_DG); ++k) {
        const U32 n = numberOf(values.get(TOKEN_OBJ_DG, k));
        // The number is used as an index into the group list, so a number past its end is skipped
        // and the next one is tried.
        if (n >= m_dgListPtr_->getCount())
            continue;
        DiskGroup* dg = m_dgListPtr_->get(static_cast<U16>(n));
        ReArrayList* arrays = nullptr;
        // Unlike a number out of range, a listed group without arrays ends the search, and the
        // numbers after it are not tried.
        if (!dg || dg->getArrayList(&arrays) != 0 || !arrays || arrays->getCount() == 0)
            return 0;
        VdList* vds = nullptr;
        // Only the group's first array is asked for its virtual drives; the others are not
        // searched.
        if (!arrays->get(0) || arrays->get(0)->getVdList(&vds) != 0 || !vds)
            continue;
        for (U16 i = 0; i < vds->getCount(); ++i)
            if (targetOf(vds->get(i)) == targetOf(vd))
                return 1;
    }
    return 0;
}

int ConfigDataManager::isPdInGivenDgList(PhysicalDevice* pd, KeyValueAdapter& values)
{
    if (!pd || !m_dgListPtr_)
        return 0;
    U16 want = 0;
    if (pd->getDeviceId(&want) != 0)
        return 0;
    std::vector<U32> groups;
    // With "DALL" the groups are still walked, so a drive outside the configuration gets 0,
    // whereas isVdInGivenDgList answers 1 outright.
    if (isDall(values)) {
        for (U16 g = 0; g < m_dgListPtr_->getCount(); ++g)
            groups.push_back(g);
    } else {
        for (unsigned k = 0; k < values.count(TOKEN_OBJ_DG); ++k) {
            const U32 n = numberOf(values.get(TOKEN_OBJ_DG, k));
            if (n < m_dgListPtr_->getCount())
                groups.push_back(n);
        }
    }
    for (U32 g : groups) {
        DiskGroup* dg = m_dgListPtr_->get(static_cast<U16>(g));
        ReArrayList* arrays = nullptr;
        if (!dg || dg->getArrayList(&arrays) != 0 || !arrays)
            return 0;
        for (U16 a = 0; a < arrays->getCount(); ++a) {
            PdList* pds = nullptr;
            if (!arrays->get(a) || arrays->get(a)->getPdList(&pds) != 0 || !pds)
                continue;
            for (U16 i = 0; i < pds->getCount(); ++i) {
                U16 id = 0;
                // Drives are compared by device id and not by pointer, so two elements for the
                // same drive still match.
                if (pds->get(i) && pds->get(i)->getDeviceId(&id) == 0 && id == want)
                    return 1;
            }
        }
    }
    return 0;
}

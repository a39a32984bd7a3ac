// Planning and committing one virtual drive of the add command: on new
// drives (the drive groups become a new drive group) or on a free extent of
// an existing drive group.
#include <cstdlib>
#include <memory>

#include "cli/CpMgmt/CmdPro/Configuration/addvdcp.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/UcvFreSp.h"
#include "libmods/DataManager/DataStore/UcvNewPd.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/ArraySpaceInfo.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// Both planning methods give this text with status -1 when the persistent id option is typed but
// the controller does not report support for it.
const char* const kNoPidReuse = "Reuse Persistent Id feature is not supported";

// 512-byte blocks in one 4 KiB unit.
constexpr U64 kBlocksPer4K = 8;

// The planner's span lists: deleted with the lists, never the drives.
struct PlannerLists {
    PdListList* lists = new PdListList(4);
    // cfgOnNewArray has many early returns; freeing the lists in a destructor covers each of them.
    ~PlannerLists()
    {
        for (U16 i = 0; i < lists->getCount(); ++i)
            delete lists->get(i);
        delete lists;
    }
};

// Unmap options against the controller's support; 0 or the refusal's id.
int unmapCheck(CtrlDataManager* cdm, bool unmap, bool wsUnmap)
{
    bool unmapOk = false, wsUnmapOk = false;
    // Support is judged only when the query succeeds; a failed query gives 0. With both options
    // typed and neither supported, the id for unmap is the one returned, as it is tested first.
    if (cdm->doesCtrlSupportUnmap(&unmapOk, &wsUnmapOk) == 0) {
        if (unmap && !unmapOk)
            return CLI_CTRL_NO_UNMAP_FEATURE;
        if (wsUnmap && !wsUnmapOk)
            return CLI_CTRL_NO_WRITESAME_UNMAP_FEATURE;
    }
    return 0;
}

} // namespace

// The int result makes this fit the deleter type of the two list holders in cfgOnFreeSpace.
int AddVDCp::deleteArrSpInfoList(ArrayList<ArraySpaceInfo*>* list)
{
    freeArraySpaceInfoList(list);
    return 0;
}

// Fills a planner from the option members and the drive lists, checks it, erases the drives if
// asked, then commits. The drive lists must hold at least one group, as the first one is read
// without a count check. *createdVdSize is in KiB and is set before the commit, so it means
// something only with status 0. *newVdId is written only once the commit has been tried, so the
// caller has to start it at null.
int AddVDCp::cfgOnNewArray(CpController* ctrl, VdId** newVdId, CmdObject* cmd, U64* createdVdSize)
{
    Controller* controller = ctrl->getController();
    CtrlDataManager* cdm = CtrlDataManager::getInstance(controller);
    if (!cdm || !userPdListListPtr_)
        return -1;
    KeyValueAdapter kv(cmd->getAttributeList());
    std::unique_ptr<UnCfgdVdOnFreshPd> planner(UnCfgdVdOnFreshPd::create(controller));
    if (!planner)
        return returnStatus(CLI_CANNOT_CREATE_CONFIG_CURRENT_RAID_SETTINGS, "");
    vdOnFrshPd = planner.get();
    planner->setRaidLevel(userRl_);
    // The first group's drive count stands for every span.
    planner->setPdPerSpan(static_cast<U8>(userPdListListPtr_->get(0)->getCount()));
    // The planner is handed this pointer while ownership stays here, so the lists have to last
    // until the commit is done.
    PlannerLists owned;
    *planner->getPdListList() = owned.lists;

    const bool unmap = kv.count(TOKEN_UNMAP) > 0;
    const bool wsUnmap = kv.count(TOKEN_WSUNMAP) > 0;
    int s = unmapCheck(cdm, unmap, wsUnmap);
    if (s != 0)
        return returnStatus(s, "");
    planner->setUnmap(unmap ? 1 : 0);
    planner->setWSUnmap(wsUnmap ? 1 : 0);
    const U8 encryption = kv.count(TOKEN_SECURE) > 0 ? 1 : 0;
    const bool pi = kv.count(TOKEN_PI) > 0;

    // Drive number k of the command is drive i of group g (every group holds
    // pd_perarray drives). A drive that cannot be read fails the command: the
    // virtual drive is never built on fewer drives than were named.
    int k = 0;
    for (U16 g = 0; g < userPdListListPtr_->getCount(); ++g) {
        ArrayList<PhysicalDevice*>* group = userPdListListPtr_->get(g);
        U16 firstBlock = 0;
        // An empty group adds no list, which leaves the list count short; the comparison after the
        // loop turns that into a refusal.
        if (group->getCount() == 0)
            continue;
        // The first drive sets the block size that the rest of its group must match.
        int read = group->get(0)->getBlockSize(&firstBlock);
        if (read != 0)
            return driveUnreachable(cmd, k, read);
        // Held by a smart pointer until it joins the span lists, so a refusal in the middle of a
        // group does not leak it.
        std::unique_ptr<PdList> list(new PdList(4));
        for (U16 i = 0; i < group->getCount(); ++i, ++k) {
            PhysicalDevice* pd = group->get(i);
            U16 block = 0;
            read = pd->getBlockSize(&block);
            if (read != 0)
                return driveUnreachable(cmd, k, read);
            if (block != firstBlock)
                return returnStatus(CLI_CANNOT_CREATE_CONFIG_PD_DIFFERENT_BLOCK, "");
            if (pi) {
                U16 capable = 0;
                read = pd->isPDPIEligibile(&capable);
                if (read != 0)
                    return driveUnreachable(cmd, k, read);
                if (capable == 0)
                    return returnStatus(CLI_ONE_MORE_PD_NOT_PI_CAPABLE, "");
            }
            list->add(pd);
        }
        owned.lists->add(list.release());
    }
    // Two groups with one of them empty give 1 list against 2 and are refused here.
    if (owned.lists->getCount() < userPdListListPtr_->getCount())
        return returnStatus(CLI_SOME_SPECIFIED_PDS_CANNOT_USED_CONFIG, "");
    // Starts as false, so a check that leaves the flag alone also refuses.
    bool valid = false;
    planner->validatePdLst(&valid);
    if (!valid)
        return returnStatus(CLI_INVALID_NUMBER_PD_SPECIFIED_RAID_VOLUME, "");
    if (strpSize_retCode != 0)
        return returnStatus(CLI_UNSUPPORTED_STRIP_SIZE, "");

    U16 blockSize = 0;
    // One drive, the first of the last group, supplies the block size used for all the size
    // arithmetic below.
    ArrayList<PhysicalDevice*>* last = userPdListListPtr_->get(static_cast<U16>(userPdListListPtr_->getCount() - 1));
    if (last->getCount() > 0 && last->get(0)->getBlockSize(&blockSize) != 0)
        return -1;

    // 0xFF means no strip size was chosen; the planner then keeps its own.
    if (strpSz_ != 0xFF)
        planner->setStrpSz(strpSz_);
    planner->setWrPolicy(wPolicy_);
    planner->setRdPolicy(rPolicy_);
    planner->setDcPolicy(pdCache_);
    // fresh_vd_cnt picks the name that belongs to this virtual drive and moves on even when no
    // name was typed, so names stay matched by position.
    if (KeyValue* name = kv.get(TOKEN_NAME, fresh_vd_cnt))
        planner->setName(name->getstringref().c_str());
    ++fresh_vd_cnt;
    planner->setEncryptionType(encryption);
    planner->setInitState(initState_);
    planner->setNoAutoBgi(noAutoBgi_);

    U64 available = 0;
    if (planner->getAvailableVdSize(&available) != 0)
        return returnStatus(CLI_OP_ADD_VD_FAIL_DUE_INVALID, "");
    // With no size typed, the virtual drive takes all that is available, the same as REMAINING.
    U64 size = available;
    planner->setSize(size);
    if (KeyValue* v = kv.get(TOKEN_SIZE, 0)) {
        if (v->getstringref() == "REMAINING") {
            size = available;
        } else {
            size = std::strtoull(v->getstringref().c_str(), nullptr, 10);
            // A typed size counts 512-byte blocks, while the available size counts the drives' own
            // blocks. On 4096-byte drives 2097152 becomes 2097152 / 8 = 262144; on 512-byte drives
            // the divisor is 1. The second test keeps a block size below 512 from causing a
            // division by zero.
            if (blockSize != 0 && blockSize / 512 != 0)
                size /= blockSize / 512;
            if (size > available)
                return returnStatus(CLI_INSUFFICIENT_SPACE, "");
        }
    }
    planner->setSize(size);
    planner->setBlocKSize(blockSize);
    U64 validSize = 0;
    planner->getValidVdSizeForUsrGvnSize(&validSize);
    // Brings the size to 4 KiB units, which 4096-byte drives already use. On 512-byte drives
    // 2097152 blocks become 262144 units, and the created size is then 4 * 262144 = 1048576 KiB,
    // or 1 GiB.
    if (blockSize != 4096)
        validSize /= kBlocksPer4K;
    planner->setSize(validSize);
    *createdVdSize = 4 * validSize;
    planner->setPowerSavingPolicy(DSType_);
    // The size code goes before the mode, the reverse of the field order in AddVdCacheBypassRow.
    planner->setCbbypass(cbsizevalue_, cbmodevalue_);

    if (kv.count(TOKEN_REUSEPERSISTENTID) > 0) {
        bool ok = false;
        // Unlike unmapCheck, a query that fails and leaves the flag false refuses the option.
        cdm->isPersistentIdReuseSupported(&ok);
        if (!ok)
            return returnStatus(-1, kNoPidReuse);
        planner->setReusePersistentId(1);
    }
    // Every option is checked: only now are the new drives erased.
    if (optCryptoErase != 0) {
        for (U16 g = 0; g < userPdListListPtr_->getCount(); ++g) {
            ArrayList<PhysicalDevice*>* group = userPdListListPtr_->get(g);
            for (U16 i = 0; i < group->getCount(); ++i) {
                // A failure stops at this drive; the drives before it have already been through
                // the call.
                s = group->get(i)->setUGoodSecure(optCryptoErase);
                if (s != 0)
                    return returnStatus(s, "");
            }
        }
        // Cleared because cfgOnFreeSpace refuses any pending erase: without this, a second size in
        // the same command would fail on the group just made.
        optCryptoErase = 0;
    }

    ConfigDataManager* cfg = ConfigDataManager::getInstance(controller);
    // A missing data manager becomes status -1 and takes the same way out as a failed commit.
    s = cfg ? cfg->commitConfig(*planner) : -1;
    VdId* created = nullptr;
    planner->getVdId(&created);
    vdOnFrshPd = nullptr;
    if (newVdId) {
        *newVdId = created;
        // The commit succeeded but no id came back, so the caller could neither show the virtual
        // drive nor give it spares; this counts as a failure.
        if (!created && s == 0)
            return returnStatus(CLI_STAT_CONFIG_READ_FAIL, "");
        if (s != 0)
            return returnStatus(s, "");
    }
    return returnStatus(s, "");
}

// Finds a free extent in the group, has the planner confirm it, fits the size to it and commits.
// sizeIndex selects both the size and the name, so the two options pair up by position. afterLd is
// the display id to build behind, or 0xFFFF for the first free extent. *createdVdSize is in KiB
// and is set before the commit.
int AddVDCp::cfgOnFreeSpace(CpController* ctrl, DiskGroup* dg, VdId** newVdId, U8 sizeIndex, U16 afterLd,
                            CmdObject* cmd, U64* createdVdSize)
{
    // Cleared before any check, so each failure leaves the caller with null rather than an older
    // id.
    if (newVdId)
        *newVdId = nullptr;
    Controller* controller = ctrl->getController();
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controller);
    CtrlDataManager* cdm = CtrlDataManager::getInstance(controller);
    if (!cmd || !cfg || !cdm || !dg)
        return -1;
    KeyValueAdapter kv(cmd->getAttributeList());
    ReArrayList* arrays = nullptr;
    int s = dg->getArrayList(&arrays);
    if (s != 0)
        return returnStatus(s, "");
    if (!arrays || arrays->getCount() == 0)
        return returnStatus(CLI_NO_ARRAY_FOUND, "");
    // Only the first array's layout is searched for the extent.
    Array* array = arrays->get(0);
    if (!array)
        return returnStatus(-1, "");

    ArraySpaceInfoList* segmentsRaw = nullptr;
    s = array->getSpaceUsageInfo(&segmentsRaw);
    if (s != 0)
        return returnStatus(s, "");
    if (!segmentsRaw)
        return returnStatus(CLI_NO_FREESPACE_FOUND, "");
    // The extents picked below are borrowed from this list, so it must stay alive until the
    // commit.
    std::unique_ptr<ArraySpaceInfoList, int (*)(ArraySpaceInfoList*)> segments(segmentsRaw, &deleteArrSpInfoList);
    if (optCryptoErase != 0)
        return returnStatus(CLI_CRYPTOERASE_NOT_VALID_OPTION_PARTIAL_VD, "");

    // The free extent: the first one, or the one right behind afterLd.
    ArrayList<ArraySpaceInfo*> chosen(4);
    // Take the segments VD 3, free, VD 5, free. With 0xFFFF the second is chosen; with afterLd 5
    // the fourth is. In VD 3, VD 5, free, an afterLd of 3 is refused, because the segment right
    // behind it is in use.
    for (U16 i = 0; i < segments->getCount(); ++i) {
        ArraySpaceInfo* seg = segments->get(i);
        if (afterLd == 0xFFFF) {
            if (!seg->getVd()) {
                chosen.add(seg);
                break;
            }
            continue;
        }
        VirtualDisk* vd = seg->getVd();
        VdId* id = vd ? static_cast<VdId*>(vd->getId()) : nullptr;
        // A virtual drive in the last segment has nothing behind it; it is passed over, and the
        // empty choice is reported after the loop.
        if (!id || id->getDisplayId() != afterLd || i + 1 >= segments->getCount())
            continue;
        ArraySpaceInfo* next = segments->get(static_cast<U16>(i + 1));
        if (next->getVd())
            return returnStatus(CLI_INSUFFICIENT_SPACE_AFTER_SPECIFIED_VD, "");
        chosen.add(next);
    }
    if (chosen.getCount() == 0)
        return returnStatus(CLI_NO_FREESPACE_FOUND, "");

    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> planner(UnCfgdVdOnFreeSpOnPd::create(controller, dg));
    if (!planner)
        return returnStatus(CLI_VD_CREATION_FAIL, "");
    vdOnFs = planner.get();
    // Resets the member on every return. It is declared after the planner and so destroyed before
    // it, which keeps the member from pointing at a deleted planner.
    struct ClearPlanner {
        UnCfgdVdOnFreeSpOnPd*& p;
        ~ClearPlanner() { p = nullptr; }
    } clearPlanner{vdOnFs};

    ArraySpaceInfoList* configurableRaw = nullptr;
    planner->getConfigurableFreeSpaceList(&configurableRaw);
    std::unique_ptr<ArraySpaceInfoList, int (*)(ArraySpaceInfoList*)> configurable(configurableRaw,
                                                                                   &deleteArrSpInfoList);
    if (!configurable || configurable->getCount() == 0)
        return CLI_INSUFFICIENT_SPACE;

    const bool unmap = kv.count(TOKEN_UNMAP) > 0;
    const bool wsUnmap = kv.count(TOKEN_WSUNMAP) > 0;
    s = unmapCheck(cdm, unmap, wsUnmap);
    if (s != 0)
        return returnStatus(s, "");
    planner->setUnmap(unmap ? 1 : 0);
    planner->setWSUnmap(wsUnmap ? 1 : 0);
    planner->setInitState(initState_);
    planner->setNoAutoBgi(noAutoBgi_);

    ArraySpaceInfo* extent = nullptr;
    // The two lists come from separate calls, so extents are compared by value, not by address.
    // The inner break leaves only the inner loop; the test on extent ends the outer one.
    for (U16 i = 0; i < configurable->getCount() && !extent; ++i)
        for (U16 j = 0; j < chosen.getCount(); ++j)
            if (*configurable->get(i) == *chosen.get(j)) {
                extent = chosen.get(j);
                break;
            }
    if (!extent)
        return returnStatus(CLI_INSUFFICIENT_SPACE, "");
    // The extent has to be set before the planner is asked whether the free space is valid.
    planner->setArrSpaceInfo(extent);
    if (!planner->isValidFreeSpace())
        return returnStatus(CLI_INSUFFICIENT_SPACE, "");
    planner->setEncryptionType(kv.count(TOKEN_SECURE) > 0 ? 1 : 0);
    planner->setPowerSavingPolicy(DSType_);
    planner->setRaidLevel(userRl_);
    planner->setCbbypass(cbsizevalue_, cbmodevalue_);
    if (strpSize_retCode != 0)
        return returnStatus(CLI_UNSUPPORTED_STRIP_SIZE, "");

    PdList* drives = nullptr;
    if (array->getPdList(&drives) != 0 || !drives)
        return -1;
    U16 blockSize = 0;
    if (drives->getCount() > 0)
        drives->get(0)->getBlockSize(&blockSize);
    planner->setBlocKSize(blockSize);
    if (strpSz_ != 0xFF)
        planner->setStrpSz(strpSz_);

    // The free-space planner counts 4 KiB units, whatever the drives' block
    // size: a size typed in 512-byte blocks is converted once, to that unit.
    U64 available = 0;
    planner->getAvailableVdSize(&available);
    bool remaining = false;
    U64 user = 0;
    if (KeyValue* v = kv.get(TOKEN_SIZE, sizeIndex)) {
        if (v->getstringref() == "REMAINING") {
            remaining = true;
            user = available;
        } else {
            // 2097152 typed blocks give 262144 units, which is 1 GiB; a remainder of up to 7
            // blocks is dropped.
            user = std::strtoull(v->getstringref().c_str(), nullptr, 10) / kBlocksPer4K;
        }
    }
    KeyValue* name = kv.get(TOKEN_NAME, sizeIndex);
    planner->setName(name ? name->getstringref().c_str() : "");

    U64 committed = 0;
    // Here the planner is offered the whole extent, whether REMAINING was typed or no size was
    // given.
    if (remaining || user == 0) {
        planner->setSize(remaining ? user : available);
        planner->getValidVdSizeForUsrGvnSize(&committed);
    } else {
        // The planner fits a size to the extent: a size above what the
        // extent holds is refused here, not made smaller.
        if (user > available)
            return returnStatus(CLI_INSUFFICIENT_SPACE, "");
        planner->setSize(user);
        planner->getValidVdSizeForUsrGvnSize(&committed);
        if (committed > available)
            return returnStatus(CLI_INSUFFICIENT_SPACE, "");
    }
    // An extent too small for one strip row lays out nothing.
    if (committed == 0)
        return returnStatus(CLI_INSUFFICIENT_SPACE, "");
    // The fitted size replaces the requested one and is what gets committed; 262144 units are
    // reported as 1048576 KiB.
    planner->setSize(committed);
    *createdVdSize = 4 * committed;
    // For the three policies 0xFF means not set, and the planner's own value is left in place.
    if (wPolicy_ != 0xFF)
        planner->setWrPolicy(wPolicy_);
    if (rPolicy_ != 0xFF)
        planner->setRdPolicy(rPolicy_);
    if (pdCache_ != 0xFF)
        planner->setDcPolicy(pdCache_);
    if (kv.count(TOKEN_REUSEPERSISTENTID) > 0) {
        bool ok = false;
        cdm->isPersistentIdReuseSupported(&ok);
        if (!ok)
            return returnStatus(-1, kNoPidReuse);
        planner->setReusePersistentId(1);
    }

    s = cfg->commitConfig(*planner);
    // The id is read only after a successful commit; otherwise the caller keeps the null set at
    // the start.
    if (s == 0 && newVdId)
        planner->getVdId(newVdId);
    DEBUG_LOG(4, "AddVDCp::cfgOnFreeSpace commit:%d size:%llu", s, static_cast<unsigned long long>(committed));
    return returnStatus(s, "");
}

// The creation sequence of the add virtual drive command: the first virtual
// drive (new drives or existing free space), its dedicated hot spares, one
// further virtual drive per further size on the free space behind it, the
// result rows, and the size check.
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/CpMgmt/CmdPro/Configuration/AddVdOptionTables.h"
#include "cli/CpMgmt/CmdPro/Configuration/addvdcp.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/UnCfgdVd.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"

namespace {

// KiB in one 4 KiB unit of the arrays' extents.
constexpr U64 kKiBPer4K = 4;

// A missing size option is accepted and counts as not remaining.
bool isRemaining(KeyValue* v)
{
    return v && v->getstringref() == "REMAINING";
}

// Takes KiB. The buffer is zeroed first, so it reads as an empty string if the conversion writes
// nothing.
std::string sizeText(U64 kib, U8 baseUnits)
{
    char buf[32];
    std::memset(buf, 0, sizeof buf);
    ConvertSizetoUnits(kib, buf, baseUnits);
    return buf;
}

} // namespace

// Adds one result row for an attempt, made or failed. vdId must be null for a failure, since it
// decides between the created size and the typed one. The size text also goes back through szstr,
// for the hot spare rows.
void AddVDCp::vdRow(int status, VdId* vdId, U64 createdVdSize, U64 givenKiB, bool hasSize, U8 baseUnits,
                    std::string* szstr, json::Array& rows)
{
    json::Object row;
    // A virtual drive of target id 0 shows its number too; "-" only when
    // there is no virtual drive.
    if (vdId)
        row["VDID"] = json::Number(vdId->getDisplayId());
    else
        row["VDID"] = json::String("-");
    // The created size can differ from the typed one after fitting, so it is shown whenever there
    // is a virtual drive. A failure shows the typed size, or "-" if none was typed.
    if (vdId)
        *szstr = sizeText(createdVdSize, baseUnits);
    else
        *szstr = hasSize ? sizeText(givenKiB, baseUnits) : std::string("-");
    row["VDSize"] = json::String(*szstr);
    if (status == 0) {
        row["Status"] = json::String("Success");
        row["ErrType"] = json::String("-");
        row["ErrCd"] = json::String("-");
        row["Msg"] = json::String("-");
    } else {
        std::string d, e;
        // An empty description falls back to the general add failure message, so the row still has
        // a text.
        getfwerrordescription(status, d, e);
        failureFields(row, status, e, d.empty() ? cliMessageText(CLI_ADD_VD_FAIL) : d, "Msg");
    }
    rows.Insert(row);
}

// Gives the group's free space in KiB: 262144 free units become 1048576. dg must not be null; both
// callers test it first. The block size only proves the drive readable and goes to the log, it
// does not enter the result.
int AddVDCp::remainingKiB(DiskGroup* dg, U64* kib)
{
    // The group's free space counts 4 KiB units of the array extents, for
    // drives of any block size; the first drive is checked as the command
    // expects it to be readable.
    const U64 free = dg->getTotalFreeSpace();
    if (!userPdListListPtr_ || userPdListListPtr_->getCount() == 0 || userPdListListPtr_->get(0)->getCount() == 0)
        return returnStatus(-1, "");
    U16 blockSize = 0;
    const int s = userPdListListPtr_->get(0)->get(0)->getBlockSize(&blockSize);
    if (s != 0)
        return s;
    *kib = free * kKiBPer4K;
    DEBUG_LOG(4, "AddVDCp::remainingKiB free units:%llu block size:%u", static_cast<unsigned long long>(free),
              blockSize);
    return 0;
}

// Checks drive counts and the minimum size before anything is planned. size is in KiB when
// calculated is 1, as remainingKiB delivers it, and otherwise in 512-byte blocks, so 2097152 typed
// blocks become 1048576 KiB.
int AddVDCp::validateUserGivenSize(CpController* ctrl, ParsedObject* /*cmd*/, U64 size, U16 numDrives,
                                   U8 calculated)
{
    const U64 sizeKiB = calculated == 1 ? size : size / 2;
    CtrlDataManager* cdm = CtrlDataManager::getInstance(ctrl->getController());
    if (!cdm)
        return -1;
    U8 min = 0;
    if (userRl_ == kRaid00) {
        if (cdm->getMinimumDrives(&min, userRl_) == 0 && numDrives < min)
            return returnStatus(CLI_INVALID_NUMBER_PD_SPECIFIED_RAID_VOLUME, "");
    } else {
        // The minimum applies to each span: 7 drives in 2 groups count as 3 by integer division.
        // The test for no groups must stay ahead of the division.
        if (cdm->getMinPdPerSpan(&min, userRl_) != 0 || dg_cnt == 0 || numDrives / dg_cnt < min)
            return returnStatus(CLI_INVALID_NUMBER_PD_SPECIFIED_RAID_VOLUME, "");
    }
    if (userRl_ == kRaid50 && dg_cnt < 2)
        return returnStatus(CLI_INVALID_NUMBER_PD_SPECIFIED_RAID_VOLUME, "");
    // Zero means the size is accepted, despite the name reading like a yes or no question.
    if (UnConfiguredVd::isGreaterThanMinVdSize(sizeKiB, numDrives, userRl_, strpSz_, static_cast<U8>(dg_cnt)) != 0)
        return returnStatus(CLI_OP_ADD_VD_FAIL_DUE_INVALID, "");
    return 0;
}

// Makes one virtual drive per size, or a single one when no size was typed. Drives outside any
// group go through cfgOnNewArray first; everything else is made by cfgOnFreeSpace in the loop. A
// failure ends the sequence but takes back nothing already made, which is why the rows are output
// on failure too.
int AddVDCp::createVds(CpController* ctrl, CmdObject* cmd, const std::string& tokenAttr, U8 baseUnits)
{
    Controller* controller = ctrl->getController();
    KeyValueAdapter kv(cmd->getAttributeList());
    DriveDataManager* ddm = DriveDataManager::getInstance(controller);
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controller);
    VolumeDataManager* vdm = VolumeDataManager::getInstance(controller);
    // The drives of the size check are those of the drive lists; the hot
    // spares that follow them make no virtual drive bigger.
    const U16 numDrives = static_cast<U16>(pd_cnt);
    const bool hasSize = kv.count(TOKEN_SIZE) > 0;
    const bool hasHsp = kv.count(TOKEN_HOTSPARE_DRIVE) > 0;
    json::Array rows;
    // Rows reach the command's output only through this call, and no key is added while there are
    // none.
    auto outputRows = [&]() {
        if (!rows.Empty())
            objObj[tokenAttr] = rows;
    };

    bool grouping = (userRl_ == kRaid1 || userRl_ == kRaid10) && pd_perarray > 2;
    if (!userPdListListPtr_)
        return returnStatus(-1, "");
    DiskGroup* dg = nullptr;
    std::string errMsg;
    // A null dg with status 0 means the drives belong to no group yet, which selects the new drive
    // path below.
    int s = ddm->getDgFromPds(userPdListListPtr_, &dg, grouping ? 1 : 0, errMsg);
    if (s != 0)
        return returnStatus(s, errMsg);

    U64 givenSize = 0;
    U8 calculated = 0;
    if (KeyValue* v = kv.get(TOKEN_SIZE, 0)) {
        if (!isRemaining(v)) {
            givenSize = std::strtoull(v->getstringref().c_str(), nullptr, 10);
        } else if (!dg) {
            // New drives have no group whose free space could be measured, so the first size must
            // be a number.
            return returnStatus(CLI_FIRST_VD_SIZE_CANNOT_REMAINING, "");
        } else {
            calculated = 1;
            s = remainingKiB(dg, &givenSize);
            if (s != 0)
                return s;
        }
        s = validateUserGivenSize(ctrl, cmd, givenSize, numDrives, calculated);
        if (s != 0)
            return s;
    }
    // 0xFFFF is the value cfgOnFreeSpace takes as a request for the first free extent.
    U16 afterLd = kv.count(TOKEN_AFTERVD) > 0 ? static_cast<U16>(kv.get(TOKEN_AFTERVD, 0)->getIntValue()) : 0xFFFF;
    VdId* newVdId = nullptr;
    U8 logDrvCnt = 0;
    // The first failure of the hot spares decides the command's status when
    // every virtual drive is made.
    int hspStatus = 0;
    std::string szstr;
    auto givenKiB = [&]() { return calculated == 1 ? givenSize : givenSize / 2; };

    if (!dg) {
        U64 created = 0;
        s = cfgOnNewArray(ctrl, &newVdId, cmd, &created);
        // The row is added before the status is tested, so a failed attempt is shown as well.
        vdRow(s, s == 0 ? newVdId : nullptr, created, givenKiB(), hasSize, baseUnits, &szstr, rows);
        if (s != 0) {
            outputRows();
            return s;
        }
        logDrvCnt = 1;
        if (hasHsp)
            hspStatus = setHSP(ctrl, newVdId, cmd, szstr, rows);
    }
    // Without a size the count is 1, so an existing group still gets one virtual drive.
    const U8 sizeCount = hasSize ? static_cast<U8>(kv.count(TOKEN_SIZE)) : 1;

    // With two sizes on new drives the loop runs for index 1 only, since index 0 is already made;
    // on an existing group it runs for 0 and 1.
    for (U8 vd = logDrvCnt; vd < sizeCount; ++vd) {
        // Index 0 uses the group and size worked out above. Later ones need them afresh, because
        // the commit before them changed the layout.
        if (vd > 0) {
            s = ConfigDataManager::forceUpdateAll(controller);
            if (s != 0) {
                outputRows();
                return returnStatus(s, "");
            }
            // Moves the position along with the sequence: if the command said to build behind 2
            // and that made 3, the next one goes behind 3. Without that option the value stays
            // 0xFFFF.
            if (newVdId && afterLd != 0xFFFF) {
                VirtualDisk* last = nullptr;
                if (vdm->getVd(newVdId, &last) == 0 && last && last->getId())
                    afterLd = static_cast<VdId*>(last->getId())->getDisplayId();
            }
            s = createUserPdList(ctrl, cmd);
            // Leaves through the common end, which outputs the rows made so far and returns this
            // status.
            if (s != 0)
                break;
            // Once on, grouping stays on for the remaining sizes.
            grouping = grouping || ((userRl_ == kRaid1 || userRl_ == kRaid10) && pd_perarray > 2);
            // Cleared so that a lookup finding nothing shows as null instead of the previous
            // group.
            dg = nullptr;
            errMsg.clear();
            s = ddm->getDgFromPds(userPdListListPtr_, &dg, grouping ? 1 : 0, errMsg);
            if (s == 0 && dg) {
                if (KeyValue* v = kv.get(TOKEN_SIZE, vd)) {
                    if (isRemaining(v)) {
                        calculated = 1;
                        if (!userPdListListPtr_->getCount() || !userPdListListPtr_->get(0)->getCount()) {
                            outputRows();
                            return returnStatus(-1, "");
                        }
                        s = remainingKiB(dg, &givenSize);
                        if (s != 0)
                            return s;
                    } else {
                        givenSize = std::strtoull(v->getstringref().c_str(), nullptr, 10);
                    }
                }
                s = validateUserGivenSize(ctrl, cmd, givenSize, numDrives, calculated);
                if (s != 0) {
                    outputRows();
                    return returnStatus(s, "");
                }
            } else {
                outputRows();
                if (!dg)
                    return returnStatus(CLI_DG_NOT_FOUND, "");
                return returnStatus(s, errMsg);
            }
        }
        bool allowed = false;
        s = cfg->configAllowedOnDg(dg, &allowed);
        if (s == -1) {
            outputRows();
            return returnStatus(CLI_CONFIG_NOT_ALLOWED, "");
        }
        if (s != 0) {
            outputRows();
            return returnStatus(s, "");
        }
        // Dropped before the attempt, after its last use in finding the position above.
        newVdId = nullptr;
        U64 created = 0;
        // The loop index doubles as the index of the size and name options.
        s = cfgOnFreeSpace(ctrl, dg, &newVdId, vd, afterLd, cmd, &created);
        vdRow(s, s == 0 ? newVdId : nullptr, created, givenKiB(), hasSize, baseUnits, &szstr, rows);
        if (s != 0)
            break;
        // Spares are set once, with the first virtual drive; for new drives that was done before
        // the loop, which then starts at 1.
        if (vd == 0 && hasHsp)
            hspStatus = setHSP(ctrl, newVdId, cmd, szstr, rows);
    }
    outputRows();
    // Every virtual drive was made but a hot spare asked for was not: the
    // command fails, whatever size followed, and says which part was made.
    if (s == 0 && hspStatus != 0) {
        setError(hspStatus, expandVocabulary(CtMessage(MSGID_ADD_VD_SPARE_FAILED).getMessageString()));
        return hspStatus;
    }
    // A failed virtual drive outranks a failed spare: its status is the one returned, and the
    // spare's is not reported here.
    return returnStatus(s, "");
}

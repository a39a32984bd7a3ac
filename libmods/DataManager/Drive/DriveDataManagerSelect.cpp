// Drive selection of the drive commands: the "/cx/ex/sx" path into drives of
// the model plus one failure row per unresolved enclosure or slot, the check
// of a "drives=" list, the drive group such lists denote, and the per-drive
// status rows.
#include <cctype>
#include <cstdio>
#include <string>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/DataStore/PdIdZfi.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ZrStatus.h"

namespace {

const U16 kNoId = 65535;

// The n-th value of that key as a 16-bit number; false when absent.
bool valueAt(KeyValueAdapter& kv, int key, unsigned n, U16* out)
{
    KeyValue* v = kv.get(key, n);
    if (!v)
        return false;
    *out = static_cast<unsigned short>(*v);
    return true;
}

bool firstSlotIsAll(KeyValueAdapter& kv, int key)
{
    U16 v = 0;
    return valueAt(kv, key, 0, &v) && v == TOKEN_OBJ_ALL;
}

// Why the drive lists denote no drive group, and the message of each.
enum class DgFault { NoConfigManager, NoPdList, NoSpans, EmptySpan, BadParameters, NotConsistent, NoDriveGroup,
                     NotUsable, MissingDrive };
struct DgMessage {
    DgFault fault;
    int id;
};
const DgMessage kDgMessages[] = {
    {DgFault::NoConfigManager, CLI_STAT_CONFIG_INSTANCE_FAIL}, {DgFault::NoPdList, CLI_PD_LIST_NOT_FOUND_CANNOT_RETRIEVE},      {DgFault::NoSpans, CLI_NO_SPANS_FOUND_CANNOT_RETRIEVE_DG},
    {DgFault::EmptySpan, CLI_PD_COUNT_ZERO_CANNOT_RETRIEVE_DG},       {DgFault::BadParameters, CLI_INVALID_PARAMETERS_PROVIDED_CANNOT_RETRIEVE_DG}, {DgFault::NotConsistent, CLI_PD_NOT_CONSISTENT_CONFIGURED_ARRAY},
    {DgFault::NoDriveGroup, CLI_DG_NOT_FOUND},    {DgFault::NotUsable, CLI_SOME_SPECIFIED_PDS_CANNOT_USED_CONFIG},     {DgFault::MissingDrive, CLI_MISSING_PD_PD_NOT_CONSISTENT_CONFIGURED},
};

int messageId(DgFault fault)
{
    for (const DgMessage& m : kDgMessages)
        if (m.fault == fault)
            return m.id;
    return -1;
}

void setMessage(std::string& errMsg, int id)
{
    Resource* res = Resource::getInstance();
    const char* text = res ? res->getCliMessage(id, nullptr) : nullptr;
    errMsg = text ? text : "";
}

// Leaves the fault's message in errMsg; the answer is -1, or the message id
// itself when the fault is answered by it.
int fail(std::string& errMsg, DgFault fault)
{
    const int id = messageId(fault);
    setMessage(errMsg, id);
    return fault == DgFault::NotUsable || fault == DgFault::MissingDrive ? id : -1;
}

} // namespace

bool DriveDataManager::firstEnclIsAll(KeyValueAdapter& kv)
{
    KeyValue* v = kv.get(TOKEN_OBJ_ENCLOSURE, 0);
    if (!v)
        return false;
    std::string text = v->getValue();
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text == "EALL";
}

int DriveDataManager::isEnclIdPartOfMasterEnclList(U16 enclId, ArrayList<U16>* list)
{
    DEBUG_LOG(3, "DriveDataManager::isEnclIdPartOfMasterEnclList - Entering");
    DEBUG_LOG(4, "DriveDataManager::isEnclIdPartOfMasterEnclList - EnclID to be found:%d", enclId);
    if (!list)
        return 0;
    for (U16 i = 0; i < list->getCount(); ++i)
        if (list->get(i) == enclId)
            return 1;
    return 0;
}

void DriveDataManager::buildDrvManagerCmdStatus(U16 enclId, U16 slotNumber, U16 drivePid, const std::string& cmdDescStr,
                                                const std::string& errMsg, int statusCode)
{
    DEBUG_LOG(3, "DriveDataManager::buildDrvManagerCmdStatus Entering");
    char eidSlt[50];
    if (slotNumber == kNoId)
        std::snprintf(eidSlt, sizeof eidSlt, "%d:-", enclId);
    else
        std::snprintf(eidSlt, sizeof eidSlt, "%d:%d", enclId, slotNumber);
    json::Object row;
    row["EID:Slt"] = json::String(eidSlt);
    if (drivePid == kNoId)
        row["PID"] = json::String("-");
    else
        row["PID"] = json::Number(drivePid);
    row["Status"] = json::String(statusCode != 0 ? "Failure" : "Success");
    row["ErrType"] = json::String(errMsg);
    row["ErrCd"] = json::Number(statusCode, json::HexDump);
    row["ErrMsg"] = json::String(cmdDescStr);
    arrDriveStatus.Insert(row);
}

int DriveDataManager::extractDriveList(CpController* cpControllerPtr, CmdObject* cmdObjectPtr,
                                       ArrayList<PhysicalDevice*>* drvListPtr, json::Array& arrList,
                                       bool updateConfig)
{
    DEBUG_LOG(3, "DriveDataManager::extractDriveList Entering");
    if (!ZorLIBFacade::getInstance() || !cmdObjectPtr || !drvListPtr || !cmdObjectPtr->getAttributeList())
        return -1;
    // The command's controller is this manager's own (one manager per
    // controller); the processor layer is not reached from here.
    (void)cpControllerPtr;
    Controller* ctrl = controllerPtr_;
    arrDriveStatus.Clear();
    arrList.Clear();

    ConfigDataManager* cfg = ConfigDataManager::getInstance(ctrl);
    if (!cfg)
        return -1;
    DEBUG_LOG(4, "DriveDataManager::extractDriveList - Updating the config...");
    int status = ConfigDataManager::updateConfig(ctrl, updateConfig, true, false, false, false);
    if (status != 0)
        return status;

    // The last drive of the selection that could not be read (0: none); each
    // gets its failure row among the selection's rows, in their form (the
    // drive's position and device id) with the read's reason.
    int unread = 0;
    auto unreadDrive = [this](int read, U16 encl, U16 slot, PhysicalDevice* pd) {
        PdIdZfi* id = pd ? pd->getPdIdZfiObject() : nullptr;
        arrDriveStatus.Insert(unreadDriveRow(read, encl, slot, id ? id->getDeviceId() : kNoId));
        return read;
    };

    KeyValueAdapter kv(cmdObjectPtr->getAttributeList());
    const bool slotAll = firstSlotIsAll(kv, TOKEN_OBJ_SLOT);
    const bool enclAll = firstEnclIsAll(kv);
    const bool everything = enclAll && slotAll;

    PdList* pds = cfg->getPdList();
    if (!pds || pds->getCount() == 0) {
        DEBUG_LOG(4, "DriveDataManager::extractDriveList - PD List is NULL");
        return everything ? 0 : -1;
    }

    ArrayList<CLI_ENCL_INFO*> encls;
    status = getAllEnclosureList(&encls);
    if (status != 0) {
        for (U16 i = 0; i < encls.getCount(); ++i)
            delete encls.get(i);
        return status;
    }
    ArrayList<U16> master;
    for (U16 i = 0; i < encls.getCount(); ++i) {
        CLI_ENCL_INFO* e = encls.get(i);
        bool keep = true;
        if (enclAll) {
            std::string partners;
            checkEnclPartnerPersistentIdTable(e->deviceId, &keep, partners);
        }
        if (keep)
            master.add(e->deviceId);
        delete e;
    }

    ArrayList<U16> user;
    if (enclAll) {
        for (U16 i = 0; i < master.getCount(); ++i) {
            DEBUG_LOG(4, "DriveDataManager::extractDriveList - Adding EnclId:%d to userEnclIdList", master.get(i));
            user.add(master.get(i));
        }
    } else {
        U16 id = 0;
        for (unsigned n = 0; valueAt(kv, TOKEN_OBJ_ENCLOSURE, n, &id); ++n) {
            if (id == kNoId)
                continue;
            DEBUG_LOG(4, "DriveDataManager::extractDriveList - Adding user provided EnclId:%d", id);
            user.add(id);
        }
    }

    for (U16 u = 0; u < user.getCount(); ++u) {
        const U16 encl = user.get(u);
        if (!isEnclIdPartOfMasterEnclList(encl, &master)) {
            char msg[64];
            std::snprintf(msg, sizeof msg, "Enclosure %d not found", encl);
            if (slotAll) {
                buildDrvManagerCmdStatus(encl, kNoId, kNoId, msg, "CLI", -1);
                continue;
            }
            U16 slot = 0;
            for (unsigned n = 0; valueAt(kv, TOKEN_OBJ_SLOT, n, &slot); ++n)
                buildDrvManagerCmdStatus(encl, slot, kNoId, msg, "CLI", -1);
            continue;
        }
        if (slotAll) {
            for (U16 i = 0; i < pds->getCount(); ++i) {
                PhysicalDevice* pd = pds->get(i);
                PdIdZfi* id = pd ? pd->getPdIdZfiObject() : nullptr;
                if (!id || id->getEnclIndex() != encl || id->getDeviceId() == kNoId)
                    continue;
                U16 enclDev = 0;
                const int read = pd->getEnclDeviceId(&enclDev);
                if (read == 0)
                    drvListPtr->add(pd);
                else if (read != ZR8_DCMD_STAT_DEVICE_NOT_FOUND)
                    unread = unreadDrive(read, encl, id->getSlotNumber(), pd);
            }
            continue;
        }
        U16 slot = 0;
        for (unsigned n = 0; valueAt(kv, TOKEN_OBJ_SLOT, n, &slot); ++n) {
            PhysicalDevice* pd = cfg->getPd(EnclSlotId(encl, slot));
            U16 enclDev = 0;
            const int read = pd ? pd->getEnclDeviceId(&enclDev) : -1;
            if (read == 0)
                drvListPtr->add(pd);
            else if (pd && read != ZR8_DCMD_STAT_DEVICE_NOT_FOUND)
                unread = unreadDrive(read, encl, slot, pd);
            else
                buildDrvManagerCmdStatus(encl, slot, kNoId, CtMessage(MSGID_DRIVE_NOT_FOUND).getMessageString(), "CLI", -1);
        }
    }

    if (!arrDriveStatus.Empty())
        arrList = arrDriveStatus;

    if (drvListPtr->getCount() == 0) {
        DEBUG_LOG(4, "DriveDataManager::extractDriveList - drvListPtr is NULL");
        // A drive the controller holds but that could not be read is never
        // answered as no drive: its row names it and the read's status is
        // the answer.
        if (unread != 0)
            return unread;
        return everything ? 0 : -1;
    }
    drvListPtr->sort(sortDrives);
    // A drive named twice in the command is acted on once.
    for (U16 i = 1; i < drvListPtr->getCount();) {
        if (drvListPtr->get(i) == drvListPtr->get(i - 1))
            drvListPtr->remove(i);
        else
            ++i;
    }
    return 0;
}

int DriveDataManager::GivenPdsValid(KeyValueAdapter& keyValues)
{
    DEBUG_LOG(3, "DriveDataManager::GivenPdsValid - Entering");
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    PdList* pds = cfg ? cfg->getPdList() : nullptr;
    if (!pds || pds->getCount() == 0)
        return 0;
    unsigned named = 0;
    U16 v = 0;
    for (unsigned n = 0; valueAt(keyValues, TOKEN_DG, n, &v); ++n)
        named += v;
    if (!keyValues.get(TOKEN_OBJ_PD, 0) || firstSlotIsAll(keyValues, TOKEN_OBJ_PD))
        return 1;
    for (unsigned i = 0; i < named; ++i) {
        U16 slot = 0;
        U16 encl = 0;
        bool found = false;
        if (valueAt(keyValues, TOKEN_OBJ_PD, i, &slot) && valueAt(keyValues, TOKEN_OBJ_ENCLOSURE, i, &encl)) {
            PhysicalDevice* pd = cfg->getPd(EnclSlotId(encl, slot));
            U16 want = 0;
            if (pd && pd->getDeviceId(&want) == 0) {
                for (U16 k = 0; k < pds->getCount() && !found; ++k) {
                    U16 have = 0;
                    found = pds->get(k) && pds->get(k)->getDeviceId(&have) == 0 && have == want;
                }
            }
        }
        DEBUG_LOG(3, "DriveDataManager::GivenPdsValid - Exiting found=%d", found ? 1 : 0);
        if (!found)
            return 0;
    }
    return 1;
}

int DriveDataManager::getDgFromPds(PdListList* pdListListPtr, DiskGroup** dgPtrP, U8 raidLvl, std::string& errMsg)
{
    DEBUG_LOG(3, "DriveDataManager::getDgFromPds Entering\n");
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    if (!cfg)
        return fail(errMsg, DgFault::NoConfigManager);
    if (!pdListListPtr)
        return fail(errMsg, DgFault::NoPdList);
    const U8 spanCount = static_cast<U8>(pdListListPtr->getCount());
    if (spanCount == 0)
        return fail(errMsg, DgFault::NoSpans);
    DEBUG_LOG(4, "DriveDataManager::getDgFromPds spanCount:%d\n", spanCount);

    bool unCfgdPdsSpecified = false;
    bool partOfVd = false;
    U8 refCount = 0;
    for (U8 s = 0; s < spanCount; ++s) {
        PdList* span = pdListListPtr->get(s);
        if (!span)
            return fail(errMsg, DgFault::NoPdList);
        const U8 pdCount = static_cast<U8>(span->getCount());
        DEBUG_LOG(4, "DriveDataManager::getDgFromPds - pdCount:%d\n", pdCount);
        if (pdCount == 0)
            return fail(errMsg, DgFault::EmptySpan);
        if (s == 0)
            refCount = pdCount;
        else if (raidLvl != 1 && pdCount != refCount)
            return fail(errMsg, DgFault::BadParameters);
        bool configurable = false;
        for (U8 d = 0; d < pdCount; ++d) {
            PhysicalDevice* pd = span->get(d);
            if (!pd)
                return fail(errMsg, DgFault::NotUsable);
            const int q = pd->isConfigurable(&configurable, &partOfVd);
            if (s == 0 && d == 0 && q == 0)
                unCfgdPdsSpecified = configurable;
            U16 fwState = 0;
            if (pd->getFwState(&fwState) != 0 || configurable != unCfgdPdsSpecified)
                return fail(errMsg, DgFault::NotUsable);
        }
    }
    DEBUG_LOG(4, "DriveDataManager::getDgFromPds - unCfgdPdsSpecified:%d\n", unCfgdPdsSpecified ? 1 : 0);
    if (unCfgdPdsSpecified) {
        if (dgPtrP)
            *dgPtrP = nullptr;
        return 0;
    }
    if (!partOfVd)
        return 0;

    Array* lastArray = nullptr;
    for (U8 s = 0; s < spanCount; ++s) {
        PdList* span = pdListListPtr->get(s);
        if (!span || span->getCount() == 0 || !span->get(0))
            continue;
        Array* arr = nullptr;
        span->get(0)->getArray(&arr);
        if (!arr)
            return fail(errMsg, DgFault::BadParameters);
        lastArray = arr;
        PdList* members = nullptr;
        if (arr->getPdList(&members) != 0 || !members)
            continue;
        bool notOptimal = false;
        for (U16 m = 0; m < members->getCount(); ++m) {
            PhysicalDevice* member = members->get(m);
            bool missing = false;
            if (member && member->isPdMissing(&missing) == 0 && missing)
                return fail(errMsg, DgFault::MissingDrive);
            U16 devId = 0;
            U16 fwState = 0;
            if (member && member->getDeviceId(&devId) == 0 && member->getFwState(&fwState) == 0 && devId == kNoId) {
                VdList* vds = nullptr;
                if (arr->getVdList(&vds) != 0 || !vds || vds->getCount() == 0 || !vds->get(0))
                    return fail(errMsg, DgFault::BadParameters);
                U8 state = 0;
                if (vds->get(0)->getState(&state) == 0 && state != 3)
                    notOptimal = true;
            }
        }
        if (members->getCount() != span->getCount() && !notOptimal)
            return fail(errMsg, DgFault::NotConsistent);
        for (U16 m = 0; m < members->getCount(); ++m) {
            PhysicalDevice* member = members->get(m);
            U16 me = 0;
            U16 ms = 0;
            if (!member || member->getEnclDeviceId(&me) != 0 || member->getSlotNumber(&ms) != 0)
                continue;
            bool found = false;
            for (U16 d = 0; d < span->getCount() && !found; ++d) {
                U16 se = 0;
                U16 ss = 0;
                int st = span->get(d) ? span->get(d)->getEnclDeviceId(&se) : -1;
                if (st == 0)
                    st = span->get(d)->getSlotNumber(&ss);
                if (st != 0)
                    return st;
                found = se == me && ss == ms;
            }
            if (!found && !notOptimal)
                return fail(errMsg, DgFault::NotConsistent);
        }
    }
    if (!lastArray)
        return 0;
    DiskGroup* dg = nullptr;
    if (lastArray->getDiskGroup(&dg) != 0 || !dg)
        return fail(errMsg, DgFault::NoDriveGroup);
    const int check = cfg->verfyDgAndPdsForCfgCreation(pdListListPtr, dg);
    if (check != 0) {
        setMessage(errMsg, check);
        return -1;
    }
    if (dgPtrP)
        *dgPtrP = dg;
    return 0;
}

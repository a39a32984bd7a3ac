// The topology table of one drive group: the group's row, each array's row
// followed by a row per drive position, then the group's dedicated spares.
// Every row is a copy of one working row object, so members a row kind does
// not assign keep the previous row's value; array rows show the group's
// background-task, drive-cache and secured values.
#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/PdIdZfi.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/Spare.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// A drive of the table that could not be read: its failure row names it
// among the command's rows; answers the read's status.
int unreadDrive(PhysicalDevice* pd, int status)
{
    PdIdZfi* id = pd->getPdIdZfiObject();
    CLIHelper* helper = CLIHelper::getInstance();
    if (id && helper)
        helper->addUnreadObjectRow(status, CLIHelper::HeldObject::Drive, id->getEnclIndex(), id->getSlotNumber());
    return status;
}

// The same for the group's virtual drive, named by its target id.
int unreadVirtualDrive(VirtualDisk* vd, int status)
{
    VdId* id = dynamic_cast<VdId*>(vd->getId());
    CLIHelper* helper = CLIHelper::getInstance();
    if (helper)
        helper->addUnreadObjectRow(status, CLIHelper::HeldObject::VirtualDrive, id ? id->getTargetId() : 0);
    return status;
}

constexpr U16 kNoEnclosure = 65535;

const char* cachePolicyText(U8 dcp) { return dcp == 0 ? "dflt" : dcp == 1 ? "enbl" : "dsbl"; }

// The member of a drive's summary row; an empty element when it has none.
json::UnknownElement rowMember(const json::Object& row, const char* name)
{
    auto it = row.Find(name);
    return it == row.End() ? json::UnknownElement() : it->element;
}

std::string sizeText(U64 blocks, U16 blockSize, U8 baseUnits)
{
    const U64 kib = blockSize == 512 ? blocks >> 1 : static_cast<U64>(blockSize >> 10) * blocks;
    char text[32] = "";
    ConvertSizetoUnits(kib, text, baseUnits);
    return text;
}

}  // namespace

int DiskGroup::getDgTopology(json::Array& arr, unsigned char dgindex, bool isforeign)
{
    // The last drive read that failed: that drive gets no row (it is not
    // shown missing) and the caller's section fails with it.
    int unread = 0;
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    CtrlDataManager* cdm = controllerPtr_ ? CtrlDataManager::getInstance(controllerPtr_) : nullptr;
    if (!cfg || !cdm)
        return unread;
    U8 baseUnits = 1;
    cdm->getSupportedSizeBaseUnits(&baseUnits);
    ReArrayList* arrays = nullptr;
    if (getArrayList(&arrays) != 0 || !arrays) {
        DEBUG_LOG(3, "DiskGrp::getDgTopology array list is NULL");
        return unread;
    }
    const U16 arrayCount = arrays->getCount();

    // Each present drive's row below reads the drive with its unit inquiry
    // data. They are read that way first, so that the group's block size,
    // taken from its first drive's units, does not read that drive twice.
    for (U16 i = 0; i < arrayCount; ++i) {
        Array* a = arrays->get(i);
        PdList* pds = nullptr;
        if (!a || a->getPdList(&pds) != 0 || !pds)
            continue;
        for (U16 k = 0; k < pds->getCount(); ++k) {
            PhysicalDevice* pd = pds->get(k);
            bool missing = false;
            if (pd && pd->isPdMissing(&missing) == 0 && !missing)
                pd->getZrPdInfo(kPdAuInfo, kPdAuInquiry, kPdCachedRead);
        }
    }
    U16 arrBlockSize = 0;
    for (U16 i = 0; i < arrayCount && arrBlockSize == 0; ++i) {
        Array* a = arrays->get(i);
        U16 bs = 0;
        if (a && a->getArrBlockSize(&bs) == 0)
            arrBlockSize = bs;
    }
    VdList* vds = nullptr;
    Array* first = arrayCount > 0 ? arrays->get(0) : nullptr;
    if (!first || first->getVdList(&vds) != 0 || !vds || vds->getCount() == 0 || !vds->get(0)) {
        DEBUG_LOG(3, "DiskGrp::getDgTopology vdlist is NULL");
        return unread;
    }
    VirtualDisk* vd = vds->get(0);
    json::Object vdobj;
    // A level that cannot be read (the virtual drive's properties failed)
    // shows "-", never an empty member, and the virtual drive's failure row
    // names it: the group's show fails with that read.
    const int vdRead = vd->getVdInfo(vdobj);
    if (vdRead != 0)
        unread = unreadVirtualDrive(vd, vdRead);
    const json::UnknownElement type =
        vdobj.Find("TYPE") == vdobj.End() ? json::UnknownElement(json::String("-")) : rowMember(vdobj, "TYPE");
    U8 encryptType = 0;
    vd->getEncryptionType(&encryptType);
    const std::string groupSize = sizeText(getTotalSize(), arrBlockSize, baseUnits);
    ZR8_LD_PROGRESS* ldProgress = nullptr;
    vd->getProgress(&ldProgress);
    U8 dcp = 255;
    bool isPopulated = false;
    bool isModifiable = false;
    int dcpStatus = -1;
    if (!isforeign)
        dcpStatus = vd->getDiskCachePolicy(&dcp, &isPopulated, &isModifiable);
    const char* secured = encryptType != 0 ? "Y" : "N";

    json::Object row;
    row["DG"] = json::Number(dgindex);
    row["Span"] = json::String("-");
    row["Row"] = json::String("-");
    row["EID:Slot"] = json::String("-");
    row["PID"] = json::String("-");
    row["Type"] = type;
    row["State"] = json::String(isforeign ? "Frgn" : "-");
    row["Status"] = json::String("-");
    const char* groupBt = ldProgress ? "Y" : "N";
    const char* groupPdc = !isforeign && dcpStatus == 0 && isPopulated ? cachePolicyText(dcp) : "-";
    row["BT"] = json::String(groupBt);
    row["Size"] = json::String(groupSize);
    row["PDC"] = json::String(groupPdc);
    row["Secured"] = json::String(secured);
    row["FSpace"] = json::String(getTotalFreeSpace() != 0 ? "Y" : "N");
    arr.Insert(row);

    for (U8 arrIndex = 0; arrIndex < arrayCount; ++arrIndex) {
        Array* a = arrays->get(arrIndex);
        if (!a)
            continue;
        row["Type"] = type;
        row["Span"] = json::Number(arrIndex);
        row["EID:Slot"] = json::String("-");
        row["PID"] = json::String("-");
        row["Row"] = json::String("-");
        row["FSpace"] = json::String(getArrayFreeSpace(arrIndex) != 0 ? "Y" : "N");
        row["Size"] = json::String(sizeText(getArraySize(arrIndex), arrBlockSize, baseUnits));
        bool missing = false;
        if (a->isArrMissing(&missing) != 0)
            missing = false;
        row["State"] = json::String(missing ? "Msng" : isforeign ? "Frgn" : "-");
        row["Status"] = json::String("-");
        row["BT"] = json::String(groupBt);
        row["PDC"] = json::String(groupPdc);
        row["Secured"] = json::String(secured);
        arr.Insert(row);

        PdList* pds = nullptr;
        if (a->getPdList(&pds) != 0 || !pds)
            continue;
        // A drive whose progress or foreign query fails shows the query's
        // default (no task, not foreign) and the table goes on.
        for (U16 pdin = 0; pdin < pds->getCount(); ++pdin) {
            PhysicalDevice* pd = pds->get(pdin);
            if (!pd)
                continue;
            bool ispdMissing = false;
            const int read = pd->isPdMissing(&ispdMissing);
            if (read != 0) {
                unread = unreadDrive(pd, read);
                continue;
            }
            if (!ispdMissing) {
                json::Object pdobj;
                const int info = pd->PdInfo(pdobj);
                if (info != 0) {
                    unread = unreadDrive(pd, info);
                    continue;
                }
                ZR8_PD_AU_PROGRESS_ARRAY* prog = nullptr;
                const int progStatus = pd->getProgress(&prog);
                // The firmware lists an element per unit even when nothing
                // runs: a task is active when the first one names an operation.
                const bool isActive = progStatus == 0 && prog && prog->arrayHeader.availableNumberOfElements != 0 &&
                                      prog->_pdAuProgressArray.auOperation != 0;
                ZorLIBFacade::releaseAnswer(prog);
                row["EID:Slot"] = rowMember(pdobj, "EID:Slt");
                row["Type"] = json::String("DRIVE");
                row["Row"] = json::Number(pdin);
                row["PID"] = rowMember(pdobj, "PID");
                row["FSpace"] = json::String("-");
                bool frn = false;
                bool showForeign = false;
                if (isforeign) {
                    showForeign = pd->doesPdContainFrnCfg(&frn) == 0 && frn;
                }
                row["State"] = showForeign ? json::UnknownElement(json::String("Frgn")) : rowMember(pdobj, "State");
                row["Status"] = showForeign ? json::UnknownElement(json::String("-")) : rowMember(pdobj, "Status");
                row["Size"] = rowMember(pdobj, "Size");
                row["PDC"] = json::String(dcp < 255 && isPopulated ? cachePolicyText(dcp) : "-");
                row["Secured"] = json::String(secured);
                row["BT"] = json::String(isActive ? "Y" : "N");
            } else {
                PdIdZfi* id = pd->getPdIdZfiObject();
                std::string eidSlot = "-";
                if (id && id->getEnclIndex() != kNoEnclosure)
                    eidSlot = std::to_string(id->getEnclIndex()) + ":" + std::to_string(id->getSlotNumber());
                row["EID:Slot"] = json::String(eidSlot);
                row["Type"] = json::String("DRIVE");
                row["Row"] = json::Number(pdin);
                row["PID"] = json::String("-");
                row["FSpace"] = json::String("-");
                row["State"] = json::String("Msng");
                row["Status"] = json::String("-");
                row["Size"] = json::String("-");
                row["PDC"] = json::String("-");
                row["Secured"] = json::String("-");
                row["BT"] = json::String("-");
            }
            arr.Insert(row);
        }
    }

    row["Secured"] = json::String("-");
    row["Span"] = json::String("-");
    row["BT"] = json::String("-");
    SpareList* spares = nullptr;
    for (U8 i = 0; i < arrayCount && !spares; ++i) {
        Array* a = arrays->get(i);
        SpareList* list = nullptr;
        if (a && a->getSpareList(&list) == 0 && list)
            spares = list;
    }
    if (!spares)
        return unread;
    for (U16 i = 0; i < spares->getCount(); ++i) {
        Spare* sp = spares->get(i);
        PhysicalDevice* pd = nullptr;
        if (!sp || sp->getPd(&pd) != 0 || !pd)
            continue;
        bool missing = false;
        const int read = pd->isPdMissing(&missing);
        if (read != 0) {
            unread = unreadDrive(pd, read);
            continue;
        }
        if (!missing) {
            json::Object pdobj;
            const int info = pd->PdInfo(pdobj);
            if (info != 0) {
                unread = unreadDrive(pd, info);
                continue;
            }
            row["EID:Slot"] = rowMember(pdobj, "EID:Slt");
            row["Type"] = json::String("DRIVE");
            row["Row"] = json::String("-");
            row["PID"] = rowMember(pdobj, "PID");
            row["FSpace"] = json::String("-");
            row["State"] = isforeign ? json::UnknownElement(json::String("Frgn")) : rowMember(pdobj, "State");
            row["Status"] = isforeign ? json::UnknownElement(json::String("-")) : rowMember(pdobj, "Status");
            row["Size"] = rowMember(pdobj, "Size");
            row["PDC"] = json::String("-");
            row["Secured"] = json::String("-");
        } else {
            row["EID:Slot"] = json::String("-");
            row["Row"] = json::String("-");
            row["PID"] = json::String("-");
            row["FSpace"] = json::String("-");
            row["Type"] = json::String("DRIVE");
            row["State"] = json::String("Msng");
            row["Status"] = json::String("-");
            row["Size"] = json::String("-");
            row["PDC"] = json::String("-");
            row["Secured"] = json::String("-");
        }
        arr.Insert(row);
    }
    return unread;
}

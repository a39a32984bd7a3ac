// The composite controller report (processor 79). After the controller
// report, the shared output prints its documents without a status block;
// each section empties the shared output, fills it and prints it.
//
// Decisions: the status is that of the first section that failed (the
// controller report counts), so a failed report never ends with 0; in JSON
// output each enclosure goes under its own name, as in text ("Enclosure
// /c0/e252 "), so none replaces another; the status block is shown again
// for every controller's report; every document is a complete JSON
// document of its own.
#include "cli/CpMgmt/CmdPro/Maintenance/ShwAliLogCp.h"

#include <cstdio>
#include <memory>
#include <string>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/Enclosure/EnclosureInfo.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/json/stub.h"
#include "libmods/KelUtil/json/writer.h"

namespace {

// Keeps the first status that is not 0.
struct FirstFailure {
    int status = 0;
    void add(int s)
    {
        if (status == 0 && s != 0)
            status = s;
    }
};

} // namespace

int SwAliLogCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "SwAliLogCp::process Entering");
    Controller* ctrl = controller ? controller->getController() : nullptr;
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    if (!ctrl || !dm || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    ConfigDataManager* cdm = ConfigDataManager::getInstance(ctrl);
    DriveDataManager* ddm = DriveDataManager::getInstance(ctrl);
    KeyValueAdapter attributes(cmd->getAttributeList());
    FirstFailure result;

    // The controller report, with its own status block.
    AliLogCmd = false;
    std::unique_ptr<CommandProcessor> report(
        CpFactory::getInstance()->create(TOKEN_CPID_CTRL_SWALL, static_cast<U16>(ctrl->getControllerType())));
    int reportStatus = -1;
    setNextDocumentStandalone();
    if (report)
        reportStatus = report->process(controller, command);
    report.reset();
    setNextDocumentStandalone();
    handleOutput(reportStatus, "");
    result.add(reportStatus);
    AliLogCmd = true;

    auto startSection = [&](bool clearRows) {
        objObj.Clear();
        arrObjObj.Clear();
        errorHandled = false;
        if (clearRows)
            arrStat.Clear();
    };
    auto endSection = [&]() {
        setNextDocumentStandalone();
        handleOutput(0, "");
    };
    const bool textWriter = json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter;
    char* ctrlText = getCtrlIDorSasAddr();

    if (cdm)
        ConfigDataManager::updateConfig(ctrl);

    // Drives.
    if (PdList* pds = cdm ? cdm->getPdList() : nullptr) {
        startSection(false);
        json::Object all;
        for (U16 i = 0; i < pds->getCount(); ++i) {
            PhysicalDevice* pd = pds->get(i);
            if (!pd)
                continue;
            if (textWriter) {
                pd->PdInfoDetail(all, ctrlText, true);
            } else {
                json::Object one;
                pd->PdInfoDetail(one, ctrlText, true);
                arrObjObj.Insert(one);
            }
        }
        if (textWriter)
            objObj["Physical Drive Information"] = all;
        endSection();
    }

    // Virtual drives, ascending.
    if (VdList* vds = cdm ? cdm->getVdList() : nullptr) {
        startSection(false);
        VdList sorted(vds->getCount() ? vds->getCount() : 1);
        for (U16 i = 0; i < vds->getCount(); ++i)
            sorted.add(vds->get(i));
        VolumeDataManager::sortVdList(&sorted);
        std::snprintf(msgStr, sizeof(msgStr), "%s Information", expandVocabulary("[STR_VD_DET_OBJ]").c_str());
        const std::string key = msgStr;
        json::Object section;
        for (U16 i = 0; i < sorted.getCount(); ++i) {
            VirtualDisk* vd = sorted.get(i);
            if (!vd)
                continue;
            const int st = vd->getVdDetldInfo(section, ctrlText, true);
            if (st != 0) {
                result.add(st);
                setNextDocumentStandalone();
                handleOutput(st, "");
                errorHandled = false;
            }
        }
        objObj[key] = section;
        endSection();
    }

    // Enclosures, each under its own name.
    if (ddm) {
        ArrayList<CLI_ENCL_INFO*> list(16);
        if (ddm->getAllEnclosureList(&list) == 0) {
            startSection(false);
            json::Object section;
            for (U16 i = 0; i < list.getCount(); ++i) {
                CLI_ENCL_INFO* encl = list.get(i);
                json::Object obj;
                U16 count = 0;
                if (ddm->getEnclosureCount(&count) == 0)
                    obj["Enclosure Count"] = json::Number(static_cast<int64_t>(count));
                char name[64];
                std::snprintf(name, sizeof(name), "Enclosure /%s/e%d ", ctrlText, encl->deviceId);
                bool listed = true;
                std::string partners = "-";
                ddm->checkEnclPartnerPersistentIdTable(encl->deviceId, &listed, partners);
                json::Array props;
                if (ddm->getEnclArrData(encl, props, partners) != 0)
                    continue;
                if (!props.Empty())
                    obj["Properties"] = props;
                json::Array slots;
                ddm->getEnclSlotMapIDs(encl->deviceId, encl, slots);
                if (!slots.Empty())
                    obj["Slot Map Information"] = slots;
                if (ddm->getEnclObjData(encl, obj) == 0 && !obj.Empty())
                    section[name] = obj;
            }
            objObj["Enclosure Information"] = section;
            endSection();
        }
        for (U16 i = 0; i < list.getCount(); ++i)
            delete list.get(i);
    }

    // Energy pack.
    bool packPresent = false;
    if (dm->isEnergyPackPresent(&packPresent) == 0 && packPresent) {
        startSection(true);
        json::Object info, vpd;
        result.add(dm->getEPackStatusInfo(info));
        result.add(dm->getEPackPropInfo(info));
        result.add(dm->getEPackVPDInfo(vpd));
        if (!info.Empty())
            objObj["Energy Pack Information"] = info;
        if (!vpd.Empty())
            objObj["Energy Pack VPD Information"] = vpd;
        endSection();
    }

    // SAS phys, then their error counters, as two documents.
    bool sas = false;
    if (dm->isSASConfigSupported(&sas) == 0 && sas) {
        startSection(true);
        json::Array rows, failures;
        result.add(dm->readSASPhyInfo(attributes, rows, failures));
        if (!failures.Empty()) {
            objObj["SAS Phy Failure Information"] = failures;
            SplFlag = true;
        }
        if (!rows.Empty()) {
            objObj["SAS Phy Information"] = rows;
            SplFlag = true;
        }
        endSection();

        startSection(true);
        json::Array counters, counterFailures;
        result.add(dm->readSASPhyerrorcounters(attributes, counters, counterFailures));
        if (!counterFailures.Empty()) {
            objObj["SAS Phyerrorcounters Failure Information"] = counterFailures;
            SplFlag = true;
        }
        if (!counters.Empty()) {
            objObj["SAS Phyerrorcounters Information"] = counters;
            SplFlag = true;
        }
        endSection();
    }

    // PCIe lanes and their error counters, one document.
    bool pcie = false;
    if (dm->isPCIeConfigSupported(&pcie) == 0 && pcie) {
        startSection(true);
        json::Array lanes, laneFailures, counters, counterFailures;
        result.add(dm->readPCIeLaneInfo(attributes, lanes, laneFailures));
        if (!laneFailures.Empty()) {
            objObj["PCIe Lane Failure Information"] = laneFailures;
            SplFlag = true;
        }
        if (!lanes.Empty()) {
            objObj["PCIe Lane Information"] = lanes;
            SplFlag = true;
        }
        result.add(dm->readPCIePhyerrorcounters(attributes, counters, counterFailures));
        if (!counterFailures.Empty())
            objObj["PCIe Phyerrorcounters Failure Information"] = counterFailures;
        if (!counters.Empty())
            objObj["PCIe Phyerrorcounters"] = counters;
        endSection();
    }

    // Snapdumps, last.
    bool snapdumps = false;
    const int supportStatus = dm->isSnapdumpSupported(&snapdumps);
    result.add(supportStatus);
    if (supportStatus == 0 && snapdumps) {
        startSection(true);
        json::Array rows;
        U32 count = 0;
        const int st = dm->getSnapdumpInfo(&rows, &count);
        result.add(st);
        if (st == 0 && count == 0) {
            json::Object row;
            formOpStat(0, "Snapdump", cliMessageText(CLI_NO_SNAPDUMPS_PRESENT), row, "", "", CLI_NO_PID);
            rows.Insert(row);
            objObj["Snapdump Information"] = rows;
        } else if (st == 0 && !rows.Empty()) {
            objObj["SnapDump Details"] = rows;
            // The archives go into the working directory; their statuses are
            // not reported.
            json::Array retrieved;
            dm->getAllSnapdumps(&retrieved, nullptr);
        }
        endSection();
    }
    // The dispatcher's closing document, when it prints one, stands alone too.
    setNextDocumentStandalone();
    DEBUG_LOG(3, "SwAliLogCp::process Exiting with %d", result.status);
    return result.status;
}

void registerSwAliLogCp()
{
    registerCtrlCp<SwAliLogCp>();
}

// The NVMe drive reconfiguration command: capacity, namespace support and
// formats of each drive, and the start of a namespace format change.
#include "cli/CpMgmt/CmdPro/Drive/DrvReconfigCp.h"

#include <cstring>
#include <string>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/Drive/DrvOpFamily.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// Format array header type and the element size the firmware takes.
constexpr U16 kFormatArrayType = 2;
constexpr U16 kFormatElementBytes = 24;

// Block-size options: 0 512 bytes without protection information (sent as
// configuration 1), 1 4 KiB without it (configuration 4).
const U8 kConfigurationOf[] = {1, 4};
// Metadata type sent without the option: 1, no protection information. The
// drive's firmware judges the types it takes (2-4 protection types 1-3);
// the request carries the type in one byte.
constexpr U8 kMetadataNone = 1;
constexpr unsigned long long kMetadataByteLimit = 255;

// Drive types of the information request: 0 RAID, 1 advanced host, 2 host.
constexpr U8 kTypeRaid = 0, kTypeAdvHost = 1, kTypeHost = 2;

const char kLegend[] =
    "EID-Enclosure Persistent ID|Slt-Slot No/Drive Bay No|PD-Drive|PID-Persistent ID|MgmtSupported-Management "
    "Supported\nMaxSupNS-Maximum Supported Namespaces|UnfrmFmtReq-Uniform Format Required\n";

} // namespace

DrvReconfigCp* DrvReconfigCp::create(U16 controllerType)
{
    static ArrayList<U16> types(4);
    return createForTypes<DrvReconfigCp>(types, {CP_CTRL_TYPE_RAID, CP_CTRL_TYPE_HBA}, controllerType);
}

TokenIdList* DrvReconfigCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_DRIVE_RECONFIG);
}

int DrvReconfigCp::process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    DEBUG_LOG(3, "DrvReconfigCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(parsedObjectPtr);
    if (!cpControllerPtr || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    Controller* ctrl = cpControllerPtr->getController();
    CtrlDataManager* cdm = CtrlDataManager::getInstance(ctrl);
    if (!cdm)
        return handleOutput(-1, cliMessageText(CLI_FAIL_CREATE_CTRL_DATAMANAGER_INSTANCE));
    if (!DriveDataManager::getInstance(ctrl))
        return handleOutput(-1, cliMessageText(CLI_STAT_PD_DM_FAIL));
    if (!ConfigDataManager::getInstance(ctrl))
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_INSTANCE_FAIL));

    bool supported = false;
    if (cdm->isNVMeReconfigureSupported(&supported) != 0 || !supported)
        return handleOutput(-1, cliMessageText(CLI_NVME_DRIVE_RECONFIGURE_FEATURE_UNSUPPORTED));

    ArrayList<PhysicalDevice*> drives(4);
    U8 overallStat = 0;
    int result = 0;
    if (!drvSelect(*this, cpControllerPtr, cmd, drives, &overallStat, &result))
        return result;

    KeyValueAdapter kva(cmd->getAttributeList());
    const bool start = cmd->getTokenId() == TOKEN_START;
    U32 ns = 0;
    U8 configuration = 0;
    U8 metadataType = kMetadataNone;
    if (KeyValue* v = kva.get(TOKEN_NS, 0))
        ns = static_cast<unsigned int>(*v);
    if (KeyValue* v = kva.get(TOKEN_OPTION, 0)) {
        const unsigned long long option = *v;
        if (option >= sizeof kConfigurationOf)
            return handleOutput(-1, CtMessage(MSGID_RECONFIG_BLOCKSIZE).getMessageString());
        configuration = kConfigurationOf[option];
    }
    if (KeyValue* v = kva.get(TOKEN_METADATATYPE, 0)) {
        // The type goes to the firmware as typed; one above a byte would be
        // cut into a different type (257 into 1, no protection), so it is
        // refused before anything is sent.
        const unsigned long long type = *v;
        if (type > kMetadataByteLimit)
            return handleOutput(-1, CtMessage(MSGID_RECONFIG_METADATA).getMessageString());
        metadataType = static_cast<U8>(type);
    }
    U8 pdType = kTypeRaid;
    if (kva.get(TOKEN_JBOD, 0)) {
        U16 maxAdvHost = 0, maxHost = 0;
        cdm->getMaxAdvHostPDs(&maxAdvHost);
        cdm->getMaxHostPDs(&maxHost);
        pdType = maxAdvHost ? kTypeAdvHost : maxHost ? kTypeHost : kTypeRaid;
    }

    json::Array arrReconInfo, arrCurrFmtInfo, arrSuppFmtInfo;
    for (unsigned i = 0; i < drives.getCount(); ++i) {
        PhysicalDevice* pd = drives.get(i);
        DriveIds ids;
        if (!drvIds(pd, &ids))
            continue;
        int st = 0;
        if (start) {
            OprStr = cliMessageText(CLI_START_PD_RECONFIG);
            ZR8_PD_NVME_FORMAT_INFO_ARRAY fmtInfo;
            std::memset(&fmtInfo, 0, sizeof fmtInfo);
            fmtInfo.arrayHeader.info.setType(kFormatArrayType);
            fmtInfo.arrayHeader.availableNumberOfElements = 1;
            fmtInfo.arrayHeader.numberOfArrayElements = 1;
            fmtInfo.arrayHeader.sizeOfEachElementInBytes = kFormatElementBytes;
            fmtInfo._formatInfoArray.ns = ns;
            fmtInfo._formatInfoArray.configuration = configuration;
            fmtInfo._formatInfoArray.metadataType = metadataType;
            st = pd->startDriveReconfig(&fmtInfo);
        } else {
            OprStr = cliMessageText(CLI_SHOW_PD_RECONFIG_STATUS);
            st = pd->showDriveReconfigInfo(pdType, arrReconInfo, arrCurrFmtInfo, arrSuppFmtInfo);
        }
        drvResultRow(*this, ids, st, &overallStat);
    }
    if (!start) {
        if (!arrReconInfo.Empty())
            objObj["Reconfiguration Information"] = arrReconInfo;
        if (!arrCurrFmtInfo.Empty())
            objObj["Drive Current Format information"] = arrCurrFmtInfo;
        if (!arrSuppFmtInfo.Empty())
            objObj["Supported Reconfiguration Format Information"] = arrSuppFmtInfo;
        objObj["Legacy Message"] = json::String(kLegend);
    }
    DEBUG_LOG(3, "DrvReconfigCp::process Exiting with %u", static_cast<unsigned>(overallStat));
    return handleOutput(overallStat, "");
}

void registerDrvReconfigCp()
{
    CpRegistration<DrvReconfigCp> registration;
}

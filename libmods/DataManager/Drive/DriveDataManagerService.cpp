// Small drive and enclosure services of the drive data manager: unusable
// drives, phy error-counter rows, legends, byte reversal, the fault counts
// of an enclosure's SES Configuration page, drive performance monitoring
// start and the enclosure clock (SPC MAINTENANCE OUT, SET TIMESTAMP).
#include <cstring>
#include <ctime>
#include <vector>

#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ArrayWalk.h"
#include "wire/ScsiOps.h"
#include "wire/ZrCommon.h"

namespace {

constexpr U8 kQueryPdState = ZR8_QUERY_TYPE_PD_STATE;
constexpr U32 kPdStateUnusable = 6;
constexpr U32 kTimestampParameterBytes = 12;

long long systemClock()
{
    return static_cast<long long>(std::time(nullptr));
}

DriveDataManager::HostClock gHostClock = systemClock;

} // namespace

void DriveDataManager::setHostClock(HostClock clock)
{
    gHostClock = clock ? clock : systemClock;
}

int DriveDataManager::getUnusableDriveList(ZR8_BITMAP** bitMap)
{
    DEBUG_LOG(3, "DriveDataManager::getUnusableDriveList Entering");
    ZorLIBFacadeZR* zr = ZorLIBFacadeZR::getInstance();
    if (!zr)
        return -1;
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.b[0] = kQueryPdState;
    mbox.w[1] = kPdStateUnusable;
    const int status = static_cast<int>(zr->getQueryList(static_cast<U32>(getQuellonCtrlId()), mbox, bitMap));
    DEBUG_LOG(3, "DriveDataManager::getUnusableDriveList Exiting retCode:%d", status);
    return status;
}

void DriveDataManager::ShwPhyErrorCount(U16 enclId, int phyCnt, U32 invalidDwordCount, U32 runningDisparityErrorCount,
                                        U32 lossDwordSyncCount, U32 phyResetProblemCount, json::Object& objPhyErCnt)
{
    objPhyErCnt["EID"] = json::Number(static_cast<int64_t>(enclId));
    objPhyErCnt["PNO"] = json::Number(static_cast<int64_t>(phyCnt));
    objPhyErCnt["InDwdCnt"] = json::Number(static_cast<int64_t>(invalidDwordCount));
    objPhyErCnt["RnDiErCnt"] = json::Number(static_cast<int64_t>(runningDisparityErrorCount));
    objPhyErCnt["LsDwSyCnt"] = json::Number(static_cast<int64_t>(lossDwordSyncCount));
    objPhyErCnt["PRstPrbCnt"] = json::Number(static_cast<int64_t>(phyResetProblemCount));
}

std::string DriveDataManager::getEnclLegends() const
{
    if (getCtrlOEM() == 3)
        return "EID-Enclosure Persistent ID |SID-Drive Bay No |PD-Drive |PID-Physical drive Persistent ID |PD-Physical "
               "drive count\n"
               "PS-Power Supply count |TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count |ProdID-Product "
               "ID\n"
               "Connector-Port|ConnId-ConnectorID/PortId\n";
    return "EID-Enclosure Persistent ID |SID-Slot ID |PID-Physical drive Persistent ID |PD-Physical drive count\n"
           "PS-Power Supply count |TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count |ProdID-Product ID\n"
           "ConnId-ConnectorID\n";
}

std::string DriveDataManager::getLegends() const
{
    if (getCtrlOEM() == 3)
        return "EID-Enclosure Persistent ID|Slt-Drive Bay No|PID-Persistent ID|DG-DriveGroup|Intf-Interface\n"
               "Med-Media Type|SED-Self Encryptive Drive|PI-Protection Info|SeSz-Sector Size|Sp-Spun|U-Up|D-Down\n";
    return "EID-Enclosure Persistent ID|Slt-Slot No|PID-Persistent ID|DG-DriveGroup|Intf-Interface\n"
           "Med-Media Type|SED-Self Encryptive Drive|PI-Protection Info|SeSz-Sector Size|Sp-Spun|U-Up|D-Down\n";
}

void DriveDataManager::swapBytes(const void* src, void* dest, U32 len)
{
    const U8* s = static_cast<const U8*>(src);
    U8* d = static_cast<U8*>(dest);
    for (U32 i = 0; i < len; ++i)
        d[i] = s[len - 1 - i];
}

int DriveDataManager::getFaultyEnclosureStatus(U16 enclPID, U16& slotCount, U16& psCnt, U16& fanCnt, U16& tsCnt,
                                               U16& almCnt, U16& simCnt)
{
    DEBUG_LOG(3, "DriveDataManager::getFaultyEnclosureStatus Entering");
    _ENCL_CONFIG_T config;
    const int status = issueEnclConfig(enclPID, &config);
    if (status != 0) {
        DEBUG_LOG(3, "DriveDataManager::getFaultyEnclosureStatus Exiting retCode:%d", status);
        return status;
    }
    const U32 headers = config.page[10];
    for (U32 h = 0; h < headers; ++h) {
        const U64 at = static_cast<U64>(config.typeDsrptHdrOffset) + 8 + 4ull * h;
        if (at + 4 > SES_CONFIG_PAGE_BYTES)
            break;  // only headers inside the page held are read
        const U8 type = config.page[at];
        const U16 n = config.page[at + 1];
        switch (type) {
        case SES_ELMT_DEVICE:
        case SES_ELMT_ARRAY_DEVICE:
            slotCount = static_cast<U16>(slotCount + n);
            break;
        case SES_ELMT_POWER_SUPPLY:
            psCnt = n;
            break;
        case SES_ELMT_COOLING:
            fanCnt = n;
            break;
        case SES_ELMT_TEMPERATURE_SENSOR:
            tsCnt = n;
            break;
        case SES_ELMT_AUDIBLE_ALARM:
            almCnt = n;
            break;
        case SES_ELMT_SES_CONTROLLER_ELECTRONICS:
            simCnt = n;
            break;
        default:
            break;
        }
    }
    DEBUG_LOG(3, "DriveDataManager::getFaultyEnclosureStatus Exiting retCode:0");
    return 0;
}

int DriveDataManager::startDPM(ArrayList<PhysicalDevice*>* pdList, int delay, int maxconcupd)
{
    DEBUG_LOG(3, "DriveDataManager::startDPM Entering");
    ZorLIBFacade* zl = ZorLIBFacade::getInstance();
    if (!zl)
        return -1;
    const U16 n = pdList ? pdList->getCount() : 0;
    std::vector<U8> bytes(sizeof(ZR8_ARRAY_HEADER) + 4u * n + 4, 0);
    ZR8_REF_ARRAY* refs = reinterpret_cast<ZR8_REF_ARRAY*>(bytes.data());
    refs->arrayHeader.availableNumberOfElements = n;
    refs->arrayHeader.numberOfArrayElements = n;
    refs->arrayHeader.sizeOfEachElementInBytes = 4;
    for (U16 i = 0; i < n; ++i) {
        PhysicalDevice* pd = (*pdList)[i];
        U16 pid = 0xFFFF;
        U16 seq = 0;
        if (pd) {
            pd->getDeviceId(&pid);
            pd->getSeqNum(&seq);
        }
        ZR8_REF r;
        r.zrDevRef.persistentId = pid;
        r.zrDevRef.seqNum = seq;
        std::memcpy(bytes.data() + sizeof(ZR8_ARRAY_HEADER) + 4u * i, &r, sizeof r);
    }
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.s[0] = static_cast<U16>(delay);
    mbox.s[1] = static_cast<U16>(maxconcupd);
    const int status = static_cast<int>(zl->startDPM(static_cast<U32>(getQuellonCtrlId()), mbox, refs));
    DEBUG_LOG(3, "DriveDataManager::startDPM Exiting retCode:%d", status);
    return status;
}

int DriveDataManager::setEnclosureTime(U16 deviceId)
{
    DEBUG_LOG(3, "DriveDataManager::setEnclosureTime Entering device %u", deviceId);
    const U64 ms = static_cast<U64>(gHostClock()) * 1000ull;
    ZL8_SCSI_PASSTHRU_T req;
    std::memset(&req, 0, sizeof req);
    req.lun = 0;
    req.persistentId = deviceId;
    req.cdbLength = 12;
    req.cdb[0] = scsi::OP_MAINTENANCE_OUT;
    req.cdb[1] = scsi::SA_SET_TIMESTAMP;
    req.cdb[9] = kTimestampParameterBytes;  // bytes 6-9: parameter list length, big-endian
    U8 param[kTimestampParameterBytes] = {0};
    for (int i = 0; i < 6; ++i)
        param[4 + i] = static_cast<U8>(ms >> (8 * (5 - i)));
    CLI_PT_DATA_BUF_T buf;
    std::memset(&buf, 0, sizeof buf);
    buf.address = reinterpret_cast<U64>(param);
    buf.length = kTimestampParameterBytes;
    buf.flags = 1;  // to the device
    const int status = ZorLIBFacade::getInstance()->issueSCSIPassthru(getQuellonCtrlId(), &req, &buf);
    DEBUG_LOG(3, "DriveDataManager::setEnclosureTime Exiting retCode:%d", status);
    return status;
}

int DriveDataManager::getEnclBoxNumber(U32 enclPid, U32* boxNumber)
{
    const int status = getEnclosureInfo();
    if (status != 0)
        return status;
    const ZR8_ENCL_OEM_INFO_ARRAY* oems = enclOemInfo();
    if (!oems)
        return -1;
    const U16 stride = oems->arrayHeader.sizeOfEachElementInBytes;
    const U8* base = reinterpret_cast<const U8*>(oems);
    for (U16 i = 0; i < zrArrayPlaced(oems->arrayHeader) && stride >= sizeof(ZR8_ENCL_OEM_INFO); ++i) {
        ZR8_ENCL_OEM_INFO o;
        std::memcpy(&o, base + sizeof(ZR8_ARRAY_HEADER) + static_cast<size_t>(i) * stride, sizeof o);
        if (o.enclPersistentId != enclPid)
            continue;
        if (!o.capabilities.boxNumber())
            return -1;
        *boxNumber = o.id.boxNumber;
        return 0;
    }
    return -1;
}

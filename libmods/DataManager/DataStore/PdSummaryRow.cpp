// The drive summary row: the fourteen members every drive listing prints,
// in their order, from the drive's cached records.
#include <cstdio>
#include <cstring>
#include <string>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/KelUtil/StrFunc.h"

namespace {

const char* interfaceText(U8 iface)
{
    switch (iface) {
    case ZR8_PD_INTERFACE_TYPE_SAS:
        return "SAS";
    case ZR8_PD_INTERFACE_TYPE_SATA:
        return "SATA";
    case ZR8_PD_INTERFACE_TYPE_NVME:
        return "NVMe";
    default:
        return "Unknown";
    }
}

const char* mediaText(U8 media)
{
    return media == ZR8_PD_MEDIA_TYPE_FLASH ? "SSD" : media == ZR8_PD_MEDIA_TYPE_ROTATIONAL ? "HDD" : "Unknown";
}

const char* sedText(U8 sedType)
{
    switch (sedType) {
    case ZR8_PD_SED_TYPE_OPAL:
        return "Opal";
    case ZR8_PD_SED_TYPE_ENTERPRISE:
        return "Enterprise";
    case ZR8_PD_SED_TYPE_RUBY:
        return "Ruby";
    case ZR8_PD_SED_TYPE_NONE:
        return "None";
    default:
        return "Unknown";
    }
}

const char* powerText(U8 power)
{
    return power == ZR8_PD_POWER_STATE_ACTIVE          ? "U"
           : power == ZR8_PD_POWER_STATE_STOP          ? "D"
           : power == ZR8_PD_POWER_STATE_TRANSITIONING ? "T"
                                                       : "-";
}

// Bytes of an identification text, non-printable ones as blanks.
std::string printable(const U8* data, size_t bytes)
{
    std::string s(reinterpret_cast<const char*>(data), bytes);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            c = ' ';
    return s;
}

}  // namespace

// A size in blocks of `sectorSize` bytes as text; KiB are counted in 64 bits
// for every sector size. Whole KiB per block would make a drive with sectors
// below 1 KiB (520 bytes, say) read as empty, so the bytes are counted first.
std::string PdDataZfi::sizeText(U64 blocks, U16 sectorSize, U8 baseUnits)
{
    char text[20] = "";
    const U64 kib = sectorSize == 512 ? blocks >> 1 : blocks * sectorSize / 1024;
    ConvertSizetoUnits(kib, text, baseUnits);
    return text;
}

int PdDataZfi::PdInfo(json::Object& objPd)
{
    int status = getZrPdInfo(kPdAuInfo, kPdAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    U8 baseUnits = 1;
    if (CtrlDataManager* cdm = controllerPtr_ ? CtrlDataManager::getInstance(controllerPtr_) : nullptr)
        cdm->getSupportedSizeBaseUnits(&baseUnits);
    U8 iface = 0;
    U16 fwState = 0, slot = 0, encl = 0;
    getDeviceInterface(&iface);
    getFwState(&fwState);
    getSlotNumber(&slot);
    getEnclDeviceId(&encl);
    const ZR8_PD_STATIC_INFO& st = *zrPdStaticInfoPtr_;
    const ZR8_PD_STATIC_INFO& stPop = *zrPdStaticInfoPopulatedPtr_;
    const ZR8_PD_DYNAMIC_INFO& dyn = *zrPdDynamicInfoPtr_;
    const ZR8_PD_DYNAMIC_INFO& dynPop = *zrPdDynamicInfoPopulatedPtr_;
    const bool isSupported = dynPop.status.isSupported() && dyn.status.isSupported();
    bool isHostDrive = false;
    const std::string stateText = getDriveState(fwState, isSupported, &isHostDrive);
    std::string lunStatusStr;
    U8 lunStatus = 0;
    const int lunResult = getShortLUNStatus(&lunStatusStr, &lunStatus);
    bool driveLocked = false;
    const U16 units = zrPdAUInfoArray_ ? unitWalkCount() : 0;
    for (U16 i = 0; i < units; ++i)
        if (unitTwinAt(i)->security.locked())
            driveLocked = unitAt(i)->security.locked() != 0;

    // 1 "EID:Slt"
    std::string eidSlt = encl == 0xFFFF ? " " : std::to_string(encl);
    eidSlt += stPop.slotNumber != 0 ? ":" + std::to_string(slot) : std::string(":-");
    objPd["EID:Slt"] = json::String(eidSlt);
    // 2 "PID"
    if (stPop.ref.zrDevRef.persistentId != 0)
        objPd["PID"] = json::Number(st.ref.zrDevRef.persistentId);
    else
        objPd["PID"] = json::String("-");
    // 3 "State", 4 "Status"
    objPd["State"] = json::String(dynPop.pdState != 0 ? stateText : "-");
    objPd["Status"] =
        json::String(dyn.auCount != 0 && lunResult == 0 && !lunStatusStr.empty() ? lunStatusStr : "Unknown");
    // 5 "DG"
    const auto& role = zrPdDdfType_->ddf.disk.info.pdType;
    if (role.isForeign() || (dyn.security.foreign() && driveLocked)) {
        objPd["DG"] = json::String("F");
    } else if (!role.isSpare()) {
        U8 dg = 0, span = 0, arm = 0;
        if (getShownPlace(&dg, &span, &arm, nullptr) == 0)
            objPd["DG"] = json::Number(dg);
        else
            objPd["DG"] = json::String("-");
    } else {
        ArrayList<U8> groups;
        getDedicatedDGList(controllerPtr_, &groups);
        std::string list;
        for (U32 i = 0; i < groups.size(); ++i) {
            if (i)
                list += ',';
            list += std::to_string(groups.get(i));
        }
        objPd["DG"] = json::String(list);
    }
    // 6 "Size"
    U16 sectorSize = 0;
    U64 diskSize = 0;
    if (pdInfoSize_ && dynPop.auCount != 0 && dyn.auCount != 0) {
        sectorSize = pdInfoSize_->userDataBlockSize;
        if (isSupported && fwState != 6 && !isHostDrive)
            diskSize = pdInfoSize_->coercedSizePopulated ? pdInfoSize_->coercedSize : 0;
        else
            diskSize = pdInfoSize_->rawSizePopulated ? pdInfoSize_->rawSize : 0;
    }
    objPd["Size"] = json::String(diskSize == 0 ? "-" : sizeText(diskSize, sectorSize, baseUnits));
    // 7 "Intf", 8 "Med", 9 "SED_Type"
    objPd["Intf"] = json::String(stPop.interfaceType != 0 ? interfaceText(iface) : "-");
    objPd["Med"] = json::String(stPop.mediaType != 0 ? mediaText(st.mediaType) : "Unknown");
    objPd["SED_Type"] = json::String("-");
    if (stPop.capabilities.sed() && stPop.sedType != 0 && st.capabilities.sed())
        objPd["SED_Type"] = json::String(sedText(st.sedType));
    // 10 "SeSz": sectors below 1 KiB in bytes (in KiB they would read as a
    // zero sector size), larger ones in KiB or KB.
    std::string seSz = "-";
    if (dyn.auCount != 0 && sectorSize != 0) {
        if (sectorSize < 1024) {
            seSz = std::to_string(sectorSize) + "B";
        } else {
            char text[20] = "";
            ConvertSizetoUnits(sectorSize >> 10, text, baseUnits);
            seSz = text;
        }
    }
    objPd["SeSz"] = json::String(seSz);
    // 11 "Model"
    objPd["Model"] = json::String("-");
    std::string model;
    if (driveScsiInquiryData_ && driveScsiInquiryData_->header.availableSizeInBytes >= 32)
        model = printable(genericBytes(driveScsiInquiryData_) + 16, 16);
    const U32 inqLength = driveInquiryData_ ? driveInquiryData_->header.availableSizeInBytes : 0;
    if (iface == ZR8_PD_INTERFACE_TYPE_SAS) {
        objPd["Model"] = json::String(model);
    } else if (iface == ZR8_PD_INTERFACE_TYPE_SATA) {
        if (inqLength != 0) {
            U8 rev[68];
            getSATAPDRevision(rev);
            std::string m = printable(rev + 20, 40);
            while (m.size() > 1 && m.back() == ' ')
                m.pop_back();
            model = m;
        }
        objPd["Model"] = json::String(model);
    } else if (iface == ZR8_PD_INTERFACE_TYPE_NVME) {
        if (inqLength >= 64)
            model = printable(genericBytes(driveInquiryData_) + 24, 40);
        objPd["Model"] = json::String(model);
    }
    // 12 "Sp", 13 "LU/NS Count"
    objPd["Sp"] = json::String(dynPop.powerState != 0 ? powerText(dyn.powerState) : "-");
    objPd["LU/NS Count"] = json::Number(dynPop.auCount != 0 ? dyn.auCount : 0);
    // 14 "Alt-EID"
    char alt[20] = "";
    U16 ports = 0;
    status = getAtlpathDriveId(alt, ports);
    if (status != 0)
        return status;
    objPd["Alt-EID"] = json::String(alt);
    return 0;
}

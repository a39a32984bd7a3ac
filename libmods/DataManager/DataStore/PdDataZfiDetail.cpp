// The drive detail report: the summary row, the per-unit summary, the legend
// and the device-properties object; here the frame and the identity, size,
// link, position, spare-role and shield members.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/DataManager/DataStore/PdDetailContext.h"
#include "libmods/DataManager/DataStore/PdDetailTables.h"
#include "libmods/KelError/ResponseHandler.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"
#include "libmods/KelUtil/json/writer.h"

namespace {

// Peripheral device type that host-managed zoned block devices report in their SCSI inquiry data;
// detailIdentity shows a drive of this type as SMR.
constexpr U8 kScsiTypeHostManagedZoned = 0x14;

const char* yesNo(U32 bit) { return bit ? "Yes" : "No"; }

}  // namespace

// The result has exactly as many characters as bytes asked for, because a byte that is not
// printable, NUL included, becomes a blank and does not end the text. Padding therefore stays, and
// a caller that wants it gone must trim it. The caller must also make sure that many bytes can be
// read.
std::string PdDataZfi::filteredText(const U8* data, size_t bytes)
{
    std::string s(bytes, ' ');
    for (size_t i = 0; i < bytes; ++i)
        if (std::isprint(data[i]))
            s[i] = static_cast<char>(data[i]);
    return s;
}

// Sectors below 1 KiB are shown in bytes: in whole KiB a 520-byte sector
// would read as 0 KiB and the drive's sizes as empty.
std::string PdDataZfi::sectorSizeText(U32 bytes, U8 baseUnits)
{
    if (bytes < 1024)
        return std::to_string(bytes) + "B";
    // The size goes to the converter in whole KiB, so the shift drops a remainder: 4096 and 4160
    // bytes both arrive as 4.
    char text[20] = "";
    ConvertSizetoUnits(bytes >> 10, text, baseUnits);
    return text;
}

// Blocks are counted in sectors of sectorSize bytes, and the hex suffix gives that raw count. The
// longest suffix, with 16 hex digits, takes 29 characters and the terminator, so it fits the
// buffer.
std::string PdDataZfi::sizeWithSectors(U64 blocks, U16 sectorSize, U8 baseUnits)
{
    char hex[40];
    std::snprintf(hex, sizeof hex, " [0x%llx Sectors]", static_cast<unsigned long long>(blocks));
    return sizeText(blocks, sectorSize, baseUnits) + hex;
}

std::string PdDataZfi::speedText(U8 code) { return pdDetailName(kPdSpeedNames, code, "Unknown"); }

// Collects what the report needs in a PdDetailContext, then lets the detail members fill the
// properties object from it. Returns 0, or the status of the failed drive read; in that case
// nothing has been put into PdDataDetail.
int PdDataZfi::PdInfoDetail(json::Object& PdDataDetail, char* ctrlID, bool osDriveName)
{
    DEBUG_LOG(3, "PdDataZfi::PdInfoDetail - Entering");
    PdDetailContext cx;
    cx.ctrlDataMgr = controllerPtr_ ? CtrlDataManager::getInstance(controllerPtr_) : nullptr;
    // The cast gives null for an id of another class or for no id at all, and the context then
    // keeps its initial id and OEM values.
    if (QuellonCtrlId* q = dynamic_cast<QuellonCtrlId*>(controllerIdPtr_)) {
        cx.ctrlId = q->getCtrlId();
        cx.ctrlOEM = q->getCtrlOEM();
    }
    isReprovisionAllowed(&cx.pdReproAllowed);
    if (cx.ctrlDataMgr)
        cx.ctrlDataMgr->isDriveReprovisionWithPSIDSupported(&cx.isPSIDSupported);
    // This read has to succeed before detailIdentity and detailCapabilities run, since both
    // dereference the static and dynamic info pointers without testing them.
    int status = getZrPdInfo(kPdAuInfo, kPdAuInquiry, kPdCachedRead);
    if (status != 0) {
        DEBUG_LOG(4, "PdDataZfi::PdInfoDetail - Getting PD Info failed:%d", status);
        return status;
    }
    if (cx.ctrlDataMgr)
        cx.ctrlDataMgr->getSupportedSizeBaseUnits(&cx.baseUnits);
    getEnclDeviceId(&cx.enclId);
    getDeviceId(&cx.devID);
    getSlotNumber(&cx.slotId);
    getFwState(&cx.pdfwState);
    getDeviceInterface(&cx.interfaceType);
    // The writer type decides the shape of the report: the legacy text writer gets keys that carry
    // the drive path, other writers get fixed keys that a program can look up.
    cx.textWriter = json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter;
    cx.osDriveName = osDriveName;
    cx.ctrlText = ctrlID ? ctrlID : "";

    json::Object pdObjShort;
    PdInfo(pdObjShort);
    // The legacy writer receives the summary row as a one-element array, other writers receive the
    // plain object.
    if (cx.textWriter) {
        json::Array pdArrayObj;
        pdArrayObj.Insert(std::move(pdObjShort));
        PdDataDetail["Drive " + cx.drivePath()] = std::move(pdArrayObj);
    } else {
        PdDataDetail["Drive Information"] = std::move(pdObjShort);
    }

    // A length of zero stands for a buffer that is absent or empty. detailIdentity tests these
    // lengths before it touches the inquiry buffers, so they must be set before the detail members
    // are called.
    cx.inquiryDataLength = driveInquiryData_ ? driveInquiryData_->header.availableSizeInBytes : 0;
    cx.driveScsiInquiryLength =
        driveScsiInquiryData_ ? static_cast<U16>(driveScsiInquiryData_->header.availableSizeInBytes) : 0;
    cx.vpd83DataLength = drivePage83Data_ ? drivePage83Data_->header.availableSizeInBytes : 0;
    DEBUG_LOG(4, "PdDataZf::PdInfoDetail - inquiryDataLength:%d driveScsiInquiryLength:%d vpd83DataLength:%d",
              static_cast<int>(cx.inquiryDataLength), cx.driveScsiInquiryLength, static_cast<int>(cx.vpd83DataLength));

    // The three detail members add to the same object in turn, and it is moved into the report
    // only at the end. detailConnections also fills the per-unit array, which is left out of the
    // report when it stays empty.
    json::Object propObj;
    detailIdentity(propObj, cx);
    detailCapabilities(propObj, cx);
    json::Array arrLunObjShort;
    detailConnections(propObj, cx, arrLunObjShort);

    if (!arrLunObjShort.Empty())
        PdDataDetail[cx.textWriter ? "LU/NS Information for Drive " + cx.drivePath() + " "
                                   : std::string("LU/NS Information")] = std::move(arrLunObjShort);
    PdDataDetail["Legacy Message"] = json::String(getLegends());
    PdDataDetail[cx.textWriter ? "Drive " + cx.drivePath() + " - Detailed Information"
                               : std::string("Drive Detailed Information")] = std::move(propObj);
    return 0;
}

// Adds the identity, size, link, position, spare and shield members. A member whose value is
// unknown is mostly left out, so a reader of the report must expect missing keys.
void PdDataZfi::detailIdentity(json::Object& propObj, const PdDetailContext& cx)
{
    const ZR8_PD_STATIC_INFO& st = *zrPdStaticInfoPtr_;
    // The populated records mirror the value records field by field: a non-zero field here means
    // that the same field in st or dyn was really reported. Test the twin first, since a zero
    // value alone does not tell "zero" from "not reported".
    const ZR8_PD_STATIC_INFO& stPop = *zrPdStaticInfoPopulatedPtr_;
    const ZR8_PD_DYNAMIC_INFO& dyn = *zrPdDynamicInfoPtr_;
    const ZR8_PD_DYNAMIC_INFO& dynPop = *zrPdDynamicInfoPopulatedPtr_;
    CtrlDataManager* cdm = cx.ctrlDataMgr;

    bool shieldSupported = false, temperatureSupported = false;
    // Needs a manager, a successful query and a set flag. The result is used again at the end of
    // the method, where it decides whether the completion time is shown.
    const bool shieldOk = cdm && cdm->isShieldStateSupported(&shieldSupported) == 0 && shieldSupported;
    if (shieldOk && dynPop.shieldCounter != 0)
        propObj["Shield Counter"] = json::Number(dyn.shieldCounter);
    // A reading of 255 is left out even when the field is marked as populated.
    if (cdm && cdm->isDriveTemperatureSupported(&temperatureSupported) == 0 && temperatureSupported &&
        dynPop.temperature != 0 && dyn.temperature != 255)
        propObj["Temperature(C)"] = json::Number(dyn.temperature, json::SignedReading);
    if (stPop.scsiDevType != 0 && st.scsiDevType == kScsiTypeHostManagedZoned)
        propObj["Recording Technology"] = json::String("SMR");

    // Serial number.
    const U8* scsiInq = cx.driveScsiInquiryLength ? genericBytes(driveScsiInquiryData_) : nullptr;
    // Both inquiry pointers are null when their length is zero, so the code below needs to test
    // only the pointer before reading at a fixed offset.
    const U8* identify = cx.inquiryDataLength ? genericBytes(driveInquiryData_) : nullptr;
    // Holds three fixed-width fields as read below: serial number in bytes 0 to 19, model in 20 to
    // 59, firmware in 60 to 67. It is filled only for a SATA drive with identify data, and the
    // three places that read it test for that.
    U8 sataRev[68] = {0};
    if (cx.interfaceType == ZR8_PD_INTERFACE_TYPE_SATA && identify)
        getSATAPDRevision(sataRev);
    // Set only by the page 0x80 branch, so the log line below shows 0 for a serial number taken
    // from identify data.
    bool gotSerial = false;
    // A serial number the drive did not give because its inquiry failed
    // (not because the drive has no such page) is left out with the
    // command's note that a SCSI command failed, never without a word.
    bool serialFailed = false;
    // Drives other than NVMe are asked for the unit serial number page first. A SATA drive falls
    // back to its identify data only when the support test says no, not when reading a supported
    // page fails.
    if (cx.interfaceType != ZR8_PD_INTERFACE_TYPE_NVME && isDrivePageSupported(0x80, &serialFailed)) {
        DEBUG_LOG(4, "PdDataZf::PdInfoDetail - Unit serial number page is supported");
        char serial[256] = "";
        const int s = getVPDPage80(serial, sizeof serial);
        if (s == 0 && serial[0] != '\0') {
            propObj["Serial Number"] = json::String(trim(serial));
            gotSerial = true;
        }
        // An empty serial number from a successful read is not a failure and causes no note.
        serialFailed = s != 0;
    } else if (cx.interfaceType == ZR8_PD_INTERFACE_TYPE_NVME && identify) {
        // In the NVMe identify controller data the serial number takes bytes 4 to 23, the model 24
        // to 63 and the firmware revision 64 to 71; the model and firmware branches below use the
        // same layout.
        propObj["Serial Number"] = json::String(filteredText(identify + 4, 20));
    } else if (cx.interfaceType == ZR8_PD_INTERFACE_TYPE_SATA && identify) {
        // Skips leading blanks without running into the model field: with 3 blanks, 17 characters
        // are taken from byte 3 on. A field of 20 blanks gives an empty text.
        size_t from = 0;
        while (from < 20 && std::isspace(sataRev[from]))
            ++from;
        propObj["Serial Number"] = json::String(filteredText(sataRev + from, 20 - from));
    }
    DEBUG_LOG(4, "PdDataZf::PdInfoDetail - GotSerialNumber:%d", gotSerial ? 1 : 0);
    // The search is needed because a SATA drive whose page test failed may still have got its
    // serial number from the identify data, and then no note is due.
    if (serialFailed && propObj.Find("Serial Number") == propObj.End())
        ResponseHandler::noteScsiCommandFailed();

    if (scsiInq) {
        // The vendor field is 8 bytes wide and need not end in NUL, so the loop stops at whichever
        // comes first.
        std::string vendor;
        for (size_t i = 8; i < 16 && scsiInq[i] != 0; ++i)
            vendor += static_cast<char>(scsiInq[i]);
        propObj["Vendor"] = json::String(vendor);
    }

    // Model.
    const std::string scsiProduct = scsiInq ? filteredText(scsiInq + 16, 16) : std::string();
    // SATA and NVMe prefer the 40-character model of the identify data, because the product field
    // of the SCSI inquiry holds only 16 characters and can cut a name short. Other interfaces than
    // these three get no model.
    switch (cx.interfaceType) {
    case ZR8_PD_INTERFACE_TYPE_SAS:
        if (scsiInq)
            propObj["Model"] = json::String(scsiProduct);
        break;
    case ZR8_PD_INTERFACE_TYPE_SATA:
        if (identify) {
            std::string model = filteredText(sataRev + 20, 40);
            // Drops the trailing padding but keeps at least one character, so a field of blanks is
            // shown as a single blank.
            while (model.size() > 1 && model.back() == ' ')
                model.pop_back();
            propObj["Model"] = json::String(model);
        } else if (scsiInq) {
            propObj["Model"] = json::String(scsiProduct);
        }
        break;
    case ZR8_PD_INTERFACE_TYPE_NVME:
        if (identify)
            propObj["Model"] = json::String(filteredText(identify + 24, 40));
        else if (scsiInq)
            propObj["Model"] = json::String(scsiProduct);
        break;
    default:
        break;
    }

    if (cx.vpd83DataLength) {
        U8 wwn[512] = {0};
        getWWN(wwn, sizeof wwn);
        const char* text = reinterpret_cast<const char*>(wwn);
        // "NA" means that page 0x83 data was there but gave no name; without that data the member
        // is missing altogether.
        propObj["WWN"] = json::String(text[0] ? text : "NA");
    }

    // Firmware.
    std::string firmware;
    if (cx.interfaceType == ZR8_PD_INTERFACE_TYPE_SATA) {
        // Identify data gives 8 characters, the inquiry revision field only 4. The text is empty
        // only when neither source exists, since filteredText keeps the blanks of an empty field.
        firmware = identify ? filteredText(sataRev + 60, 8) : scsiInq ? filteredText(scsiInq + 32, 4) : "";
        if (!firmware.empty())
            propObj["Firmware Revision Level"] = json::String(firmware);
    } else if (cx.interfaceType == ZR8_PD_INTERFACE_TYPE_SAS) {
        if (scsiInq) {
            propObj["Firmware Revision Level"] = json::String(filteredText(scsiInq + 32, 4));
            bool releaseFailed = false;
            if (isDrivePageSupported(0xC0, &releaseFailed)) {
                char release[32] = {0};
                const int s = getFirmwareReleaseNumber(release);
                if (s == 0 && release[0] != '\0')
                    propObj["Firmware Release Number"] =
                        json::String(filteredText(reinterpret_cast<const U8*>(release), 8));
                releaseFailed = s != 0;
            }
            // Notes a failed command, whether the page test or the read itself failed. A drive
            // that simply lacks page 0xC0 stays without a note.
            if (releaseFailed)
                ResponseHandler::noteScsiCommandFailed();
        }
    } else if (cx.interfaceType == ZR8_PD_INTERFACE_TYPE_NVME) {
        firmware = identify ? filteredText(identify + 64, 8) : scsiInq ? filteredText(scsiInq + 32, 4) : "";
        if (!firmware.empty())
            propObj["Firmware Revision Level"] = json::String(firmware);
    }

    // Sizes.
    const PD_INFO_SIZE* size = pdInfoSize_.get();
    // Raw and coerced size are counts of logical sectors, so without a reported sector size none
    // of the four size members can be given.
    if (size && size->userDataBlockSizePopulated) {
        const U16 logical = size->userDataBlockSize;
        propObj["Logical Sector Size"] = json::String(sectorSizeText(logical, cx.baseUnits));
        // The emulated block size is a power-of-two exponent: 512 with exponent 3 gives 4096. The
        // mask keeps the shift below 32, and the 64-bit type holds even the largest product, which
        // is then capped to fit the 32-bit parameter.
        const U64 physical = static_cast<U64>(logical) << (size->emulatedBlockSize & 0x1F);
        propObj["Physical Sector Size"] =
            json::String(sectorSizeText(static_cast<U32>(physical > 0xFFFFFFFFu ? 0xFFFFFFFFu : physical), cx.baseUnits));
        if (size->rawSizePopulated)
            propObj["Raw size"] = json::String(sizeWithSectors(size->rawSize, logical, cx.baseUnits));
        if (size->coercedSizePopulated)
            propObj["Coerced size"] = json::String(sizeWithSectors(size->coercedSize, logical, cx.baseUnits));
    }

    if (stPop.deviceMaxSpeed != 0)
        propObj["Capable Speed"] = json::String(speedText(st.deviceMaxSpeed));
    // A width reported as 0 is shown as "Unknown", while a width that was not reported gets no
    // member.
    if (dynPop.maxWidth != 0)
        propObj["Capable Link Width"] =
            json::String(dyn.maxWidth == 0 ? std::string("Unknown") : "x" + std::to_string(dyn.maxWidth));
    if (dynPop.negotiatedWidth != 0)
        propObj["Negotiated Link Width"] = json::String(
            dyn.negotiatedWidth == 0 ? std::string("Unknown") : "x" + std::to_string(dyn.negotiatedWidth));

    U8 drvGrp = 0, span = 0, arm = 0;
    bool displaySpanRow = false;
    // A drive for which no place is returned gets no position member, so the zeros set above are
    // not shown for it.
    if (getShownPlace(&drvGrp, &span, &arm, &displaySpanRow) == 0) {
        char text[80];
        std::snprintf(text, sizeof text, "%s:%d, Span:%d, Row:%d", gResStr ? gResStr->STR_DRIVEGROUP_OBJ : "DriveGroup",
                      drvGrp, span, arm);
        propObj["Drive position"] = json::String(text);
    }
    if (stPop.ref.zrDevRef.seqNum != 0)
        propObj["Sequence Number"] = json::Number(st.ref.zrDevRef.seqNum);
    if (dynPop.properties.commissionedSpare())
        propObj["Commissioned Spare"] = json::String(yesNo(dyn.properties.commissionedSpare()));
    if (dynPop.properties.emergencySpare())
        propObj["Emergency Spare"] = json::String(yesNo(dyn.properties.emergencySpare()));

    // Shield diagnostics.
    if (!shieldOk)
        return;
    const U64 ms = dyn.shieldDiagCompletionTime;
    DEBUG_LOG(3, "PdDataZf::PdInfoDetail - MilliSeconds:%lld", static_cast<long long>(ms));
    // This return and the one before it end the whole method. A new member that does not depend on
    // the shield data must be added above them, or it would vanish for many drives.
    if (dynPop.shieldDiagCompletionTime == 0)
        return;
    // The stamp has three readings: 0 means no time is known, a value up to the boot limit counts
    // milliseconds since boot and is printed raw in hex (5000 as 0x1388), and a larger one is a
    // calendar time in milliseconds. The key changes with the reading.
    if (ms == 0) {
        propObj["Successful Shield Diagnostics completed on(Localtime yyyy/mm/dd hh:mm:sec)"] = json::String("NA");
    } else if (ms <= ZR8_TIME_STAMP_BOOT_LIMIT) {
        char text[32];
        std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(ms));
        propObj["Successful Shield Diagnostics completed on(Milliseconds after boot)"] = json::String(text);
    } else {
        time_t seconds = static_cast<time_t>(ms / 1000);
        const struct tm* t = CtrlDataManager::getDstAdjustedLocalTime(&seconds);
        char text[40] = "Unknown";
        // A time that cannot be broken down stays "Unknown". The year counts from 1900 and the
        // month from 0, so 124 and 0 are printed as 2024/01.
        if (t)
            std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t->tm_year + 1900, t->tm_mon + 1,
                          t->tm_mday, t->tm_hour, t->tm_min, t->tm_sec);
        propObj["Successful Shield Diagnostics completed on(Localtime yyyy/mm/dd hh:mm:sec)"] = json::String(text);
    }
}

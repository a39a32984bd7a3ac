// The drive detail report, second group of device properties: encryption
// and erase capabilities, unmap support, T10 features, key-manager state,
// certification, port width, ATA security, data formats, rotation speed,
// wear estimate, firmware-update readiness and port count.
#include <cstdio>
#include <string>

#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/DataManager/DataStore/PdDetailContext.h"
#include "libmods/DataManager/DataStore/PdDetailTables.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// Twenty years of 365 days. It caps the estimate and is also the value shown for a drive without
// measurable wear.
constexpr U32 kMaxRemainingDays = 7300;

const char* yesNo(U32 bit) { return bit ? "Yes" : "No"; }

// Puts the separator before a name only when the list already has one, so the list never starts or
// ends with a comma.
void appendName(std::string& list, const char* name)
{
    if (!list.empty())
        list += ", ";
    list += name;
}

// One unmap member: the name with the virtual-drive word for %s.
std::string vdName(const char* format)
{
    // The text is used as a printf format, so it must hold exactly one %s and no other conversion.
    // The "s" after it makes the plural: "RAID 0 %ss" becomes "RAID 0 VDs" when no resource
    // strings are loaded.
    char text[96];
    std::snprintf(text, sizeof text, format, gResStr ? gResStr->STR_VD_OBJ : "VD");
    return text;
}

}  // namespace

// Adds the capability and security members to the object that detailIdentity has begun. Most
// members need their bit set in the populated record; some also need the controller to support the
// feature.
void PdDataZfi::detailCapabilities(json::Object& propObj, const PdDetailContext& cx)
{
    const ZR8_PD_STATIC_INFO& st = *zrPdStaticInfoPtr_;
    const ZR8_PD_STATIC_INFO& stPop = *zrPdStaticInfoPopulatedPtr_;
    const ZR8_PD_DYNAMIC_INFO& dyn = *zrPdDynamicInfoPtr_;
    const ZR8_PD_DYNAMIC_INFO& dynPop = *zrPdDynamicInfoPopulatedPtr_;
    const auto& cap = st.capabilities;
    const auto& capPop = stPop.capabilities;
    CtrlDataManager* cdm = cx.ctrlDataMgr;

    // The text is built from two bits, so both must have been reported. A drive that can encrypt
    // itself but is not supported reads "Yes(Unsupported)".
    if (capPop.sed() && capPop.sedSupported())
        propObj["SED Capable"] =
            json::String(!cap.sed() ? "No" : !cap.sedSupported() ? "Yes(Unsupported)" : "Yes");
    if (capPop.ISE())
        propObj["ISE Capable"] = json::String(yesNo(cap.ISE()));

    // The second list is a subset of the types found in the query below: it takes only those whose
    // erase runs uninterrupted.
    std::string eraseTypeBuf, aueEraseTypeBuf;
    bool eraseSupported = false;
    if (cdm && cdm->isDriveEraseSupported(&eraseSupported) == 0 && eraseSupported) {
        DEBUG_LOG(3, "PdDataZf::PdInfoDetail - Calling getDriveSecureEraseInfo");
        ZR8_SECURE_ERASE_INFO_ARRAY* erase = nullptr;
        const int status = getDriveSecureEraseInfo(&erase);
        DEBUG_LOG(3, "PdDataZf::PdInfoDetail - getDriveSecureEraseInfo retCode:%d", status);
        if (status == 0 && erase) {
            const ZrArrayView view = recordView(erase);
            DEBUG_LOG(3, "PdDataZf::PdInfoDetail - driveEraseTypeCount:%u", view.count());
            for (U32 i = 0; i < view.count(); ++i) {
                ZR8_SECURE_ERASE_INFO element;
                view.read(i, element);
                const ZR8_SECURE_ERASE_INFO* e = &element;
                // A type that the name table does not know is left out of both lists.
                const char* name = pdDetailName(kPdEraseNames, e->eraseType, nullptr);
                if (!name)
                    continue;
                appendName(eraseTypeBuf, name);
                if (e->uninterruptedErase == 1)
                    appendName(aueEraseTypeBuf, name);
            }
        }
        // Releases the answer after a failed query as well as after a good one. The names have
        // been appended to the strings by then, so nothing below needs the records.
        ZorLIBFacade::releaseAnswer(erase);
    }
    // Reprovisioning does not depend on the controller's erase support, so the list may hold these
    // names alone. The PSID variant is offered only where reprovisioning itself is allowed.
    if (cx.pdReproAllowed) {
        appendName(eraseTypeBuf, "Reprovision");
        if (cx.isPSIDSupported)
            appendName(eraseTypeBuf, "Reprovision with PSID");
    }
    if (!eraseTypeBuf.empty())
        propObj["Supported Erase Types"] = json::String(eraseTypeBuf);
    if (!aueEraseTypeBuf.empty())
        propObj["Aue Supported Erase Types"] = json::String(aueEraseTypeBuf);

    U8 unmap = 0, wsUnmap = 0;
    // The flag is read only after the query has succeeded, and it gates the members per RAID
    // level; the wsOk test below does the same for write-same unmap.
    const bool unmapOk = cdm && cdm->isUnmapVDSupported(&unmap) == 0 && unmap != 0;
    if (unmapOk && capPop.unmapCapableForSingleDriveR0LDs())
        propObj[vdName("Unmap Capable for Single Drive RAID 0 %ss")] =
            json::String(yesNo(cap.unmapCapableForSingleDriveR0LDs()));
    if (unmapOk && capPop.unmapCapableForR0LDs())
        propObj[vdName("Unmap Capable for RAID 0 %ss")] = json::String(yesNo(cap.unmapCapableForR0LDs()));
    if (unmapOk && capPop.unmapCapableForR1LDs())
        propObj[vdName("Unmap Capable for RAID 1 %ss")] = json::String(yesNo(cap.unmapCapableForR1LDs()));
    if (unmapOk && capPop.unmapCapableForR5R6LDs())
        propObj[vdName("Unmap Capable for RAID 5/6 %ss")] = json::String(yesNo(cap.unmapCapableForR5R6LDs()));
    // The general capability belongs to the drive, so it is shown without asking for controller
    // support.
    if (capPop.unmapCapable())
        propObj["Unmap Capable"] = json::String(yesNo(cap.unmapCapable()));
    const bool wsOk = cdm && cdm->isWSUnmapVDSupported(&wsUnmap) == 0 && wsUnmap != 0;
    if (wsOk && capPop.wsUnmapCapableForSingleDriveR0LDs())
        propObj[vdName("Writesame Unmap Capable for Single Drive RAID 0 %ss")] =
            json::String(yesNo(cap.wsUnmapCapableForSingleDriveR0LDs()));
    if (wsOk && capPop.wsUnmapCapableForR0LDs())
        propObj[vdName("Writesame Unmap Capable for RAID 0 %ss")] = json::String(yesNo(cap.wsUnmapCapableForR0LDs()));
    if (wsOk && capPop.wsUnmapCapableForR1LDs())
        propObj[vdName("Writesame Unmap Capable for RAID 1 %ss")] = json::String(yesNo(cap.wsUnmapCapableForR1LDs()));
    if (wsOk && capPop.wsUnmapCapableForR5R6LDs())
        propObj[vdName("Writesame Unmap Capable for RAID 5/6 %ss")] =
            json::String(yesNo(cap.wsUnmapCapableForR5R6LDs()));
    if (capPop.wsUnmapCapable())
        propObj["Writesame Unmap Capable"] = json::String(yesNo(cap.wsUnmapCapable()));
    if (capPop.T10RebuildAssist())
        propObj["T10 Rebuild Assist"] = json::String(yesNo(cap.T10RebuildAssist()));
    bool t10 = false, ekm = false;
    // Here the support of the controller and the populated bit of the drive must both be given; a
    // failed query counts as no support.
    if (cdm && cdm->isT10PowerStateSupported(&t10) == 0 && t10 && capPop.T10PowerMode())
        propObj["T10 Power Mode"] = json::String(yesNo(cap.T10PowerMode()));
    if (cdm && cdm->isEKMSupported(&ekm) == 0 && ekm && dynPop.security.needsEKM())
        propObj["Needs EKM Attention"] = json::String(yesNo(dyn.security.needsEKM()));
    if (dynPop.security.securedByEKM())
        propObj["Secured By EKM"] = json::String(yesNo(dyn.security.securedByEKM()));
    if (dynPop.security.makersAuthority())
        propObj["Makers Authority Enabled"] = json::String(yesNo(dyn.security.makersAuthority()));
    if (dynPop.security.fwDownloadLocked())
        propObj["Drive Firmware download Locked"] = json::String(yesNo(dyn.security.fwDownloadLocked()));
    if (dynPop.security.authLockedOut())
        propObj["Drive Authority Locked out"] = json::String(yesNo(dyn.security.authLockedOut()));
    // Added without a populated test, unlike its neighbours: "No" appears only when the OEM record
    // exists and marks the drive as not certified.
    propObj["Certified"] = json::String(zrPdOemInfo_ && zrPdOemInfo_->notCertified != 0 ? "No" : "Yes");
    if (dynPop.capabilities.widePort())
        propObj["Wide Port Capable"] = json::String(yesNo(dyn.capabilities.widePort()));
    if (dynPop.ATASecurity.securityEnabled())
        propObj["ATA Security Enabled"] = json::String(yesNo(dyn.ATASecurity.securityEnabled()));

    if (stPop.SGLSupportedType != 0) {
        // The field is read in two ways. For NVMe it is a bit mask, where 2 gives "PRP", 4 gives
        // "SGL" and 6 gives "PRP, SGL". For other interfaces it is a plain value, of which only 1
        // produces a member.
        if (cx.interfaceType == ZR8_PD_INTERFACE_TYPE_NVME) {
            std::string formats;
            if (st.SGLSupportedType & 2)
                appendName(formats, "PRP");
            if (st.SGLSupportedType & 4)
                appendName(formats, "SGL");
            propObj["Supported Data Format"] = json::String(formats);
        } else if (st.SGLSupportedType == 1) {
            propObj["Supported Data Format"] = json::String("None");
        }
    }
    // Only rotational media get a speed. A value of 1 is not shown as a speed, and a reported 0
    // appears as "Unknown".
    if (stPop.deviceRPM != 0 && st.deviceRPM != 1 && st.mediaType == ZR8_PD_MEDIA_TYPE_ROTATIONAL) {
        if (st.deviceRPM == 0)
            propObj["Hard Disk Drive RPM"] = json::String("Unknown");
        else
            propObj["Hard Disk Drive RPM"] = json::Number(st.deviceRPM);
    }

    // Wear estimate of a flash drive.
    bool wear = false;
    // The estimate needs a controller that supports the wear gauge and a drive whose media type is
    // reported as flash; otherwise neither life member is added.
    if (cdm && cdm->isSSDWearGaugeSupported(&wear) == 0 && wear && stPop.mediaType != 0 &&
        st.mediaType == ZR8_PD_MEDIA_TYPE_FLASH) {
        const U32 poh = dyn.ssdPowerOnHours;
        const U32 used = dyn.ssdPercentUsed;
        DEBUG_LOG(3, "PdDataZfi::PdInfoDetail - ssdPOH:%d, ssdPercentUsed:%d", static_cast<int>(poh),
                  static_cast<int>(used));
        // Starts at 100, which the day estimate below takes as "no wear to extrapolate from".
        U32 left = 100;
        // The wear is known only when reported and not 255: without it the
        // days left cannot be estimated, and are "N/A" rather than the
        // twenty years of an unworn drive.
        const bool wearKnown = dynPop.ssdPercentUsed != 0 && used != 255;
        if (dynPop.ssdPercentUsed != 0) {
            if (used == 255) {
                propObj["Estimated Life Remaining in Percent"] = json::String("N/A");
            } else if (used > 100) {
                // Worn past its rating: nothing left, and no days either.
                left = 0;
                propObj["Estimated Life Remaining in Percent"] = json::String("0");
            } else {
                // Here used is at most 100, so the subtraction cannot wrap below zero. At exactly
                // 100 nothing is left, and the days become 0 as well.
                left = 100 - used;
                propObj["Estimated Life Remaining in Percent"] = json::Number(left);
            }
        }
        if (dynPop.ssdPowerOnHours != 0) {
            // Hours with all bits set carry no usable count, and hours without a known wear give
            // no rate to project from.
            if (poh == 0xFFFFFFFFu || (poh != 0 && !wearKnown)) {
                propObj["Estimated Life Remaining in Days"] = json::String("N/A");
            } else {
                U32 days = kMaxRemainingDays;
                if (left == 0) {
                    days = 0;
                } else if (poh != 0 && left != 100) {
                    // Assumes that wear goes on at the same rate: 1000 hours at 10 percent used
                    // give a total life of 10000 hours, so 9000 hours or 375 days are left. The
                    // tests before this line leave only 1 to 99 for used, which keeps the division
                    // away from zero.
                    days = ((poh * 100u) / used - poh) / 24u;
                    DEBUG_LOG(3, "PdDataZfi::PdInfoDetail - percentLeft:%d, remainingDays:%d",
                              static_cast<int>(left), static_cast<int>(days));
                }
                // Little wear projects very far: 8760 hours at 1 percent would give 36135 days,
                // which is cut to 7300.
                if (days > kMaxRemainingDays)
                    days = kMaxRemainingDays;
                propObj["Estimated Life Remaining in Days"] = json::Number(days);
            }
        }
    }

    if (dynPop.status.isReadyForFWUpdate())
        propObj["Drive Ready for Firmware Update"] = json::String(yesNo(dyn.status.isReadyForFWUpdate()));
    if (dynPop.status.isFormatCorrupt())
        propObj["Drive media format is corrupt"] = json::String(yesNo(dyn.status.isFormatCorrupt()));

    // The operating system's name of the drive, when asked for and known.
    if (cx.osDriveName && controllerPtr_) {
        if (VolumeDataManager* vdm = VolumeDataManager::getInstance(controllerPtr_)) {
            char name[100] = {0};
            U32 nameSpaceId = 0;
            // The name is taken only from a successful lookup that returned some text; otherwise
            // the member is left out without an error.
            if (vdm->getOSDriveName(cx.devID, name, &nameSpaceId) == 0 && name[0])
                propObj["OS Drive Name"] = json::String(name);
        }
    }
    // The enclosure's box number, on controllers of OEM 3.
    if (cx.ctrlOEM == 3 && controllerPtr_) {
        U32 box = 0;
        DriveDataManager* ddm = DriveDataManager::getInstance(controllerPtr_);
        // A failed lookup leaves the member out, so a box number of 0 in the report was really
        // returned by the call.
        if (ddm && ddm->getEnclBoxNumber(cx.enclId, &box) == 0)
            propObj["Box"] = json::Number(box);
    }

    // The path is needed only for the call; the port count is what the report uses. On failure the
    // count is set back to 0, whatever the call left in it, and the member is still added.
    char altPath[260] = "";
    U16 portCnt = 0;
    if (getAtlpathDriveId(altPath, portCnt) != 0)
        portCnt = 0;
    propObj["Device port count"] = json::Number(portCnt);
    if (capPop.pdAuCtrlFuncAssociation())
        propObj["AU Ctrl Func Association"] = json::String(yesNo(cap.pdAuCtrlFuncAssociation()));
}

// The drive detail report, closing group of device properties: paths and
// connectors, spare details, one properties object per addressable unit,
// the FIPS compliance descriptor and the inquiry data dump.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/DataManager/DataStore/PdUnitLabel.h"
#include "libmods/DataManager/DataStore/PdDetailContext.h"
#include "libmods/DataManager/DataStore/PdDetailTables.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"

namespace {

// Index value of a path that has no connector. Both path loops test for it before asking the
// controller, so such a path gets no ConnectorIndex key and adds no connector entry.
constexpr U8 kNoReceptacle = 255;
using pdunit::kNoLun;
using pdunit::lunNumber;
using pdunit::unitLabel;
// Upper bound of the inquiry dump. At three characters a byte the printed text is at most 384
// characters long.
constexpr U32 kDumpBytes = 128;

// Any nonzero value counts as Yes, so a masked bit need not be reduced to 1 by the caller.
const char* yesNo(U32 bit) { return bit ? "Yes" : "No"; }

// The callers pass at most 256 for maxBytes, and the zeroed local buffer is a little larger than
// that. handleUT8CharArray is given no size for the buffer, so a longer field would need a larger
// buffer here.
std::string utf8Text(const U8* data, U32 maxBytes)
{
    char text[260] = {0};
    handleUT8CharArray(reinterpret_cast<const char*>(data), maxBytes, text, 0);
    return text;
}

}  // namespace

// Nothing here returns an error: a lookup that fails or a manager that is absent costs only the
// keys that depend on it. Without the controller manager, for example, connector names, write
// cache lines, the mapped function and the FIPS object are left out while paths and units are
// still written. The drive's information records must already be loaded, because the unit section
// dereferences them directly.
void PdDataZfi::detailConnections(json::Object& propObj, const PdDetailContext& cx, json::Array& arrLunObjShort)
{
    CtrlDataManager* cdm = cx.ctrlDataMgr;
    // Needed only for connector type names. When it is null the Type key further down is still
    // written, as an empty text.
    DriveDataManager* ddm = controllerPtr_ ? DriveDataManager::getInstance(controllerPtr_) : nullptr;

    // Paths, and the names of the connectors they use.
    const U16 paths = pathCount();
    DEBUG_LOG(3, "PdDataZf::PdInfoDetail - pathInfoCount:%d", paths);
    json::Array portObj;
    // Gathers the connector names of the valid paths while the loop builds the path objects. Paths
    // through C0 and C1 give "C0 & C1 ", trailing blank included.
    std::string connectorText;
    for (U16 i = 0; i < paths; ++i) {
        const ZR8_PD_PATH_INFO* p = pathAt(i);
        DEBUG_LOG(3, "PdDataZf::PdInfoDetail - isPathInfoValid:%d devSpeed=%d", p->isPathInfoValid(),
                  p->deviceLinkSpeed);
        // An invalid entry gets no path object, and its connector name does not reach
        // connectorText.
        if (!p->isPathInfoValid())
            continue;
        json::Object pathObj;
        // The longest text is "0x", 16 hex digits and the terminator, 19 bytes in all.
        char uid[24];
        std::snprintf(uid, sizeof uid, "0x%llx", static_cast<unsigned long long>(p->uid));
        // The same uid goes out under the key that suits the interface; a drive on another
        // interface gets neither key.
        if (cx.interfaceType == ZR8_PD_INTERFACE_TYPE_SAS || cx.interfaceType == ZR8_PD_INTERFACE_TYPE_SATA)
            pathObj["SASAddress"] = json::String(uid);
        else if (cx.interfaceType == ZR8_PD_INTERFACE_TYPE_NVME)
            pathObj["WWID"] = json::String(uid);
        // The key changes its JSON type: a number on the primary path, the text "-" on another
        // one. A reader of the report must accept both.
        if (p->isPrimaryPath() == 1)
            pathObj["DevicePID"] = json::Number(cx.devID);
        else
            pathObj["DevicePID"] = json::String("-");
        pathObj["Path"] = json::String(pdDetailName(kPdPathRoleNames, p->isPrimaryPath(), ""));
        if (p->receptacleIndex != kNoReceptacle) {
            pathObj["ConnectorIndex"] = json::Number(p->receptacleIndex);
            DEBUG_LOG(4, "PdDataZfi::PdInfoDetail tempPdPath->receptacleIndex: %d", p->receptacleIndex);
            bool found = false;
            char name[20] = {0};
            U8 location = 0, type = 0, connectorId = 0;
            // The lookup counts only when it returns 0 and also sets found. A null manager is
            // folded in as status -1, so one test covers all these cases.
            const int status = cdm ? cdm->getReceptacleInfo(p->receptacleIndex, &found, name, &location, &type,
                                                            &connectorId)
                                   : -1;
            if (status == 0 && found) {
                DEBUG_LOG(4, "PdDataZfi::PdInfoDetail connectorId: %d; ", connectorId);
                // A name already in the text is not added again: two paths through C0 give "C0 "
                // and not "C0 & C0 ".
                if (connectorText.empty())
                    connectorText = std::string(name) + " ";
                else if (connectorText.find(name) == std::string::npos)
                    connectorText += "& " + std::string(name) + " ";
            } else {
                DEBUG_LOG(4, "PdDataZfi::PdInfoDetail getReceptacleInfo retCode: %d, receptacleFound:%d", status,
                          found ? 1 : 0);
            }
        }
        pathObj["NegotiatedSpeed"] = json::String(speedText(p->deviceLinkSpeed));
        // A width of 0 carries no lane count and is shown as text, so this key too can be a text
        // or a number.
        if (p->negotiatedWidth == 0)
            pathObj["NegotiatedLinkWidth"] = json::String("Unknown");
        else
            pathObj["NegotiatedLinkWidth"] = json::Number(p->negotiatedWidth);
        portObj.Insert(std::move(pathObj));
    }
    // OEM value 3 is the one getLegends also tests for, where the legend explains Connector as
    // Port.
    if (cx.ctrlOEM == 3 && !connectorText.empty())
        propObj["Port Number"] = json::String(connectorText);
    // Written even when no path was valid; the array is then empty.
    propObj["Path Information"] = std::move(portObj);

    // Connectors of every path entry, valid or not.
    json::Array receptacleArrObj;
    json::Object pdConnObj;
    // Declared outside the loop because the trace line prints the id left by the previous lookup.
    // It is set back to 0 before the next one.
    U8 lastConnectorId = 0;
    for (U16 i = 0; i < paths; ++i) {
        const ZR8_PD_PATH_INFO* p = pathAt(i);
        DEBUG_LOG(3, "PdDataZfi::PdInfoDetail - receptacleIndex:%d connectorId=%d", p->receptacleIndex,
                  lastConnectorId);
        if (p->receptacleIndex == kNoReceptacle || !cdm)
            continue;
        bool found = false;
        char name[20] = {0};
        U8 location = 0, type = 0;
        lastConnectorId = 0;
        // Duplicates are not folded here, unlike in the name list above: two paths on one
        // connector give two entries.
        if (cdm->getReceptacleInfo(p->receptacleIndex, &found, name, &location, &type, &lastConnectorId) != 0 ||
            !found)
            continue;
        // The object was moved into the array on an earlier turn, so it is cleared to a known
        // state before it is filled again.
        pdConnObj.Clear();
        pdConnObj["ConnId"] = json::Number(lastConnectorId);
        pdConnObj["Name"] = json::String(name);
        pdConnObj["Location"] = json::String(pdDetailName(kPdLocationNames, location, "Unknown"));
        char typeName[256] = {0};
        if (ddm)
            ddm->getConnectorTypeStr(type, typeName);
        pdConnObj["Type"] = json::String(typeName);
        receptacleArrObj.Insert(std::move(pdConnObj));
    }
    // Left out when empty, unlike Path Information, which is written in either case.
    if (!receptacleArrObj.Empty())
        propObj["Connector Information"] = std::move(receptacleArrObj);

    // Spare details of a hot spare.
    if (isGlobalHSP() || isDedicatedHSP()) {
        // The spare details come from the configuration manager's own drive object, so this drive
        // is looked up again in its list by device id.
        ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
        PdList* list = cfg ? cfg->getPdList() : nullptr;
        PhysicalDevice* self = nullptr;
        // The search ends at the first match. A null list, a null entry or a failing getDeviceId
        // only leaves self null, and then no spare object is written.
        for (U16 i = 0; list && i < list->getCount() && !self; ++i) {
            PhysicalDevice* pd = list->get(i);
            U16 id = 0;
            if (pd && pd->getDeviceId(&id) == 0 && id == cx.devID)
                self = pd;
        }
        if (self) {
            json::Object hspObj;
            // An empty spare object is dropped. The first word of the key comes from the string
            // resource when one is loaded, else from the plain text HotSpare.
            if (self->getSpareInfo(hspObj) == 0 && !hspObj.Empty())
                propObj[std::string(gResStr ? gResStr->STR_OBJ_HOTSPARE : "HotSpare") + " Information"] = hspObj;
        }
    }

    // The short list belongs to the caller; the unit objects built below do not read it.
    getAllLunInfo(arrLunObjShort);

    // One properties object per unit.
    const U16 units =
        zrPdDynamicInfoPopulatedPtr_->auCount != 0 && zrPdDynamicInfoPtr_->auCount != 0 ? unitRefWalkCount() : 0;
    bool wce = false;
    // Asked once, ahead of the unit loop. A null manager or a failing call counts as not
    // supported.
    const bool multiFunction = [&] {
        bool v = false;
        return cdm && cdm->isMultiFunctionSupported(&v) == 0 && v;
    }();
    // The unit count is 0 unless both the value record and its twin count units, since each turn
    // reads both at the same index. In the body, v holds the values and t tells which fields were
    // filled in: a nonzero field in t lets the same field of v be printed. A media error count of
    // 0 is therefore still shown when its twin is nonzero.
    for (U16 i = 0; i < units; ++i) {
        const ZR8_PD_AU_REF& ref = *unitRefAt(i);
        const ZR8_PD_AU_INFO& v = *unitAt(i);
        const ZR8_PD_AU_INFO& t = *unitTwinAt(i);
        const U32 nsId = ref.ns;
        // The converted number is used for the label and the trace; the OS drive name lookup below
        // takes the raw ref.lun instead.
        const U64 lunId = lunNumber(ref.lun);
        DEBUG_LOG(4, "PdDataZf::PdInfo - NamespaceID:%lld LunID:%lld", static_cast<long long>(nsId),
                  static_cast<long long>(lunId));
        json::Object lunPropObj;
        // Here the value must be nonzero as well, because reason 0 means there is nothing to
        // report. A code the name table lacks yields a null pointer and no key.
        if (t.auUnusableReason != 0 && v.auUnusableReason != 0)
            if (const char* reason = pdDetailName(kPdUnitUnusableNames, v.auUnusableReason, nullptr))
                lunPropObj["Unusable Reason"] = json::String(reason);
        if (t.mediaErrCount != 0)
            lunPropObj["Media Error Count"] = json::Number(v.mediaErrCount);
        if (t.otherErrCount != 0)
            lunPropObj["Other Error Count"] = json::Number(v.otherErrCount);
        if (t.predFailCount != 0)
            lunPropObj["Predictive Failure Count"] = json::Number(v.predFailCount);
        if (t.lastPredFailEventSeqNum != 0)
            lunPropObj["Last Predictive Failure Event Sequence Number"] = json::Number(v.lastPredFailEventSeqNum);
        // Built whether or not the field was filled in, because two keys share it: the logical
        // sector size here and the number of user data bytes in an LBA further down.
        const std::string logical = sectorSizeText(v.userDataBlockSize, cx.baseUnits);
        if (t.userDataBlockSize != 0)
            lunPropObj["Logical Sector Size"] = json::String(logical);
        if (t.userDataBlockSize != 0 && t.emulatedBlockSizeRatio != 0) {
            // The ratio is an exponent: 512-byte logical sectors with a ratio of 3 give 512 << 3 =
            // 4096. The value is widened to 64 bits so that the shift loses nothing, and the mask
            // keeps the shift count between 0 and 31.
            const U64 physical = static_cast<U64>(v.userDataBlockSize) << (v.emulatedBlockSizeRatio & 0x1F);
            // Capped before the cast to 32 bits; a plain cast would drop the high bits and could
            // show a huge size as a small one.
            lunPropObj["Physical Sector Size"] = json::String(
                sectorSizeText(static_cast<U32>(physical > 0xFFFFFFFFu ? 0xFFFFFFFFu : physical), cx.baseUnits));
        }
        const std::string raw = sizeWithSectors(v.rawSize, v.userDataBlockSize, cx.baseUnits);
        const std::string coerced = sizeWithSectors(v.coercedSize, v.userDataBlockSize, cx.baseUnits);
        if (t.rawSize != 0)
            lunPropObj["Raw size"] = json::String(raw);
        if (t.coercedSize != 0)
            lunPropObj["Coerced size"] = json::String(coerced);
        // 0xFFFF stands for no partner, so a field that was filled in with that value prints
        // nothing.
        if (t.copyBackPartnerId != 0 && v.copyBackPartnerId != 0xFFFF)
            lunPropObj["Replace Drive Partner ID"] = json::Number(v.copyBackPartnerId);

        // Security.
        bool displaySecurityProps = true;
        const bool fwManagedPopulated = t.security.fwManaged() != 0;
        if (fwManagedPopulated)
            lunPropObj["FW managed drive security"] = json::String(yesNo(v.security.fwManaged()));
        DEBUG_LOG(3, "PdDataZf::PdInfoDetail - isFWManagedPopulated:%d pdAUInfo->security.fwManaged:%d",
                  fwManagedPopulated ? 1 : 0, v.security.fwManaged());
        // Secured and Locked are withheld only when all of these hold: the query succeeds, the
        // drive is in the ADV_HOST state, the firmware does not manage the unit's security, and
        // host security is both reported and on. If fwManaged was not filled in, the query is not
        // made and both keys stay possible.
        if (fwManagedPopulated && cdm) {
            bool hostSecurity = false;
            U8 hostSecurityPopulated = 0;
            const int status = cdm->isHostSecurityOnAdvHostPDEnabled(&hostSecurity, &hostSecurityPopulated);
            DEBUG_LOG(3, "PdDataZf::PdInfoDetail - pdfwState:%d isHostSecurityEnabledPopulated:%d isHostSecurityEnabled:%d",
                      cx.pdfwState, hostSecurityPopulated, hostSecurity ? 1 : 0);
            if (status == 0 && cx.pdfwState == ZR8_PD_STATE_ADV_HOST && !v.security.fwManaged() &&
                hostSecurityPopulated && hostSecurity)
                displaySecurityProps = false;
        }
        DEBUG_LOG(3,
                  "PdDataZf::PdInfoDetail - displaySecurityProps=%d fwmanaged=%d currSecure=%d popLocked=%d "
                  "currLocked=%d popDataband=%d currDataBand=%d",
                  displaySecurityProps ? 1 : 0, v.security.fwManaged(), v.security.securityEnabled(),
                  t.security.locked(), v.security.locked(), t.security.databandNotLocked(),
                  v.security.databandNotLocked());
        if (displaySecurityProps) {
            if (t.security.securityEnabled())
                lunPropObj["Secured"] = json::String(yesNo(v.security.securityEnabled()));
            if (t.security.locked()) {
                // Three outcomes: an unlocked unit gives "No"; a locked unit whose data band is
                // reported as not locked gives "No(Needs Security Key)"; any other locked unit
                // gives "Yes", including one whose data band state was not filled in.
                const char* locked = !v.security.locked() ? "No"
                                     : t.security.databandNotLocked() && v.security.databandNotLocked()
                                         ? "No(Needs Security Key)"
                                         : "Yes";
                lunPropObj["Locked"] = json::String(locked);
            }
        }
        if (t.properties.piFormatted())
            lunPropObj["PI Formatted"] = json::String(yesNo(v.properties.piFormatted()));
        if (t.properties.piType()) {
            // Type 0 is written as text and the other types as numbers.
            if (v.properties.piType() == 0)
                lunPropObj["PI type"] = json::String("No PI");
            else
                lunPropObj["PI type"] = json::Number(v.properties.piType());
        }
        DEBUG_LOG(3, "PdDataZf::PdInfoDetail - pdAUInfo->userDataBlockSize:%d", v.userDataBlockSize);
        if (t.userDataBlockSize != 0)
            lunPropObj["Number of bytes of user data in LBA"] = json::String(logical);
        // Cleared before the query, so that a call that succeeds without setting it counts as
        // unsupported. The three write cache keys need wceOk as well as their own twin bits.
        wce = false;
        const bool wceOk = cdm && cdm->isWCESupported(&wce) == 0 && wce;
        if (wceOk && t.properties.WCE())
            lunPropObj["Current Write Cache"] = json::String(v.properties.WCE() ? "On" : "Off");
        if (wceOk && t.properties.wceUnchanged())
            lunPropObj["Default Write Cache"] = json::String(v.properties.wceUnchanged() ? "On" : "Off");
        if (wceOk && t.capabilities.wceChangeable())
            lunPropObj["Write Cache Changeable"] = json::String(yesNo(v.capabilities.wceChangeable()));
        // Shown only when the controller reports multi-function support; 255 is treated as not
        // mapped and left out.
        if (multiFunction && t.ctrlFuncId != 0 && v.ctrlFuncId != 255)
            lunPropObj["Mapped Function ID"] = json::Number(v.ctrlFuncId);
        // Looked up only when the context asks for OS drive names, and written only when the
        // lookup succeeds with a name that is not empty.
        if (cx.osDriveName && controllerPtr_) {
            if (VolumeDataManager* vdm = VolumeDataManager::getInstance(controllerPtr_)) {
                char name[100] = {0};
                U32 nameSpaceId = 0;
                DEBUG_LOG(4, "PdDataZf::PdInfoDetail - devID:%d, pdAURef->lun:%lld", cx.devID,
                          static_cast<long long>(ref.lun));
                if (vdm->getLunOSDriveName(cx.devID, name, &nameSpaceId, ref.lun) == 0 && name[0])
                    lunPropObj["OS Drive Name"] = json::String(name);
            }
        }

        const std::string label = unitLabel(lunId, nsId);
        // The label is part of the key, which keeps the units apart in propObj. For the text
        // writer the key also carries the drive path and a trailing blank, so code that searches
        // by key must know which writer is in use.
        propObj[cx.textWriter ? "LU/NS " + label + " Properties for Drive " + cx.drivePath() + " "
                              : "LU/NS " + label + " Properties"] = lunPropObj;
    }

    // FIPS compliance descriptor.
    bool fips = false;
    const ZR8_PD_FIPS_COMPLIANCE_DESCRIPTORS* fd = zrPdFipsComp_.get();
    // The object appears only if the controller supports the descriptor, one is held for this
    // drive, and its type is 1.
    if (cdm && cdm->isFIPSComplianceDescriptorSupported(&fips) == 0 && fips && fd &&
        fd->complianceDescriptorType == 1) {
        json::Object fipsObj;
        fipsObj["Compliance Descriptor Type"] = json::String("FIPS 140");
        char text[32];
        // The length is printed in hex, padded to eight digits: 528 becomes 0x00000210.
        std::snprintf(text, sizeof text, "0x%08X", fd->complianceDescriptorLengthInBytes);
        fipsObj["Compliance Descriptor Length(Bytes)"] = json::String(text);
        // The level is a character code and is put out as it stands: byte 0x32 prints as 2. The
        // related standard below is likewise compared with the characters '2' and '3', not with
        // the numbers.
        fipsObj["Compliance Overall Security level"] = json::String(std::string(1, static_cast<char>(fd->overallSecurityLevel)));
        fipsObj["Compliance Related Standard"] = json::String(
            fd->relatedStandard == '2' ? "FIPS 140-2" : fd->relatedStandard == '3' ? "FIPS 140-3" : "None");
        fipsObj["Compliance Descriptor Module Name"] = json::String(utf8Text(fd->complianceDescriptorModuleName, 256));
        fipsObj["Compliance Descriptor HW Version"] = json::String(utf8Text(fd->complianceDescriptorHWVersion, 128));
        fipsObj["Compliance Descriptor FW Version"] = json::String(utf8Text(fd->complianceDescriptorVersion, 128));
        propObj["Security Compliance Information"] = fipsObj;
    }

    // Inquiry data: the identify buffer, else the SCSI inquiry buffer; the
    // dump stops at the data the buffer holds.
    const ZR8_GENERIC_DATA* dumpOf = cx.inquiryDataLength ? driveInquiryData_
                                     : cx.driveScsiInquiryLength ? driveScsiInquiryData_
                                                                 : nullptr;
    if (dumpOf) {
        // The context lengths only choose the buffer; the byte count comes from the buffer's own
        // header. A buffer holding 36 bytes prints 36, one holding 512 prints 128.
        const U32 held = dumpOf->header.availableSizeInBytes;
        const U32 n = held < kDumpBytes ? held : kDumpBytes;
        const U8* data = genericBytes(dumpOf);
        // Each byte as two lower-case hex digits and a blank.
        static const char kHex[] = "0123456789abcdef";
        // Filled with blanks first, so the loop writes only the digits and each third character
        // stays a separator. Byte 0x5A at index 2 puts '5' at position 6 and 'a' at position 7.
        std::string dump(static_cast<size_t>(n) * 3, ' ');
        for (U32 i = 0; i < n; ++i) {
            dump[3 * i] = kHex[data[i] >> 4];
            dump[3 * i + 1] = kHex[data[i] & 0xF];
        }
        propObj["Inquiry Data"] = json::String(dump, json::HexDump);
    }
}

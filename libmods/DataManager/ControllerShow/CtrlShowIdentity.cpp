// CtrlDataManager identity blocks: the basic block of "/cx show", the
// controller's row of the system "show" and the "Basics" section of
// "/cx show all". All three read manufacturing page 0 through one reader
// (the page manager keeps it for the run) and keep their own substitutes
// for what cannot be read.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlExpl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/ControllerShow/CtrlShowText.h"
#include "libmods/DataManager/ControllerShow/CtrlStatusModel.h"
#include "libmods/DataManager/ControllerShow/CtrlStatusRules.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ArrayWalk.h"
#include "wire/Mpi3.h"

namespace {

// Display names of the OEM ids the controller reports (1 to 10); any other
// id shows "Unknown". The ids are this product line's board partners.
struct OemRow {
    U8 id;
    const char* name;
};
const OemRow kOemNames[] = {
    {1, "Quorvex"},   {2, "Aldermoor"}, {3, "Brightfen"}, {4, "Calderwick"}, {5, "Dunmore"},
    {6, "Eastholm"},  {7, "Farrowgate"}, {8, "Glenbrook"}, {9, "Harlowe"},   {10, "Ivybridge"},
};
// Counts rows, so adding or dropping an id breaks the build until the number here is updated as
// well; it does not check that the ids themselves run from 1 to 10.
static_assert(sizeof kOemNames / sizeof kOemNames[0] == 10, "one row per OEM id 1-10");

// Matches on the id field rather than on the position in the table, so rows may be reordered
// freely. The result points to a string literal and never needs freeing; id 0 or 11 matches no row
// and falls through to the last return.
const char* oemName(U8 id)
{
    for (const OemRow& r : kOemNames)
        if (r.id == id)
            return r.name;
    return "Unknown";
}

// A configuration page as the identity blocks read it: the read's status
// and the page (empty when none came back).
struct PageCopy {
    int status = 0;
    std::vector<U8> bytes;
    // A read can succeed and still bring back no bytes, so both conditions are tested. Callers
    // check this before using field() or indexing bytes, because neither of those checks bounds.
    bool held() const { return status == 0 && !bytes.empty(); }
    // The range offset to offset + length must lie inside bytes. That holds for offsets taken from
    // the page's own layout, because readPage pads a non-empty page to the minimum size it is
    // given.
    std::string field(size_t offset, size_t length) const { return fieldText(bytes.data() + offset, length); }
};

// Callers pass the size of the layout they are going to index as minBytes. An empty result is
// deliberately not padded: it stays empty so that held() can still tell a missing page from a page
// of zeros.
PageCopy readPage(CtrlDataManager& dm, U8 number, U8 type, size_t minBytes)
{
    PageCopy p;
    p.status = readShowPage(dm, number, type, 0, &p.bytes);
    // A short page is read as if zero-filled up to its layout's size.
    if (!p.bytes.empty() && p.bytes.size() < minBytes)
        p.bytes.resize(minBytes, 0);
    return p;
}

PageCopy readPage0(CtrlDataManager& dm)
{
    // The size passed here is what makes every offsetof into MPI3_MAN_PAGE0 valid on the returned
    // copy, even when the controller sends a shorter page.
    return readPage(dm, 0, MPI3_CONFIG_PAGETYPE_MANUFACTURING, sizeof(MPI3_MAN_PAGE0));
}

// A page-0 text key: the field, or "Unavailable" when it is empty.
struct Page0Text {
    const char* key;
    size_t offset;
    size_t length;
};
// Adding a row is enough to add a key to both the basic block and the "Basics" section, since
// writePage0Texts serves the two. The length is the byte count handed to fieldText, so it has to
// match the width of the field in the page.
const Page0Text kPage0Texts[] = {
    {"Product Name", offsetof(MPI3_MAN_PAGE0, ProductName), 256},
    {"Board Name", offsetof(MPI3_MAN_PAGE0, BoardName), 32},
    {"Board Assembly", offsetof(MPI3_MAN_PAGE0, BoardAssembly), 32},
    {"Board Tracer Number", offsetof(MPI3_MAN_PAGE0, BoardTracerNumber), 32},
    {"Board Revision", offsetof(MPI3_MAN_PAGE0, BoardRevision), 8},
    {"Chip Name", offsetof(MPI3_MAN_PAGE0, ChipName), 32},
    {"Chip Revision", offsetof(MPI3_MAN_PAGE0, ChipRevision), 8},
};

// Needs a held page. When the page is not held the callers skip this call, so these keys are then
// absent rather than "Unavailable".
void writePage0Texts(const PageCopy& p, json::Object& obj)
{
    for (const Page0Text& t : kPage0Texts)
        obj[t.key] = json::String(textOrUnavailable(p.field(t.offset, t.length)));
}

// "%04d/%02d/%02d" of a year (16 bits at yearAt), month and day.
std::string pageDate(const PageCopy& p, size_t dayAt, size_t monthAt, size_t yearAt)
{
    char buf[32];
    // The year is stored low byte first and is assembled by hand, independent of host byte order
    // and alignment. Bytes 0xE8 0x07 give 0x07E8 = 2024, so with month 3 and day 9 the text is
    // "2024/03/09". Nothing is range-checked: a zero-filled date prints as "0000/00/00".
    const unsigned year = static_cast<unsigned>(p.bytes[yearAt]) | (static_cast<unsigned>(p.bytes[yearAt + 1]) << 8);
    std::snprintf(buf, sizeof buf, "%04u/%02u/%02u", year, static_cast<unsigned>(p.bytes[monthAt]),
                  static_cast<unsigned>(p.bytes[dayAt]));
    return buf;
}

std::string mfgDate(const PageCopy& p)
{
    return pageDate(p, offsetof(MPI3_MAN_PAGE0, MfgDay), offsetof(MPI3_MAN_PAGE0, MfgMonth),
                    offsetof(MPI3_MAN_PAGE0, MfgYear));
}

// The printable form of the serial number (others as blanks, at most 32).
std::string printableSerial(const ZR8_CTRL_STATIC_INFO& st)
{
    // The buffer is zeroed and larger than the 32 characters passed, which leaves room for the
    // terminator that the conversion to std::string relies on; the serial number field itself need
    // not be terminated.
    char buf[37] = {};
    handleUT8CharArray(reinterpret_cast<const char*>(st.serialNumber), 32, buf, 0);
    return buf;
}

// The format must contain exactly one unsigned long long conversion, because that is the single
// argument supplied. The callers choose the letter case: 0x5000ab becomes "0x5000ab" with "0x%llx"
// and "0X5000AB" with "0X%llX". Leading zeros are not printed.
std::string sasText(const char* format, U64 sas)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, format, static_cast<unsigned long long>(sas));
    return buf;
}

// Writes the controller-time key of a time stamp read; false when the read
// failed.
int writeControllerTime(CtrlDataManager& dm, json::Object& obj)
{
    U64 ts = 0;
    const int status = dm.getIOCTimestamp(&ts);
    // A nonzero status leaves the object without either time key and goes back to the caller.
    // readBasicCtrlInfo ignores it, while getBasics keeps it as its result unless the host
    // information is read afterwards.
    if (status != 0)
        return status;
    DEBUG_LOG(3, "CtrlDataManager - IOCTimestamp:%llu", static_cast<unsigned long long>(ts));
    std::string text;
    // The return value selects the key and the text is used either way: true means the stamp
    // counts from boot, false that it was turned into a calendar time. One of the two keys is
    // written, never both.
    if (CtrlDataManager::firmwareTimeText(ts, CtrlDataManager::FwTimeForm::Display, text))
        obj["Controller Time(Milliseconds after boot)"] = json::String(text);
    else
        obj["Controller Time(LocalTime yyyy/mm/dd hh:mm:sec)"] = json::String(text);
    return 0;
}

void writeSystemTime(json::Object& obj)
{
    time_t now = std::time(nullptr);
    const struct tm* t = CtrlDataManager::getDstAdjustedLocalTime(&now);
    char buf[64];
    // The buffer is filled just when a broken-down time came back, and the null test is repeated
    // below so that an unfilled buffer is never read. tm_year counts from 1900 and tm_mon from 0,
    // so 124 and 2 print as "2024/03".
    if (t)
        std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", t->tm_year + 1900, t->tm_mon + 1,
                      t->tm_mday, t->tm_hour, t->tm_min, t->tm_sec);
    obj["System Time(LocalTime yyyy/mm/dd hh:mm:sec)"] = json::String(t ? buf : "Unknown");
}

// The personality name, "Unknown" when the read fails; the read's status.
int personalityName(CtrlDataManager& dm, std::string& name)
{
    U8 id = 255;
    char buf[64] = {};
    // The numeric id is required by the call but dropped here; callers need the name alone. The
    // name is assigned on both outcomes, so a caller may ignore the status and still write the
    // key.
    const int status = dm.getCurrentPersonality(&id, buf);
    name = status == 0 ? buf : "Unknown";
    return status;
}

// The host information of the controller (read once per run); its status.
int readHostInfo(CtrlDataManager& dm, ZR8_HOST_INFO& out)
{
    // Cleared first so that the caller's structure has defined contents even when nothing is
    // copied into it. On success it receives its own copy and does not depend on how long the
    // source pointer stays valid.
    std::memset(&out, 0, sizeof out);
    const ZR8_HOST_INFO* h = nullptr;
    const int status = dm.getHostInformation(&h);
    if (status == 0 && h)
        out = *h;
    return status;
}

// "PCI Slot Number": "N/A" for 0xFFFF, "Embedded" for 0, else the number;
// with segments ("%04d:%04d" of segment and slot) for a numbered slot.
void writePciSlot(const ZR8_HOST_INFO& h, bool withSegment, json::Object& obj)
{
    // The two special values are tested before the segment, so a segment is never shown with "N/A"
    // or "Embedded".
    if (h.pciSlotNumber == 0xFFFF) {
        obj["PCI Slot Number"] = json::String("N/A");
    } else if (h.pciSlotNumber == 0) {
        obj["PCI Slot Number"] = json::String("Embedded");
    } else if (withSegment && h.supportpciSegment != 0) {
        // Segment 1 with slot 5 gives the string "0001:0005". The branch below writes a JSON
        // number instead, so the type of this key depends on the caller's choice and on whether
        // the host reports segment support.
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d:%04d", h.pciSegment, h.pciSlotNumber);
        obj["PCI Slot Number"] = json::String(buf);
    } else {
        obj["PCI Slot Number"] = json::Number(static_cast<int64_t>(h.pciSlotNumber));
    }
}

// The capability counts when the value copy and the populated copy both have it set. Both pointers
// are dereferenced unchecked, so getZrCtrlInfo must have succeeded beforehand, as it has in both
// callers.
bool bothHostInfo(const CtrlDataManager& dm)
{
    return dm.m_zrStaticCtrlInfo_->adapterOperations.supportHostInfo() &&
           dm.m_zrPopulatedStaticCtrlInfo_->adapterOperations.supportHostInfo();
}

// "%02d.%02d.%02d.%02d" of a security version, major first.
std::string securityVersion(const ZL8_VERSION_UNION& v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%02d.%02d", v.s.major, v.s.minor, v.s.unit, v.s.dev);
    return buf;
}

// "%02X.%02X.%02X.%02X" of NvdataVersionPersistent, most significant first.
std::string nvdataVersion(const PageCopy& p)
{
    const size_t at = offsetof(MPI3_IO_UNIT_PAGE0, NvdataVersionPersistent);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02X.%02X.%02X.%02X", p.bytes[at + 3], p.bytes[at + 2], p.bytes[at + 1],
                  p.bytes[at]);
    return buf;
}

} // namespace

int readShowPage(CtrlDataManager& dm, U8 number, U8 type, U32 address, std::vector<U8>* bytes)
{
    // Cleared before the read so that a failed call cannot leave an earlier page's bytes in the
    // caller's vector.
    bytes->clear();
    U8* page = nullptr;
    U16 length = 0;
    const int status = dm.GetConfigPageByPagenum(number, MPI3_CONFIG_ACTION_READ_CURRENT, type, &page, length, address);
    if (status == 0 && page)
        bytes->assign(page, page + length);
    // The page buffer belongs to this function once the call returns. It is released whatever the
    // status was, and deleting a null pointer does nothing, so no separate failure path is needed.
    delete[] page;
    return status;
}

// The manifest's components that lie wholly inside the buffer the adapter
// returned (1,024 bytes, or exactly the list's size when larger).
std::vector<ZL8_FLASH_COMPONENT_INFO_T> manifestComponents(const ZL8_CI_MANIFEST_DETAILS_T* m)
{
    std::vector<ZL8_FLASH_COMPONENT_INFO_T> out;
    // A missing manifest yields an empty list, not an error.
    if (!m)
        return out;
    const size_t listAt = offsetof(ZL8_CI_MANIFEST_DETAILS_T, zl8FlashCompInfoList);
    ZR8_ARRAY_HEADER h;
    // The header is copied out rather than read through a cast pointer, which avoids any
    // assumption about the alignment of the list inside the manifest.
    std::memcpy(&h, reinterpret_cast<const U8*>(m) + listAt, sizeof h);
    const size_t needed = listAt + ZR8_ARRAY_HEADER_BYTES + static_cast<size_t>(h.availableNumberOfElements) * 248;
    // Reconstructs the size of the buffer, since the pointer carries none. If the list needs 600
    // bytes the limit is 1,024; if it needs 1,500 the limit is 1,500. This must stay in step with
    // how the adapter allocates the buffer, because the bounds check below depends on it.
    const size_t bytes = needed > 1024 ? needed : 1024;
    const ZrArrayView view(reinterpret_cast<const U8*>(m) + listAt, bytes - listAt);
    for (U32 i = 0; i < view.count(); ++i) {
        // The end of element i is measured from the start of the manifest, like the limit it is
        // compared with. The step between elements is the stride the view reports, while the
        // length read is this program's own structure size, and the two may differ.
        const size_t end = listAt + ZR8_ARRAY_HEADER_BYTES + static_cast<size_t>(i) * view.stride() +
                           sizeof(ZL8_FLASH_COMPONENT_INFO_T);
        // Later elements start no earlier than this one, so once one does not fit the loop can
        // stop.
        if (end > bytes)
            break;
        ZL8_FLASH_COMPONENT_INFO_T c;
        view.read(i, c);
        out.push_back(c);
    }
    return out;
}

std::string componentSecurityVersion(const ZL8_FLASH_COMPONENT_INFO_T& c)
{
    return securityVersion(c.securityVersion);
}

// After the cached controller information is available, a failed read leaves out its key or
// substitutes a text and the block continues. The returned status is that of the personality read,
// or of the host information read when both copies support it; failures of the page, manifest,
// driver, SAS address and time steps are not returned.
int CtrlDataManager::readBasicCtrlInfo(json::Object& ctrlInfoJson)
{
    DEBUG_LOG(3, "CtrlDataManager::readBasicCtrlInfo Entering");
    int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    const PageCopy page0 = readPage0(*this);
    if (page0.held())
        writePage0Texts(page0, ctrlInfoJson);
    ctrlInfoJson["Package Version"] = json::String(fieldText(m_zrDynamicCtrlInfo_->packageVersion, 128));
    if (getFlashComponentVersionInfo() == 0 && compPackageManifestInfo) {
        for (const ZL8_FLASH_COMPONENT_INFO_T& c : manifestComponents(compPackageManifestInfo.get())) {
            // Compares three characters, so any component whose name begins with "APP" qualifies.
            // The loop does not stop at the first match: if there are several, the last one's
            // versions remain.
            if (std::strncmp(c.name, "APP", 3) != 0)
                continue;
            ctrlInfoJson["Firmware Version"] = json::String(fieldText(c.buildVersion, sizeof c.buildVersion));
            ctrlInfoJson["Firmware Security Version Number"] = json::String(securityVersion(c.securityVersion));
        }
    }
    const PageCopy io0 = readPage(*this, 0, MPI3_CONFIG_PAGETYPE_IO_UNIT, sizeof(MPI3_IO_UNIT_PAGE0));
    if (io0.held())
        ctrlInfoJson["NVDATA Version"] = json::String(nvdataVersion(io0));
    // The driver details are taken from what the object already holds; nothing is fetched here.
    // Without them, or with an empty first character, the key concerned is left out.
    if (driverVersion) {
        const ZL8_DRIVER_VERSION_T* d = driverVersion.get();
        if (d->driverName[0] != 0)
            ctrlInfoJson["Driver Name"] = json::String(fieldText(d->driverName, sizeof d->driverName));
        if (d->driverVersion[0] != 0)
            ctrlInfoJson["Driver Version"] = json::String(fieldText(d->driverVersion, sizeof d->driverVersion));
    }
    U64 sas = 0;
    // The populated copy decides whether the address was reported, so an address whose populated
    // field is 0 is not shown even if the read succeeded.
    if (getCtrlSASAddress(&sas) == 0 && m_zrPopulatedStaticCtrlInfo_->sasAddr != 0)
        ctrlInfoJson["SAS Address"] = json::String(sasText("0x%llx", sas));
    ctrlInfoJson["Serial Number"] =
        json::String(m_zrStaticCtrlInfo_->serialNumber[0] != 0 ? printableSerial(*m_zrStaticCtrlInfo_) : "Unavailable");
    writeControllerTime(*this, ctrlInfoJson);
    writeSystemTime(ctrlInfoJson);
    // Unlike the page-0 texts, this key is written without a held page too, with an empty value.
    ctrlInfoJson["Board Mfg Date(yyyy/mm/dd)"] = json::String(page0.held() ? mfgDate(page0) : "");
    std::string name;
    status = personalityName(*this, name);
    ctrlInfoJson["Controller Personality"] = json::String(name);
    // The same object is passed for both destinations, so whatever the bus reader writes to either
    // ends up at the top level of this block.
    readCtrlBus(ctrlInfoJson, ctrlInfoJson);
    if (m_zrStaticCtrlInfo_->adapterOperations.supportPlatformSecurity() &&
        m_zrPopulatedStaticCtrlInfo_->adapterOperations.supportPlatformSecurity())
        getPlatformSecurityInfo(ctrlInfoJson, false);
    if (bothHostInfo(*this)) {
        DEBUG_LOG(3, "CtrlDataManager::getSecureEKMSDetails - reading host information");
        ZR8_HOST_INFO h;
        status = readHostInfo(*this, h);
        if (status == 0)
            writePciSlot(h, true, ctrlInfoJson);
    }
    DEBUG_LOG(3, "CtrlDataManager::readBasicCtrlInfo Exiting retCode:0x%X", static_cast<U32>(status));
    return status;
}

// Builds one row of the system listing, so it favours placeholders over errors. After the first
// check only a missing ConfigDataManager ends it early, with -1 and the keys up to "PD(s)" already
// written.
int CtrlDataManager::getCtrlSummary(json::Object& ctrlSummary)
{
    DEBUG_LOG(3, "CtrlDataManager::getCtrlSummary Entering");
    const int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    Controller* ctrl = getController();
    const int displayId = ctrl && ctrl->getControllerId() ? ctrl->getControllerId()->getDisplayId() : 0;
    VolumeDataManager::getInstance(ctrl);
    ctrlSummary["Ctrl"] = json::Number(static_cast<int64_t>(displayId));
    const PageCopy page0 = readPage0(*this);
    // Two different substitutes: "-" when the page could not be read, "Unavailable" when it was
    // read but the name is empty.
    ctrlSummary["ProductName"] = json::String(
        page0.held() ? textOrUnavailable(page0.field(offsetof(MPI3_MAN_PAGE0, ProductName), 256)) : "-");
    U64 sas = 0;
    const bool sasShown = getCtrlSASAddress(&sas) == 0 && m_zrPopulatedStaticCtrlInfo_->sasAddr != 0;
    ctrlSummary["SASAddress"] = json::String(sasShown ? sasText("0X%llX", sas) : "-");
    std::string name;
    personalityName(*this, name);
    ctrlSummary["Personality"] = json::String(name);
    // The status call takes a list for its reasons; the row has no room for them, so they are
    // discarded.
    ArrayList<std::string> reasons(4);
    U8 rating = 255;
    const int rated = getControllerStatus(&rating, &reasons);
    // A null text, whether from a failed call or a rating without a name, becomes "Unknown" below.
    const char* ratingText = rated == 0 ? ctrlRatingText(rating) : nullptr;
    ctrlSummary["Status"] = json::String(ratingText ? ratingText : "Unknown");
    U16 pds = 0;
    // A failed count shows as 0 here, whereas the virtual drive counts below show "-".
    ctrlSummary["PD(s)"] = json::Number(static_cast<int64_t>(getPdCount(&pds) == 0 ? pds : 0));
    if (!ConfigDataManager::getInstance(ctrl))
        return -1;
    CtrlStatusLists lists;
    const int refreshed = refreshCtrlStatusLists(ctrl, &lists);
    // A populated maxLDs of 0: the firmware supports no virtual drives.
    const bool noVds = m_zrPopulatedStaticCtrlInfo_->supportedFWConfig.maxLDs != 0 &&
                       m_zrStaticCtrlInfo_->supportedFWConfig.maxLDs == 0;
    // With a populated maxLDs of 0 the limit counts as not reported, so the drives are still
    // counted; dashes appear when the limit is reported as 0 or the refresh failed.
    if (refreshed != 0 || noVds) {
        ctrlSummary["VD(s)"] = json::String("-");
        ctrlSummary["VNOpt"] = json::String("-");
    } else {
        U16 vds = 0, nonOpt = 0;
        if (getVdCount(&vds) == 0)
            ctrlSummary["VD(s)"] = json::Number(static_cast<int64_t>(vds));
        else
            ctrlSummary["VD(s)"] = json::String("-");
        // Handled separately from the total, so one count can show a number while the other shows
        // "-".
        if (ctrlNonOptimalVdCount(ctrl, &nonOpt) == 0)
            ctrlSummary["VNOpt"] = json::Number(static_cast<int64_t>(nonOpt));
        else
            ctrlSummary["VNOpt"] = json::String("-");
    }
    // Stays "Unavailable" unless both copies report an energy pack. A pack that is present but
    // whose status cannot be read becomes "Unknown" instead.
    const char* epack = "Unavailable";
    if (m_zrStaticCtrlInfo_->hwPresent.energyPack() && m_zrPopulatedStaticCtrlInfo_->hwPresent.energyPack()) {
        if (getEPackStatus() != 0 || !ePackStatus) {
            epack = "Unknown";
        } else {
            const ZR8_ENERGY_PACK_STATUS* st = ePackStatus.get();
            // The error mask is tested first, so it wins when both apply: status 0x5 with error
            // mask 0x4 and warning mask 0x1 gives "Critical". Status bits outside both masks still
            // count as "Optimal".
            epack = (st->fwStatus & st->fwStatusErrorMask)     ? "Critical"
                    : (st->fwStatus & st->fwStatusWarningMask) ? "Warning"
                                                               : "Optimal";
        }
    }
    ctrlSummary["EPack"] = json::String(epack);
    // The key exists only while this flag is set; with it set, a controller lacking the feature
    // gets "N" rather than no entry.
    if (isAnyMFCtrlPresent) {
        const bool mf = m_zrStaticCtrlInfo_->adapterOperations.supportMultiFunction() &&
                        m_zrPopulatedStaticCtrlInfo_->adapterOperations.supportMultiFunction();
        ctrlSummary["MF"] = json::String(mf ? "Y" : "N");
    }
    ctrlSummary["SerialNumber"] =
        json::String(m_zrStaticCtrlInfo_->serialNumber[0] != 0 ? printableSerial(*m_zrStaticCtrlInfo_) : "-");
    DEBUG_LOG(3, "CtrlDataManager::getCtrlSummary Exiting retCode:0");
    return 0;
}

// Each step overwrites result, so the value returned is that of the last one run: the host
// information read when both copies support it, otherwise the controller time read. Page and SAS
// address failures show up just as absent keys.
int CtrlDataManager::getBasics(json::Object& objBasic)
{
    DEBUG_LOG(3, "CtrlDataManager::getBasics Entering");
    int result = getZrCtrlInfo(false);
    if (result != 0)
        return result;
    DEBUG_LOG(3, "CtrlDataManager::getBasics - Reading MPI3_MAN_PAGE0");
    const PageCopy page0 = readPage0(*this);
    result = page0.status;
    DEBUG_LOG(3, "CtrlDataManager::getBasics - MPI3_MAN_PAGE0 read retCode:%d", page0.status);
    if (page0.held()) {
        writePage0Texts(page0, objBasic);
        objBasic["Board Mfg Date(yyyy/mm/dd)"] = json::String(mfgDate(page0));
        // Rework date: day at 164, month at 165, year at 166.
        objBasic["Board Rework Date(yyyy/mm/dd)"] = json::String(pageDate(page0, 164, 165, 166));
    }
    const PageCopy page2 = readPage(*this, 2, MPI3_CONFIG_PAGETYPE_MANUFACTURING, sizeof(MPI3_MAN_PAGE2));
    result = page2.status;
    DEBUG_LOG(3, "CtrlDataManager::getBasics - MPI3_MAN_PAGE2 read retCode:%d", page2.status);
    if (page2.held()) {
        // Bit 0 of the Flags byte says whether the custom serial number is valid; without it the
        // field's contents are not shown.
        const bool valid = page2.bytes[offsetof(MPI3_MAN_PAGE2, Flags)] & 0x01;
        objBasic["Custom Serial Number"] =
            json::String(valid ? page2.field(offsetof(MPI3_MAN_PAGE2, OEMBoardTracerNumber), 32) : "Unavailable");
    }
    U64 sas = 0;
    result = getCtrlSASAddress(&sas);
    if (result == 0 && m_zrPopulatedStaticCtrlInfo_->sasAddr != 0)
        objBasic["SAS Address"] = json::String(sasText("0x%llx", sas));
    // Stricter than the other two blocks, which look at the value copy alone: here the populated
    // copy must also have a nonzero first byte.
    const bool serial = m_zrStaticCtrlInfo_->serialNumber[0] != 0 && m_zrPopulatedStaticCtrlInfo_->serialNumber[0] != 0;
    objBasic["Serial Number"] = json::String(serial ? printableSerial(*m_zrStaticCtrlInfo_) : "Unavailable");
    result = writeControllerTime(*this, objBasic);
    writeSystemTime(objBasic);
    objBasic["OEM"] = json::String(oemName(m_zrStaticCtrlInfo_->oem));
    objBasic["SubOEMID"] = json::Number(static_cast<int64_t>(m_zrStaticCtrlInfo_->subOem));
    if (bothHostInfo(*this)) {
        DEBUG_LOG(3, "CtrlDataManager::getBasics - reading host info to get PCI Slot Num");
        ZR8_HOST_INFO h;
        result = readHostInfo(*this, h);
        // Passing false leaves the segment out, so a numbered slot is a plain JSON number in this
        // section, even where the basic block would print segment and slot.
        if (result == 0)
            writePciSlot(h, false, objBasic);
    }
    DEBUG_LOG(3, "CtrlDataManager::getBasics Exiting retCode:0x%X", static_cast<U32>(result));
    return result;
}

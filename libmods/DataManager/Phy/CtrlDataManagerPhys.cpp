// CtrlDataManager: the controller's own SAS phys and PCIe lanes. The two
// connection arrays are read once per run; the phy show and the error
// counters select phys the same way (all, or the typed numbers in command
// order, duplicates kept).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/DataManager/Phy/PhyTextTable.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ArrayWalk.h"

namespace {

// Loads the controller's SAS phy and PCIe lane connections on first use and answers lookups,
// listings, error counters and speed conversions from them. The getters for the two arrays come
// first in each path: lookups call them on their own, and the read functions call them up front so
// that a failure ends with its status. The read functions then turn the command into a
// PhySelection and walk the whole array or the typed numbers, passing each entry to a lambda that
// adds a JSON row. Counters are not kept but read afresh from the firmware. A last function sends
// a new link speed.
constexpr U8 kNoLink = 255;
constexpr U8 kProfileWithoutLinks = 3;
// The page needs at least 158 bytes for this offset to exist; readSASPhyInfo tests that before
// using it.
constexpr U32 kProfileIdentifierOffset = 157;
// Combined by OR with a link number to address a counter page: link 2 gives 0x10000002.
constexpr U32 kPcieLinkPageAddress = 0x10000000u;
const char kCli[] = "CLI";

json::String text(const std::string& s) { return json::String(s); }
json::Number num(int64_t v) { return json::Number(v); }

// Turns a null array into an empty view, so that a successful answer without an array lists
// nothing.
template <typename A>
ZrArrayView viewOf(const A* arr)
{
    if (!arr)
        return ZrArrayView(nullptr, 0);
    return recordView(arr);
}

// The phys a command names: all, or the numbers as typed (16 bits).
struct PhySelection {
    // While this is true, numbers stays empty and must not be read as "no phys".
    bool all = true;
    std::vector<U16> numbers;
};

PhySelection selectPhys(KeyValueAdapter& attributes)
{
    PhySelection sel;
    const unsigned n = attributes.count(TOKEN_OBJ_PHY);
    // A command that names no phy means all of them, just like the word "all" in first place.
    if (n == 0)
        return sel;
    KeyValue* first = attributes.get(TOKEN_OBJ_PHY, 0);
    if (first && static_cast<unsigned short>(*first) == TOKEN_OBJ_ALL)
        return sel;
    sel.all = false;
    // Numbers keep their 16 bits here; whether they fit a phy number is judged later in
    // forEachNamed, which can then show the number as typed in the failure row.
    for (unsigned i = 0; i < n; ++i)
        if (KeyValue* kv = attributes.get(TOKEN_OBJ_PHY, i))
            sel.numbers.push_back(static_cast<unsigned short>(*kv));
    return sel;
}

// A typed number names a phy only below 256 (the firmware's numbers are
// 8 bits; a larger number never stands for its low byte).
bool namesPhy(U16 number) { return number <= 0xFF; }

std::string message(int id) { return cliMessageText(id); }

// Every entry of a connection array, in the firmware's order.
template <typename Entry, typename A, typename Visit>
void forEachEntry(const A* arr, Visit visit)
{
    ZrArrayView v = viewOf(arr);
    for (U32 i = 0; i < v.count(); ++i) {
        // The visitor gets a reference to a local copy, valid only during the call.
        Entry e;
        v.read(i, e);
        visit(e);
    }
}

// The typed numbers in command order: a phy the controller has is visited,
// any other number gets a failure row with the given message.
template <typename Entry, typename Visit>
void forEachNamed(CtrlDataManager& m, bool (CtrlDataManager::*find)(U8, Entry*), const std::vector<U16>& numbers,
                  int invalidMessage, json::Array& failures, Visit visit)
{
    for (U16 n : numbers) {
        Entry e;
        // namesPhy must come before the cast: 261 would otherwise be cut to 5 and report another
        // phy. The lookup fills e, so visit runs only after it succeeds.
        if (namesPhy(n) && (m.*find)(static_cast<U8>(n), &e)) {
            visit(e);
        } else {
            json::Object row;
            m.formPhyShowOpStat(-1, n, message(invalidMessage), row, kCli);
            failures.Insert(row);
        }
    }
}

// Writes at most 16 bytes including the terminator, so buf must have room for 16 and longer texts
// are cut to 15 characters. A code without a row gives "-".
template <size_t N>
void speedText(const phytext::SpeedRow (&rows)[N], U8 code, char* buf)
{
    const char* t = "-";
    for (const phytext::SpeedRow& r : rows)
        if (r.code == code)
            t = r.shown;
    std::snprintf(buf, 16, "%s", t);
}

// The texts of the set bits 0x01..0x80 of a speed mask joined by ","; "-"
// when none has a text.
template <size_t N>
std::string supportedSpeeds(const phytext::SpeedRow (&rows)[N], U16 mask)
{
    std::string out;
    // Row codes are compared with the bit's value, not its position: a mask of 0x0C looks for the
    // rows with code 0x04 and then 0x08. The output therefore runs from low to high bit whatever
    // the order of the table, and bits above 0x80 are ignored.
    for (U32 bit = 0x01; bit <= 0x80; bit <<= 1) {
        if (!(mask & bit))
            continue;
        for (const phytext::SpeedRow& r : rows) {
            if (r.code == bit) {
                if (!out.empty())
                    out += ",";
                out += r.shown;
            }
        }
    }
    return out.empty() ? std::string("-") : out;
}

// Zero is shown as "-", other values in lower-case hex without padding, so 255 gives "0xff". The
// longest result, "0x" with 16 digits and the terminator, takes 19 of the 24 bytes.
std::string hexOrDash(U64 v)
{
    if (v == 0)
        return "-";
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(v));
    return buf;
}

// The device type table decides first. Only when it has no text are the protocol flags tried,
// where a row's code is a bit position in the raw word; the first set flag in table order wins,
// even if several are set.
std::string sasDeviceType(const ZR8_SAS_PHY_CONNECTION& p)
{
    const char* t = phytext::textOf(phytext::kSasDeviceTypes, p.attachedDevice.deviceType(), nullptr);
    if (t)
        return t;
    for (const phytext::CodeText& f : phytext::kSasProtocolFlags)
        if ((p.attachedDevice.raw >> f.code) & 1u)
            return f.text;
    return "-";
}

template <size_t N, size_t M>
void speedCode(const phytext::SpeedRow (&rows)[N], const phytext::SpeedAlias (&aliases)[M], const std::string& typed,
               U8& code)
{
    // 255 is the answer for text that matches nothing. The comparison is exact, letter case
    // included; rows without a typed form are passed over, and because the aliases are searched
    // last, an alias overrides a row with the same text.
    code = 255;
    for (const phytext::SpeedRow& r : rows)
        if (r.typed && typed == r.typed)
            code = r.code;
    for (const phytext::SpeedAlias& a : aliases)
        if (typed == a.typed)
            code = a.code;
}

// The first element of the array that `match` accepts, copied to out (which
// may be null); false when none does.
template <typename T, typename Match>
bool findConnection(const ZrArrayView& v, T* out, Match match)
{
    // Stops at the first match, so array order decides between several. Without a match, out keeps
    // whatever it held, and callers must not use it then.
    for (U32 i = 0; i < v.count(); ++i) {
        T e;
        v.read(i, e);
        if (match(e)) {
            if (out)
                *out = e;
            return true;
        }
    }
    return false;
}

} // namespace

// Asks the firmware only while no array is held. A failure is not remembered, so the next call
// tries again. A successful answer passes to the member; a failed call that still delivered an
// array has it released here.
int CtrlDataManager::getSASPhyInformation()
{
    if (m_sasPhyConnectionsArray)
        return 0;
    ZR8_SAS_PHY_CONNECTION_ARRAY* arr = nullptr;
    const int status = ZorLIBFacade::getInstance()->getSASPhyConnectionsInfo(getQuellonCtrlId(), &arr);
    if (status == 0)
        m_sasPhyConnectionsArray.adopt(arr);
    else if (arr)
        ZorLIBFacade::releaseAnswer(arr);
    DEBUG_LOG(3, "CtrlDataManager::getSASPhyInformation Exiting retCode:%d", status);
    return status;
}

// Works like getSASPhyInformation with an array of its own, so one can be loaded while the other
// is not.
int CtrlDataManager::getPCIeLaneInformation()
{
    if (m_pcieLaneConnectionsArray)
        return 0;
    ZR8_PCIE_LANE_CONNECTION_ARRAY* arr = nullptr;
    const int status = ZorLIBFacade::getInstance()->getPCIeLaneConnectionsInfo(getQuellonCtrlId(), &arr);
    if (status == 0)
        m_pcieLaneConnectionsArray.adopt(arr);
    else if (arr)
        ZorLIBFacade::releaseAnswer(arr);
    DEBUG_LOG(3, "CtrlDataManager::getPCIeLaneInformation Exiting retCode:%d", status);
    return status;
}

// Loads the array if needed, so callers need not do so first. A failed load also gives false; code
// that must tell it from an unknown phy calls getSASPhyInformation beforehand. phy may be null
// when only the answer matters.
bool CtrlDataManager::isSASPhyValid(U8 phyNumber, ZR8_SAS_PHY_CONNECTION* phy)
{
    if (getSASPhyInformation() != 0)
        return false;
    return findConnection(viewOf(m_sasPhyConnectionsArray.get()), phy,
                          [&](const ZR8_SAS_PHY_CONNECTION& e) { return e.phyNumber == phyNumber; });
}

bool CtrlDataManager::isPCIeLaneValid(U8 laneNumber, ZR8_PCIE_LANE_CONNECTION* lane)
{
    if (getPCIeLaneInformation() != 0)
        return false;
    return findConnection(viewOf(m_pcieLaneConnectionsArray.get()), lane,
                          [&](const ZR8_PCIE_LANE_CONNECTION& e) { return e.phyNumber == laneNumber; });
}

// Several lanes can share a link; the one copied out is the first in the array, which
// readPCIePhyerrorcounters relies on.
bool CtrlDataManager::isPCIeLinkNumValid(U16 linkNumber, ZR8_PCIE_LANE_CONNECTION* lane)
{
    if (getPCIeLaneInformation() != 0)
        return false;
    return findConnection(viewOf(m_pcieLaneConnectionsArray.get()), lane,
                          [&](const ZR8_PCIE_LANE_CONNECTION& e) { return e.pcieLinkNumber == linkNumber; });
}

// Takes 16 bits so that a large number is refused and not cut to its low byte. A failed load looks
// the same as a phy without a lane: both give kNoLink.
U8 CtrlDataManager::getPCIeLinkNumForPhy(U16 phyNumber)
{
    ZR8_PCIE_LANE_CONNECTION lane;
    if (phyNumber > 0xFF || !isPCIeLaneValid(static_cast<U8>(phyNumber), &lane))
        return kNoLink;
    return lane.pcieLinkNumber;
}

// Appends each link number once, in the order of its first lane: lanes on links 0, 0, 1, 1, 0 add
// 0 and 1. Numbers already in the list count as seen, so a caller that wants only this
// controller's links passes an empty list.
int CtrlDataManager::createPCIeLinknumberList(ArrayList<unsigned char>* linkList)
{
    const int status = getPCIeLaneInformation();
    if (status != 0 || !linkList)
        return status;
    ZrArrayView v = viewOf(m_pcieLaneConnectionsArray.get());
    for (U32 i = 0; i < v.count(); ++i) {
        ZR8_PCIE_LANE_CONNECTION e;
        v.read(i, e);
        bool seen = false;
        for (U16 k = 0; k < linkList->getCount(); ++k)
            if ((*linkList)[k] == e.pcieLinkNumber)
                seen = true;
        if (!seen)
            linkList->add(e.pcieLinkNumber);
    }
    return 0;
}

// Appends the link's lanes in array order. An unknown link adds nothing and still returns 0, so
// the status does not tell whether the link exists.
int CtrlDataManager::getValidPhys(U8 linkNumber, ArrayList<unsigned char>* phyList)
{
    const int status = getPCIeLaneInformation();
    if (status != 0 || !phyList)
        return status;
    ZrArrayView v = viewOf(m_pcieLaneConnectionsArray.get());
    for (U32 i = 0; i < v.count(); ++i) {
        ZR8_PCIE_LANE_CONNECTION e;
        v.read(i, e);
        if (e.pcieLinkNumber == linkNumber)
            phyList->add(e.phyNumber);
    }
    return 0;
}

// A null buffer is ignored; any other must hold 16 bytes, the limit speedText writes to.
void CtrlDataManager::getSASSpeedStr(U8 speed, char* buf)
{
    if (buf)
        speedText(phytext::kSasSpeeds, speed, buf);
}

void CtrlDataManager::getPCIeSpeedStr(U8 speed, char* buf)
{
    if (buf)
        speedText(phytext::kPcieSpeeds, speed, buf);
}

// Fills one row of the phy show from a connection record. A null phy leaves the object as it was.
// The two numbers treat absence differently: an invalid port is shown as "-", while kNoLink leaves
// the LinkNum key out altogether.
void CtrlDataManager::formSASPhyObject(const ZR8_SAS_PHY_CONNECTION* phy, json::Object& object, U8 linkNumber)
{
    if (!phy)
        return;
    char speed[16];
    object["PhyNum"] = num(phy->phyNumber);
    if (phy->info.portNumberValid())
        object["PortNum"] = num(phy->sasPortNumber);
    else
        object["PortNum"] = text("-");
    if (linkNumber != kNoLink)
        object["LinkNum"] = num(linkNumber);
    object["State"] = text(phy->info.disabled() ? "Off" : "On");
    // One buffer serves all three speeds, because text() takes a std::string and so copies the
    // characters before the next call overwrites them.
    getSASSpeedStr(phy->currentSpeed, speed);
    object["NegSpeed"] = text(speed);
    getSASSpeedStr(phy->minLinkSpeed, speed);
    object["MinSpeed"] = text(speed);
    getSASSpeedStr(phy->maxLinkSpeed, speed);
    object["MaxSpeed"] = text(speed);
    object["SupportedSpeeds"] = text(supportedSpeeds(phytext::kSasSpeeds, phy->supportedLinkSpeed));
    bool found = false;
    char name[64];
    std::memset(name, 0, sizeof name);
    U8 location = 0, type = 0, id = 0;
    // The call fills several outputs, of which only the name is shown. The name counts only when
    // the call succeeded and found is set; otherwise the connector is "-".
    const int st = getReceptacleInfo(phy->receptacleIndex, &found, name, &location, &type, &id);
    object["ConnName"] = text(st == 0 && found ? std::string(name) : std::string("-"));
    object["SASAddress"] = text(hexOrDash(phy->attachedDevice.sasAddr));
    object["DevType"] = text(sasDeviceType(*phy));
}

// The lane counterpart of formSASPhyObject. The link number is a regular part of the row here, and
// the clock mode and WWID take the place of the SAS-specific fields.
void CtrlDataManager::formPCIeLaneObject(const ZR8_PCIE_LANE_CONNECTION* lane, json::Object& object)
{
    if (!lane)
        return;
    char speed[16];
    object["PhyNum"] = num(lane->phyNumber);
    object["LinkNum"] = num(lane->pcieLinkNumber);
    object["State"] = text(lane->info.disabled() ? "Off" : "On");
    getPCIeSpeedStr(lane->currentSpeed, speed);
    object["NegSpeed"] = text(speed);
    getPCIeSpeedStr(lane->maxLinkSpeed, speed);
    object["MaxSpeed"] = text(speed);
    object["SupportedSpeeds"] = text(supportedSpeeds(phytext::kPcieSpeeds, lane->supportedLinkSpeed));
    bool found = false;
    char name[64];
    std::memset(name, 0, sizeof name);
    U8 location = 0, type = 0, id = 0;
    const int st = getReceptacleInfo(lane->receptacleIndex, &found, name, &location, &type, &id);
    object["ConnName"] = text(st == 0 && found ? std::string(name) : std::string("-"));
    object["CurrClkMode"] = text(phytext::textOf(phytext::kClockModes, lane->info.currentClockMode(), "-"));
    object["WWID"] = text(hexOrDash(lane->attachedDevice.wwid));
    object["DevType"] = text(phytext::textOf(phytext::kPcieDeviceTypes, lane->attachedDevice.deviceType(), "-"));
}

// Gathers what the rows need, first whether link numbers apply and then the arrays, and only then
// builds rows. Unknown numbers go to failures and do not change the return value, which is 0 once
// the reads have succeeded.
int CtrlDataManager::readSASPhyInfo(KeyValueAdapter& attributes, json::Array& phys, json::Array& failures)
{
    DEBUG_LOG(3, "CtrlDataManager::readSASPhyInfo Entering");
    // Manufacturing page 0 tells whether the lanes carry link numbers; a
    // page that cannot be read only leaves the link numbers out.
    bool withLinks = false;
    U8* page = nullptr;
    if (getManufacturingPage(0, 2, MPI3_CONFIG_PAGETYPE_MANUFACTURING, &page, 0) == 0 && page) {
        U16 units = 0;
        std::memcpy(&units, page + 4, sizeof units);
        // The header counts 4-byte units: 39 units are 156 bytes and end before byte 157, 40 units
        // are 160 bytes and include it.
        if (static_cast<U32>(units) * 4u > kProfileIdentifierOffset)
            withLinks = page[kProfileIdentifierOffset] != kProfileWithoutLinks;
    }
    // Runs on every outcome, since a failed read may have delivered a buffer too; deleting null
    // does nothing.
    delete[] page;

    int status = getSASPhyInformation();
    if (status != 0)
        return status;
    if (withLinks) {
        status = getZrCtrlInfo(false);
        if (status != 0)
            return status;
        if (m_zrStaticCtrlInfo_ && m_zrStaticCtrlInfo_->adapterOperations.supportPCIeConfig()) {
            // Loading the lanes here lets a failure end the show with its status. Left to
            // getPCIeLinkNumForPhy, the same failure would only make the link numbers vanish from
            // the rows.
            status = getPCIeLaneInformation();
            if (status != 0)
                return status;
        }
    }
    auto add = [&](const ZR8_SAS_PHY_CONNECTION& e) {
        json::Object obj;
        // The link is looked up by phy number, taking the SAS phy and the PCIe lane of equal
        // number as one; a phy without such a lane gets kNoLink and thus no LinkNum.
        formSASPhyObject(&e, obj, withLinks ? getPCIeLinkNumForPhy(e.phyNumber) : kNoLink);
        phys.Insert(obj);
    };
    const PhySelection sel = selectPhys(attributes);
    if (sel.all)
        forEachEntry<ZR8_SAS_PHY_CONNECTION>(m_sasPhyConnectionsArray.get(), add);
    else
        forEachNamed(*this, &CtrlDataManager::isSASPhyValid, sel.numbers, CLI_SAS_PHY_NUMBER_INVALID, failures, add);
    DEBUG_LOG(3, "CtrlDataManager::readSASPhyInfo Exiting retCode:0");
    return 0;
}

// Needs no manufacturing page, as the lane records carry their link numbers themselves. Typed
// numbers that are no lane become failure rows and leave the result 0.
int CtrlDataManager::readPCIeLaneInfo(KeyValueAdapter& attributes, json::Array& lanes, json::Array& failures)
{
    const int status = getPCIeLaneInformation();
    if (status != 0)
        return status;
    auto add = [&](const ZR8_PCIE_LANE_CONNECTION& e) {
        json::Object obj;
        formPCIeLaneObject(&e, obj);
        lanes.Insert(obj);
    };
    const PhySelection sel = selectPhys(attributes);
    if (sel.all)
        forEachEntry<ZR8_PCIE_LANE_CONNECTION>(m_pcieLaneConnectionsArray.get(), add);
    else
        forEachNamed(*this, &CtrlDataManager::isPCIeLaneValid, sel.numbers, CLI_PCIE_PHY_NUMBER_INVALID, failures, add);
    return 0;
}

// The phy number is passed in because the caller has it from the connection record; the page
// supplies only the counters. A null page adds no keys.
void CtrlDataManager::formSASPhyerrcounterObject(U8 phyNumber, const MPI3_SAS_PHY_PAGE1* page, json::Object& object)
{
    if (!page)
        return;
    object["PhyNum"] = num(phyNumber);
    object["InvalDwdCnt"] = num(page->InvalidDwordCount);
    object["RungDispartyErrCnt"] = num(page->RunningDisparityErrorCount);
    object["LosOfDwrdSynCnt"] = num(page->LossDwordSynchCount);
    object["PhyResetPrbCnt"] = num(page->PhyResetProblemCount);
}

// These counters belong to a link, not to a lane, so the row is labelled with the link number.
void CtrlDataManager::formPCIePhyerrcounterObject(U8 linkNumber, const MPI3_PCIE_LINK_PAGE0* page,
                                                  json::Object& object)
{
    if (!page)
        return;
    object["LinkNum"] = num(linkNumber);
    object["RecErrCnt"] = num(page->ReceiverErrorCount);
    object["RecovCnt"] = num(page->RecoveryCount);
    object["CorrErrMsgCnt"] = num(page->CorrErrorMsgCount);
    object["NonFatalErrMsgCnt"] = num(page->NonFatalErrorMsgCount);
    object["FatalErrMsgCnt"] = num(page->FatalErrorMsgCount);
    object["NonFatalErrCnt"] = num(page->NonFatalErrorCount);
    object["FatalErrCnt"] = num(page->FatalErrorCount);
    object["BadDLLPCnt"] = num(page->BadDLLPCount);
    object["BadTLPCnt"] = num(page->BadTLPCount);
}

namespace {

// Reads one counter page afresh into `out`. A read that succeeds without a
// whole page (no page, or a shorter one) is a failure of its own (-1).
template <typename Page>
int readCounterPage(CtrlDataManager& m, U8 pageNumber, U8 pageType, U32 pageAddress, Page& out)
{
    // The page buffer is owned here and freed on all paths; the caller keeps only the copy in out.
    U8* data = nullptr;
    U16 bytes = 0;
    const int status = m.getConfigPageFresh(pageNumber, 2, pageType, &data, bytes, pageAddress);
    int result = status;
    if (status == 0) {
        // The length is checked against the whole structure, so counters are never taken from
        // beyond a short answer. out is written only in this case.
        if (data && bytes >= sizeof(Page))
            std::memcpy(&out, data, sizeof(Page));
        else
            result = -1;
    }
    delete[] data;
    return result;
}

} // namespace

// The failure row of a page read: the firmware's description, or the text
// of an answer without counters.
static void pageFailureRow(CtrlDataManager& m, int status, bool empty, U8 number, json::Object& row)
{
    std::string msg, errType;
    // An empty answer has no firmware status to describe, so the text comes from the tool's own
    // messages. The row's status is -1 in both cases; only message and type tell them apart.
    if (empty) {
        msg = cliMessageText(CLI_PHY_ERROR_COUNTERS_NOT_AVAILABLE);
        errType = kCli;
    } else {
        m.getfwerrordescription(status, msg, errType);
    }
    m.formPhyShowOpStat(-1, number, msg, row, errType);
}

// Hands the same report lambda to both walks, so all phys and typed phys are treated alike. The
// result is the status of the latest page read, and 0 if no page was read, for example when all
// the chosen phys are disabled.
int CtrlDataManager::readSASPhyerrorcounters(KeyValueAdapter& attributes, json::Array& counters,
                                             json::Array& failures)
{
    int status = getSASPhyInformation();
    if (status != 0)
        return status;
    int last = 0;
    auto report = [&](const ZR8_SAS_PHY_CONNECTION& e) {
        json::Object obj;
        // A disabled phy gets a failure row without a page read, so it leaves last untouched.
        if (e.info.disabled()) {
            formPhyShowOpStat(-1, e.phyNumber, message(CLI_SAS_PHY_DISABLED), obj, kCli);
            failures.Insert(obj);
            return;
        }
        MPI3_SAS_PHY_PAGE1 page;
        std::memset(&page, 0, sizeof page);
        int raw = 0;
        last = readCounterPage(*this, 1, MPI3_CONFIG_PAGETYPE_SAS_PHY, e.phyNumber, page);
        raw = last;
        if (raw != 0) {
            // readCounterPage uses -1 for an answer without a whole page, and that value selects
            // the "not available" text.
            pageFailureRow(*this, raw, raw == -1, e.phyNumber, obj);
            failures.Insert(obj);
            return;
        }
        formSASPhyerrcounterObject(e.phyNumber, &page, obj);
        counters.Insert(obj);
    };
    const PhySelection sel = selectPhys(attributes);
    if (sel.all)
        forEachEntry<ZR8_SAS_PHY_CONNECTION>(m_sasPhyConnectionsArray.get(), report);
    else
        forEachNamed(*this, &CtrlDataManager::isSASPhyValid, sel.numbers, CLI_SAS_PHY_NUMBER_INVALID, failures, report);
    return last;
}

// Counters are kept per link, so the two selections differ: typed lanes give a row each, while
// "all" gives a row per link. Typing two lanes of the same link reads that link's page twice and
// yields two rows with the same LinkNum.
int CtrlDataManager::readPCIePhyerrorcounters(KeyValueAdapter& attributes, json::Array& counters,
                                              json::Array& failures)
{
    int status = getPCIeLaneInformation();
    if (status != 0)
        return status;
    int last = 0;
    auto report = [&](const ZR8_PCIE_LANE_CONNECTION& e) {
        json::Object obj;
        if (e.info.disabled()) {
            formPhyShowOpStat(-1, e.phyNumber, message(CLI_PCIE_PHY_DISABLED), obj, kCli);
            failures.Insert(obj);
            return;
        }
        MPI3_PCIE_LINK_PAGE0 page;
        std::memset(&page, 0, sizeof page);
        // The page is addressed by the lane's link number, not by its phy number. Failure rows
        // below still name the phy, while counter rows name the link.
        last = readCounterPage(*this, 0, MPI3_CONFIG_PAGETYPE_PCIE_LINK, kPcieLinkPageAddress | e.pcieLinkNumber, page);
        if (last != 0) {
            pageFailureRow(*this, last, last == -1, e.phyNumber, obj);
            failures.Insert(obj);
            return;
        }
        formPCIePhyerrcounterObject(e.pcieLinkNumber, &page, obj);
        counters.Insert(obj);
    };
    const PhySelection sel = selectPhys(attributes);
    if (!sel.all) {
        forEachNamed(*this, &CtrlDataManager::isPCIeLaneValid, sel.numbers, CLI_PCIE_PHY_NUMBER_INVALID, failures, report);
        return last;
    }
    // The list starts empty, so it ends up with each link of the controller exactly once.
    ArrayList<unsigned char> links(4);
    status = createPCIeLinknumberList(&links);
    if (status != 0)
        return status;
    for (U16 k = 0; k < links.getCount(); ++k) {
        // Only the link's first lane in the array speaks for the link.
        ZR8_PCIE_LANE_CONNECTION first;
        // The first lane's record also supplies the disabled flag, so that lane's state decides
        // whether the link's counters are read.
        if (isPCIeLinkNumValid(links[k], &first))
            report(first);
    }
    return last;
}

// Sets code to 255 when the text is neither a speed of the table nor an alias; callers must test
// for that, as there is no status.
void CtrlDataManager::getSASPhyLinkspeedVal(const std::string& speed, U8& code)
{
    speedCode(phytext::kSasSpeeds, phytext::kSasSpeedAliases, speed, code);
}

void CtrlDataManager::getPCIePhyLanespeedVal(const std::string& speed, U8& code)
{
    // PCIe speeds have no aliases, but speedCode takes an array by reference and C++ has no arrays
    // of length zero, so one row with the "unknown" code 255 is passed.
    static const phytext::SpeedAlias kNone[] = {{"", 255}};
    speedCode(phytext::kPcieSpeeds, kNone, speed, code);
    if (speed.empty())
        code = 255;
}

// Sends a new maximum speed for one link. Neither argument is checked here, so the caller must
// already have settled that the link exists and that the code is not the 255 of an unrecognised
// text.
int CtrlDataManager::setPCIeLinkSpeed(U8 linkNumber, U8 speedCode)
{
    int status = 0;
    // The controller information is needed for the reference that goes into the mailbox, so it is
    // fetched if no earlier call has done so.
    if (!m_zrStaticCtrlInfo_) {
        status = getZrCtrlInfo(false);
        if (status != 0)
            return status;
    }
    OwnedRecord<ZR8_PCIE_LINK_SPEED_CONTROL_ARRAY> arr;
    ZR8_PCIE_LINK_SPEED_CONTROL_ARRAY* a = arr.create(sizeof(ZR8_PCIE_LINK_SPEED_CONTROL_ARRAY));
    // The request is an array of exactly one element; both counts and the element size have to
    // describe the single entry filled in below.
    a->arrayHeader.availableNumberOfElements = 1;
    a->arrayHeader.numberOfArrayElements = 1;
    a->arrayHeader.sizeOfEachElementInBytes = sizeof(ZR8_PCIE_LINK_SPEED_CONTROL);
    a->_pcieLinkSpeedControlArray.pcieLinkNumber = linkNumber;
    a->_pcieLinkSpeedControlArray.maxLinkSpeed = speedCode;
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    // Word 0 of the mailbox names the controller; the memset before it leaves the other words
    // zero.
    mbox.w[0] = m_zrStaticCtrlInfo_->ref.ref;
    status = ZorLIBFacade::getInstance()->setPCIeLanespeedControl(getQuellonCtrlId(), mbox, a);
    DEBUG_LOG(3, "CtrlDataManager::setPCIeLinkSpeed link:%u speed:%u Exiting retCode:%d", linkNumber, speedCode,
              status);
    return status;
}

// CtrlDataManager: switching the controller's SAS phys and PCIe lanes on and
// off through the phy-disable flags of SAS and PCIe IO unit page 1. Named
// PCIe lanes (and named SAS phys of a controller with PCIe links) change
// only as whole links.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "wire/ArrayWalk.h"

namespace {

// Switches phys on or off by reading a configuration page into a PageImage, changing the disable
// bit of the chosen phy entries and writing the same image back. Both setters load the connection
// array and the pages first and then branch. An "all" request edits the eligible entries and
// writes once; typed numbers pass through completeLinks, which separates whole links from strays,
// except for SAS phys when isPCIedisabled says there are no links to respect. Outcomes become JSON
// rows in the success or the failure array. Writes go to the current page only; the persistent SAS
// page is just consulted.
constexpr U8 kNoPort = 255;
// Stands in the phy column of the single row that reports an "all" request.
constexpr U8 kAllPhys = 255;
constexpr U8 kActionReadCurrent = 2;
constexpr U8 kActionWriteCurrent = 3;
constexpr U8 kActionReadPersistent = 4;
constexpr U8 kPhyDisabled = 0x08;
constexpr U8 kHostPhy = 0x01;
// SAS and PCIe IO unit page 1 are walked with the same layout: the phy count is the byte at 16,
// the entries start at byte 20 and take 12 bytes each.
constexpr U32 kIoUnit1PhyData = 20;
constexpr U32 kIoUnit1PhyBytes = 12;
// PCIe IO unit page 0 has its own layout: the phy count is the byte at 12, the entries start at
// byte 16 and take 16 bytes each.
constexpr U32 kPcieIoUnit0PhyData = 16;
constexpr U32 kPcieIoUnit0PhyBytes = 16;
// A page must be at least 158 bytes long to have this byte, so the size is tested before it is
// read.
constexpr U32 kProfileIdentifierOffset = 157;
const char kCli[] = "CLI";

// One configuration page as read, with its length from its own header.
struct PageImage {
    std::vector<U8> bytes;
    // Page length in 4-byte units, copied from bytes 4 and 5 of the header; 0 when the image is
    // too short to hold them. memcpy avoids a misaligned 16-bit read.
    U16 units() const
    {
        U16 u = 0;
        if (bytes.size() >= 6)
            std::memcpy(&u, bytes.data() + 4, sizeof u);
        return u;
    }
    // The PhyFlags byte of phy i of an IO unit page, or null when the page
    // has no such entry.
    U8* phyFlags(U32 i, U32 first, U32 stride, U32 countAt)
    {
        // countAt is the offset of the page's own phy count. Its presence is checked first,
        // because an image that was never filled has no bytes at all.
        if (bytes.size() <= countAt || i >= bytes[countAt])
            return nullptr;
        // The flags are the third byte of an entry. For phy 3 of an IO unit page 1 that is 20 + 3
        // * 12 + 2 = 58; for phy 3 of PCIe IO unit page 0 it is 16 + 3 * 16 + 2 = 66. The result
        // points into the image, so it holds only until bytes is reassigned, and an entry cut off
        // by the page's end gives null.
        const size_t at = first + static_cast<size_t>(i) * stride + 2;
        return at < bytes.size() ? &bytes[at] : nullptr;
    }
};

// Reads a page; a read that hands out no page is a failure (-1).
int readPage(CtrlDataManager& m, U8 number, U8 action, U8 type, PageImage& out)
{
    // The buffer handed out belongs to this function and is freed on each path, including a failed
    // read that still delivered one.
    U8* data = nullptr;
    const int status = m.getManufacturingPage(number, action, type, &data, 0);
    if (status != 0) {
        delete[] data;
        return status;
    }
    if (!data)
        return -1;
    U16 units = 0;
    std::memcpy(&units, data + 4, sizeof units);
    // The header counts 4-byte units, so a value of 65 copies 260 bytes. The copy lets the raw
    // buffer go at once.
    out.bytes.assign(data, data + static_cast<size_t>(units) * 4u);
    delete[] data;
    // Fewer than 8 bytes cannot hold a header, so such a page counts as a failed read.
    return out.bytes.size() < 8 ? -1 : 0;
}

// Sends the image back with the length from its own header, so an edit must leave the header bytes
// and the size of the image as they were read.
int writePage(CtrlDataManager& m, U8 number, U8 type, PageImage& page)
{
    return m.writeMfgConfigPageData(number, kActionWriteCurrent, type, page.units(), page.bytes.data());
}

// Changes only bit 0x08 and keeps the others: 0x01 becomes 0x09 when switched off and returns to
// 0x01 when switched on. Null is accepted, so a result of phyFlags can be passed straight in and a
// phy without an entry is skipped.
void setDisabled(U8* flags, bool off)
{
    if (!flags)
        return;
    *flags = off ? static_cast<U8>(*flags | kPhyDisabled) : static_cast<U8>(*flags & ~kPhyDisabled);
}

// The state text (upper case) and whether it switches off.
std::string stateText(KeyValueAdapter& attributes, bool* off)
{
    // A missing attribute yields empty text. Only the exact word OFF, in any letter case, sets
    // *off; other text leaves it false, which the setters treat as switching on.
    KeyValue* kv = attributes.get(TOKEN_STATE, 0);
    std::string t = kv ? kv->getValue() : std::string();
    // The lambda takes an unsigned char because toupper is undefined for negative values other
    // than EOF.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    *off = t == "OFF";
    return t;
}

// Only the first phy value is looked at, so "all" counts only in first place.
bool allPhys(KeyValueAdapter& attributes)
{
    KeyValue* kv = attributes.get(TOKEN_OBJ_PHY, 0);
    return kv && static_cast<unsigned short>(*kv) == TOKEN_OBJ_ALL;
}

void namedPhys(KeyValueAdapter& attributes, ArrayList<unsigned short>& list)
{
    const unsigned n = attributes.count(TOKEN_OBJ_PHY);
    for (unsigned i = 0; i < n; ++i)
        if (KeyValue* kv = attributes.get(TOKEN_OBJ_PHY, i))
            list.add(static_cast<unsigned short>(*kv));
}

bool contains(ArrayList<unsigned short>& list, U16 v)
{
    for (U16 i = 0; i < list.getCount(); ++i)
        if (list[i] == v)
            return true;
    return false;
}

template <typename A>
ZrArrayView viewOf(const A* arr)
{
    // A null array becomes an empty view, so loops over it simply do not run.
    if (!arr)
        return ZrArrayView(nullptr, 0);
    return recordView(arr);
}

} // namespace

// The complete links among the named phys: for each link (in the order of
// its first lane) whose lanes are all named, calls onLink with the link and
// its lanes in array order.
template <typename Fn>
static int completeLinks(CtrlDataManager& m, ArrayList<unsigned short>* userPhyList, Fn onLink)
{
    // Loading the lanes first matters: createPCIeLinknumberList below then works on the same
    // loaded array, and its own status needs no check.
    const int status = m.getPCIeLaneInformation();
    // Without lanes or without a list, onLink is not called and the status, possibly 0, goes back.
    // Callers repeat this test to tell that case from "no complete link".
    if (status != 0 || !m.m_pcieLaneConnectionsArray || !userPhyList)
        return status;
    ArrayList<unsigned char> links(4);
    m.createPCIeLinknumberList(&links);
    ZrArrayView v = viewOf(m.m_pcieLaneConnectionsArray.get());
    for (U16 k = 0; k < links.getCount(); ++k) {
        std::vector<U16> lanes;
        // One lane the user did not name spoils the link. If link 0 has lanes 0 to 3, naming 0, 1
        // and 2 reports nothing, while naming all four calls onLink once with {0, 1, 2, 3}.
        bool complete = true;
        for (U32 i = 0; i < v.count(); ++i) {
            ZR8_PCIE_LANE_CONNECTION e;
            v.read(i, e);
            if (e.pcieLinkNumber != links[k])
                continue;
            lanes.push_back(e.phyNumber);
            if (!contains(*userPhyList, e.phyNumber))
                complete = false;
        }
        if (complete && !lanes.empty())
            onLink(links[k], lanes);
    }
    return 0;
}

// Splits the named phys into whole links and leftovers. With link 0 on lanes 0 to 3 and link 1 on
// lanes 4 to 7, naming 0, 1, 2, 3 and 5 puts link 0 in masterLinkList and phy 5 in
// notFoundPhyList. A number that is no lane at all ends up among the leftovers too. Either output
// list may be null.
int CtrlDataManager::doesPhyFormLinkGroup(ArrayList<unsigned short>* userPhyList,
                                          ArrayList<unsigned short>* masterLinkList,
                                          ArrayList<unsigned short>* notFoundPhyList)
{
    ArrayList<unsigned short> covered(4);
    const int status = completeLinks(*this, userPhyList, [&](U8 link, const std::vector<U16>& lanes) {
        if (masterLinkList)
            masterLinkList->add(link);
        for (U16 l : lanes)
            covered.add(l);
    });
    if (status != 0 || !m_pcieLaneConnectionsArray || !userPhyList)
        return status;
    for (U16 i = 0; i < userPhyList->getCount(); ++i)
        if (!contains(covered, (*userPhyList)[i]) && notFoundPhyList)
            notFoundPhyList->add((*userPhyList)[i]);
    return 0;
}

// Differs from doesPhyFormLinkGroup in what it collects: masterPhyList receives the lane numbers
// of the complete links, not the link numbers. The grouping is by PCIe link number even though the
// caller applies the result to SAS phys.
int CtrlDataManager::doesPhyFormPortNumGroup(ArrayList<unsigned short>* userPhyList,
                                             ArrayList<unsigned short>* masterPhyList,
                                             ArrayList<unsigned short>* notFoundPhyList)
{
    ArrayList<unsigned short> covered(4);
    const int status = completeLinks(*this, userPhyList, [&](U8, const std::vector<U16>& lanes) {
        for (U16 l : lanes) {
            covered.add(l);
            if (masterPhyList)
                masterPhyList->add(l);
        }
    });
    if (status != 0 || !m_pcieLaneConnectionsArray || !userPhyList)
        return status;
    for (U16 i = 0; i < userPhyList->getCount(); ++i)
        if (!contains(covered, (*userPhyList)[i]) && notFoundPhyList)
            notFoundPhyList->add((*userPhyList)[i]);
    return 0;
}

// Leans towards "disabled": controller information that cannot be obtained gives true. A
// manufacturing page that cannot be read, or is too short, decides nothing and leaves the answer
// to the controller's supportPCIeConfig.
bool CtrlDataManager::isPCIedisabled()
{
    PageImage man;
    if (readPage(*this, 0, kActionReadCurrent, MPI3_CONFIG_PAGETYPE_MANUFACTURING, man) == 0 &&
        man.bytes.size() > kProfileIdentifierOffset && man.bytes[kProfileIdentifierOffset] == 3)
        return true;
    if (getZrCtrlInfo(false) != 0 || !m_zrStaticCtrlInfo_)
        return true;
    return m_zrStaticCtrlInfo_->adapterOperations.supportPCIeConfig() == 0;
}

namespace {

// Success rows show "-" for both message and type; only a nonzero status is looked up in the
// firmware's descriptions.
void errorRow(CtrlDataManager& m, int status, std::string& msg, std::string& type)
{
    if (status == 0) {
        msg = "-";
        type = "-";
        return;
    }
    m.getfwerrordescription(status, msg, type);
}

// The first page read of a state change failed: one row with the
// firmware's description, and its status ends the change.
int readFailed(CtrlDataManager& m, int status, const char* title, json::Array& failures)
{
    m.addFailureRow(failures, status, title);
    return status;
}

} // namespace

// Runs in one of two modes. "All" edits one page image and writes it once; typed numbers are
// handled link by link, each with its own read, write and rows. The lane array is loaded before
// either, since both modes check against it.
int CtrlDataManager::setPCIePhyState(KeyValueAdapter& KeyValues, json::Array& pciePhyArr, json::Array& pciePhyArrErr)
{
    int status = getPCIeLaneInformation();
    if (status != 0)
        return status;
    bool off = false;
    const std::string state = stateText(KeyValues, &off);
    PageImage unit0, unit1;
    // Page 0 is read only for its host-phy flags and is never written; page 1 is the one that gets
    // edited.
    status = readPage(*this, 0, kActionReadCurrent, MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT, unit0);
    if (status != 0)
        return readFailed(*this, status, "Change PCIe Phy state", pciePhyArrErr);
    status = readPage(*this, 1, kActionReadCurrent, MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT, unit1);
    if (status != 0)
        return status;
    if (allPhys(KeyValues)) {
        // The loop bound comes from the page itself; being a byte, it keeps i below 255 and the
        // casts to U8 lossless.
        const U32 n = unit1.bytes.size() > 16 ? unit1.bytes[16] : 0;
        for (U32 i = 0; i < n && i <= 0xFF; ++i) {
            // Entries of the page without a lane in the connection array keep their flags.
            if (!isPCIeLaneValid(static_cast<U8>(i), nullptr))
                continue;
            // The host flag sits in the other page, hence the other offsets. A host lane keeps its
            // state; a lane for which page 0 has no entry is not taken for a host lane.
            U8* host = unit0.phyFlags(i, kPcieIoUnit0PhyData, kPcieIoUnit0PhyBytes, 12);
            if (host && (*host & kHostPhy)) {
                DEBUG_LOG(4, "CtrlDataManager::setPCIePhyState - Phy:%d is a host phy", static_cast<int>(i));
                continue;
            }
            setDisabled(unit1.phyFlags(i, kIoUnit1PhyData, kIoUnit1PhyBytes, 16), off);
        }
        // A single write carries all the edits, so they share one status and one row.
        status = writePage(*this, 1, MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT, unit1);
        std::string msg, type;
        errorRow(*this, status, msg, type);
        json::Object row;
        formPhyStateOpStat(status, kAllPhys, state, msg, row, type);
        (status == 0 ? pciePhyArr : pciePhyArrErr).Insert(row);
        return status;
    }
    ArrayList<unsigned short> named(4), links(4), strays(4);
    namedPhys(KeyValues, named);
    // From here on the work is by link number; the lanes are fetched again for each link through
    // getValidPhys.
    status = doesPhyFormLinkGroup(&named, &links, &strays);
    if (status != 0)
        return status;
    // Strays get a failure row each and do not stop the complete links from being changed. They
    // also leave the returned status alone, which comes from the link loop.
    for (U16 i = 0; i < strays.getCount(); ++i) {
        json::Object row;
        formPhySetOpStat(-1, kNoPort, strays[i], "-", cliMessageText(CLI_PCIE_PHY_NUMBER_EITHER_INVALID_NOT), row, kCli);
        pciePhyArrErr.Insert(row);
    }
    int last = 0;
    for (U16 k = 0; k < links.getCount(); ++k) {
        // The link numbers were U8 values before they entered the 16-bit list, so the cast loses
        // nothing.
        const U8 link = static_cast<U8>(links[k]);
        ArrayList<unsigned char> lanes(4);
        const int st = getValidPhys(link, &lanes);
        if (st != 0) {
            last = st;
            continue;
        }
        // Each link on a fresh page, so that it carries the earlier links'
        // changes; a page that cannot be read leaves the link as it is.
        PageImage page;
        int result = readPage(*this, 1, kActionReadCurrent, MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT, page);
        if (result == 0) {
            // All lanes of the link change in the same image and reach the firmware in one write,
            // so the link is not left half switched between two writes.
            for (U16 i = 0; i < lanes.getCount(); ++i)
                setDisabled(page.phyFlags(lanes[i], kIoUnit1PhyData, kIoUnit1PhyBytes, 16), off);
            result = writePage(*this, 1, MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT, page);
        }
        std::string msg, type;
        errorRow(*this, result, msg, type);
        // The lanes of a link share one result but are reported in a row each.
        for (U16 i = 0; i < lanes.getCount(); ++i) {
            json::Object row;
            formLinkStateOpStat(result, link, lanes[i], state, msg, row, type);
            (result == 0 ? pciePhyArr : pciePhyArrErr).Insert(row);
        }
        last = result;
    }
    return last;
}

// Reads everything it may need before changing anything, then takes one of three ways: "all",
// single phys on a controller without PCIe links, or phys grouped by link. Each way edits the same
// `current` image and writes it at most once.
int CtrlDataManager::setSASPhyState(KeyValueAdapter& KeyValues, json::Array& sasPhyArr, json::Array& sasPhyArrErr)
{
    int status = getSASPhyInformation();
    if (status != 0)
        return status;
    bool off = false;
    const std::string state = stateText(KeyValues, &off);
    const bool pcieDisabled = isPCIedisabled();
    PageImage persistent, unit0, current;
    // The persistent page tells which phys are stored as disabled; the "all" branch leaves those
    // out.
    status = readPage(*this, 1, kActionReadPersistent, MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT, persistent);
    if (status != 0)
        return readFailed(*this, status, "Change SAS Phy state", sasPhyArrErr);
    status = readPage(*this, 0, kActionReadCurrent, MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT, unit0);
    if (status != 0)
        return status;
    status = readPage(*this, 1, kActionReadCurrent, MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT, current);
    if (status != 0)
        return status;
    // Returns a pointer into `current`, so what setDisabled changes through it is what writePage
    // later sends.
    auto flagsOf = [&](U16 phy) { return current.phyFlags(phy, kIoUnit1PhyData, kIoUnit1PhyBytes, 16); };
    if (allPhys(KeyValues)) {
        const U32 n = current.bytes.size() > 16 ? current.bytes[16] : 0;
        for (U32 i = 0; i < n && i <= 0xFF; ++i) {
            if (!isSASPhyValid(static_cast<U8>(i), nullptr))
                continue;
            U8* persist = persistent.phyFlags(i, kIoUnit1PhyData, kIoUnit1PhyBytes, 16);
            U8* host = unit0.phyFlags(i, kPcieIoUnit0PhyData, kPcieIoUnit0PhyBytes, 12);
            // A phy disabled in the persistent page stays as it is even when "all" is switched on,
            // and so does a host phy. A missing entry in either page does not exclude the phy.
            if ((persist && (*persist & kPhyDisabled)) || (host && (*host & kHostPhy))) {
                DEBUG_LOG(4, "CtrlDataManager::setSASPhyState - Phy:%d is either a Host Phy or its disabled",
                          static_cast<int>(i));
                continue;
            }
            setDisabled(flagsOf(static_cast<U16>(i)), off);
        }
        status = writePage(*this, 1, MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT, current);
        std::string msg, type;
        errorRow(*this, status, msg, type);
        json::Object row;
        formPhyStateOpStat(status, kAllPhys, state, msg, row, type);
        (status == 0 ? sasPhyArr : sasPhyArrErr).Insert(row);
        return status;
    }
    ArrayList<unsigned short> named(4);
    namedPhys(KeyValues, named);
    auto phyRow = [&](int st, const ZR8_SAS_PHY_CONNECTION& e, U8 port) {
        std::string msg, type;
        errorRow(*this, st, msg, type);
        json::Object row;
        formPhySetOpStat(st, port, e.phyNumber, state, msg, row, type);
        (st == 0 ? sasPhyArr : sasPhyArrErr).Insert(row);
    };
    // Rows for numbers that are no SAS phy carry -1 and "-" as state, since nothing was attempted
    // for them.
    auto invalidRow = [&](U16 phy) {
        json::Object row;
        formPhySetOpStat(-1, kNoPort, phy, "-", cliMessageText(CLI_SAS_PHY_NUMBER_INVALID), row, kCli);
        sasPhyArrErr.Insert(row);
    };
    // Without links each phy stands alone. The work takes two passes, because the rows need the
    // status of the write and the write needs all edits done.
    if (pcieDisabled) {
        for (U16 i = 0; i < named.getCount(); ++i)
            if (named[i] <= 0xFF && isSASPhyValid(static_cast<U8>(named[i]), nullptr))
                setDisabled(flagsOf(named[i]), off);
        status = writePage(*this, 1, MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT, current);
        for (U16 i = 0; i < named.getCount(); ++i) {
            ZR8_SAS_PHY_CONNECTION e;
            // The range test comes first so that 261 is rejected and not cast to phy 5. Only a
            // successful lookup fills e, which is why phyRow sits in the other branch.
            if (named[i] > 0xFF || !isSASPhyValid(static_cast<U8>(named[i]), &e))
                invalidRow(named[i]);
            else
                phyRow(status, e, e.sasPortNumber);
        }
        return status;
    }
    ArrayList<unsigned short> master(4), strays(4);
    status = doesPhyFormPortNumGroup(&named, &master, &strays);
    if (status != 0)
        return status;
    for (U16 i = 0; i < strays.getCount(); ++i) {
        json::Object row;
        formPhySetOpStat(-1, kNoPort, strays[i], "-", cliMessageText(CLI_SAS_PHY_NUMBER_EITHER_INVALID_NOT), row, kCli);
        sasPhyArrErr.Insert(row);
    }
    // Set once a phy really was edited; if none was, the function returns 0 without writing the
    // page.
    bool changed = false;
    for (U16 i = 0; i < master.getCount(); ++i) {
        // master holds PCIe lane numbers, and a lane need not have a SAS phy of the same number.
        // Such a lane gets its failure row here, so the row loop after the write passes over it
        // silently.
        if (master[i] > 0xFF || !isSASPhyValid(static_cast<U8>(master[i]), nullptr)) {
            invalidRow(master[i]);
            continue;
        }
        setDisabled(flagsOf(master[i]), off);
        changed = true;
    }
    if (!changed)
        return 0;
    status = writePage(*this, 1, MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT, current);
    for (U16 i = 0; i < master.getCount(); ++i) {
        ZR8_SAS_PHY_CONNECTION e;
        // The record comes from the connection array, not from the page just written; a phy marked
        // disabled there is shown without a port.
        if (master[i] <= 0xFF && isSASPhyValid(static_cast<U8>(master[i]), &e))
            phyRow(status, e, e.info.disabled() ? kNoPort : e.sasPortNumber);
    }
    return status;
}

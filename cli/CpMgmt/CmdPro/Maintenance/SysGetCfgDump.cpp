// "config_pages.txt" of the data collection: a hex dump of the controller's
// configuration pages, the fixed pages from one table and the objects
// (expanders, phys, ports, switches, links, enclosures, devices) by walks.
//
// Every walk ends at a failed read, at a page too short to carry the next
// handle (a page of length 0 included), at a handle or number of 0 after
// the first page, at a handle that does not grow (that page is left out),
// or after kMaxWalkPages pages, so a controller that answers the same
// object again cannot keep it going.
#include <cstdio>
#include <string>

#include "cli/CpMgmt/CmdPro/Maintenance/SysGetCp.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/FileIO/UserFileWriter.h"
#include "wire/ByteOrder.h"

namespace {

// Read the current page.
constexpr U8 kActionReadCurrent = 2;
// Page types.
constexpr U8 kTypeIoUnit = 0x00;
constexpr U8 kTypeManufacturing = 0x01;
constexpr U8 kTypeIoc = 0x02;
constexpr U8 kTypeDriver = 0x03;
constexpr U8 kTypeSecurity = 0x04;
constexpr U8 kTypeEnclosure = 0x11;
constexpr U8 kTypeDevice = 0x12;
constexpr U8 kTypeSasIoUnit = 0x20;
constexpr U8 kTypeSasExpander = 0x21;
constexpr U8 kTypeSasPhy = 0x23;
constexpr U8 kTypeSasPort = 0x24;
constexpr U8 kTypePcieIoUnit = 0x30;
constexpr U8 kTypePcieSwitch = 0x31;
constexpr U8 kTypePcieLink = 0x33;
constexpr U8 kTypeOobCfg = 0xE0;
// Page-address forms: the object after a handle or number (get next), one
// object by handle, one phy or port of an object.
constexpr U32 kFormByHandle = 0x20000000;
constexpr U32 kFormByPhy = 0x10000000;
constexpr U32 kStartHandle = 0xFFFF;
constexpr U32 kStartNumber = 255;
constexpr U8 kPage250 = 250;
// Upper bound of the pages one walk reads.
constexpr unsigned kMaxWalkPages = 1024;
// SAS phys dumped: 0 to 32.
constexpr unsigned kLastSasPhy = 32;
constexpr U8 kSasPhyPages = 5;

// Pages read by number at page address 0: type, numbers first..last, and
// further single numbers, under one title format with the page number.
struct FixedPages {
    U8 pageType;
    U8 first;
    U8 last;
    U8 extra[3];
    U8 extraCount;
    const char* titleFormat;
};

// One page read and its length; null when the read failed or the page is
// empty. The buffer is the caller's (delete[]).
struct Page {
    U8* data = nullptr;
    U16 length = 0;
    ~Page() { delete[] data; }
    bool has(size_t offset, size_t size) const { return data && length >= offset + size; }
    U16 u16(size_t offset) const { return wire::loadLe16(data + offset); }
};

class Dumper {
public:
    Dumper(CtrlDataManager& dm, FileHandle* file) : dm_(dm), file_(file) {}

    // Reads one page; true when it holds bytes.
    bool read(U8 type, U8 number, U32 address, Page& page)
    {
        const int status =
            dm_.GetConfigPageByPagenum(number, kActionReadCurrent, type, &page.data, page.length, address);
        if (status != 0 || !page.data || page.length == 0) {
            delete[] page.data;
            page.data = nullptr;
            page.length = 0;
            return false;
        }
        return true;
    }
    void dump(const std::string& title, const Page& page) { dumpConfigPage(file_, title, page.data, page.length); }
    // Reads and dumps one page when it can be read.
    void readAndDump(U8 type, U8 number, U32 address, const std::string& title)
    {
        Page page;
        if (read(type, number, address, page))
            dump(title, page);
    }

private:
    CtrlDataManager& dm_;
    FileHandle* file_;
};

std::string format(const char* fmt, unsigned a)
{
    char text[128];
    std::snprintf(text, sizeof(text), fmt, a);
    return text;
}

std::string format(const char* fmt, unsigned a, unsigned b)
{
    char text[128];
    std::snprintf(text, sizeof(text), fmt, a, b);
    return text;
}

// What a walk does with its k-th page, whose handle or number is `handle`:
// a handle that does not grow is an object seen already (left out, the walk
// ends); a handle of 0 after the first page is dumped and ends the walk, as
// does the last page the walk may read.
enum class WalkStep { DumpAndGoOn, DumpAndStop, Stop };

WalkStep walkStep(unsigned k, U32 handle, U32 previous)
{
    if (k > 0 && handle != 0 && handle <= previous)
        return WalkStep::Stop;
    if ((k > 0 && handle == 0) || k + 1 >= kMaxWalkPages)
        return WalkStep::DumpAndStop;
    return WalkStep::DumpAndGoOn;
}

void dumpFixed(Dumper& d, const FixedPages& row)
{
    for (unsigned n = row.first; n <= row.last; ++n)
        d.readAndDump(row.pageType, static_cast<U8>(n), 0, format(row.titleFormat, n));
    for (U8 i = 0; i < row.extraCount; ++i)
        d.readAndDump(row.pageType, row.extra[i], 0, format(row.titleFormat, row.extra[i]));
}

// The page-250 walk of expanders and switches: get next from 0xFFFF, the
// next handle at byte 28.
void walkPage250(Dumper& d, U8 type, const char* titleFormat)
{
    U32 handle = kStartHandle, previous = 0;
    for (unsigned k = 0; k < kMaxWalkPages; ++k) {
        Page page;
        if (!d.read(type, kPage250, handle, page) || !page.has(28, 2))
            return;
        const U32 next = page.u16(28);
        const WalkStep step = walkStep(k, next, previous);
        if (step == WalkStep::Stop)
            return;
        d.dump(format(titleFormat, next), page);
        if (step == WalkStep::DumpAndStop)
            return;
        previous = next;
        handle = next;
    }
}

// Expanders and switches: page 0 by get next, per phy or port page 1, then
// page 2 by handle.
struct ObjectWalk {
    U8 type;
    size_t handleOffset;
    size_t countOffset;
    const char* page0Title;   // handle
    const char* page1Title;   // handle, phy or port
    const char* page2Title;   // handle
    const char* page250Title; // handle
};

void walkObjects(Dumper& d, const ObjectWalk& w)
{
    U32 handle = kStartHandle, previous = 0;
    for (unsigned k = 0; k < kMaxWalkPages; ++k) {
        Page page;
        if (!d.read(w.type, 0, handle, page) || !page.has(w.handleOffset, 2) || !page.has(w.countOffset, 1))
            break;
        const U32 next = page.u16(w.handleOffset);
        const WalkStep step = walkStep(k, next, previous);
        if (step == WalkStep::Stop)
            break;
        d.dump(format(w.page0Title, next), page);
        const unsigned count = page.data[w.countOffset];
        for (unsigned p = 0; p < count; ++p)
            d.readAndDump(w.type, 1, kFormByPhy + p * 65536u + next, format(w.page1Title, next, p));
        d.readAndDump(w.type, 2, kFormByHandle + next, format(w.page2Title, next));
        if (step == WalkStep::DumpAndStop)
            break;
        previous = next;
        handle = next;
    }
    walkPage250(d, w.type, w.page250Title);
}

// A get-next walk of page 0 whose next handle or number is the 16-bit (or,
// with oneByte, 8-bit) field at nextOffset.
void walkPage0(Dumper& d, U8 type, U32 start, size_t nextOffset, bool oneByte, const char* title)
{
    U32 address = start, previous = 0;
    for (unsigned k = 0; k < kMaxWalkPages; ++k) {
        Page page;
        if (!d.read(type, 0, address, page) || !page.has(nextOffset, oneByte ? 1 : 2))
            return;
        const U32 next = oneByte ? page.data[nextOffset] : page.u16(nextOffset);
        const WalkStep step = walkStep(k, next, previous);
        if (step == WalkStep::Stop)
            return;
        d.dump(format(title, next), page);
        if (step == WalkStep::DumpAndStop)
            return;
        previous = next;
        address = next;
    }
}

// Devices: page 0 by get next (handle at byte 8), page 1 of each by handle;
// a failed page 1 does not end the walk. Page 250 walks the same way.
void walkDevices(Dumper& d)
{
    U32 handle = kStartHandle, previous = 0;
    for (unsigned k = 0; k < kMaxWalkPages; ++k) {
        Page page;
        if (!d.read(kTypeDevice, 0, handle, page) || !page.has(8, 2))
            break;
        const U32 next = page.u16(8);
        const WalkStep step = walkStep(k, next, previous);
        if (step == WalkStep::Stop)
            break;
        d.dump(format("\nDevice Page 0 / Handle %04x", next), page);
        d.readAndDump(kTypeDevice, 1, kFormByHandle + next, format("\nDevice Page 1 / Handle %04x", next));
        if (step == WalkStep::DumpAndStop)
            break;
        previous = next;
        handle = next;
    }
    U32 address = kStartHandle;
    previous = 0;
    for (unsigned k = 0; k < kMaxWalkPages; ++k) {
        Page page;
        if (!d.read(kTypeDevice, kPage250, address, page) || !page.has(8, 2))
            return;
        const U32 next = page.u16(8);
        const WalkStep step = walkStep(k, next, previous);
        if (step == WalkStep::Stop)
            return;
        d.dump(format("\nDevice Page 250 / Handle %04x", next), page);
        if (step == WalkStep::DumpAndStop)
            return;
        previous = next;
        address = next;
    }
}

// PCIe links: at most pages 0 and 1 by get next from link 255, each next
// link number at byte 8 of the page before.
void walkPcieLinks(Dumper& d)
{
    U32 address = kStartNumber;
    for (U8 number = 0; number <= 1; ++number) {
        Page page;
        if (!d.read(kTypePcieLink, number, address, page) || !page.has(8, 1))
            return;
        const U32 link = page.data[8];
        d.dump(format("\nPCIe Link Page 0 / Link %02x", link), page);
        address = link;
    }
}

} // namespace

void dumpConfigPage(FileHandle* file, const std::string& title, const U8* page, size_t length)
{
    std::string text = title;
    char pair[4];
    for (size_t i = 0; i < length; ++i) {
        if (i % 16 == 0)
            text += "\n";
        std::snprintf(pair, sizeof(pair), "%02x ", page[i]);
        text += pair;
    }
    text += "\n";
    FileIO::getInstance()->fwrite(text.data(), 1, static_cast<unsigned>(text.size()), file);
}

int SystemGetCp::processCfgDumpAll(CpController* controller)
{
    DEBUG_LOG(3, "SystemGetCp::processCfgDumpAll Entering");
    const std::string path = fileOf("config_pages.txt");
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    UserFileWriter out;
    if (path.empty() || !dm || addFileStatus(out.create(path)) != 0)
        return -1;
    Dumper d(*dm, out.handle());

    static const FixedPages kBeforeObjects[] = {
        {kTypeManufacturing, 0, 63, {}, 0, "\nManufacturing Page %d"},
        {kTypeIoUnit, 0, 16, {}, 0, "\nIO Unit Page %d"},
        {kTypeIoc, 0, 2, {}, 0, "\nIOC  Page %d"},
        {kTypeDriver, 0, 3, {10, 20, 30}, 3, "\nDriver Page %d"},
        {kTypeSasIoUnit, 0, 3, {}, 0, "\nSAS IO Unit Page %d"},
    };
    for (const FixedPages& row : kBeforeObjects)
        dumpFixed(d, row);

    walkObjects(d, ObjectWalk{kTypeSasExpander, 28, 36, "\nSAS Expander Page 0 / %04X",
                              "\nSAS Expander Page 1 / Handle %04x / Phy %d", "\nSAS Expander Page 2 / Handle %04x",
                              "\nSAS Expander Page 250 / Handle %04x"});
    for (unsigned phy = 0; phy <= kLastSasPhy; ++phy)
        for (U8 n = 0; n < kSasPhyPages; ++n)
            d.readAndDump(kTypeSasPhy, n, phy, format("\nSAS Phy Page %d / Phy %02X", n, phy));
    walkPage0(d, kTypeSasPort, kStartNumber, 8, true, "\nSAS Port Page 0 / %04X");

    dumpFixed(d, FixedPages{kTypePcieIoUnit, 0, 3, {kPage250}, 1, "\nPCIe IO Unit Page %d"});
    walkObjects(d, ObjectWalk{kTypePcieSwitch, 12, 16, "\nPCIe Switch Page 0 / Handle %04x",
                              "\nPCIe Switch Page 1 / Handle %04x / Port %0d", "\nPCIe Switch Page 2 / Handle %04x",
                              "\nPCIe Switch Page 250 / Handle %04x"});
    walkPcieLinks(d);
    walkPage0(d, kTypeEnclosure, kStartHandle, 18, false, "\nEnclosure Page 0 / %04x");
    walkDevices(d);

    static const FixedPages kAfterObjects[] = {
        {kTypeOobCfg, 0, 2, {}, 0, "\nOOB Cfg Page %d"},
        {kTypeSecurity, 0, 2, {}, 0, "\nSecurity Page %d"},
    };
    for (const FixedPages& row : kAfterObjects)
        dumpFixed(d, row);

    const int written = addFileStatus(out.commit());
    DEBUG_LOG(3, "SystemGetCp::processCfgDumpAll Exiting");
    return written;
}

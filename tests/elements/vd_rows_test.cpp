// The virtual-drive summary and foreign rows over a small configuration:
// one drive group, one array of three drives, the VD's records attached as
// the configuration reader attaches them, and the property read answered by
// the fake library entry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dispatch/fake_zorlib.h"
#include "element_doubles.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/VdDataZfi.h"
#include "libmods/DataManager/RaidElem/RaidElementFactory.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/KelUtil/json/writer.h"
#include "wire/Opcodes.h"

namespace {

using namespace eltest;

// The opcode by which the fake responders recognise the property read.
constexpr U32 kLdProps = 0x03030000;

// The name is copied by length and not up to a terminator, so a test can pass embedded zeros or
// fill the field completely. nameLen must not exceed the size of the name field. All other bytes
// are zero.
std::vector<U8> propsBytes(const char* name, size_t nameLen, U8 cache)
{
    ZR8_LD_PROPERTIES p;
    std::memset(&p, 0, sizeof p);
    std::memcpy(p.name, name, nameLen);
    p.cachePolicy = cache;
    const U8* b = reinterpret_cast<const U8*>(&p);
    return std::vector<U8>(b, b + sizeof p);
}

// The virtual drives are given pointers to info, params and props, not copies. A test can
// therefore change a field after addVd() and the next call on the drive sees it.
class VdRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        dg = gb.dg(0);
        // drive() is virtual and SetUp() runs after construction, so a derived fixture can put its
        // own kind of drive into the array.
        array = gb.array(0, 1000, {drive(10), drive(11), drive(12)}, dg);
        // These are plain structures without initial values, so they are cleared before single
        // fields are set.
        std::memset(&info, 0, sizeof info);
        std::memset(&params, 0, sizeof params);
        std::memset(&props, 0, sizeof props);
        info.userDataBlockSize = 512;
        info.sizeInBlocks = 1171062784ull;
        params.PRL = 5;
        params.spanDepth = 1;
        params.state = 3;
        params.currentCachePolicy = 5;
        params.currentAccessPolicy = 0;
        // One span record in raw form: an 8-byte header with the count 1 at offsets 2 and 4 and
        // the record length 8 at offset 6, then the record itself. It ties array 0 to target id 2,
        // the id addVd() uses.
        spans.assign(16, 0);
        const U16 one = 1, stride = 8, target = 2;
        std::memcpy(spans.data() + 2, &one, 2);
        std::memcpy(spans.data() + 4, &one, 2);
        std::memcpy(spans.data() + 6, &stride, 2);
        std::memcpy(spans.data() + 12, &target, 2);  // ldRef; arrayRef index 0
        // The manager gets the address of the span bytes, so spans is a member and must not be
        // resized once attached.
        ConfigDataManager::getInstance(&tc.ctrl)->attach(reinterpret_cast<ZR8_SPAN_ARRAY*>(spans.data()), &gb.g);
    }
    virtual PhysicalDevice* drive(U16 id) { return gb.pd(id); }
    void TearDown() override
    {
        // Done before the graph, the records and the controller are destroyed, as the managers
        // refer to them.
        ConfigDataManager::releaseInstances();
        CtrlDataManager::releaseInstances();
        VolumeDataManager::releaseInstances();
    }

    // A VD with target id 2 on the array, its records attached.
    VdDataZfi* addVd()
    {
        // Target id 2 matches the span record from SetUp(). That lets the drive find its array.
        VdDataZfi* data = new VdDataZfi(&tc.ctrl, new VdIdZfi(0, 2, 1));
        data->setZrLdInfo(&info);
        data->setZrLdParameters(&params);
        data->setZrLdProperties(&props);
        VirtualDisk* v = static_cast<VirtualDisk*>(RaidElementFactory::getInstance()->create(RE_TYPE_VD, data, &tc.ctrl));
        // The drive is entered twice: in the graph's list and on the array, through which its
        // drive group is found.
        gb.g.vds->add(v);
        array->assignVd(v);
        return data;
    }
    // The property read answers this name (nameLen bytes) and default cache
    // policy, populated when `populated`.
    void answerProps(const char* name, size_t nameLen, U8 cache, bool populated = true)
    {
        std::vector<U8> cur = propsBytes(name, nameLen, cache);
        // The second set of bytes tells which fields are populated. A non-zero byte in the name
        // and in the cache policy marks them; with zeros the row shows a dash for both.
        std::vector<U8> pop = propsBytes(populated ? "x" : "", populated ? 1 : 0, populated ? 1 : 0);
        // The vectors are captured by value because the responder is called long after this method
        // has returned.
        fake->responder = [cur, pop](const FakeZlPacket& p, FakeZlAnswer& a) {
            if (p.opcode() != kLdProps)
                return false;
            a = FakeZlAnswer::ok().withFill(2, cur).withFill(3, pop).withFill(4, pop);
            return true;
        };
    }

    // Reads a string member; one that is missing gives "<absent>", so a test can also expect that
    // a member is not there.
    static std::string m(json::Object& o, const char* name)
    {
        if (o.Find(name) == o.End())
            return "<absent>";
        return json::UnknownElement(o[name]).ConvertTo<json::String>().Value();
    }
    // The member names in the order they are stored, which is the column order the tests compare.
    static std::vector<std::string> names(const json::Object& o)
    {
        std::vector<std::string> out;
        for (auto it = o.Begin(); it != o.End(); ++it)
            out.push_back(it->name);
        return out;
    }

    FakeZorLibScope fake;
    TestController tc;
    GraphBuilder gb{&tc.ctrl};
    DiskGroup* dg = nullptr;
    ArrayHmg* array = nullptr;
    ZR8_LD_INFO info;
    ZR8_LD_PARAMETERS params;
    ZR8_LD_PROPERTIES props;
    std::vector<U8> spans;
};

TEST_F(VdRows, SummaryRowColumnsInOrder)
{
    VdDataZfi* vd = addVd();
    // Six bytes with two trailing zeros; the row must show only the four letters.
    answerProps("data\0\0", 6, 3);
    json::Object row;
    ASSERT_EQ(vd->getVdInfo(row), 0);
    EXPECT_EQ(names(row), (std::vector<std::string>{"DG/VD", "TYPE", "State", "Access", "CurrentCache",
                                                    "DefaultCache", "Size", "Name"}));
    // Drive group 0 and target id 2.
    EXPECT_EQ(m(row, "DG/VD"), "0/2");
    EXPECT_EQ(m(row, "TYPE"), "RAID5");
    EXPECT_EQ(m(row, "State"), "Optl");
    EXPECT_EQ(m(row, "Access"), "RW");
    EXPECT_EQ(m(row, "CurrentCache"), "R,WB");
    EXPECT_EQ(m(row, "DefaultCache"), "NR,AWB");
    // 1171062784 blocks of 512 bytes are 599584145408 bytes, and the units count in thousands.
    EXPECT_EQ(m(row, "Size"), "599.584 GB");
    EXPECT_EQ(m(row, "Name"), "data");
}

TEST_F(VdRows, SummaryRowValueTables)
{
    // Sizes below a megabyte drop the fraction: 16 * 4096 = 65536 bytes read 65 KB and 1024 * 520
    // = 532480 read 532 KB. A span depth above 1 turns level 1 into RAID10 and level 5 into
    // RAID50. A tab in a name becomes a space, and a name of 16 bytes has no terminator to stop
    // at.
    struct Case {
        U8 prl, depth, state, access;
        U16 block;
        U64 blocks;
        const char* name;
        size_t nameLen;
        bool populated;
        const char *type, *stateText, *accessText, *size, *nameText, *defaultCache;
    } cases[] = {
        {0x11, 4, 5, 3, 4096, 16, "a\tb", 3, true, "RAID10", "Unknown", "Unknown", "65 KB", "a b", "NR,AWB"},
        {5, 3, 0, 1, 520, 1024, "0123456789abcdef", 16, true, "RAID50", "OfLn", "RO", "532 KB", "0123456789abcdef",
         "NR,AWB"},
        {1, 2, 2, 2, 512, 2, "", 0, false, "RAID10", "Dgrd", "B", "1 KB", "-", "-"},
    };
    for (const Case& c : cases) {
        params.PRL = c.prl;
        params.spanDepth = c.depth;
        params.state = c.state;
        params.currentAccessPolicy = c.access;
        info.userDataBlockSize = c.block;
        info.sizeInBlocks = c.blocks;
        // Not made by addVd(), so it sits on no array. The target id alone, though the span record
        // names it, does not give it a drive group.
        VdDataZfi vd(&tc.ctrl, new VdIdZfi(0, 2, 1));
        vd.setZrLdInfo(&info);
        vd.setZrLdParameters(&params);
        vd.setZrLdProperties(&props);
        // Replaces the responder of the previous case.
        answerProps(c.name, c.nameLen, 3, c.populated);
        json::Object row;
        ASSERT_EQ(vd.getVdInfo(row), 0);
        EXPECT_EQ(m(row, "TYPE"), c.type);
        EXPECT_EQ(m(row, "State"), c.stateText);
        EXPECT_EQ(m(row, "Access"), c.accessText);
        EXPECT_EQ(m(row, "Size"), c.size) << c.block;
        EXPECT_EQ(m(row, "Name"), c.nameText);
        EXPECT_EQ(m(row, "DefaultCache"), c.defaultCache);
        EXPECT_EQ(m(row, "DG/VD"), "-/2");  // this VD is in no drive group
    }
}

TEST_F(VdRows, FailedPropertyReadAddsNothing)
{
    VdDataZfi* vd = addVd();
    fake->responder = [](const FakeZlPacket& p, FakeZlAnswer& a) {
        if (p.opcode() != kLdProps)
            return false;
        // The status of the failed command comes back unchanged, and the row must still be empty
        // so that no half-filled row is printed.
        a = FakeZlAnswer::dcmd(12);
        return true;
    };
    json::Object row;
    EXPECT_EQ(vd->getVdInfo(row), 12);
    EXPECT_TRUE(row.Empty());
    // A drive without an id is refused before anything is added.
    VdDataZfi bare(&tc.ctrl, nullptr);
    EXPECT_EQ(bare.getVdInfo(row), -1);
}

TEST_F(VdRows, ForeignRowHasNoDefaultCacheNorNameAndUnknownCodes)
{
    VdDataZfi* vd = addVd();
    vd->markVdForeign();
    // These changes reach the drive through the pointers it was given in addVd().
    params.state = 5;
    params.currentAccessPolicy = 3;
    params.currentCachePolicy = 2;
    json::Object row;
    ASSERT_EQ(vd->getForeignVdInfo(row), 0);
    EXPECT_EQ(names(row), (std::vector<std::string>{"DG/VD", "TYPE", "State", "Access", "CurrentCache", "Size"}));
    EXPECT_EQ(m(row, "DG/VD"), "0/2");
    EXPECT_EQ(m(row, "State"), "Unknown");
    EXPECT_EQ(m(row, "Access"), "Unknown");
    EXPECT_EQ(m(row, "CurrentCache"), "NR,WT");
    // A foreign drive's row is built from the attached records alone, which is why it has no
    // default cache and no name.
    EXPECT_TRUE(fake->packets.empty() || fake->packets[0].opcode() != kLdProps);

    // With neither parameters nor information attached the row is still produced: the type reads
    // Unknown, and state and size are dashes.
    VdDataZfi noParams(&tc.ctrl, new VdIdZfi(0, 7, 1));
    json::Object row2;
    ASSERT_EQ(noParams.getForeignVdInfo(row2), 0);
    EXPECT_EQ(m(row2, "DG/VD"), "-/7");
    EXPECT_EQ(m(row2, "TYPE"), "Unknown");
    EXPECT_EQ(m(row2, "State"), "-");
    EXPECT_EQ(m(row2, "Size"), "-");
}

TEST_F(VdRows, LegendIsTheSameForEveryKind)
{
    VdDataZfi* vd = addVd();
    const std::string legend = vd->getLegends(0);
    EXPECT_EQ(legend,
              "Rec=Recovery|OfLn=OffLine|Pdgd=Partially Degraded|Dgrd=Degraded\n"
              "Optl=Optimal|RO=Read Only|RW=Read Write|CurrentCache-Current Cache Status\n"
              "R=Read Ahead Always|NR=No Read Ahead|WB=WriteBack|\n"
              "AWB=Always WriteBack|WT=WriteThrough|Access-Access Policy\n");
    // The argument makes no difference to the text.
    EXPECT_EQ(vd->getLegends(7), legend);
}

TEST_F(VdRows, SizesFromTheArrayBlockSize)
{
    // The size is blocks per drive times data drives times spans, converted to units of 4 KiB. 160
    // * 3 * 2 = 960 blocks are 120 units at 512 bytes and 960 at 4096. 64 * 2 blocks of 520 bytes
    // are 16.25 units, cut to 16.
    struct Case {
        U8 prl, drives, depth;
        U64 blocks;
        U16 block;
        U64 size;
    } cases[] = {{5, 4, 2, 160, 512, 120}, {5, 4, 2, 160, 4096, 960}, {0x11, 4, 1, 1000, 4096, 2000},
                 {0, 2, 1, 64, 520, 16}};
    VdDataZfi* vd = addVd();
    for (const Case& c : cases) {
        params.PRL = c.prl;
        params.numDrivesPerSpan = c.drives;
        params.spanDepth = c.depth;
        params.numBlocks = c.blocks;
        // The block size is taken from the drives of the array, so it is changed on the doubles
        // and not in the VD's records.
        for (FakePd* pd : gb.pdData)
            pd->blockSize = c.block;
        U64 size = 0;
        ASSERT_EQ(vd->getSize(&size), 0);
        EXPECT_EQ(size, c.size) << int(c.prl) << " " << c.block;
    }
    // A level the size calculation does not know.
    params.PRL = 3;
    U64 size = 77;
    EXPECT_EQ(vd->getSize(&size), -1);

    // A VD named by no span: no block size, no size.
    VdDataZfi other(&tc.ctrl, new VdIdZfi(0, 9, 1));
    other.setZrLdParameters(&params);
    U16 block = 1234;
    // The status is 0 although nothing was written, so a caller has to preset the value to notice
    // that no block size was found.
    EXPECT_EQ(other.getArrayBlockSize(&block), 0);
    EXPECT_EQ(block, 1234);
    size = 77;
    EXPECT_EQ(other.getSize(&size), -1);
    EXPECT_EQ(size, 77u);
}


// ------------------------------------------------------------ detail view

// Answers of the detail view's reads: properties, VD information (the
// attached records as the fresh ones, with `vpd`), progress, exposure list
// and serial page.
// A drive that gives a one-member row and a legend.
class RowPd : public FakePd {
public:
    RowPd(Controller* c, U16 id) : FakePd(c, id) {}
    // The row has a single member, enough for the detail view to list the drive.
    int PdInfo(json::Object& row) override
    {
        row["DID"] = json::Number(deviceId);
        return 0;
    }
    std::string getLegends() override { return "drive legend\n"; }
    // Every drive reports more than one unit, which the unit rows of the detail view are tested
    // with.
    int isDriveMultiLUN(bool* multi) override
    {
        *multi = true;
        return 0;
    }
    int getFwState(U16* state) override
    {
        *state = 0;
        return 0;
    }
    // The unit row of drive 12 cannot be read.
    int getSpecificLunInfo(ZR8_PD_AU_REF unit, U16, json::Object& row) override
    {
        // Fails before the row is touched, so the unit of this drive adds nothing.
        if (deviceId == 12)
            return 4;
        row["PID"] = json::Number(unit.ref.zrDevRef.persistentId);
        return 0;
    }
};

// Adds to the small configuration the drives that print rows and one responder for all reads of
// the detail view.
class VdDetail : public VdRows {
protected:
    PhysicalDevice* drive(U16 id) override
    {
        // The double is wrapped by the factory and entered in the graph here, because gb.pd()
        // would build its plain kind of drive.
        PhysicalDevice* p = static_cast<PhysicalDevice*>(
            RaidElementFactory::getInstance()->create(RE_TYPE_PD, new RowPd(&tc.ctrl, id), &tc.ctrl));
        gb.g.pds->add(p);
        return p;
    }
    // The virtual drive reads its information anew for the detail view, so the answers are made
    // from the fixture's records.
    void answerAll(std::vector<U8> progressRec, std::vector<U8> exposed, std::vector<U8> vpd,
                   std::vector<U8> auMap = std::vector<U8>(32, 0))
    {
        std::vector<U8> cur = propsBytes("data", 4, 5);
        std::vector<U8> pop = propsBytes("x", 1, 1);
        // info and params are copied at this moment. A test has to set their fields before it
        // calls answerAll(), otherwise the fresh read brings back the old values.
        const U8* ib = reinterpret_cast<const U8*>(&info);
        const U8* pb = reinterpret_cast<const U8*>(&params);
        std::vector<U8> infoB(ib, ib + sizeof info), paramB(pb, pb + sizeof params);
        // The general data starts with an 8-byte header that holds the length at offset 4; the
        // page itself follows at offset 8. An empty page has length 0.
        std::vector<U8> gen(8 + vpd.size(), 0);
        const U32 n = static_cast<U32>(vpd.size());
        std::memcpy(gen.data() + 4, &n, 4);
        std::copy(vpd.begin(), vpd.end(), gen.begin() + 8);
        // Everything is captured by value, since the parameters and locals are gone when the
        // packets arrive.
        fake->responder = [=](const FakeZlPacket& p, FakeZlAnswer& a) {
            switch (p.opcode()) {
            case kLdProps:
                a = FakeZlAnswer::ok().withFill(2, cur).withFill(3, pop).withFill(4, pop);
                return true;
            case 0x03020000:
                // One command fills several buffers at once: information, properties, parameters,
                // the unit map and the serial page.
                a = FakeZlAnswer::ok().withFill(2, infoB).withFill(3, cur).withFill(4, paramB).withFill(6, auMap).withFill(7, gen);
                return true;
            case 0x03080100:
                a = FakeZlAnswer::ok().withFill(2, progressRec);
                return true;
            case ZR8_OPC_QUERY_LIST:
                a = FakeZlAnswer::ok().withFill(2, exposed);
                return true;
            default:
                return false;
            }
        };
    }
    // Builds the answer for one operation in progress; done counts in parts of 65535, so 32768
    // reads as 50%.
    static std::vector<U8> progressOf(U8 op, U16 status, bool suspended, U16 done)
    {
        // An 8-byte header and one record of 24 bytes. As in the span array, the count stands at
        // offsets 2 and 4 and the record length at 6.
        std::vector<U8> b(32, 0);
        const U16 one = 1, stride = 24;
        std::memcpy(b.data() + 2, &one, 2);
        std::memcpy(b.data() + 4, &one, 2);
        std::memcpy(b.data() + 6, &stride, 2);
        b[8 + 12] = op;
        // The status takes the two low bits and the suspended flag the next one: status 1 and
        // suspended give 5.
        U16 infoBits = static_cast<U16>(status | (suspended ? 4 : 0));
        std::memcpy(b.data() + 8 + 16, &infoBits, 2);
        std::memcpy(b.data() + 8 + 18, &done, 2);
        return b;
    }
    // A bitmap of 64 bits with `bit` set.
    static std::vector<U8> bitmap(U32 bit)
    {
        // A 2-byte bit count, 2 bytes left at zero, then 64 bits in 8 bytes, the lowest bit first.
        // Bit 2 sets byte 4 to 0x04 and bit 40 sets byte 9 to 0x01. bit has to stay below 64.
        std::vector<U8> b(12, 0);
        const U16 bits = 64;
        std::memcpy(b.data(), &bits, 2);
        b[4 + bit / 8] = static_cast<U8>(1u << (bit % 8));
        return b;
    }
    void TearDown() override
    {
        // The writer type is shared by the whole program, so it is put back for the tests that
        // follow.
        json::WriterFactory::setWriterType(prevType_);
        VdRows::TearDown();
    }
    // Read when the fixture is constructed, before a test can change the type.
    json::WriterFactory::WriterType prevType_ = json::WriterFactory::getWriterType();
};

TEST_F(VdDetail, TextAndJsonKeysInOrder)
{
    VdDataZfi* vd = addVd();
    // Bit 2 of the exposure list is the target id of the drive.
    answerAll(progressOf(0, 0, false, 0), bitmap(2), {});
    char ctrl[] = "c0";
    json::WriterFactory::setWriterType(json::WriterFactory::LegacyWriter);
    json::Object out;
    ASSERT_EQ(vd->getVdDetldInfo(out, ctrl, true), 0);
    // The legacy writer's keys carry the controller name and the drive's number, while the JSON
    // writer's keys below are fixed. "Legacy Message" appears twice, so the names are compared as
    // a list and not looked up.
    EXPECT_EQ(names(out), (std::vector<std::string>{"/c0/v2", "Legacy Message", "PDs for VD 2", "Legacy Message",
                                                    "VD2 Properties"}));
    json::WriterFactory::setWriterType(json::WriterFactory::JSONWriter);
    json::Object js;
    ASSERT_EQ(vd->getVdDetldInfo(js, ctrl, true), 0);
    EXPECT_EQ(names(js), (std::vector<std::string>{"VD Info", "Legacy Message", "PDs", "Legacy Message",
                                                   "VD Properties"}));
}

TEST_F(VdDetail, PropertiesFromTheRecords)
{
    VdDataZfi* vd = addVd();
    params.stripSize = 7;
    params.PRL = 0x11;
    // Two drives per span in four spans make the 8 drives expected below.
    params.numDrivesPerSpan = 2;
    params.spanDepth = 4;
    params.accessPolicyStatus = 4;
    params.status.setInitState(2);
    params.status.setIsConsistent(1);
    // The record holds the opposite of the printed line: not ready set to 1 prints No.
    params.status.setNotReady(1);
    params.encryptionType = 2;
    params.numAUs = 1;
    // With this function id the line for the mapped function is left out.
    params.ctrlFuncId = 0xFF;
    params.characteristics.setPdSGLType(1);
    // A page of 24 bytes whose identifier, bytes 8 to 23, counts up from 0x60. Byte 16 is then
    // overwritten with 0xFF; it is the first byte of the creation time, which prints as N/A, and
    // the ninth byte of the identifier, where it shows as ff.
    std::vector<U8> vpd(24, 0);
    for (int i = 0; i < 16; ++i)
        vpd[8 + i] = static_cast<U8>(0x60 + i);
    vpd[16] = 0xFF;
    // Comes after the changes to params because it copies them.
    answerAll(progressOf(1, 1, true, 32768), bitmap(2), vpd);
    json::WriterFactory::setWriterType(json::WriterFactory::JSONWriter);
    json::Object out;
    char ctrl[] = "c0";
    ASSERT_EQ(vd->getVdDetldInfo(out, ctrl, true), 0);
    json::Object props = json::UnknownElement(out["VD Properties"]).ConvertTo<json::Object>();
    EXPECT_EQ(m(props, "Strip Size"), "64 KiB");
    EXPECT_EQ(json::UnknownElement(props["Span Depth"]).ConvertTo<json::Number>().Value(), 4);
    EXPECT_EQ(json::UnknownElement(props["Number of Drives"]).ConvertTo<json::Number>().Value(), 8);
    EXPECT_EQ(m(props, "Access Policy Status"), "VD access has been reduced due to VD state Offline");
    EXPECT_EQ(m(props, "Init State"), "Full Init");
    EXPECT_EQ(m(props, "Secured"), "");
    EXPECT_EQ(m(props, "Consistent"), "Yes");
    EXPECT_EQ(m(props, "VD Ready for OS Requests"), "No");
    // 32768 of 65535 is 50%, and a suspended operation still shows how far it got.
    EXPECT_EQ(m(props, "Background Operations"), "Consistency Check (Suspended) (50%)");
    EXPECT_EQ(m(props, "Exposed to OS"), "Yes");
    EXPECT_EQ(m(props, "Creation Time(LocalTime yyyy/mm/dd hh:mm:sec)"), "N/A");
    // The creation time (bytes 16-19) lies inside the identifier (8-23).
    EXPECT_EQ(m(props, "SCSI NAA Id"), "6061626364656667ff696a6b6c6d6e6f");
    EXPECT_EQ(m(props, "Data Format for I/O"), "PRP");
    EXPECT_EQ(m(props, "Mapped Function ID"), "<absent>");
    EXPECT_EQ(m(props, "Default Cachebypass Mode"), "<absent>");  // no bypass support reported
}

TEST_F(VdDetail, StripSizesAccessStatusesAndOperations)
{
    // Code 10 is 512 KiB and code 11 passes to the larger unit with three decimals. Code 6 has no
    // text in this view and prints a dash.
    struct Strip {
        U8 code;
        const char* text;
    } strips[] = {{7, "64 KiB"}, {10, "512 KiB"}, {11, "1.000 MiB"}, {6, "-"}};
    // The percentage appears for status 1 and 3 and is left out for 0 and 2, even when a progress
    // value is present. An operation code without a name prints Unknown, and code 0 prints None,
    // whatever the status says.
    struct Op {
        std::vector<U8> prog;
        const char* text;
    } ops[] = {{progressOf(3, 3, false, 65535), "Initialization (100%)"},
               {progressOf(1, 0, true, 32768), "Consistency Check (Suspended)"},
               {progressOf(4, 2, false, 5), "Online Capacity Expansion (Active)"},
               {progressOf(9, 1, false, 5), "Unknown"},
               {progressOf(0, 1, false, 5), "None"}};
    json::WriterFactory::setWriterType(json::WriterFactory::JSONWriter);
    char ctrl[] = "c0";
    for (size_t i = 0; i < 5; ++i) {
        // There are five operations but four strip codes, so the last round keeps the strip of the
        // one before and does not check it.
        if (i < 4)
            params.stripSize = strips[i].code;
        params.accessPolicyStatus = i == 0 ? 5 : 8;
        // Only bit 40 is set, so target id 2 is not in the exposure list.
        answerAll(ops[i].prog, bitmap(40), {});
        // The information and the progress are read once per run: a virtual
        // drive of its own reads them for this case.
        VdDataZfi* vd = addVd();
        // Reads the information from the responder just installed, so that this round's strip code
        // and access status are the ones shown.
        ASSERT_EQ(vd->readZrLdInfo(), 0);
        json::Object out;
        ASSERT_EQ(vd->getVdDetldInfo(out, ctrl, true), 0);
        json::Object props = json::UnknownElement(out["VD Properties"]).ConvertTo<json::Object>();
        if (i < 4) {
            EXPECT_EQ(m(props, "Strip Size"), strips[i].text);
        }
        EXPECT_EQ(m(props, "Background Operations"), ops[i].text);
        EXPECT_EQ(m(props, "Access Policy Status"),
                  i == 0 ? "Unknown" : "VD access has been reduced due to controller in safe mode");
        EXPECT_EQ(m(props, "Exposed to OS"), "No");
    }
}

TEST_F(VdDetail, UnitRowsStandWhenTheLastUnitQueryFails)
{
    VdDataZfi* vd = addVd();
    // Units of drives 10 and 12, 16 bytes apart.
    std::vector<U8> map(8 + 2 * 16, 0);
    // The map has the same header as the progress answer, with two records of 16 bytes. Each
    // begins with the drive's device id, so the ids go to offsets 8 and 8 + 16 = 24.
    const U16 two = 2, stride = 16, d10 = 10, d12 = 12;
    std::memcpy(map.data() + 2, &two, 2);
    std::memcpy(map.data() + 4, &two, 2);
    std::memcpy(map.data() + 6, &stride, 2);
    std::memcpy(map.data() + 8, &d10, 2);
    std::memcpy(map.data() + 24, &d12, 2);
    answerAll(progressOf(0, 0, false, 0), bitmap(2), {}, map);
    json::Array units;
    // The query for drive 12 ends with status 4, yet the call succeeds and keeps the one row of
    // drive 10.
    EXPECT_EQ(vd->getVDLunInfo(units), 0);
    EXPECT_EQ(units.Size(), 1u);
    json::WriterFactory::setWriterType(json::WriterFactory::LegacyWriter);
    json::Object out;
    char ctrl[] = "c0";
    ASSERT_EQ(vd->getVdDetldInfo(out, ctrl, false), 0);
    // The section for the units is present because one of them could be read.
    EXPECT_EQ(names(out), (std::vector<std::string>{"/c0/v2", "Legacy Message", "PDs for VD 2", "Legacy Message",
                                                    "LU/NS Details for VD 2", "VD2 Properties"}));
}

TEST_F(VdDetail, FailedInformationReadKeepsRowAndLegend)
{
    VdDataZfi* vd = addVd();
    answerAll(progressOf(0, 0, false, 0), bitmap(2), {});
    // Copied before the responder is replaced; the new one passes on to it all packets except the
    // information read.
    auto base = fake->responder;
    fake->responder = [base](const FakeZlPacket& p, FakeZlAnswer& a) {
        if (p.opcode() == 0x03020000) {
            a = FakeZlAnswer::dcmd(9);
            return true;
        }
        return base(p, a);
    };
    json::WriterFactory::setWriterType(json::WriterFactory::JSONWriter);
    json::Object out;
    char ctrl[] = "c0";
    // The status of the failed read is returned as it came.
    EXPECT_EQ(vd->getVdDetldInfo(out, ctrl, true), 9);
    // The row and its legend come from records already attached, so they are in the output before
    // the read fails. The sections after it are missing, and a caller can still print what is
    // there.
    EXPECT_EQ(names(out), (std::vector<std::string>{"VD Info", "Legacy Message"}));
}

}  // namespace

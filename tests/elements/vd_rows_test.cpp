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
#include "libmods/DataManager/ConfigDataManager.h"
#include "libmods/DataManager/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/VdDataZfi.h"
#include "libmods/DataManager/RaidElem/RaidElementFactory.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"

namespace {

using namespace eltest;

constexpr U32 kLdProps = 0x03030000;

std::vector<U8> propsBytes(const char* name, size_t nameLen, U8 cache)
{
    ZR8_LD_PROPERTIES p;
    std::memset(&p, 0, sizeof p);
    std::memcpy(p.name, name, nameLen);
    p.cachePolicy = cache;
    const U8* b = reinterpret_cast<const U8*>(&p);
    return std::vector<U8>(b, b + sizeof p);
}

class VdRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        dg = gb.dg(0);
        array = gb.array(0, 1000, {gb.pd(10), gb.pd(11), gb.pd(12)}, dg);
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
        spans.assign(16, 0);
        const U16 one = 1, stride = 8, target = 2;
        std::memcpy(spans.data() + 2, &one, 2);
        std::memcpy(spans.data() + 4, &one, 2);
        std::memcpy(spans.data() + 6, &stride, 2);
        std::memcpy(spans.data() + 12, &target, 2);  // ldRef; arrayRef index 0
        ConfigDataManager::getInstance(&tc.ctrl)->attach(reinterpret_cast<ZR8_SPAN_ARRAY*>(spans.data()), &gb.g);
    }
    void TearDown() override
    {
        ConfigDataManager::releaseInstances();
        CtrlDataManager::releaseInstances();
    }

    // A VD with target id 2 on the array, its records attached.
    VdDataZfi* addVd()
    {
        VdDataZfi* data = new VdDataZfi(&tc.ctrl, new VdIdZfi(0, 2, 1));
        data->setZrLdInfo(&info);
        data->setZrLdParameters(&params);
        data->setZrLdProperties(&props);
        VirtualDisk* v = static_cast<VirtualDisk*>(RaidElementFactory::getInstance()->create(RE_TYPE_VD, data, &tc.ctrl));
        gb.g.vds->add(v);
        array->assignVd(v);
        return data;
    }
    // The property read answers this name (nameLen bytes) and default cache
    // policy, populated when `populated`.
    void answerProps(const char* name, size_t nameLen, U8 cache, bool populated = true)
    {
        std::vector<U8> cur = propsBytes(name, nameLen, cache);
        std::vector<U8> pop = propsBytes(populated ? "x" : "", populated ? 1 : 0, populated ? 1 : 0);
        fake->responder = [cur, pop](const FakeZlPacket& p, FakeZlAnswer& a) {
            if (p.opcode() != kLdProps)
                return false;
            a = FakeZlAnswer::ok().withFill(2, cur).withFill(3, pop).withFill(4, pop);
            return true;
        };
    }

    static std::string m(json::Object& o, const char* name)
    {
        if (o.Find(name) == o.End())
            return "<absent>";
        return json::UnknownElement(o[name]).ConvertTo<json::String>().Value();
    }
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
    answerProps("data\0\0", 6, 3);
    json::Object row;
    ASSERT_EQ(vd->getVdInfo(row), 0);
    EXPECT_EQ(names(row), (std::vector<std::string>{"DG/VD", "TYPE", "State", "Access", "CurrentCache",
                                                    "DefaultCache", "Size", "Name"}));
    EXPECT_EQ(m(row, "DG/VD"), "0/2");
    EXPECT_EQ(m(row, "TYPE"), "RAID5");
    EXPECT_EQ(m(row, "State"), "Optl");
    EXPECT_EQ(m(row, "Access"), "RW");
    EXPECT_EQ(m(row, "CurrentCache"), "R,WB");
    EXPECT_EQ(m(row, "DefaultCache"), "NR,AWB");
    EXPECT_EQ(m(row, "Size"), "599.584 GB");
    EXPECT_EQ(m(row, "Name"), "data");
}

TEST_F(VdRows, SummaryRowValueTables)
{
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
        {1, 2, 2, 2, 512, 2, "", 0, false, "RAID", "Dgrd", "B", "1 KB", "-", "-"},
    };
    for (const Case& c : cases) {
        params.PRL = c.prl;
        params.spanDepth = c.depth;
        params.state = c.state;
        params.currentAccessPolicy = c.access;
        info.userDataBlockSize = c.block;
        info.sizeInBlocks = c.blocks;
        VdDataZfi vd(&tc.ctrl, new VdIdZfi(0, 2, 1));
        vd.setZrLdInfo(&info);
        vd.setZrLdParameters(&params);
        vd.setZrLdProperties(&props);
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
        a = FakeZlAnswer::dcmd(12);
        return true;
    };
    json::Object row;
    EXPECT_EQ(vd->getVdInfo(row), 12);
    EXPECT_TRUE(row.Empty());
    VdDataZfi bare(&tc.ctrl, nullptr);
    EXPECT_EQ(bare.getVdInfo(row), -1);
}

TEST_F(VdRows, ForeignRowHasNoDefaultCacheNorNameAndUnknownCodes)
{
    VdDataZfi* vd = addVd();
    vd->markVdForeign();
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
    EXPECT_TRUE(fake->packets.empty() || fake->packets[0].opcode() != kLdProps);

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
    EXPECT_EQ(vd->getLegends(7), legend);
}

TEST_F(VdRows, SizesFromTheArrayBlockSize)
{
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
        for (FakePd* pd : gb.pdData)
            pd->blockSize = c.block;
        U64 size = 0;
        ASSERT_EQ(vd->getSize(&size), 0);
        EXPECT_EQ(size, c.size) << int(c.prl) << " " << c.block;
    }
    params.PRL = 3;
    U64 size = 77;
    EXPECT_EQ(vd->getSize(&size), -1);

    // A VD named by no span: no block size, no size.
    VdDataZfi other(&tc.ctrl, new VdIdZfi(0, 9, 1));
    other.setZrLdParameters(&params);
    U16 block = 1234;
    EXPECT_EQ(other.getArrayBlockSize(&block), 0);
    EXPECT_EQ(block, 1234);
    size = 77;
    EXPECT_EQ(other.getSize(&size), -1);
    EXPECT_EQ(size, 77u);
}

}  // namespace

// The packet the issue path hands to the library: its size, header fields
// and descriptors, and the first-guess buffer test.
#include <gtest/gtest.h>

#include "issuepath_support.h"

namespace {

TEST(IssuePathPacket, ControllerPropertiesReadLayout)
{
    FakeZorLibScope fake;
    TestDcmd cmd(0x01020100);
    cmd.read(144).read(144).read(144).read(144);
    EXPECT_EQ(cmd.issue(3), 0);

    ASSERT_EQ(fake->packets.size(), 1u);
    const FakeZlPacket& p = fake->packets[0];
    EXPECT_EQ(p.size(), 1632u);
    EXPECT_EQ(p.packet()->ctrlId, 3u);
    EXPECT_EQ(p.packet()->numDataBufElements, 6u);
    EXPECT_EQ(p.packet()->cmdType, 2);
    EXPECT_EQ(p.packet()->cmd, 0x202);
    EXPECT_EQ(p.packet()->cmdParam0.cmdParam_8b, 0u);
    EXPECT_EQ(p.packet()->baseAddr, 0u);
    EXPECT_EQ(p.packet()->oemBufferAddress, 0u);
    EXPECT_EQ(p.desc(0).length, 112u);
    EXPECT_EQ(p.desc(0).flags, 1u);
    EXPECT_EQ(p.opcode(), 0x01020100u);
    EXPECT_EQ(p.desc(1).address, 0u);
    EXPECT_EQ(p.desc(1).length, 0u);
    EXPECT_EQ(p.desc(1).flags, 1u);
    for (U32 i = 2; i < 6; ++i) {
        EXPECT_EQ(p.desc(i).length, 144u);
        EXPECT_EQ(p.desc(i).flags, 2u);
    }
}

TEST(IssuePathPacket, SizeFollowsTheDescriptorCount)
{
    FakeZorLibScope fake;
    for (U32 payloads = 0; payloads < 5; ++payloads) {
        TestDcmd cmd(0x01010000);
        for (U32 i = 0; i < payloads; ++i)
            cmd.read(16);
        cmd.issue();
        const FakeZlPacket& p = fake->packets.back();
        EXPECT_EQ(p.packet()->numDataBufElements, payloads + 2);
        EXPECT_EQ(p.size(), 1488u + 24u * (payloads + 2));
    }
}

TEST(IssuePathPacket, TypeAndCodeAndParameterAreCopied)
{
    FakeZorLibScope fake;
    ZorLIBFacade& facade = *ZorLIBFacade::getInstance();
    ArrayList<ZL8_DATA_BUF_T> list(4);
    U8 names[64] = {};
    list.add(facade.fillZLDataBuf(reinterpret_cast<uintptr_t>(names), sizeof(names), ZL8_DIR_READ));
    CMD_PARAM_0 param;
    param.cmdParam_8b = 0;
    param.cmdParam_2b[0] = 0x1234;
    ZL8_RSP_STATUS_T rsp;
    EXPECT_EQ(facade.issueZorlibCmd(7, list.getCount(), 0x101, 0x10103, rsp, &list, param), 0);
    const ZL8_LIB_CMD_PARAM_T* p = fake->packets[0].packet();
    EXPECT_EQ(p->cmdType, 0x01) << "stored as 8 bits";
    EXPECT_EQ(p->cmd, 0x0103) << "stored as 16 bits";
    EXPECT_EQ(p->cmdParam0.cmdParam_2b[0], 0x1234);
    EXPECT_EQ(p->numDataBufElements, 1u);
}

TEST(IssuePathPacket, FillDescriptor)
{
    ZorLIBFacade& facade = *ZorLIBFacade::getInstance();
    const ZL8_DATA_BUF_T d = facade.fillZLDataBuf(0x1122334455667788ull, 99, 3);
    EXPECT_EQ(d.address, 0x1122334455667788ull);
    EXPECT_EQ(d.length, 99u);
    EXPECT_EQ(d.flags, 3u);
    for (U8 b : d.reserved0)
        EXPECT_EQ(b, 0);
}

// A first-guess buffer holding an array header that announces `count`
// elements of `size` bytes.
struct ArrayAnswer {
    std::vector<U8> bytes = std::vector<U8>(1024, 0);
    ArrayAnswer(U16 type, U16 count, U16 size)
    {
        ZR8_ARRAY_HEADER h;
        std::memset(&h, 0, sizeof(h));
        h.info.setType(type);
        h.availableNumberOfElements = count;
        h.sizeOfEachElementInBytes = size;
        std::memcpy(bytes.data(), &h, sizeof(h));
    }
};

TEST(IssuePathPacket, FirstGuessBufferSuffices)
{
    ZorLIBFacade& facade = *ZorLIBFacade::getInstance();
    EXPECT_TRUE(facade.isAllocatedBufferLengthEnough(nullptr));

    struct Case {
        U16 type, count, size;
        bool enough;
    } cases[] = {{2, 31, 32, true}, {2, 32, 32, false}, {1, 64, 64, true}, {2, 0, 0, true}, {2, 0xFFFF, 0xFFFF, false}};
    for (const Case& c : cases) {
        ArrayAnswer a(c.type, c.count, c.size);
        ArrayList<ZL8_DATA_BUF_T> list(4);
        list.add(facade.fillZLDataBuf(0, 0, 1));
        list.add(facade.fillZLDataBuf(0, 0, 1));
        list.add(facade.fillZLDataBuf(reinterpret_cast<uintptr_t>(a.bytes.data()), 1024, 2));
        EXPECT_EQ(facade.isAllocatedBufferLengthEnough(&list), c.enough) << c.count << "x" << c.size;
    }

    // Descriptors 0 and 1 are never examined, nor empty ones.
    ArrayAnswer big(2, 32, 32);
    ArrayList<ZL8_DATA_BUF_T> two(4);
    two.add(facade.fillZLDataBuf(reinterpret_cast<uintptr_t>(big.bytes.data()), 1024, 2));
    two.add(facade.fillZLDataBuf(reinterpret_cast<uintptr_t>(big.bytes.data()), 1024, 2));
    EXPECT_TRUE(facade.isAllocatedBufferLengthEnough(&two));
    two.add(facade.fillZLDataBuf(reinterpret_cast<uintptr_t>(big.bytes.data()), 0, 2));
    EXPECT_TRUE(facade.isAllocatedBufferLengthEnough(&two));
}

}  // namespace

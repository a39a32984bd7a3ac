// Preserved cache of virtual drives against the simulator (fixture
// "preserved-cache": target 2 pinned, target 3 missing), and the walk of the operating
// system's device-name list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datamgr/config_support.h"
#include "wire/Opcodes.h"

using namespace cfgtest;

namespace {

// Bit n sits in word n / 32 at position n % 32, so bit 35 would be bit 3 of word 1. The loop stops
// at numberOfValidBits, and a null bitmap gives an empty vector, so a failed read can be passed
// in.
std::vector<U16> setBits(const ZR8_BITMAP* bm)
{
    std::vector<U16> out;
    for (U32 n = 0; bm && n < bm->numberOfValidBits; ++n)
        if ((bm->w[n / 32] >> (n % 32)) & 1u)
            out.push_back(static_cast<U16>(n));
    return out;
}

class PreservedCache : public ConfigTest {
protected:
    // Flag 1 asks for the pinned drives. The bit numbers are copied out before the answer is
    // released, so the returned vector does not depend on the library's buffer. EXPECT lets a
    // failed read go on with a null bitmap.
    std::vector<U16> pinned()
    {
        ZR8_BITMAP* bm = nullptr;
        EXPECT_EQ(vol()->getPreservedCacheVDBitmap(&bm, 1), 0);
        std::vector<U16> out = setBits(bm);
        ZorLIBFacade::releaseAnswer(bm);
        return out;
    }
};

TEST_F(PreservedCache, PinnedVirtualDrivesAndDiscardingTheirCache)
{
    begin("preserved-cache");
    EXPECT_EQ(pinned(), (std::vector<U16>{2}));
    ZR8_BITMAP* missing = nullptr;
    // Flag 0 on the same call selects the missing drives, so the fixture answers {3} here where
    // flag 1 answered {2}.
    EXPECT_EQ(vol()->getPreservedCacheVDBitmap(&missing, 0), 0);
    EXPECT_EQ(setBits(missing), (std::vector<U16>{3}));
    ZorLIBFacade::releaseAnswer(missing);

    EXPECT_EQ(vol()->clearPreservedCacheData(2, 1), 0);
    EXPECT_EQ(sentCount(ZR8_OPC_LD_DISCARD_PINNED_CACHE), 1);
    // pinned() reads the bitmap afresh, so the empty result comes from the state after the discard
    // and not from the list read above.
    EXPECT_TRUE(pinned().empty());
    // A virtual drive the controller does not have is refused.
    EXPECT_NE(vol()->clearPreservedCacheData(9, 1), 0);
}

TEST_F(PreservedCache, TheExposedListIsReadOncePerManager)
{
    begin("preserved-cache");
    bool exposed = false;
    EXPECT_EQ(vol()->isLDExposedToHost(1, exposed), 0);
    EXPECT_TRUE(exposed);
    // exposed still holds true from target 1, so the false checked next must have been written by
    // this call. The single query counted at the end covers both look-ups.
    EXPECT_EQ(vol()->isLDExposedToHost(7, exposed), 0);
    EXPECT_FALSE(exposed);
    EXPECT_EQ(sentCount(ZR8_OPC_QUERY_LIST), 1);
}

// A name list of entries `stride` bytes wide (wider than the record).
struct NameList {
    // Bytes 0 and 2 hold two 16-bit counts and byte 6 the 16-bit stride; entries start at byte 8.
    // A stride of 160 puts the second entry at 168.
    std::vector<U8> bytes;
    U32 stride;
    explicit NameList(U32 s) : bytes(8), stride(s) { std::memcpy(&bytes[6], &stride, 2); }
    // A drive's entry by default: the driver addresses a drive at the
    // target of its persistent id.
    void add(U16 pid, U64 lun, U32 ns, const std::string& name, U32 target = 0xFFFFFFFF)
    {
        const size_t at = bytes.size();
        // Zero-filling leaves the bytes not written below at 0. The resize may move the storage,
        // so a pointer from list() is good only until the next add().
        bytes.resize(at + stride, 0);
        if (target == 0xFFFFFFFF)
            target = pid;
        std::memcpy(&bytes[at], &pid, 2);
        std::memcpy(&bytes[at + 8], &target, 4);
        std::memcpy(&bytes[at + 12], &ns, 4);
        std::memcpy(&bytes[at + 16], &lun, 8);
        const U16 len = static_cast<U16>(name.size());
        // The name is stored by length, with no terminator, from byte 26 of the entry. It must fit
        // in stride - 26 bytes: 134 for a stride of 160, 14 for 40.
        std::memcpy(&bytes[at + 24], &len, 2);
        std::memcpy(&bytes[at + 26], name.data(), name.size());
        U16 count = 0;
        std::memcpy(&count, &bytes[0], 2);
        ++count;
        std::memcpy(&bytes[0], &count, 2);
        // Both counts are kept equal, which describes a list that was delivered whole.
        std::memcpy(&bytes[2], &count, 2);
    }
    const ZL8_OS_DEVICE_NAME_LIST_T* list()
    {
        return reinterpret_cast<const ZL8_OS_DEVICE_NAME_LIST_T*>(bytes.data());
    }
};

TEST(OsDriveNames, TheWalkUsesTheHeadersStrideAndMatchesTheLun)
{
    NameList l(160);
    l.add(4, 0, 1, "vmhba2:C0:T4:L0");
    l.add(7, 0, 0, "vmhba2:C0:T7:L0");
    l.add(7, 3, 2, "vmhba2:C0:T7:L3");
    l.add(9, 0, 0, std::string(120, 'n'));
    char name[100] = {};
    U32 ns = 99;
    const auto drive = VolumeDataManager::OsNameOf::Drive;
    EXPECT_EQ(VolumeDataManager::findOsName(l.list(), drive, 7, false, 0, name, &ns), 1);
    EXPECT_STREQ(name, "vmhba2:C0:T7:L0");
    EXPECT_EQ(ns, 0u);
    std::memset(name, 0, sizeof name);
    // Two entries share id 7. With the LUN match on, LUN 3 passes over the first and takes the
    // second, whose namespace is 2.
    EXPECT_EQ(VolumeDataManager::findOsName(l.list(), drive, 7, true, 3, name, &ns), 1);
    EXPECT_STREQ(name, "vmhba2:C0:T7:L3");
    EXPECT_EQ(ns, 2u);
    std::strcpy(name, "N/A");
    // Id 4 is listed with LUN 0 alone, so LUN 1 finds nothing. A miss must leave the caller's
    // placeholder text as it was.
    EXPECT_EQ(VolumeDataManager::findOsName(l.list(), drive, 4, true, 1, name, &ns), 0);
    EXPECT_STREQ(name, "N/A");
    std::memset(name, 0, sizeof name);
    EXPECT_EQ(VolumeDataManager::findOsName(l.list(), drive, 9, false, 0, name, &ns), 1);
    // The 120-character name is cut to 99, which leaves room for the terminator in the 100-byte
    // buffer.
    EXPECT_EQ(std::string(name), std::string(99, 'n'));
}

TEST(OsDriveNames, ADriveAndAVirtualDriveOfOneNumberEachGetTheirOwnEntry)
{
    NameList l(40);
    // The entry's id equals drive 2's, but its target 0x402 does not equal the id. It is added
    // first, so a drive look-up that compared ids alone would return it.
    l.add(2, 0, 0, "naa.vd2", 0x402);  // virtual drive 2, at a target of the driver's own
    l.add(2, 0, 0, "naa.pd2");         // drive 2
    l.add(5, 0, 0, "naa.vd5", 0x405);  // virtual drive 5; no drive 5 is seen
    const auto drive = VolumeDataManager::OsNameOf::Drive;
    const auto vd = VolumeDataManager::OsNameOf::VirtualDrive;
    char name[100] = {};
    EXPECT_EQ(VolumeDataManager::findOsName(l.list(), drive, 2, false, 0, name, nullptr), 1);
    EXPECT_STREQ(name, "naa.pd2");
    EXPECT_EQ(VolumeDataManager::findOsName(l.list(), vd, 2, false, 0, name, nullptr), 1);
    EXPECT_STREQ(name, "naa.vd2");
    std::memset(name, 0, sizeof name);
    // The one entry with id 5 has target 0x405, so it is no drive's entry, with the LUN match off
    // or on. The cleared buffer shows that neither miss writes a name.
    EXPECT_EQ(VolumeDataManager::findOsName(l.list(), drive, 5, false, 0, name, nullptr), 0);
    EXPECT_EQ(VolumeDataManager::findOsName(l.list(), drive, 5, true, 0, name, nullptr), 0);
    EXPECT_STREQ(name, "");
}

}  // namespace

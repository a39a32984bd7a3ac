// Configuration reads and changes through the fake library entry: the
// packets they send and the second reads at exact sizes.
#include "adapter_fixture.h"

namespace {

class AdapterConfig : public AdapterTest {};

// TestArray takes an element count and an element size, and a buffer is its 8-byte header plus the
// elements. The three drives of 16 bytes make 56, the single 32-byte array makes 40.
TEST_F(AdapterConfig, CreateVirtualDiskLengthsAndMailbox) {
    // One array of three drives, one virtual drive, one span.
    TestArray arrays(1, 32), pdMap(3, 16), ld(1, 24), props(1, 40), params(1, 64), spans(1, 8);
    ZR8_REF_ARRAY* refs = nullptr;
    DCMD_MBOX m = mbox();
    m.b[0] = 1;
    m.b[1] = 0x55;  // not part of the command
    // Stray values outside byte 0 show that the adapter picks out the bytes of the command instead
    // of copying the caller's mailbox; mboxBytes below must list byte 0 alone.
    m.w[3] = 0xFFFFFFFF;
    ASSERT_EQ(0u, zr->createVirtualDisk(0, arrays.as<ZR8_ZRARRAY_ARRAY>(), pdMap.as<ZR8_ZRARRAY_PD_MAP_ARRAY>(),
                                        ld.as<ZR8_LD_INFO_ARRAY>(), props.as<ZR8_LD_PROPERTIES_ARRAY>(),
                                        params.as<ZR8_LD_PARAMETERS_ARRAY>(), spans.as<ZR8_SPAN_ARRAY>(), &refs, m));
    ASSERT_EQ(1u, sent().size());
    const FakeZlPacket& p = pkt(0);
    EXPECT_EQ(0x04020000u, p.opcode());
    // Nine descriptors: the two leading ones, which lengths() and flags() skip here, six arrays
    // sent with flag 1 and the reference list read back with flag 2.
    EXPECT_EQ(zlCmdPacketSize(9), p.size());
    EXPECT_EQ((std::vector<U32>{40, 56, 32, 48, 72, 16, 1024}), lengths(p));
    EXPECT_EQ((std::vector<U32>{1, 1, 1, 1, 1, 1, 2}), flags(p));
    EXPECT_EQ((std::vector<MB>{{0, 1}}), mboxBytes(p));
    // Descriptors 2 to 7 are the six arrays going out, each with header type 2. Descriptor 8 is
    // the buffer for the answer and is left out of the check.
    for (U32 i = 2; i < 8; ++i) EXPECT_EQ(2, hdrType(p, i)) << i;
    ASSERT_NE(nullptr, refs);
    zla::release(refs);
}

TEST_F(AdapterConfig, CreateVirtualDiskFailureReleasesTheReferences) {
    TestArray a(1, 32), b(1, 16), c(1, 24), d(1, 40), e(1, 64), f(1, 8);
    // The pointer starts as a value that is neither null nor usable, so the null checked below
    // must have been written by the failing call. A caller then has nothing to release.
    ZR8_REF_ARRAY* refs = reinterpret_cast<ZR8_REF_ARRAY*>(0x1);
    fake->push(FakeZlAnswer::dcmd(3));
    EXPECT_NE(0u, zr->createVirtualDisk(0, a.as<ZR8_ZRARRAY_ARRAY>(), b.as<ZR8_ZRARRAY_PD_MAP_ARRAY>(),
                                        c.as<ZR8_LD_INFO_ARRAY>(), d.as<ZR8_LD_PROPERTIES_ARRAY>(),
                                        e.as<ZR8_LD_PARAMETERS_ARRAY>(), f.as<ZR8_SPAN_ARRAY>(), &refs, mbox()));
    EXPECT_EQ(nullptr, refs);
}

TEST_F(AdapterConfig, HotSpareGlobalAndDedicated) {
    ZR8_SPARE spare;
    std::memset(&spare, 0, sizeof(spare));
    // An empty map means a global spare. Its descriptor is left out altogether, so the packet has
    // three: the two leading ones and the spare record.
    TestArray none(0, 8);
    ASSERT_EQ(0u, zr->createHotSpare(0, &spare, none.as<ZR8_SPARE_ZRARRAY_MAP_ARRAY>()));
    EXPECT_EQ(3u, pkt(0).count());
    EXPECT_EQ((std::vector<U32>{16}), lengths(pkt(0)));
    // Header type 1 marks a single record; the array in the dedicated case below has type 2.
    EXPECT_EQ(1, hdrType(pkt(0), 2));

    TestArray two(2, 8);
    ASSERT_EQ(0u, zr->createHotSpare(0, &spare, two.as<ZR8_SPARE_ZRARRAY_MAP_ARRAY>()));
    EXPECT_EQ(4u, pkt(1).count());
    // The map of two 8-byte entries takes 8 + 2 * 8 = 24 bytes after the 16-byte spare record.
    EXPECT_EQ((std::vector<U32>{16, 24}), lengths(pkt(1)));
    EXPECT_EQ((std::vector<U32>{1, 1}), flags(pkt(1)));
    EXPECT_EQ(2, hdrType(pkt(1), 3));
}

// The reference list goes to the firmware as it is, an empty one too (its
// header alone); without a list nothing is sent and the operation fails.
TEST_F(AdapterConfig, ClearPinnedCacheSendsTheListItIsGiven) {
    // The refused call comes first, while the list of sent packets is still empty and can be
    // checked as such.
    EXPECT_NE(0u, zr->clearPinnedCache(0, nullptr));
    EXPECT_TRUE(sent().empty());
    TestArray empty(0, 4);
    ASSERT_EQ(0u, zr->clearPinnedCache(0, empty.as<ZR8_REF_ARRAY>()));
    TestArray three(3, 4);
    ASSERT_EQ(0u, zr->clearPinnedCache(0, three.as<ZR8_REF_ARRAY>()));
    ASSERT_EQ(2u, sent().size());
    EXPECT_EQ(0x030D0000u, pkt(0).opcode());
    EXPECT_EQ((std::vector<U32>{8}), lengths(pkt(0)));
    // Three 4-byte references after the 8-byte header make 20.
    EXPECT_EQ((std::vector<U32>{20}), lengths(pkt(1)));
    EXPECT_EQ(2, hdrType(pkt(1), 2));
}

TEST_F(AdapterConfig, ScanForeignLockedConfigurationsKeepTheLists) {
    // Extended status 4: the lists are usable and no second read follows.
    FakeZlAnswer locked = FakeZlAnswer::dcmd(1, ZR8_DCMD_STAT_EXT_LOCKED_FOREIGN_CONFIG);
    // arrayHdr gives the elements available, the elements delivered and the element size. Two of
    // two are delivered, so the list is complete.
    locked.fill[2] = arrayHdr(2, 2, 4);
    fake->push(locked);
    ZR8_REF_ARRAY* unlocked = nullptr;
    ZR8_REF_ARRAY* lockedRefs = nullptr;
    // The return value 4 tells the caller about the locked configurations, yet both lists are
    // handed over and must be released, unlike after other nonzero results.
    EXPECT_EQ(4u, zr->scanForeignConfig(0, &unlocked, &lockedRefs));
    EXPECT_EQ(1u, sent().size());
    ASSERT_NE(nullptr, unlocked);
    ASSERT_NE(nullptr, lockedRefs);
    EXPECT_EQ(2u, unlocked->arrayHeader.availableNumberOfElements);
    zla::release(unlocked);
    zla::release(lockedRefs);
}

TEST_F(AdapterConfig, ScanForeignFirmwareStatusFourIsAFailure) {
    // fwStatus 4 with no extended status: a plain firmware failure.
    fake->push(FakeZlAnswer::dcmd(4));
    // Both pointers start as junk and must come back null. The number 4 is the same as in the
    // locked case above, but here it is the firmware status, which keeps no lists.
    ZR8_REF_ARRAY* unlocked = reinterpret_cast<ZR8_REF_ARRAY*>(0x1);
    ZR8_REF_ARRAY* locked = reinterpret_cast<ZR8_REF_ARRAY*>(0x1);
    EXPECT_NE(0u, zr->scanForeignConfig(0, &unlocked, &locked));
    EXPECT_EQ(nullptr, unlocked);
    EXPECT_EQ(nullptr, locked);
}

TEST_F(AdapterConfig, ScanForeignSecondReadCarriesBothLists) {
    FakeZlAnswer first;
    first.fill[2] = arrayHdr(300, 254, 4);  // 1,208 bytes needed
    fake->push(first);
    ZR8_REF_ARRAY* unlocked = nullptr;
    ZR8_REF_ARRAY* locked = nullptr;
    ASSERT_EQ(0u, zr->scanForeignConfig(0, &unlocked, &locked));
    ASSERT_EQ(2u, sent().size());
    // The first list is 300 * 4 + 8 = 1208 bytes. The second, with no elements reported, shrinks
    // to its 8-byte header but still goes along in the packet.
    EXPECT_EQ((std::vector<U32>{1208, 8}), lengths(pkt(1)));
    zla::release(unlocked);
    zla::release(locked);
}

TEST_F(AdapterConfig, ReferenceOperationsCarryTheFreshReference) {
    fake->push(refAnswer(0xABCD0001));
    DCMD_MBOX m = mbox();
    // The caller's first word is a value the adapter must replace: packet 0 reads the current
    // reference and packet 1 carries it. Byte 4 is passed on, while byte 5 is dropped.
    m.w[0] = 0x11111111;
    m.b[4] = 1;
    m.b[5] = 9;
    ASSERT_EQ(0u, zr->clearConfiguration(0, m));
    ASSERT_EQ(2u, sent().size());
    EXPECT_EQ(0x01010000u, pkt(0).opcode());
    EXPECT_EQ(0x04030000u, pkt(1).opcode());
    EXPECT_EQ(0xABCD0001u, pkt(1).mbox().w[0]);
    EXPECT_EQ(1, pkt(1).mbox().b[4]);
    EXPECT_EQ(0, pkt(1).mbox().b[5]);

    // A failed reference read sends no import.
    fake->push(FakeZlAnswer::dcmd(3));
    EXPECT_NE(0u, zr->importForeignConfig(0));
    // Two packets from the clear above and one reference read; the import itself would have been
    // the fourth.
    EXPECT_EQ(3u, sent().size());
}

TEST_F(AdapterConfig, MailboxPassThrough) {
    DCMD_MBOX m;
    // With the whole mailbox set to 0xFF, the bytes that arrive show how much each command takes:
    // the first 5 for a delete, the first 9 for the replacement of a missing drive.
    std::memset(&m, 0xFF, sizeof(m));
    ASSERT_EQ(0u, zr->deleteLD(0, m));
    ASSERT_EQ(0u, zr->issueReplaceMissingDrive(0, m));
    DCMD_MBOX d = pkt(0).mbox(), r = pkt(1).mbox();
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(i < 5 ? 0xFF : 0, d.b[i]) << i;
        EXPECT_EQ(i < 9 ? 0xFF : 0, r.b[i]) << i;
    }
}

TEST_F(AdapterConfig, ConfigurationWithoutVirtualDrivesIsReadOnce) {
    ZR8_ZRARRAY_ARRAY* a = nullptr;
    ZR8_ZRARRAY_PD_MAP_ARRAY* b = nullptr;
    ZR8_LD_INFO_ARRAY* c = nullptr;
    ZR8_LD_PROPERTIES_ARRAY* d = nullptr;
    ZR8_LD_PARAMETERS_ARRAY* e = nullptr;
    ZR8_SPAN_ARRAY* f = nullptr;
    ZR8_SPARE_ARRAY* g = nullptr;
    ZR8_SPARE_ZRARRAY_MAP_ARRAY* h = nullptr;
    ZR8_ZRARRAY_PD_AU_MAP_ARRAY* i = nullptr;
    ZR8_SPARE_AU_ZRARRAY_MAP_ARRAY* j = nullptr;
    ZR8_GENERIC_DATA_ARRAY* k = nullptr;
    ASSERT_EQ(0u, zr->getConfigInfo(0, &a, &b, &c, &d, &e, &f, &g, &h, &i, &j, &k, nullptr, false));
    ASSERT_EQ(1u, sent().size());
    EXPECT_EQ(0x04010000u, pkt(0).opcode());
    // The first read goes out with small buffers, such as 8 + 32 = 40 for the arrays. The last
    // descriptor is the bitmap, which has length 0 because none was passed.
    EXPECT_EQ((std::vector<U32>{40, 24, 32, 48, 72, 16, 24, 16, 32, 32, 20, 0}), lengths(pkt(0)));
    EXPECT_NE(nullptr, k);
    void* all[] = {a, b, c, d, e, f, g, h, i, j, k};
    for (void* p : all) {
        EXPECT_NE(nullptr, p);
        zla::release(p);
    }
}

// Holds the eleven outputs of getConfigInfo in argument order, so a test can walk them in a loop.
// They start null and the destructor releases what was filled in. An object must not be copied,
// since both copies would release the same buffers.
struct ConfigOuts {
    void* p[11] = {};
    U32 read(ZorLIBFacadeZR* zr, bool foreign, ZR8_BITMAP_BUFFER** bitmap = nullptr) {
        return zr->getConfigInfo(
            0, reinterpret_cast<ZR8_ZRARRAY_ARRAY**>(&p[0]), reinterpret_cast<ZR8_ZRARRAY_PD_MAP_ARRAY**>(&p[1]),
            reinterpret_cast<ZR8_LD_INFO_ARRAY**>(&p[2]), reinterpret_cast<ZR8_LD_PROPERTIES_ARRAY**>(&p[3]),
            reinterpret_cast<ZR8_LD_PARAMETERS_ARRAY**>(&p[4]), reinterpret_cast<ZR8_SPAN_ARRAY**>(&p[5]),
            reinterpret_cast<ZR8_SPARE_ARRAY**>(&p[6]), reinterpret_cast<ZR8_SPARE_ZRARRAY_MAP_ARRAY**>(&p[7]),
            reinterpret_cast<ZR8_ZRARRAY_PD_AU_MAP_ARRAY**>(&p[8]), reinterpret_cast<ZR8_SPARE_AU_ZRARRAY_MAP_ARRAY**>(&p[9]),
            reinterpret_cast<ZR8_GENERIC_DATA_ARRAY**>(&p[10]), bitmap, foreign);
    }
    ~ConfigOuts() {
        for (void* x : p) zla::release(x);
    }
};

TEST_F(AdapterConfig, OneSpareLeadsToExactSizes) {
    FakeZlAnswer first;
    first.fill[8] = arrayHdr(1, 1, 16);  // one spare of 16 bytes (descriptor 8)
    fake->push(first);
    ConfigOuts o;
    ASSERT_EQ(0u, o.read(zr, false));
    ASSERT_EQ(2u, sent().size());
    // The spare already fitted the first buffer, but its presence still leads to a second read.
    // There the spare array has 8 + 16 = 24 bytes and the empty arrays shrink to 8.
    EXPECT_EQ((std::vector<U32>{8, 8, 8, 8, 8, 8, 24, 8, 8, 8, 8, 0}), lengths(pkt(1)));
}

TEST_F(AdapterConfig, AnyArrayLongerThanPlacedIsReadAgain) {
    // No virtual drive and no spare, but four arrays where one was placed.
    FakeZlAnswer first;
    // Four arrays are available and one was delivered, so the second read needs 8 + 4 * 32 = 136
    // bytes.
    first.fill[2] = arrayHdr(4, 1, 32);
    fake->push(first);
    ConfigOuts o;
    ASSERT_EQ(0u, o.read(zr, false));
    ASSERT_EQ(2u, sent().size());
    EXPECT_EQ(136u, pkt(1).desc(2).length);
}

TEST_F(AdapterConfig, ForeignReadUsesTheCallerBitmapOnce) {
    std::vector<U8> bm(64, 0);
    ZR8_BITMAP_BUFFER* bitmap = reinterpret_cast<ZR8_BITMAP_BUFFER*>(bm.data());
    // The size covers the whole 64-byte buffer, header included, and becomes the length of
    // descriptor 13.
    bitmap->header.availableSizeInBytes = 64;
    FakeZlAnswer first;
    first.fill[4] = arrayHdr(1, 1, 32);  // one virtual drive
    fake->push(first);
    ConfigOuts o;
    ASSERT_EQ(0u, o.read(zr, true, &bitmap));
    ASSERT_EQ(2u, sent().size());
    EXPECT_EQ(0x04090200u, pkt(0).opcode());
    EXPECT_EQ(14u, pkt(0).count());
    EXPECT_EQ(0u, pkt(0).desc(12).length);
    EXPECT_EQ(64u, pkt(0).desc(13).length);
    // After the first read the caller's size field is 0 and the second packet has no bitmap
    // descriptor: 13 entries instead of 14.
    EXPECT_EQ(0u, bitmap->header.availableSizeInBytes);
    EXPECT_EQ(13u, pkt(1).count());
    EXPECT_EQ(40u, pkt(1).desc(4).length);
}

TEST_F(AdapterConfig, SecondReadFailureLeavesNoBuffer) {
    FakeZlAnswer first;
    first.fill[4] = arrayHdr(1, 1, 32);
    fake->push(first);
    // Answers are used in the order they are pushed, so the first read succeeds and the repeat
    // fails. The buffers of the first read must not reach the caller then.
    fake->push(FakeZlAnswer::dcmd(3));
    ConfigOuts o;
    EXPECT_NE(0u, o.read(zr, false));
    for (void* p : o.p) EXPECT_EQ(nullptr, p);
}

TEST_F(AdapterConfig, AbsurdAnswerSizesAreRefused) {
    FakeZlAnswer first;
    // 65535 elements of 65535 bytes would need over 4 GB for one array. The adapter fails with its
    // own code before a second packet is sent.
    first.fill[4] = arrayHdr(65535, 1, 65535);
    fake->push(first);
    ConfigOuts o;
    EXPECT_EQ(static_cast<U32>(zla::kLocalFailure), o.read(zr, false));
    EXPECT_EQ(1u, sent().size());
    for (void* p : o.p) EXPECT_EQ(nullptr, p);
}

TEST_F(AdapterConfig, VirtualDriveConfiguration) {
    ZR8_LD_INFO_ARRAY* ld = nullptr;
    ZR8_LD_PROPERTIES_ARRAY* props = reinterpret_cast<ZR8_LD_PROPERTIES_ARRAY*>(0x1);
    ZR8_LD_PARAMETERS_ARRAY* params = reinterpret_cast<ZR8_LD_PARAMETERS_ARRAY*>(0x1);
    ASSERT_EQ(0u, zr->getVDConfigInfo(0, &ld, &props, &params, false));
    EXPECT_EQ((std::vector<U32>{0, 0, 32, 48, 72}), lengths(pkt(0)));
    ASSERT_NE(nullptr, ld);
    // With no virtual drive, just the info array is returned. The other two pointers are left
    // exactly as the caller set them, so they must not be released after such a read.
    EXPECT_EQ(reinterpret_cast<ZR8_LD_PROPERTIES_ARRAY*>(0x1), props);
    zla::release(ld);

    FakeZlAnswer two;
    two.fill[4] = arrayHdr(2, 1, 24);
    two.fill[5] = arrayHdr(2, 1, 40);
    two.fill[6] = arrayHdr(2, 1, 64);
    fake->push(two);
    ASSERT_EQ(0u, zr->getVDConfigInfo(0, &ld, &props, &params, true));
    ASSERT_EQ(3u, sent().size());
    EXPECT_EQ(0x04090200u, pkt(2).opcode());
    // Two elements each: 8 + 48, 8 + 80 and 8 + 128. The two leading arrays are not wanted and
    // keep their places with length 0.
    EXPECT_EQ((std::vector<U32>{0, 0, 56, 88, 136}), lengths(pkt(2)));
    zla::release(ld);
    zla::release(props);
    zla::release(params);
}

TEST_F(AdapterConfig, VolumeReadAgainForTwoSpans) {
    void* o[6] = {};
    // The lambda repeats one request for target 7, so the two reads below differ only in the
    // answer queued for them.
    auto read = [&]() {
        return zr->getVolumeInfo(0, 7, reinterpret_cast<ZR8_LD_INFO**>(&o[0]), reinterpret_cast<ZR8_LD_PROPERTIES**>(&o[1]),
                                 reinterpret_cast<ZR8_LD_PARAMETERS**>(&o[2]), reinterpret_cast<ZR8_SPAN_ARRAY**>(&o[3]),
                                 reinterpret_cast<ZR8_ZRARRAY_PD_AU_MAP_ARRAY**>(&o[4]),
                                 reinterpret_cast<ZR8_GENERIC_DATA**>(&o[5]));
    };
    ASSERT_EQ(0u, read());
    EXPECT_EQ(1u, sent().size());
    EXPECT_EQ((std::vector<U32>{24, 40, 64, 16, 1024, 12}), lengths(pkt(0)));
    EXPECT_EQ(7, pkt(0).mbox().s[0]);
    for (void*& p : o) zla::release(p);

    FakeZlAnswer spans;
    // Descriptor 5 is the span array. Two spans where one was placed need 8 + 2 * 8 = 24 bytes;
    // the two buffers after it, with no elements reported, drop to 8.
    spans.fill[5] = arrayHdr(2, 1, 8);
    fake->push(spans);
    ASSERT_EQ(0u, read());
    ASSERT_EQ(3u, sent().size());
    EXPECT_EQ((std::vector<U32>{24, 40, 64, 24, 8, 8}), lengths(pkt(2)));
    for (void*& p : o) zla::release(p);
}

TEST_F(AdapterConfig, ProgressReadAtItsExactSize) {
    FakeZlAnswer big;
    // 42 entries of 24 bytes are what a 1024-byte buffer can hold. The 50 available need 50 * 24 +
    // 8 = 1208.
    big.fill[2] = arrayHdr(50, 42, 24);
    fake->push(big);
    ZR8_LD_PROGRESS_ARRAY* prog = nullptr;
    ASSERT_EQ(0u, zr->getZRLdProgress(0, 0x10005, &prog));
    ASSERT_EQ(2u, sent().size());
    // The target is the low half of the reference 0x10005; the sequence number in the high half is
    // not sent.
    EXPECT_EQ(5, pkt(0).mbox().s[0]);
    EXPECT_EQ(0, pkt(0).mbox().s[1]);
    EXPECT_EQ((std::vector<U32>{1208}), lengths(pkt(1)));
    zla::release(prog);
}

TEST_F(AdapterConfig, FixedRecordsAreStamped) {
    ZR8_ZRARRAY arr;
    // The fill pattern makes sure that the header type and size seen below were written by the
    // adapter and not left by the caller.
    std::memset(&arr, 0xEE, sizeof(arr));
    DCMD_MBOX m = mbox();
    m.w[0] = 0x20003;
    ASSERT_EQ(0u, zr->reSizeArray(0, m, &arr));
    EXPECT_EQ(1, hdrType(pkt(0), 2));
    EXPECT_EQ((std::vector<U32>{32}), lengths(pkt(0)));
    EXPECT_EQ(32u, arr.header.availableSizeInBytes);

    ZR8_OCE oce;
    std::memset(&oce, 0, sizeof(oce));
    TestArray refs(2, 4);
    ASSERT_EQ(0u, zr->issueStartOCE(0, &oce, refs.as<ZR8_REF_ARRAY>()));
    EXPECT_EQ((std::vector<U32>{16, 16}), lengths(pkt(1)));
    // Without a reference list the second descriptor is missing altogether instead of being sent
    // empty.
    ASSERT_EQ(0u, zr->issueStartOCE(0, &oce, nullptr));
    EXPECT_EQ((std::vector<U32>{16}), lengths(pkt(2)));
}

}  // namespace

// Drive information, enclosures, mirror I/O, controller functions and drive
// performance monitoring through the fake library entry.
#include <array>

#include "adapter_fixture.h"
#include "source/common/inc/zlstatus.h"

namespace {

// Replaces the pause between repeated commands with a function that does nothing, so tests that
// provoke repeats don't wait. TearDown clears the hook again so that it does not outlive the test
// that set it.
class AdapterPd : public AdapterTest {
protected:
    void SetUp() override { zla::setRetryPause([](unsigned) {}); }
    void TearDown() override { zla::setRetryPause(nullptr); }
};

// A null output pointer must still take its place in the packet as a zero-length buffer. The
// answer is read by position, so dropping the missing second output would move the 64-byte dynamic
// record from the third place to the second.
TEST_F(AdapterPd, DriveInfoKeepsIndexesOfMissingBuffers) {
    std::vector<U8> st(56), dyn(64);
    ZR8_PD_STATIC_INFO* s = reinterpret_cast<ZR8_PD_STATIC_INFO*>(st.data());
    ZR8_PD_DYNAMIC_INFO* d = reinterpret_cast<ZR8_PD_DYNAMIC_INFO*>(dyn.data());
    ZR8_PD_PATH_INFO_ARRAY* path = nullptr;
    DCMD_MBOX m;
    // The mailbox starts as all 0xFF so that any byte the adapter copies by mistake shows up. Only
    // bytes 0 and 1 may arrive; bytes 3 and up are set here but must be absent from the packet.
    std::memset(&m, 0xFF, sizeof(m));
    m.b[2] = 0;
    ASSERT_EQ(0u, fa->getDriveInfo(0, m, &s, nullptr, &d, nullptr, &path, nullptr, nullptr, nullptr));
    const FakeZlPacket& p = pkt(0);
    EXPECT_EQ(0x02010000u, p.opcode());
    EXPECT_EQ((std::vector<U32>{56, 0, 64, 0, 1024, 0, 0, 0}), lengths(p));
    EXPECT_EQ((std::vector<MB>{{0, 0xFF}, {1, 0xFF}}), mboxBytes(p));
    ASSERT_NE(nullptr, path);
    zla::release(path);
}

TEST_F(AdapterPd, DriveInfoScsiFailureOfTheDriveIsRepeated) {
    // Packs two numbers into one status word: 53 in the low 16 bits and 8 from bit 16 up, which
    // gives 0x00080035.
    const U32 ext53r8 = 53u | (8u << 16);
    for (int i = 0; i < 3; ++i) fake->push(FakeZlAnswer::dcmd(2, ext53r8));
    ZR8_PD_PATH_INFO_ARRAY* path = nullptr;
    // All three queued answers are failures, yet the call returns 0 after exactly three packets.
    // The repeats are therefore bounded, and this kind of failure is not passed on as the result
    // of the call.
    EXPECT_EQ(0u, fa->getDriveInfo(0, mbox(), nullptr, nullptr, nullptr, nullptr, &path, nullptr, nullptr, nullptr));
    EXPECT_EQ(3u, sent().size());
    ASSERT_NE(nullptr, path);
    zla::release(path);
}

// Each buffer of a drive answer that must hold its fixed part is checked on
// its own, also when the firmware answered success: a static or dynamic
// record, or a unit reference list's array header, that received fewer
// bytes fails the read; a short buffer without one (the DDF type) does not.
TEST_F(AdapterPd, DriveAnswersShorterThanTheirFixedPartFailTheRead) {
    // Builds an answer that changes only the received byte count of one buffer. The index counts
    // the packet's two leading buffers, so 2 is the first output of the call. The hook runs after
    // this lambda has returned, which is why it captures both numbers by value.
    const auto cut = [](U32 buffer, U32 received) {
        FakeZlAnswer a;
        a.custom = [=](ZL8_LIB_CMD_PARAM_T* p) {
            p->cmdRsp.dataBufStatus.dataBufStat.bufferStatus[buffer].bufferLength = received;
        };
        return a;
    };
    // Buffer 2 is the static record, 3 the DDF type and 4 the dynamic record. The static record is
    // tried on both sides of its limit: one byte short fails, its exact size passes. One byte of
    // DDF type is accepted.
    const struct {
        U32 buffer, received, want;
    } info[] = {
        {2, 1, ZL8_STATUS_INVALID_DATA_BUF_LENGTH},
        {2, sizeof(ZR8_PD_STATIC_INFO) - 1, ZL8_STATUS_INVALID_DATA_BUF_LENGTH},
        {4, 8, ZL8_STATUS_INVALID_DATA_BUF_LENGTH},
        {3, 1, 0},
        {2, sizeof(ZR8_PD_STATIC_INFO), 0},
    };
    for (const auto& c : info) {
        SCOPED_TRACE(testing::Message() << "drive information buffer " << c.buffer << ", " << c.received << " bytes");
        // Drops the packets of the previous case so that the count below covers this case alone.
        fake->packets.clear();
        fake->push(cut(c.buffer, c.received));
        std::vector<U8> st(sizeof(ZR8_PD_STATIC_INFO)), dyn(sizeof(ZR8_PD_DYNAMIC_INFO));
        ZR8_PD_STATIC_INFO* s = reinterpret_cast<ZR8_PD_STATIC_INFO*>(st.data());
        ZR8_PD_DYNAMIC_INFO* d = reinterpret_cast<ZR8_PD_DYNAMIC_INFO*>(dyn.data());
        ZR8_PD_DDF_TYPE ddfRecord;
        ZR8_PD_DDF_TYPE* ddf = &ddfRecord;
        ZR8_PD_PATH_INFO_ARRAY* path = nullptr;
        EXPECT_EQ(c.want, fa->getDriveInfo(0, mbox(), &s, &ddf, &d, nullptr, &path, nullptr, nullptr, nullptr));
        // A short answer is final: it is judged after one packet and not read again.
        EXPECT_EQ(1u, sent().size());
        if (path) zla::release(path);
    }
    // The lengths run up to one byte less than the array header, the largest answer that still
    // cannot hold it.
    for (U32 received : {0u, 1u, static_cast<U32>(sizeof(ZR8_ARRAY_HEADER) - 1)}) {
        SCOPED_TRACE(testing::Message() << "unit references, " << received << " bytes");
        fake->packets.clear();
        fake->push(cut(2, received));
        ZR8_PD_AU_REF_ARRAY* refs = nullptr;
        ZR8_PD_AU_INFO_ARRAY* units = nullptr;
        ZR8_PD_AU_INFO_ARRAY* pop = nullptr;
        EXPECT_EQ(static_cast<U32>(ZL8_STATUS_INVALID_DATA_BUF_LENGTH),
                  fa->getDriveAUInfo(0, mbox(), &refs, &units, nullptr, nullptr, nullptr, nullptr, &pop, true, false));
        EXPECT_EQ(nullptr, refs);
    }
}

TEST_F(AdapterPd, DriveAUInfoLayout) {
    ASSERT_EQ(0u, fa->getDriveAUInfo(0, mbox(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false,
                                     false));
    // Nine buffers are the two leading ones plus one for each of the seven outputs. With all
    // outputs null, the seven remain with length 0 and keep their read direction, 2.
    EXPECT_EQ(9u, pkt(0).count());
    EXPECT_EQ((std::vector<U32>{0, 0, 0, 0, 0, 0, 0}), lengths(pkt(0)));
    EXPECT_EQ((std::vector<U32>{2, 2, 2, 2, 2, 2, 2}), flags(pkt(0)));

    ZR8_PD_AU_REF_ARRAY* refs = nullptr;
    ZR8_PD_AU_INFO_ARRAY* info = nullptr;
    ZR8_PD_AU_INFO_ARRAY* pop = nullptr;
    // The first answer has 11 of 12 records, so the list is incomplete and must be read again. The
    // new size comes from the adapter's own 88-byte record, 8 + 12 * 88 = 1,064, and not from the
    // 90-byte stride in the answer.
    FakeZlAnswer big;
    big.fill[3] = arrayHdr(12, 11, 90);  // needs 1,088; sized by the 88-byte record: 1,064
    fake->push(big);
    ASSERT_EQ(0u, fa->getDriveAUInfo(0, mbox(), &refs, &info, nullptr, nullptr, nullptr, nullptr, &pop, true, false));
    ASSERT_EQ(3u, sent().size());
    // Packet 0 belongs to the call above, so this call's second read is packet 2. The two arrays
    // that reported no elements shrink to their bare 8-byte header, and the outputs passed as null
    // stay at 0.
    EXPECT_EQ((std::vector<U32>{8, 1064, 0, 0, 0, 0, 8}), lengths(pkt(2)));
    zla::release(refs);
    zla::release(info);
    zla::release(pop);
}

TEST_F(AdapterPd, EnclosureArraysUseTheAvailableCounts) {
    // Holds the five outputs as untyped pointers so that one loop can release them at the end.
    void* o[5] = {};
    FakeZlAnswer first;
    first.fill[2] = arrayHdr(3, 3, 64);
    first.fill[6] = arrayHdr(40, 20, 48);  // OEM: 40 available, 20 placed
    fake->push(first);
    ASSERT_EQ(0u, fa->getEnclInfo(0, mbox(), reinterpret_cast<ZR8_ENCL_INFO_ARRAY**>(&o[0]),
                                  reinterpret_cast<ZR8_ENCL_SLOT_MAP_ARRAY**>(&o[1]),
                                  reinterpret_cast<ZR8_ENCL_PARTNER_LIST_ARRAY**>(&o[2]),
                                  reinterpret_cast<ZR8_ENCL_RECEPTACLE_MAP_ARRAY**>(&o[3]),
                                  reinterpret_cast<ZR8_ENCL_OEM_INFO_ARRAY**>(&o[4])));
    ASSERT_EQ(2u, sent().size());
    // The second read sizes each array as 8 + available * stride. The complete first array gets 8
    // + 3 * 64 = 200 bytes, the cut OEM array 8 + 40 * 48 = 1,928, counting the 40 available and
    // not the 20 placed. The three empty ones get 8.
    EXPECT_EQ((std::vector<U32>{200, 8, 8, 8, 1928}), lengths(pkt(1)));
    for (void* p : o) zla::release(p);
}

TEST_F(AdapterPd, ProgressAndDeviceNames) {
    ZR8_PD_AU_PROGRESS_ARRAY* prog = nullptr;
    FakeZlAnswer big;
    // With 48-byte records, 21 take 8 + 21 * 48 = 1,016 bytes and fit a first buffer of 1,024,
    // while 22 need 1,064. This is the smallest count that forces a second read.
    big.fill[2] = arrayHdr(22, 21, 48);
    fake->push(big);
    ASSERT_EQ(0u, fa->getDriveProgress(0, 4, &prog));
    EXPECT_EQ((std::vector<U32>{1064}), lengths(pkt(1)));
    zla::release(prog);

    ZL8_OS_DEVICE_NAME_LIST_T* names = nullptr;
    ASSERT_EQ(0, fa->getOSDeviceNameList(0, 9, &names));
    EXPECT_EQ(3u, sent().size());
    EXPECT_EQ(9, pkt(2).packet()->cmdParam0.cmdParam_2b[0]);
    // The name list is read once into a fixed 65,535-byte buffer. The 0 makes the helper list
    // lengths from the first buffer, because this command does not have the two leading buffers of
    // the others.
    EXPECT_EQ((std::vector<U32>{65535}), lengths(pkt(2), 0));
    zla::release(names);
}

TEST_F(AdapterPd, MirrorIOToFourDrives) {
    TestArray refs(4, 4);
    std::vector<U8> req(40, 0);
    ZR8_GENERIC_DATA* io = reinterpret_cast<ZR8_GENERIC_DATA*>(req.data());
    // The request is a 12-byte header followed by the payload announced here, so 28 gives the 40
    // bytes expected in the packet.
    io->header.availableSizeInBytes = 28;
    ZR8_PD_IO_STATUS_ARRAY* stat = nullptr;
    ASSERT_EQ(0, fa->sendDriveMirrorIO(0, mbox(), refs.as<ZR8_REF_ARRAY>(), io, &stat, nullptr, 0));
    ASSERT_EQ(1u, sent().size());
    // Four references of 4 bytes take 8 + 4 * 4 = 24 bytes, and four status records of 16 bytes
    // take 8 + 4 * 16 = 72. The absent image keeps its place with length 0. Only the status array
    // travels back.
    EXPECT_EQ((std::vector<U32>{24, 40, 0, 72}), lengths(pkt(0)));
    EXPECT_EQ((std::vector<U32>{1, 1, 1, 2}), flags(pkt(0)));
    EXPECT_EQ(0x3A, pkt(0).buffers[2][0] & 0x3F);
    zla::release(stat);
    EXPECT_EQ(-1, fa->sendDriveMirrorIO(0, mbox(), nullptr, io, &stat, nullptr, 0));
}

// A status array of drives (persistent id, sense key, asc, ascq).
std::vector<U8> statusArray(std::vector<std::array<U8, 4>> drives) {
    // Lays out an 8-byte header and one 16-byte record per drive. Bytes 2 and 4 of the header get
    // the same count, so the array reads as complete. The second drive starts at 8 + 16 = 24 and
    // has its sense key at 24 + 13 = 37.
    std::vector<U8> v(8 + 16 * drives.size(), 0);
    U16 n = static_cast<U16>(drives.size());
    std::memcpy(&v[2], &n, 2);
    std::memcpy(&v[4], &n, 2);
    U16 stride = 16;
    std::memcpy(&v[6], &stride, 2);
    for (size_t i = 0; i < drives.size(); ++i) {
        // Only the low byte of the id is written, so test ids must stay below 256.
        v[8 + 16 * i] = drives[i][0];
        v[8 + 16 * i + 13] = drives[i][1];
        v[8 + 16 * i + 14] = drives[i][2];
        v[8 + 16 * i + 15] = drives[i][3];
    }
    return v;
}

TEST_F(AdapterPd, MirrorIORetriesOnlyTheDrivesThatAsk) {
    TestArray refs(3, 4);
    std::vector<U8> req(20, 0);
    ZR8_GENERIC_DATA* io = reinterpret_cast<ZR8_GENERIC_DATA*>(req.data());
    io->header.availableSizeInBytes = 8;
    FakeZlAnswer first;
    // Three drives fail in different ways, and only drive 1, with sense key 6, is sent the request
    // again. Sense keys 0x0B and 3 with these codes count as final answers.
    first.fill[5] = statusArray({{{1, 6, 0x29, 0}}, {{2, 0x0B, 0x0B, 0x13}}, {{3, 3, 0x11, 0}}});
    fake->push(first);
    FakeZlAnswer pass;
    // The second answer has a single record, because only one drive was asked. Its result has to
    // be merged into the first answer and must not replace the whole array.
    pass.fill[5] = statusArray({{{1, 0, 0, 0}}});
    fake->push(pass);
    ZR8_PD_IO_STATUS_ARRAY* stat = nullptr;
    std::vector<U8> image(200, 1);
    ASSERT_EQ(0, fa->sendDriveMirrorIO(0, mbox(), refs.as<ZR8_REF_ARRAY>(), io, &stat, image.data(), 200));
    ASSERT_EQ(2u, sent().size());
    // The repeat shrinks the reference list to 8 + 4 = 12 bytes and the status array to 8 + 16 =
    // 24. The 20-byte request and the 200-byte image go out again in full.
    EXPECT_EQ((std::vector<U32>{12, 20, 200, 24}), lengths(pkt(1)));
    EXPECT_EQ(1, pkt(1).buffers[2][8]);  // the one drive asking again
    // Merged: drive 1 now clean, drives 2 and 3 keep their answers.
    EXPECT_EQ(0, stat->_pdIoStatusArray.senseKey);
    zla::release(stat);
}

TEST_F(AdapterPd, MirrorIOStopsAfterThirtyPasses) {
    TestArray refs(1, 4);
    std::vector<U8> req(20, 0);
    ZR8_GENERIC_DATA* io = reinterpret_cast<ZR8_GENERIC_DATA*>(req.data());
    FakeZlAnswer busy;
    busy.fill[5] = statusArray({{{7, 6, 0, 0}}});
    // The default answer serves each packet that has no queued one, so the drive asks for a repeat
    // without end and only the adapter's own limit stops the loop.
    fake->byDefault = busy;
    ZR8_PD_IO_STATUS_ARRAY* stat = nullptr;
    ASSERT_EQ(0, fa->sendDriveMirrorIO(0, mbox(), refs.as<ZR8_REF_ARRAY>(), io, &stat, nullptr, 0));
    // One first send plus thirty repeats. The call still returns 0, so a caller learns that the
    // drive never accepted the request only from the sense key in the status array.
    EXPECT_EQ(31u, sent().size());
    EXPECT_EQ(6, stat->_pdIoStatusArray.senseKey);
    zla::release(stat);
}

TEST_F(AdapterPd, ControllerFunctionMaps) {
    ZR8_CTRL_FUNC_PD_AU_MAP_ARRAY* map = nullptr;
    ZR8_PD_AU_REF_ARRAY* refs = nullptr;
    FakeZlAnswer onlySecond;
    // The second array is cut, with 60 of 100 records, and would need 8 + 100 * 16 = 1,608 bytes.
    // The first array alone decides whether to read again.
    onlySecond.fill[3] = arrayHdr(100, 60, 16);
    fake->push(onlySecond);
    ASSERT_EQ(0u, fa->getControllerFuncPDMapInfo(0, 2, &map, &refs));
    EXPECT_EQ(1u, sent().size());  // first array empty: nothing read again
    EXPECT_EQ(2, pkt(0).mbox().s[0]);
    zla::release(map);
    zla::release(refs);

    fake->push(FakeZlAnswer::dcmd(3));
    // A non-null start value proves that the failing call clears the pointer itself. The address
    // is never followed.
    map = reinterpret_cast<ZR8_CTRL_FUNC_PD_AU_MAP_ARRAY*>(0x1);
    EXPECT_NE(0u, fa->getControllerFuncPDMapInfo(0, 2, &map, &refs));
    EXPECT_EQ(nullptr, map);
    EXPECT_EQ(nullptr, refs);
    EXPECT_EQ(2u, sent().size());

    TestArray pds(3, 16), lds(3, 4);
    ASSERT_EQ(0u, fa->setControllerFuncPDMap(0, mbox(), pds.as<ZR8_PD_AU_REF_ARRAY>()));
    ASSERT_EQ(0u, fa->setControllerFuncLDMap(0, mbox(), lds.as<ZR8_REF_ARRAY>()));
    EXPECT_EQ((std::vector<U32>{56}), lengths(pkt(2)));
    EXPECT_EQ((std::vector<U32>{20}), lengths(pkt(3)));

    // Serves the controller reference that is read before the profile is set. That read is packet
    // 4 and the command packet 5, where the reference shows as 0x11 in byte 2, followed by the
    // profile number 4 and the flag 1.
    fake->push(refAnswer(0x00110000));
    ASSERT_EQ(0u, fa->setControllerFuncProfileInfo(0, 4, true));
    EXPECT_EQ((std::vector<MB>{{2, 0x11}, {4, 4}, {5, 1}}), mboxBytes(pkt(5)));
}

TEST_F(AdapterPd, MonitoringStatusBitmaps) {
    ZR8_DPM_STATUS* st = nullptr;
    ZR8_BITMAP* b[4] = {};
    FakeZlAnswer big;
    // A bitmap takes a 4-byte header plus whole 32-bit words. 8,161 bits need 256 words, so 4 +
    // 1,024 = 1,028 bytes, just over the first buffer. The empty bitmaps shrink to 4 bytes on the
    // second read.
    big.fill[4] = bitmapHdr(8161);
    fake->push(big);
    ASSERT_EQ(0u, fa->getDPMStatus(0, &st, &b[0], &b[1], &b[2], &b[3]));
    ASSERT_EQ(2u, sent().size());
    EXPECT_EQ((std::vector<U32>{16, 4, 1028, 4, 4}), lengths(pkt(1)));
    zla::release(st);
    for (auto*& x : b) zla::release(x);

    FakeZlAnswer fits;
    // 8,160 bits are exactly 255 words, and 4 + 1,020 = 1,024 bytes fit, so this call adds only
    // one packet.
    fits.fill[3] = bitmapHdr(8160);
    fake->push(fits);
    ASSERT_EQ(0u, fa->getDPMStatus(0, &st, &b[0], &b[1], &b[2], &b[3]));
    EXPECT_EQ(3u, sent().size());
    zla::release(st);
    for (auto*& x : b) zla::release(x);

    // The status record stays with the caller after a failure; bitmaps do not.
    fake->push(FakeZlAnswer::dcmd(3));
    EXPECT_NE(0u, fa->getDPMStatus(0, &st, &b[0], &b[1], &b[2], &b[3]));
    EXPECT_NE(nullptr, st);
    for (auto* x : b) EXPECT_EQ(nullptr, x);
    zla::release(st);
}

TEST_F(AdapterPd, MonitoringStartAndData) {
    TestArray drives(5, 4);
    DCMD_MBOX m = mbox();
    m.s[0] = 10;
    m.s[1] = 2;
    // A marker behind the two 16-bit values that the command takes. It must not reach the packet.
    m.b[4] = 0x7F;
    ASSERT_EQ(0u, fa->startDPM(0, m, drives.as<ZR8_REF_ARRAY>()));
    // Without a drive list the buffer stays in the packet with length 0 and still has the sending
    // direction.
    ASSERT_EQ(0u, fa->startDPM(0, m, nullptr));
    EXPECT_EQ((std::vector<U32>{28}), lengths(pkt(0)));
    EXPECT_EQ((std::vector<U32>{0}), lengths(pkt(1)));
    EXPECT_EQ((std::vector<U32>{1}), flags(pkt(1)));
    EXPECT_EQ((std::vector<MB>{{0, 10}, {2, 2}}), mboxBytes(pkt(0)));

    ZR8_DPM_DATA_ARRAY* data = nullptr;
    ZR8_GENERIC_DATA_ARRAY* gen = nullptr;
    ZR8_GENERIC_BIGNUMBER_ARRAY* hist = nullptr;
    ZR8_DPM_RUNAVG* avg = nullptr;
    ZR8_DPM_TOTALS* tot = nullptr;
    FakeZlAnswer big;
    // 25 records of 40 bytes fit in 1,024 bytes, but 26 need 8 + 26 * 40 = 1,048. With the two
    // starts above, the two reads make four packets. The last two outputs are single records, so
    // their sizes do not depend on a count.
    big.fill[2] = arrayHdr(26, 25, 40);
    fake->push(big);
    ASSERT_EQ(0u, fa->getDpmData(0, mbox(), &data, &gen, &hist, &avg, &tot));
    ASSERT_EQ(4u, sent().size());
    EXPECT_EQ((std::vector<U32>{1048, 8, 8, 48, 64}), lengths(pkt(3)));
    zla::release(data);
    zla::release(gen);
    zla::release(hist);
    zla::release(avg);
    zla::release(tot);
}

}  // namespace

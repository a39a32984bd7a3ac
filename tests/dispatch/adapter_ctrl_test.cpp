// Controller-wide operations through the fake library entry: properties,
// patrol read, snapdump, energy pack, connections, auto-configuration,
// certificates and link speeds.
#include "adapter_fixture.h"

namespace {

class AdapterCtrl : public AdapterTest {};

TEST_F(AdapterCtrl, ControllerPropertiesPacket) {
    // The caller owns these four records; the adapter points its descriptors at them and allocates
    // nothing that needs releasing here.
    std::vector<U8> r[4];
    ZR8_CTRL_PROPERTIES* p[4];
    for (int i = 0; i < 4; ++i) {
        r[i].assign(144, 0);
        p[i] = reinterpret_cast<ZR8_CTRL_PROPERTIES*>(r[i].data());
    }
    ASSERT_EQ(0u, fa->getCtrlProperties(0, &p[0], &p[1], &p[2], &p[3]));
    const FakeZlPacket& k = pkt(0);
    EXPECT_EQ(1632u, k.size());
    EXPECT_EQ(2, k.packet()->cmdType);
    EXPECT_EQ(0x202, k.packet()->cmd);
    EXPECT_EQ(0u, k.packet()->cmdParam0.cmdParam_8b);
    EXPECT_EQ(0x01020100u, k.opcode());
    // Counted from 0, so the list starts with the 112-byte command frame and the unused second
    // descriptor, which other tests skip.
    EXPECT_EQ((std::vector<U32>{112, 0, 144, 144, 144, 144}), lengths(k, 0));
    EXPECT_EQ((std::vector<U32>{1, 1, 2, 2, 2, 2}), flags(k, 0));
    EXPECT_EQ(112u, k.frame().header.availableSizeInBytes);
    EXPECT_EQ(1, hdrType(k, 0));
}

TEST_F(AdapterCtrl, FactoryDefaultsAndPersonality) {
    // The queued answer serves the reference read that goes out first as packet 0. The change
    // itself is packet 1 and carries that reference.
    fake->push(refAnswer(0x00420000));
    ASSERT_EQ(0u, fa->setFactoryDefaultSettings(0, true));
    EXPECT_EQ(0x01050000u, pkt(1).opcode());
    EXPECT_EQ(0x00420000u, pkt(1).mbox().w[0]);
    EXPECT_EQ(1, pkt(1).mbox().b[4]);

    fake->push(refAnswer(0x00420000));
    DCMD_MBOX m;
    std::memset(&m, 0xFF, sizeof(m));
    // This half word covers bytes 4 and 5, low byte first, so they arrive as 2 and 1.
    m.s[2] = 0x0102;
    m.b[6] = 1;
    ASSERT_EQ(0u, fa->setControllerPersonality(0, m));
    // mboxBytes lists the nonzero bytes. The reference 0x00420000 shows up as 0x42 in byte 2, and
    // the 0xFF left in the other bytes of the caller's mailbox must not appear.
    EXPECT_EQ((std::vector<MB>{{2, 0x42}, {4, 2}, {5, 1}, {6, 1}}), mboxBytes(pkt(3)));

    // A failed reference read: nothing further is sent.
    fake->push(FakeZlAnswer::dcmd(3));
    EXPECT_NE(0u, fa->setFactoryRepurpose(0));
    // Two packets for each of the two changes above, and one for the reference read that failed.
    EXPECT_EQ(5u, sent().size());
}

TEST_F(AdapterCtrl, PatrolReadBitmapsReadAtTheirSizes) {
    ZR8_PR_PROPERTIES* r[4] = {};
    ZR8_BITMAP* b[3] = {};
    std::vector<U8> mine[4];
    for (int i = 0; i < 4; ++i) {
        mine[i].assign(40, 0);
        r[i] = reinterpret_cast<ZR8_PR_PROPERTIES*>(mine[i].data());
    }
    FakeZlAnswer probe;
    // 33 valid bits need two 32-bit words, so the bitmap at descriptor 4 is read again with 4 + 8
    // = 12 bytes. The two empty bitmaps shrink to their 4-byte header.
    probe.fill[4] = bitmapHdr(33);
    fake->push(probe);
    ASSERT_EQ(0, fa->getPrProperties(0, &r[0], &b[0], &b[1], &b[2], &r[1], &r[2], &r[3]));
    ASSERT_EQ(2u, sent().size());
    EXPECT_EQ(0x01040200u, pkt(1).opcode());
    EXPECT_EQ((std::vector<U32>{40, 4, 12, 4, 40, 40, 40}), lengths(pkt(1)));
    // The bitmaps are allocated by the adapter and released here; the four records belong to the
    // test.
    for (auto* x : b) zla::release(x);
}

TEST_F(AdapterCtrl, SpdmArraysAllReadAgainWhenOneOverflows) {
    ZR8_CTRL_PSEC_INFO info;
    std::memset(&info, 0, sizeof(info));
    ZR8_CTRL_PSEC_SLOT_STATUS_ARRAY* a = nullptr;
    ZR8_CTRL_PSEC_VERSION_ARRAY* v = nullptr;
    ZR8_CTRL_PSEC_CERTIFICATE_ALGO_ARRAY* c = nullptr;
    ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO_ARRAY* h = nullptr;
    FakeZlAnswer first;
    // The second array has 100 entries of 16 bytes and needs 1608 bytes. The repeat asks for the
    // other arrays too, at their exact sizes, so the four answers come from one packet.
    first.fill[4] = arrayHdr(100, 10, 16);
    fake->push(first);
    ASSERT_EQ(0u, fa->getSPDMPsecInfo(0, &info, &a, &v, &c, &h));
    ASSERT_EQ(2u, sent().size());
    EXPECT_EQ((std::vector<U32>{24, 8, 1608, 8, 8}), lengths(pkt(1)));
    zla::release(a);
    zla::release(v);
    zla::release(c);
    zla::release(h);

    fake->push(FakeZlAnswer::dcmd(3));
    EXPECT_NE(0u, fa->getSPDMPsecInfo(0, &info, &a, &v, &c, &h));
    // The pointers were released above and still hold old addresses, so null here shows that the
    // failing call resets them.
    EXPECT_EQ(nullptr, a);
    EXPECT_EQ(nullptr, h);
}

TEST_F(AdapterCtrl, SnapdumpListAndData) {
    ZR8_SNAPDUMP_INFO_ARRAY* list = nullptr;
    FakeZlAnswer one;
    // One 24-byte entry fits the 32-byte buffer of the first read exactly, so no second packet
    // follows. With two entries the repeat has 8 + 48 = 56 bytes.
    one.fill[2] = arrayHdr(1, 1, 24);
    fake->push(one);
    ASSERT_EQ(0u, fa->getSnapdumpInfo(0, &list));
    EXPECT_EQ(1u, sent().size());
    EXPECT_EQ((std::vector<U32>{32}), lengths(pkt(0)));
    zla::release(list);

    FakeZlAnswer two;
    two.fill[2] = arrayHdr(2, 1, 24);
    fake->push(two);
    ASSERT_EQ(0u, fa->getSnapdumpInfo(0, &list));
    ASSERT_EQ(3u, sent().size());
    EXPECT_EQ((std::vector<U32>{56}), lengths(pkt(2)));
    zla::release(list);

    ZR8_SNAPDUMP_DATA_REQUEST req;
    std::memset(&req, 0, sizeof(req));
    // The answer buffer must hold the requested bytes and an 8-byte header: 4096 + 8 = 4104.
    req.requestedByteCount = 4096;
    std::vector<U8> out(4104, 0);
    ZR8_GENERIC_DATA* data = reinterpret_cast<ZR8_GENERIC_DATA*>(out.data());
    ASSERT_EQ(0u, fa->getSnapdumpData(0, &req, &data));
    EXPECT_EQ((std::vector<U32>{24, 4104}), lengths(pkt(3)));
    EXPECT_EQ((std::vector<U32>{1, 2}), flags(pkt(3)));
    EXPECT_EQ(24u, req.header.availableSizeInBytes);
}

TEST_F(AdapterCtrl, PhyConnectionsFitOrReadAgain) {
    ZR8_SAS_PHY_CONNECTION_ARRAY* arr = nullptr;
    FakeZlAnswer fits;
    // 31 connections of 32 bytes take 1000 bytes and fit in one read. One more makes 1032, which
    // is the first size that needs another.
    fits.fill[2] = arrayHdr(31, 31, 32);
    fake->push(fits);
    ASSERT_EQ(0, fa->getSASPhyConnectionsInfo(0, &arr));
    EXPECT_EQ(1u, sent().size());
    zla::release(arr);

    FakeZlAnswer over;
    over.fill[2] = arrayHdr(32, 31, 32);
    fake->push(over);
    ZR8_PCIE_LANE_CONNECTION_ARRAY* lanes = nullptr;
    ASSERT_EQ(0, fa->getPCIeLaneConnectionsInfo(0, &lanes));
    ASSERT_EQ(3u, sent().size());
    EXPECT_EQ(0x09010000u, pkt(2).opcode());
    EXPECT_EQ((std::vector<U32>{1032}), lengths(pkt(2)));
    zla::release(lanes);
}

TEST_F(AdapterCtrl, EnhancedSnapdumpCarriesTheFreshReference) {
    fake->push(refAnswer(0x00090000));
    DCMD_MBOX m = mbox();
    // The first word is overwritten by the fresh reference, while the second word goes through as
    // given.
    m.w[0] = 5;
    m.w[1] = 7;
    std::vector<U8> rec(40, 0);
    ZR8_GENERIC_DATA* data = reinterpret_cast<ZR8_GENERIC_DATA*>(rec.data());
    data->header.availableSizeInBytes = 40;
    ASSERT_EQ(0u, fa->setEnhancedSnapdumpInfo(0, m, data));
    EXPECT_EQ(0x010E0700u, pkt(1).opcode());
    EXPECT_EQ(0x00090000u, pkt(1).mbox().w[0]);
    EXPECT_EQ(7u, pkt(1).mbox().w[1]);
    EXPECT_EQ((std::vector<U32>{40}), lengths(pkt(1)));

    // A record longer than the 16-bit length is refused, not cut.
    data->header.availableSizeInBytes = 70000;
    EXPECT_EQ(static_cast<U32>(zla::kLocalFailure), fa->setEnhancedSnapdumpInfo(0, m, data));
    // The count has not moved, so the size is checked even before the reference is read.
    EXPECT_EQ(2u, sent().size());
}

TEST_F(AdapterCtrl, OnDemandSnapdumpDescriptors) {
    ZR8_SNAPDUMP_INFO info;
    ZR8_SNAPDUMP_INFO* pinfo = &info;
    TestArray req(2, 4), res(2, 4);
    ZR8_GENERIC_NUMBER_ARRAY* pres = res.as<ZR8_GENERIC_NUMBER_ARRAY>();
    std::vector<U8> rec(20, 0);
    ZR8_GENERIC_DATA* data = reinterpret_cast<ZR8_GENERIC_DATA*>(rec.data());
    data->header.availableSizeInBytes = 20;
    DCMD_MBOX m = mbox();
    m.b[5] = 3;

    // The default answer serves whichever packet is sent, so each call below finds its reference.
    // Every call makes two packets, which puts the operations at 1, 3 and 5.
    fake->byDefault = refAnswer(0x00010000);
    ASSERT_EQ(0u, fa->getOndemandSnapdumpInfo(0, m, &pinfo, nullptr, req.as<ZR8_GENERIC_NUMBER_ARRAY>(), &pres));
    const FakeZlPacket& a = pkt(1);
    EXPECT_EQ(6u, a.count());
    // Without data, descriptor 3 stays as an empty entry to keep the two arrays at 4 and 5, and
    // mailbox byte 4 is 0. With data, that byte is 1 and the entry has the record's length.
    EXPECT_EQ((std::vector<U32>{24, 0, 16, 16}), lengths(a));
    EXPECT_EQ((std::vector<U32>{2, 2, 1, 2}), flags(a));
    EXPECT_EQ(0, a.mbox().b[4]);
    EXPECT_EQ(3, a.mbox().b[5]);

    ASSERT_EQ(0u, fa->getOndemandSnapdumpInfo(0, m, &pinfo, data, req.as<ZR8_GENERIC_NUMBER_ARRAY>(), &pres));
    EXPECT_EQ(6u, pkt(3).count());
    EXPECT_EQ(1, pkt(3).mbox().b[4]);
    EXPECT_EQ(20u, pkt(3).desc(3).length);

    ASSERT_EQ(0u, fa->getOndemandSnapdumpInfo(0, m, &pinfo, nullptr, nullptr, nullptr));
    // With neither data nor arrays nothing follows the info record, so the empty entry is not
    // needed either.
    EXPECT_EQ(3u, pkt(5).count());
}

TEST_F(AdapterCtrl, AutoConfiguration) {
    ZR8_AUTOCFG_PROPERTIES cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    std::vector<U8> bm(8, 0), out(8, 0);
    ZR8_BITMAP* succ = reinterpret_cast<ZR8_BITMAP*>(out.data());
    ASSERT_EQ(0u, fa->setAutoConfigurationInfo(0, true, false, &cfg, nullptr, nullptr, 8));
    EXPECT_EQ(0x04080200u, pkt(0).opcode());
    // No bitmaps were passed, so the properties record is the sole entry after the two leading
    // ones. The second call adds a bitmap in each direction.
    EXPECT_EQ(3u, pkt(0).count());
    EXPECT_EQ((std::vector<MB>{{0, 1}}), mboxBytes(pkt(0)));
    ASSERT_EQ(0u, fa->setAutoConfigurationInfo(0, false, true, &cfg, reinterpret_cast<ZR8_BITMAP*>(bm.data()), &succ, 8));
    EXPECT_EQ(0x04080300u, pkt(1).opcode());
    EXPECT_EQ((std::vector<U32>{24, 8, 8}), lengths(pkt(1)));
    EXPECT_TRUE(mboxBytes(pkt(1)).empty());

    ZR8_AUTOCFG_PROPERTIES r[4];
    // A visible pattern in the caller's records, so the zeros found in the second packet must have
    // been put there by the adapter.
    std::memset(r, 0x77, sizeof(r));
    ZR8_AUTOCFG_SUPPORT_ARRAY* s1 = nullptr;
    ZR8_AUTOCFG_SUPPORT_ARRAY* s2 = nullptr;
    FakeZlAnswer first;
    first.fill[5] = arrayHdr(200, 10, 8);
    fake->push(first);
    FakeZlAnswer second;
    second.deliverAll = false;  // nothing delivered: every read buffer is zero-filled
    fake->push(second);
    ASSERT_EQ(0u, fa->getAutoConfigurationInfo(0, &r[0], &r[1], &r[2], &s1, &s2, &r[3]));
    ASSERT_EQ(4u, sent().size());
    // The first support array needs 200 * 8 + 8 = 1608 bytes and the second just its header. The
    // four records keep their 24 bytes.
    EXPECT_EQ((std::vector<U32>{24, 24, 24, 1608, 8, 24}), lengths(pkt(3)));
    // The caller's records went out zeroed for the second read.
    for (U32 i : {2u, 3u, 4u, 7u}) EXPECT_EQ(std::vector<U8>(24, 0), pkt(3).buffers[i]) << i;
    zla::release(s1);
    zla::release(s2);
}

TEST_F(AdapterCtrl, CertificateSlots) {
    fake->byDefault = refAnswer(0x00050000);
    DCMD_MBOX m = mbox();
    m.b[0] = 1;
    m.b[1] = 2;
    m.b[2] = 1;
    m.b[3] = 9;
    ASSERT_EQ(0u, fa->invalidateSlotPsecCSR(0, m));
    DCMD_MBOX s = pkt(1).mbox();
    EXPECT_EQ((std::vector<int>{1, 2, 1, 0}), (std::vector<int>{s.b[0], s.b[1], s.b[2], s.b[3]}));
    // The slot bytes take up the first word, so the reference goes into the second one here. Byte
    // 3 of the caller's mailbox is not passed on.
    EXPECT_EQ(0x00050000u, s.w[1]);

    std::vector<U8> cert(1212, 0);
    ZR8_GENERIC_DATA* c = reinterpret_cast<ZR8_GENERIC_DATA*>(cert.data());
    // Here the size field counts the certificate without its 12-byte header, so the buffer sent is
    // 1200 + 12 = 1212 bytes long.
    c->header.availableSizeInBytes = 1200;
    ASSERT_EQ(0u, fa->importPsecCSR(0, m, c));
    EXPECT_EQ((std::vector<U32>{1212}), lengths(pkt(3)));
    EXPECT_EQ(0, pkt(3).mbox().b[2]);

    std::vector<U8> sub(40, 0), csr(112, 0);
    ZR8_GENERIC_DATA* subj = reinterpret_cast<ZR8_GENERIC_DATA*>(sub.data());
    ZR8_GENERIC_DATA* out = reinterpret_cast<ZR8_GENERIC_DATA*>(csr.data());
    subj->header.availableSizeInBytes = 28;
    out->header.availableSizeInBytes = 100;
    ASSERT_EQ(0u, fa->exportPsecCSR(0, m, subj, &out));
    // The export is packet 4, directly after the import, so it reads no reference first. Its sizes
    // follow the same rule: 28 + 12 = 40 and 100 + 12 = 112.
    EXPECT_EQ(5u, pkt(4).count());
    EXPECT_EQ((std::vector<U32>{4, 40, 112}), lengths(pkt(4)));
    EXPECT_EQ((std::vector<U32>{2, 1, 2}), flags(pkt(4)));
}

TEST_F(AdapterCtrl, LinkSpeeds) {
    fake->byDefault = refAnswer(0x00080000);
    // Eight entries of 8 bytes and the header give the 72 bytes expected below.
    TestArray phys(8, 8);
    ASSERT_EQ(0, fa->setSASPhyLinkspeedControl(0, mbox(), phys.as<ZR8_SAS_LINK_SPEED_CONTROL_ARRAY>()));
    EXPECT_EQ(0x08020000u, pkt(1).opcode());
    EXPECT_EQ((std::vector<U32>{72}), lengths(pkt(1)));
    EXPECT_EQ(0x00080000u, pkt(1).mbox().w[0]);
    EXPECT_EQ(2, hdrType(pkt(1), 2));
}

TEST_F(AdapterCtrl, ControllerListGoesStraightToTheLibrary) {
    fake->push(FakeZlAnswer::lib(0x1000000C));
    ZL8_CTRL_LIST_T* list = nullptr;
    // A failure of the library entry comes back unchanged, and the list stays null.
    EXPECT_EQ(0x1000000C, fa->getControllerList(&list));
    EXPECT_EQ(nullptr, list);
    // The entry's own value decides, whatever the response status says.
    FakeZlAnswer ok;
    ok.rsp.ZLStatus = 0x1000000C;
    fake->push(ok);
    ASSERT_EQ(0, fa->getControllerList(&list));
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(1536u, pkt(1).size());
    EXPECT_EQ(3, pkt(1).packet()->cmd);
    // This packet has no command frame: the list buffer itself is descriptor 0, and the second one
    // is empty.
    EXPECT_EQ((std::vector<U32>{1024, 0}), lengths(pkt(1), 0));
    zla::release(list);
}

TEST_F(AdapterCtrl, EnergyPackAndDebugPort) {
    std::vector<U8> a(32), b(40), c(40);
    auto* st = reinterpret_cast<ZR8_ENERGY_PACK_STATUS*>(a.data());
    auto* ds = reinterpret_cast<ZR8_ENERGY_PACK_DETAILED_STATUS*>(b.data());
    auto* pds = reinterpret_cast<ZR8_ENERGY_PACK_DETAILED_STATUS*>(c.data());
    ASSERT_EQ(0u, fa->getEnergyPackStatus(0, &st, &ds, &pds));
    EXPECT_EQ(0x07010000u, pkt(0).opcode());
    // The lengths are fixed by the record types, so one packet is enough and the answers land in
    // the caller's three buffers.
    EXPECT_EQ((std::vector<U32>{32, 40, 40}), lengths(pkt(0)));
    ZR8_DEBUG_STATE_INFO* d1 = nullptr;
    ZR8_HW_DEBUG_PORT_INFO* d2 = nullptr;
    // Records the caller did not pass are empty reads at their index.
    ASSERT_EQ(0u, fa->getCtrlDebugPortInformation(0, &d1, &d2, nullptr, nullptr));
    EXPECT_EQ(6u, pkt(1).count());
    EXPECT_EQ((std::vector<U32>{0, 0, 0, 0}), lengths(pkt(1)));
}

}  // namespace

// The virtual-drive data store through the fake library entry: the property
// transaction and its reads, the foreign rules, the derived texts, creation
// time and serial number, the operations' packets and the progress tests.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dispatch/fake_zorlib.h"
#include "element_doubles.h"
#include "libmods/DataManager/DataStore/ProgressText.h"
#include "libmods/DataManager/DataStore/VdDataZfi.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"

namespace {

using namespace eltest;

constexpr U32 kLdInfo = 0x03020000;
constexpr U32 kLdProps = 0x03030000;
constexpr U32 kLdSetProps = 0x03040000;

std::vector<U8> props(const char* name, U8 cache, U8 disk, U32 raw = 0)
{
    ZR8_LD_PROPERTIES p;
    std::memset(&p, 0, sizeof p);
    std::strncpy(p.name, name, sizeof p.name - 1);
    p.cachePolicy = cache;
    p.diskCachePolicy = disk;
    p.raw = raw;
    const U8* b = reinterpret_cast<const U8*>(&p);
    return std::vector<U8>(b, b + sizeof p);
}

// The properties read: current copy, every field populated and modifiable.
FakeZlAnswer propsAnswer(const char* name, U8 cache)
{
    return FakeZlAnswer::ok()
        .withFill(2, props(name, cache, 1))
        .withFill(3, props("x", 1, 1, 0x7FF))
        .withFill(4, props("x", 1, 1, 0x7FF));
}

// The VD information: parameters with `ccp` as current cache policy and the
// VPD data `vpd` (empty: none).
FakeZlAnswer infoAnswer(U8 ccp, const char* name = "fresh", std::vector<U8> vpd = {})
{
    ZR8_LD_PARAMETERS prm;
    std::memset(&prm, 0, sizeof prm);
    prm.PRL = 5;
    prm.spanDepth = 1;
    prm.currentCachePolicy = ccp;
    const U8* b = reinterpret_cast<const U8*>(&prm);
    std::vector<U8> spans(16, 0);
    std::vector<U8> gen(8 + vpd.size(), 0);
    const U32 n = static_cast<U32>(vpd.size());
    std::memcpy(gen.data() + 4, &n, 4);
    std::copy(vpd.begin(), vpd.end(), gen.begin() + 8);
    return FakeZlAnswer::ok()
        .withFill(3, props(name, 4, 1))
        .withFill(4, std::vector<U8>(b, b + sizeof prm))
        .withFill(7, gen);
}

struct Store {
    TestController tc;
    VdDataZfi vd{&tc.ctrl, new VdIdZfi(0, 2, 9)};
};

int count(const FakeZorLib& f, U32 opcode)
{
    int n = 0;
    for (const FakeZlPacket& p : f.packets)
        n += p.opcode() == opcode;
    return n;
}

// The record sent with the last packet of `opcode`.
template <typename T>
T sentRecord(const FakeZorLib& f, U32 opcode, U32 index = 2)
{
    T r;
    std::memset(&r, 0, sizeof r);
    for (const FakeZlPacket& p : f.packets)
        if (p.opcode() == opcode && p.buffers.size() > index && p.buffers[index].size() >= sizeof r)
            std::memcpy(&r, p.buffers[index].data(), sizeof r);
    return r;
}

TEST(VdStoreTransaction, TwoSettersSendOneWriteAndNoSetterSendsNone)
{
    FakeZorLibScope fake;
    Store s;
    fake->push(propsAnswer("data", 5));
    ASSERT_EQ(s.vd.beginUpdate(), 0);
    EXPECT_EQ(s.vd.endUpdate(), 0);
    EXPECT_EQ(count(*fake.operator->(), kLdSetProps), 0);

    ASSERT_EQ(s.vd.beginUpdate(), 0);  // cached: nothing read again
    EXPECT_EQ(count(*fake.operator->(), kLdProps), 1);
    EXPECT_EQ(s.vd.setName("a-very-long-volume-name"), 0);
    EXPECT_EQ(s.vd.setDiskCachePolicy(2), 0);
    EXPECT_EQ(s.vd.endUpdate(), 0);
    EXPECT_EQ(count(*fake.operator->(), kLdSetProps), 1);
    ZR8_LD_PROPERTIES sent = sentRecord<ZR8_LD_PROPERTIES>(*fake.operator->(), kLdSetProps);
    EXPECT_STREQ(sent.name, "a-very-long-vol");
    EXPECT_EQ(sent.diskCachePolicy, 2);
    EXPECT_EQ(sent.cachePolicy, 5);
    EXPECT_EQ(s.vd.endUpdate(), 0);  // the flag was cleared
    EXPECT_EQ(count(*fake.operator->(), kLdSetProps), 1);
}

TEST(VdStoreTransaction, VdInformationReadKeepsThePendingChange)
{
    FakeZorLibScope fake;
    Store s;
    fake->responder = [](const FakeZlPacket& p, FakeZlAnswer& a) {
        if (p.opcode() == kLdProps)
            a = propsAnswer("data", 5);
        else if (p.opcode() == kLdInfo)
            a = infoAnswer(1);
        else
            return false;
        return true;
    };
    ASSERT_EQ(s.vd.beginUpdate(), 0);
    ASSERT_EQ(s.vd.setdefaultCachePolicy(3), 0);
    U8 ccp = 0;
    ASSERT_EQ(s.vd.getUpdatedCachePolicy(&ccp), 0);
    EXPECT_EQ(ccp, 1);
    ASSERT_EQ(s.vd.endUpdate(), 0);
    EXPECT_EQ(sentRecord<ZR8_LD_PROPERTIES>(*fake.operator->(), kLdSetProps).cachePolicy, 3);

    // Outside a transaction the read replaces the copy.
    ASSERT_EQ(s.vd.getUpdatedCachePolicy(&ccp), 0);
    char* name = nullptr;
    bool pop = false, mod = false;
    ASSERT_EQ(s.vd.getName(&name, &pop, &mod), 0);
    EXPECT_STREQ(name, "fresh");
}

TEST(VdStoreTransaction, RefusedWriteReloadsTheFirmwareValues)
{
    FakeZorLibScope fake;
    Store s;
    fake->responder = [](const FakeZlPacket& p, FakeZlAnswer& a) {
        if (p.opcode() == kLdProps)
            a = propsAnswer("data", 5);
        else if (p.opcode() == kLdSetProps)
            a = FakeZlAnswer::dcmd(3);
        else
            return false;
        return true;
    };
    ASSERT_EQ(s.vd.beginUpdate(), 0);
    ASSERT_EQ(s.vd.setName("other"), 0);
    EXPECT_EQ(s.vd.endUpdate(), 3);
    char* name = nullptr;
    bool pop = false, mod = false;
    ASSERT_EQ(s.vd.getName(&name, &pop, &mod), 0);
    EXPECT_STREQ(name, "data");
    EXPECT_TRUE(pop);
    EXPECT_TRUE(mod);
    EXPECT_EQ(count(*fake.operator->(), kLdProps), 2);
}

TEST(VdStoreTransaction, FailedPropertyReadLeavesNoCopy)
{
    FakeZorLibScope fake;
    Store s;
    fake->push(FakeZlAnswer::dcmd(12));
    EXPECT_EQ(s.vd.beginUpdate(), 12);
    EXPECT_EQ(s.vd.setNoBgi(1), -1);
    EXPECT_EQ(s.vd.endUpdate(), -1);
    EXPECT_EQ(s.vd.endUpdate(), 0);
}

TEST(VdStoreGetters, ForeignVdKeepsItsAttachedCopy)
{
    FakeZorLibScope fake;
    TestController tc;
    VdDataZfi vd(&tc.ctrl, new VdIdZfi(0, 4, 1));
    ZR8_LD_PROPERTIES attached;
    std::memset(&attached, 0, sizeof attached);
    vd.setZrLdProperties(&attached);
    vd.markVdForeign();
    char* name = reinterpret_cast<char*>(0x1);
    U8 v = 77;
    bool pop = true, mod = true;
    EXPECT_EQ(vd.getName(&name, &pop, &mod), 0);
    EXPECT_EQ(name, reinterpret_cast<char*>(0x1));
    EXPECT_EQ(vd.getDiskCachePolicy(&v, &pop, &mod), 0);
    EXPECT_EQ(v, 77);
    EXPECT_EQ(vd.getDefaultCachePolicy(&v, &pop, &mod), -1);
    EXPECT_TRUE(fake->packets.empty());
}

TEST(VdStoreGetters, BitFieldsAndTheirMarks)
{
    FakeZorLibScope fake;
    Store s;
    // unmap on, write-same unmap off, bypass size 3, mode 2; only the
    // bypass size marked modifiable.
    FakeZlAnswer a = FakeZlAnswer::ok()
                         .withFill(2, props("v", 5, 1, 1u | (3u << 3) | (2u << 7)))
                         .withFill(3, props("v", 1, 1, 0x7FF))
                         .withFill(4, props("", 0, 0, 3u << 3));
    fake->push(a);
    U8 v = 0;
    bool pop = false, mod = true;
    ASSERT_EQ(s.vd.getScsiUnmap(&v, &pop, &mod), 0);
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(pop);
    EXPECT_FALSE(mod);
    ASSERT_EQ(s.vd.getWSUnmap(&v, &pop, &mod), 0);
    EXPECT_EQ(v, 0);
    ASSERT_EQ(s.vd.getCachebypassSize(&v, &pop, &mod), 0);
    EXPECT_EQ(v, 3);
    EXPECT_TRUE(mod);
    ASSERT_EQ(s.vd.getCachebypassMode(&v, &pop, &mod), 0);
    EXPECT_EQ(v, 2);
    EXPECT_FALSE(mod);
    ASSERT_EQ(s.vd.setCbbypass(0x1F, 1), 0);
    ASSERT_EQ(s.vd.getCachebypassSize(&v, &pop, &mod), 0);
    EXPECT_EQ(v, 15);
    ASSERT_EQ(s.vd.getScsiUnmap(&v, &pop, &mod), 0);
    EXPECT_EQ(v, 1);  // other bits kept
}

TEST(VdStoreTexts, RaidLevelAndCachePolicy)
{
    struct Level {
        U8 prl, depth;
        const char* text;
    } levels[] = {{0, 1, "0"}, {1, 0, "1"}, {5, 1, "5"}, {6, 1, "6"}, {0x11, 1, "10"}, {0x11, 4, "10"},
                  {0, 2, "00"}, {5, 3, "50"}, {6, 2, "60"}, {1, 2, "10"}, {1, 3, "10"}, {7, 1, "preset"}, {7, 2, "preset"}};
    for (const Level& l : levels) {
        TestController tc;
        VdDataZfi vd(&tc.ctrl, new VdIdZfi(0, 1, 1), l.prl, 7, 0, 0, 0, 0);
        ZR8_LD_PARAMETERS prm;
        std::memset(&prm, 0, sizeof prm);
        prm.PRL = l.prl;
        prm.spanDepth = l.depth;
        vd.setZrLdParameters(&prm);
        char text[16] = "preset";
        EXPECT_EQ(vd.getRAIDLvl(text), 0);
        EXPECT_STREQ(text, l.text) << int(l.prl) << "/" << int(l.depth);
    }
    struct Policy {
        U8 code;
        const char* text;
    } policies[] = {{7, "R,AWB"}, {1, "NR,WB"}, {6, "R,WT"}, {5, "R,WB"}, {3, "NR,AWB"}, {2, "NR,WT"}};
    for (const Policy& p : policies) {
        char text[16] = "";
        VdDataZfi::getCachePolicyStr(p.code, text);
        EXPECT_STREQ(text, p.text);
    }
    TestController tc;
    VdDataZfi bare(&tc.ctrl, new VdIdZfi(0, 1, 1));
    char text[16] = "x";
    EXPECT_EQ(bare.getRAIDLvl(text), -1);
}

TEST(VdStoreTexts, CreationTime)
{
    FakeZorLibScope fake;
    Store s;
    std::vector<U8> vpd(24, 0);
    vpd[16] = 0xFF;
    fake->push(infoAnswer(1, "v", vpd));
    fake->push(infoAnswer(1, "v", vpd));
    char text[32] = "untouched";
    EXPECT_EQ(s.vd.getVdCreatedDateTime(text), 0);
    EXPECT_STREQ(text, "N/A");

    // The information is read once per run: a later call reads nothing.
    const size_t sent = fake->packets.size();
    EXPECT_EQ(s.vd.getVdCreatedDateTime(text), 0);
    EXPECT_EQ(fake->packets.size(), sent);

    Store zeroTime;
    std::vector<U8> zero(24, 0);
    fake->push(infoAnswer(1, "v", zero));
    fake->push(infoAnswer(1, "v", zero));
    std::strcpy(text, "untouched");
    EXPECT_EQ(zeroTime.vd.getVdCreatedDateTime(text), -1);
    EXPECT_STREQ(text, "untouched");

    Store refused;
    fake->push(FakeZlAnswer::dcmd(4));
    EXPECT_EQ(refused.vd.getVdCreatedDateTime(text), 4);
    EXPECT_STREQ(text, "untouched");
}

// A serial-number page of `len` bytes of text (page code `page`).
std::vector<U8> serialPage(U16 len, U8 page = 0x80)
{
    std::vector<U8> b(len + 4u, 'A');
    b[0] = 0;
    b[1] = page;
    b[2] = static_cast<U8>(len >> 8);
    b[3] = static_cast<U8>(len);
    b[4] = 0x01;  // not printable: skipped
    return b;
}

TEST(VdStoreTexts, SerialNumberPageLengths)
{
    struct Case {
        U16 len;
        U8 page;
        size_t inquiries;
        U32 secondLength;
        size_t chars;
    } cases[] = {{60, 0x80, 1, 0, 59}, {61, 0x80, 2, 65, 60}, {10, 0x83, 1, 0, 0}};
    for (const Case& c : cases) {
        FakeZorLibScope fake;
        Store s;
        fake->responder = [&](const FakeZlPacket& p, FakeZlAnswer& a) {
            if (p.opcode() == kLdInfo) {
                a = infoAnswer(1);
                return true;
            }
            a = FakeZlAnswer::scsi(0).withFill(1, serialPage(c.len, c.page));
            return true;
        };
        char text[1024] = "";
        ASSERT_EQ(s.vd.getVDSerialNo(text), 0) << c.len;
        std::vector<const FakeZlPacket*> inq;
        for (const FakeZlPacket& p : fake->packets)
            if (p.opcode() != kLdInfo)
                inq.push_back(&p);
        ASSERT_EQ(inq.size(), c.inquiries) << c.len;
        ZL8_SCSI_PASSTHRU_T req;
        std::memcpy(&req, inq[0]->buffers[0].data(), sizeof req);
        EXPECT_EQ(req.persistentId, 2);
        EXPECT_EQ(req.cdb[0], 0x12);
        EXPECT_EQ(req.cdb[1], 0x01);
        EXPECT_EQ(req.cdb[2], 0x80);
        EXPECT_EQ(req.cdb[4], 0x40);
        if (c.inquiries == 2) {
            EXPECT_EQ(inq[1]->desc(1).length, c.secondLength);
            std::memcpy(&req, inq[1]->buffers[0].data(), sizeof req);
            EXPECT_EQ((req.cdb[3] << 8) | req.cdb[4], static_cast<int>(c.secondLength));
        }
        EXPECT_EQ(std::strlen(text), c.chars) << c.len;
    }
}

TEST(VdStoreTexts, LongSerialPageIsCappedAtTheAllocationLimit)
{
    FakeZorLibScope fake;
    Store s;
    fake->responder = [&](const FakeZlPacket& p, FakeZlAnswer& a) {
        if (p.opcode() == kLdInfo)
            a = infoAnswer(1);
        else
            a = FakeZlAnswer::scsi(0).withFill(1, serialPage(0xFFFF));
        return true;
    };
    char text[1024] = "";
    ASSERT_EQ(s.vd.getVDSerialNo(text), 0);
    ASSERT_EQ(fake->packets.size(), 3u);
    EXPECT_EQ(fake->packets[2].desc(1).length, 0xFFFFu);
    EXPECT_EQ(std::strlen(text), 1023u);
}

// ------------------------------------------------------------- operations

TEST(VdStoreOperations, ReferenceMailboxes)
{
    struct Case {
        int (VdDataZfi::*op)();
        U32 opcode;
        U8 param;
    } cases[] = {
        {&VdDataZfi::startFastInit, 0x03060100, 0}, {&VdDataZfi::startFullInit, 0x03060100, 1},
        {&VdDataZfi::suspendCurrent, 0x030F0100, 0}, {&VdDataZfi::resumeCurrent, 0x030F0200, 0},
        {&VdDataZfi::suspendInit, 0x030F0100, 3},   {&VdDataZfi::resumeBGI, 0x030F0200, 2},
        {&VdDataZfi::startCc, 0x03050100, 0},       {&VdDataZfi::abortBgi, 0x03050300, 0},
        {&VdDataZfi::LdMakeSecure, 0x030C0000, 1},
    };
    for (const Case& c : cases) {
        FakeZorLibScope fake;
        Store s;
        ASSERT_EQ((s.vd.*c.op)(), 0);
        ASSERT_EQ(fake->packets.size(), 1u);
        const DCMD_MBOX m = fake->packets[0].mbox();
        EXPECT_EQ(fake->packets[0].opcode(), c.opcode);
        EXPECT_EQ(m.s[0], 2);
        EXPECT_EQ(m.s[1], 9);
        EXPECT_EQ(m.b[4], c.param) << std::hex << c.opcode;
        for (int i = 5; i < 32; ++i)
            EXPECT_EQ(m.b[i], 0);
    }
}

TEST(VdStoreOperations, LocateSendsTheTargetIdAloneAndStatusesPassThrough)
{
    FakeZorLibScope fake;
    Store s;
    ASSERT_EQ(s.vd.startLocate(), 0);
    const DCMD_MBOX m = fake->packets[0].mbox();
    EXPECT_EQ(fake->packets[0].opcode(), 0x030A0100u);
    EXPECT_EQ(m.s[0], 2);
    for (int i = 2; i < 32; ++i)
        EXPECT_EQ(m.b[i], 0);
    fake->push(FakeZlAnswer::dcmd(0x16));
    EXPECT_EQ(s.vd.abortLocate(), 0x16);
    EXPECT_EQ(fake->packets[1].opcode(), 0x030A0200u);
    // Without a parameters record the reference-word operations send nothing.
    EXPECT_EQ(s.vd.clearVdBadBlock(), -1);
    EXPECT_EQ(s.vd.stopSecureErase(), -1);
    EXPECT_EQ(s.vd.startOCE(5, 0, nullptr, 50), -1);
    EXPECT_EQ(fake->packets.size(), 2u);
}

TEST(VdStoreOperations, SecureErasePatterns)
{
    FakeZorLibScope fake;
    Store s;
    ASSERT_EQ(s.vd.startSecureErase(1, 0, 0, 0), 0);
    ASSERT_EQ(s.vd.startSecureErase(2, 1, 0x0F, 0xF0), 0);
    ASSERT_EQ(fake->packets.size(), 2u);
    ZR8_SECURE_ERASE_INFO e[2];
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(fake->packets[i].opcode(), 0x03100200u);
        std::memcpy(&e[i], fake->packets[i].buffers[2].data(), sizeof e[i]);
        EXPECT_EQ(e[i].ref.zrDevRef.persistentId, 2);
        EXPECT_EQ(e[i].ref.zrDevRef.seqNum, 9);
    }
    EXPECT_EQ(e[0].eraseType, 1);
    EXPECT_EQ(e[0].first.patternA, 0xAA);
    EXPECT_EQ(e[0].second.patternB, 0x55);
    EXPECT_EQ(e[0].ldErase.deleteLDAfterErase, 0);
    EXPECT_EQ(e[1].eraseType, 2);
    EXPECT_EQ(e[1].first.patternA, 0x0F);
    EXPECT_EQ(e[1].second.patternB, 0xF0);
    EXPECT_EQ(e[1].ldErase.deleteLDAfterErase, 1);
}

// A drive with a device id and a sequence number.
class SeqPd : public FakePd {
public:
    SeqPd(Controller* c, U16 id, U16 seq) : FakePd(c, id), seq_(seq) {}
    int getSeqNum(U16* seq) override { *seq = seq_; return 0; }

private:
    U16 seq_;
};

TEST(VdStoreOperations, CapacityExpansionRecordsAndDriveList)
{
    FakeZorLibScope fake;
    TestController tc;
    PhysicalDevice a(new SeqPd(&tc.ctrl, 11, 3), &tc.ctrl);
    PhysicalDevice b(new SeqPd(&tc.ctrl, 12, 4), &tc.ctrl);
    ArrayList<PhysicalDevice*> list(4);
    list.add(&a);
    list.add(&b);

    VdDataZfi vd(&tc.ctrl, new VdIdZfi(0, 2, 9));
    ZR8_LD_PARAMETERS prm;
    std::memset(&prm, 0, sizeof prm);
    prm.ref.zrDevRef.persistentId = 2;
    prm.ref.zrDevRef.seqNum = 9;
    vd.setZrLdParameters(&prm);

    struct Case {
        U8 option, percent;
        U8 opMode, sentPercent;
        bool withList;
    } cases[] = {{0, 50, 0, 50, false}, {1, 0, 1, 0, true}, {2, 30, 0, 0, true}};
    for (const Case& c : cases) {
        fake->packets.clear();
        ASSERT_EQ(vd.startOCE(5, c.option, &list, c.percent), 0);
        ASSERT_EQ(fake->packets.size(), 1u);
        const FakeZlPacket& p = fake->packets[0];
        EXPECT_EQ(p.opcode(), 0x03070100u);
        ZR8_OCE oce;
        std::memcpy(&oce, p.buffers[2].data(), sizeof oce);
        EXPECT_EQ(oce.ref.ref, prm.ref.ref);
        EXPECT_EQ(oce.opMode, c.opMode);
        EXPECT_EQ(oce.percentExpansion, c.sentPercent);
        bool listSent = p.count() > 3 && p.desc(3).length > 0;
        EXPECT_EQ(listSent, c.withList) << int(c.option);
        if (c.withList) {
            ASSERT_EQ(p.buffers[3].size(), 16u);
            U16 n;
            std::memcpy(&n, p.buffers[3].data() + 2, 2);
            EXPECT_EQ(n, 2);
            ZR8_REF r[2];
            std::memcpy(r, p.buffers[3].data() + 8, sizeof r);
            EXPECT_EQ(r[0].zrDevRef.persistentId, 11);
            EXPECT_EQ(r[0].zrDevRef.seqNum, 3);
            EXPECT_EQ(r[1].zrDevRef.persistentId, 12);
            EXPECT_EQ(r[1].zrDevRef.seqNum, 4);
        }
    }
}

// ------------------------------------------------------- progress and ops

std::vector<U8> progressArray(U8 operation, bool suspended)
{
    std::vector<U8> b(32, 0);
    U16 n = 1, stride = 24;
    std::memcpy(b.data() + 2, &n, 2);
    std::memcpy(b.data() + 4, &n, 2);
    std::memcpy(b.data() + 6, &stride, 2);
    b[8 + 12] = operation;
    b[8 + 16] = suspended ? 4 : 0;
    return b;
}

TEST(VdStoreProgress, InProgressTests)
{
    FakeZorLibScope fake;
    bool prog = true;
    // The progress is read once per run: each answer goes to a store of
    // its own.
    fake->byDefault = FakeZlAnswer::ok().withFill(2, progressArray(1, false));
    Store running;
    ASSERT_EQ(running.vd.isCCInProgress(&prog), 0);
    EXPECT_TRUE(prog);
    ASSERT_EQ(running.vd.isBGIInProgress(&prog), 0);
    EXPECT_FALSE(prog);
    EXPECT_EQ(count(*fake.operator->(), ZR8_OPC_LD_PROGRESS), 1);
    fake->byDefault = FakeZlAnswer::ok().withFill(2, progressArray(1, true));
    Store suspended;
    ASSERT_EQ(suspended.vd.isCCInProgress(&prog), 0);
    EXPECT_FALSE(prog);
    fake->byDefault = FakeZlAnswer::ok().withFill(2, progressArray(4, false));
    Store expanding;
    ASSERT_EQ(expanding.vd.isReconInProgress(&prog), 0);
    EXPECT_TRUE(prog);
    fake->byDefault = FakeZlAnswer::dcmd(7);
    Store failing;
    prog = true;
    EXPECT_EQ(failing.vd.isFGIInProgress(&prog), 7);
    EXPECT_TRUE(prog);
    // An earlier answer stays valid after later calls, which answer it
    // again.
    fake->byDefault = FakeZlAnswer::ok().withFill(2, progressArray(3, false));
    Store s;
    ZR8_LD_PROGRESS* first = nullptr;
    ZR8_LD_PROGRESS* second = nullptr;
    ASSERT_EQ(s.vd.getProgress(&first), 0);
    fake->byDefault = FakeZlAnswer::ok().withFill(2, progressArray(1, false));
    ASSERT_EQ(s.vd.getProgress(&second), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->operation, 3);
    EXPECT_EQ(second, first);
}

TEST(VdStoreAllowedOps, DeleteAndExpansionBits)
{
    FakeZorLibScope fake;
    Store s;
    std::vector<U8> ops(16, 0);
    const U32 bits = 1u << 16;  // expansion within the array, no delete
    std::memcpy(ops.data() + 12, &bits, 4);
    fake->byDefault = FakeZlAnswer::ok().withFill(2, ops);
    bool del = false, oce = false;
    ASSERT_EQ(s.vd.isVdValidToDelete(&del), 0);
    EXPECT_FALSE(del);
    ASSERT_EQ(s.vd.isVdValidToStartOCE(&oce), 0);
    EXPECT_TRUE(oce);
    EXPECT_EQ(fake->packets.size(), 2u);  // read on every call
    EXPECT_EQ(fake->packets[0].opcode(), 0x030B0100u);
    EXPECT_EQ(fake->packets[0].mbox().s[0], 2);
}

}  // namespace

namespace {

std::string member(json::Object& o, const char* name)
{
    if (o.Find(name) == o.End())
        return "<absent>";
    return json::UnknownElement(o[name]).ConvertTo<json::String>().Value();
}

ZR8_LD_PROGRESS progress(U8 operation, U16 status, bool suspended, U16 done, U32 elapsed)
{
    ZR8_LD_PROGRESS p;
    std::memset(&p, 0, sizeof p);
    p.operation = operation;
    p.progress.zrProgress.info.setStatus(status);
    p.progress.zrProgress.info.setSuspended(suspended ? 1 : 0);
    p.progress.zrProgress.progress = done;
    p.progress.zrProgress.elapsedSecs = elapsed;
    return p;
}

TEST(VdProgressRow, Texts)
{
    struct Case {
        ZR8_LD_PROGRESS prog;
        const char* operation;
        const char* percent;
        const char* status;
        const char* left;
    } cases[] = {
        {progress(1, 3, false, 655, 10), "Consistency Check", "0", "In progress", "<any>"},
        {progress(3, 3, false, 656, 10), "Initialization", "1", "In progress", "<any>"},
        {progress(1, 3, false, 32767, 3600), "Consistency Check", "49", "In progress", "1 Hours 0 Minutes"},
        {progress(3, 3, false, 65535, 100), "Initialization", "100", "In progress", "-"},
        {progress(1, 1, true, 32768, 100), "Consistency Check", "50", "Suspended", "-"},
        {progress(2, 0, false, 100, 100), "Background Initialization", "-", "In progress", "-"},
        {progress(4, 2, false, 100, 100), "OCE", "-", "In progress", "-"},
        {progress(9, 1, false, 0, 0), "None", "0", "In progress", "-"},
    };
    for (Case& c : cases) {
        json::Object row;
        VdDataZfi::fillProgressRow(row, 0, 2, c.prog);
        EXPECT_EQ(member(row, "DG/VD"), "0/2");
        EXPECT_EQ(member(row, "Operation"), c.operation);
        EXPECT_EQ(member(row, "Progress%"), c.percent) << c.prog.progress.zrProgress.progress;
        EXPECT_EQ(member(row, "Status"), c.status);
        if (std::string(c.left) != "<any>") {
            EXPECT_EQ(member(row, "Estimated Time Left"), c.left);
        }
        auto it = row.Begin();
        EXPECT_EQ(it->name, "DG/VD");
    }
    json::Object none;
    VdDataZfi::fillProgressRow(none, 0, 2, progress(0, 3, false, 10, 10));
    EXPECT_TRUE(none.Empty());
}

TEST(VdProgressRow, RemainingTime)
{
    struct Case {
        U16 progress;
        U32 elapsed;
        const char* text;
    } cases[] = {
        {0, 5000, "-"},  // nothing done yet: no estimate
        {32767, 30, "30 Seconds"},
        {32767, 600, "10 Minutes"},
        {32767, 3600, "1 Hours 0 Minutes"},
        {32767, 90000, "1 Days 1 Hours 0 Minutes"},
        {1, 0xFFFFFFFFu, "24855 Days 3 Hours 14 Minutes"},  // held at the largest 32-bit count
    };
    for (const Case& c : cases)
        EXPECT_EQ(remainingTimeText(c.progress, c.elapsed), c.text) << c.progress << " " << c.elapsed;
}

}  // namespace

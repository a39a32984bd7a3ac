// Drive, virtual-drive, security-key and patrol-read operations through the
// fake library entry.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "adapter_fixture.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

class AdapterDrive : public AdapterTest {};

TEST_F(AdapterDrive, DriveOperationMailboxByOpcode) {
    DCMD_MBOX m;
    std::memset(&m, 0xA5, sizeof(m));
    ASSERT_EQ(0u, zr->issueDriveOperation(0, 0x02070100, m, nullptr));  // locate: two 16-bit words
    ASSERT_EQ(0u, zr->issueDriveOperation(0, 0x02040100, m, nullptr));  // rebuild: two 32-bit words
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(i < 4 ? 0xA5 : 0, pkt(0).mbox().b[i]) << i;
        EXPECT_EQ(i < 8 ? 0xA5 : 0, pkt(1).mbox().b[i]) << i;
    }
    EXPECT_EQ(2u, pkt(0).count());
}

TEST_F(AdapterDrive, ReprovisionSendsThePsidOnlyWhenGiven) {
    ZR8_SECURITY_STR psid;
    std::memset(&psid, 0, sizeof(psid));
    ASSERT_EQ(0u, zr->issueDriveOperation(0, 0x020D0300, mbox(), &psid));
    EXPECT_EQ(2u, pkt(0).count());
    const char secret[] = "PSIDSECRET0123456789ABCDEFGHIJKL";
    psid.length = sizeof(secret) - 1;
    std::memcpy(psid.keyString, secret, psid.length);
    ASSERT_EQ(0u, zr->issueDriveOperation(0, 0x020D0300, mbox(), &psid));
    ASSERT_EQ(3u, pkt(1).count());
    EXPECT_EQ(512u, pkt(1).desc(2).length);
    EXPECT_EQ(1u, pkt(1).desc(2).flags);
}

TEST_F(AdapterDrive, StateAndSuspendMailboxes) {
    DCMD_MBOX m;
    for (int i = 0; i < 32; ++i) m.b[i] = static_cast<U8>(i + 1);
    ASSERT_EQ(0u, zr->setDriveState(0, m));
    ASSERT_EQ(0u, zr->suspendResumePdOps(0, 0x020C0100, m));
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(i + 1, pkt(0).mbox().b[i]);
        EXPECT_EQ(i < 5 ? i + 1 : 0, pkt(1).mbox().b[i]);
    }
    EXPECT_EQ(0x02030100u, pkt(0).opcode());
    EXPECT_EQ(0x020C0100u, pkt(1).opcode());
}

TEST_F(AdapterDrive, SecureEraseInformationReadTwice) {
    FakeZlAnswer big;
    big.fill[2] = arrayHdr(60, 42, 24);
    fake->push(big);
    ZR8_SECURE_ERASE_INFO_ARRAY* info = nullptr;
    ASSERT_EQ(0u, zr->getDriveSecureEraseInfo(0, 9, &info));
    ASSERT_EQ(2u, sent().size());
    EXPECT_EQ(0x020E0100u, pkt(1).opcode());
    EXPECT_EQ(9, pkt(1).mbox().s[0]);
    EXPECT_EQ((std::vector<U32>{1448}), lengths(pkt(1)));
    zla::release(info);

    // The virtual-drive twin, failing: the caller's pointer stays.
    fake->push(FakeZlAnswer::dcmd(3));
    ZR8_SECURE_ERASE_INFO_ARRAY* keep = reinterpret_cast<ZR8_SECURE_ERASE_INFO_ARRAY*>(0x1);
    EXPECT_NE(0u, zr->getVDSecureEraseInfo(0, 2, &keep));
    EXPECT_EQ(0x03100100u, pkt(2).opcode());
    EXPECT_EQ(reinterpret_cast<ZR8_SECURE_ERASE_INFO_ARRAY*>(0x1), keep);
}

TEST_F(AdapterDrive, RecordsSentAreStamped) {
    ZR8_SECURE_ERASE_INFO erase;
    std::memset(&erase, 0xEE, sizeof(erase));
    ZR8_LD_PROPERTIES props;
    std::memset(&props, 0xEE, sizeof(props));
    ASSERT_EQ(0u, zr->startDriveSecureErase(0, &erase));
    ASSERT_EQ(0u, zr->startLDSecureErase(0, &erase));
    ASSERT_EQ(0u, zr->setLDProperties(0, &props));
    EXPECT_EQ(24u, erase.header.availableSizeInBytes);
    EXPECT_EQ(40u, props.header.availableSizeInBytes);
    EXPECT_EQ(1, hdrType(pkt(2), 2));
    EXPECT_EQ((std::vector<U32>{24}), lengths(pkt(0)));
    EXPECT_EQ((std::vector<U32>{40}), lengths(pkt(2)));
    EXPECT_EQ(0x03040000u, pkt(2).opcode());
}

TEST_F(AdapterDrive, VirtualDriveOperationsSendTheWholeMailbox) {
    DCMD_MBOX full = mbox(), fast = mbox();
    full.w[0] = fast.w[0] = 0x00020001;
    full.b[4] = 1;
    ASSERT_EQ(0u, zr->issueVirtualDiskOperation(0, 0x03060100, full));
    ASSERT_EQ(0u, zr->issueVirtualDiskOperation(0, 0x03060100, fast));
    EXPECT_EQ(pkt(0).opcode(), pkt(1).opcode());
    EXPECT_EQ(1, pkt(0).mbox().b[4]);
    EXPECT_EQ(0, pkt(1).mbox().b[4]);
    DCMD_MBOX loc = mbox();
    loc.s[0] = 3;
    ASSERT_EQ(0u, zr->issueVirtualDiskOperation(0, 0x030A0100, loc));
    EXPECT_EQ((std::vector<MB>{{0, 3}}), mboxBytes(pkt(2)));
}

TEST_F(AdapterDrive, DestroyKeyCarriesOnlyTheFreshReference) {
    fake->push(refAnswer(0x00070000));
    DCMD_MBOX ones;
    std::memset(&ones, 0xFF, sizeof(ones));
    ASSERT_EQ(0u, zr->destroyCtrlLockKey(0, ones));
    ASSERT_EQ(2u, sent().size());
    EXPECT_EQ(0x01090600u, pkt(1).opcode());
    EXPECT_EQ((std::vector<MB>{{2, 7}}), mboxBytes(pkt(1)));
}

TEST_F(AdapterDrive, UnlockForeignDrivesWithoutANewKey) {
    TestArray drives(3, 4);
    ZR8_PD_LOCK_KEY cur;
    std::memset(&cur, 0, sizeof(cur));
    std::vector<U8> bm(12, 0);
    ZR8_BITMAP* result = reinterpret_cast<ZR8_BITMAP*>(bm.data());
    ASSERT_EQ(0u, zr->setDriveLockKey(0, drives.as<ZR8_REF_ARRAY>(), &cur, nullptr, &result, 12));
    const FakeZlPacket& p = pkt(0);
    EXPECT_EQ(6u, p.count());
    EXPECT_EQ((std::vector<U32>{20, 1040, 0, 12}), lengths(p));
    EXPECT_EQ((std::vector<U32>{1, 1, 1, 2}), flags(p));
    EXPECT_EQ(0u, p.desc(4).address);
    EXPECT_EQ(1040u, cur.header.availableSizeInBytes);
    EXPECT_EQ(2, hdrType(p, 2));
}

TEST_F(AdapterDrive, KeyIdReads) {
    ZR8_SECURITY_STR* keyId = reinterpret_cast<ZR8_SECURITY_STR*>(0x1);
    fake->push(FakeZlAnswer::dcmd(3));
    EXPECT_NE(0u, zr->getControllerKeyID(0, &keyId));
    EXPECT_EQ(reinterpret_cast<ZR8_SECURITY_STR*>(0x1), keyId);
    EXPECT_EQ(0x01090301u, pkt(0).opcode());

    ZR8_REF_ARRAY* refs = nullptr;
    keyId = nullptr;
    DCMD_MBOX m = mbox();
    m.s[0] = 12;
    ASSERT_EQ(0u, zr->getDriveKeyID(0, m, &keyId, &refs));
    EXPECT_EQ((std::vector<U32>{512, 1024}), lengths(pkt(1)));
    ASSERT_NE(nullptr, keyId);
    ASSERT_NE(nullptr, refs);
    zla::release(keyId);
    zla::release(refs);
}

TEST_F(AdapterDrive, KeyMaterialNeverReachesTheLog) {
    // Every key operation with recognisable key bytes, logging at the finest level.
    char savedName[sizeof(_logFileName)];
    std::memcpy(savedName, _logFileName, sizeof(savedName));
    std::snprintf(_logFileName, sizeof(_logFileName), "/tmp/qv_adapter_keys_%d.log", static_cast<int>(getpid()));
    std::remove(_logFileName);
    DebugFileLogger::getInstance(false);
    const debug_log_level_t before = _logLevel;
    _logLevel = EVERYTHING;
    const char secret[] = "K3yM4ter1alXYZ";
    ZR8_CTRL_LOCK_KEY ck;
    std::memset(&ck, 0, sizeof(ck));
    std::memcpy(reinterpret_cast<U8*>(&ck) + 16, secret, sizeof(secret) - 1);
    ZR8_LOCK_KEY lk;
    std::memset(&lk, 0, sizeof(lk));
    std::memcpy(lk.key.keyString, secret, sizeof(secret) - 1);
    ZR8_SECURITY_STR s;
    std::memset(&s, 0, sizeof(s));
    s.length = sizeof(secret) - 1;
    std::memcpy(s.keyString, secret, s.length);
    zr->createCtrlLockKey(0, &ck);
    zr->rekeyController(0, &lk, &ck);
    zr->setControllerSecretKey(0, mbox(), &s);
    zr->issueDriveOperation(0, 0x020D0300, mbox(), &s);
    _logLevel = before;
    DebugFileLogger::resetProcessState();
    std::stringstream all;
    {
        std::ifstream in(_logFileName);
        all << in.rdbuf();
    }
    std::remove(_logFileName);
    std::memcpy(_logFileName, savedName, sizeof(savedName));
    ASSERT_NE(std::string::npos, all.str().find("createCtrlLockKey"));  // the log was written
    EXPECT_EQ(std::string::npos, all.str().find("K3yM4ter1al"));
    EXPECT_EQ(std::string::npos, all.str().find("4B 33 79 4D"));
    EXPECT_EQ(std::string::npos, all.str().find("4b 33 79 4d"));
}

TEST_F(AdapterDrive, SecureEraseLogsItsPatternsAndUninterruptedFlag) {
    char savedName[sizeof(_logFileName)];
    std::memcpy(savedName, _logFileName, sizeof(savedName));
    std::snprintf(_logFileName, sizeof(_logFileName), "/tmp/qv_adapter_erase_%d.log", static_cast<int>(getpid()));
    std::remove(_logFileName);
    DebugFileLogger::getInstance(false);
    const debug_log_level_t before = _logLevel;
    _logLevel = EVERYTHING;
    ZR8_SECURE_ERASE_INFO erase;
    std::memset(&erase, 0, sizeof(erase));
    erase.eraseType = 2;
    erase.first.patternA = 0xA5;
    erase.second.patternB = 0x5A;
    erase.uninterruptedErase = 1;
    erase.ref.zrDevRef.persistentId = 7;
    zr->startDriveSecureErase(0, &erase);
    _logLevel = before;
    DebugFileLogger::resetProcessState();
    std::stringstream all;
    {
        std::ifstream in(_logFileName);
        all << in.rdbuf();
    }
    std::remove(_logFileName);
    std::memcpy(_logFileName, savedName, sizeof(savedName));
    EXPECT_NE(std::string::npos,
              all.str().find("startDriveSecureErase - eraseType:2 patternA:0xA5 patternB:0x5A uninterrupted:1 "))
        << all.str();
}

TEST_F(AdapterDrive, ScheduleBitmapLengths) {
    ZR8_CC_SCHEDULE_PROPERTIES cc;
    std::memset(&cc, 0, sizeof(cc));
    struct Case {
        U16 bits;
        U32 len;
    } cases[] = {{240, 36}, {0, 8}, {1, 8}, {33, 12}};
    size_t n = 0;
    for (const Case& c : cases) {
        std::vector<U8> bm(64, 0);
        std::memcpy(bm.data(), &c.bits, 2);
        ASSERT_EQ(0u, zr->setCcProperties(0, &cc, reinterpret_cast<ZR8_BITMAP*>(bm.data())));
        EXPECT_EQ((std::vector<U32>{40, c.len}), lengths(pkt(n++))) << c.bits;
    }
    EXPECT_EQ(0x01080300u, pkt(0).opcode());
    EXPECT_EQ(40u, cc.header.availableSizeInBytes);
}

struct ScheduleOuts {
    ZR8_CC_SCHEDULE_PROPERTIES* r[4] = {};
    ZR8_BITMAP* b[3] = {};
    U32 read(ZorLIBFacadeZR* zr) { return zr->getCcProperties(0, &r[0], &b[0], &b[1], &b[2], &r[1], &r[2], &r[3]); }
    ~ScheduleOuts() {
        for (auto* x : r) zla::release(x);
        for (auto* x : b) zla::release(x);
    }
};

TEST_F(AdapterDrive, ConsistencyCheckScheduleWithoutValidBitsIsOneCommand) {
    ScheduleOuts o;
    ASSERT_EQ(0u, o.read(zr));
    EXPECT_EQ(1u, sent().size());
    EXPECT_EQ((std::vector<U32>{40, 8, 8, 8, 40, 40, 40}), lengths(pkt(0)));
    for (auto* x : o.r) EXPECT_NE(nullptr, x);
    for (auto* x : o.b) {
        ASSERT_NE(nullptr, x);
        EXPECT_EQ(0u, x->numberOfValidBits);
    }
}

TEST_F(AdapterDrive, ConsistencyCheckScheduleWithValidBitsReadsAgain) {
    std::vector<U8> mine[4];
    ScheduleOuts o;
    for (int i = 0; i < 4; ++i) {
        mine[i].assign(40, 0);
        o.r[i] = reinterpret_cast<ZR8_CC_SCHEDULE_PROPERTIES*>(mine[i].data());
    }
    FakeZlAnswer probe;
    probe.fill[3] = bitmapHdr(1);
    fake->push(probe);
    ASSERT_EQ(0u, o.read(zr));
    ASSERT_EQ(2u, sent().size());
    EXPECT_EQ((std::vector<U32>{40, 8, 4, 4, 40, 40, 40}), lengths(pkt(1)));
    // The caller's records received the answer in place.
    EXPECT_EQ(reinterpret_cast<U64>(mine[0].data()), pkt(1).desc(2).address);
    for (auto*& x : o.r) x = nullptr;
}

TEST_F(AdapterDrive, PatrolReadPauseUsesTheSuspendPair) {
    fake->push(refAnswer(0x00030000));
    DCMD_MBOX m = mbox();
    m.b[4] = 1;
    m.w[0] = 0x12345678;
    ASSERT_EQ(0u, zr->issuePROperation(0, 0x01030100, m));
    EXPECT_EQ(0x01030100u, pkt(1).opcode());
    EXPECT_EQ(0x00030000u, pkt(1).mbox().w[0]);
    EXPECT_EQ(1, pkt(1).mbox().b[4]);
}

TEST_F(AdapterDrive, SelfDiagnosticsSecondReadSizes) {
    FakeZlAnswer first;
    first.fill[3] = arrayHdr(50, 1, 24);
    first.fill[4] = arrayHdr(10, 1, 12);
    fake->push(refAnswer(1));
    fake->push(first);
    fake->push(refAnswer(2));
    ZR8_DIAG_INFO_ARRAY* res = nullptr;
    ZR8_GENERIC_DATA_ARRAY* names = nullptr;
    DCMD_MBOX m = mbox();
    m.w[1] = 30;
    ASSERT_EQ(0u, zr->startAdapterDiag(0, m, &res, &names));
    ASSERT_EQ(4u, sent().size());
    EXPECT_EQ((std::vector<U32>{204800, 1024, 1024}), lengths(pkt(1)));
    EXPECT_EQ((std::vector<U32>{204800, 1208, 1448}), lengths(pkt(3)));
    EXPECT_EQ(2u, pkt(3).mbox().w[0]);
    EXPECT_EQ(30u, pkt(3).mbox().w[1]);
    zla::release(res);
    zla::release(names);
}

}  // namespace

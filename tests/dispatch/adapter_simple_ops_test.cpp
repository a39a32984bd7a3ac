// The operations whose only logic is opcode, mailbox, an optional
// controller-reference read and fixed payloads, as one table: what each sends.
#include <functional>
#include <string>

#include "adapter_fixture.h"

namespace {

// Where the fresh controller reference lands, if one is read first.
enum RefAt { kNone, kW0, kW1 };

// One row of the table: the call to make and what its last packet must look like. The reference
// field also fixes the number of packets, one without a reference read and two with it.
struct SimpleCase {
    std::string name;
    std::function<U32(ZorLIBFacadeZR*, U8*)> call;  // a 4,096-byte scratch record for every buffer
    // Opcode of the command itself, not of the reference read that may come before it.
    U32 opcode;
    // Sizes of the data buffers in packet order, without the leading ones. Empty for a command
    // that carries no data.
    std::vector<U32> lengths;
    // Direction of each buffer in the same order: 1 for data sent to the controller, 2 for data
    // read back. Must have as many entries as the lengths.
    std::vector<U32> flags;
    RefAt ref;
};

// Brings methods that return a signed int to the table's result type. A result of -1 becomes
// 0xFFFFFFFF and so still counts as a failure.
U32 u(int v) { return static_cast<U32>(v); }

// Views scratch bytes as a record without copying or constructing it. The record lives only as
// long as the scratch buffer, and together with its offset it must fit into the 4,096 bytes.
template <typename T>
T* as(U8* p) {
    return reinterpret_cast<T*>(p);
}

// With an all-zero mailbox, a non-zero value found in a sent packet must have been put there by
// the adapter.
DCMD_MBOX zeroBox() {
    DCMD_MBOX m;
    std::memset(&m, 0, sizeof(m));
    return m;
}

std::vector<SimpleCase> cases() {
    // The lambdas below capture this mailbox by value, because they run after this function has
    // returned.
    const DCMD_MBOX m = zeroBox();
    return {
        {"getNVCacheInfo", [](ZorLIBFacadeZR* f, U8* b) { return f->getNVCacheInfo(0, as<ZR8_NVCACHE_INFO>(b)); },
         0x01070000, {40}, {2}, kNone},
        {"getControllerPersonality",
         [](ZorLIBFacadeZR* f, U8*) {
             // Starting from null makes the method allocate the answer, which is why the packet
             // shows the standard 1,024 bytes and not a record size. The status is kept first so
             // that the answer can be released before returning.
             ZR8_CTRL_PERSONALITY_INFO_ARRAY* a = nullptr;
             U32 st = f->getControllerPersonality(0, &a);
             ZorLIBFacade::releaseAnswer(a);
             return st;
         },
         0x010A0100, {1024}, {2}, kNone},
        {"getHostInformation",
         [](ZorLIBFacadeZR* f, U8* b) {
             // Mixes both kinds of output: the host record is the caller's own and goes with its
             // 56 bytes, while the null second pointer gets an allocated buffer of 1,024.
             ZR8_HOST_INFO* h = as<ZR8_HOST_INFO>(b);
             ZR8_GENERIC_DATA* g = nullptr;
             U32 st = f->getHostInformation(0, &h, &g);
             ZorLIBFacade::releaseAnswer(g);
             return st;
         },
         0x010D0100, {56, 1024}, {2, 2}, kNone},
        {"setControllerProperties",
         [](ZorLIBFacadeZR* f, U8* b) { return u(f->setControllerProperties(0, as<ZR8_CTRL_PROPERTIES>(b))); },
         0x01020200, {144}, {1}, kNone},
        {"getSnapdumPropInfo",
         [](ZorLIBFacadeZR* f, U8* b) {
             // All three outputs may share one scratch record, since only the shape of the packet
             // is checked and not what comes back.
             ZR8_SNAPDUMP_PROPERTIES* p = as<ZR8_SNAPDUMP_PROPERTIES>(b);
             return f->getSnapdumPropInfo(0, &p, &p, &p);
         },
         0x010E0100, {16, 16, 16}, {2, 2, 2}, kNone},
        {"getEnergyPackVPDInfo",
         [](ZorLIBFacadeZR* f, U8* b) {
             ZR8_ENERGY_PACK_VPD_INFO* p = as<ZR8_ENERGY_PACK_VPD_INFO>(b);
             return f->getEnergyPackVPDInfo(0, &p, &p);
         },
         0x07020000, {88, 88}, {2, 2}, kNone},
        {"getEnergyPackProperties",
         [](ZorLIBFacadeZR* f, U8* b) {
             // Three outputs of one type again point at the same bytes. The three buffers of 40
             // bytes show that each output still gets a buffer of its own.
             ZR8_ENERGY_PACK_PROPERTIES* p = as<ZR8_ENERGY_PACK_PROPERTIES>(b);
             return f->getEnergyPackProperties(0, &p, &p, &p);
         },
         0x07040100, {40, 40, 40}, {2, 2, 2}, kNone},
        {"clearSnapdump", [](ZorLIBFacadeZR* f, U8*) { return f->clearSnapdump(0); }, 0x010E0500, {}, {}, kW0},
        {"setSnapdumpProp",
         [](ZorLIBFacadeZR* f, U8* b) { return f->setSnapdumpProp(0, as<ZR8_SNAPDUMP_PROPERTIES>(b)); }, 0x010E0200,
         {16}, {1}, kNone},
        {"issueSnapdumpPrepare", [](ZorLIBFacadeZR* f, U8*) { return f->issueSnapdumpPrepare(0); }, 0x010E0900, {}, {},
         kW0},
        {"clearEnhancedDebugSnapdump", [m](ZorLIBFacadeZR* f, U8*) { return f->clearEnhancedDebugSnapdump(0, m); },
         0x010E0800, {}, {}, kW0},
        {"startEPackLearn", [m](ZorLIBFacadeZR* f, U8*) { return f->startEPackLearn(0, m); }, 0x07030000, {}, {}, kW0},
        {"setEnergyPackProperties",
         [](ZorLIBFacadeZR* f, U8* b) { return f->setEnergyPackProperties(0, as<ZR8_ENERGY_PACK_PROPERTIES>(b)); },
         0x07040200, {40}, {1}, kNone},
        {"issueFlashEraseOperation",
         [](ZorLIBFacadeZR* f, U8* b) { return f->issueFlashEraseOperation(0, as<ZR8_NVCACHE_INFO>(b)); }, 0x01070100,
         {40}, {2}, kW0},
        {"readSlotPsecCSR",
         [m](ZorLIBFacadeZR* f, U8* b) {
             // The caller states the payload size in the header of the record. The adapter adds
             // the 12 header bytes, so 100 becomes a buffer of 112. With a size of 0 the test
             // could not tell whether the field is used.
             ZR8_GENERIC_DATA* g = as<ZR8_GENERIC_DATA>(b);
             g->header.availableSizeInBytes = 100;
             return f->readSlotPsecCSR(0, m, &g);
         },
         0x01060400, {112}, {2}, kNone},
        {"getCtrlKekHmacKeyInformation",
         [](ZorLIBFacadeZR* f, U8* b) {
             ZR8_KEK_HMAC_KEY_INFO* k = as<ZR8_KEK_HMAC_KEY_INFO>(b);
             return f->getCtrlKekHmacKeyInformation(0, &k);
         },
         0x01100100, {16}, {2}, kNone},
        {"setKekHmacRekey", [](ZorLIBFacadeZR* f, U8*) { return f->setKekHmacRekey(0); }, 0x01100200, {}, {}, kW0},
        {"setFactoryRepurpose", [](ZorLIBFacadeZR* f, U8*) { return f->setFactoryRepurpose(0); }, 0x01050100, {}, {},
         kW0},
        {"getControllerFuncProperties",
         [m](ZorLIBFacadeZR* f, U8* b) {
             ZR8_CTRL_FUNC_PROPERTIES* p = as<ZR8_CTRL_FUNC_PROPERTIES>(b);
             return f->getControllerFuncProperties(0, m, &p, &p, &p);
         },
         0x06020100, {56, 56, 56}, {2, 2, 2}, kNone},
        {"setControllerFuncProperties",
         [m](ZorLIBFacadeZR* f, U8* b) { return f->setControllerFuncProperties(0, m, as<ZR8_CTRL_FUNC_PROPERTIES>(b)); },
         0x06020200, {56}, {1}, kNone},
        {"getControllerFuncProfileInfo",
         [](ZorLIBFacadeZR* f, U8*) {
             // The method allocates this list, and the lambda owns it from then on, whatever the
             // status says.
             ZR8_CTRL_FUNC_PROFILE_INFO_ARRAY* a = nullptr;
             U32 st = f->getControllerFuncProfileInfo(0, &a);
             ZorLIBFacade::releaseAnswer(a);
             return st;
         },
         0x06040100, {1024}, {2}, kNone},
        {"setDPMProperties", [](ZorLIBFacadeZR* f, U8* b) { return f->setDPMProperties(0, as<ZR8_DPM_PROPERTIES>(b)); },
         0x0B030000, {32}, {1}, kNone},
        {"stopDPM", [](ZorLIBFacadeZR* f, U8*) { return f->stopDPM(0); }, 0x0B060000, {}, {}, kNone},
        {"deleteDPM", [](ZorLIBFacadeZR* f, U8*) { return f->deleteDPM(0); }, 0x0B070000, {}, {}, kNone},
        {"issueDriveReconfigure",
         [m](ZorLIBFacadeZR* f, U8* b) { return f->issueDriveReconfigure(0, m, as<ZR8_PD_NVME_FORMAT_INFO_ARRAY>(b)); },
         0x02120200, {32}, {1}, kNone},
        {"setDrivePowerState",
         [](ZorLIBFacadeZR* f, U8* b) {
             // The returned bitmap sits 512 bytes into the scratch, clear of the one being sent.
             // The last argument, 12, is the byte size used for both, once with direction 1 and
             // once with 2.
             ZR8_BITMAP* out = as<ZR8_BITMAP>(b + 512);
             return f->setDrivePowerState(0, 3, as<ZR8_BITMAP>(b), &out, 12);
         },
         0x02130000, {12, 12}, {1, 2}, kNone},
        {"getZrLdProperties",
         [m](ZorLIBFacadeZR* f, U8* b) {
             ZR8_LD_PROPERTIES* p = as<ZR8_LD_PROPERTIES>(b);
             return f->getZrLdProperties(0, m, &p, &p, &p);
         },
         0x03030000, {40, 40, 40}, {2, 2, 2}, kNone},
        {"getLDSpanList",
         [m](ZorLIBFacadeZR* f, U8* b) {
             ZR8_CONFIG_SPAN* s = as<ZR8_CONFIG_SPAN>(b);
             return f->getLDSpanList(0, m, &s);
         },
         0x04060000, {16}, {2}, kNone},
        {"getOCEInformation",
         [m](ZorLIBFacadeZR* f, U8* b) {
             // The first output is the caller's 16-byte record and the second a list that the
             // method allocates, hence two different sizes in one packet.
             ZR8_REF_ARRAY* r = nullptr;
             U32 st = f->getOCEInformation(0, m, as<ZR8_OCE>(b), &r);
             ZorLIBFacade::releaseAnswer(r);
             return st;
         },
         0x03070200, {16, 1024}, {2, 2}, kNone},
        {"getLdBBMLog",
         [m](ZorLIBFacadeZR* f, U8* b) {
             ZR8_LD_BBM_LOG* l = as<ZR8_LD_BBM_LOG>(b);
             return f->getLdBBMLog(0, m, &l);
         },
         0x030E0200, {32}, {2}, kNone},
        {"getLdBBMLogAll",
         [](ZorLIBFacadeZR* f, U8*) {
             // Unlike the log of a single drive above, which fills the caller's record, this list
             // is allocated by the method and has to be released here.
             ZR8_LD_BBM_LOG_ARRAY* a = nullptr;
             U32 st = f->getLdBBMLogAll(0, &a);
             ZorLIBFacade::releaseAnswer(a);
             return st;
         },
         0x030E0300, {1024}, {2}, kNone},
        {"removeHotSpare", [](ZorLIBFacadeZR* f, U8*) { return f->removeHotSpare(0, 0x10002); }, 0x04050000, {}, {},
         kNone},
        {"clearForeignConfig", [](ZorLIBFacadeZR* f, U8*) { return f->clearForeignConfig(0); }, 0x04090400, {}, {}, kW0},
        {"getPDAllowedOps",
         [m](ZorLIBFacadeZR* f, U8* b) {
             ZR8_PD_ALLOWED_OPS* a = as<ZR8_PD_ALLOWED_OPS>(b);
             return f->getPDAllowedOps(0, m, &a);
         },
         0x020A0100, {24}, {2}, kNone},
        {"abortDriveSecureErase", [m](ZorLIBFacadeZR* f, U8*) { return f->abortDriveSecureErase(0, m); }, 0x020E0300, {},
         {}, kNone},
        {"getLDAllowedOps",
         [m](ZorLIBFacadeZR* f, U8* b) {
             ZR8_LD_ALLOWED_OPS* a = as<ZR8_LD_ALLOWED_OPS>(b);
             return f->getLDAllowedOps(0, m, &a);
         },
         0x030B0100, {16}, {2}, kNone},
        {"clearLdBBMT", [m](ZorLIBFacadeZR* f, U8*) { return f->clearLdBBMT(0, m); }, 0x030E0100, {}, {}, kNone},
        {"abortLDSecureErase", [m](ZorLIBFacadeZR* f, U8*) { return f->abortLDSecureErase(0, m); }, 0x03100300, {}, {},
         kNone},
        {"createCtrlLockKey", [](ZorLIBFacadeZR* f, U8* b) { return f->createCtrlLockKey(0, as<ZR8_CTRL_LOCK_KEY>(b)); },
         0x01090100, {1568}, {1}, kNone},
        {"rekeyController",
         [](ZorLIBFacadeZR* f, U8* b) {
             // The packet order is the reverse of the argument order: the 1,568-byte record,
             // passed last, goes first and the 520-byte key second. The key starts at 1,600 so
             // that the two do not overlap, and it ends at 2,120, inside the scratch.
             return f->rekeyController(0, as<ZR8_LOCK_KEY>(b + 1600), as<ZR8_CTRL_LOCK_KEY>(b));
         },
         0x01090400, {1568, 520}, {1, 1}, kNone},
        {"setControllerSecretKey",
         [m](ZorLIBFacadeZR* f, U8* b) { return f->setControllerSecretKey(0, m, as<ZR8_SECURITY_STR>(b)); }, 0x01090500,
         {512}, {1}, kW0},
        {"clearCtrlEscrowKey", [m](ZorLIBFacadeZR* f, U8*) { return f->clearCtrlEscrowKey(0, m); }, 0x01090700, {}, {},
         kW0},
        {"getPrStatus",
         [](ZorLIBFacadeZR* f, U8* b) {
             ZR8_PR_STATUS* s = as<ZR8_PR_STATUS>(b);
             return f->getPrStatus(0, &s);
         },
         0x01040100, {24}, {2}, kNone},
        {"setPrProperties",
         [](ZorLIBFacadeZR* f, U8* b) {
             // The bitmap starts at 512, well behind the 40 bytes of properties. It is all zeros
             // here and is still sent, as 8 bytes.
             return f->setPrProperties(0, as<ZR8_PR_PROPERTIES>(b), as<ZR8_BITMAP>(b + 512));
         },
         0x01040300, {40, 8}, {1, 1}, kNone},
        {"getCcStatus",
         [](ZorLIBFacadeZR* f, U8* b) {
             ZR8_CC_SCHEDULE_STATUS* s = as<ZR8_CC_SCHEDULE_STATUS>(b);
             return f->getCcStatus(0, &s);
         },
         0x01080100, {24}, {2}, kNone},
        {"sendDriveFWDownloadCommand",
         [m](ZorLIBFacadeZR* f, U8* b) {
             // Writes the element count into bytes 2 and 3 of the list header. The adapter sizes
             // the list from it: 8 + 2 * 4 = 16 bytes. The opcode is an argument of this call and
             // must arrive unchanged.
             U16 two = 2;
             std::memcpy(b + 2, &two, 2);
             return u(f->sendDriveFWDownloadCommand(0, 0x020F0100, m, as<ZR8_REF_ARRAY>(b)));
         },
         0x020F0100, {16}, {1}, kNone},
    };
}

class AdapterSimpleOps : public AdapterTest {};

// Runs each row against a fresh fake, checks how many packets went out and compares the last one
// with the row.
TEST_F(AdapterSimpleOps, EachSendsItsCommand) {
    for (const SimpleCase& c : cases()) {
        SCOPED_TRACE(c.name);
        // Forgets the packets of the previous row, so that packet 0 is the first one of this row.
        fake->reset();
        // Answers each packet alike with a known reference. For rows with a reference read, this
        // is the value that must turn up in the command's mailbox.
        fake->byDefault = refAnswer(0x00660000);
        // New zeroed bytes for each row, so that counts and sizes in the records are 0 unless the
        // row sets them.
        std::vector<U8> scratch(4096, 0);
        ASSERT_EQ(0u, c.call(zr, scratch.data()));
        const size_t expectPackets = c.ref == kNone ? 1 : 2;
        ASSERT_EQ(expectPackets, sent().size());
        // The command is the last packet sent. With a reference read before it, it is packet 1,
        // otherwise packet 0.
        const FakeZlPacket& p = sent().back();
        if (c.ref != kNone) { EXPECT_EQ(0x01010000u, pkt(0).opcode()); }
        EXPECT_EQ(c.opcode, p.opcode());
        // The outer command type and code are the same for all rows; only the opcode inside tells
        // the operations apart.
        EXPECT_EQ(2, p.packet()->cmdType);
        EXPECT_EQ(0x202, p.packet()->cmd);
        EXPECT_EQ(c.lengths, lengths(p));
        EXPECT_EQ(c.flags, flags(p));
        // The mailboxes passed in are zero, so this value can only come from the reference read
        // just before.
        if (c.ref == kW0) { EXPECT_EQ(0x00660000u, p.mbox().w[0]); }
        if (c.ref == kW1) { EXPECT_EQ(0x00660000u, p.mbox().w[1]); }
    }
}

// A command that needs a fresh controller reference must not go out when reading the reference
// fails.
TEST_F(AdapterSimpleOps, ReferenceFailureSendsNothingElse) {
    for (const SimpleCase& c : cases()) {
        // Rows without a reference read have nothing to test here, since their first packet is
        // already the command.
        if (c.ref == kNone) continue;
        SCOPED_TRACE(c.name);
        fake->reset();
        // Each packet fails, so the status alone could not show whether the command was sent as
        // well. The packet count of one does, and it also shows that the failed read is not
        // repeated.
        fake->byDefault = FakeZlAnswer::dcmd(3);
        std::vector<U8> scratch(4096, 0);
        EXPECT_NE(0u, c.call(zr, scratch.data()));
        EXPECT_EQ(1u, sent().size());
    }
}

}  // namespace

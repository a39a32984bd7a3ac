// Drive operations of the drive data store against the simulator (default
// system: drives 0-4 in arrays 0 and 1, drive 5 a global spare, drives 6-11
// unconfigured good): the firmware command each sends, as the library
// receives it, and what the simulated firmware makes of it.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ctrldm/ctrldm_support.h"
#include "elements/element_doubles.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/DataManager/RaidElem/ArrayHmg.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "sim/model/Model.h"
#include "support/sim_drive.h"

using namespace ctrldm;

namespace {

// One firmware command as the adapter hands it to the library.
struct Packet {
    U32 opcode = 0;
    U8 mbox[32] = {};
    // Packet buffers from 2 on (the data beyond the frame and the empty
    // second buffer): their bytes.
    std::vector<std::vector<U8>> data;
};
// Global because the library entry is a plain function that gets nothing but the packet. Tests
// clear it before a step so that index 0 is that step's first command.
std::vector<Packet> gPackets;

// Stands in for the library entry: it copies what a test may want to look at, then passes the
// packet on, so the simulated firmware still carries out the command and its status reaches the
// caller.
U32 recordingEntry(ZL8_LIB_CMD_PARAM_T* packet)
{
    if (packet->numDataBufElements > 0) {
        const ZL8_DATA_BUF_T* frame = zlPacketDataBuf(packet, 0);
        // Buffer 0 holds the command frame. A packet without a frame, or with one too short to be
        // a pass-through command, is forwarded but not recorded.
        if (frame->address != 0 && frame->length >= sizeof(ZL8_DCMD_PASSTHRU_T)) {
            const auto* f = reinterpret_cast<const ZL8_DCMD_PASSTHRU_T*>(static_cast<uintptr_t>(frame->address));
            // The bytes are copied before the call is forwarded, since the buffers belong to the
            // caller and may be reused or freed once it returns.
            Packet p;
            p.opcode = f->opCode;
            std::memcpy(p.mbox, &f->mbox, 32);
            for (U32 k = 2; k < packet->numDataBufElements; ++k) {
                const ZL8_DATA_BUF_T* b = zlPacketDataBuf(packet, k);
                const U8* at = reinterpret_cast<const U8*>(static_cast<uintptr_t>(b->address));
                // A null address counts as length 0, giving an empty entry instead of a read
                // through null; the entry still shows that the buffer was listed.
                p.data.emplace_back(at, at + (at ? b->length : 0));
            }
            gPackets.push_back(p);
        }
    }
    return ProcessLibCommand8(packet);
}

// Reference of a drive of the default system (sequence number 1).
constexpr U32 refOf(U16 pid) { return 0x10000u | pid; }

// Reads the i-th 32-bit word in host byte order, so word 1 is bytes 4 to 7. The copy avoids an
// unaligned access, as a byte buffer need not be aligned for U32.
U32 word(const U8* b, unsigned i)
{
    U32 v = 0;
    std::memcpy(&v, b + 4 * i, 4);
    return v;
}

class DriveOps : public CtrlDmTest {
protected:
    void SetUp() override
    {
        CtrlDmTest::SetUp();
        if (!HasFatalFailure())
            begin();
    }
    void TearDown() override
    {
        // The plain entry goes back first, so that neither the rest of the teardown nor a later
        // fixture is recorded.
        zlSetLibEntry(&ProcessLibCommand8);
        ConfigDataManager::releaseInstances();
        CtrlDmTest::TearDown();
    }
    // Starts the simulator, optionally with faults, and only then installs the recorder. The clear
    // comes last because on a second call within one test the recorder is already in place and may
    // have caught start-up commands.
    void begin(const std::vector<qvsim::Json>& faults = {})
    {
        startFixture("default", faults);
        zlSetLibEntry(&recordingEntry);
        gPackets.clear();
    }
    std::unique_ptr<PdDataZfi> store(U16 pid) { return std::unique_ptr<PdDataZfi>(newStore(pid)); }
    // Returns a bare pointer for the tests that hand the store to a PhysicalDevice; store() wraps
    // the same object for direct use.
    PdDataZfi* newStore(U16 pid) { return new PdDataZfi(ctrl(), new PdIdZfi(0, pid, pid, 252)); }
    // The commands sent other than the drive-record reads.
    static std::vector<Packet> operations()
    {
        std::vector<Packet> out;
        for (const Packet& p : gPackets)
            if (p.opcode != ZR8_OPC_PD_INFO && p.opcode != ZR8_OPC_PD_AU_INFO)
                out.push_back(p);
        return out;
    }
    static std::string driveState(U16 pid)
    {
        // The copy has to stay alive while d is used, because findDrive returns a pointer into it.
        // An unknown drive gives an empty text.
        qvsim::Json c = controllerModel();
        const qvsim::Json* d = qvsim::findDrive(c, pid);
        return d ? qvsim::getS(*d, "state") : std::string();
    }
    // Edits the model directly, without a firmware command, so a store that has already read the
    // drive is not told. The rebuild tests therefore set the state before they create their store.
    static void setDriveState(U16 pid, const char* state)
    {
        qvsim::Session& s = qvsim::Session::instance();
        std::lock_guard<std::recursive_mutex> lock(s.mutex());
        testsupport::driveOf(s.state()["controllers"][0], pid)["state"] = state;
        s.markDirty();
    }
    // Gives drive pid the kind (media, interface, size) of drive like, so
    // that it fits like's arrays.
    static void makeDriveLike(U16 pid, U16 like)
    {
        qvsim::Session& s = qvsim::Session::instance();
        // One lock covers all four fields, so the simulator cannot see a drive that is half of one
        // kind and half of another.
        std::lock_guard<std::recursive_mutex> lock(s.mutex());
        qvsim::Json& c = s.state()["controllers"][0];
        for (const char* k : {"media", "interface", "blocks", "blockSize"})
            testsupport::driveOf(c, pid)[k] = testsupport::driveOf(c, like)[k];
        s.markDirty();
    }
};

// Operations that name the drive and nothing more: opcode and the mailbox
// bytes the firmware receives.
TEST_F(DriveOps, EachTableOperationSendsItsOpcodeAndMailbox)
{
    struct Case {
        const char* name;
        int (PdDataZfi::*op)();
        U32 opcode;
        U32 w0;
        U8 b4;
    };
    // stopLocate sends the bare drive number 3, while the other rows send the reference
    // 0x00010003. The suspend and resume rows share one opcode each, and byte 4 tells rebuild (1),
    // copyback (2) and current (0) apart.
    const Case cases[] = {
        {"startRebuild", &PdDataZfi::startRebuild, 0x02040100, refOf(3), 0},
        {"abortRebuild", &PdDataZfi::abortRebuild, 0x02040200, refOf(3), 0},
        {"startClear", &PdDataZfi::startClear, 0x02050100, refOf(3), 0},
        {"abortClear", &PdDataZfi::abortClear, 0x02050200, refOf(3), 0},
        {"stopLocate", &PdDataZfi::stopLocate, 0x02070200, 3, 0},
        {"markMissing", &PdDataZfi::markMissing, 0x02080100, refOf(3), 0},
        {"prepareForRemoval", &PdDataZfi::prepareForRemoval, 0x02090100, refOf(3), 0},
        {"undoPrepareForRemoval", &PdDataZfi::undoPrepareForRemoval, 0x02090200, refOf(3), 0},
        {"abortCopyBack", &PdDataZfi::abortCopyBack, 0x020B0200, refOf(3), 0},
        {"suspendRebuild", &PdDataZfi::suspendRebuild, 0x020C0100, refOf(3), 1},
        {"resumeRebuild", &PdDataZfi::resumeRebuild, 0x020C0200, refOf(3), 1},
        {"suspendCopyback", &PdDataZfi::suspendCopyback, 0x020C0100, refOf(3), 2},
        {"resumeCopyback", &PdDataZfi::resumeCopyback, 0x020C0200, refOf(3), 2},
        {"suspendCurrent", &PdDataZfi::suspendCurrent, 0x020C0100, refOf(3), 0},
        {"resumeCurrent", &PdDataZfi::resumeCurrent, 0x020C0200, refOf(3), 0},
        {"setJBODSecure", &PdDataZfi::setJBODSecure, 0x020D0500, refOf(3), 0},
        {"stopSecureErase", &PdDataZfi::stopSecureErase, 0x020E0300, refOf(3), 0},
        {"startDriveRecovery", &PdDataZfi::startDriveRecovery, 0x02110100, refOf(3), 0},
        {"stopDriveRecovery", &PdDataZfi::stopDriveRecovery, 0x02110200, refOf(3), 0},
        {"stopDriveReconfig", &PdDataZfi::stopDriveReconfig, 0x02120300, refOf(3), 0},
    };
    auto pd = store(3);
    for (const Case& c : cases) {
        // The return value is left alone: drive 3 is online, so the firmware refuses some of
        // these, such as the rebuild. What counts here is the command that was sent.
        gPackets.clear();
        ((*pd).*c.op)();
        const std::vector<Packet> sent = operations();
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0].opcode, c.opcode) << c.name;
        EXPECT_EQ(word(sent[0].mbox, 0), c.w0) << c.name;
        EXPECT_EQ(sent[0].mbox[4], c.b4) << c.name;
        // Bytes 0 to 4 are checked above, so this loop shows that nothing else was written into
        // the rest of the mailbox.
        for (unsigned i = 5; i < 32; ++i)
            EXPECT_EQ(sent[0].mbox[i], 0) << c.name << " byte " << i;
        EXPECT_TRUE(sent[0].data.empty()) << c.name;
    }
}

TEST_F(DriveOps, OperationsWithArgumentsPlaceThemInTheMailbox)
{
    auto pd = store(3);
    PhysicalDevice targetPd(newStore(6), ctrl());

    gPackets.clear();
    pd->startLocate(30);
    ASSERT_EQ(operations().size(), 1u);
    Packet p = operations()[0];
    EXPECT_EQ(p.opcode, 0x02070100u);
    // For drive 3 and 30 seconds the word is 0x001E0003.
    EXPECT_EQ(word(p.mbox, 0), 3u | (30u << 16));  // s[0] PID, s[1] seconds
    EXPECT_EQ(word(p.mbox, 1), 0u);

    gPackets.clear();
    pd->startCopyBack(&targetPd);
    ASSERT_EQ(operations().size(), 1u);
    p = operations()[0];
    EXPECT_EQ(p.opcode, 0x020B0100u);
    EXPECT_EQ(word(p.mbox, 0), refOf(6));  // the target first
    EXPECT_EQ(word(p.mbox, 1), refOf(3));

    gPackets.clear();
    pd->replaceMissingDrive(0x00010001, 2);
    // at(0) throws when no command was recorded, which fails the test instead of reading past the
    // end.
    p = operations().at(0);
    EXPECT_EQ(p.opcode, 0x02080200u);
    EXPECT_EQ(word(p.mbox, 0), refOf(3));
    EXPECT_EQ(word(p.mbox, 1), 0x00010001u);
    EXPECT_EQ(p.mbox[8], 2);

    gPackets.clear();
    pd->setUGoodSecure(1);
    p = operations().at(0);
    EXPECT_EQ(p.opcode, 0x020D0600u);
    EXPECT_EQ(p.mbox[4], 1);

    gPackets.clear();
    ZR8_SECURE_ERASE_INFO erase;
    std::memset(&erase, 0, sizeof erase);
    erase.eraseType = 2;
    ZR8_SECURE_ERASE_INFO* erasePtr = &erase;
    pd->startSecureErase(&erasePtr);
    p = operations().at(0);
    EXPECT_EQ(p.opcode, 0x020E0200u);
    // The erase names its drive in the data record, not in the mailbox. The caller's record was
    // zeroed apart from the type, so the reference found at bytes 8 to 11 was filled in by
    // startSecureErase.
    EXPECT_EQ(word(p.mbox, 0), 0u);
    ASSERT_EQ(p.data.size(), 1u);
    ASSERT_EQ(p.data[0].size(), 24u);
    EXPECT_EQ(word(p.data[0].data(), 2), refOf(3));
    EXPECT_EQ(p.data[0][12], 2);
}

TEST_F(DriveOps, CopybackWithAnUnreadableTargetSendsNothing)
{
    auto pd = store(3);
    // The default system ends at drive 11, so the reference of drive 40, which the command would
    // have to carry, cannot be read.
    PhysicalDevice ghostPd(newStore(40), ctrl());
    gPackets.clear();
    EXPECT_EQ(pd->startCopyBack(&ghostPd), 8);
    EXPECT_TRUE(operations().empty());
}

TEST_F(DriveOps, ReprovisionSendsThePsidRecordOnlyWhenGiven)
{
    auto pd = store(3);
    std::string none;
    pd->pdReprovision(none);
    Packet p = operations().at(0);
    EXPECT_EQ(p.opcode, 0x020D0300u);
    EXPECT_EQ(word(p.mbox, 0), refOf(3));
    EXPECT_TRUE(p.data.empty());

    gPackets.clear();
    std::string psid = "QVPSID0123456789ABCDEF0123456789";
    pd->pdReprovision(psid);
    p = operations().at(0);
    ASSERT_EQ(p.data.size(), 1u);
    ASSERT_EQ(p.data[0].size(), 512u);
    // The record starts with a two-byte length, low byte first, and the text follows at byte 2.
    // Building a string from it also needs a zero byte after the 32 characters.
    EXPECT_EQ(p.data[0][0] | (p.data[0][1] << 8), 32);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p.data[0][2])), psid);

    // A PSID the record cannot hold whole is refused without a command.
    gPackets.clear();
    // Of the 512 bytes, two hold the length and one the closing zero, which leaves 509 for the
    // text. One character more is refused.
    std::string longest(509, 'A'), tooLong(510, 'A');
    pd->pdReprovision(longest);
    EXPECT_EQ(operations().size(), 1u);
    gPackets.clear();
    EXPECT_EQ(pd->pdReprovision(tooLong), -1);
    EXPECT_TRUE(operations().empty());
}

TEST_F(DriveOps, SparesGlobalDedicatedAndEmptyList)
{
    auto pd = store(6);
    // A global spare: the record alone, enclosure affinity in bit 1.
    EXPECT_EQ(pd->makeSpare(nullptr, true), 0);
    Packet p = operations().at(0);
    EXPECT_EQ(p.opcode, 0x04040000u);
    ASSERT_EQ(p.data.size(), 1u);
    ASSERT_EQ(p.data[0].size(), 16u);
    EXPECT_EQ(word(p.data[0].data(), 2), refOf(6));
    EXPECT_EQ(p.data[0][12], 0x02);
    EXPECT_EQ(driveState(6), "hotspare");
    qvsim::Json model = controllerModel();
    // The default system already has drive 5 as a spare, so the new one is looked for at the end
    // of the list.
    EXPECT_EQ(model["spares"].back()["type"], "global");

    gPackets.clear();
    EXPECT_EQ(pd->removeHotSpare(), 0);
    p = operations().at(0);
    EXPECT_EQ(p.opcode, 0x04050000u);
    EXPECT_EQ(word(p.mbox, 0), refOf(6));
    EXPECT_EQ(driveState(6), "ugood");

    // Dedicated to two arrays: a map of 24 bytes in list order (drive 6
    // made an HDD that fits them).
    makeDriveLike(6, 0);
    PhysicalDevice memberPd(new eltest::FakePd(ctrl(), 0), ctrl());
    ArrayHmg a1(new eltest::FakeArrayData(ctrl(), 1, 100), ctrl());
    ArrayHmg a0(new eltest::FakeArrayData(ctrl(), 0, 100), ctrl());
    a1.assignPd(&memberPd);
    a0.assignPd(&memberPd);
    ArrayList<Array*> arrays(2);
    // Array 1 is added before array 0, so that list order and index order differ and the map shows
    // which one was kept.
    arrays.add(&a1);
    arrays.add(&a0);
    gPackets.clear();
    EXPECT_EQ(pd->makeSpare(&arrays, false), 0);
    p = operations().at(0);
    ASSERT_EQ(p.data.size(), 2u);
    EXPECT_EQ(p.data[0][12], 0x01);
    // An 8-byte header and two entries of 8 bytes make 24. Each entry is the spare's reference
    // followed by the array's, so the entries start at words 2 and 4.
    ASSERT_EQ(p.data[1].size(), 24u);
    const U8* m = p.data[1].data();
    EXPECT_EQ(m[2] | (m[3] << 8), 2);  // available
    EXPECT_EQ(m[4] | (m[5] << 8), 2);  // in the buffer
    EXPECT_EQ(m[6] | (m[7] << 8), 8);  // element size
    EXPECT_EQ(word(m, 2), refOf(6));
    EXPECT_EQ(word(m, 3), 0x00010001u);  // array 1, sequence 1
    EXPECT_EQ(word(m, 4), refOf(6));
    EXPECT_EQ(word(m, 5), 0x00010000u);  // array 0, sequence 1
    model = controllerModel();
    EXPECT_EQ(model["spares"].back()["arrays"], qvsim::Json::array({1, 0}));
    EXPECT_EQ(pd->removeHotSpare(), 0);

    // A list without arrays is refused without a command.
    ArrayList<Array*> empty(1);
    gPackets.clear();
    // An empty list is not the same as a null one: null asks for a global spare, so treating them
    // alike would give the drive to every array.
    EXPECT_EQ(pd->makeSpare(&empty, false), -1);
    EXPECT_TRUE(operations().empty());
}

TEST_F(DriveOps, SetStateUpdatesTheCacheOnlyOnSuccess)
{
    auto pd = store(6);
    U16 state = 0;
    // Unconfigured good cannot become a configured member.
    EXPECT_NE(pd->setState(2, 7, 0), 0);
    Packet p = operations().at(0);
    EXPECT_EQ(p.opcode, 0x02030100u);
    EXPECT_EQ(word(p.mbox, 0), refOf(6));
    EXPECT_EQ(word(p.mbox, 1), 2u | (7u << 16));  // s[2] state, s[3] unit status
    // The refused change must not leak into the cached record, so the state is still 1 and not the
    // requested 2.
    ASSERT_EQ(pd->getFwState(&state), 0);
    EXPECT_EQ(state, 1);

    EXPECT_EQ(pd->setState(4, 3, 0), 0);
    gPackets.clear();
    ASSERT_EQ(pd->getFwState(&state), 0);
    EXPECT_EQ(state, 4);
    // Looks at gPackets itself, because operations() would hide the very drive read that must not
    // happen here.
    EXPECT_TRUE(gPackets.empty());  // from the cache
    EXPECT_EQ(driveState(6), "jbod");
}

TEST_F(DriveOps, RebuildOfAFailedDriveRunsOnTheClock)
{
    setDriveState(3, "failed");
    auto pd = store(3);
    EXPECT_EQ(pd->startRebuild(), 0);
    EXPECT_EQ(driveState(3), "rebuild");
    ZR8_PD_AU_PROGRESS_ARRAY* prog = nullptr;
    ASSERT_EQ(pd->getProgress(&prog), 0);
    ASSERT_NE(prog, nullptr);
    EXPECT_EQ(prog->_pdAuProgressArray.auOperation, ZR8_PD_AU_OPERATION_REBUILD);
    // The progress answer was allocated for the caller, who gives it back through the facade once
    // its fields have been read.
    ZorLIBFacade::releaseAnswer(prog);
    // Four hours in milliseconds, 14,400,000, which is enough for the simulated rebuild to finish
    // and the drive to come online.
    advanceClock(4ull * 3600 * 1000);
    EXPECT_EQ(pd->getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdForceRead), 0);
    EXPECT_EQ(driveState(3), "online");
}

TEST_F(DriveOps, RebuildOfAnOnlineDriveIsRefused)
{
    auto pd = store(3);
    const int status = pd->startRebuild();
    EXPECT_NE(status, 0);
    // A refusal must leave the model alone: the drive stays online and does not drop into a
    // rebuild.
    EXPECT_EQ(driveState(3), "online");
}

}  // namespace

namespace {

// A firmware that refuses the rebuild as a drive in the wrong state.
TEST_F(DriveOps, ARefusedRebuildReturnsTheFirmwareStatusAndChangesNothing)
{
    // Faults are passed in when the simulator starts, so the one that SetUp started has to be
    // stopped before begin runs again.
    stop();
    qvsim::Json fault = firmwareFault(ZR8_OPC_PD_START_REBUILD, 4);
    fault["action"]["ext"] = qvsim::Json::array({9, 0});
    begin({fault});
    // The drive is failed, a state from which a rebuild is normally accepted, so the first refusal
    // can only come from the fault. The second call, with nothing else changed, succeeds.
    setDriveState(3, "failed");
    auto pd = store(3);
    EXPECT_NE(pd->startRebuild(), 0);
    EXPECT_EQ(driveState(3), "failed");
    EXPECT_EQ(pd->startRebuild(), 0);  // the fault was for one command
    EXPECT_EQ(driveState(3), "rebuild");
}

}  // namespace

// The volume data manager's virtual-drive look-up, deletion, target ids and
// counts against the simulator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "datamgr/config_support.h"
#include "libmods/ZorLibAdapter/LibEntry.h"
#include "sim/model/Model.h"
#include "support/sim_drive.h"
#include "source/common/inc/zorlib.h"
#include "wire/Opcodes.h"

using namespace cfgtest;

namespace {

// The mailboxes of the delete commands the adapter sends.
std::vector<std::vector<U8>> gDeleteMboxes;

// Takes the place of the library entry and copies the mailbox of a delete on its way through. The
// first data buffer is read as a command frame only when it has an address and is long enough. The
// packet then goes on to the simulator, so the delete really happens and the model can be checked
// afterwards.
U32 recordingEntry(ZL8_LIB_CMD_PARAM_T* packet)
{
    if (packet->numDataBufElements > 0) {
        const ZL8_DATA_BUF_T* frame = zlPacketDataBuf(packet, 0);
        if (frame->address != 0 && frame->length >= sizeof(ZL8_DCMD_PASSTHRU_T)) {
            const auto* f = reinterpret_cast<const ZL8_DCMD_PASSTHRU_T*>(static_cast<uintptr_t>(frame->address));
            if (f->opCode == ZR8_OPC_LD_DELETE) {
                const U8* m = reinterpret_cast<const U8*>(&f->mbox);
                // The 32 bytes are copied because the frame belongs to the sender and need not
                // outlive the call.
                gDeleteMboxes.emplace_back(m, m + 32);
            }
        }
    }
    return ProcessLibCommand8(packet);
}

class VolumeLookup : public ConfigTest {
protected:
    void TearDown() override
    {
        // The entry is global to the process. Restoring it here also covers a test that stopped at
        // a failed ASSERT, so no later test runs through the recorder.
        zlSetLibEntry(&ProcessLibCommand8);
        ConfigTest::TearDown();
    }
    // The default system with virtual drive 1 renumbered to target 5.
    void beginZeroAndFive()
    {
        // The fixture is changed as JSON before the simulator starts from it, so the manager sees
        // targets 0 and 5 from its first read.
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture("default", &s));
        s["controllers"][0]["virtualDrives"][1]["targetId"] = 5;
        beginWith(s);
    }
    // The states come back in the order of the ids asked for, which lets a test compare several
    // drives with one vector.
    static std::vector<std::string> states(const qvsim::Json& ctrl, const std::vector<int>& pids)
    {
        std::vector<std::string> out;
        for (int pid : pids)
            out.push_back(qvsim::getS(testsupport::driveOf(ctrl, pid), "state"));
        return out;
    }
};

TEST_F(VolumeLookup, GetVdFindsTargetFiveOfZeroAndFiveThenInTheModel)
{
    beginZeroAndFive();
    // The sequence number starts as 0xFFFF, not yet known; the look-up replaces it with the
    // firmware's 1.
    VdIdZfi five(0, 5, 0xFFFF);
    VirtualDisk* vd = nullptr;
    ASSERT_EQ(vol()->getVd(&five, &vd), 0);
    ASSERT_NE(vd, nullptr);
    EXPECT_EQ(five.getSeqNumber(), 1);  // filled from the firmware
    EXPECT_GT(sentCount(ZR8_OPC_LD_INFO), 0);
    ASSERT_NE(cfg()->getVdList(), nullptr);
    // The controller has two virtual drives, but the model gains just the one that was looked up.
    EXPECT_EQ(cfg()->getVdList()->getCount(), 1);

    // The record of sent commands is emptied so that the check below sees the second look-up
    // alone. That one must be answered from the model, with the same object and no command.
    clearSent();
    VirtualDisk* again = nullptr;
    ASSERT_EQ(vol()->getVd(&five, &again), 0);
    EXPECT_EQ(again, vd);
    EXPECT_TRUE(sent_.empty());

    // Target ids the firmware does not list, and a drive not yet numbered.
    VdIdZfi seven(0, 7, 0xFFFF), none(0, 0xFFFF, 0xFFFF);
    VirtualDisk* other = nullptr;
    EXPECT_EQ(vol()->getVd(&seven, &other), -1);
    EXPECT_EQ(vol()->getVd(&none, &other), -1);
    EXPECT_EQ(other, nullptr);

    // A second drive created later sorts before the first.
    VdIdZfi zero(0, 0, 0xFFFF);
    ASSERT_EQ(vol()->getVd(&zero, &other), 0);
    // Target 5 was added first, yet target 0 takes index 0: the list is ordered by target id and
    // not by creation. An index held across a look-up may therefore point at another drive
    // afterwards.
    EXPECT_EQ(targetOf(cfg()->getVdList()->get(0)), 0);
    EXPECT_EQ(targetOf(cfg()->getVdList()->get(1)), 5);
}

TEST_F(VolumeLookup, DeleteSendsTheReferenceAndDiscardFlagAndFreesTheArray)
{
    begin("default");
    zlSetLibEntry(&recordingEntry);
    // The vector outlives a test, so it is emptied before the deletes that are counted.
    gDeleteMboxes.clear();
    ASSERT_EQ(vol()->deleteVd(1, 1), 0);
    ASSERT_EQ(vol()->deleteVd(0, 0), 0);
    // An ASSERT, since the loop below indexes both mailboxes.
    ASSERT_EQ(gDeleteMboxes.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        U32 ref = 0;
        std::memcpy(&ref, gDeleteMboxes[i].data(), 4);
        // The reference has the target in its low half and the sequence number in its high half.
        // Target 1 with sequence number 1 gives 0x10001, and target 0 gives 0x10000.
        EXPECT_EQ(ref, 0x10000u | (i == 0 ? 1u : 0u));
        // Byte 4 carries the second argument of deleteVd: 1 for the first call, 0 for the second.
        // The bytes after it must stay zero.
        EXPECT_EQ(gDeleteMboxes[i][4], i == 0 ? 1 : 0);
        for (size_t b = 5; b < 32; ++b)
            EXPECT_EQ(gDeleteMboxes[i][b], 0) << b;
    }
    const qvsim::Json c = controllerModel();
    EXPECT_TRUE(c["virtualDrives"].empty());
    EXPECT_TRUE(c["arrays"].empty());
    EXPECT_EQ(states(c, {0, 1, 2, 3, 4}), (std::vector<std::string>(5, "ugood")));

    // A target id that is gone.
    EXPECT_EQ(vol()->deleteVd(1, 0), 8);
}

TEST_F(VolumeLookup, FirmwareRefusesUnknownAndStaleDeleteReferences)
{
    begin("default");
    // These deletes go straight to the facade, past the manager's own look-up, so that made-up
    // references reach the firmware.
    const U32 id = static_cast<U32>(vol()->getQuellonCtrlId());
    DCMD_MBOX m;
    std::memset(&m, 0, sizeof m);
    m.w[0] = 0x20001;  // target 1, sequence number 2
    EXPECT_EQ(ZorLIBFacadeZR::getInstance()->deleteLD(id, m), 9u);
    // Target 9 does not exist and gives status 8, while the existing target with a wrong sequence
    // number gave 9.
    m.w[0] = 0x10009;
    EXPECT_EQ(ZorLIBFacadeZR::getInstance()->deleteLD(id, m), 8u);
    // The virtual drive on array 1 only frees that array.
    m.w[0] = 0x10001;
    ASSERT_EQ(ZorLIBFacadeZR::getInstance()->deleteLD(id, m), 0u);
    const qvsim::Json c = controllerModel();
    ASSERT_EQ(c["arrays"].size(), 1u);
    // Drive 2 belonged to the deleted virtual drive and is free again. Drive 0 stays online in the
    // other array and the hot spare 5 keeps its role.
    EXPECT_EQ(states(c, {0, 2, 5}), (std::vector<std::string>{"online", "ugood", "hotspare"}));
}

TEST_F(VolumeLookup, TargetIdsCountsAndNamedVirtualDrives)
{
    begin("default");
    EXPECT_TRUE(vol()->isTargetIdValid(0, false));
    EXPECT_FALSE(vol()->isTargetIdValid(7, false));
    EXPECT_TRUE(vol()->isTargetIdAlreadyUsed(1, true));
    EXPECT_EQ(sentCount(ZR8_OPC_CFG_INFO), 2);  // one configuration read for all
    // The starting values, -1 here and 9 below, differ from the expected answers, so a call that
    // wrote nothing would be noticed.
    int count = -1;
    ASSERT_EQ(vol()->getVDCount(&count), 0);
    EXPECT_EQ(count, 2);
    U16 nonOptimal = 9;
    ASSERT_EQ(vol()->getNonOptVdCount(&nonOptimal), 0);
    EXPECT_EQ(nonOptimal, 0);

    struct Case {
        std::vector<const char*> vds;
        int valid;
    };
    // No name at all and "all" in any mix of case are accepted. In a list of ids one unknown id is
    // enough to refuse: 0 exists, but 7 does not.
    const Case cases[] = {{{}, 1}, {{"vAlL"}, 1}, {{"0", "1"}, 1}, {{"0", "7"}, 0}};
    for (const Case& c : cases) {
        KeyValuePairList list;
        // The list holds bare pointers; keep owns the objects and has to live until GivenVdsValid
        // has returned.
        std::vector<std::unique_ptr<KeyValue>> keep;
        for (const char* v : c.vds) {
            keep.emplace_back(new KeyValue(TOKEN_OBJ_VD, v));
            list.push_back(keep.back().get());
        }
        KeyValueAdapter kv(list);
        EXPECT_EQ(vol()->GivenVdsValid(kv), c.valid) << c.vds.size();
    }
}

TEST_F(VolumeLookup, UnreadableConfigurationCountsEveryTargetAsUsed)
{
    begin("default", {firmwareFault(ZR8_OPC_CFG_INFO, 3, -1)});
    // The default system has no target 7, so true here is the answer to a failed read: an id that
    // cannot be checked is treated as taken.
    EXPECT_TRUE(vol()->isTargetIdValid(7, false));
    int count = -1;
    // The firmware status 3 is handed back as it is, and count keeps its starting -1.
    EXPECT_EQ(vol()->getVDCount(&count), 3);
    EXPECT_EQ(count, -1);
    KeyValuePairList list;
    KeyValueAdapter kv(list);
    EXPECT_EQ(vol()->GivenVdsValid(kv), 0);  // no model
}

TEST_F(VolumeLookup, LdListAndRecordsPassThrough)
{
    beginZeroAndFive();
    ZR8_BITMAP* bm = nullptr;
    ASSERT_EQ(vol()->getLDIDBitmap(&bm), 0);
    ASSERT_NE(bm, nullptr);
    // Targets 0 and 5 set bits 0 and 5: 1 + 32 = 0x21.
    EXPECT_EQ(bm->w[0], 0x21u);
    ZorLIBFacade::releaseAnswer(bm);
    ZR8_LD_INFO* info = nullptr;
    ZR8_LD_PROPERTIES* props = nullptr;
    ZR8_LD_PARAMETERS* params = nullptr;
    ZR8_SPAN_ARRAY* spans = nullptr;
    ZR8_ZRARRAY_PD_AU_MAP_ARRAY* au = nullptr;
    ZR8_GENERIC_DATA* vpd = nullptr;
    ASSERT_EQ(vol()->getZrLdInfo(5, &info, &props, &params, &spans, &au, &vpd), 0);
    EXPECT_EQ(info->ref.zrDevRef.persistentId, 5);
    EXPECT_EQ(spans->arrayHeader.availableNumberOfElements, 1);
    // The six answers are separate buffers, each released by the caller. The casts give the
    // differing pointer types one common type for the list.
    for (void* p : {static_cast<void*>(info), static_cast<void*>(props), static_cast<void*>(params),
                    static_cast<void*>(spans), static_cast<void*>(au), static_cast<void*>(vpd)})
        ZorLIBFacade::releaseAnswer(p);
    EXPECT_EQ(vol()->getZrLdInfo(9, &info, &props, &params, &spans, &au, &vpd), 8);
}

}  // namespace

// Controller discovery against the simulator: controller count and list,
// ordering by PCI location, adapter states and IOC facts conditions, the
// refreshed list, and the driver's busy and adapter-state answers.

#include <tuple>

#include "libcore_support.h"
#include "sim/core/Session.h"

using namespace libcore;

namespace {

// The tests write a simulated state, initialise the library to discover its controllers, and read
// the returned list: an 8-byte header followed by 32-byte entries. Where a driver answer has to be
// forced, a callback in the shared hook handles the chosen calls by returning true and leaves the
// others alone by returning false. When that hook is installed matters: before init it shapes
// discovery itself, after init it affects just the later commands. Call counters and pause totals
// then show how often the library tried.
class Discovery : public SimFixture {};

// The PCI location of a controller of the state: segment, bus, device and
// function.
std::tuple<U64, U64, U64, U64> pciOf(const qvsim::Json& state, U32 instance) {
  const qvsim::Json& pci = state["controllers"][instance]["pci"];
  return {pci["segment"].get<U64>(), pci["bus"].get<U64>(), pci["device"].get<U64>(), pci["function"].get<U64>()};
}

TEST_F(Discovery, NoControllerGivesAnEmptyList) {
  qvsim::Json s = generated(1);
  // An explicit empty array, so the state still has its controllers key, with nothing in it.
  s["controllers"] = qvsim::Json::array();
  writeState(s);
  std::vector<U8> list;
  ASSERT_EQ(init(list), 0u);
  EXPECT_EQ(list[0], 0x3A);
  EXPECT_EQ(listOf(list)->arrayHeader.availableNumberOfElements, 0);
  EXPECT_EQ(listOf(list)->arrayHeader.numberOfArrayElements, 0);
}

TEST_F(Discovery, FortyControllersNeedASecondReadAndComeInBusOrder) {
  const qvsim::Json state = generated(40);
  writeState(state);
  std::vector<U8> list;
  // 1,024 bytes hold (1024 - 8) / 32 = 31 whole entries. The call still succeeds, and the
  // available count of 40 tells the caller how much room to bring.
  ASSERT_EQ(init(list, 1024), 0u);
  EXPECT_EQ(listOf(list)->arrayHeader.availableNumberOfElements, 40);
  EXPECT_EQ(listOf(list)->arrayHeader.numberOfArrayElements, 31);
  EXPECT_EQ(listOf(list)->arrayHeader.sizeOfEachElementInBytes, 32);

  // The caller reads again with room for every controller.
  std::vector<U8> full(40 * 32 + 8, 0);
  Packet again(ZL8_LIB_CMD_TYPE, ZL8_INIT_LIB, 2);
  again.p()->cmdParam0.cmdParam_1b[0] = 1;
  again.setBuf(1, full.data(), static_cast<U32>(full.size()), ZL8_DIR_READ);
  ASSERT_EQ(again.run(), 0u);
  ASSERT_EQ(listOf(full)->arrayHeader.numberOfArrayElements, 40);
  // Forty entries with ids below 40 and no repeats mean that each controller is listed exactly
  // once.
  std::vector<bool> seen(40, false);
  // Starts at all zeros, so the first entry passes the order check whatever its location is.
  std::tuple<U64, U64, U64, U64> last{};
  for (U32 i = 0; i < 40; ++i) {
    const ZL8_CTRL_INFO_T* e = entry(full, i);
    U32 id = e->uID.ctrl.ctrlId();
    // Must be a fatal check, because the id indexes both the seen flags and the controllers of the
    // state.
    ASSERT_LT(id, 40u);
    EXPECT_FALSE(seen[id]);
    seen[id] = true;
    EXPECT_EQ(e->uID.ctrl.libType(), 0u);
    EXPECT_EQ(e->adapterStat.state, ZL8_ADAPTER_STATE_READY);
    EXPECT_EQ(e->adapterStat.condition, ZL8_ADAPTER_CONDITION_GOOD);
    // The forty controllers sit past segment 0's buses: listed by segment,
    // and those of one segment (device and function alike) by bus.
    EXPECT_GE(pciOf(state, id), last) << i;
    last = pciOf(state, id);
  }
  // Guards the loop above: if the controllers shared one segment, the ordering by segment would
  // not have been tested.
  EXPECT_GT(std::get<0>(last), 0u) << "the list ends on a later segment";
  // The first 31 entries of the short read are the first 31 of the order.
  for (U32 i = 0; i < 31; ++i) EXPECT_EQ(entry(list, i)->uID.ctrlId, entry(full, i)->uID.ctrlId);
}

TEST_F(Discovery, RepeatedInitReturnsOnlyTheHeaderForASmallBuffer) {
  writeState(generated(2));
  std::vector<U8> list;
  ASSERT_EQ(init(list), 0u);
  // Room for the 8-byte header but not for a 32-byte entry. Init accepts this and reports the
  // count, whereas the controller list command further down refuses a buffer too short for its
  // entry.
  std::vector<U8> small(16, 0);
  Packet again(ZL8_LIB_CMD_TYPE, ZL8_INIT_LIB, 2);
  again.setBuf(1, small.data(), 16, ZL8_DIR_READ);
  EXPECT_EQ(again.run(), 0u);
  EXPECT_EQ(listOf(small)->arrayHeader.availableNumberOfElements, 2);
  EXPECT_EQ(listOf(small)->arrayHeader.numberOfArrayElements, 0);
}

TEST_F(Discovery, DeviceNumberAloneSwapsTwoControllers) {
  qvsim::Json s = generated(2);
  // Controller 0 has the lower bus (3 against 5) but the higher device (1 against 0). Controller 1
  // is expected first, so the device number is compared before the bus.
  s["controllers"][0]["pci"]["bus"] = 3;
  s["controllers"][0]["pci"]["device"] = 1;
  s["controllers"][1]["pci"]["bus"] = 5;
  s["controllers"][1]["pci"]["device"] = 0;
  writeState(s);
  std::vector<U8> list;
  ASSERT_EQ(init(list), 0u);
  ASSERT_EQ(listOf(list)->arrayHeader.numberOfArrayElements, 2);
  EXPECT_EQ(entry(list, 0)->uID.ctrlId, 1u);
  EXPECT_EQ(entry(list, 1)->uID.ctrlId, 0u);
}

TEST_F(Discovery, AdapterStatesAndTheRecoverabilityGate) {
  qvsim::Json s = generated(4);
  s["controllers"][1]["adapterState"] = 2;
  s["controllers"][2]["adapterState"] = 3;
  s["controllers"][3]["adapterState"] = 4;
  writeState(s);
  std::vector<U8> list;
  ASSERT_EQ(init(list), 0u);
  ASSERT_EQ(listOf(list)->arrayHeader.numberOfArrayElements, 4);
  struct Want {
    U8 state;
    U16 condition;
  } want[4] = {{3, 4}, {2, 0}, {1, 0}, {2, 7}};
  for (U32 i = 0; i < 4; ++i) {
    const ZL8_CTRL_INFO_T* e = entry(list, i);
    EXPECT_EQ(e->uID.ctrlId, i);
    EXPECT_EQ(e->adapterStat.state, want[i].state) << i;
    EXPECT_EQ(e->adapterStat.condition, want[i].condition) << i;
  }
  std::vector<U8> pci(120, 0);
  // Controller 3, with state 2 and condition 7, still answers a PCI query, while the reset and the
  // firmware command below are refused.
  Packet p(ZL8_CTRL_CMD_TYPE, ZL8_GET_PCI_INFO, 1, 3);
  p.setBuf(0, pci.data(), 120, ZL8_DIR_READ);
  EXPECT_EQ(p.run(), 0u);
  Packet reset(ZL8_CTRL_CMD_TYPE, ZL8_RESET_ADAPTER, 0, 3);
  EXPECT_EQ(reset.run(), 0x1000002Fu);
  Packet dcmd(ZL8_PASSTHRU_CMD_TYPE, ZL8_DCMD_PASSTHRU, 0, 3);
  EXPECT_EQ(dcmd.run(), 0x1000002Fu);
  // FAULT with condition 0 is not refused by the entry (its handler runs).
  Packet dcmd1(ZL8_PASSTHRU_CMD_TYPE, ZL8_DCMD_PASSTHRU, 0, 1);
  // This is the code the upload test gets for a missing buffer; the packet carries none, so the
  // command got past the state check.
  EXPECT_EQ(dcmd1.run(), 0x10000013u);
}

TEST_F(Discovery, IocFactsSetConditionAndPersonality) {
  writeState(generated(1));
  // Installed before init because the IOC facts are requested during discovery. Other driver calls
  // and other MPI functions fall through.
  hook().answer = [](uint64_t cb, void* payload, int32_t* rv) {
    if (cb != DRV_CB_MPT_COMMAND) return false;
    MpiView v(payload);
    if (v.function() != 0x01) return false;
    MPI3_IOC_FACTS_DATA f;
    memset(&f, 0, sizeof f);
    f.IOCExceptions = 0x2100;
    f.Flags = 0x12;
    f.ReplyFrameSize = 32;
    memcpy(v.data(1), &f, sizeof f);
    v.data(0)[0] = 1;  // status descriptor, IOC status 0
    v.cmd->status = 0;
    *rv = 0;
    return true;
  };
  std::vector<U8> list;
  ASSERT_EQ(init(list), 0u);
  // The exception bits 0x2100 are translated, not copied: they arrive as 0x2001. Flags of 0x12
  // give personality 2.
  EXPECT_EQ(entry(list, 0)->adapterStat.condition, 0x2001);
  EXPECT_EQ(entry(list, 0)->personality, 2u);
}

TEST_F(Discovery, ControllerListRefreshesTheAdapterState) {
  writeState(generated(1));
  std::vector<U8> list;
  ASSERT_EQ(init(list), 0u);
  // Set after init, so discovery saw the real state; a reset state in the list can come only from
  // asking the driver again.
  hook().answer = [](uint64_t cb, void* payload, int32_t*) {
    if (cb != DRV_CB_ADAPTER_INFO) return false;
    auto* a = static_cast<DRV_ADAPTER_INFO*>(payload);
    // Clearing the whole record also sets its return value to 0, which makes the answer count as a
    // successful read.
    memset(a, 0, sizeof *a);
    a->adp_state = DRV_ADP_STATE_RESET;
    return true;
  };
  std::vector<U8> out(40, 0);
  Packet get(ZL8_LIB_CMD_TYPE, ZL8_GET_CTRL_LIST, 1);
  // One byte less than the header and a single entry, 8 + 32 = 40.
  get.setBuf(0, out.data(), 39, ZL8_DIR_READ);
  EXPECT_EQ(get.run(), 0x10000009u);
  get.setBuf(0, out.data(), 40, ZL8_DIR_READ);
  ASSERT_EQ(get.run(), 0u);
  EXPECT_EQ(listOf(out)->arrayHeader.numberOfArrayElements, 1);
  EXPECT_EQ(entry(out, 0)->adapterStat.state, ZL8_ADAPTER_STATE_RESET);
  EXPECT_EQ(entry(out, 0)->adapterStat.condition, 0);
}

// The host's pauses the run asked for so far: their count and milliseconds.
std::pair<uint64_t, uint64_t> pauses() {
  // These totals keep running, so a caller takes a reading before the command and compares the
  // difference.
  const qvsim::Json p = qvsim::Session::instance().stats().toJson()["pauses"];
  return {p["count"].get<uint64_t>(), p["ms"].get<uint64_t>()};
}

// The PCI configuration read retries busy answers one second apart: each
// busy answer is waited out by a pause of the host of 1,000 ms.
TEST_F(Discovery, BusyAnswersAreRetriedThenGiveUp) {
  writeState(generated(1));
  std::vector<U8> list;
  ASSERT_EQ(init(list), 0u);
  // Static because the callback captures nothing, yet both runs below must be able to change what
  // it answers.
  static int busyLeft;
  static U32 busyStatus;
  hook().answer = [](uint64_t cb, void* payload, int32_t*) {
    if (cb != DRV_CB_PCI_CONFIG || busyLeft == 0) return false;
    --busyLeft;
    static_cast<DRV_PCI_CONFIG*>(payload)->status = busyStatus;
    return true;
  };
  std::vector<U8> pci(120, 0);
  Packet p(ZL8_CTRL_CMD_TYPE, ZL8_GET_PCI_INFO, 1, 0);
  p.setBuf(0, pci.data(), 120, ZL8_DIR_READ);

  // Two busy answers and then the simulator's own: three calls and two pauses, 2,000 ms in total.
  busyLeft = 2;
  busyStatus = 0x0BAD0004;
  hook().calls[DRV_CB_PCI_CONFIG] = 0;
  auto before = pauses();
  EXPECT_EQ(p.run(), 0u);
  EXPECT_EQ(hook().calls[DRV_CB_PCI_CONFIG], 3);
  EXPECT_EQ(pauses().first - before.first, 2u);
  EXPECT_EQ(pauses().second - before.second, 2000u);
  EXPECT_EQ(pci[8], 0x3B);

  // More than the library will try, so its own limit of ten calls ends the run and not the end of
  // the busy answers. The other status value must be treated as busy too.
  busyLeft = 100;
  busyStatus = 0x0BAD0039;
  hook().calls[DRV_CB_PCI_CONFIG] = 0;
  before = pauses();
  EXPECT_EQ(p.run(), 0x1043u);
  EXPECT_EQ(hook().calls[DRV_CB_PCI_CONFIG], 10);
  // Ten busy answers, a second each, the tenth included.
  EXPECT_EQ(pauses().first - before.first, 10u);
  EXPECT_EQ(pauses().second - before.second, 10000u);
  EXPECT_EQ(p.bufStatus(0), ZL8_API_BUFFER_STATUS_ERROR);
}

// A firmware command whose MPI request meets "check the adapter" answers.
struct StateCase {
  int adapterInfoState;  // -1: the adapter information cannot be read
  U32 want;
  // Tells apart the two cases that end in 0x1043: with unreadable adapter information the request
  // is tried ten times, with state 0 once.
  U32 wantAttempts;
};
class MpiAdapterState : public SimFixture, public ::testing::WithParamInterface<StateCase> {};

TEST_P(MpiAdapterState, DecidesTheOutcome) {
  const StateCase c = GetParam();
  writeState(generated(1));
  std::vector<U8> list;
  ASSERT_EQ(init(list), 0u);
  static int adpState;
  // Assigned separately, since an initialiser on the static would run for the first parameter and
  // keep that value for the others.
  adpState = c.adapterInfoState;
  hook().answer = [](uint64_t cb, void* payload, int32_t*) {
    if (cb == DRV_CB_MPT_COMMAND) {
      static_cast<DRV_MPT_COMMAND*>(payload)->status = 0x0BAD011F;
      return true;
    }
    if (cb == DRV_CB_ADAPTER_INFO) {
      auto* a = static_cast<DRV_ADAPTER_INFO*>(payload);
      // Claims the call without filling anything in, so the library sees the failure value it
      // stored beforehand.
      if (adpState < 0) return true;  // left with its preset ret_val
      a->ret_val = 0;
      a->adp_state = static_cast<U8>(adpState);
      return true;
    }
    return false;
  };
  ZL8_DCMD_PASSTHRU_T rec;
  memset(&rec, 0, sizeof rec);
  rec.header.info.setType(1);
  rec.header.availableSizeInBytes = sizeof rec;
  rec.opCode = 0x01020100;
  Packet d(ZL8_PASSTHRU_CMD_TYPE, ZL8_DCMD_PASSTHRU, 1, 0);
  d.setBuf(0, &rec, sizeof rec, ZL8_DIR_WRITE);
  hook().calls[DRV_CB_MPT_COMMAND] = 0;
  EXPECT_EQ(d.run(), c.want);
  EXPECT_EQ(hook().calls[DRV_CB_MPT_COMMAND], (int)c.wantAttempts);
  if (c.want == 0x1043u) {
    // The driver's own status is handed to the caller along with the general failure code.
    EXPECT_EQ(d.p()->cmdRsp.comStatus, 0x0BAD011Fu);
  }
  // State 4 is remembered: a second command gets the same refusal without a driver call.
  if (c.want == 0x1000002Fu) {
    Packet again(ZL8_PASSTHRU_CMD_TYPE, ZL8_DCMD_PASSTHRU, 1, 0);
    again.setBuf(0, &rec, sizeof rec, ZL8_DIR_WRITE);
    hook().calls[DRV_CB_MPT_COMMAND] = 0;
    EXPECT_EQ(again.run(), 0x1000002Fu);
    EXPECT_EQ(hook().calls[DRV_CB_MPT_COMMAND], 0);
  }
}

INSTANTIATE_TEST_SUITE_P(States, MpiAdapterState,
                         ::testing::Values(StateCase{-1, 0x1043u, 10}, StateCase{0, 0x1043u, 1},
                                           StateCase{2, 0x10000031u, 1}, StateCase{3, 0x10000030u, 1},
                                           StateCase{4, 0x1000002Fu, 1}),
                         [](const ::testing::TestParamInfo<StateCase>& i) {
                           // Test names may hold letters, digits and underscores, so -1 needs a
                           // word of its own.
                           return i.param.adapterInfoState < 0 ? std::string("Unreadable")
                                                               : "State" + std::to_string(i.param.adapterInfoState);
                         });

}  // namespace

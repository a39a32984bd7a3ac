// The management channel and the driver callbacks: signatures and
// connections, adapter information, PCI configuration space, target list,
// adapter states, reset, storage names and injected faults.
#include "SimHarness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sim/core/Session.h"
#include "sim/model/Model.h"
#include "platform/vmkstorage.h"

using namespace simtest;

namespace {

// Exercises the simulated management channel the way a client library does: a test writes a state,
// connects to a controller instance, and sends driver callbacks or firmware commands through the
// handle. Answers are compared with the model's default system or a named fixture. Tests that
// change the model ask again in the same run, which shows that kept lists and connections follow
// the change. The state has to be written before connecting, and a test that moves to another
// fixture ends the current run first. Injected faults are part of that same state and are used up
// by the calls they match.
class DriverChannel : public SimTest {};

TEST_F(DriverChannel, ConnectsOnlyToInstancesWithAController) {
  useFixture("default");
  EXPECT_NE(connect(0), 0u);
  EXPECT_NE(connect(1), 0u);
  EXPECT_EQ(connect(2), 0u);
  EXPECT_EQ(connect(1023), 0u);

  // Each refusal changes one thing in a signature otherwise built for instance 0. Both attempts
  // share h, so the later zero check covers both.
  Signature bad(0);
  bad.sig.version = DRV_MGMT_VERSION(1);
  vmk_MgmtUserHandle h = 0;
  EXPECT_NE(vmk_MgmtUserInit(&bad.sig, 0, &h), VMK_OK) << "version of another instance";
  Signature vendor(0);
  vmk_NameInitialize(&vendor.sig.vendor, "Other");
  EXPECT_NE(vmk_MgmtUserInit(&vendor.sig, 0, &h), VMK_OK);
  EXPECT_EQ(h, 0u) << "a refused connection leaves the handle";
  // The handle 0x1234 was not obtained from vmk_MgmtUserInit, so neither a callback nor a
  // disconnect may accept it.
  EXPECT_NE(vmk_MgmtUserCallbackInvokeInt(0x1234, 0, DRV_CB_ADAPTER_INFO, 1, nullptr), VMK_OK);
  EXPECT_NE(vmk_MgmtUserDestroy(0x1234), VMK_OK);
}

// Names are formatted like snprintf into 31 characters and a terminator,
// whether the format is one the channel writes itself or not.
TEST(DriverChannelNames, FormattedLikeSnprintfWithinTheNameLength) {
  struct Case {
    const char* format;
    const char* text;
    int number;
  };
  const Case cases[] = {
      {"%s%d", DRV_MGMT_BASE_NAME, 1023},
      {"%s%d", "n", -2147483647 - 1},
      {"%s%u", "n", -1},
      {"%s%%%d", "", 0},
      {"%s-%d", "a-text-longer-than-the-name-holds-by-far", 77},
      {"%s%03d", "x", 5},  // a format the channel leaves to the general formatter
      {"%s%x", "x", 255},
      {"trailing %", "", 0},
  };
  for (const Case& c : cases) {
    // With 32 bytes snprintf writes at most 31 characters and a terminator, so the expected text
    // is already cut the way the name must be.
    char want[32];
    std::snprintf(want, sizeof want, c.format, c.text, c.number);
    vmk_Name name;
    // A non-zero fill makes a missing terminator show up in the comparison; zeroed memory would
    // hide it.
    std::memset(&name, 0x5A, sizeof name);
    ASSERT_EQ(vmk_NameFormat(&name, c.format, c.text, c.number), VMK_OK);
    EXPECT_STREQ(name.string, want) << c.format;
  }
  vmk_Name name;
  vmk_NameInitialize(&name, "a-vendor-text-longer-than-the-name-holds");
  EXPECT_EQ(std::string(name.string), std::string("a-vendor-text-longer-than-the-name-holds").substr(0, 31));
  EXPECT_EQ(vmk_NameInitialize(&name, nullptr), VMK_BAD_PARAM);
}

TEST_F(DriverChannel, InstanceNumbersAboveTheVersionByteStillConnect) {
  Json s = qvsim::buildDefaultSystem();
  s["controllers"][1]["instance"] = 256;
  writeState(s);
  Signature sig(256);
  // 256 is 0x100, so its low byte is 0 and the version equals that of instance 0. The version
  // alone cannot tell the two instances apart.
  EXPECT_EQ(sig.sig.version, DRV_MGMT_VERSION(0)) << "only the low 8 bits enter the version";
  vmk_MgmtUserHandle h = 0;
  EXPECT_EQ(vmk_MgmtUserInit(&sig.sig, 0, &h), VMK_OK);
  // connect takes an instance number, not a position in the controllers array. The second
  // controller now answers to 256, so nothing is left at 1.
  EXPECT_EQ(connect(1), 0u);
}

TEST_F(DriverChannel, ConnectionsFollowControllersChangedInTheRun) {
  useFixture("default");
  ASSERT_NE(connect(0), 0u);
  EXPECT_EQ(connect(2), 0u);
  qvsim::Session& s = qvsim::Session::instance();
  // This is a copy, so giving it instance 2 leaves the controller it came from at instance 1.
  Json added = s.state()["controllers"][1];
  added["instance"] = 2;
  s.state()["controllers"].push_back(added);
  EXPECT_NE(connect(2), 0u) << "a controller added in the run";
  // Here the position 1 is used, not the instance: the original second controller goes from 1 to
  // 7, and its old number must stop connecting.
  s.state()["controllers"][1]["instance"] = 7;
  s.markDirty();
  EXPECT_NE(connect(7), 0u) << "an instance renumbered in the run";
  EXPECT_EQ(connect(1), 0u);
}

TEST_F(DriverChannel, AdapterInformationAndPciConfigurationFromTheModel) {
  useFixture("default");
  vmk_MgmtUserHandle h = connect(0);
  DRV_ADAPTER_INFO a;
  std::memset(&a, 0, sizeof a);
  // Success is 0, which the memset has already put here. Starting from DRV_STATUS_NOT_FILLED means
  // a later 0 was really written by the callback.
  a.ret_val = DRV_STATUS_NOT_FILLED;
  ASSERT_EQ(vmk_MgmtUserCallbackInvokeInt(h, 0, DRV_CB_ADAPTER_INFO, 1, &a), VMK_OK);
  EXPECT_EQ(a.ret_val, 0u);
  EXPECT_EQ(a.pci_device_id, 0x0E10u);
  EXPECT_EQ(a.pci_bus, 0x3B);
  EXPECT_EQ(a.adp_state, 0);
  EXPECT_STREQ(a.driver_name, "qvraid");

  DRV_PCI_CONFIG p;
  std::memset(&p, 0, sizeof p);
  ASSERT_EQ(vmk_MgmtUserCallbackInvokeInt(h, 0, DRV_CB_PCI_CONFIG, 1, &p), VMK_OK);
  EXPECT_EQ(p.status, 0u);
  // Walk the capability list to the PCI Express capability.
  uint8_t cap = p.config_space[0x34];
  // Limits the walk to 48 steps, the number of 4-byte slots between 0x40 and 0xFF, so a list that
  // links back to itself ends in a failed test and not a hang.
  int guard = 0;
  while (cap && p.config_space[cap] != 0x10 && guard++ < 48) cap = p.config_space[cap + 1];
  // The loop can stop at the end of the list, at the capability, or on the guard. The two
  // assertions let only the second case through.
  ASSERT_NE(cap, 0);
  ASSERT_EQ(p.config_space[cap], 0x10);
  uint16_t linkStatus;
  std::memcpy(&linkStatus, p.config_space + cap + 0x12, 2);
  // The link status word lies 0x12 bytes into the capability and holds the width in bits 4 to 9. A
  // word of 0x0084, for example, gives 0x84 >> 4 = 8 lanes.
  EXPECT_EQ((linkStatus >> 4) & 0x3F, 8) << "negotiated width";
}

TEST_F(DriverChannel, TargetListHasEveryDriveAndVirtualDriveWithinTheBuffer) {
  useFixture("default");
  vmk_MgmtUserHandle h = connect(0);
  std::vector<DRV_TARGET_ENTRY> buf(2048);
  // The 0xFF fill marks entries the callback did not touch. The vector is much larger than the
  // length passed on, so an overrun lands in owned memory and can be seen.
  std::memset(buf.data(), 0xFF, buf.size() * sizeof buf[0]);
  DRV_TARGET_INFO t;
  std::memset(&t, 0, sizeof t);
  t.num_targets = 0xFFFF;
  t.buf_length = 3 * sizeof(DRV_TARGET_ENTRY);
  t.buf = reinterpret_cast<uintptr_t>(buf.data());
  t.status = DRV_STATUS_NOT_FILLED;
  ASSERT_EQ(vmk_MgmtUserCallbackInvokeInt(h, 0, DRV_CB_TARGET_INFO, 1, &t), VMK_OK);
  EXPECT_EQ(t.status, 0u);
  // The count is the full number of targets, 12 + 1 + 2, although the buffer length admits three
  // entries. A caller can therefore tell that its list was cut short.
  EXPECT_EQ(t.num_targets, 15) << "12 drives, the backplane's SES device and 2 virtual drives";
  EXPECT_EQ(buf[2].persistent_id, 2);
  EXPECT_EQ(buf[3].bus, 0xFF) << "nothing past the buffer length";
  for (int i = 0; i < 3; ++i) EXPECT_NE(buf[i].dev_handle, 0);
}

namespace {

// Deletes virtual drive 0 of the controller behind h in the run: the
// firmware status of the delete.
uint16_t deleteVirtualDrive0(vmk_MgmtUserHandle h) {
  uint8_t mbox[32] = {};
  mbox[0] = 0;  // target id 0, sequence number 1
  mbox[2] = 1;
  return sendDcmd(h, 0x03090000, mbox, {}).fwStatus;
}

}  // namespace

// The target list is kept between lookups; a virtual drive deleted in the
// same run leaves it at the next one.
TEST_F(DriverChannel, TargetListFollowsAChangeMadeInTheRun) {
  useFixture("default");
  vmk_MgmtUserHandle h = connect(0);
  // Asks for the whole list into a fresh buffer on each call, so entries from an earlier lookup
  // cannot pass for current ones.
  auto targets = [&]() {
    std::vector<DRV_TARGET_ENTRY> buf(2048);
    DRV_TARGET_INFO t;
    std::memset(&t, 0, sizeof t);
    t.num_targets = 0xFFFF;
    t.buf_length = static_cast<uint32_t>(buf.size() * sizeof buf[0]);
    t.buf = reinterpret_cast<uintptr_t>(buf.data());
    t.status = DRV_STATUS_NOT_FILLED;
    EXPECT_EQ(vmk_MgmtUserCallbackInvokeInt(h, 0, DRV_CB_TARGET_INFO, 1, &t), VMK_OK);
    // If num_targets were still 0xFFFF, this would grow the list to 65535 entries and the size
    // checks below would fail.
    buf.resize(t.num_targets);
    return buf;
  };
  // Virtual drives are the entries on bus 1. The persistent id alone is not enough, because
  // entries for other targets carry one too.
  auto hasVd = [](const std::vector<DRV_TARGET_ENTRY>& l, uint16_t tid) {
    for (const auto& e : l)
      if (e.bus == 1 && e.persistent_id == tid) return true;
    return false;
  };
  const auto before = targets();
  ASSERT_EQ(before.size(), 15u);
  ASSERT_TRUE(hasVd(before, 0));
  // A second lookup with no change between must give the same list; the delete then has to bring
  // it from 15 to 14.
  EXPECT_EQ(targets().size(), 15u);
  ASSERT_EQ(deleteVirtualDrive0(h), 0);
  const auto after = targets();
  EXPECT_EQ(after.size(), 14u);
  EXPECT_FALSE(hasVd(after, 0));
}

TEST_F(DriverChannel, UnusableAdapterStatesSendTheLibraryToTheAdapterState) {
  struct Case {
    const char* fixture;
    uint8_t adpState;
  };
  for (Case c : {Case{"faulted", 2}, Case{"resetting", 3}, Case{"unrecoverable", 4}}) {
    // Ends the run of the previous pass, so that the next fixture is taken up by a new run.
    qvsim::simEndRun();
    useFixture(c.fixture);
    vmk_MgmtUserHandle h = connect(0);
    // Connecting succeeds even when the adapter is unusable. The state shows only in the adapter
    // information and in the status of later calls.
    ASSERT_NE(h, 0u) << c.fixture;
    DRV_ADAPTER_INFO a;
    std::memset(&a, 0, sizeof a);
    vmk_MgmtUserCallbackInvokeInt(h, 0, DRV_CB_ADAPTER_INFO, 1, &a);
    EXPECT_EQ(a.adp_state, c.adpState);
    Buf st(Buf::Read, 336);
    DcmdResult r = sendDcmd(h, 0x01010000, nullptr, {&st});
    // Two results are kept apart: invoke says that the call was delivered, driverStatus that the
    // driver turned the command down.
    EXPECT_EQ(r.invoke, 0);
    EXPECT_EQ(r.driverStatus, DRV_STATUS_IOC_STATE) << c.fixture;
    DRV_LOG_DATA_ENABLE le;
    std::memset(&le, 0, sizeof le);
    vmk_MgmtUserCallbackInvokeInt(h, 0, DRV_CB_LOG_DATA_ENABLE, 1, &le);
    EXPECT_EQ(le.ret_val, DRV_STATUS_IOC_STATE);
  }
}

TEST_F(DriverChannel, ResetRecoversAFaultButNotAnUnrecoverableController) {
  useFixture("faulted");
  vmk_MgmtUserHandle h = connect(0);
  DRV_RESET rs{1, DRV_STATUS_NOT_FILLED};
  ASSERT_EQ(vmk_MgmtUserCallbackInvokeInt(h, 0, DRV_CB_RESET, 1, &rs), VMK_OK);
  EXPECT_EQ(rs.ret_val, 0u);
  // The reset has to be visible in the state read back, not just in the callback's answer: the
  // adapter state returns to 0 and the sequence number stands at 2.
  Json s = readState();
  EXPECT_EQ(qvsim::getU(s["controllers"][0], "adapterState"), 0u);
  EXPECT_EQ(qvsim::getU(s["controllers"][0], "seqNum"), 2u) << "a new controller reference after reset";

  qvsim::simEndRun();
  useFixture("unrecoverable");
  h = connect(0);
  // The successful reset above left 0 in ret_val, so the payload is set up again before the second
  // attempt.
  rs = DRV_RESET{1, DRV_STATUS_NOT_FILLED};
  vmk_MgmtUserCallbackInvokeInt(h, 0, DRV_CB_RESET, 1, &rs);
  EXPECT_EQ(rs.ret_val, DRV_STATUS_IOC_STATE);
}

TEST_F(DriverChannel, UnsupportedCallbacksAreNotDelivered) {
  useFixture("default");
  vmk_MgmtUserHandle h = connect(0);
  uint8_t payload[16] = {0};
  EXPECT_NE(vmk_MgmtUserCallbackInvokeInt(h, 0, DRV_CB_RESERVED_12, 1, payload), VMK_OK);
  EXPECT_NE(vmk_MgmtUserCallbackInvokeInt(h, 0, DRV_CB_EVENT_NOTICE, 1, payload), VMK_OK);
  EXPECT_NE(vmk_MgmtUserCallbackInvokeInt(h, 0, 0x1F, 1, payload), VMK_OK);
  // Adapter information is a supported callback; here it is the null payload that gets the call
  // refused.
  EXPECT_NE(vmk_MgmtUserCallbackInvokeInt(h, 0, DRV_CB_ADAPTER_INFO, 1, nullptr), VMK_OK);
}

TEST_F(DriverChannel, StorageNamesOfTheDevicesTheHostSees) {
  useFixture("default");
  ASSERT_NE(connect(0), 0u);
  char name[32] = {0};
  EXPECT_NE(VmkuserStorage_MapBusSlotFuncToVmkernelAdapterIdentifier(0x77, 0, 0, name, sizeof name), 0);
  // 0x3B is the bus that the adapter information reports for controller 0, and the name found here
  // is the key for the device lookup below.
  ASSERT_EQ(VmkuserStorage_MapBusSlotFuncToVmkernelAdapterIdentifier(0x3B, 0, 0, name, sizeof name), 0);
  EXPECT_STREQ(name, "vmhba2");
  char* uids[1000];
  int count = -1;
  ASSERT_EQ(VmkuserStorage_GetActiveDeviceUIDsFromVmkernelAdapterIdentifier(name, uids, 1000, &count), 0);
  ASSERT_EQ(count, 2) << "the two virtual drives; member drives are hidden";
  // The lookups hand over allocated strings. The caller frees each device name and each adapter
  // name, and a name must stay alive until its path lookup is done.
  for (int i = 0; i < count; ++i) {
    char* adapters[16] = {nullptr};
    uint32_t ch[16], tg[16], lun[16];
    int paths = 0;
    ASSERT_EQ(VmkuserStorage_GetAllChannelsTargetsLunsForVmkernelDeviceUID(uids[i], adapters, ch, tg, lun, 16, &paths), 0);
    EXPECT_EQ(paths, 1);
    EXPECT_STREQ(adapters[0], "vmhba2");
    EXPECT_EQ(lun[0], 0u);
    std::free(adapters[0]);
    std::free(uids[i]);
  }
  EXPECT_EQ(VmkuserCompat_InCOS(), 0);

  // The HBA's host drives are all visible.
  ASSERT_NE(connect(1), 0u);
  ASSERT_EQ(VmkuserStorage_MapBusSlotFuncToVmkernelAdapterIdentifier(0x5B, 0, 0, name, sizeof name), 0);
  ASSERT_EQ(VmkuserStorage_GetActiveDeviceUIDsFromVmkernelAdapterIdentifier(name, uids, 3, &count), 0);
  EXPECT_EQ(count, 3) << "bounded by the caller's maximum";
  // Only the first count entries were filled by this call. The entries after them are not valid
  // pointers and must not be freed.
  for (int i = 0; i < count; ++i) std::free(uids[i]);
}

// The host's device names are kept between lookups like the target list; a
// virtual drive deleted in the same run is no longer among them, and its
// name finds no path.
TEST_F(DriverChannel, StorageNamesFollowAChangeMadeInTheRun) {
  useFixture("default");
  vmk_MgmtUserHandle h = connect(0);
  ASSERT_NE(h, 0u);
  char name[32] = {0};
  ASSERT_EQ(VmkuserStorage_MapBusSlotFuncToVmkernelAdapterIdentifier(0x3B, 0, 0, name, sizeof name), 0);
  // Copies each name into a string before freeing the original, so lists from different moments
  // can be compared.
  auto names = [&]() {
    char* uids[64];
    int count = -1;
    EXPECT_EQ(VmkuserStorage_GetActiveDeviceUIDsFromVmkernelAdapterIdentifier(name, uids, 64, &count), 0);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
      out.push_back(uids[i]);
      std::free(uids[i]);
    }
    return out;
  };
  // Returns the number of paths, or -1 when the lookup fails. The adapter array starts out null,
  // so the free is harmless if no name was stored.
  auto paths = [](const std::string& uid) {
    char* adapters[4] = {nullptr};
    uint32_t ch[4], tg[4], lun[4];
    int n = 0;
    const int rc = VmkuserStorage_GetAllChannelsTargetsLunsForVmkernelDeviceUID(uid.c_str(), adapters, ch, tg, lun, 4, &n);
    std::free(adapters[0]);
    return rc == 0 ? n : -1;
  };
  const auto before = names();
  ASSERT_EQ(before.size(), 2u);
  ASSERT_EQ(paths(before[0]), 1);
  ASSERT_EQ(names(), before);
  ASSERT_EQ(deleteVirtualDrive0(h), 0);
  const auto after = names();
  ASSERT_EQ(after.size(), 1u);
  // The remaining name must be the one that stood second before, so the delete neither renames nor
  // replaces the surviving volume.
  EXPECT_EQ(after[0], before[1]);
  EXPECT_EQ(paths(before[0]), -1) << "the deleted volume's name";
  EXPECT_EQ(paths(before[1]), 1);
}

// Faults, as qvsim stores them.
void addFault(Json& s, Json match, Json action, int remaining) {
  s["faults"].push_back({{"id", s["faults"].size() + 1}, {"match", match}, {"action", action}, {"remaining", remaining}});
}

TEST_F(DriverChannel, InjectedDriverFaultsAreConsumedInOrder) {
  Json s = qvsim::buildDefaultSystem();
  addFault(s, {{"point", "callback"}, {"value", 0x11}}, {{"driverStatus", DRV_STATUS_BUSY_RETRY}}, 2);
  // The controller key narrows this rule to controller 1. The same callback on controller 0 must
  // still go through, which is checked after the loops.
  addFault(s, {{"point", "callback"}, {"value", 0x10}, {"controller", 1}}, {{"invokeFailure", 14}}, -1);
  writeState(s);
  vmk_MgmtUserHandle h0 = connect(0), h1 = connect(1);
  // The first rule has two uses, so two calls report busy and the third gets the normal answer.
  // Delivery itself succeeds all three times.
  for (uint32_t want : {DRV_STATUS_BUSY_RETRY, DRV_STATUS_BUSY_RETRY, 0u}) {
    DRV_PCI_CONFIG p;
    std::memset(&p, 0, sizeof p);
    ASSERT_EQ(vmk_MgmtUserCallbackInvokeInt(h0, 0, DRV_CB_PCI_CONFIG, 1, &p), VMK_OK);
    EXPECT_EQ(p.status, want);
  }
  for (int i = 0; i < 3; ++i) {
    DRV_ADAPTER_INFO a;
    std::memset(&a, 0, sizeof a);
    a.ret_val = DRV_STATUS_NOT_FILLED;
    EXPECT_EQ(vmk_MgmtUserCallbackInvokeInt(h1, 0, DRV_CB_ADAPTER_INFO, 1, &a), 14) << "always";
    EXPECT_EQ(a.ret_val, DRV_STATUS_NOT_FILLED) << "an undelivered call leaves the payload";
  }
  DRV_ADAPTER_INFO a;
  std::memset(&a, 0, sizeof a);
  EXPECT_EQ(vmk_MgmtUserCallbackInvokeInt(h0, 0, DRV_CB_ADAPTER_INFO, 1, &a), VMK_OK) << "other controller";
  Json after = readState();
  ASSERT_EQ(after["faults"].size(), 1u) << "the counted rule is used up and removed";
  EXPECT_EQ(qvsim::getI(after["faults"][0], "remaining"), -1);
}

TEST_F(DriverChannel, InjectedFirmwareAndIocAnswers) {
  Json s = qvsim::buildDefaultSystem();
  addFault(s, {{"point", "opcode"}, {"value", 0x00010000}, {"mboxByte", {{"index", 0}, {"value", 16}}}},
           {{"fwStatus", 4}, {"ext", {0x1234, 0x5678}}}, 1);
  addFault(s, {{"point", "mpi"}, {"value", 0x0A}}, {{"iocStatus", 0x0004}, {"iocLogInfo", 0x31120101}}, 1);
  // Unlike the rules above, this one changes the controller itself: 3 is the resetting state, so
  // its effect outlasts the single use.
  addFault(s, {{"point", "opcode"}, {"value", 0x01010000}}, {{"adapterState", 3}}, 1);
  writeState(s);
  vmk_MgmtUserHandle h = connect(0);
  uint8_t mbox[32] = {0};
  mbox[0] = 64;  // a different query type: no match for the first rule
  Buf out(Buf::Read, 64);
  // This command misses the mailbox rule because byte 0 is 64, but the MPI rule does not look at
  // the opcode and takes it. With that rule used up, the same command succeeds next.
  DcmdResult r = sendDcmd(h, 0x00010000, mbox, {&out});
  EXPECT_EQ(r.iocStatus, 0x0004) << "MPI rule first";
  EXPECT_EQ(r.iocLogInfo, 0x31120101u);
  r = sendDcmd(h, 0x00010000, mbox, {&out});
  EXPECT_EQ(r.fwStatus, 0);
  mbox[0] = 16;
  r = sendDcmd(h, 0x00010000, mbox, {&out});
  EXPECT_EQ(r.fwStatus, 4);
  EXPECT_EQ(r.ext[0], 0x1234u);
  EXPECT_EQ(r.ext[1], 0x5678u);
  EXPECT_EQ(sendDcmd(h, 0x00010000, mbox, {&out}).fwStatus, 0) << "once";
  Buf st(Buf::Read, 336);
  // The answer to this first command is ignored, since it only triggers the state change. The
  // command after it shows the result.
  sendDcmd(h, 0x01010000, nullptr, {&st});
  EXPECT_EQ(sendDcmd(h, 0x01010000, nullptr, {&st}).driverStatus, DRV_STATUS_IOC_STATE)
      << "the controller went into reset";
}

}  // namespace

namespace {

TEST_F(DriverChannel, CannedFirmwareAnswersAreDeliveredExactly) {
  Json s = qvsim::buildDefaultSystem();
  addFault(s, {{"point", "opcode"}, {"value", 0x01010000}}, {{"buffers", {{"2", "3a00050002001800"}}}}, 1);
  writeState(s);
  vmk_MgmtUserHandle h = connect(0);
  // The canned answer has eight bytes for packet buffer 2, which is the first data buffer. With
  // six bytes of room, the last two must be dropped and not run into the guard.
  Buf a(Buf::Read, 6), b(Buf::Read, 216);
  DcmdResult r = sendDcmd(h, 0x01010000, nullptr, {&a, &b});
  EXPECT_EQ(r.fwStatus, 0);
  EXPECT_EQ(std::vector<uint8_t>(a.data(), a.data() + 6), (std::vector<uint8_t>{0x3a, 0, 5, 0, 2, 0}))
      << "only what fits";
  EXPECT_TRUE(a.guardIntact());
  // Entry 0 of transferred belongs to packet buffer 1, so the first data buffer is entry 1 and the
  // second is entry 2.
  EXPECT_EQ(r.transferred[1], 6u);
  EXPECT_EQ(r.transferred[2], 0u) << "the simulated answer is replaced whole";
  EXPECT_EQ(b.data()[0], 0);
  EXPECT_EQ(sendDcmd(h, 0x01010000, nullptr, {&a, &b}).transferred[2], 216u) << "once";
}

}  // namespace

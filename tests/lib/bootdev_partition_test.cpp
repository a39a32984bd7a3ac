// Boot-device information against the simulated drives: MBR and GPT images
// on their first blocks, drives whose id equals a volume's target id, NVMe
// namespaces, volumes being erased, and the unknown device.
#include "drives_support.h"
#include "sim/core/SimClock.h"
#include "sim/rules/Operations.h"

using namespace libcore;
using namespace drives;

namespace {

// Asks the library for boot-device information and compares the boot indicator of each entry with
// the disk image, namespace or running operation placed in the simulated state. Each test edits a
// default system first, then start writes it and initialises the library, and only then does ask
// send the command and unpack the reply into a status and entries. One test also watches the SCSI
// commands sent to the drive, to prove where the partition entries are read from.
struct BootReply {
  U32 status;
  std::vector<ZL8_BOOT_DEVICE_INFO_T> entries;
};

class BootDevice : public SimFixture {
 protected:
  // An ASSERT here leaves only this helper, so after a failed initialisation the calling test
  // still runs on, with the failure recorded.
  void start(qvsim::Json s) {
    writeState(s);
    std::vector<U8> list;
    ASSERT_EQ(init(list), 0u);
  }
  // Sends the request in buffer 0 and reads the answer from buffer 1: a 16-bit count at byte 4,
  // then 16-byte entries from byte 8. The 256 bytes hold at most 15 whole entries, as 8 + 15 * 16
  // = 248. The output starts zeroed, so a call that writes nothing there gives no entries.
  BootReply ask(U32 ctrl, U16 pid, bool multi, U64 lun = 0, U32 ns = 0) {
    ZL8_BOOT_DEVICE_INFO_INPUT in{};
    in.header.info.setType(ZL8_API_HEADER_TYPE_REGULAR);
    in.header.availableSizeInBytes = sizeof in;
    in.persistentId = pid;
    in.lun = lun;
    in.ns = ns;
    std::vector<U8> out(256, 0);
    Packet pk(ZL8_CTRL_CMD_TYPE, ZL8_GET_BOOT_DEVICE_INFO, 2, ctrl);
    pk.p()->cmdParam0.cmdParam_2b[0] = multi ? 1 : 0;
    pk.setBuf(0, &in, sizeof in, ZL8_DIR_WRITE);
    pk.setBuf(1, out.data(), static_cast<U32>(out.size()), ZL8_DIR_READ);
    BootReply r{pk.run(), {}};
    U16 count = 0;
    memcpy(&count, out.data() + 4, 2);
    for (U16 i = 0; i < count; ++i) {
      ZL8_BOOT_DEVICE_INFO_T e;
      memcpy(&e, out.data() + 8 + 16 * i, 16);
      r.entries.push_back(e);
    }
    return r;
  }
};

TEST_F(BootDevice, PartitionTablesOfDriveImages) {
  qvsim::Json s = qvsim::buildDefaultSystem();
  setDrive(s, 0, 6, "bootImage", "mbr");
  setDrive(s, 0, 7, "bootImage", "gpt");
  setDrive(s, 0, 8, "bootImage", "gptNoHeader");
  setDrive(s, 0, 9, "bootImage", "gpt");
  setDrive(s, 0, 9, "gptEntries", 1024);  // 128 KiB of entries
  setDrive(s, 0, 9, "gptEntryLba", 300);
  start(s);
  struct Case {
    U16 pid;
    U8 indicator;
  } cases[] = {{6, 1}, {7, 1}, {8, 15}, {9, 1}, {2, 0}};
  // Drive 2 gets no image in this test and must report 0, while drive 8, whose GPT lacks its
  // header, must report 15 rather than 0 or 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pid);
    BootReply r = ask(0, c.pid, false);
    ASSERT_EQ(r.status, 0u);
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].persistentId, c.pid);
    EXPECT_EQ(r.entries[0].bootIndicator, c.indicator);
    EXPECT_EQ(r.entries[0].lun, 0u);
  }
}

TEST_F(BootDevice, GptEntriesAreReadFromTheirBlock) {
  qvsim::Json s = qvsim::buildDefaultSystem();
  setDrive(s, 0, 7, "bootImage", "gpt");
  setDrive(s, 0, 7, "gptEntryLba", 300);
  start(s);
  std::vector<std::vector<U8>> cdbs;
  hook().answer = [&](uint64_t cb, void* payload, int32_t*) {
    if (cb == DRV_CB_MPT_COMMAND) {
      MpiView v(payload);
      const U8* msg = reinterpret_cast<const U8*>(static_cast<uintptr_t>(v.cmd->mpi_msg_buf));
      // The CDB starts at byte 32 of the message; 0x28 is READ (10), whose ten bytes are copied
      // because the message belongs to the sender.
      if (v.function() == 0x20 && msg[32] == 0x28) cdbs.emplace_back(msg + 32, msg + 42);
    }
    // False leaves the command to the simulator, so this hook records without changing the answer.
    return false;
  };
  ASSERT_EQ(ask(0, 7, false).entries.at(0).bootIndicator, 1);
  ASSERT_EQ(cdbs.size(), 3u);
  // Bytes 2 to 5 of READ (10) hold the block address, high byte first: 0x0000012C is 300, the
  // gptEntryLba set above. The entries are expected in the third read.
  EXPECT_EQ(std::vector<U8>(cdbs[2].begin() + 2, cdbs[2].begin() + 6), (std::vector<U8>{0x00, 0x00, 0x01, 0x2C}));
  EXPECT_EQ(cdbs[2][8], 32);  // 128 entries of 128 bytes in 512-byte blocks
}

TEST_F(BootDevice, DriveSharingAVolumeIdIsStillADrive) {
  qvsim::Json s = qvsim::buildDefaultSystem();  // volume 0 and drive 0 share the id
  setDrive(s, 0, 0, "bootImage", "mbr");
  start(s);
  BootReply r = ask(0, 0, false);
  ASSERT_EQ(r.status, 0u);
  ASSERT_EQ(r.entries.size(), 1u);
  // Only the drive was given an MBR image, so 1 shows that the shared id was taken as the drive.
  EXPECT_EQ(r.entries[0].bootIndicator, 1);
}

TEST_F(BootDevice, NvmeNamespacesWithTheMultiUnitFlag) {
  qvsim::Json s = qvsim::buildDefaultSystem();
  setDrive(s, 0, 10, "namespaces", 2);
  setDrive(s, 0, 10, "bootImage", "mbr");
  start(s);
  BootReply r = ask(0, 10, true);
  ASSERT_EQ(r.status, 0u);
  ASSERT_EQ(r.entries.size(), 2u);
  EXPECT_EQ(r.entries[0].ns, 1u);
  EXPECT_EQ(r.entries[1].ns, 2u);
  // With the multi-unit flag an NVMe entry carries all ones as its LUN, and the namespace number
  // tells the entries apart.
  EXPECT_EQ(r.entries[0].lun, ~0ull);
  EXPECT_EQ(r.entries[1].bootIndicator, 1);
}

TEST_F(BootDevice, VolumeBeingErasedAndUnknownDevice) {
  qvsim::Json s = qvsim::buildDefaultSystem();
  qvsim::Json& c = s["controllers"][0];
  c["virtualDrives"].push_back(c["virtualDrives"][1]);
  // The copy sits at index 2 only as long as the default controller has two volumes. As c refers
  // into s, these edits must come before start writes the state.
  c["virtualDrives"][2]["targetId"] = 40;
  qvsim::startOperation(c, "erase", {{"targetId", 40}}, qvsim::simNowMs(s), 3600000000ull);
  start(s);
  BootReply v = ask(0, 40, false);
  ASSERT_EQ(v.status, 0u);
  ASSERT_EQ(v.entries.size(), 1u);
  EXPECT_EQ(v.entries[0].bootIndicator, 15);
  EXPECT_EQ(ask(0, 0xFFFF, false).status, 0x1000001Du);
  EXPECT_EQ(ask(0, 77, false).status, 0x1000001Du);
}

}  // namespace

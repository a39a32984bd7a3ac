// Simulated drive models: each protocol answers from the drive's entry in
// the state, and only the commands of its own protocol.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/drives/DriveModels.h"
#include "wire/ByteOrder.h"
#include "wire/ScsiOps.h"

using qvsim::DriveCdb;
using qvsim::Json;
using qvsim::ScsiResult;

namespace {

// Runs the drive models directly on a Json record, with no handle and no state file. The tests
// build the record here, change a field or two, send a command through run and check the bytes of
// the answer at fixed offsets. SAS and SATA records get a port address ending in 11 beside a world
// wide name ending in 10, so a test can tell which one an answer carries; the NVMe record has the
// same value in both. The temperature test at the end skips run and feeds readings and times
// straight to the health log functions.
Json drive(const std::string& iface) {
  Json d;
  d["pid"] = 3;
  d["interface"] = iface;
  d["vendor"] = "QVDISK";
  d["model"] = "QD10K-1800S";
  d["serial"] = "QD0000ABCD";
  d["firmware"] = "Q103";
  d["blocks"] = 1000000;
  d["blockSize"] = 512;
  d["media"] = iface == "SAS" ? "HDD" : "SSD";
  d["rpm"] = 10000;
  d["temperatureC"] = 34;
  d["wwn"] = "5025156000000010";
  d["sasAddress"] = iface == "NVMe" ? "5025156000000010" : "5025156000000011";
  return d;
}

// Pads the command to 32 bytes and the LUN to 8 with zeros, so a test writes just the leading
// bytes and an omitted LUN means LUN 0. alloc is the host's buffer size, separate from the
// allocation length inside the command.
ScsiResult run(const Json& d, std::vector<uint8_t> cdb, uint32_t alloc = 4096, std::vector<uint8_t> lun = {}) {
  lun.resize(8, 0);
  cdb.resize(32, 0);
  return qvsim::driveScsiCommand(Json::object(), d, DriveCdb{cdb.data(), 32, alloc, lun.data()});
}

// The range must lie within v, so check the status or size first when an answer could be short.
std::string text(const std::vector<uint8_t>& v, size_t at, size_t n) { return std::string(v.begin() + at, v.begin() + at + n); }

TEST(DriveModels, InquiryIdentificationByProtocol) {
  // Vendor has 8 characters and product 16, padded with spaces. For SATA the vendor moves into the
  // product field, and "QVDISK QD10K-1800S", 18 characters, is cut to 16.
  struct Case {
    const char* iface;
    const char* vendor;
    const char* product;
  } cases[] = {{"SAS", "QVDISK  ", "QD10K-1800S     "},
               {"SATA", "ATA     ", "QVDISK QD10K-180"},
               {"NVMe", "NVMe    ", "QD10K-1800S     "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iface);
    ScsiResult r = run(drive(c.iface), {scsi::OP_INQUIRY, 0, 0, 0, 96});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(text(r.data, 8, 8), c.vendor);
    EXPECT_EQ(text(r.data, 16, 16), c.product);
    EXPECT_EQ(text(r.data, 32, 4), "Q103");
  }
}

TEST(DriveModels, VpdPagesFromState) {
  Json d = drive("SAS");
  ScsiResult p0 = run(d, {scsi::OP_INQUIRY, scsi::INQUIRY_EVPD, scsi::VPD_SUPPORTED_PAGES, 0, 64});
  ASSERT_EQ(p0.status, 0);
  // The list is compared whole after its 4-byte header, so adding a page or changing the order
  // shows here.
  EXPECT_EQ(std::vector<uint8_t>(p0.data.begin() + 4, p0.data.end()),
            (std::vector<uint8_t>{0x00, 0x80, 0x83, 0xB1, 0xC0}));
  ScsiResult sn = run(d, {scsi::OP_INQUIRY, scsi::INQUIRY_EVPD, scsi::VPD_UNIT_SERIAL_NUMBER, 0, 64});
  EXPECT_EQ(text(sn.data, 4, 10), "QD0000ABCD");
  ScsiResult b1 = run(d, {scsi::OP_INQUIRY, scsi::INQUIRY_EVPD, scsi::VPD_BLOCK_DEVICE_CHARACTERISTICS, 0, 64});
  EXPECT_EQ(b1.data[4] << 8 | b1.data[5], 10000);
  ScsiResult ssd = run(drive("SATA"), {scsi::OP_INQUIRY, scsi::INQUIRY_EVPD, scsi::VPD_BLOCK_DEVICE_CHARACTERISTICS, 0, 64});
  // The SATA record also has an rpm of 10000, so the 1, meaning a medium that does not rotate, has
  // to come from its being an SSD.
  EXPECT_EQ(ssd.data[4] << 8 | ssd.data[5], 1);
  ScsiResult c0 = run(d, {scsi::OP_INQUIRY, scsi::INQUIRY_EVPD, scsi::VPD_VENDOR_FIRMWARE, 0, 64});
  EXPECT_EQ(text(c0.data, 4, 4), "Q103");
  EXPECT_EQ(run(d, {scsi::OP_INQUIRY, scsi::INQUIRY_EVPD, 0x99, 0, 64}).status, 2);
}

// The world wide name as the library reads it from the device
// identification page: SAS and NVMe take the identifier of the last
// designator whose protocol identifier is SAS (6), SATA page bytes 8-15.
std::string wwnOf(const std::vector<uint8_t>& page, const std::string& iface) {
  static const char* hex = "0123456789ABCDEF";
  // Stops at the end of the page, so a truncated identifier gives fewer digits instead of a read
  // beyond the data.
  auto digits = [&](size_t at, size_t n) {
    std::string out;
    for (size_t i = 0; i < n && at + i < page.size(); ++i) {
      out += hex[page[at + i] >> 4];
      out += hex[page[at + i] & 15];
    }
    return out;
  };
  if (iface == "SATA") return page.size() >= 16 ? digits(8, 8) : "NA";
  std::string wwn = "NA";
  // Each step skips a 4-byte designator header and the length in its last byte. A 28-byte SAS page
  // is visited at 4 and 16 and ends at 28; a later match replaces an earlier one, so the port's
  // address wins. The size test comes first, which keeps page[3] unread on a page that is too
  // short.
  for (size_t at = 4; at + 4 <= page.size() && at < 4u + page[3]; at += 4u + page[at + 3])
    if ((page[at] >> 4) == 6) wwn = digits(at + 4, page[at + 3]);
  return wwn;
}

TEST(DriveModels, DeviceIdentificationCarriesTheWwnOfEveryProtocol) {
  const struct {
    const char* iface;
    const char* wwn;
    size_t designators;
  } cases[] = {{"SAS", "5025156000000011", 2}, {"NVMe", "5025156000000010", 1}, {"SATA", "5025156000000010", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iface);
    ScsiResult r = run(drive(c.iface), {scsi::OP_INQUIRY, scsi::INQUIRY_EVPD, scsi::VPD_DEVICE_IDENTIFICATION, 0, 252});
    ASSERT_EQ(r.status, 0);
    // A designator takes 12 bytes, a 4-byte header and an 8-byte identifier, so two of them after
    // the page header make 28. The length in byte 3 leaves out the page header and is 24.
    ASSERT_EQ(r.data.size(), 4 + 12 * c.designators);
    EXPECT_EQ(r.data[3], 12 * c.designators);
    EXPECT_EQ(r.data[5] & 0x0F, 3) << "NAA designator";
    EXPECT_EQ(r.data[7], 8);
    EXPECT_EQ(wwnOf(r.data, c.iface), c.wwn);
  }
  // A drive on a SAS port names its target port (association 1, PIV set,
  // protocol SAS) by the port's address, the one its path record carries.
  for (const char* iface : {"SAS", "SATA"}) {
    SCOPED_TRACE(iface);
    ScsiResult r = run(drive(iface), {scsi::OP_INQUIRY, scsi::INQUIRY_EVPD, scsi::VPD_DEVICE_IDENTIFICATION, 0, 252});
    ASSERT_EQ(r.data.size(), 28u);
    // The second designator starts at 4 + 12 = 16. In 0x61 the 6 is the SAS protocol and the 1 a
    // binary identifier; 0x93 joins PIV (0x80), association 1 (0x10) and the NAA type 3.
    EXPECT_EQ(r.data[16], 0x61);
    EXPECT_EQ(r.data[16 + 1], 0x93);
    EXPECT_EQ(wire::loadBe64(r.data.data() + 20), 0x5025156000000011ull);
  }
  ScsiResult nvme = run(drive("NVMe"), {scsi::OP_INQUIRY, scsi::INQUIRY_EVPD, scsi::VPD_DEVICE_IDENTIFICATION, 0, 252});
  EXPECT_EQ(nvme.data[5] & 0xB0, 0) << "logical unit, no PIV";
}

TEST(DriveModels, CapacityAndUnits) {
  Json d = drive("SAS");
  d["blocks"] = 0x1'0000'0002ull;  // beyond 32-bit addresses
  ScsiResult r16 = run(d, {scsi::OP_SERVICE_ACTION_IN_16, scsi::SA_READ_CAPACITY_16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32});
  ASSERT_EQ(r16.status, 0);
  // The answer gives the last block address, one less than the count: 0x100000001, which puts a 1
  // at the end of each 4-byte half, in bytes 3 and 7.
  EXPECT_EQ(r16.data[3], 0x01);
  EXPECT_EQ(r16.data[7], 0x01);
  ScsiResult r10 = run(d, {0x25});
  EXPECT_EQ(r10.data[0], 0xFF);  // saturated: the host must use READ CAPACITY(16)
  d["luns"] = 3;
  ScsiResult luns = run(d, {scsi::OP_REPORT_LUNS, 0, 0, 0, 0, 0, 0, 0, 0, 64});
  EXPECT_EQ(luns.data[3], 24);
  // The list has an 8-byte header and 8-byte entries, so the third LUN starts at 24 and has its
  // number in its second byte.
  EXPECT_EQ(luns.data[8 + 16 + 1], 2);
  Json n = drive("NVMe");
  n["namespaces"] = 2;
  ScsiResult ns = run(n, {scsi::OP_REPORT_LUNS, 0, 0, 0, 0, 0, 0, 0, 0, 64});
  EXPECT_EQ(ns.data[3], 16);
  EXPECT_EQ(ns.data[16], 1);  // namespace 2: id - 1 in the first bytes
  EXPECT_EQ(run(d, {0x25}, 8, {0, 5}).status, 2);  // no such LUN
}

TEST(DriveModels, ModePagesAndTemperature) {
  Json d = drive("SAS");
  d["writeCache"] = false;
  ScsiResult cur = run(d, {scsi::OP_MODE_SENSE_6, 0x08, 0x08, 0, 255});
  ASSERT_EQ(cur.status, 0);
  // Byte 3 is the length of the block descriptors, which stand between the 4-byte header and the
  // page; the write cache bit is in the page's byte 2.
  EXPECT_EQ(cur.data[4 + cur.data[3] + 2] & 0x04, 0);
  // The top two bits of 0x88 ask for the default values of page 8, where the cache is on even
  // though this drive has it off.
  ScsiResult def = run(d, {scsi::OP_MODE_SENSE_6, 0x08, 0x88, 0, 255});
  EXPECT_EQ(def.data[4 + 2] & 0x04, 0x04);
  // 0x5A asks for the changeable mask of page 0x1A, not its current values: the SAS drive marks
  // bits in it, the SATA drive none.
  ScsiResult pwr = run(d, {scsi::OP_MODE_SENSE_6, 0x08, 0x5A, 0, 255});
  EXPECT_EQ(pwr.data[4 + 3], 0x0E);
  ScsiResult sataPwr = run(drive("SATA"), {scsi::OP_MODE_SENSE_6, 0x08, 0x5A, 0, 255});
  EXPECT_EQ(sataPwr.data[4 + 3], 0x00);
  ScsiResult log = run(d, {scsi::OP_LOG_SENSE, 0, 0x4D, 0, 0, 0, 0, 0, 12});
  ASSERT_EQ(log.data.size(), 12u);
  // The reading follows the page header (4), the parameter header (4) and one reserved byte.
  EXPECT_EQ(log.data[9], 34);
}

TEST(DriveModels, SecurityDiscoveryOnlyOnSelfEncryptingDrives) {
  Json d = drive("SAS");
  // The 0x80 makes the length count in units of 512 bytes, so a length of 1 asks for 512.
  ScsiResult none = run(d, {scsi::OP_SECURITY_PROTOCOL_IN, 0x01, 0x00, 0x01, 0x80, 0, 0, 0, 0, 1});
  ASSERT_EQ(none.status, 2);
  EXPECT_EQ(none.sense[2], 0x05);
  EXPECT_EQ(none.sense[12], 0x20);
  d["sed"] = "opal";
  ScsiResult r = run(d, {scsi::OP_SECURITY_PROTOCOL_IN, 0x01, 0x00, 0x01, 0x80, 0, 0, 0, 0, 1});
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.data.size(), 512u);
  // The first descriptor follows the 48-byte header and takes 16 bytes. Locking therefore starts
  // at 64 with its flags at 68, and the next descriptor's code is at 80.
  EXPECT_EQ(r.data[68] & 1, 1);  // Locking Supported
  EXPECT_EQ(r.data[80] << 8 | r.data[81], 0x0203);  // after TPer and Locking
}

TEST(DriveModels, AtaIdentifyOnlyThroughSata) {
  std::vector<uint8_t> cdb = {0x85, 0x08, 0x0E, 0x02, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xEC};
  ScsiResult sata = run(drive("SATA"), cdb, 512);
  ASSERT_EQ(sata.status, 0);
  ASSERT_EQ(sata.data.size(), 512u);
  EXPECT_EQ(sata.data[20 + 1], 'Q');  // serial words are byte-swapped
  EXPECT_EQ(sata.data[20], 'D');
  EXPECT_EQ(run(drive("SAS"), cdb, 512).status, 2);
  // The NVMe identify data is built by a direct call here, not through a SCSI command.
  std::vector<uint8_t> id = qvsim::nvmeIdentify(drive("NVMe"), 1, 0);
  ASSERT_EQ(id.size(), 4096u);
  EXPECT_EQ(text(id, 4, 10), "QD0000ABCD");
}

TEST(DriveModels, BootBlocks) {
  Json d = drive("SAS");
  ScsiResult blank = run(d, {scsi::OP_READ_10, 0, 0, 0, 0, 0, 0, 0, 1}, 512);
  ASSERT_EQ(blank.status, 0);
  EXPECT_EQ(blank.data[510], 0);
  d["bootImage"] = "mbr";
  ScsiResult mbr = run(d, {scsi::OP_READ_10, 0, 0, 0, 0, 0, 0, 0, 1}, 512);
  EXPECT_EQ(mbr.data[510], 0x55);
  EXPECT_EQ(mbr.data[511], 0xAA);
  // The first partition entry starts at byte 446 and has its type 4 bytes in.
  EXPECT_EQ(mbr.data[446 + 4], 0x83);
  d["bootImage"] = "gpt";
  // Two blocks are read because the protective MBR is in block 0 and the GPT header in block 1, at
  // byte 512.
  ScsiResult g = run(d, {scsi::OP_READ_16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, 1024);
  ASSERT_EQ(g.data.size(), 1024u);
  EXPECT_EQ(g.data[446 + 4], 0xEE);
  EXPECT_EQ(text(g.data, 512, 8), "EFI PART");
  // 0x000F4240 is 1,000,000, the drive's block count, so it is the first address beyond the last
  // block, 999,999.
  EXPECT_EQ(run(d, {scsi::OP_READ_10, 0, 0x00, 0x0F, 0x42, 0x40, 0, 0, 1}, 512).status, 2);  // LBA past the end
}

}  // namespace

namespace {

// The NVMe health log counts the whole minutes a drive spent over its
// warning (60 degrees) and critical (70) temperatures, across changes of
// its reading, and warns while it is over the warning temperature.
TEST(DriveModels, NvmeTemperatureTimeFollowsTheReadings) {
  const uint64_t t0 = 1'000'000'000;
  Json d = {{"interface", "NVMe"}, {"temperatureC", 30}};
  qvsim::drive::temperatureEdited(d, Json(30), t0);
  d["temperatureC"] = 75;  // over both for 10 minutes
  // The new reading is stored first; the call then gets the old one and the time of the change, in
  // milliseconds.
  qvsim::drive::temperatureEdited(d, Json(30), t0);
  d["temperatureC"] = 65;  // over the warning only for 5 more
  qvsim::drive::temperatureEdited(d, Json(75), t0 + 10 * 60000);
  // The stretch still running counts up to the time asked: 10 minutes at 75 and 5 at 65 make 15,
  // and the remaining 59,999 ms are no whole minute.
  std::vector<uint8_t> log = qvsim::drive::nvmeSmartLog(d, t0 + 15 * 60000 + 59999);
  EXPECT_EQ(wire::loadLe32(log.data() + 192), 15u) << "warning composite temperature time";
  EXPECT_EQ(wire::loadLe32(log.data() + 196), 10u) << "critical composite temperature time";
  EXPECT_EQ(log[0] & 0x02, 0x02) << "over the warning temperature";
  EXPECT_EQ(wire::loadLe16(log.data() + 1), 65 + 273);
  d["temperatureC"] = -5;
  qvsim::drive::temperatureEdited(d, Json(65), t0 + 20 * 60000);
  // The drive stayed at 65 until minute 20, so the total stops there although the log is read at
  // minute 90.
  log = qvsim::drive::nvmeSmartLog(d, t0 + 90 * 60000);
  EXPECT_EQ(wire::loadLe32(log.data() + 192), 20u) << "the time stops under the warning temperature";
  EXPECT_EQ(log[0] & 0x02, 0);
  EXPECT_EQ(wire::loadLe16(log.data() + 1), 268) << "kelvins below 0 degrees";
  EXPECT_EQ(qvsim::drive::temperatureByte(d), 0) << "the one-byte reading";
}

}  // namespace

// Simulated drives: one model per protocol (SAS, SATA, NVMe), each
// answering the commands a host sends to that kind of drive, from the
// drive's entry in the simulator state (vendor, model, serial, firmware,
// blocks, blockSize, media, temperatureC, and the optional luns,
// namespaces, sed, bootImage and writeCache).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/core/SimJson.h"
#include "sim/model/PortIdentity.h"
#include "wire/ScsiOps.h"

namespace qvsim {

// Outcome of one SCSI command.
struct ScsiResult {
  uint8_t status = scsi::STATUS_GOOD;  // SCSI status: GOOD or CHECK CONDITION
  std::vector<uint8_t> data;      // data to the host (already cut to the allocation length)
  std::vector<uint8_t> sense;     // fixed-format sense data for CHECK CONDITION
};

// Fixed-format sense data (response code 0x70) with key, ASC and ASCQ.
std::vector<uint8_t> fixedSense(uint8_t key, uint8_t asc, uint8_t ascq);
inline std::vector<uint8_t> fixedSense(const scsi::SenseTriple& s) { return fixedSense(s.key, s.asc, s.ascq); }

// One SCSI command to a drive at the 8-byte LUN (as REPORT LUNS gives it).
struct DriveCdb {
  const uint8_t* cdb = nullptr;
  uint32_t length = 0;
  uint32_t allocation = 0;  // bytes the host can take
  const uint8_t* lun = nullptr;
  const uint8_t* out = nullptr;  // data from the host (MODE SELECT), or null
  uint32_t outLength = 0;
  uint64_t nowMs = 0;  // the simulated clock when the command arrives (0: not known)
};

// Routes a SCSI command to the model of the drive's interface; health
// commands may change the drive's entry (*changed then true).
ScsiResult driveScsiCommand(const Json& ctrl, Json& drive, const DriveCdb& c, bool* changed);
// The same with the controller's loaded members (loadedController(ctrl))
// found by the caller.
class LoadedController;
ScsiResult driveScsiCommand(const LoadedController& lc, const Json& ctrl, Json& drive, const DriveCdb& c,
                            bool* changed);
// The same on a copy of the drive: changes are dropped.
ScsiResult driveScsiCommand(const Json& ctrl, const Json& drive, const DriveCdb& c);

// A SCSI command to a virtual drive's target (VirtualDriveScsi.cpp):
// standard INQUIRY and the VPD pages 0x00 and 0x80 (the serial number, from
// the model's "serial" or made from the controller instance and target id).
ScsiResult vdScsiCommand(const Json& ctrl, const Json& vd, const DriveCdb& c);

namespace drive {
struct Facts;
}
ScsiResult sasDriveCommand(const Json& drive, const DriveCdb& c);
ScsiResult sataDriveCommand(const Json& drive, const DriveCdb& c);
ScsiResult nvmeDriveCommand(const Json& drive, const DriveCdb& c);
// The same with the drive's facts as found once (factsOf(drive)).
ScsiResult sasDriveCommand(const Json& drive, const drive::Facts& f, const DriveCdb& c);
ScsiResult sataDriveCommand(const Json& drive, const drive::Facts& f, const DriveCdb& c);
ScsiResult nvmeDriveCommand(const Json& drive, const drive::Facts& f, const DriveCdb& c);

// NVMe Identify (CNS 1 controller, CNS 0 namespace nsid from 1, CNS 2 the
// active namespace ids above nsid): 4096 bytes; zeros for a namespace the
// drive does not have.
std::vector<uint8_t> nvmeIdentify(const Json& drive, uint8_t cns, uint32_t nsid);
// ATA IDENTIFY DEVICE data of a SATA drive (512 bytes).
std::vector<uint8_t> ataIdentify(const Json& drive);

// Shared pieces of the SCSI answers (DriveCommon.cpp).
namespace drive {
// The drive's protocol ("interface": "SATA", "NVMe", anything else SAS).
enum class Iface : uint8_t { Sas, Sata, Nvme };
Iface ifaceOf(const Json& d);

// What the drive's answers to the commands every block drive answers read
// of its entry, found once by factsOf() (each member as the entry gives it,
// else its default).
struct Facts {
  bool failed = false;   // "state" "failed"
  bool missing = false;  // not on the link (driveOnLink, the one rule of it)
  Iface iface = Iface::Sas;
  bool sasText = false;  // "interface" is "SAS" itself (not merely not another)
  bool stopped = false;  // "powerState" "stopped"
  uint32_t units = 1;    // unitCount()
  bool listsNamespaces = false;  // an NVMe drive with a "namespaces" list
  std::string vendor, model, serial, firmware;
  uint64_t blocks = 0;
  uint32_t blockSize = 512;
  uint64_t protectionType = 0;
  uint8_t emulatedRatio = 0;
  bool ssd = false;  // "media" "SSD"
  uint64_t rpm = 7200, formFactor = 3;
  bool emptyDeviceId = false;
  uint64_t wwn = 0, portAddress = 0;  // driveWwn(), drivePortAddress()
  bool writeCache = true, smartEnabled = true, ewasc = true, modeBlockDescriptor = true;
  uint64_t iecOtherFlags = 0, selfTestSeconds = 5400;
};
Facts factsOf(const Json& d);
// The drive's facts as its loaded controller keeps them: found at the
// drive's first command while the model stays the same (a command that
// changes the drive moves it once it is answered).
const Facts& keptFacts(const LoadedController& lc, const Json& d);
uint64_t blocks(const Json& d);
uint32_t blockSize(const Json& d);
uint32_t unitCount(const Json& d);  // LUNs or namespaces, at least 1
uint32_t unitCount(const Json& d, Iface iface);  // the same, the protocol known
// Size and block size of unit i: an NVMe drive may list its namespaces as
// objects with their own "blocks" and "blockSize"; other units are the
// drive's own.
uint64_t unitBlocks(const Json& d, uint32_t unit);
uint32_t unitBlockSize(const Json& d, uint32_t unit);
uint64_t unitBlocks(const Json& d, Iface iface, uint32_t unit);
uint32_t unitBlockSize(const Json& d, Iface iface, uint32_t unit);
uint64_t unitBlocks(const Json& d, const Facts& f, uint32_t unit);
uint32_t unitBlockSize(const Json& d, const Facts& f, uint32_t unit);
// Logical blocks per physical block as a power of two ("emulatedRatio"):
// 0 for a native drive, 3 for 512-byte blocks on 4 KiB sectors. READ
// CAPACITY (16) and the firmware's unit record both give this value.
uint8_t emulatedRatio(const Json& d);
// The controller id of an NVMe drive's one controller.
constexpr uint16_t kNvmeControllerId = 1;
// The PCI vendor id an NVMe drive reports ("pciVendorId").
uint16_t nvmeVendorId(const Json& d);
// Index of the addressed unit, or -1 when the LUN names no unit.
int unitOf(const Json& d, const uint8_t* lun, bool nvme);
ScsiResult check(uint8_t key, uint8_t asc, uint8_t ascq);
// An ATA command the SATA drive aborts, as the SCSI/ATA translation
// returns it: CHECK CONDITION, ABORTED COMMAND, ATA PASS THROUGH
// INFORMATION AVAILABLE, descriptor-format sense with the ATA status return
// descriptor (error ABRT, status DRDY and ERR, the command's registers).
ScsiResult ataAbort(const uint8_t* cdb);
// CHECK CONDITION with the triple's fixed-format sense data.
inline ScsiResult check(const scsi::SenseTriple& s) { return check(s.key, s.asc, s.ascq); }
// The drive's vendor, a blank and its model, as the SCSI/ATA translation
// names a SATA drive's product, cut to the n bytes of buf.
std::string_view productText(const Json& d, char* buf, size_t n);
std::string_view productText(std::string_view vendor, std::string_view model, char* buf, size_t n);
// Big-endian stores into v at byte `at`; v holds the room.
void putBe16(std::vector<uint8_t>& v, size_t at, uint32_t x);
void putBe32(std::vector<uint8_t>& v, size_t at, uint32_t x);
void putBe64(std::vector<uint8_t>& v, size_t at, uint64_t x);
// s cut or padded with blanks to width bytes at v[at].
void text(std::vector<uint8_t>& v, size_t at, size_t width, std::string_view s);
uint32_t allocOf(const uint8_t* cdb);  // allocation length by operation code
// READ CAPACITY (10) or, with `sixteen`, (16) data of `blocks` of
// `blockSize` bytes; (16) with its protection byte (12) and logical blocks
// per physical block exponent (13).
std::vector<uint8_t> capacityData(bool sixteen, uint64_t blocks, uint32_t blockSize, uint8_t protection,
                                  uint8_t exponent);
// Commands every block drive of protocol `iface` answers alike; *handled
// false when the operation is not one of them. Standard INQUIRY data names
// a SAS drive by its own vendor and model, a SATA drive as the SCSI/ATA
// translation does (vendor "ATA", the product its vendor, a blank and its
// model) and an NVMe drive as the SCSI/NVMe translation does (vendor
// "NVMe", the product its model).
// `protocol` is the model answering (the LUN's form and the names); the
// units and the mode pages are the drive's own (f.iface).
ScsiResult common(const Json& d, const Facts& f, Iface protocol, const DriveCdb& c, bool* handled);
// MODE SENSE (6) or (10) (cdb[0] 0x1A / 0x5A) of unit `unit`, cut to the
// CDB's allocation length; ILLEGAL REQUEST for a page the drive lacks.
ScsiResult modeSense(const Json& d, const uint8_t* cdb, uint32_t unit);
ScsiResult modeSense(const Json& d, const Facts& f, const uint8_t* cdb, uint32_t unit);
// The mode data MODE SENSE (6) or (10) answers with `pages`: the header,
// then a block descriptor of `blocks` of `blockSize` bytes (a long one with
// LLBAA) unless the host disabled it (DBD) or `descriptor` is false, then
// the pages; cut to the CDB's allocation length.
ScsiResult modeData(const uint8_t* cdb, const std::vector<uint8_t>& pages, uint64_t blocks, uint32_t blockSize,
                    bool descriptor);
// Health commands (sense, self-test, log pages, SMART); *handled false
// when the command is not one of them.
// `port` is what the drive's SAS port faces (LOG SENSE 0x18).
ScsiResult health(Json& d, Iface iface, const DriveCdb& c, const SasPortLink& port, bool* handled, bool* changed);
// NVMe SMART / Health Information log page (02h), 512 bytes, at nowMs on
// the simulated clock (the time spent over the warning and critical
// temperatures).
std::vector<uint8_t> nvmeSmartLog(const Json& d, uint64_t nowMs);
// Entries of an NVMe drive's error information log.
constexpr uint32_t kNvmeErrorLogEntries = 64;
// An NVMe log page the drive keeps (01h error information, 02h SMART /
// health, 03h firmware slot information, 05h commands supported and
// effects) into *out; false for another identifier.
bool nvmeLogPage(const Json& d, uint8_t lid, std::vector<uint8_t>* out, uint64_t nowMs);
// The drive's first blocks: an MBR, a protective MBR with a GPT, or zeros.
std::vector<uint8_t> readBlocks(const Json& d, uint64_t lba, uint32_t count);
// The drive's self-encryption ("sed": "enterprise", "opal", "ruby",
// "rubyEnterprise" for both of those classes, "unlocking" for a Locking
// feature without locking supported; absent or "none" a drive without the
// security protocol): whether it answers the TCG level 0 discovery, whether
// its Locking feature says locking is supported, and the feature codes of
// the security subsystem classes it lists, in their order.
constexpr uint16_t kSscEnterprise = 0x0100, kSscOpal = 0x0203, kSscRuby = 0x0304;
struct SecurityFeatures {
  bool answers = false;
  bool locking = false;
  std::vector<uint16_t> classes;
};
SecurityFeatures securityFeatures(const Json& d);
// The level 0 discovery data those features give (512 bytes).
std::vector<uint8_t> securityDiscovery(const Json& d);
// The drive's temperature (DriveTemperature.cpp): its "temperatureC"
// (default 30) and warning (trip) temperature "temperatureThresholdC"
// (default 60) in degrees; as the one-byte reading of the SCSI log pages and
// the ATA attribute (0 to 254: FFh means no reading, below 0 reads 0); in
// kelvins for the NVMe health log; over the trip, or over the critical
// temperature 10 degrees above it.
int64_t temperatureC(const Json& d);
int64_t tripTemperatureC(const Json& d);
uint8_t temperatureByte(const Json& d);
uint8_t tripTemperatureByte(const Json& d);
uint16_t temperatureKelvin(const Json& d);
bool overTripTemperature(const Json& d);
bool overCriticalTemperature(const Json& d);
// Records at nowMs that the drive's temperature changed from beforeC (null
// when it had none): the time the old reading spent over the warning and
// critical temperatures is added to the drive's counts.
void temperatureEdited(Json& d, const Json& beforeC, uint64_t nowMs);
// Whole minutes the drive spent over its warning / critical temperature up
// to nowMs.
uint32_t warningTemperatureMinutes(const Json& d, uint64_t nowMs);
uint32_t criticalTemperatureMinutes(const Json& d, uint64_t nowMs);
// What the controller read of unit `unit` when it discovered the drive, and
// keeps whatever becomes of the drive (a failed drive answers no command):
// the standard INQUIRY data, the identify data (ATA IDENTIFY DEVICE of a
// SATA drive, NVMe Identify Controller of an NVMe drive, the standard
// INQUIRY data of a SAS drive) and the Device Identification VPD page
// (83h), each as the drive answers them while it works.
struct DiscoveryData {
  std::vector<uint8_t> inquiry, identify, deviceId;
};
DiscoveryData discoveryData(const Json& d, const Facts& f, uint32_t unit);
}  // namespace drive

}  // namespace qvsim

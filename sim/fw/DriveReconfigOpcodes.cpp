// NVMe reconfiguration information of the simulated firmware (0x02120100):
// the drive's capacity and namespace options, the formats each namespace
// can take and its current format, from the drive's "reconfig" entry
// ({sizeBlocks, unallocatedBlocks, management, maxNamespaces,
// uniformFormat, valid, options: [{ns, options, metadata}], formats: [{ns,
// blocks, configuration, metadataType}]}); without one, from its
// namespaces (512 and 4096 without protection, the namespace's own size and
// block size). A field absent from the entry is not reported; its "types"
// (drive types 0 RAID, 1 advanced host, 2 host) limit the types the
// information is given for. A finished
// reconfiguration leaves the namespace's new format in the drive's
// "nsFormats" ({"<ns>": {configuration, metadataType}}), which the formats
// reported show.
// 0x02120200 starts the format change of one namespace (a "reconfigure"
// operation on the clock, drive operation 7), 0x02120300 stops it.
#include <cstring>
#include <string>
#include <vector>

#include "sim/core/SimClock.h"
#include "sim/drives/DriveModels.h"
#include "sim/fw/Registry.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/Model.h"
#include "sim/rules/Operations.h"
#include "wire/Opcodes.h"
#include "wire/ZrDrive.h"

namespace qvsim {

namespace {

constexpr uint8_t kStatusInvalid = 1;  // header status of a record the drive cannot fill
// Extended status: no such operation in progress.
constexpr uint32_t kExtNoOperation = 27;

void pdReconfigInfo(FwCommand& c) {
  Json* d = findDrive(c.ctrl(), c.s(0));
  if (!d) {
    c.fail(FW_DEVICE_NOT_FOUND, c.s(0), 0);
    return;
  }
  if (getS(*d, "interface") != "NVMe") {
    c.failForDrive(c.s(0));
    return;
  }
  // b[2] the drive type the information is for: 0 RAID, 1 advanced host,
  // 2 host; "reconfig" "types" may limit the drive to some of them.
  const uint8_t type = c.b(2);
  if (type > 2) {
    c.fail(FW_INVALID_PARAMETER, 2, 1 << 16);
    return;
  }
  if (d->contains("reconfig") && (*d)["reconfig"].contains("types")) {
    bool listed = false;
    for (const Json& t : getA(getO(*d, "reconfig"), "types"))
      if (t.is_number() && t.get<uint64_t>() == type) listed = true;
    if (!listed) {
      c.failForDrive(c.s(0));
      return;
    }
  }
  const bool modelled = d->contains("reconfig") && (*d)["reconfig"].is_object();
  const Json& rc = getO(*d, "reconfig");
  const uint32_t units = drive::unitCount(*d);
  uint64_t total = 0;
  for (uint32_t u = 0; u < units; ++u)
    total += drive::unitBlocks(*d, u) * drive::unitBlockSize(*d, u) / 512;

  ZR8_PD_NVME_RECONFIGURE_INFO info, marks;
  std::memset(&info, 0, sizeof info);
  std::memset(&marks, 0, sizeof marks);
  auto field = [&](const char* name, uint64_t def, bool reportedWithoutEntry) -> std::pair<uint64_t, bool> {
    if (modelled) return {getU(rc, name, 0), rc.contains(name)};
    return {def, reportedWithoutEntry};
  };
  auto size = field("sizeBlocks", total, true);
  auto unalloc = field("unallocatedBlocks", 0, true);
  auto mgmt = field("management", 1, true);
  auto maxNs = field("maxNamespaces", units, true);
  auto uniform = field("uniformFormat", 0, true);
  info.sizeIn512Blocks = size.first;
  marks.sizeIn512Blocks = size.second ? ~0ull : 0;
  info.unallocatedSizeIn512Blocks = unalloc.first;
  marks.unallocatedSizeIn512Blocks = unalloc.second ? ~0ull : 0;
  if (modelled && rc.contains("management")) mgmt.first = getB(rc, "management") ? 1 : 0;
  if (modelled && rc.contains("uniformFormat")) uniform.first = getB(rc, "uniformFormat") ? 1 : 0;
  info.nsOptions.setSupportMgmt(static_cast<U32>(mgmt.first & 1));
  marks.nsOptions.setSupportMgmt(mgmt.second ? 1 : 0);
  info.nsOptions.setMaxCount(static_cast<U32>(maxNs.first & 0x7F));
  marks.nsOptions.setMaxCount(maxNs.second ? 0x7F : 0);
  info.nsOptions.setUniformFormatReq(static_cast<U32>(uniform.first & 1));
  marks.nsOptions.setUniformFormatReq(uniform.second ? 1 : 0);
  const uint8_t status = getB(rc, "valid", true) ? static_cast<uint8_t>(ZR8_API_BUFFER_STATUS_SUCCESS) : kStatusInvalid;

  std::vector<ZR8_PD_NVME_RECONFIGURE_FORMAT_INFO> options;
  std::vector<ZR8_PD_NVME_FORMAT_INFO> formats;
  if (modelled) {
    for (const auto& o : getA(rc, "options")) {
      ZR8_PD_NVME_RECONFIGURE_FORMAT_INFO e{};
      e.ns = static_cast<U32>(getU(o, "ns", 1));
      e.reconfigureOptions = static_cast<U16>(getU(o, "options", 0));
      e.metadataTypeOptions = static_cast<U16>(getU(o, "metadata", 1));
      options.push_back(e);
    }
    for (const auto& f : getA(rc, "formats")) {
      ZR8_PD_NVME_FORMAT_INFO e{};
      e.ns = static_cast<U32>(getU(f, "ns", 1));
      e.sizeIn512Blocks = getU(f, "blocks", 0);
      e.configuration = static_cast<U8>(getU(f, "configuration", 1));
      e.metadataType = static_cast<U8>(getU(f, "metadataType", 1));
      formats.push_back(e);
    }
  } else {
    for (uint32_t u = 0; u < units; ++u) {
      ZR8_PD_NVME_RECONFIGURE_FORMAT_INFO o{};
      o.ns = u + 1;
      o.reconfigureOptions = 0x1 | 0x4;
      o.metadataTypeOptions = 1;
      options.push_back(o);
      ZR8_PD_NVME_FORMAT_INFO f{};
      f.ns = u + 1;
      f.sizeIn512Blocks = drive::unitBlocks(*d, u) * drive::unitBlockSize(*d, u) / 512;
      f.configuration = drive::unitBlockSize(*d, u) == 4096 ? 0x4 : 0x1;
      f.metadataType = 1;
      formats.push_back(f);
    }
  }
  for (ZR8_PD_NVME_FORMAT_INFO& f : formats) {
    const Json& done = getO(getO(*d, "nsFormats"), std::to_string(f.ns).c_str());
    if (done.is_object() && !done.empty()) {
      f.configuration = static_cast<U8>(getU(done, "configuration", f.configuration));
      f.metadataType = static_cast<U8>(getU(done, "metadataType", f.metadataType));
    }
  }
  c.putRecord(2, &info, sizeof info, status);
  c.putArray(3, options.data(), static_cast<uint16_t>(options.size()), sizeof(ZR8_PD_NVME_RECONFIGURE_FORMAT_INFO));
  c.putArray(4, formats.data(), static_cast<uint16_t>(formats.size()), sizeof(ZR8_PD_NVME_FORMAT_INFO));
  c.putRecord(5, &marks, sizeof marks);
}

// A namespace format change runs this long on the simulated clock.
constexpr uint64_t kReconfigureMs = 5 * 60 * 1000;
// Configurations (512, 512 with PI, 4 KiB, 4 KiB with PI) and metadata
// types (1 none, 2-4 protection types 1-3) a namespace can take.
bool knownConfiguration(uint8_t v) { return v == 1 || v == 2 || v == 4 || v == 8; }
bool knownMetadataType(uint8_t v) { return v >= 1 && v <= 4; }

// The NVMe drive of the reference in w[0]; null (answered) otherwise.
Json* nvmeDriveOfRef(FwCommand& c) {
  Json* d = driveOfRef(c);
  if (!d)
    return nullptr;
  if (getS(*d, "interface") != "NVMe") {
    c.failForDrive(static_cast<uint16_t>(drivePid(*d)));
    return nullptr;
  }
  return d;
}

// 0x02120200: w[0] the drive; buffer 2 one ZR8_PD_NVME_FORMAT_INFO (ns,
// configuration, metadata type) after the array header.
void pdStartReconfig(FwCommand& c) {
  Json* d = nvmeDriveOfRef(c);
  if (!d) return;
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  if (!in || len < sizeof(ZR8_PD_NVME_FORMAT_INFO_ARRAY)) {
    c.fail(FW_INVALID_PARAMETER, 0, (2u << 1) << 16);
    return;
  }
  ZR8_PD_NVME_FORMAT_INFO_ARRAY req;
  std::memcpy(&req, in, sizeof req);
  const ZR8_PD_NVME_FORMAT_INFO& f = req._formatInfoArray;
  const uint32_t units = drive::unitCount(*d);
  if (req.arrayHeader.numberOfArrayElements != 1 || f.ns == 0 || f.ns > (units ? units : 1)) {
    c.fail(FW_INVALID_PARAMETER, 8, (2u << 1) << 16);
    return;
  }
  if (!knownConfiguration(f.configuration)) {
    c.fail(FW_INVALID_PARAMETER, 8 + 16, (2u << 1) << 16);
    return;
  }
  if (!knownMetadataType(f.metadataType)) {
    c.fail(FW_INVALID_PARAMETER, 8 + 17, (2u << 1) << 16);
    return;
  }
  const uint32_t pid = drivePid(*d);
  Json& op = startOperation(c.ctrl(), "reconfigure", Json{{"pid", pid}}, simNowMs(c.state()), kReconfigureMs);
  op["request"] = {{"ns", f.ns}, {"configuration", f.configuration}, {"metadataType", f.metadataType}};
  c.changed();
}

// 0x02120300: w[0] the drive; the running format change is dropped.
void pdStopReconfig(FwCommand& c) {
  Json* d = nvmeDriveOfRef(c);
  if (!d) return;
  const Json tgt{{"pid", drivePid(*d)}};
  Json& ops = c.ctrl()["operations"];
  bool found = false;
  if (ops.is_array())
    for (size_t i = 0; i < ops.size(); ++i)
      if (getS(ops[i], "kind") == "reconfigure" && getO(ops[i], "target") == tgt) {
        ops.erase(ops.begin() + static_cast<long>(i));
        found = true;
        break;
      }
  if (!found) {
    c.fail(FW_ERROR, kExtNoOperation, 0);
    return;
  }
  c.changed();
}

}  // namespace

void registerDriveReconfigOpcodes(Registry& r) {
  r.add(ZR8_OPC_PD_RECONFIG_INFO, pdReconfigInfo, "NVMe reconfiguration information");
  r.add(ZR8_OPC_PD_START_RECONFIG, pdStartReconfig, "start NVMe reconfiguration");
  r.add(ZR8_OPC_PD_STOP_RECONFIG, pdStopReconfig, "stop NVMe reconfiguration");
}

}  // namespace qvsim

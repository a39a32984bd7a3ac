// NVMe reconfiguration information of the simulated firmware (0x02120100):
// the drive's capacity and namespace options, the formats each namespace
// can take and its current format, from the drive's "reconfig" entry
// ({sizeBlocks, unallocatedBlocks, management, maxNamespaces,
// uniformFormat, valid, options: [{ns, options, metadata}], formats: [{ns,
// blocks, configuration, metadataType}]}); without one, from its
// namespaces (512 and 4096 without protection, the namespace's own size and
// block size). A field absent from the entry is not reported.
#include <cstring>
#include <vector>

#include "sim/drives/DriveModels.h"
#include "sim/fw/Registry.h"
#include "sim/model/Model.h"
#include "wire/Opcodes.h"
#include "wire/ZrDrive.h"

namespace qvsim {

namespace {

constexpr uint8_t kStatusInvalid = 1;  // header status of a record the drive cannot fill

void pdReconfigInfo(FwCommand& c) {
  Json* d = findDrive(c.ctrl(), c.s(0));
  if (!d) {
    c.fail(FW_DEVICE_NOT_FOUND, c.s(0), 0);
    return;
  }
  if (getS(*d, "interface") != "NVMe") {
    c.fail(FW_CMD_UNSUPPORTED_FOR_PD);
    return;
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
  c.putRecord(2, &info, sizeof info, status);
  c.putArray(3, options.data(), static_cast<uint16_t>(options.size()), sizeof(ZR8_PD_NVME_RECONFIGURE_FORMAT_INFO));
  c.putArray(4, formats.data(), static_cast<uint16_t>(formats.size()), sizeof(ZR8_PD_NVME_FORMAT_INFO));
  c.putRecord(5, &marks, sizeof marks);
}

}  // namespace

void registerDriveReconfigOpcodes(Registry& r) {
  r.add(ZR8_OPC_PD_RECONFIG_INFO, pdReconfigInfo, "NVMe reconfiguration information");
}

}  // namespace qvsim

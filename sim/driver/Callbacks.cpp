// The simulated driver's management callbacks 0x10..0x1E: adapter
// information, PCI configuration space, MPI requests, reset, event log data,
// change count, target list, event notification and host diagnostic buffers.
#include <cstdio>
#include <cstring>
#include <vector>

#include "sim/core/Faults.h"
#include "sim/core/Session.h"
#include "sim/core/SimClock.h"
#include "sim/driver/Driver.h"
#include "sim/drives/SesDevice.h"
#include "sim/model/DriveFacts.h"
#include "sim/mpi/MpiFunctions.h"
#include "sim/model/Model.h"
#include "sim/rules/ControllerEvents.h"
#include "platform/drvmgmt.h"
#include "wire/ByteOrder.h"
#include "wire/ZlLibrary.h"

namespace qvsim {

namespace {

void putText(char* dst, size_t size, const std::string& text) {
  std::memset(dst, 0, size);
  std::memcpy(dst, text.data(), text.size() < size ? text.size() : size - 1);
}

uint8_t adapterState(const Json& ctrl) {
  const std::string& run = Session::instance().runId();
  if (!run.empty() && getSv(ctrl, kRunFaultKey) == run) return DRV_ADP_STATE_FAULT;
  return static_cast<uint8_t>(getU(ctrl, "adapterState", 0));
}

// A controller that is faulted, resetting or unrecoverable answers the
// callbacks that need the firmware with the status that makes the library
// read the adapter state.
bool firmwareUnavailable(const Json& ctrl) {
  uint8_t st = adapterState(ctrl);
  return st == DRV_ADP_STATE_FAULT || st == DRV_ADP_STATE_RESET || st == DRV_ADP_STATE_UNRECOVERABLE;
}

void fillAdapterInfo(const Json& ctrl, DRV_ADAPTER_INFO* a) {
  const Json& id = getO(ctrl, "identity");
  const Json& pci = getO(ctrl, "pci");
  const Json& drv = getO(ctrl, "driver");
  uint32_t keepRet = a->ret_val;
  std::memset(a, 0, sizeof *a);
  a->ret_val = keepRet;
  a->adapter_type = static_cast<uint32_t>(getU(id, "adapterType", 2));
  a->pci_device_id = static_cast<uint32_t>(getU(id, "deviceId"));
  a->pci_device_hw_rev = static_cast<uint32_t>(getU(id, "hwRevision"));
  a->pci_subsystem_id = static_cast<uint32_t>(getU(id, "subDeviceId"));
  a->pci_subsystem_vendor_id = static_cast<uint32_t>(getU(id, "subVendorId"));
  a->pci_dev_func = static_cast<uint8_t>((getU(pci, "device") & 0x1F) | ((getU(pci, "function") & 7) << 5));
  a->pci_bus = static_cast<uint8_t>(getU(pci, "bus"));
  a->pci_segment_id = static_cast<uint32_t>(getU(pci, "segment"));
  a->ioctl_version = static_cast<uint32_t>(getU(drv, "ioctlVersion", 3));
  a->adp_state = adapterState(ctrl);
  putText(a->driver_signature, sizeof a->driver_signature, getS(drv, "signature", "QVRAIDDRV"));
  putText(a->os_name, sizeof a->os_name, "VMkernel");
  putText(a->os_version, sizeof a->os_version, "8.0.3");
  putText(a->driver_name, sizeof a->driver_name, getS(drv, "name", "qvraid"));
  putText(a->driver_version, sizeof a->driver_version, getS(drv, "version"));
  putText(a->driver_release_date, sizeof a->driver_release_date, getS(drv, "releaseDate"));
  a->ret_val = DRV_STATUS_SUCCESS;
}

// Standard type-0 configuration header with a power-management capability
// at 0x40 followed by the PCI Express capability at 0x68.
void fillPciConfig(const Json& ctrl, uint8_t* cs) {
  const Json& id = getO(ctrl, "identity");
  const Json& pci = getO(ctrl, "pci");
  bool raid = getU(ctrl, "personality", 2) == 2;
  std::memset(cs, 0, 256);
  ZL8_PCI_COMMON_HEADER* h = reinterpret_cast<ZL8_PCI_COMMON_HEADER*>(cs);
  h->vendorID = static_cast<uint16_t>(getU(id, "vendorId"));
  h->deviceID = static_cast<uint16_t>(getU(id, "deviceId"));
  h->command = 0x0546;                    // memory space, bus master, parity, SERR
  h->status = 0x0010;                     // capability list present
  h->revisionID = static_cast<uint8_t>(getU(id, "hwRevision"));
  h->progIf = 0;                          // programming interface
  h->subClass = raid ? 0x04 : 0x07;       // RAID bus / SAS controller
  h->baseClass = 0x01;                    // mass storage
  h->cacheLineSize = 0x10;
  h->headerType = 0x00;                   // header type 0
  _ZL8_PCI_HEADER_TYPE_0& t0 = h->u.type0;
  t0.baseAddresses[0] = 0xC5A00004;       // 64-bit memory BAR
  t0.subVendorID = static_cast<uint16_t>(getU(id, "subVendorId"));
  t0.subSystemID = static_cast<uint16_t>(getU(id, "subDeviceId"));
  t0.capabilitiesPtr = 0x40;
  t0.interruptLine = static_cast<uint8_t>(getU(pci, "interruptLine", 11));
  t0.interruptPin = 0x01;                 // INTA
  // The capabilities follow the header (PCI Local Bus and PCI Express layouts).
  cs[0x40] = 0x01;                        // power management
  cs[0x41] = 0x68;
  wire::storeLe16(cs + 0x42, 0x0003);
  uint8_t* cap = cs + 0x68;
  cap[0] = 0x10;                          // PCI Express
  cap[1] = 0x00;                          // last capability
  wire::storeLe16(cap + 0x02, 0x0002);              // version 2, endpoint
  uint32_t width = static_cast<uint32_t>(getU(pci, "linkWidth", 8)) & 0x3F;
  uint32_t gts = static_cast<uint32_t>(getU(pci, "linkSpeedGTs", 16));
  uint32_t speed = gts >= 32 ? 5 : gts >= 16 ? 4 : gts >= 8 ? 3 : gts >= 5 ? 2 : 1;
  wire::storeLe32(cap + 0x0C, speed | (width << 4));          // link capabilities
  wire::storeLe16(cap + 0x12, static_cast<uint16_t>(speed | (width << 4)));  // link status
  wire::storeLe32(cap + 0x18, 0);                             // slot status / root control
}

uint32_t* statusFieldOf(uint32_t id, void* payload) {
  switch (id) {
    case DRV_CB_ADAPTER_INFO: return &static_cast<DRV_ADAPTER_INFO*>(payload)->ret_val;
    case DRV_CB_PCI_CONFIG: return &static_cast<DRV_PCI_CONFIG*>(payload)->status;
    case DRV_CB_MPT_COMMAND: return &static_cast<DRV_MPT_COMMAND*>(payload)->status;
    case DRV_CB_RESET: return &static_cast<DRV_RESET*>(payload)->ret_val;
    case DRV_CB_LOG_DATA_ENABLE: return &static_cast<DRV_LOG_DATA_ENABLE*>(payload)->ret_val;
    case DRV_CB_LOG_DATA: return &static_cast<DRV_LOG_DATA*>(payload)->ret_val;
    case DRV_CB_CHANGE_COUNT: return &static_cast<DRV_CHANGE_COUNT*>(payload)->ret_val;
    case DRV_CB_TARGET_INFO: return &static_cast<DRV_TARGET_INFO*>(payload)->status;
    case DRV_CB_PEL_ENABLE: return &static_cast<DRV_PEL_ENABLE*>(payload)->ret_val;
    case DRV_CB_HDB_QUERY: return &static_cast<DRV_HDB_QUERY*>(payload)->ret_val;
    case DRV_CB_HDB_REPOST: return &static_cast<DRV_HDB_REPOST*>(payload)->ret_val;
    case DRV_CB_HDB_UPLOAD: return &static_cast<DRV_HDB_UPLOAD*>(payload)->ret_val;
    case DRV_CB_HDB_REFRESH: return &static_cast<DRV_HDB_REFRESH*>(payload)->ret_val;
    default: return nullptr;
  }
}

void setStatus(uint32_t id, void* payload, uint32_t v) {
  uint32_t* st = statusFieldOf(id, payload);
  if (st) std::memcpy(st, &v, 4);
}

// The driver's target list: every drive and SES device (bus 0, target id =
// persistent id) and every virtual drive (bus 1).
std::vector<DRV_TARGET_ENTRY> buildTargets(const Json& ctrl) {
  std::vector<DRV_TARGET_ENTRY> list;
  for (const auto& d : getA(ctrl, "drives")) {
    // A controller's view may list a drive by its persistent id alone.
    uint32_t pid = static_cast<uint32_t>(d.is_number_unsigned() ? d.get<uint64_t>() : drivePid(d));
    DRV_TARGET_ENTRY e{};
    e.dev_handle = driveDevHandle(pid);
    e.persistent_id = static_cast<uint16_t>(pid);
    e.target_id = pid;
    e.bus = DRV_TARGET_BUS_DEVICES;
    list.push_back(e);
  }
  for (uint32_t pid : sesDevicePids(ctrl)) {  // the enclosures' SES devices
    DRV_TARGET_ENTRY e{};
    e.dev_handle = driveDevHandle(pid);
    e.persistent_id = static_cast<uint16_t>(pid);
    e.target_id = pid;
    e.bus = DRV_TARGET_BUS_DEVICES;
    list.push_back(e);
  }
  for (const auto& v : getA(ctrl, "virtualDrives")) {
    uint32_t tid = static_cast<uint32_t>(getU(v, "targetId"));
    DRV_TARGET_ENTRY e{};
    e.dev_handle = vdDevHandle(tid);
    e.persistent_id = static_cast<uint16_t>(tid);
    e.target_id = vdTargetId(tid);
    e.bus = DRV_TARGET_BUS_VOLUMES;
    list.push_back(e);
  }
  return list;
}

// The target list as last built for a controller, kept while the model
// stays the same, so that a lookup does not walk every drive.
const std::vector<DRV_TARGET_ENTRY>& targetsOf(const Json& ctrl, uint32_t instance) {
  static auto* kept = new KeptPerController<std::vector<DRV_TARGET_ENTRY>>();
  return kept->get(instance, ctrl, buildTargets);
}

void fillTargets(const Json& ctrl, uint32_t instance, DRV_TARGET_INFO* t) {
  const std::vector<DRV_TARGET_ENTRY>& list = targetsOf(ctrl, instance);
  t->num_targets = static_cast<uint16_t>(list.size());
  uint8_t* buf = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(t->buf));
  if (buf) {
    size_t fit = t->buf_length / sizeof(DRV_TARGET_ENTRY);
    size_t n = list.size() < fit ? list.size() : fit;
    if (n) std::memcpy(buf, list.data(), n * sizeof(DRV_TARGET_ENTRY));
  }
  t->status = DRV_STATUS_SUCCESS;
}

Json* hostDiagBuffer(Json& ctrl, uint8_t type) {
  for (auto& e : hostDiagBuffers(ctrl))
    if (getU(e, "type") == type) return &e;
  return nullptr;
}

// Reloads the diagnostic triggers (Driver page 2, "driverPage2") from a
// region: 1 the current triggers (unchanged), 2 the defaults (no triggers),
// 3 the copy kept in NVSRAM ("driverPage2Nvsram"; unchanged without one).
// False for any other region.
bool refreshTriggers(Json& ctrl, uint8_t region) {
  switch (region) {
    case 1:
      break;
    case 2:
      ctrl.erase("driverPage2");
      break;
    case 3:
      if (ctrl.contains("driverPage2Nvsram")) ctrl["driverPage2"] = ctrl["driverPage2Nvsram"];
      break;
    default:
      return false;
  }
  ctrl["triggerRefreshRegion"] = region;
  return true;
}

}  // namespace

// The callbacks discovery sends to every controller read what a view keeps.
Reads callbackReads(uint32_t id) {
  switch (id) {
    case DRV_CB_ADAPTER_INFO:
    case DRV_CB_PCI_CONFIG:
    case DRV_CB_LOG_DATA_ENABLE:
    case DRV_CB_CHANGE_COUNT:
    case DRV_CB_TARGET_INFO:
      return Reads::View;
    default:
      return Reads::Whole;
  }
}

int32_t driverCallback(Json& state, Json& ctrl, uint32_t instance, uint32_t id, void* payload, MpiRequest* mpi) {
  Session& s = Session::instance();
  FaultAction fa;
  if (hasFaultRules(state) && takeFault(state, FaultPoint::Callback, instance, id, nullptr, -1, &fa)) {
    s.markDirty();
    if (fa.adapterState) ctrl["adapterState"] = fa.adapterStateValue;
    if (fa.invokeFailure) return static_cast<int32_t>(fa.invokeResult);
    if (fa.driverStatus) {
      setStatus(id, payload, fa.driverStatusValue);
      s.flush();
      return 0;
    }
    s.flush();
  }

  switch (id) {
    case DRV_CB_ADAPTER_INFO:
      fillAdapterInfo(ctrl, static_cast<DRV_ADAPTER_INFO*>(payload));
      return 0;
    case DRV_CB_PCI_CONFIG: {
      auto* p = static_cast<DRV_PCI_CONFIG*>(payload);
      fillPciConfig(ctrl, p->config_space);
      p->status = DRV_STATUS_SUCCESS;
      return 0;
    }
    case DRV_CB_MPT_COMMAND: {
      auto* p = static_cast<DRV_MPT_COMMAND*>(payload);
      p->status = driverMpiRequest(state, ctrl, instance, payload, mpi);
      return 0;
    }
    case DRV_CB_RESET: {
      auto* p = static_cast<DRV_RESET*>(payload);
      if (adapterState(ctrl) == DRV_ADP_STATE_UNRECOVERABLE) {
        p->ret_val = DRV_STATUS_IOC_STATE;
        return 0;
      }
      // The reset completes within the call: state 3 while it runs, then
      // ready; the controller comes back with a new reference.
      ctrl["adapterState"] = DRV_ADP_STATE_OPERATIONAL;
      ctrl["seqNum"] = (getU(ctrl, "seqNum", 1) % 0xFFFF) + 1;
      ctrl["bootMs"] = simNowMs(state);
      ctrl["resetCount"] = getU(ctrl, "resetCount") + 1;
      logControllerReset(ctrl, simNowMs(state));
      // Images waiting for an offline activation become current.
      applyPendingOfflineActivation(ctrl, simNowMs(state));
      s.markDirty();
      s.flush();
      p->ret_val = DRV_STATUS_SUCCESS;
      return 0;
    }
    default:
      break;
  }

  if (firmwareUnavailable(ctrl)) {
    setStatus(id, payload, DRV_STATUS_IOC_STATE);
    return 0;
  }

  switch (id) {
    case DRV_CB_LOG_DATA_ENABLE: {
      auto* p = static_cast<DRV_LOG_DATA_ENABLE*>(payload);
      p->log_data_entry_count = static_cast<uint16_t>(getU(ctrl, "logDataEntries", 32));
      p->ret_val = DRV_STATUS_SUCCESS;
      return 0;
    }
    case DRV_CB_LOG_DATA: {
      // Entries of 108 bytes; byte 0 is 1 for an entry holding an event: the
      // controller's "driverEvents".
      auto* p = static_cast<DRV_LOG_DATA*>(payload);
      uint8_t* buf = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(p->log_data_buf));
      fillDriverLogData(ctrl, buf, p->log_data_buf_size);
      p->ret_val = DRV_STATUS_SUCCESS;
      return 0;
    }
    case DRV_CB_CHANGE_COUNT: {
      auto* p = static_cast<DRV_CHANGE_COUNT*>(payload);
      p->change_count = static_cast<uint16_t>(getU(ctrl, "changeCount", 1));
      p->ret_val = DRV_STATUS_SUCCESS;
      return 0;
    }
    case DRV_CB_TARGET_INFO:
      fillTargets(ctrl, instance, static_cast<DRV_TARGET_INFO*>(payload));
      return 0;
    case DRV_CB_PEL_ENABLE:
      static_cast<DRV_PEL_ENABLE*>(payload)->ret_val = DRV_STATUS_SUCCESS;
      return 0;
    case DRV_CB_HDB_QUERY: {
      auto* p = static_cast<DRV_HDB_QUERY*>(payload);
      Json& list = hostDiagBuffers(ctrl);
      uint8_t* buf = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(p->buf));
      size_t fit = buf ? p->buf_length / sizeof(DRV_HDB_ENTRY) : 0;
      size_t i = 0;
      // The terminal-log buffers (0x20 and up) are the firmware's own: the
      // driver lists the host buffers only.
      size_t hostBuffers = 0;
      for (const auto& e : list) {
        if (getU(e, "type") >= 0x20) continue;
        ++hostBuffers;
        if (i >= fit) continue;
        DRV_HDB_ENTRY h{};
        h.hdb_type = static_cast<uint8_t>(getU(e, "type"));
        h.hdb_status = static_cast<uint8_t>(getU(e, "status", 1));
        h.trigger_type = static_cast<uint8_t>(getU(e, "trigger"));
        h.buffer_size = static_cast<uint16_t>(getU(e, "sizeKiB"));
        std::memcpy(buf + i * sizeof h, &h, sizeof h);
        ++i;
      }
      p->num_types = static_cast<uint8_t>(hostBuffers);
      p->element_trigger_format = 1;
      p->ret_val = DRV_STATUS_SUCCESS;
      return 0;
    }
    case DRV_CB_HDB_REPOST: {
      auto* p = static_cast<DRV_HDB_REPOST*>(payload);
      Json* b = hostDiagBuffer(ctrl, p->buffer_type);
      if (!b) {
        p->ret_val = DRV_STATUS_INVALID;
        return 0;
      }
      (*b)["status"] = 2;
      s.markDirty();
      p->ret_val = DRV_STATUS_SUCCESS;
      return 0;
    }
    case DRV_CB_HDB_REFRESH: {
      auto* p = static_cast<DRV_HDB_REFRESH*>(payload);
      p->ret_val = refreshTriggers(ctrl, p->region) ? DRV_STATUS_SUCCESS : DRV_STATUS_INVALID;
      if (p->ret_val == DRV_STATUS_SUCCESS) s.markDirty();
      return 0;
    }
    case DRV_CB_HDB_UPLOAD: {
      auto* p = static_cast<DRV_HDB_UPLOAD*>(payload);
      uint64_t dest = 0;
      std::memcpy(&dest, &p->destination, 8);
      Json* b = hostDiagBuffer(ctrl, p->buffer_type);
      uint64_t size = b ? getU(*b, "sizeKiB") * 1024 : 0;
      if (!b || !dest || static_cast<uint64_t>(p->start_offset) + p->length > size) {
        p->ret_val = DRV_STATUS_INVALID;
        return 0;
      }
      // A recognisable pattern: the byte offset within the buffer.
      uint8_t* out = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(dest));
      for (uint32_t i = 0; i < p->length; ++i) out[i] = static_cast<uint8_t>(p->start_offset + i);
      p->ret_val = DRV_STATUS_SUCCESS;
      return 0;
    }
    default:
      return 0x0BAD0005;  // not a callback of this driver
  }
}

}  // namespace qvsim

// Controller commands (group 01) of the simulated firmware: the controller
// information records, derived from the model once per loaded controller
// (the counts by state from those the controller keeps).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "wire/ZrController.h"
#include "sim/core/SimClock.h"
#include "sim/model/CapabilityFields.h"
#include "sim/model/ControllerKey.h"
#include "sim/fw/Registry.h"
#include "sim/model/ControllerCounts.h"
#include "sim/model/LoadedController.h"
#include "sim/model/Model.h"
#include "wire/Opcodes.h"

namespace qvsim {

namespace {

// Marks a field of a populated companion as filled.
template <class T>
void pop(T& field) {
  std::memset(&field, 0xFF, sizeof field);
}

void copyText(U8* dst, size_t size, const std::string& s) {
  std::memset(dst, 0, size);
  std::memcpy(dst, s.data(), std::min(size, s.size()));
}

void copyText(char* dst, size_t size, const std::string& s) {
  std::memset(dst, 0, size);
  std::memcpy(dst, s.data(), std::min(size - 1, s.size()));
}

bool isRaid(const Json& ctrl) { return getU(ctrl, "personality", 2) == 2; }

// PCIe link speed code of the records: 1 2.5 GT/s, 2 5, 4 8, 8 16, 0x10 32.
U8 linkSpeedCode(uint64_t gts) {
  return gts >= 32 ? 0x10 : gts >= 16 ? 0x08 : gts >= 8 ? 0x04 : gts >= 5 ? 0x02 : 0x01;
}

uint32_t raidLevelBits(const Json& ctrl) {
  uint32_t bits = 0;
  for (const auto& l : getA(getO(ctrl, "capabilities"), "raidLevels")) {
    // A level is a non-negative number; a model built in memory holds its
    // numbers as signed ones, a model read from the file as unsigned ones.
    if (!l.is_number_integer() || l.get<int64_t>() < 0) continue;
    switch (l.get<int64_t>()) {
      case 0: bits |= 1u << 0; break;
      case 1: bits |= 1u << 1; break;
      case 5: bits |= 1u << 2; break;
      case 6: bits |= 1u << 4; break;
      case 10: bits |= 1u << 5; break;
      case 50: bits |= 1u << 6; break;
      case 60: bits |= 1u << 7; break;
    }
  }
  return bits;
}

void buildStatic(const Json& ctrl, ZR8_CTRL_STATIC_INFO& s, ZR8_CTRL_STATIC_INFO& p) {
  std::memset(&s, 0, sizeof s);
  std::memset(&p, 0, sizeof p);
  const Json& id = getO(ctrl, "identity");
  const Json& pci = getO(ctrl, "pci");
  const Json& lim = getO(ctrl, "limits");
  bool raid = isRaid(ctrl);

  s.ref.ref = ctrlReference(ctrl);
  pop(p.ref);
  s.pci.vendorId = static_cast<U16>(getU(id, "vendorId"));
  s.pci.devId = static_cast<U16>(getU(id, "deviceId"));
  s.pci.subVendorId = static_cast<U16>(getU(id, "subVendorId"));
  s.pci.subDevId = static_cast<U16>(getU(id, "subDeviceId"));
  s.pci.chipRevision[0] = static_cast<U8>(getU(id, "hwRevision"));
  s.pci.bdf.setBus(static_cast<U16>(getU(pci, "bus")));
  s.pci.bdf.setDevice(static_cast<U16>(getU(pci, "device")));
  s.pci.bdf.setFunction(static_cast<U16>(getU(pci, "function")));
  s.pci.classCode.baseClassCode = 0x01;
  s.pci.classCode.subClassCode = raid ? 0x04 : 0x07;
  pop(p.pci.vendorId);
  pop(p.pci.devId);
  pop(p.pci.subVendorId);
  pop(p.pci.subDevId);
  pop(p.pci.chipRevision);
  pop(p.pci.bdf);
  pop(p.pci.classCode);
  s.hostInterface.maxPciLinkSpeed = linkSpeedCode(getU(pci, "linkSpeedGTs", 16));
  s.hostInterface.maxPortWidth = static_cast<U8>(getU(pci, "linkWidth", 8));
  pop(p.hostInterface.maxPciLinkSpeed);
  pop(p.hostInterface.maxPortWidth);
  // A PCI Express host link unless the model says otherwise.
  s.hostInterface.setPCIE(getB(pci, "pcie", true) ? 1 : 0);
  p.hostInterface.setPCIE(1);
  copyText(s.chipRevision, sizeof s.chipRevision, getS(id, "chipRevision", "B0"));
  pop(p.chipRevision);
  s.sasAddr = std::strtoull(getS(id, "sasAddress", "0").c_str(), nullptr, 16);
  pop(p.sasAddr);
  s.maxPersistentId = 255;
  pop(p.maxPersistentId);
  if (raid) {
    s.maxKeyIdLength = 255;
    s.maxLockKeyLength = 32;
    s.maxSecretKeyLength = 32;
    pop(p.maxKeyIdLength);
    pop(p.maxLockKeyLength);
    pop(p.maxSecretKeyLength);
  }
  // Firmware interface version 3.2.0.0 (major in the top byte).
  s.zr8APIVersion.raw = ZR8_OPC_LD_INFO;
  pop(p.zr8APIVersion);
  s.maxRequestSizeInBytes = 1u << 20;
  s.maxConcurrentCmds = 8192;
  s.DDRMemorySize = static_cast<U32>(getU(lim, "memoryMiB"));
  pop(p.maxRequestSizeInBytes);
  pop(p.maxConcurrentCmds);
  pop(p.DDRMemorySize);
  // Command-timeout information (0x0C010000) when the model supplies it.
  if (ctrl.contains("commandTimeouts")) s.adapterOperations.setSupportCMDTimeoutInfo(1);
  p.adapterOperations.setSupportCMDTimeoutInfo(1);
  s.raidLevels.raw = raidLevelBits(ctrl);
  p.raidLevels.raw = 0x3FF;
  if (raid) {
    s.stripSizeHDD.raw = 0x000E;  // 64, 128, 256 KiB
    s.stripSizeSSD.raw = 0x000E;
    s.stripSizeNVMe.raw = 0x000E;
    pop(p.stripSizeHDD);
    pop(p.stripSizeSSD);
    pop(p.stripSizeNVMe);
  }
  auto& fw = s.supportedFWConfig;
  auto& fp = p.supportedFWConfig;
  fw.maxLDs = static_cast<U16>(getU(lim, "maxVirtualDrives"));
  fw.maxPhysicalDrives = static_cast<U16>(getU(lim, "maxPhysicalDrives", 240));
  fw.maxSasSataDrives = fw.maxPhysicalDrives;
  fw.maxNVMeDrives = 32;
  fw.maxArrays = static_cast<U16>(getU(lim, "maxArrays"));
  fw.maxPDPerArray = raid ? static_cast<U16>(getU(lim, "maxDrivesPerArray", 32)) : 0;
  fw.maxSpans = raid ? static_cast<U16>(getU(lim, "maxSpans", 8)) : 0;
  fw.maxDedHSPs = raid ? 64 : 0;
  fw.maxGlobalHSPs = raid ? 64 : 0;
  fw.maxLdsPerArray = raid ? static_cast<U16>(getU(lim, "maxLdsPerArray", 16)) : 0;
  fw.maxPhys = static_cast<U8>(getA(ctrl, "phys").size());
  fw.maxArraysPerDedHSP = raid ? 16 : 0;
  fw.maxHostPDs = static_cast<U16>(getU(lim, "maxHostDrives", 240));
  fw.maxAdvHostPDs = raid ? 0 : fw.maxHostPDs;
  fw.maxRaidConfigurablePDs = raid ? fw.maxPhysicalDrives : 0;
  fw.maxNonSingleDriveR0LDs = raid ? fw.maxLDs : 0;
  fw.maxAuPerAdvHostPD = 1;
  fw.maxAuPerRaidPD = 1;
  fw.maxLUNs = 8;
  fw.maxNamespaces = 1;
  fw.maxHostPhys = 16;
  pop(fp.maxLDs);
  pop(fp.maxPhysicalDrives);
  pop(fp.maxSasSataDrives);
  pop(fp.maxNVMeDrives);
  pop(fp.maxArrays);
  pop(fp.maxPDPerArray);
  pop(fp.maxSpans);
  pop(fp.maxDedHSPs);
  pop(fp.maxGlobalHSPs);
  pop(fp.maxLdsPerArray);
  pop(fp.maxPhys);
  pop(fp.maxArraysPerDedHSP);
  pop(fp.maxHostPDs);
  pop(fp.maxAdvHostPDs);
  pop(fp.maxRaidConfigurablePDs);
  pop(fp.maxNonSingleDriveR0LDs);
  pop(fp.maxAuPerAdvHostPD);
  pop(fp.maxAuPerRaidPD);
  pop(fp.maxLUNs);
  pop(fp.maxNamespaces);
  pop(fp.maxHostPhys);
  s.oem = static_cast<U8>(getU(id, "oem"));
  pop(p.oem);
  s.subOem = static_cast<U8>(getU(id, "subOem"));
  pop(p.subOem);
  // The serial number is left out when the model says so, so that the
  // library's own fallback (manufacturing pages) can be exercised.
  if (!getB(id, "serialFromManufacturingPages", false)) {
    copyText(s.serialNumber, sizeof s.serialNumber, getS(id, "serialNumber"));
    pop(p.serialNumber);
  }
  // Capability bits and limits named by the controller's profile.
  applyCapabilityProfile(ctrl, s, p);
  // A controller without an energy pack in the model reports none,
  // whatever its profile says.
  if (!ctrl.contains("energyPack") || !ctrl["energyPack"].is_object()) s.hwPresent.setEnergyPack(0);
}

// Whether a virtual drive, present ("preservedCache") or missing (the
// controller's "missingPreservedCache" target ids), holds preserved cache.
bool holdsPreservedCache(const Json& ctrl) {
  if (!getA(ctrl, "missingPreservedCache").empty()) return true;
  for (const auto& v : getA(ctrl, "virtualDrives"))
    if (!getS(v, "preservedCache").empty()) return true;
  return false;
}

// The adapter status bits a model may set by name ("statusFlags":
// {"systemRebootRequired": true, ...}), beside the older model members
// (safeMode, cachePreserved, personalityChangePending, resetRequired).
struct StatusFlag {
  const char* name;
  uint8_t bit;
};
const StatusFlag kStatusFlags[] = {
    {"lockKeyAssigned", 0},          {"lockKeyFailed", 1},           {"biosNotDetected", 2},
    {"isCachePreserved", 3},         {"lockKeyRebootRequired", 4},   {"safeModeBoot", 5},
    {"systemRebootRequired", 8},     {"systemShutdownRequired", 9},  {"personalityChangePending", 11},
    {"lockKeyRekeyPending", 12},     {"ctrlResetRequired", 13},      {"firstDeviceIdChangePending", 14},
    {"functionProfileChangePending", 15}, {"unstablePDDetected", 16}, {"snapdumpPrepareReady", 17},
};

void applyStatusFlags(const Json& flags, U32& raw) {
  for (const StatusFlag& f : kStatusFlags)
    if (flags.contains(f.name)) {
      if (getB(flags, f.name))
        raw |= 1u << f.bit;
      else
        raw &= ~(1u << f.bit);
    }
}

// The dynamic record; the counts of drives and virtual drives by state are
// the ones the controller keeps (ControllerCounts).
void buildDynamic(const Json& ctrl, const ControllerCounts& counts, ZR8_CTRL_DYNAMIC_INFO& d,
                  ZR8_CTRL_DYNAMIC_INFO& p) {
  std::memset(&d, 0, sizeof d);
  std::memset(&p, 0, sizeof p);
  const Json& pci = getO(ctrl, "pci");
  d.ref.ref = ctrlReference(ctrl);
  pop(p.ref);
  d.cacheMemorySize = static_cast<U16>(getU(getO(ctrl, "limits"), "memoryMiB"));
  pop(p.cacheMemorySize);
  d.temperatureChip = static_cast<S16>(getI(ctrl, "temperatureC", 45));
  d.temperatureBoard = static_cast<S16>(getI(ctrl, "temperatureC", 45) - 8);
  pop(p.temperatureChip);
  pop(p.temperatureBoard);
  d.ldPresentCount = static_cast<U16>(getA(ctrl, "virtualDrives").size());
  d.ldDegradedCount = counts.ldDegraded;
  d.ldOfflineCount = counts.ldOffline;
  d.pdPresentCount = static_cast<U16>(getA(ctrl, "drives").size() + getA(ctrl, "enclosures").size());
  d.pdDiskPresentCount = static_cast<U16>(getA(ctrl, "drives").size());
  d.pdDiskPredFailureCount = counts.pdPredictive;
  d.pdDiskFailedCount = counts.pdFailed;
  d.arrayConfiguredCount = static_cast<U16>(getA(ctrl, "arrays").size());
  pop(p.ldPresentCount);
  pop(p.ldDegradedCount);
  pop(p.ldOfflineCount);
  pop(p.pdPresentCount);
  pop(p.pdDiskPresentCount);
  pop(p.pdDiskPredFailureCount);
  pop(p.pdDiskFailedCount);
  pop(p.arrayConfiguredCount);
  // DDR error counters ("memoryErrors": correctable, uncorrectable,
  // eccBuckets).
  const Json& mem = getO(ctrl, "memoryErrors");
  d.memCorrectableErrorCount = static_cast<U16>(getU(mem, "correctable"));
  d.memUnCorrectableErrorCount = static_cast<U16>(getU(mem, "uncorrectable"));
  d.eccBucketCount = static_cast<U16>(getU(mem, "eccBuckets"));
  pop(p.memCorrectableErrorCount);
  pop(p.memUnCorrectableErrorCount);
  pop(p.eccBucketCount);
  copyText(d.packageVersion, sizeof d.packageVersion, getS(getO(ctrl, "firmware"), "package"));
  pop(p.packageVersion);
  d.adapterStatus.setSafeModeBoot(getB(ctrl, "safeMode") ? 1 : 0);
  d.adapterStatus.setSnapdumpPrepareReady(getB(ctrl, "snapdumpPrepared") ? 1 : 0);
  d.adapterStatus.setIsCachePreserved(getB(ctrl, "cachePreserved") || holdsPreservedCache(ctrl) ? 1 : 0);
  d.adapterStatus.setPersonalityChangePending(getB(ctrl, "personalityChangePending") ? 1 : 0);
  d.adapterStatus.setFunctionProfileChangePending(getB(ctrl, "functionProfileChangePending") ? 1 : 0);
  // The lock key's binding (0 none, 1 controller, 2 pass phrase, 3 EKMS)
  // and the escrow keys held.
  d.lockKeyBinding = static_cast<U8>(getU(getO(ctrl, "lockKey"), "binding", 0));
  pop(p.lockKeyBinding);
  d.escrowKeyCount = static_cast<U8>(getU(ctrl, "escrowKeyCount", 0));
  pop(p.escrowKeyCount);
  d.adapterStatus.setCtrlResetRequired(getB(ctrl, "resetRequired") ? 1 : 0);
  // The lock key is assigned from its creation until it is destroyed.
  d.adapterStatus.setLockKeyAssigned(hasLockKey(ctrl) ? 1 : 0);
  applyStatusFlags(getO(ctrl, "statusFlags"), d.adapterStatus.raw);
  p.adapterStatus.raw = 0x0003FFFF;
  // Whether only the firmware assigns devices to controller functions; not
  // reported unless the model names it.
  if (ctrl.contains("deviceMgmtFwOnly")) {
    d.ctrlFuncs.setDeviceMgmtFwOnly(getB(ctrl, "deviceMgmtFwOnly") ? 1 : 0);
    p.ctrlFuncs.setDeviceMgmtFwOnly(1);
  }
  d.hostInterface.currentPciLinkSpeed = linkSpeedCode(getU(pci, "linkSpeedGTs", 16));
  d.hostInterface.currentPortWidth = static_cast<U8>(getU(pci, "linkWidth", 8));
  pop(p.hostInterface.currentPciLinkSpeed);
  pop(p.hostInterface.currentPortWidth);
}

// Receptacles: the controller's external connectors ("receptacles" of the
// model, else two internal SFF-8654 8i connectors).
std::vector<ZR8_CTRL_RECEPTACLE_INFO> receptacles(const Json& ctrl) {
  std::vector<ZR8_CTRL_RECEPTACLE_INFO> out;
  const Json& list = getA(ctrl, "receptacles");
  if (list.empty()) {
    for (U8 i = 0; i < 2; ++i) {
      ZR8_CTRL_RECEPTACLE_INFO r;
      std::memset(&r, 0, sizeof r);
      r.receptacleIndex = i;
      copyText(r.name, sizeof r.name, i == 0 ? "C0" : "C1");
      r.location = 1;        // internal
      r.connectorType = 22;  // SFF-8654 8I
      r.connectorId = i;
      out.push_back(r);
    }
    return out;
  }
  for (const auto& e : list) {
    ZR8_CTRL_RECEPTACLE_INFO r;
    std::memset(&r, 0, sizeof r);
    r.receptacleIndex = static_cast<U8>(getU(e, "index"));
    copyText(r.name, sizeof r.name, getS(e, "name"));
    r.location = static_cast<U8>(getU(e, "location"));
    r.connectorType = static_cast<U8>(getU(e, "connectorType"));
    r.connectorId = static_cast<U8>(getU(e, "connectorId"));
    out.push_back(r);
  }
  return out;
}

// The records of the controller information, built from the controller
// alone.
struct ControllerInfoRecords {
  ZR8_CTRL_STATIC_INFO st, stPop;
  ZR8_CTRL_DYNAMIC_INFO dy, dyPop;
  std::vector<ZR8_CTRL_RECEPTACLE_INFO> rec;
  ZR8_CTRL_OEM_INFO oem;
};

ControllerInfoRecords controllerInfoRecords(Json& ctrl) {
  ControllerInfoRecords r;
  buildStatic(ctrl, r.st, r.stPop);
  buildDynamic(ctrl, controllerCounts(ctrl), r.dy, r.dyPop);
  r.rec = receptacles(ctrl);
  std::memset(&r.oem, 0, sizeof r.oem);
  copyText(r.oem.serialNumber, sizeof r.oem.serialNumber, getS(getO(ctrl, "identity"), "serialNumber"));
  // A controller that marks nothing as supplied ("populatedNone").
  if (getB(ctrl, "populatedNone")) {
    std::memset(&r.stPop, 0, sizeof r.stPop);
    std::memset(&r.dyPop, 0, sizeof r.dyPop);
  }
  return r;
}

// 0x01010000: controller information. Full form: 2 static, 3 dynamic,
// 4 receptacle array, 5 OEM, 6 populated static, 7 populated dynamic;
// any subset may be present (the short form has buffer 2 only). The records
// are built once per loaded controller.
void controllerInfo(FwCommand& c) {
  Json& ctrl = c.ctrl();
  // A controller whose initialisation did not complete ("initFailure")
  // cannot describe itself.
  if (getB(ctrl, "initFailure")) {
    c.fail(FW_INIT_NOT_COMPLETE);
    return;
  }
  const ControllerInfoRecords& r = loadedController(ctrl, c.isChanged())
      .kept<ControllerInfoRecords>(uint64_t{ZR8_OPC_CTRL_INFO} << 32, [&] { return controllerInfoRecords(ctrl); });
  c.putRecord(2, &r.st, sizeof r.st);
  c.putRecord(3, &r.dy, sizeof r.dy);
  c.putArray(4, r.rec.data(), static_cast<U16>(r.rec.size()), sizeof(ZR8_CTRL_RECEPTACLE_INFO));
  c.putRecord(5, &r.oem, sizeof r.oem);
  c.putRecord(6, &r.stPop, sizeof r.stPop);
  c.putRecord(7, &r.dyPop, sizeof r.dyPop);
}

}  // namespace

void registerControllerOpcodes(Registry& r) {
  r.add(ZR8_OPC_CTRL_INFO, controllerInfo, "controller information", Reads::View);
}

}  // namespace qvsim

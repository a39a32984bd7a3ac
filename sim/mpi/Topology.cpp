// Topology configuration pages of the simulated controller, built from the
// controller's "topology" (or the direct-attach default) on every request.
#include "sim/mpi/Topology.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "sim/core/Session.h"
#include "sim/model/DevHandles.h"
#include "sim/model/DriveFacts.h"
#include "sim/drives/SesDevice.h"
#include "sim/model/PortIdentity.h"
#include "platform/drvmgmt.h"

namespace qvsim {

namespace {

using topology::DriveAt;
using topology::Expander;
using topology::Link;
using topology::Model;
using topology::Switch;
using topology::buildModel;

constexpr U8 kLinkRate12G = 0xB0;  // negotiated rate in bits 4-7: 0xB 12 Gb/s
// This uses the same layout as the rate above: the code sits in bits 4-7, so 0x10 is code 1.
constexpr U8 kLinkDisabled = 0x10;

using Page = std::vector<uint8_t>;

// Copies the record's raw bytes, so T has to be a plain wire structure and bytes may not exceed
// sizeof(T).
template <class T>
Page asPage(const T& rec, size_t bytes = sizeof(T)) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&rec);
  return Page(p, p + bytes);
}

// PageLength counts 4-byte words, so a 64-byte page says 16. The byte count should be a multiple
// of 4, because the division drops a remainder.
void header(MPI3_CONFIG_PAGE_HEADER& h, U8 type, U8 number, size_t bytes) {
  h.PageVersion = 1;
  h.PageNumber = number;
  h.PageType = type;
  h.PageLength = static_cast<U16>(bytes / 4);
}

// An IO unit page 0 of n phys: the fixed part of Page, then n PhyData
// entries.
template <class Page, class PhyData, class Fill>
std::vector<uint8_t> ioUnitPage0(U8 type, uint8_t n, Fill fill) {
  // Here PhyData names the page's member, while in sizeof(PhyData) below it names the template's
  // entry type. The offset of the member is where the entries start.
  const size_t first = offsetof(Page, PhyData);
  // The page is never shorter than its declared structure, even with n = 0. With more phys than
  // the structure declares, it grows by one entry for each.
  std::vector<uint8_t> p(std::max<size_t>(first + sizeof(PhyData) * n, sizeof(Page)), 0);
  Page fixed;
  std::memset(&fixed, 0, sizeof fixed);
  header(fixed.Header, type, 0, p.size());
  fixed.NumPhys = n;
  // Only the bytes before the entries come from fixed. Its NumPhys and the header's length already
  // describe the whole page, because p was sized first.
  std::memcpy(p.data(), &fixed, first);
  for (uint8_t k = 0; k < n; ++k) {
    PhyData d{};
    fill(k, d);
    std::memcpy(p.data() + first + sizeof(PhyData) * k, &d, sizeof d);
  }
  return p;
}

// Each phy takes its port number from the model, so several phys can share one port. A phy with no
// attached handle reports rate 0.
Page sasIoUnit0(const Model& m) {
  return ioUnitPage0<MPI3_SAS_IO_UNIT_PAGE0, MPI3_SAS_IO_UNIT0_PHY_DATA>(
      MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT, m.sasPhys, [&m](uint8_t k, MPI3_SAS_IO_UNIT0_PHY_DATA& d) {
        d.IOUnitPort = m.sasPort[k];
        d.AttachedDevHandle = m.sasLink[k].handle;
        d.NegotiatedLinkRate = m.sasLink[k].handle ? kLinkRate12G : 0;
      });
}

Page pcieIoUnit0(const Model& m) {
  return ioUnitPage0<MPI3_PCIE_IO_UNIT_PAGE0, MPI3_PCIE_IO_UNIT0_PHY_DATA>(
      MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT, m.pciePhys, [&m](uint8_t k, MPI3_PCIE_IO_UNIT0_PHY_DATA& d) {
        d.Link = k;
        d.AttachedDevHandle = m.pcieLink[k].handle;
        // Unlike a SAS phy, each PCIe link counts as a port of its own, so link and port number
        // are equal.
        d.IOUnitPort = k;
      });
}

// Looks for the handle among the expanders, then the switches, then the drives. A handle found
// nowhere would give a page with only the header, handle and transfer size, but buildPage passes
// only handles that came from allHandles.
MPI3_DEVICE_PAGE0 devicePage(const Json& ctrl, const Model& m, uint16_t h) {
  MPI3_DEVICE_PAGE0 p;
  // Clears the whole record, including the DeviceSpecific bytes that the chosen device form leaves
  // unused, since asPage later copies every byte out.
  std::memset(&p, 0, sizeof p);
  header(p.Header, MPI3_CONFIG_PAGETYPE_DEVICE, 0, sizeof p);
  p.DevHandle = h;
  p.MaxTransferSize = 1u << 20;
  for (size_t i = 0; i < m.expanders.size(); ++i) {
    const Expander& x = m.expanders[i];
    if (x.handle != h) continue;
    p.ParentDevHandle = x.parent;
    p.WWID = x.sas;
    p.IOUnitPort = x.port;
    p.DeviceForm = MPI3_DEVICE_DEVFORM_SAS_SATA;
    auto& f = p.DeviceSpecific.SasSataFormat;
    f.SASAddress = x.sas;
    f.DeviceInfo = MPI3_SAS_DEVICE_INFO_DEVICE_TYPE_EXPANDER | 0x0008;  // SMP target
    f.AttachedPhyIdentifier = x.facing;
    // This field takes the rate code in its low bits, so the constant is shifted down: 0xB0
    // becomes 0x0B.
    f.NegotiatedLinkRate = kLinkRate12G >> 4;
    return p;
  }
  for (const Switch& w : m.switches) {
    if (w.handle != h) continue;
    p.WWID = w.wwid;
    p.IOUnitPort = w.port;
    p.DeviceForm = MPI3_DEVICE_DEVFORM_PCIE;
    auto& f = p.DeviceSpecific.PcieFormat;
    f.DeviceInfo = MPI3_PCIE_DEVICE_INFO_TYPE_SWITCH;
    f.PortNum = w.uplinkPort;
    return p;
  }
  auto it = m.drives.find(h);
  if (it == m.drives.end()) return p;
  DrivePlacement at;
  at.parent = it->second.parent;
  // The one phy number goes into both fields. driveDevicePage0 reads sasPhy for a SAS or SATA
  // drive and pciePort for an NVMe drive.
  at.sasPhy = it->second.phy;
  at.pciePort = it->second.phy;
  return driveDevicePage0(ctrl, *it->second.drive, at);
}

std::vector<uint16_t> allHandles(const Model& m) {
  std::vector<uint16_t> v;
  for (const auto& d : m.drives) v.push_back(d.first);
  for (const Expander& x : m.expanders) v.push_back(x.handle);
  for (const Switch& w : m.switches) v.push_back(w.handle);
  // pickHandle returns the first handle greater than the given one, so this list must ascend, or a
  // host walking the devices would skip some.
  std::sort(v.begin(), v.end());
  return v;
}

// Resolves a handle-addressed page: form 0 = the next handle after it, the
// handle form = that one. Returns false when there is none.
bool pickHandle(const std::vector<uint16_t>& handles, U32 address, uint16_t* out) {
  // The top four bits of the address select the form and the low 16 bits hold the handle.
  U32 form = address & 0xF0000000u;
  uint16_t h = static_cast<uint16_t>(address & 0xFFFF);
  for (uint16_t x : handles) {
    // With handles 0x10 and 0x12, form 0 with 0x10 gives 0x12, and with 0x12 it gives nothing,
    // which ends the host's walk. MPI3_PAGEADDR_FIRST_HANDLE starts the walk at the first entry.
    // An address of any other form matches nothing.
    if ((form == MPI3_PAGEADDR_FORM_HANDLE && x == h) ||
        (form == 0 && (h == MPI3_PAGEADDR_FIRST_HANDLE || x > h))) {
      *out = x;
      return true;
    }
  }
  return false;
}

// Returns 0 with *page filled, or an IOC status with *page left untouched. The caller must check
// the status before it reads the page.
U16 buildPage(const Json& ctrl, const Model& m, const MPI3_CONFIG_REQUEST& req, Page* page) {
  const U32 a = req.PageAddress;
  switch (req.PageType) {
    case MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT:
      if (req.PageNumber != 0) return MPI3_IOCSTATUS_CONFIG_INVALID_PAGE;
      *page = sasIoUnit0(m);
      return 0;
    case MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT:
      if (req.PageNumber != 0) return MPI3_IOCSTATUS_CONFIG_INVALID_PAGE;
      *page = pcieIoUnit0(m);
      return 0;
    case MPI3_CONFIG_PAGETYPE_DEVICE: {
      uint16_t h;
      // h has no value until pickHandle succeeds, so the failure has to return before h is used.
      if (req.PageNumber != 0 || !pickHandle(allHandles(m), a, &h)) return MPI3_IOCSTATUS_CONFIG_INVALID_PAGE;
      *page = asPage(devicePage(ctrl, m, h));
      return 0;
    }
    case MPI3_CONFIG_PAGETYPE_SAS_EXPANDER: {
      std::vector<uint16_t> hs;
      for (const Expander& x : m.expanders) hs.push_back(x.handle);
      uint16_t h = static_cast<uint16_t>(a & 0xFFFF);
      // Page 0 is addressed by handle, either exactly or as the next one, and pickHandle replaces
      // h. Page 1 needs the phy form and uses the handle in the low 16 bits as it is.
      if (req.PageNumber == 0) {
        if (!pickHandle(hs, a, &h)) return MPI3_IOCSTATUS_CONFIG_INVALID_PAGE;
      } else if (req.PageNumber != 1 || (a & 0xF0000000u) != MPI3_PAGEADDR_FORM_PHY_PORT) {
        return MPI3_IOCSTATUS_CONFIG_INVALID_PAGE;
      }
      const Expander* x = nullptr;
      for (const Expander& e : m.expanders)
        if (e.handle == h) x = &e;
      // Reached for page 1 when the address names a handle that belongs to no expander.
      if (!x) return MPI3_IOCSTATUS_CONFIG_INVALID_PAGE;
      if (req.PageNumber == 0) {
        MPI3_SAS_EXPANDER_PAGE0 p{};
        header(p.Header, MPI3_CONFIG_PAGETYPE_SAS_EXPANDER, 0, sizeof p);
        p.IOUnitPort = x->port;
        p.SASAddress = x->sas;
        p.DevHandle = x->handle;
        p.ParentDevHandle = x->parent;
        p.NumPhys = x->phys;
        *page = asPage(p);
        return 0;
      }
      // Bits 16-23 carry the phy: an address with 0x05 there and 0x0012 in the low half asks for
      // phy 5 of the expander with handle 0x12.
      uint8_t phy = static_cast<uint8_t>((a >> 16) & 0xFF);
      // Must precede the reads of link[phy] and disabled[phy] below, which rely on the phy being
      // in range.
      if (phy >= x->phys) return MPI3_IOCSTATUS_CONFIG_INVALID_PAGE;
      MPI3_SAS_EXPANDER_PAGE1 p{};
      header(p.Header, MPI3_CONFIG_PAGETYPE_SAS_EXPANDER, 1, sizeof p);
      const Link& l = x->link[phy];
      p.IOUnitPort = x->port;
      p.NumPhys = x->phys;
      p.Phy = phy;
      p.PhyIdentifier = phy;
      p.ExpanderDevHandle = x->handle;
      p.AttachedDevHandle = l.handle;
      p.AttachedPhyIdentifier = l.remotePhy;
      // The controller has no device handle, so a link to it has handle 0 and needs its own flag
      // to count as up.
      bool up = l.handle != 0 || l.controller;
      // A disabled phy reports the disabled code even when something is attached to it.
      p.NegotiatedLinkRate = x->disabled[phy] ? kLinkDisabled : up ? kLinkRate12G : 0;
      *page = asPage(p);
      return 0;
    }
    case MPI3_CONFIG_PAGETYPE_PCIE_SWITCH: {
      std::vector<uint16_t> hs;
      for (const Switch& w : m.switches) hs.push_back(w.handle);
      uint16_t h = static_cast<uint16_t>(a & 0xFFFF);
      // Addressed like the expander pages: page 0 by handle, page 1 by handle plus a port number
      // in bits 16-23.
      if (req.PageNumber == 0) {
        if (!pickHandle(hs, a, &h)) return MPI3_IOCSTATUS_CONFIG_INVALID_PAGE;
      } else if (req.PageNumber != 1 || (a & 0xF0000000u) != MPI3_PAGEADDR_FORM_PHY_PORT) {
        return MPI3_IOCSTATUS_CONFIG_INVALID_PAGE;
      }
      const Switch* w = nullptr;
      for (const Switch& s : m.switches)
        if (s.handle == h) w = &s;
      if (!w) return MPI3_IOCSTATUS_CONFIG_INVALID_PAGE;
      if (req.PageNumber == 0) {
        MPI3_PCIE_SWITCH_PAGE0 p{};
        header(p.Header, MPI3_CONFIG_PAGETYPE_PCIE_SWITCH, 0, sizeof p);
        p.IOUnitPort = w->port;
        p.DevHandle = w->handle;
        p.NumPorts = w->ports;
        *page = asPage(p);
        return 0;
      }
      uint8_t port = static_cast<uint8_t>((a >> 16) & 0xFF);
      if (port >= w->ports) return MPI3_IOCSTATUS_CONFIG_INVALID_PAGE;
      MPI3_PCIE_SWITCH_PAGE1 p{};
      header(p.Header, MPI3_CONFIG_PAGETYPE_PCIE_SWITCH, 1, sizeof p);
      p.IOUnitPort = w->port;
      p.NumPorts = w->ports;
      p.PortNum = port;
      p.SwitchDevHandle = w->handle;
      p.AttachedDevHandle = w->link[port].handle;
      // A port with a device reports four lanes, and an empty port reports 0.
      p.NegotiatedPortWidth = w->link[port].handle ? 4 : 0;
      *page = asPage(p);
      return 0;
    }
    default:
      return MPI3_IOCSTATUS_CONFIG_INVALID_PAGE;
  }
}

}  // namespace

// Identity, slot and enclosure come from the drive's own model entry. The placement adds only the
// parent and the phy or port, so the same drive can be described wherever it is attached.
MPI3_DEVICE_PAGE0 driveDevicePage0(const Json& ctrl, const Json& d, const DrivePlacement& at) {
  MPI3_DEVICE_PAGE0 p;
  std::memset(&p, 0, sizeof p);
  header(p.Header, MPI3_CONFIG_PAGETYPE_DEVICE, 0, sizeof p);
  uint32_t pid = drivePid(d);
  p.DevHandle = driveDevHandle(pid);
  p.MaxTransferSize = 1u << 20;
  p.ParentDevHandle = at.parent;
  p.Slot = static_cast<U16>(getU(d, "slot"));
  uint32_t enclIndex = static_cast<uint32_t>(getU(d, "enclIndex"));
  // The drive refers to its enclosure by index, while the page needs a handle made from the device
  // id: 0xfc gives 0x04FC. If no enclosure has the index, the handle stays 0.
  for (const auto& e : getA(ctrl, "enclosures"))
    if (getU(e, "index") == enclIndex) p.EnclosureHandle = static_cast<U16>(0x0400 + getU(e, "deviceId"));
  const uint64_t sas = drivePortAddress(d);
  p.WWID = sas;
  p.PersistentID = static_cast<U16>(pid);
  if (getB(d, "virtual")) p.Flags = MPI3_DEVICE0_FLAGS_HIDDEN_OR_VIRTUAL;
  std::string iface = getS(d, "interface");
  // Every interface other than "NVMe" takes the SAS/SATA form, and within it every one other than
  // "SATA" is marked 0x0100.
  if (iface == "NVMe") {
    p.DeviceForm = MPI3_DEVICE_DEVFORM_PCIE;
    auto& f = p.DeviceSpecific.PcieFormat;
    f.DeviceInfo = MPI3_PCIE_DEVICE_INFO_TYPE_NVME;
    f.PortNum = at.pciePort;
    f.NegotiatedLinkRate = 0x04;
    f.NegotiatedPortWidth = 4;
    f.MaxPCIeLinkRate = 0x04;
  } else {
    p.DeviceForm = MPI3_DEVICE_DEVFORM_SAS_SATA;
    auto& f = p.DeviceSpecific.SasSataFormat;
    f.SASAddress = sas;
    f.DeviceInfo = static_cast<U16>(MPI3_SAS_DEVICE_INFO_DEVICE_TYPE_END_DEVICE | (iface == "SATA" ? 0x0080 : 0x0100));
    f.PhyNum = at.sasPhy;
    f.AttachedPhyIdentifier = 0;
    f.NegotiatedLinkRate = sasRateCode(negotiatedGbps(d));
  }
  return p;
}

bool mpiTopologyConfigPage(Json& ctrl, MpiRequest& r) {
  // A request too short to reach Reserved18 is left to the caller before any of its fields are
  // read.
  if (r.msgBytes < offsetof(MPI3_CONFIG_REQUEST, Reserved18)) return false;
  const auto req = requestOf<MPI3_CONFIG_REQUEST>(r);
  const U8 t = req.PageType;
  // The IO unit, expander and switch pages are claimed in every case. Device pages are claimed
  // only when the controller has a non-empty topology object; otherwise the caller answers them.
  bool mine = t == MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT || t == MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT ||
              t == MPI3_CONFIG_PAGETYPE_SAS_EXPANDER || t == MPI3_CONFIG_PAGETYPE_PCIE_SWITCH ||
              (t == MPI3_CONFIG_PAGETYPE_DEVICE && getO(ctrl, "topology").is_object() &&
               !getO(ctrl, "topology").empty());
  if (!mine) return false;
  if (req.Action != MPI3_CONFIG_ACTION_PAGE_HEADER && req.Action != MPI3_CONFIG_ACTION_READ_CURRENT &&
      req.Action != MPI3_CONFIG_ACTION_READ_PERSISTENT) {
    writeStatusReply(r, 0x0020, 0);  // invalid action: these pages are read-only
    // True means that a reply has been written, including an error reply, so the caller must not
    // answer again.
    return true;
  }
  Model m = buildModel(ctrl);
  Page page;
  U16 st = buildPage(ctrl, m, req, &page);
  if (st != 0) {
    writeStatusReply(r, st, 0);
    return true;
  }
  // Only the first data-in entry that has a buffer is filled, cut to its length. A header request
  // still builds the whole page, so the length it reports is the real one, but copies only the
  // header.
  for (auto& e : r.entries) {
    if (e.type != DRV_BUF_DATA_IN || !e.data) continue;
    size_t n = req.Action == MPI3_CONFIG_ACTION_PAGE_HEADER ? sizeof(MPI3_CONFIG_PAGE_HEADER) : page.size();
    std::memcpy(e.data, page.data(), std::min<size_t>(n, e.length));
    break;
  }
  writeStatusReply(r, 0, 0);
  return true;
}

}  // namespace qvsim

// The SAS/PCIe topology behind a simulated controller, built from the model.
#include "sim/drives/TopologyModel.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "sim/drives/SesDevice.h"
#include "sim/model/DevHandles.h"
#include "sim/model/DriveFacts.h"

namespace qvsim {

// Turns a controller's JSON into tables of which device handle sits on each controller, expander
// and switch phy, and answers from them what an expander phy faces and where a drive attaches.
// Both queries call buildModel afresh, so they follow the JSON as it stands and share no cached
// state. Building goes expanders, switches, then drives, as each step links into tables the
// earlier ones made. The result points into the JSON's drives, so it must not outlive them.
uint16_t expanderDevHandle(uint32_t index) { return static_cast<uint16_t>(0x0600 + index); }
// Expander handles stay below this range up to index 255 (0x06FF); index 256 would equal the first
// switch's handle.
uint16_t switchDevHandle(uint32_t index) { return static_cast<uint16_t>(0x0700 + index); }

namespace topology {

namespace {

// Only an empty text yields `def`; text that does not start with a hex number parses to 0.
uint64_t hexOf(const Json& o, const char* key, uint64_t def) {
  std::string s = getS(o, key);
  return s.empty() ? def : std::strtoull(s.c_str(), nullptr, 16);
}

// A drive of the model, or the "ses" object of the enclosure whose SES
// device has that persistent id (it attaches as a SAS end device).
const Json* driveByPid(const Json& ctrl, uint64_t pid) {
  // Drives are searched first, so a drive wins over an SES device with the same pid.
  for (const auto& d : getA(ctrl, "drives"))
    if (drivePid(d) == pid) return &d;
  if (const Json* e = findSesEnclosure(ctrl, static_cast<uint32_t>(pid))) return &(*e)["ses"];
  return nullptr;
}

std::vector<uint64_t> numbers(const Json& o, const char* key) {
  std::vector<uint64_t> v;
  for (const auto& x : getA(o, key))
    if (x.is_number_unsigned() || x.is_number_integer()) v.push_back(x.get<uint64_t>());
  return v;
}

}  // namespace

Model buildModel(const Json& ctrl) {
  Model m;
  const Json& t = getO(ctrl, "topology");
  // An empty "topology" object counts as none and gets the default layout.
  const bool custom = t.is_object() && !t.empty();
  const uint64_t ctrlSas = std::strtoull(getS(getO(ctrl, "identity"), "sasAddress", "0").c_str(), nullptr, 16);
  if (!custom) {
    std::vector<const Json*> sas, nvme;
    for (const auto& d : getA(ctrl, "drives")) (getS(d, "interface") == "NVMe" ? nvme : sas).push_back(&d);
    // One phy per drive, held between 8 and 64: 3 SAS drives give 8 phys, 10 give 10, 100 give 64.
    m.sasPhys = static_cast<uint8_t>(std::min<size_t>(std::max<size_t>(8, sas.size()), 64));
    m.pciePhys = static_cast<uint8_t>(std::min<size_t>(std::max<size_t>(8, nvme.size()), 64));
  } else {
    m.sasPhys = static_cast<uint8_t>(std::min<uint64_t>(getU(t, "sasPhys", 8), 255));
    m.pciePhys = static_cast<uint8_t>(std::min<uint64_t>(getU(t, "pciePhys", m.sasPhys), 255));
  }
  m.sasLink.assign(m.sasPhys, Link{});
  m.sasPort.resize(m.sasPhys);
  // Each phy starts as its own port; an expander uplink later puts its phys into one port.
  for (uint8_t k = 0; k < m.sasPhys; ++k) m.sasPort[k] = k;
  m.pcieLink.assign(m.pciePhys, Link{});

  auto attachDrive = [&](const Json* d, const std::string& to, uint64_t index, uint64_t phy) {
    if (!d) return;
    uint16_t h = driveDevHandle(drivePid(*d));
    // A drive attached twice gets a link at both places, but `drives` keeps the first as its
    // primary attachment.
    bool first = m.drives.find(h) == m.drives.end();
    DriveAt at{d, 0, static_cast<uint8_t>(phy)};
    if (to == "ctrl") {
      std::vector<Link>& links = getS(*d, "interface") == "NVMe" ? m.pcieLink : m.sasLink;
      if (phy < links.size()) links[phy] = Link{h, 0, false};
    } else if (to == "exp" && index < m.expanders.size() && phy < m.expanders[index].link.size()) {
      m.expanders[index].link[phy] = Link{h, 0, false};
      at.parent = m.expanders[index].handle;
    } else if (to == "sw" && index < m.switches.size() && phy < m.switches[index].link.size()) {
      m.switches[index].link[phy] = Link{h, 0, false};
      at.parent = m.switches[index].handle;
    } else {
      // An unknown target, index or phy leaves the drive out of `drives`, which driveUplink
      // reports as not known.
      return;
    }
    if (first) m.drives[h] = at;
  };

  if (!custom) {
    // SAS and NVMe count separately: drives SAS, NVMe, SAS land on SAS phy 0, PCIe phy 0 and SAS
    // phy 1.
    uint8_t s = 0, p = 0;
    for (const auto& d : getA(ctrl, "drives")) {
      bool nv = getS(d, "interface") == "NVMe";
      attachDrive(&d, "ctrl", 0, nv ? p++ : s++);
    }
    return m;
  }
  const Json& exps = getA(t, "expanders");
  for (size_t i = 0; i < exps.size(); ++i) {
    const Json& e = exps[i];
    Expander x;
    x.handle = expanderDevHandle(static_cast<uint32_t>(i));
    x.phys = static_cast<uint8_t>(std::min<uint64_t>(getU(e, "phys", 24), 255));
    // Without an address, expander 0 takes the controller's plus 0x1000 and expander 1 plus
    // 0x1100, so defaults stay distinct.
    x.sas = hexOf(e, "sasAddress", ctrlSas + 0x1000 + i * 0x100);
    x.link.assign(x.phys, Link{});
    x.disabled.assign(x.phys, false);
    for (uint64_t dp : numbers(e, "disabledPhys"))
      if (dp < x.phys) x.disabled[dp] = true;
    std::vector<uint64_t> up = numbers(e, "uplinkPhys"), parent = numbers(e, "parentPhys");
    x.facing = up.empty() ? 0 : static_cast<uint8_t>(up[0]);
    x.parent = 0;
    x.port = parent.empty() ? 0 : static_cast<uint8_t>(parent[0]);
    // The conditional yields a temporary in both cases; binding it to a const reference keeps it
    // alive for the loop body.
    const Json& ul = e.contains("uplink") ? e["uplink"] : Json("ctrl");
    bool toCtrl = ul.is_string();
    size_t parentIndex = toCtrl ? 0 : ul.get<size_t>();
    // Only expanders built so far can be found, so a parent must come earlier in the array. The
    // child takes over its parent's port, as the whole chain reaches the controller through it.
    if (!toCtrl && parentIndex < m.expanders.size()) {
      x.parent = m.expanders[parentIndex].handle;
      x.port = m.expanders[parentIndex].port;
    }
    // Phys pair by position, and surplus entries are ignored: uplinkPhys [20, 21] with parentPhys
    // [0, 1] joins 20 to 0 and 21 to 1, both in port 0.
    for (size_t j = 0; j < up.size() && j < parent.size(); ++j) {
      uint8_t mine = static_cast<uint8_t>(up[j]), theirs = static_cast<uint8_t>(parent[j]);
      if (mine >= x.phys) continue;
      if (toCtrl) {
        // The controller has no handle, so the flag alone tells this link from an empty phy, whose
        // handle is 0 too.
        x.link[mine] = Link{0, theirs, true};
        if (theirs < m.sasPhys) {
          m.sasLink[theirs] = Link{x.handle, mine, false};
          m.sasPort[theirs] = x.port;
        }
      } else if (parentIndex < m.expanders.size() && theirs < m.expanders[parentIndex].phys) {
        x.link[mine] = Link{m.expanders[parentIndex].handle, theirs, false};
        // Written on the parent as well, so that the connection can be read from either end.
        m.expanders[parentIndex].link[theirs] = Link{x.handle, mine, false};
      }
    }
    m.expanders.push_back(x);
  }
  const Json& sws = getA(t, "switches");
  for (size_t i = 0; i < sws.size(); ++i) {
    const Json& s = sws[i];
    Switch w;
    w.handle = switchDevHandle(static_cast<uint32_t>(i));
    w.ports = static_cast<uint8_t>(std::min<uint64_t>(getU(s, "ports", 8), 255));
    w.wwid = hexOf(s, "wwid", ctrlSas + 0x8000 + i);
    w.ctrlPhy = static_cast<uint8_t>(getU(s, "ctrlPhy"));
    w.uplinkPort = static_cast<uint8_t>(getU(s, "uplinkPort"));
    w.port = w.ctrlPhy;
    w.link.assign(w.ports, Link{});
    if (w.uplinkPort < w.ports) w.link[w.uplinkPort] = Link{0, w.ctrlPhy, true};
    if (w.ctrlPhy < m.pcieLink.size()) m.pcieLink[w.ctrlPhy] = Link{w.handle, w.uplinkPort, false};
    m.switches.push_back(w);
  }
  // Runs last because attachDrive checks indexes and phys against the finished expanders and
  // switches. A switch entry may say "port" in place of "phy".
  for (const auto& a : getA(t, "attach"))
    attachDrive(driveByPid(ctrl, drivePid(a)), getS(a, "to", "ctrl"), getU(a, "index"),
                getU(a, "phy", getU(a, "port")));
  return m;
}

}  // namespace topology

using topology::Expander;
using topology::Link;
using topology::Model;
using topology::buildModel;

ExpanderPhyLink expanderPhyLink(const Json& ctrl, uint64_t expanderSas, uint8_t phy) {
  ExpanderPhyLink out;
  Model m = buildModel(ctrl);
  const uint64_t ctrlSas = std::strtoull(getS(getO(ctrl, "identity"), "sasAddress", "0").c_str(), nullptr, 16);
  for (const Expander& x : m.expanders) {
    if (x.sas != expanderSas) continue;
    out.phys = x.phys;
    // The phy count is already filled in here, while `known` stays false.
    if (phy >= x.phys) return out;
    out.known = true;
    out.disabled = x.disabled[phy];
    const Link& l = x.link[phy];
    // Must precede the test for handle 0, which would take an uplink to the controller for an
    // empty phy.
    if (l.controller) {
      out.toController = true;
      out.attachedType = 1;  // the controller's initiator phy
      out.attachedSas = ctrlSas;
      out.attachedPhy = l.remotePhy;
      return out;
    }
    if (l.handle == 0) return out;
    for (const Expander& y : m.expanders)
      if (y.handle == l.handle) {
        out.attachedType = 2;
        out.attachedSas = y.sas;
        out.attachedPhy = l.remotePhy;
        return out;
      }
    auto d = m.drives.find(l.handle);
    // A missing drive has left the phy: nothing is attached.
    if (d != m.drives.end() && driveOnLink(*d->second.drive)) {
      out.attachedType = 1;
      out.attachedSas = drivePortAddress(*d->second.drive);
      out.sata = getS(*d->second.drive, "interface") == "SATA";
      // Only drives set a rate; links to the controller or another expander keep the struct's
      // default.
      out.rateCode = sasRateCode(negotiatedGbps(*d->second.drive));
    }
    return out;
  }
  return out;
}

// Finds the drive by its device handle; parent 0 means directly on the controller, otherwise the
// parent handle is looked up among the expanders.
SasPortLink driveUplink(const Json& ctrl, const Json& drive) {
  SasPortLink out;
  if (getS(drive, "interface") == "NVMe") return out;
  const Model m = buildModel(ctrl);
  const auto it = m.drives.find(driveDevHandle(drivePid(drive)));
  if (it == m.drives.end()) return out;
  out.attachedPhy = it->second.phy;
  if (it->second.parent == 0) {
    out.known = true;
    out.attachedSas = std::strtoull(getS(getO(ctrl, "identity"), "sasAddress", "0").c_str(), nullptr, 16);
    return out;
  }
  for (const Expander& x : m.expanders)
    if (x.handle == it->second.parent) {
      out.known = true;
      out.toExpander = true;
      out.attachedSas = x.sas;
    }
  return out;
}

}  // namespace qvsim

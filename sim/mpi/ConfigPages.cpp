// Configuration pages of the simulated controller (MPI function 0x10): one
// builder per page, derived from the model; page header reads (action 0),
// current and persistent reads (actions 2 and 4) and current writes (action
// 3). A written page is kept and answers the later header and current reads
// of its type, number and address; persistent reads answer the built page.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sim/core/Hex.h"
#include "sim/core/Session.h"
#include "sim/model/DevHandles.h"
#include "sim/model/DriveFacts.h"
#include "sim/mpi/MpiFunctions.h"
#include "sim/mpi/PageStore.h"
#include "sim/model/Model.h"
#include "sim/mpi/Topology.h"
#include "platform/drvmgmt.h"

namespace qvsim {

namespace {

// Configuration IOC statuses beyond the shared set.
constexpr U16 kIocStatusConfigInvalidAction = 0x0020;
constexpr U16 kIocStatusConfigInvalidType = 0x0021;
constexpr U16 kIocStatusConfigInvalidData = 0x0023;

using Page = std::vector<uint8_t>;
// Builds the page at pageAddress into page (header included); returns an
// IOC status (MPI3_IOCSTATUS_CONFIG_INVALID_PAGE when there is none).
using PageBuilder = U16 (*)(const Json& ctrl, U32 pageAddress, Page* page);

template <class T>
Page asPage(const T& rec) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&rec);
  return Page(p, p + sizeof rec);
}

void header(MPI3_CONFIG_PAGE_HEADER& h, U8 type, U8 number, size_t bytes, U8 version = 1) {
  h.PageVersion = version;
  h.PageNumber = number;
  h.PageType = type;
  h.PageLength = static_cast<U16>(bytes / 4);
}

void text(U8* dst, size_t size, const std::string& s) {
  std::memset(dst, 0, size);
  std::memcpy(dst, s.data(), std::min(size, s.size()));
}

U16 ioUnit0(const Json& ctrl, U32, Page* page) {
  MPI3_IO_UNIT_PAGE0 p;
  std::memset(&p, 0, sizeof p);
  header(p.Header, MPI3_CONFIG_PAGETYPE_IO_UNIT, 0, sizeof p);
  p.UniqueValue = std::strtoull(getS(getO(ctrl, "identity"), "sasAddress", "0").c_str(), nullptr, 16);
  p.NvdataVersionDefault = 0x05260052;
  p.NvdataVersionPersistent = 0x05260052;
  *page = asPage(p);
  return MPI3_IOCSTATUS_SUCCESS;
}

// Manufacturing page 0: the board identity; "board" of the model replaces
// any of the texts and dates (mfgDate and reworkDate as [year, month, day]).
U16 manufacturing0(const Json& ctrl, U32, Page* page) {
  const Json& id = getO(ctrl, "identity");
  const Json& board = getO(ctrl, "board");
  MPI3_MAN_PAGE0 p;
  std::memset(&p, 0, sizeof p);
  header(p.Header, MPI3_CONFIG_PAGETYPE_MANUFACTURING, 0, sizeof p);
  text(p.ChipRevision, sizeof p.ChipRevision, getS(board, "chipRevision", getS(id, "chipRevision", "B0")));
  text(p.ChipName, sizeof p.ChipName, getS(board, "chipName", "QVC1600"));
  text(p.BoardName, sizeof p.BoardName, getS(board, "name", getS(id, "productName")));
  text(p.BoardAssembly, sizeof p.BoardAssembly, getS(board, "assembly", "QV-16000-0002"));
  text(p.BoardTracerNumber, sizeof p.BoardTracerNumber, getS(board, "tracerNumber", getS(id, "serialNumber")));
  const Json& mfg = getA(board, "mfgDate");
  p.MfgYear = static_cast<U16>(mfg.size() == 3 ? mfg[0].get<int64_t>() : 2026);
  p.MfgMonth = static_cast<U8>(mfg.size() == 3 ? mfg[1].get<int64_t>() : 6);
  p.MfgDay = static_cast<U8>(mfg.size() == 3 ? mfg[2].get<int64_t>() : 15);
  // Rework date: day at 164, month at 165, year (16 bits) at 166.
  const Json& rework = getA(board, "reworkDate");
  if (rework.size() == 3) {
    const U16 year = static_cast<U16>(rework[0].get<int64_t>());
    p.BoardRework[0] = static_cast<U8>(rework[2].get<int64_t>());
    p.BoardRework[1] = static_cast<U8>(rework[1].get<int64_t>());
    p.BoardRework[2] = static_cast<U8>(year & 0xFF);
    p.ReservedA7 = static_cast<U8>(year >> 8);
  }
  text(p.BoardRevision, sizeof p.BoardRevision, getS(board, "revision", "A"));
  text(p.ProductName, sizeof p.ProductName, getS(board, "productName", getS(id, "productName")));
  p.ProfileIdentifier = static_cast<U8>(getU(ctrl, "profileIdentifier", 0));
  *page = asPage(p);
  return MPI3_IOCSTATUS_SUCCESS;
}

// Manufacturing page 2: the board maker's own tracer number, valid when
// the model's board names one ("customSerial").
U16 manufacturing2(const Json& ctrl, U32, Page* page) {
  const Json& board = getO(ctrl, "board");
  MPI3_MAN_PAGE2 p;
  std::memset(&p, 0, sizeof p);
  header(p.Header, MPI3_CONFIG_PAGETYPE_MANUFACTURING, 2, sizeof p);
  if (board.contains("customSerial")) {
    p.Flags = 1;
    text(p.OEMBoardTracerNumber, sizeof p.OEMBoardTracerNumber, getS(board, "customSerial"));
  }
  *page = asPage(p);
  return MPI3_IOCSTATUS_SUCCESS;
}

// Bytes of a model member in hexadecimal text, else `count` bytes of a
// pattern that starts at `seed`.
std::vector<uint8_t> bytesOf(const Json& obj, const char* name, size_t count, uint8_t seed) {
  std::vector<uint8_t> b;
  if (obj.contains(name) && hexToBytes(getS(obj, name), &b)) return b;
  b.resize(count);
  for (size_t i = 0; i < count; ++i) b[i] = static_cast<uint8_t>(seed + 7 * i);
  return b;
}

// IO unit page 8: secure boot ("secureBoot" of the model: mode, state,
// flags, slotsAvailable, keyAlgo, hashAlgo, svn [major, minor, unit, dev],
// key, slots [{status, digest}]). Without it: enabled, configurable
// secure, one valid SHA2-256 slot with metadata, an RSA-2048 key.
U16 ioUnit8(const Json& ctrl, U32, Page* page) {
  const Json& sb = getO(ctrl, "secureBoot");
  const Json& slots = getA(sb, "slots");
  const size_t numSlots = sb.contains("slots") ? std::min<size_t>(slots.size(), 255) : 1;
  constexpr size_t kSlotsAt = offsetof(MPI3_IO_UNIT_PAGE8, Digest);
  const size_t bytes = std::max<size_t>(sizeof(MPI3_IO_UNIT_PAGE8), kSlotsAt + sizeof(MPI3_IOUNIT8_DIGEST) * numSlots);
  Page p(bytes, 0);
  MPI3_IO_UNIT_PAGE8 pg;
  std::memset(&pg, 0, sizeof pg);
  header(pg.Header, MPI3_CONFIG_PAGETYPE_IO_UNIT, 8, bytes);
  pg.SBMode = static_cast<uint8_t>(getU(sb, "mode", 0x01));
  pg.SBState = static_cast<uint8_t>(getU(sb, "state", 0x01));
  pg.Flags = static_cast<uint8_t>(getU(sb, "flags", 0x01));
  pg.NumSlots = static_cast<uint8_t>(getU(sb, "numSlots", numSlots));
  pg.SlotsAvailable = static_cast<uint8_t>(getU(sb, "slotsAvailable", 0));
  pg.CurrentKeyEncryptionAlgo = static_cast<uint8_t>(getU(sb, "keyAlgo", 4));
  pg.KeyDigestHashAlgo = static_cast<uint8_t>(getU(sb, "hashAlgo", 0x41));
  const Json& svn = getA(sb, "svn");
  auto svnPart = [&](size_t i) { return static_cast<uint8_t>(svn.size() == 4 ? svn[i].get<int64_t>() : (i == 0 ? 1 : 0)); };
  pg.CurrentSvn.Struct.Major = svnPart(0);
  pg.CurrentSvn.Struct.Minor = svnPart(1);
  pg.CurrentSvn.Struct.Unit = svnPart(2);
  pg.CurrentSvn.Struct.Dev = svnPart(3);
  const std::vector<uint8_t> key = bytesOf(sb, "key", 256, 0x30);
  std::memcpy(pg.CurrentKey, key.data(), std::min<size_t>(key.size(), sizeof pg.CurrentKey));
  std::memcpy(p.data(), &pg, kSlotsAt);
  const bool meta = (pg.Flags & 0x07) == 1;
  for (size_t i = 0; i < numSlots; ++i) {
    const Json& slot = i < slots.size() ? slots[i] : Json::object();
    const std::vector<uint8_t> d = bytesOf(slot, "digest", 32, static_cast<uint8_t>(0x90 + i));
    MPI3_IOUNIT8_DIGEST e;
    std::memset(&e, 0, sizeof e);
    if (meta) {
      e.Format1.SlotStatus = static_cast<uint8_t>(getU(slot, "status", 3));
      std::memcpy(e.Format1.Digest, d.data(), std::min<size_t>(d.size(), sizeof e.Format1.Digest));
    } else {
      std::memcpy(e.Digest, d.data(), std::min<size_t>(d.size(), sizeof e.Format1.Digest));
    }
    std::memcpy(p.data() + kSlotsAt + sizeof e * i, &e, sizeof e);
  }
  *page = std::move(p);
  return MPI3_IOCSTATUS_SUCCESS;
}

// IO unit page 17: key instance pageAddress of "secureBoot.keys" ([{algo,
// key}]); refused past the last one.
U16 ioUnit17(const Json& ctrl, U32 pageAddress, Page* page) {
  const Json& keys = getA(getO(ctrl, "secureBoot"), "keys");
  if (pageAddress >= keys.size()) return MPI3_IOCSTATUS_CONFIG_INVALID_PAGE;
  const Json& k = keys[pageAddress];
  const std::vector<uint8_t> key = bytesOf(k, "key", 32, 0x50);
  constexpr size_t kKeyAt = offsetof(MPI3_IO_UNIT_PAGE17, Key);
  const size_t bytes = (kKeyAt + key.size() + 3) / 4 * 4;
  Page p(std::max<size_t>(bytes, sizeof(MPI3_IO_UNIT_PAGE17)), 0);
  MPI3_IO_UNIT_PAGE17 pg;
  std::memset(&pg, 0, sizeof pg);
  header(pg.Header, MPI3_CONFIG_PAGETYPE_IO_UNIT, 17, p.size());
  pg.NumInstances = static_cast<uint8_t>(keys.size());
  pg.Instance = static_cast<uint8_t>(pageAddress);
  pg.KeyLength = static_cast<U16>(getU(k, "keyLength", key.size()));
  pg.EncryptionAlgorithm = static_cast<uint8_t>(getU(k, "algo", 7));
  std::memcpy(p.data(), &pg, kKeyAt);
  std::memcpy(p.data() + kKeyAt, key.data(), key.size());
  *page = std::move(p);
  return MPI3_IOCSTATUS_SUCCESS;
}

// PCI vital product data: identifier string, then the read-only resource
// with the part number, serial number, engineering change and checksum
// keywords and the End tag. "vpdImage" of the model shapes it: "erased"
// (all 0xFF), "noEnd" (no End tag: the zeros after the list); "vpdHex" gives the
// field's bytes outright; "vpdProgrammed" false answers zeros.
U16 manufacturing1(const Json& ctrl, U32, Page* page) {
  const Json& id = getO(ctrl, "identity");
  MPI3_MAN_PAGE1 p;
  std::memset(&p, 0, sizeof p);
  header(p.Header, MPI3_CONFIG_PAGETYPE_MANUFACTURING, 1, sizeof p);
  std::vector<uint8_t> vpd;
  std::string name = getS(id, "productName");
  vpd.push_back(0x82);
  vpd.push_back(static_cast<uint8_t>(name.size()));
  vpd.push_back(0);
  vpd.insert(vpd.end(), name.begin(), name.end());
  std::vector<uint8_t> ro;
  auto kw = [&ro](const char* k, const std::string& v) {
    ro.push_back(static_cast<uint8_t>(k[0]));
    ro.push_back(static_cast<uint8_t>(k[1]));
    ro.push_back(static_cast<uint8_t>(v.size()));
    ro.insert(ro.end(), v.begin(), v.end());
  };
  kw("PN", "QV-16000-0002");
  kw("SN", getS(id, "serialNumber"));
  kw("EC", "A");
  kw("RV", std::string(1, '\x5a'));
  vpd.push_back(0x90);
  vpd.push_back(static_cast<uint8_t>(ro.size()));
  vpd.push_back(0);
  vpd.insert(vpd.end(), ro.begin(), ro.end());
  const std::string image = getS(ctrl, "vpdImage");
  if (image != "noEnd") vpd.push_back(0x78);  // end tag
  if (ctrl.contains("vpdHex")) {
    vpd.clear();
    hexToBytes(getS(ctrl, "vpdHex"), &vpd);
  }
  if (image == "erased") {
    std::memset(p.VPD, 0xFF, sizeof p.VPD);
  } else if (getB(ctrl, "vpdProgrammed", true)) {
    std::memcpy(p.VPD, vpd.data(), std::min(vpd.size(), sizeof p.VPD));
  }
  *page = asPage(p);
  return MPI3_IOCSTATUS_SUCCESS;
}

// Manufacturing page 5: the world-wide ids of the phys; the first phy's is
// the controller's SAS address.
U16 manufacturing5(const Json& ctrl, U32, Page* page) {
  const uint64_t ctrlSas = std::strtoull(getS(getO(ctrl, "identity"), "sasAddress", "0").c_str(), nullptr, 16);
  const Json& phys = getA(ctrl, "phys");
  const size_t n = std::max<size_t>(1, std::min<size_t>(phys.size(), 255));
  Page p(offsetof(MPI3_MAN_PAGE5, Phy) + sizeof(MPI3_MAN5_PHY_ENTRY) * n, 0);
  MPI3_CONFIG_PAGE_HEADER h;
  std::memset(&h, 0, sizeof h);
  header(h, MPI3_CONFIG_PAGETYPE_MANUFACTURING, 5, p.size());
  std::memcpy(p.data(), &h, sizeof h);
  p[offsetof(MPI3_MAN_PAGE5, NumPhys)] = static_cast<uint8_t>(n);
  for (size_t i = 0; i < n; ++i) {
    MPI3_MAN5_PHY_ENTRY e;
    e.IOC_WWID = i == 0 || i >= phys.size()
                     ? ctrlSas
                     : std::strtoull(getS(phys[i], "sasAddress", "0").c_str(), nullptr, 16);
    e.DeviceName = ctrlSas;
    std::memcpy(p.data() + offsetof(MPI3_MAN_PAGE5, Phy) + sizeof e * i, &e, sizeof e);
  }
  *page = std::move(p);
  return MPI3_IOCSTATUS_SUCCESS;
}

U16 ioc0(const Json& ctrl, U32, Page* page) {
  const Json& id = getO(ctrl, "identity");
  MPI3_IOC_PAGE0 p;
  std::memset(&p, 0, sizeof p);
  header(p.Header, MPI3_CONFIG_PAGETYPE_IOC, 0, sizeof p);
  p.VendorID = static_cast<U16>(getU(id, "vendorId"));
  p.DeviceID = static_cast<U16>(getU(id, "deviceId"));
  p.RevisionID = static_cast<U8>(getU(id, "hwRevision"));
  p.SubsystemVendorID = static_cast<U16>(getU(id, "subVendorId"));
  p.SubsystemID = static_cast<U16>(getU(id, "subDeviceId"));
  p.ClassCode = getU(ctrl, "personality", 2) == 2 ? 0x010400 : 0x010700;
  *page = asPage(p);
  return MPI3_IOCSTATUS_SUCCESS;
}

// The drives of a controller in device-handle order, kept while the model
// stays the same (the session's generation, the controller and its drive
// count), so that a walk of device page 0 over every drive builds each
// drive's page once instead of every drive's page for each read.
struct KeptHandles {
  uint64_t generation = 0;
  const Json* ctrl = nullptr;
  size_t drives = 0;
  std::vector<std::pair<U16, size_t>> order;  // (device handle, index in "drives")
};

const std::vector<std::pair<U16, size_t>>& driveHandleOrder(const Json& ctrl) {
  static KeptHandles kept;
  const uint64_t generation = Session::instance().generation();
  const Json& drives = getA(ctrl, "drives");
  if (kept.generation != generation || kept.ctrl != &ctrl || kept.drives != drives.size() || generation == 0) {
    kept.order.clear();
    kept.order.reserve(drives.size());
    for (size_t i = 0; i < drives.size(); ++i)
      kept.order.emplace_back(driveDevHandle(drivePid(drives[i])), i);
    std::stable_sort(kept.order.begin(), kept.order.end(),
                     [](const std::pair<U16, size_t>& a, const std::pair<U16, size_t>& b) { return a.first < b.first; });
    kept.generation = generation;
    kept.ctrl = &ctrl;
    kept.drives = drives.size();
  }
  return kept.order;
}

U16 device0(const Json& ctrl, U32 pageAddress, Page* page) {
  const U32 form = pageAddress & 0xF0000000u;
  const U16 handle = static_cast<U16>(pageAddress & 0xFFFF);
  if (form != MPI3_PAGEADDR_FORM_HANDLE && form != 0) return MPI3_IOCSTATUS_CONFIG_INVALID_PAGE;
  const std::vector<std::pair<U16, size_t>>& order = driveHandleOrder(ctrl);
  // The handle form names one device; the get-next form (0) the first
  // device after the handle, or the first of all.
  auto it = order.end();
  if (form == MPI3_PAGEADDR_FORM_HANDLE) {
    it = std::lower_bound(order.begin(), order.end(), handle,
                          [](const std::pair<U16, size_t>& e, U16 h) { return e.first < h; });
    if (it != order.end() && it->first != handle) it = order.end();
  } else if (handle == MPI3_PAGEADDR_FIRST_HANDLE) {
    it = order.begin();
  } else {
    it = std::upper_bound(order.begin(), order.end(), handle,
                          [](U16 h, const std::pair<U16, size_t>& e) { return h < e.first; });
  }
  if (it == order.end()) return MPI3_IOCSTATUS_CONFIG_INVALID_PAGE;
  // Without a topology the drives sit on the controller; each page reports
  // the drive's slot as its phy.
  const Json& d = getA(ctrl, "drives")[it->second];
  DrivePlacement at;
  at.sasPhy = static_cast<uint8_t>(getU(d, "slot"));
  *page = asPage(driveDevicePage0(ctrl, d, at));
  return MPI3_IOCSTATUS_SUCCESS;
}

// Driver page 2, the diagnostic triggers: "driverPage2" {global (hex
// text), slots (element slots the page offers, default 8), triggers
// [{type 0 event / 1 sense / 2 reply, flags, event, senseKey, asc, ascq,
// iocStatus, iocLogInfo, iocLogInfoMask}], numTriggers (the count the page
// claims, default the elements placed)}. A page the host wrote replaces it.
U16 driver2(const Json& ctrl, U32, Page* page) {
  const Json& m = getO(ctrl, "driverPage2");
  const uint32_t slots = static_cast<uint32_t>(std::min<uint64_t>(getU(m, "slots", 8), 255));
  constexpr size_t kTriggersAt = offsetof(MPI3_DRIVER_PAGE2, Trigger);
  const size_t bytes = kTriggersAt + sizeof(MPI3_DRIVER2_TRIGGER_ELEMENT) * static_cast<size_t>(slots);
  Page p(bytes, 0);
  MPI3_DRIVER_PAGE2 head;
  std::memset(&head, 0, sizeof head);
  header(head.Header, MPI3_CONFIG_PAGETYPE_DRIVER, 2, bytes);
  head.GlobalTrigger = std::strtoull(getS(m, "global", "0").c_str(), nullptr, 16);
  uint32_t n = 0;
  for (const Json& t : getA(m, "triggers")) {
    if (n >= slots) break;
    MPI3_DRIVER2_TRIGGER_ELEMENT e;
    std::memset(&e, 0, sizeof e);
    e.Event.Type = static_cast<U8>(getU(t, "type"));
    e.Event.Flags = static_cast<U8>(getU(t, "flags"));
    switch (e.Event.Type) {
      case MPI3_DRIVER2_TRIGGER_TYPE_EVENT:
        e.Event.Event = static_cast<U8>(getU(t, "event"));
        break;
      case MPI3_DRIVER2_TRIGGER_TYPE_SCSI_SENSE:
        e.SCSISense.ASCQ = static_cast<U8>(getU(t, "ascq"));
        e.SCSISense.ASC = static_cast<U8>(getU(t, "asc"));
        e.SCSISense.SenseKey = static_cast<U8>(getU(t, "senseKey"));
        break;
      default:
        e.Reply.IOCStatus = static_cast<U16>(getU(t, "iocStatus"));
        e.Reply.IOCLogInfo = static_cast<U32>(getU(t, "iocLogInfo"));
        e.Reply.IOCLogInfoMask = static_cast<U32>(getU(t, "iocLogInfoMask"));
    }
    std::memcpy(p.data() + kTriggersAt + sizeof e * n, &e, sizeof e);
    ++n;
  }
  // "numTriggers" overrides the count, as a damaged page might carry it.
  head.NumTriggers = static_cast<U8>(getU(m, "numTriggers", n));
  std::memcpy(p.data(), &head, kTriggersAt);
  *page = p;
  return MPI3_IOCSTATUS_SUCCESS;
}

// SAS phy page 1: the error counters of the phy that the page address
// names ("errors" of the model's phy; null: a header of length 0).
U16 sasPhy1(const Json& ctrl, U32 pageAddress, Page* page) {
  for (const auto& ph : getA(ctrl, "phys")) {
    if (getU(ph, "phy") != pageAddress) continue;
    if (ph.contains("errors") && ph["errors"].is_null()) {
      MPI3_CONFIG_PAGE_HEADER h;
      std::memset(&h, 0, sizeof h);
      header(h, MPI3_CONFIG_PAGETYPE_SAS_PHY, 1, 0);
      *page = asPage(h);
      return MPI3_IOCSTATUS_SUCCESS;
    }
    const Json& e = getO(ph, "errors");
    MPI3_SAS_PHY_PAGE1 p;
    std::memset(&p, 0, sizeof p);
    header(p.Header, MPI3_CONFIG_PAGETYPE_SAS_PHY, 1, sizeof p);
    p.InvalidDwordCount = static_cast<U32>(getU(e, "invalidDword"));
    p.RunningDisparityErrorCount = static_cast<U32>(getU(e, "disparity"));
    p.LossDwordSynchCount = static_cast<U32>(getU(e, "lossOfSync"));
    p.PhyResetProblemCount = static_cast<U32>(getU(e, "resetProblem"));
    *page = asPage(p);
    return MPI3_IOCSTATUS_SUCCESS;
  }
  return MPI3_IOCSTATUS_CONFIG_INVALID_PAGE;
}

// SAS phy page 0: the link rates of the phy that the page address names
// (rate codes: 0x0A 3 Gb/s, 0x0B 6, 0x0C 12, 0x0D 22.5; 0 no link).
U16 sasPhy0(const Json& ctrl, U32 pageAddress, Page* page) {
  for (const auto& ph : getA(ctrl, "phys")) {
    if (getU(ph, "phy") != pageAddress) continue;
    const uint64_t gbps = getU(ph, "linkRateGbps");
    const U8 rate = gbps >= 22 ? 0x0D : gbps >= 12 ? 0x0C : gbps >= 6 ? 0x0B : gbps >= 3 ? 0x0A : 0;
    MPI3_SAS_PHY_PAGE0 p;
    std::memset(&p, 0, sizeof p);
    header(p.Header, MPI3_CONFIG_PAGETYPE_SAS_PHY, 0, sizeof p);
    p.AttachedPhyIdentifier = static_cast<U8>(getU(ph, "phy"));
    p.ProgrammedLinkRate = 0xCA;
    p.HwLinkRate = 0xC8;
    p.NegotiatedLinkRate = getB(ph, "disabled") ? MPI3_SAS_NEG_LINK_RATE_PHY_DISABLED : rate;
    *page = asPage(p);
    return MPI3_IOCSTATUS_SUCCESS;
  }
  return MPI3_IOCSTATUS_CONFIG_INVALID_PAGE;
}

// SAS phy pages 2 and 3 (no phy events configured) and 4 (an empty
// initial frame) of a phy of the model.
U16 sasPhyOther(const Json& ctrl, U32 pageAddress, U8 number, Page* page) {
  for (const auto& ph : getA(ctrl, "phys")) {
    if (getU(ph, "phy") != pageAddress) continue;
    if (number == 4) {
      MPI3_SAS_PHY_PAGE4 p;
      std::memset(&p, 0, sizeof p);
      header(p.Header, MPI3_CONFIG_PAGETYPE_SAS_PHY, 4, sizeof p);
      *page = asPage(p);
    } else {
      MPI3_SAS_PHY_EVENTS_HEAD p;
      std::memset(&p, 0, sizeof p);
      header(p.Header, MPI3_CONFIG_PAGETYPE_SAS_PHY, number, sizeof p);
      *page = asPage(p);
    }
    return MPI3_IOCSTATUS_SUCCESS;
  }
  return MPI3_IOCSTATUS_CONFIG_INVALID_PAGE;
}
U16 sasPhy2(const Json& ctrl, U32 a, Page* page) { return sasPhyOther(ctrl, a, 2, page); }
U16 sasPhy3(const Json& ctrl, U32 a, Page* page) { return sasPhyOther(ctrl, a, 3, page); }
U16 sasPhy4(const Json& ctrl, U32 a, Page* page) { return sasPhyOther(ctrl, a, 4, page); }

// PCIe link page 0 at 0x10000000 | link: the link's counters
// ("pcieLinkErrors" of the model, zero when it lists none) for a link that
// one of the model's lanes carries.
U16 pcieLink0(const Json& ctrl, U32 pageAddress, Page* page) {
  if ((pageAddress & 0xF0000000u) != 0x10000000u) return MPI3_IOCSTATUS_CONFIG_INVALID_PAGE;
  const U32 link = pageAddress & 0xFF;
  bool known = false;
  for (const auto& l : getA(ctrl, "lanes"))
    if (getU(l, "link", getU(l, "lane") / 4) == link) known = true;
  if (!known) return MPI3_IOCSTATUS_CONFIG_INVALID_PAGE;
  Json e = Json::object();
  for (const auto& x : getA(ctrl, "pcieLinkErrors"))
    if (getU(x, "link") == link) e = x;
  MPI3_PCIE_LINK_PAGE0 p;
  std::memset(&p, 0, sizeof p);
  header(p.Header, MPI3_CONFIG_PAGETYPE_PCIE_LINK, 0, sizeof p);
  p.Link = static_cast<U8>(link);
  p.ReceiverErrorCount = static_cast<U32>(getU(e, "receiverErrors"));
  p.RecoveryCount = static_cast<U32>(getU(e, "recovery"));
  p.CorrErrorMsgCount = static_cast<U32>(getU(e, "corrErrorMsgs"));
  p.NonFatalErrorMsgCount = static_cast<U32>(getU(e, "nonFatalErrorMsgs"));
  p.FatalErrorMsgCount = static_cast<U32>(getU(e, "fatalErrorMsgs"));
  p.NonFatalErrorCount = static_cast<U32>(getU(e, "nonFatalErrors"));
  p.FatalErrorCount = static_cast<U32>(getU(e, "fatalErrors"));
  p.BadDLLPCount = static_cast<U32>(getU(e, "badDllp"));
  p.BadTLPCount = static_cast<U32>(getU(e, "badTlp"));
  *page = asPage(p);
  return MPI3_IOCSTATUS_SUCCESS;
}

// Enclosure page 0 of each enclosure of the model, by get next (handles
// 1, 2, ... in model order) or by handle. A controller whose
// "enclosureWalkRepeats" is set answers every get next with its first
// enclosure, as firmware that repeats an object would.
U16 enclosure0(const Json& ctrl, U32 pageAddress, Page* page) {
  const U32 form = pageAddress & 0xF0000000u;
  const U16 handle = static_cast<U16>(pageAddress & 0xFFFF);
  const Json& list = getA(ctrl, "enclosures");
  for (size_t i = 0; i < list.size(); ++i) {
    const U16 h = static_cast<U16>(i + 1);
    const bool first = handle == MPI3_PAGEADDR_FIRST_HANDLE || getB(ctrl, "enclosureWalkRepeats");
    const bool hit = form == MPI3_PAGEADDR_FORM_HANDLE ? h == handle : form == 0 && (first || h > handle);
    if (!hit) continue;
    MPI3_ENCLOSURE_PAGE0 p;
    std::memset(&p, 0, sizeof p);
    header(p.Header, MPI3_CONFIG_PAGETYPE_ENCLOSURE, 0, sizeof p);
    p.EnclosureLogicalID = std::strtoull(getS(list[i], "sasAddress", "0").c_str(), nullptr, 16);
    p.EnclosureHandle = h;
    p.NumSlots = static_cast<U16>(getU(list[i], "slots", getA(list[i], "slotMap").size()));
    *page = asPage(p);
    return MPI3_IOCSTATUS_SUCCESS;
  }
  return MPI3_IOCSTATUS_CONFIG_INVALID_PAGE;
}

struct PageRow {
  U8 type;
  U8 number;
  PageBuilder build;
};

const PageRow kPages[] = {
    {MPI3_CONFIG_PAGETYPE_IO_UNIT, 0, ioUnit0},
    {MPI3_CONFIG_PAGETYPE_IO_UNIT, 8, ioUnit8},
    {MPI3_CONFIG_PAGETYPE_IO_UNIT, 17, ioUnit17},
    {MPI3_CONFIG_PAGETYPE_MANUFACTURING, 0, manufacturing0},
    {MPI3_CONFIG_PAGETYPE_MANUFACTURING, 2, manufacturing2},
    {MPI3_CONFIG_PAGETYPE_MANUFACTURING, 1, manufacturing1},
    {MPI3_CONFIG_PAGETYPE_MANUFACTURING, 5, manufacturing5},
    {MPI3_CONFIG_PAGETYPE_IOC, 0, ioc0},
    {MPI3_CONFIG_PAGETYPE_DEVICE, 0, device0},
    {MPI3_CONFIG_PAGETYPE_ENCLOSURE, 0, enclosure0},
    {MPI3_CONFIG_PAGETYPE_DRIVER, 2, driver2},
    {MPI3_CONFIG_PAGETYPE_SAS_PHY, 0, sasPhy0},
    {MPI3_CONFIG_PAGETYPE_SAS_PHY, 1, sasPhy1},
    {MPI3_CONFIG_PAGETYPE_SAS_PHY, 2, sasPhy2},
    {MPI3_CONFIG_PAGETYPE_SAS_PHY, 3, sasPhy3},
    {MPI3_CONFIG_PAGETYPE_SAS_PHY, 4, sasPhy4},
    {MPI3_CONFIG_PAGETYPE_PCIE_LINK, 0, pcieLink0},
};

}  // namespace

// The pages of the manufacturing data, the SAS phys and the PCIe links read
// none of the controller's drives.
Reads mpiConfigReads(const MpiRequest& r) {
  if (r.msgBytes < offsetof(MPI3_CONFIG_REQUEST, PageType) + 1) return Reads::Whole;
  const uint8_t type = r.msg[offsetof(MPI3_CONFIG_REQUEST, PageType)];
  return type == MPI3_CONFIG_PAGETYPE_MANUFACTURING || type == MPI3_CONFIG_PAGETYPE_SAS_PHY ||
                 type == MPI3_CONFIG_PAGETYPE_PCIE_LINK
             ? Reads::Body
             : Reads::Whole;
}

uint32_t mpiConfig(Json& /*state*/, Json& ctrl, MpiRequest& r) {
  if (r.msgBytes < sizeof(MPI3_CONFIG_REQUEST) - sizeof(MPI3_SGE_SIMPLE)) {
    writeStatusReply(r, MPI3_IOCSTATUS_INTERNAL_ERROR, 0);
    return DRV_STATUS_SUCCESS;
  }
  if (mpiImageConfigPage(ctrl, r)) return DRV_STATUS_SUCCESS;
  if (mpiPhyConfigPage(ctrl, r)) return DRV_STATUS_SUCCESS;
  if (mpiTopologyConfigPage(ctrl, r)) return DRV_STATUS_SUCCESS;
  const auto req = requestOf<MPI3_CONFIG_REQUEST>(r);
  MpiBuffer* data = nullptr;
  for (auto& e : r.entries)
    if ((e.type == DRV_BUF_DATA_IN || e.type == DRV_BUF_DATA_OUT) && e.data) {
      data = &e;
      break;
    }
  const PageRow* row = nullptr;
  bool typeKnown = false;
  for (const PageRow& p : kPages) {
    if (p.type == req.PageType) typeKnown = true;
    if (p.type == req.PageType && p.number == req.PageNumber) row = &p;
  }
  if (!row) {
    simTrace("driver: configuration page type 0x%02X number %u not simulated", req.PageType, req.PageNumber);
    writeStatusReply(r, typeKnown ? static_cast<U16>(MPI3_IOCSTATUS_CONFIG_INVALID_PAGE) : kIocStatusConfigInvalidType, 0);
    return DRV_STATUS_SUCCESS;
  }
  if (req.Action != MPI3_CONFIG_ACTION_PAGE_HEADER && req.Action != MPI3_CONFIG_ACTION_READ_CURRENT &&
      req.Action != MPI3_CONFIG_ACTION_READ_PERSISTENT && req.Action != MPI3_CONFIG_ACTION_WRITE_CURRENT) {
    writeStatusReply(r, kIocStatusConfigInvalidAction, 0);
    return DRV_STATUS_SUCCESS;
  }
  // A per-page answer of the model ("pageAnswers": {"TYPE:NUMBER": "empty"
  // or "refuse"}): a header of length 0, or the page refused.
  const std::string pageKey = std::to_string(req.PageType) + ":" + std::to_string(req.PageNumber);
  const std::string answer = getS(getO(ctrl, "pageAnswers"), pageKey.c_str());
  if (answer == "refuse") {
    writeStatusReply(r, MPI3_IOCSTATUS_CONFIG_INVALID_PAGE, 0);
    return DRV_STATUS_SUCCESS;
  }
  if (answer == "empty" && req.Action != MPI3_CONFIG_ACTION_WRITE_CURRENT) {
    if (data && data->type == DRV_BUF_DATA_IN) {
      MPI3_CONFIG_PAGE_HEADER h;
      std::memset(&h, 0, sizeof h);
      header(h, req.PageType, req.PageNumber, 0);
      std::memcpy(data->data, &h, std::min<size_t>(sizeof h, data->length));
    }
    writeStatusReply(r, MPI3_IOCSTATUS_SUCCESS, 0);
    return DRV_STATUS_SUCCESS;
  }
  Page page;
  const bool stored = req.Action != MPI3_CONFIG_ACTION_READ_PERSISTENT &&
                      storedConfigPage(ctrl, req.PageType, req.PageNumber, req.PageAddress, &page);
  if (!stored) {
    U16 st = row->build(ctrl, req.PageAddress, &page);
    if (st != MPI3_IOCSTATUS_SUCCESS) {
      writeStatusReply(r, st, 0);
      return DRV_STATUS_SUCCESS;
    }
  }
  if (req.Action == MPI3_CONFIG_ACTION_WRITE_CURRENT) {
    if (!data || data->type != DRV_BUF_DATA_OUT || data->length < sizeof(MPI3_CONFIG_PAGE_HEADER)) {
      writeStatusReply(r, kIocStatusConfigInvalidData, 0);
      return DRV_STATUS_SUCCESS;
    }
    Page written(data->data, data->data + data->length);
    storeConfigPage(ctrl, req.PageType, req.PageNumber, req.PageAddress, written);
    Session::instance().markDirty();
    Session::instance().flush();
    writeStatusReply(r, MPI3_IOCSTATUS_SUCCESS, 0);
    return DRV_STATUS_SUCCESS;
  }
  if (data && data->type == DRV_BUF_DATA_IN) {
    size_t n = req.Action == MPI3_CONFIG_ACTION_PAGE_HEADER ? sizeof(MPI3_CONFIG_PAGE_HEADER) : page.size();
    n = std::min<size_t>(n, data->length);
    std::memcpy(data->data, page.data(), n);
  }
  writeStatusReply(r, MPI3_IOCSTATUS_SUCCESS, 0);
  return DRV_STATUS_SUCCESS;
}

}  // namespace qvsim

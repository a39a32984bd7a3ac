// Component images of the simulated controller: the flash holds a primary
// and a secondary copy of every component; downloads arrive in segments that
// are assembled per component and staged until an activation makes them the
// primary copy (the replaced image becomes the secondary one). Uploads read a
// component back from either copy. The PSoC part number (IO unit page 10)
// that the package checks compare against comes from the model.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <zlib.h>

#include "platform/drvmgmt.h"
#include "sim/core/Session.h"
#include "sim/core/SimClock.h"
#include "sim/core/Stats.h"
#include "sim/mpi/MpiFunctions.h"
#include "sim/rules/ControllerEvents.h"
#include "wire/ByteOrder.h"

namespace qvsim {

namespace {

const uint16_t kIocInvalidField = 0x0003;
// Refusals of a component image request: the IOC status of the component
// image functions and the IOC log information word (top four bits 3) that
// says why.
const uint16_t kIocCiUnsupported = 0x00B0;     // no such component image
const uint16_t kIocCiUpdateSequence = 0x00B1;  // the download or activation is out of sequence
constexpr uint32_t ciLogInfo(uint32_t code) { return 0x30000000u | code; }
const uint32_t kLogTotalSizeChanged = ciLogInfo(0x10413);
const uint32_t kLogOffsetMismatch = ciLogInfo(0x10414);
const uint32_t kLogNoDownloadInProgress = ciLogInfo(0x10417);
const uint32_t kLogSegmentTooSmall = ciLogInfo(0x10419);
const uint32_t kLogSizeMismatch = ciLogInfo(0x1041C);
const uint32_t kLogUnknownAction = ciLogInfo(0x1041F);
const uint32_t kLogNothingToActivate = ciLogInfo(0x10420);
const uint32_t kLogNoOfflineActivationPending = ciLogInfo(0x10445);


int nib(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// The n bytes from byte `from` of the hexadecimal text s (which holds them).
void hexInto(const std::string& s, size_t from, size_t n, uint8_t* out) {
  const char* h = s.data() + 2 * from;
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(nib(h[2 * i]) << 4 | nib(h[2 * i + 1]));
}

std::vector<uint8_t> fromHex(const std::string& s) {
  std::vector<uint8_t> v(s.size() / 2);
  hexInto(s, 0, v.size(), v.data());
  return v;
}

std::string sigName(uint32_t sig) {
  std::string s(4, ' ');
  wire::storeLe32(&s[0], sig);
  for (char& c : s)
    if (c < 0x20 || c >= 0x7F) c = '?';
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The CRC-32 register (reflected 0xEDB88320, no inversions) after the
// bytes: zlib inverts it on entry and on return.
uint32_t crc32Reg(const uint8_t* d, size_t n, uint32_t reg) {
  if (n == 0) return reg;
  return ~static_cast<uint32_t>(crc32(static_cast<uLong>(~reg), d, static_cast<uInt>(n)));
}

// The header's CRC-32: over the header before its CRC word and everything
// after it.
void setImageCrc(std::vector<uint8_t>& c) {
  const size_t at = offsetof(MPI3_COMPONENT_IMAGE_HEADER, Crc), after = at + sizeof(U32);
  uint32_t reg = crc32Reg(c.data(), at, 0);
  wire::storeLe32(c.data() + at, crc32Reg(c.data() + after, c.size() - after, reg));
}

// A component image of `size` bytes with its header, strings and CRC.
std::vector<uint8_t> makeComponent(const char* sig, const uint8_t version[8], uint32_t flags, uint32_t size,
                                   const std::string& versionText) {
  std::vector<uint8_t> c(size < 512 ? 512 : size, 0);
  MPI3_COMPONENT_IMAGE_HEADER h;
  std::memset(&h, 0, sizeof h);
  h.Signature0 = 0xEB00003Eu;
  h.DataSize = static_cast<uint32_t>(c.size());
  std::memcpy(&h.Signature1, sig, sizeof h.Signature1);
  h.ImageSize = static_cast<uint32_t>(c.size());
  h.VersionStringOffset = 384;
  h.BuildDateStringOffset = 448;
  h.BuildTimeStringOffset = 480;
  h.Flags = flags;
  std::memcpy(&h.ComponentImageVersion, version, sizeof h.ComponentImageVersion);
  std::memcpy(c.data(), &h, sizeof h);
  std::snprintf(reinterpret_cast<char*>(c.data() + 384), 64, "%s", versionText.c_str());
  std::snprintf(reinterpret_cast<char*>(c.data() + 448), 32, "%s", "Dec 01 2026");
  std::snprintf(reinterpret_cast<char*>(c.data() + 480), 32, "%s", "10:00:00");
  setImageCrc(c);
  return c;
}

// The flash of a controller that has none recorded yet: APP, FMC (device
// key basis CDI), BSP and a manifest naming the controller.
Json& flashOf(Json& ctrl) {
  if (ctrl.contains("flash") && ctrl["flash"].is_object()) return ctrl["flash"];
  Json f;
  const uint8_t appV[8] = {0x9D, 0x0F, 0, 0, 2, 0, 60, 5};   // 5.60.0.2, build 3997
  const uint8_t fmcV[8] = {100, 0, 0, 0, 4, 3, 2, 1};          // 1.2.3.4, build 100
  const uint8_t bspV[8] = {52, 0, 0, 0, 0, 0, 26, 5};
  const uint8_t manV[8] = {0x96, 0x13, 0, 0, 0, 26, 52, 0};
  Json prim = Json::object();
  prim["APP"] = hexBytes(makeComponent("APP ", appV, 0, 1024, getS(getO(ctrl, "firmware"), "firmware", "5.260.02-3997")).data(), 1024);
  prim["FMC"] = hexBytes(makeComponent("FMC ", fmcV, 0, 512, "1.2.3.4").data(), 512);
  prim["BSP"] = hexBytes(makeComponent("BSP ", bspV, 0, 512, getS(getO(ctrl, "firmware"), "nvdata", "5.2600.00-0052")).data(), 512);
  std::vector<uint8_t> man = makeComponent("MANF", manV, 0, 1024, "");
  const Json& id = getO(ctrl, "identity");
  wire::storeLe16(man.data() + MPI3_MANIFEST_VENDOR_ID_OFFSET, static_cast<uint16_t>(getU(id, "vendorId")));
  wire::storeLe16(man.data() + MPI3_MANIFEST_DEVICE_ID_OFFSET, static_cast<uint16_t>(getU(id, "deviceId")));
  wire::storeLe16(man.data() + MPI3_MANIFEST_SUBSYS_VENDOR_ID_OFFSET, static_cast<uint16_t>(getU(id, "subVendorId")));
  wire::storeLe16(man.data() + MPI3_MANIFEST_SUBSYS_ID_OFFSET, static_cast<uint16_t>(getU(id, "subDeviceId")));
  // One entry per component of the package: its kind, version and version
  // text (kept after the package's own text).
  struct Listed {
    const char* sig;
    const uint8_t* version;
    std::string text;
  };
  const Listed listed[] = {
      {"APP ", appV, getS(getO(ctrl, "firmware"), "firmware", "5.260.02-3997")},
      {"FMC ", fmcV, "1.2.3.4"},
      {"BSP ", bspV, getS(getO(ctrl, "firmware"), "nvdata", "5.2600.00-0052")},
  };
  man[offsetof(MPI3_MANIFEST_COMPONENT, NumImages)] = static_cast<uint8_t>(sizeof listed / sizeof listed[0]);
  for (size_t i = 0; i < sizeof listed / sizeof listed[0]; ++i) {
    MPI3_MANIFEST_ENTRY e;
    std::memset(&e, 0, sizeof e);
    std::memcpy(&e.Signature1, listed[i].sig, sizeof e.Signature1);
    std::memcpy(&e.Version, listed[i].version, sizeof e.Version);
    e.VersionStringOffset = static_cast<U32>(680 + 64 * i);
    std::memcpy(man.data() + offsetof(MPI3_MANIFEST_COMPONENT, Entry) + sizeof e * i, &e, sizeof e);
    std::snprintf(reinterpret_cast<char*>(man.data() + e.VersionStringOffset), 64, "%s", listed[i].text.c_str());
  }
  std::memcpy(man.data() + offsetof(MPI3_MANIFEST_COMPONENT, PackageVersion), manV, sizeof(MPI3_COMP_IMAGE_VERSION));
  wire::storeLe32(man.data() + offsetof(MPI3_MANIFEST_COMPONENT, PackageVersionStringOffset), 600);
  std::snprintf(reinterpret_cast<char*>(man.data() + 600), 64, "%s", getS(getO(ctrl, "firmware"), "package", "52.26.0-5014").c_str());
  setImageCrc(man);
  prim["MANF"] = hexBytes(man.data(), man.size());
  f["primary"] = prim;
  f["secondary"] = std::move(prim);
  f["staged"] = Json::object();
  f["incoming"] = Json::object();
  f["pendingOffline"] = false;
  f["activations"] = 0;
  Json& placed = ctrl["flash"];
  placed = std::move(f);
  return placed;
}

// A download reply frame with the status bytes (compatible, activation
// status, staged count); reply buffers too short for the frame header get
// nothing.
void writeDownloadReply(MpiRequest& r, uint16_t iocStatus, uint32_t logInfo, const uint8_t st[3]) {
  if (!r.reply || r.replyLength < DRV_REPLY_HEADER_SIZE + sizeof(MPI3_DEFAULT_REPLY)) return;
  MPI3_CI_DOWNLOAD_REPLY f;
  std::memset(&f, 0, sizeof f);
  f.Header.Function = MPI3_FUNCTION_CI_DOWNLOAD;
  f.Header.IOCStatus = static_cast<U16>(iocStatus | (logInfo ? MPI3_IOCSTATUS_LOG_INFO_AVAILABLE : 0));
  f.Header.IOCLogInfo = logInfo;
  if (st) {
    f.Flags = st[0];
    f.CacheDirty = st[1];
    f.PendingCount = st[2];
  }
  writeFullReply(r, f);
}

// The status bytes of a download reply: compatible, activation status
// (0 nothing to activate, 1 images staged and requiring activation, 3 an
// offline activation waiting for a complete reset), offline activation
// required, and the number of staged components. The model's "status"
// {compatible, activationStatus, keyUpdatePending, offlineRequired,
// inProgress, cacheDirty, pendingCount} overrides each field it names, for
// the answers of every action.
void downloadStatus(Json& flash, uint8_t out[3]) {
  uint32_t staged = static_cast<uint32_t>(flash["staged"].size());
  uint8_t act = flash.value("pendingOffline", false) ? 3 : staged ? 1 : 0;
  const Json& o = getO(flash, "status");
  act = static_cast<uint8_t>(getU(o, "activationStatus", act) & 7u);
  const bool offline = getB(o, "offlineRequired", false);
  out[0] = static_cast<uint8_t>((getB(o, "compatible", true) ? 1u : 0u) | (act << 1) |
                                (getB(o, "keyUpdatePending", false) ? 0x10u : 0) | (offline ? 0x20u : 0) |
                                (getB(o, "inProgress", false) ? 0x80u : 0));
  out[1] = static_cast<uint8_t>(getU(o, "cacheDirty", 0));
  out[2] = static_cast<uint8_t>(getU(o, "pendingCount", staged > 255 ? 255 : staged));
}

// The zero-terminated text at the offset a U32 at `at` gives, inside the image.
std::string textAt(const std::vector<uint8_t>& img, size_t at) {
  if (img.size() < at + 4) return std::string();
  const size_t off = wire::loadLe32(img.data() + at);
  if (off == 0 || off >= img.size()) return std::string();
  size_t end = off;
  while (end < img.size() && img[end] != 0 && end - off < 64) ++end;
  return std::string(img.begin() + off, img.begin() + end);
}

// Offset of the manifest's package version text offset.
constexpr size_t kManifestPackageTextAt = offsetof(MPI3_MANIFEST_COMPONENT, PackageVersionStringOffset);

// The running versions the controller reports follow the images made
// current: the package of the manifest, the firmware of the APP image.
void followCurrentImages(Json& ctrl, const std::string& name, const std::string& hex) {
  const std::vector<uint8_t> img = fromHex(hex);
  std::string text;
  if (name == "MANF") {
    text = textAt(img, kManifestPackageTextAt);
    if (!text.empty()) ctrl["firmware"]["package"] = text;
  } else if (name == "APP") {
    text = textAt(img, offsetof(MPI3_COMPONENT_IMAGE_HEADER, VersionStringOffset));
    if (!text.empty()) ctrl["firmware"]["firmware"] = text;
  }
}

// Makes the staged images current at nowMs and logs it with the running
// firmware version.
void activate(Json& ctrl, Json& flash, uint64_t nowMs) {
  std::string names;
  for (auto it = flash["staged"].begin(); it != flash["staged"].end(); ++it) {
    if (flash["primary"].contains(it.key())) flash["secondary"][it.key()] = flash["primary"][it.key()];
    flash["primary"][it.key()] = it.value();
    if (it.value().is_string()) followCurrentImages(ctrl, it.key(), it.value().get<std::string>());
    names += (names.empty() ? "" : ", ") + it.key();
  }
  flash["staged"] = Json::object();
  flash["pendingOffline"] = false;
  flash["activations"] = getU(flash, "activations") + 1;
  const std::string version = getS(getO(ctrl, "firmware"), "firmware");
  ZR8_EVT_ARG_DATA_DETAILS a = noArgs();
  const size_t room = sizeof a - offsetof(ZR8_EVT_ARG_DATA_DETAILS, str) - 1;
  const size_t n = std::min(version.size(), room);
  std::memcpy(reinterpret_cast<char*>(&a) + offsetof(ZR8_EVT_ARG_DATA_DETAILS, str), version.data(), n);
  logEvent(ctrl, nowMs, FwEvent::FirmwareFlashed, a, (n + 1 + 3) / 4 * 4,
           "Firmware images activated (" + names + "), firmware " + version);
}

}  // namespace

bool applyPendingOfflineActivation(Json& ctrl, uint64_t nowMs) {
  if (!ctrl.contains("flash") || !ctrl["flash"].is_object()) return false;
  Json& flash = flashOf(ctrl);
  if (!flash.value("pendingOffline", false)) return false;
  if (!flash["staged"].is_object()) flash["staged"] = Json::object();
  if (!flash["primary"].is_object()) flash["primary"] = Json::object();
  if (!flash["secondary"].is_object()) flash["secondary"] = Json::object();
  activate(ctrl, flash, nowMs);
  return true;
}

uint32_t mpiComponentDownload(Json& state, Json& ctrl, MpiRequest& r) {
  Session& s = Session::instance();
  if (r.msgBytes < offsetof(MPI3_CI_DOWNLOAD_REQUEST, Reserved1C)) {
    writeDownloadReply(r, kIocInvalidField, 0, nullptr);
    return DRV_STATUS_SUCCESS;
  }
  Json& flash = flashOf(ctrl);
  const auto req = requestOf<MPI3_CI_DOWNLOAD_REQUEST>(r);
  const uint8_t msgFlags = req.Header.MsgFlags;
  const uint8_t action = req.Action;
  uint16_t ioc = MPI3_IOCSTATUS_SUCCESS;
  uint32_t logInfo = 0;
  auto refuse = [&](uint16_t status, uint32_t why) {
    ioc = status;
    logInfo = why;
  };
  switch (action) {
    case MPI3_CI_DOWNLOAD_ACTION_DOWNLOAD: {
      uint32_t sig = req.Signature1, total = req.TotalImageSize, off = req.ImageOffset, seg = req.SegmentSize;
      MpiBuffer* data = firstEntry(r, DRV_BUF_DATA_OUT);
      std::string name = sigName(sig);
      Json& in = flash["incoming"];
      std::string have = in.contains(name) ? getS(in[name], "data") : std::string();
      uint64_t haveLen = have.size() / 2;
      const uint32_t why = !data || data->length < seg || seg == 0 ? kLogSegmentTooSmall
                           : off != 0 && !in.contains(name)         ? kLogNoDownloadInProgress
                           : off != haveLen                         ? kLogOffsetMismatch
                           : (uint64_t)off + seg > total            ? kLogSizeMismatch
                           : in.contains(name) && getU(in[name], "total") != total ? kLogTotalSizeChanged
                                                                    : 0;
      if (why) {
        simTrace("image: segment of %s refused (offset %u size %u total %u)", name.c_str(), off, seg, total);
        in.erase(name);
        refuse(kIocCiUpdateSequence, why);
        break;
      }
      have += hexBytes(data->data, seg);
      if (msgFlags & MPI3_CI_DOWNLOAD_MSGFLAGS_LAST_SEGMENT) {
        if (have.size() / 2 != total) {
          in.erase(name);
          refuse(kIocCiUpdateSequence, kLogSizeMismatch);
          break;
        }
        flash["staged"][name] = have;
        in.erase(name);
      } else {
        in[name] = {{"total", total}, {"data", have}};
      }
      break;
    }
    case MPI3_CI_DOWNLOAD_ACTION_ONLINE_ACTIVATION:
      if (flash["staged"].empty()) refuse(kIocCiUpdateSequence, kLogNothingToActivate);
      else activate(ctrl, flash, simNowMs(state));
      break;
    case MPI3_CI_DOWNLOAD_ACTION_OFFLINE_ACTIVATION:
      if (flash["staged"].empty()) refuse(kIocCiUpdateSequence, kLogNothingToActivate);
      else flash["pendingOffline"] = true;
      break;
    case MPI3_CI_DOWNLOAD_ACTION_GET_STATUS:
      break;
    case MPI3_CI_DOWNLOAD_ACTION_CANCEL_OFFLINE_ACTIVATION:
      // Nothing to cancel without a pending offline activation.
      if (!flash.value("pendingOffline", false)) refuse(kIocCiUpdateSequence, kLogNoOfflineActivationPending);
      else flash["pendingOffline"] = false;
      break;
    default:
      refuse(kIocCiUpdateSequence, kLogUnknownAction);
      break;
  }
  s.markDirty();
  uint8_t st[3];
  downloadStatus(flash, st);
  writeDownloadReply(r, ioc, logInfo, st);
  return DRV_STATUS_SUCCESS;
}

uint32_t mpiComponentUpload(Json& /*state*/, Json& ctrl, MpiRequest& r) {
  if (r.msgBytes < offsetof(MPI3_CI_UPLOAD_REQUEST, Reserved1C)) {
    writeStatusReply(r, kIocInvalidField, 0);
    return DRV_STATUS_SUCCESS;
  }
  Json& flash = flashOf(ctrl);
  const auto req = requestOf<MPI3_CI_UPLOAD_REQUEST>(r);
  const bool secondary = (req.Header.MsgFlags & MPI3_CI_UPLOAD_MSGFLAGS_SECONDARY) != 0;
  uint32_t sig = req.Signature1, off = req.ImageOffset, seg = req.SegmentSize;
  const Json& copy = flash[secondary ? "secondary" : "primary"];
  std::string name = sigName(sig);
  MpiBuffer* data = firstEntry(r, DRV_BUF_DATA_IN);
  if (!copy.contains(name)) {
    writeStatusReply(r, kIocCiUnsupported, 0);
    return DRV_STATUS_SUCCESS;
  }
  // Only the segment asked for is read out of the image's text.
  const std::string& img = copy[name].get_ref<const std::string&>();
  const size_t imgSize = img.size() / 2;
  if (data) {
    uint32_t n = seg < data->length ? seg : data->length;
    std::memset(data->data, 0, n);
    if (off < imgSize) {
      uint32_t avail = static_cast<uint32_t>(imgSize) - off;
      hexInto(img, off, n < avail ? n : avail, data->data);
    }
  }
  writeStatusReply(r, MPI3_IOCSTATUS_SUCCESS, 0);
  return DRV_STATUS_SUCCESS;
}

bool mpiImageConfigPage(Json& ctrl, MpiRequest& r) {
  if (r.msgBytes < offsetof(MPI3_CONFIG_REQUEST, Reserved18)) return false;
  const auto req = requestOf<MPI3_CONFIG_REQUEST>(r);
  const uint8_t number = req.PageNumber, type = req.PageType;
  MpiBuffer* data = firstEntry(r, DRV_BUF_DATA_IN);
  if (type == MPI3_CONFIG_PAGETYPE_IO_UNIT && number == 10) {
    MPI3_IO_UNIT_PAGE10 p;
    std::memset(&p, 0, sizeof p);
    p.Header.PageNumber = 10;
    p.Header.PageLength = sizeof p / 4;
    const Json& psoc = getO(ctrl, "psoc");
    if (!psoc.empty()) {
      // Bit 0 present; bit 7 reports the versions below.
      p.Flags = static_cast<U8>(getU(psoc, "flags", 1));
      std::string part = getS(psoc, "partNumber");
      std::memcpy(p.BoardIdentification, part.data(), part.size() < 16 ? part.size() : 16);
      // "hw" and "fw" as [major, minor].
      const Json& hw = getA(psoc, "hw");
      const Json& fw = getA(psoc, "fw");
      if (hw.size() == 2) {
        p.HWVersionMajor = static_cast<U8>(hw[0].get<int64_t>());
        p.HWVersionMinor = static_cast<U8>(hw[1].get<int64_t>());
      }
      if (fw.size() == 2) {
        p.FWVersionMajor = static_cast<U8>(fw[0].get<int64_t>());
        p.FWVersionMinor = static_cast<U8>(fw[1].get<int64_t>());
      }
    }
    if (data) std::memcpy(data->data, &p, data->length < sizeof p ? data->length : sizeof p);
    writeStatusReply(r, MPI3_IOCSTATUS_SUCCESS, 0);
    return true;
  }
  return false;
}

}  // namespace qvsim

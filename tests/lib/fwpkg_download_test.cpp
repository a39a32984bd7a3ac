// Firmware package download, activation and component upload through the
// library entry against the simulated controller: the segments sent, the
// staged and activated copies, and damaged packages refused with their
// status before anything reaches the controller.
#include <functional>
#include <string>
#include <vector>

#include "fwpkg_builder.h"
#include "libcore_support.h"
#include "source/common/inc/zlfwimage.h"

using namespace libcore;
using fwpkg::Bytes;

namespace {

// One download request as the hook saw it, copied out of the raw message: action from byte 11,
// flags from byte 7, the four signature characters from byte 12, offset and size from bytes 20 and
// 24.
struct Segment {
  U8 action, flags;
  std::string sig;
  U32 offset, size;
};

// Each test calls start() first, which writes the simulated system, opens the library and notes
// the flash contents; run() and upload() then send one command each, and the hook fills sent and
// uploadFlags on the way.
class FwDownload : public SimFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    // The hook only records. It returns false on every path, and the tests count on the simulated
    // controller still carrying out the request.
    hook().answer = [this](uint64_t cb, void* payload, int32_t*) {
      if (cb != 0x13) return false;
      MpiView v(payload);
      const U8* msg = reinterpret_cast<const U8*>(static_cast<uintptr_t>(v.cmd->mpi_msg_buf));
      if (v.function() == MPI3_FUNCTION_CI_DOWNLOAD) {
        U32 off, seg;
        // Copying avoids any assumption about the alignment of the message buffer.
        memcpy(&off, msg + 20, 4);
        memcpy(&seg, msg + 24, 4);
        sent.push_back({msg[11], msg[7], std::string(reinterpret_cast<const char*>(msg + 12), 4), off, seg});
      } else if (v.function() == MPI3_FUNCTION_CI_UPLOAD) {
        uploadFlags.push_back(msg[7]);
      }
      return false;
    };
  }
  // edit changes the first controller's state before it is written, so the library already sees
  // the change when it initialises.
  void start(std::function<void(qvsim::Json&)> edit = nullptr) {
    qvsim::Json s = qvsim::buildDefaultSystem();
    if (edit) edit(s["controllers"][0]);
    writeState(s);
    std::vector<U8> list;
    ASSERT_EQ(init(list), 0u);
    // A status request makes the controller keep its flash in the state.
    ASSERT_EQ(run(ZL8_CI_GET_STATUS, nullptr), 0u);
    before = flash();
    ASSERT_TRUE(before.is_object());
    // The hook has been active since SetUp, so whatever it recorded during start-up is dropped
    // here.
    sent.clear();
  }
  // Reads the controller's flash from the saved state file. The library is closed and the run
  // ended before the store is opened, and the store is closed before the library starts again, so
  // a test can go on sending commands afterwards. Gives a null value when the state holds no
  // flash.
  qvsim::Json flash() {
    exit();
    qvsim::simEndRun();
    qvsim::StateStore st;
    EXPECT_EQ(st.open(dir_ + "/state.json", qvsim::simStoreModel(), false), qvsim::StoreStatus::Ok);
    qvsim::Json c = st.state()["controllers"][0];
    st.close();
    std::vector<U8> list;
    EXPECT_EQ(init(list), 0u);
    return c.contains("flash") ? c["flash"] : qvsim::Json();
  }
  // Sends one firmware command. The package travels in a second buffer, so status and activation
  // requests, which pass nullptr, use a packet with one buffer. The packet stays in last for
  // reading the response; a pointer handed out through out is valid only until the next run().
  U32 run(U8 action, const Bytes* pkg, Packet** out = nullptr) {
    ZL8_COMPONENT_IMAGE_DOWNLOAD_INFO_T info;
    memset(&info, 0, sizeof info);
    zlSetHdr(&info, ZL8_API_HEADER_TYPE_REGULAR, 0);
    info.header.availableSizeInBytes = sizeof info;
    info.action = action;
    last = std::make_unique<Packet>(ZL8_CTRL_CMD_TYPE, ZL8_DOWNLOAD_COMPONENT_IMAGE, pkg ? 2 : 1);
    last->setBuf(0, &info, sizeof info, ZL8_DIR_WRITE);
    if (pkg) last->setBuf(1, const_cast<U8*>(pkg->data()), static_cast<U32>(pkg->size()), ZL8_DIR_WRITE);
    if (out) *out = last.get();
    return last->run();
  }
  // Reads dest.size() bytes of an image. locationAfter receives the location held in the request
  // once the command has run, which shows the copy the library settled on.
  U32 upload(U8 type, U8 location, std::vector<U8>& dest, U8* locationAfter = nullptr) {
    ZL8_COMPONENT_IMAGE_UPLOAD_INFO_T info;
    memset(&info, 0, sizeof info);
    zlSetHdr(&info, ZL8_API_HEADER_TYPE_REGULAR, 0);
    info.header.availableSizeInBytes = sizeof info;
    info.componentType = type;
    info.setLocation(location);
    Packet pk(ZL8_CTRL_CMD_TYPE, ZL8_UPLOAD_CTRL_FLASH_IMAGES, 2);
    pk.setBuf(0, &info, sizeof info, ZL8_DIR_WRITE);
    pk.setBuf(1, dest.data(), static_cast<U32>(dest.size()), ZL8_DIR_READ);
    U32 r = pk.run();
    if (locationAfter) *locationAfter = info.location();
    return r;
  }
  std::vector<std::string> sentKinds() const {
    std::vector<std::string> k;
    // Only the first segment of an image has offset 0, so each image counts once: the 40000-byte
    // APP goes out in three segments but adds one entry.
    for (const Segment& s : sent)
      if (s.action == 1 && s.offset == 0) k.push_back(s.sig);
    return k;
  }
  // Two lowercase digits per byte, high half first (0x3A gives 3a), the form in which the state
  // file keeps flash contents. off + n must stay within b.
  static std::string hexOf(const Bytes& b, size_t off, size_t n) {
    static const char* k = "0123456789abcdef";
    std::string s;
    for (size_t i = off; i < off + n; ++i) {
      s += k[b[i] >> 4];
      s += k[b[i] & 15];
    }
    return s;
  }
  std::vector<Segment> sent;
  std::vector<U8> uploadFlags;
  // Flash contents at the end of start(), the reference for what a download or a refusal may
  // change.
  qvsim::Json before;
  std::unique_ptr<Packet> last;
};

TEST_F(FwDownload, ValidPackageIsSentInSegmentsStagedAndActivated) {
  start();
  Bytes pkg = fwpkg::sequence(fwpkg::typical());
  ASSERT_EQ(run(ZL8_CI_DOWNLOAD, &pkg), 0u);
  ASSERT_GE(sent.size(), 3u);
  // 16384 + 16384 + 7232 = 40000, the whole APP image. Only the segment that completes it carries
  // 0x80.
  const U32 offs[] = {0, 16384, 32768}, sizes[] = {16384, 16384, 7232};
  const U8 flags[] = {0, 0, 0x80};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sent[i].sig, "APP ");
    EXPECT_EQ(sent[i].offset, offs[i]);
    EXPECT_EQ(sent[i].size, sizes[i]);
    EXPECT_EQ(sent[i].flags, flags[i]);
  }
  EXPECT_EQ(sentKinds(), (std::vector<std::string>{"APP ", "FMC ", "MANF"}));
  EXPECT_EQ(last->p()->cmdRsp.ZLExtStat, (U32)ZL8_STAT_EXT_CI_DOWNLOAD);
  EXPECT_EQ(last->p()->cmdRsp.status.fwStatus.extStatus.cImageDownload.pendingCount, 3);
  EXPECT_EQ(last->bufStatus(1), 7u);
  qvsim::Json f = flash();
  EXPECT_EQ(f["staged"]["APP"], hexOf(pkg, 0, 40000));
  // A download only stages; the primary copy stays as it was until activation.
  EXPECT_EQ(f["primary"]["APP"], before["primary"]["APP"]);

  ASSERT_EQ(run(ZL8_CI_ONLINE_ACTIVATION, nullptr), 0u);
  f = flash();
  EXPECT_EQ(f["primary"]["APP"], hexOf(pkg, 0, 40000));
  // Activation moves the former primary image to the secondary copy and empties the staging area.
  EXPECT_EQ(f["secondary"]["APP"], before["primary"]["APP"]);
  EXPECT_TRUE(f["staged"].empty());
  Packet* st = nullptr;
  ASSERT_EQ(run(ZL8_CI_GET_STATUS, nullptr, &st), 0u);
  EXPECT_EQ(st->p()->cmdRsp.status.fwStatus.extStatus.cImageDownload.flags.activationStatus(), 0);
  EXPECT_EQ(st->bufStatus(0), 7u);

  // The new image reads back from the primary copy, the old from the secondary.
  std::vector<U8> back(40000, 0);
  ASSERT_EQ(upload(1, 0, back), 0u);
  EXPECT_EQ(back, Bytes(pkg.begin(), pkg.begin() + 40000));
  // 256 bytes are enough because the image size sits at offset 24 of the header; the old image is
  // 1024 bytes long, so this is also a partial read.
  std::vector<U8> head(256, 0);
  ASSERT_EQ(upload(1, 1, head), 0u);
  U32 oldSize;
  memcpy(&oldSize, &head[24], 4);
  EXPECT_EQ(oldSize, 1024u);
}

TEST_F(FwDownload, EnvelopedPackagesWithEitherChecksumForm) {
  start();
  Bytes seq = fwpkg::sequence(fwpkg::typical());
  for (fwpkg::Checksum ck : {fwpkg::Checksum::Standard, fwpkg::Checksum::Legacy}) {
    fwpkg::Pldm p = fwpkg::pldmFor(fwpkg::Ids());
    p.checksum = ck;
    Bytes pkg = fwpkg::envelope(p, seq);
    // sentKinds() looks at everything recorded, so the segments of the previous round must go
    // first.
    sent.clear();
    EXPECT_EQ(run(ZL8_CI_DOWNLOAD, &pkg), 0u);
    EXPECT_EQ(sentKinds(), (std::vector<std::string>{"APP ", "FMC ", "MANF"}));
  }
}

TEST_F(FwDownload, DamagedPackagesAreRefusedAndTheFirmwareIsUnchanged) {
  start();
  const fwpkg::Ids ids;
  const Bytes good = fwpkg::sequence(fwpkg::typical());
  // Components are counted from 0 in package order, APP, FMC, MANF, so 1 is the FMC.
  const size_t fmcOff = fwpkg::componentOffset(good, 1);
  std::vector<fwpkg::Component> cs = fwpkg::typical();
  fwpkg::Ids other = ids;
  other.device = 0x10E3;
  std::vector<fwpkg::Component> wrongManifest = cs;
  wrongManifest[2] = fwpkg::manifestFor(other);
  std::vector<fwpkg::Component> noFmc = {cs[0], cs[2]};
  fwpkg::Component signedBsp;
  signedBsp.sig = "BSP ";
  signedBsp.flags = 0x8;
  std::vector<fwpkg::Component> bspLast = {cs[0], cs[1], cs[2], signedBsp};
  // Both records name the right vendor, but neither holds all four ids; matches gathered across
  // records must not count as a fit.
  fwpkg::Pldm split;
  split.records = {{{0x0000, ids.vendor}, {0x0100, ids.device}}, {{0x0000, ids.vendor}, {0x0101, ids.subVendor}, {0x0102, ids.subSystem}}};
  fwpkg::Pldm wrongId = fwpkg::pldmFor(other);
  fwpkg::Pldm badSum = fwpkg::pldmFor(ids);
  badSum.checksum = fwpkg::Checksum::Wrong;
  Bytes hugeRecord = fwpkg::envelope(fwpkg::pldmFor(ids), good);
  // Byte 35 holds the length of the version string that starts at 36. One byte with the record
  // count follows it, then the first device record, whose first two bytes are its length.
  const size_t rec = 36 + hugeRecord[35] + 1;
  fwpkg::put16(hugeRecord, rec, 0xFFFF);
  Bytes hugeCount = fwpkg::envelope(fwpkg::pldmFor(ids), good);
  hugeCount[rec + 2] = 250;  // descriptor count past its record

  struct Case {
    const char* name;
    Bytes pkg;
    U32 status;
  };
  std::vector<Case> cases = {
      {"truncated", Bytes(good.begin(), good.end() - 1000), ZL8_STATUS_IMAGE_TOO_SHORT},
      {"bad crc", good, ZL8_STATUS_COMPONENT_CRC},
      {"manifest for another controller", fwpkg::sequence(wrongManifest), ZL8_STATUS_MANIFEST_MISMATCH},
      {"oversized component size", good, ZL8_STATUS_IMAGE_TOO_SHORT},
      {"unknown kind", good, ZL8_STATUS_UNKNOWN_COMPONENT},
      {"no FMC", fwpkg::sequence(noFmc), ZL8_STATUS_NO_FMC},
      {"signed BSP on an unsigned controller", fwpkg::sequence(bspLast), ZL8_STATUS_BSP_SIGNED_MISMATCH},
      {"envelope for another device", fwpkg::envelope(wrongId, good), ZL8_STATUS_PLDM_NO_DEVICE},
      {"device ids split over two records", fwpkg::envelope(split, good), ZL8_STATUS_PLDM_NO_DEVICE},
      {"envelope checksum wrong", fwpkg::envelope(badSum, good), ZL8_STATUS_PLDM_CHECKSUM},
      {"device record length past the file", hugeRecord, ZL8_STATUS_IMAGE_TOO_SHORT},
      {"descriptor count past its record", hugeCount, ZL8_STATUS_IMAGE_TOO_SHORT},
  };
  // Cases 1, 3 and 4 are in the table as intact copies and get their damage here by index, so the
  // table order matters. This flip leaves the stored CRC stale.
  cases[1].pkg[fmcOff + 700] ^= 1;
  fwpkg::put32(cases[3].pkg, fmcOff + 24, 0x7FFFFFFF);
  std::memcpy(cases[4].pkg.data() + fmcOff + 16, "ABCD", 4);
  for (const Case& c : cases) {
    sent.clear();
    EXPECT_EQ(run(ZL8_CI_DOWNLOAD, &c.pkg), c.status) << c.name;
    EXPECT_TRUE(sent.empty()) << c.name << ": " << sent.size() << " segments sent";
  }
  // One comparison after all cases is enough, since a change made by any of them would still show.
  EXPECT_EQ(flash(), before);
}

TEST_F(FwDownload, FmcDecisions) {
  start();
  // Another CDI version: everything but the FMC, partial success.
  std::vector<fwpkg::Component> cs = fwpkg::typical();
  // Only the FMC version differs from the typical package, so the other two images are still sent
  // and the status reports the one left out.
  cs[1].ver = fwpkg::version(1, 2, 3, 5, 0, 100);
  Bytes pkg = fwpkg::sequence(cs);
  EXPECT_EQ(run(ZL8_CI_DOWNLOAD, &pkg), ZL8_STATUS_FMC_NOT_UPDATED);
  EXPECT_EQ(sentKinds(), (std::vector<std::string>{"APP ", "MANF"}));
  // A DI FMC against the active CDI one: refused before anything is sent.
  cs[1].flags = 1u << 4;
  pkg = fwpkg::sequence(cs);
  sent.clear();
  EXPECT_EQ(run(ZL8_CI_DOWNLOAD, &pkg), ZL8_STATUS_FMC_KEY_BASIS);
  EXPECT_TRUE(sent.empty());
}

TEST_F(FwDownload, SignedBspOnAControllerThatRequiresIt) {
  start([](qvsim::Json& c) { c["signedNvdataRequired"] = true; });
  std::vector<fwpkg::Component> cs = fwpkg::typical();
  fwpkg::Component bsp;
  bsp.sig = "BSP ";
  bsp.flags = 0x8;
  // Inserted ahead of the manifest, giving APP, FMC, BSP, MANF; index 2 is used again below to
  // clear the signed flag.
  cs.insert(cs.begin() + 2, bsp);
  Bytes pkg = fwpkg::sequence(cs);
  ASSERT_EQ(run(ZL8_CI_DOWNLOAD, &pkg), 0u);
  // Without this the loop would also pass when no BSP segment was sent at all.
  bool seen = false;
  for (const Segment& s : sent)
    if (s.sig == "BSP ") {
      seen = true;
      // 0x80 marks a final segment, so expecting it on every BSP segment means the image goes out
      // in one piece. 0x20 comes on top for the signed image.
      EXPECT_EQ(s.flags, 0x20 | 0x80);
    }
  EXPECT_TRUE(seen);
  // An unsigned BSP is refused there, before the first segment.
  cs[2].flags = 0;
  pkg = fwpkg::sequence(cs);
  sent.clear();
  EXPECT_EQ(run(ZL8_CI_DOWNLOAD, &pkg), ZL8_STATUS_BSP_SIGNED_MISMATCH);
  EXPECT_TRUE(sent.empty());
}

TEST_F(FwDownload, PsocImageChosenByPartNumber) {
  // The suffix after the dash must not prevent a match with an image for 12345.
  start([](qvsim::Json& c) { c["psoc"] = {{"partNumber", "12345-B"}}; });
  fwpkg::Component p1, p2;
  p1.sig = p2.sig = "PBLP";
  p1.size = p2.size = 768;
  p1.env = {"BASE_PART_NUMBER=11111"};
  // The part number is not the first entry here, so the lookup has to pass over another variable.
  p2.env = {"X=1", "BASE_PART_NUMBER=12345"};
  std::vector<fwpkg::Component> cs = fwpkg::typical();
  cs.push_back(p1);
  cs.push_back(p2);
  Bytes pkg = fwpkg::sequence(cs);
  ASSERT_EQ(run(ZL8_CI_DOWNLOAD, &pkg), 0u);
  // The typical package has three components, so p1 is number 3 and p2, the one that fits, number
  // 4.
  const size_t second = fwpkg::componentOffset(pkg, 4);
  int psocSent = 0;
  for (const Segment& s : sent)
    if (s.sig == "PBLP") ++psocSent;
  // The loop counts segments, but at 768 bytes an image fits in one, so this also means that only
  // one of the two images was sent.
  EXPECT_EQ(psocSent, 1);
  EXPECT_EQ(flash()["staged"]["PBLP"], hexOf(pkg, second, 768));
  // None fits: refused before anything is sent.
  cs.pop_back();
  pkg = fwpkg::sequence(cs);
  sent.clear();
  EXPECT_EQ(run(ZL8_CI_DOWNLOAD, &pkg), ZL8_STATUS_PSOC_NO_MATCH);
  EXPECT_TRUE(sent.empty());
  // A PSoC image without its part number.
  cs.back().env = {"X=1"};
  pkg = fwpkg::sequence(cs);
  sent.clear();
  EXPECT_EQ(run(ZL8_CI_DOWNLOAD, &pkg), ZL8_STATUS_PSOC_NO_PART_NUMBER);
  EXPECT_TRUE(sent.empty());
}

TEST_F(FwDownload, UploadResolvesTheBootedCopyAndBoundsTheSize) {
  start([](qvsim::Json& c) { c["iocExceptions"] = 1; });  // booted from the secondary copy
  std::vector<U8> head(256, 0);
  U8 location = 0;
  uploadFlags.clear();
  // Location 2 asks for the copy the controller booted from; it must come back as 1, the
  // secondary, and the request itself must have bit 0 of its flags set.
  ASSERT_EQ(upload(2, 2, head, &location), 0u);
  EXPECT_EQ(location, 1);
  ASSERT_EQ(uploadFlags.size(), 1u);
  EXPECT_EQ(uploadFlags[0] & 1, 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&head[16]), 4), "FMC ");
  std::vector<U8> tooMuch(100000, 0);
  EXPECT_EQ(upload(1, 0, tooMuch), ZL8_STATUS_INVALID_DATA_BUF_LENGTH);
  // The size is refused before any data is copied, so the buffer still holds its zeros.
  EXPECT_EQ(tooMuch, std::vector<U8>(100000, 0));
  std::vector<U8> any(16, 0);
  EXPECT_EQ(upload(9, 0, any), ZL8_STATUS_INVALID_INPUT_PARAMETER);
}

}  // namespace

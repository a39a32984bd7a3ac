// Package checks that need no controller: the component image sequence, the
// PLDM envelope walk and checksum, the environment block of PSoC images and
// the package details read from a file.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "fwpkg_builder.h"
#include "libcore_support.h"
#include "source/common/inc/zlfwimage.h"

namespace {

using fwpkg::Bytes;

// The braces fill the fields by position: vendor, device, subsystem vendor, subsystem.
ZL8_PCI_IDS idsOf(const fwpkg::Ids& i) { return ZL8_PCI_IDS{i.vendor, i.device, i.subVendor, i.subSystem}; }

// Built from the builder's default ids, so packages made with a default Ids fit this controller
// and a test only changes the id it wants to differ.
const ZL8_PCI_IDS kCtrl = idsOf(fwpkg::Ids());

TEST(FwPkgCrc, StandardAndRegisterForms) {
  const uint8_t text[] = "123456789";
  // The length 9 leaves out the terminating zero of the literal.
  EXPECT_EQ(genPldmCrc32(text, 9, 0xFFFFFFFFu), 0xCBF43926u);  // the standard check value
  // genCrc32 gives the register without the final inversion, here 0x340BC6D9, so the two functions
  // are not interchangeable.
  EXPECT_EQ(genCrc32(text, 9, 0xFFFFFFFFu), ~0xCBF43926u);
  // No input leaves the seed unchanged.
  EXPECT_EQ(genCrc32Seed(text, 0, 7u), 7u);
}

TEST(FwPkgSequence, ValidPackagePasses) {
  Bytes seq = fwpkg::sequence(fwpkg::typical());
  EXPECT_EQ(zlCheckImageSequence(seq.data(), static_cast<U32>(seq.size()), kCtrl), 0u);
  EXPECT_EQ(zlCheckImageSequence(seq.data(), 0, kCtrl), 0u);  // nothing to check
}

TEST(FwPkgSequence, DamagedPackagesAreRefusedWithTheirStatus) {
  const Bytes good = fwpkg::sequence(fwpkg::typical());
  const size_t fmcOff = fwpkg::componentOffset(good, 1);
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
    U32 status;
  };
  // The limits matter here: 59 is one below the smallest accepted size of 60, and 200 or 100 bytes
  // cannot hold a 256-byte header. The size 0xFFFFFFF0 would wrap in 32-bit arithmetic: added to
  // an offset of 40000 it gives 39984, which looks as if it were inside the file.
  const Case cases[] = {
      {"truncated inside a component", [](Bytes& b) { b.resize(b.size() - 100); }, ZL8_STATUS_IMAGE_TOO_SHORT},
      {"shorter than a header", [](Bytes& b) { b.resize(200); }, ZL8_STATUS_IMAGE_TOO_SHORT},
      {"trailing bytes fewer than a header", [](Bytes& b) { b.resize(b.size() + 100, 0); }, ZL8_STATUS_IMAGE_TOO_SHORT},
      {"payload byte changed", [](Bytes& b) { b[5000] ^= 0x40; }, ZL8_STATUS_COMPONENT_CRC},
      {"crc field changed", [](Bytes& b) { b[56] ^= 1; }, ZL8_STATUS_COMPONENT_CRC},
      {"unknown kind", [](Bytes& b) { std::memcpy(b.data() + 16, "XYZW", 4); }, ZL8_STATUS_UNKNOWN_COMPONENT},
      {"image size below 60", [](Bytes& b) { fwpkg::put32(b, 24, 59); }, ZL8_STATUS_IMAGE_TOO_SHORT},
      {"image size past the file", [&](Bytes& b) { fwpkg::put32(b, fmcOff + 24, 0xFFFFFFF0u); },
       ZL8_STATUS_IMAGE_TOO_SHORT},
      {"image size zero", [&](Bytes& b) { fwpkg::put32(b, fmcOff + 24, 0); }, ZL8_STATUS_IMAGE_TOO_SHORT},
  };
  for (const Case& c : cases) {
    // Every case damages its own copy, so no damage carries over into the next.
    Bytes b = good;
    c.damage(b);
    EXPECT_EQ(zlCheckImageSequence(b.data(), static_cast<U32>(b.size()), kCtrl), c.status) << c.name;
  }
}

TEST(FwPkgSequence, ManifestForAnotherControllerWinsOverALaterBadCrc) {
  fwpkg::Ids other;
  other.device = 0x1234;
  // The manifest comes first on purpose, so that its mismatch is met before the component broken
  // below.
  std::vector<fwpkg::Component> cs = {fwpkg::manifestFor(other), fwpkg::typical()[0]};
  Bytes seq = fwpkg::sequence(cs);
  EXPECT_EQ(zlCheckImageSequence(seq.data(), static_cast<U32>(seq.size()), kCtrl), ZL8_STATUS_MANIFEST_MISMATCH);
  // Now both components are bad; the status must still be that of the earlier one.
  seq[fwpkg::componentOffset(seq, 1) + 300] ^= 1;
  EXPECT_EQ(zlCheckImageSequence(seq.data(), static_cast<U32>(seq.size()), kCtrl), ZL8_STATUS_MANIFEST_MISMATCH);
}

TEST(FwPkgSequence, DeviceB3ManifestFitsItsFamily) {
  fwpkg::Ids b3;
  b3.device = 0xB3;
  b3.vendor = 1;
  Bytes seq = fwpkg::sequence({fwpkg::manifestFor(b3)});
  // One manifest made for 0xB3 is accepted for all three device ids, although its vendor is set to
  // 1 instead of the default that kCtrl keeps.
  for (U16 dev : {0xB3, 0xB4, 0xF0}) {
    ZL8_PCI_IDS c = kCtrl;
    c.deviceId = dev;
    EXPECT_EQ(zlCheckImageSequence(seq.data(), static_cast<U32>(seq.size()), c), 0u) << dev;
  }
  ZL8_PCI_IDS c = kCtrl;
  // 0xB5 lies between the accepted 0xB4 and 0xF0, so the family is a set of single ids and not a
  // range.
  c.deviceId = 0xB5;
  EXPECT_EQ(zlCheckImageSequence(seq.data(), static_cast<U32>(seq.size()), c), ZL8_STATUS_MANIFEST_MISMATCH);
}

TEST(FwPkgSequence, ManifestTooShortForItsIdentifiersDoesNotFit) {
  fwpkg::Component m = fwpkg::manifestFor(fwpkg::Ids());
  m.size = 290;  // ends inside the identifiers
  // With the manifest content switched off the component keeps its manifest signature but has no
  // full body. The answer must be a mismatch, not a too-short image, since the component itself is
  // complete.
  m.entries.clear();
  m.manifest = false;
  Bytes seq = fwpkg::sequence({m});
  EXPECT_EQ(zlCheckImageSequence(seq.data(), static_cast<U32>(seq.size()), kCtrl), ZL8_STATUS_MANIFEST_MISMATCH);
}

TEST(FwPkgSequence, SignatureLookup) {
  Bytes seq = fwpkg::sequence(fwpkg::typical());
  U32 off = 0;
  // Signatures are always four characters, so FMC needs its trailing blank.
  EXPECT_EQ(getCIOffsetForSignature(seq.data(), static_cast<U32>(seq.size()), zlSig('F', 'M', 'C', ' '), &off), 0u);
  EXPECT_EQ(off, fwpkg::componentOffset(seq, 1));
  EXPECT_EQ(getCIOffsetForSignature(seq.data(), static_cast<U32>(seq.size()), zlSig('B', 'I', 'O', 'S'), &off),
            ZL8_STATUS_SIGNATURE_NOT_FOUND);
  EXPECT_EQ(getCIOffsetForSignature(nullptr, 0, 0, &off), ZL8_STATUS_NULL_POINTER);
}

TEST(FwPkgPldm, ValidEnvelopeGivesItsHeaderLength) {
  Bytes seq = fwpkg::sequence(fwpkg::typical());
  for (fwpkg::Checksum ck : {fwpkg::Checksum::Standard, fwpkg::Checksum::Legacy}) {
    fwpkg::Pldm p = fwpkg::pldmFor(fwpkg::Ids());
    p.checksum = ck;
    Bytes pkg = fwpkg::envelope(p, seq);
    U32 h = 0;
    bool matched = false;
    ASSERT_EQ(zlWalkPldmHeader(pkg.data(), static_cast<U32>(pkg.size()), &kCtrl, &h, &matched), 0u);
    EXPECT_TRUE(matched);
    // The header length is also the offset of the first component, so it must equal what the
    // envelope added to the payload.
    EXPECT_EQ(h, pkg.size() - seq.size());
    EXPECT_EQ(zlCheckPldmChecksum(pkg.data(), h), 0u);  // the older register-1 form is accepted too
  }
  fwpkg::Pldm p = fwpkg::pldmFor(fwpkg::Ids());
  p.checksum = fwpkg::Checksum::Wrong;
  Bytes pkg = fwpkg::envelope(p, seq);
  U32 h = 0;
  // The ids and the match result are optional when only the length is wanted. The walk succeeds in
  // spite of the wrong checksum, so a caller has to run zlCheckPldmChecksum as well.
  ASSERT_EQ(zlWalkPldmHeader(pkg.data(), static_cast<U32>(pkg.size()), nullptr, &h, nullptr), 0u);
  EXPECT_EQ(zlCheckPldmChecksum(pkg.data(), h), ZL8_STATUS_PLDM_CHECKSUM);
}

TEST(FwPkgPldm, DeviceIdsMustAllBeInOneRecord) {
  const fwpkg::Ids id;
  fwpkg::Pldm p;
  // Vendor and device in one record, the subsystem ids in another.
  p.records = {{{0x0000, id.vendor}, {0x0100, id.device}}, {{0x0000, id.vendor}, {0x0101, id.subVendor}, {0x0102, id.subSystem}}};
  Bytes pkg = fwpkg::envelope(p, fwpkg::sequence(fwpkg::typical()));
  U32 h = 0;
  // Starts as true, so the expected false can only come from the walk writing it.
  bool matched = true;
  // The status speaks only for the layout; a well-formed envelope for another device still gives
  // 0, and the caller must look at matched.
  ASSERT_EQ(zlWalkPldmHeader(pkg.data(), static_cast<U32>(pkg.size()), &kCtrl, &h, &matched), 0u);
  EXPECT_FALSE(matched);
  // A first record for another device does not stop a later one fitting.
  p.records = {{{0x0000, 0x9999}, {0x0100, 1}}, fwpkg::pldmFor(id).records[0]};
  pkg = fwpkg::envelope(p, fwpkg::sequence(fwpkg::typical()));
  ASSERT_EQ(zlWalkPldmHeader(pkg.data(), static_cast<U32>(pkg.size()), &kCtrl, &h, &matched), 0u);
  EXPECT_TRUE(matched);
  // The vendor must be the first descriptor.
  p.records = {{{0x0100, id.device}, {0x0000, id.vendor}, {0x0101, id.subVendor}, {0x0102, id.subSystem}}};
  pkg = fwpkg::envelope(p, fwpkg::sequence(fwpkg::typical()));
  ASSERT_EQ(zlWalkPldmHeader(pkg.data(), static_cast<U32>(pkg.size()), &kCtrl, &h, &matched), 0u);
  EXPECT_FALSE(matched);
}

TEST(FwPkgPldm, OversizedCountsAndLengthsAreRefused) {
  const Bytes seq = fwpkg::sequence(fwpkg::typical());
  const Bytes good = fwpkg::envelope(fwpkg::pldmFor(fwpkg::Ids()), seq);
  // Finds each field from the one before it, as the version string and the record vary in length:
  // with a string of 10 bytes the device count is at 46 and the first record at 47. The downstream
  // count directly follows that record only because this envelope has a single one.
  const size_t L = good[35];
  const size_t dev = 36 + L;         // device record count
  const size_t rec = dev + 1;        // first device record
  const size_t recLen = good[rec] | (good[rec + 1] << 8);
  const size_t down = rec + recLen;  // downstream count
  const size_t comp = down + 1;      // component image count
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
  };
  // Each case makes one count or length promise more than the file or its enclosing record holds,
  // or less than the fixed part needs. The last one cuts two bytes off the end of the header,
  // where the checksum is.
  const Case cases[] = {
      {"version string length past the file", [](Bytes& b) { b.resize(60); b[35] = 200; }},
      {"device record count past the area", [&](Bytes& b) { b[dev] = 255; }},
      {"device record length past the file", [&](Bytes& b) { fwpkg::put16(b, rec, 0xFFFF); }},
      {"device record length below its fixed part", [&](Bytes& b) { fwpkg::put16(b, rec, 3); }},
      {"descriptor count past the record", [&](Bytes& b) { b[rec + 2] = 200; }},
      {"version string past the record", [&](Bytes& b) { b[rec + 8] = 250; }},
      {"downstream count past the file", [&](Bytes& b) { b[down] = 255; }},
      {"component count past the file", [&](Bytes& b) { fwpkg::put16(b, comp, 0xFFFF); }},
      {"file ends inside the header", [&](Bytes& b) { b.resize(comp + 10); }},
      {"file ends before the checksum", [&](Bytes& b) { b.resize(good.size() - seq.size() - 2); }},
  };
  for (const Case& c : cases) {
    Bytes b = good;
    c.damage(b);
    U32 h = 0;
    bool matched = false;
    // Even with ids to compare, bad lengths must surface as a status and not as a plain failed
    // match.
    EXPECT_EQ(zlWalkPldmHeader(b.data(), static_cast<U32>(b.size()), &kCtrl, &h, &matched), ZL8_STATUS_IMAGE_TOO_SHORT)
        << c.name;
  }
}

TEST(FwPkgEnv, LookupStaysInTheBlock) {
  // Four bytes come before the first entry; entries are NAME=value strings, each ended by a zero,
  // and an empty one closes the block.
  const char block[] = "\0\0\0\0A=1\0BASE_PART_NUMBER=12345\0\0";
  const U8* b = reinterpret_cast<const U8*>(block);
  ASSERT_NE(EnvGet("BASE_PART_NUMBER", b, sizeof block), nullptr);
  EXPECT_STREQ(EnvGet("BASE_PART_NUMBER", b, sizeof block), "12345");
  EXPECT_STREQ(EnvGet("A", b, sizeof block), "1");
  EXPECT_EQ(EnvGet("B", b, sizeof block), nullptr);
  // A stored name that merely begins with the one asked for is no match; the name must run right
  // up to the equals sign.
  EXPECT_EQ(EnvGet("BASE_PART", b, sizeof block), nullptr);
  // An unterminated string at the block's end is not read past it.
  const char cut[] = {0, 0, 0, 0, 'A', '=', '1'};
  EXPECT_EQ(EnvGet("A", reinterpret_cast<const U8*>(cut), sizeof cut), nullptr);
  // These four bytes are only the part before the entries, so there is nothing to search.
  EXPECT_EQ(EnvGet("A", b, 4), nullptr);
}

TEST(FwPkgEnv, DecimalConversion) {
  // Leading blanks and tabs are skipped and conversion stops at the first character that is no
  // digit, so a part number with a suffix yields its number.
  EXPECT_EQ(atoi_zl8(" \t12345-B"), 12345);
  EXPECT_EQ(atoi_zl8("-17x"), -17);
  EXPECT_EQ(atoi_zl8("+8"), 8);
  EXPECT_EQ(atoi_zl8("abc"), 0);
  // Too large a value is held at the highest 32-bit signed number instead of wrapping.
  EXPECT_EQ(atoi_zl8("99999999999999"), 0x7FFFFFFF);
}

// Package details of a file, read without a controller.
class FwPkgDetails : public ::testing::Test {
 protected:
  // Runs the details command on a file with output lists of the given sizes; 0 leaves a list out,
  // and the buffer count follows from that. The 0xEE fill keeps unwritten output from passing for
  // zeros or for a terminated string.
  U32 read(const Bytes& file, U32 list1, U32 list2) {
    out1.assign(list1, 0xEE);
    out2.assign(list2, 0xEE);
    U32 n = list2 ? 3 : list1 ? 2 : 1;
    pk = std::make_unique<libcore::Packet>(ZL8_CTRL_CMD_TYPE, ZL8_READ_COMPONENT_IMAGE_DETAILS, n);
    pk->setBuf(0, const_cast<uint8_t*>(file.data()), static_cast<U32>(file.size()), ZL8_DIR_WRITE);
    if (list1) pk->setBuf(1, out1.data(), list1, ZL8_DIR_READ);
    if (list2) pk->setBuf(2, out2.data(), list2, ZL8_DIR_READ);
    return readComponentImageDetails(pk->p());
  }
  const ZR8_ARRAY_HEADER* listHeader() const { return reinterpret_cast<const ZR8_ARRAY_HEADER*>(out1.data()); }
  // The list is an 8-byte header followed by elements of 248 bytes. Nothing checks i, so it must
  // stay below the number of elements the list has room for.
  const ZL8_FLASH_COMPONENT_INFO_T* element(U32 i) const {
    return reinterpret_cast<const ZL8_FLASH_COMPONENT_INFO_T*>(out1.data() + 8 + 248 * i);
  }
  std::vector<uint8_t> out1, out2;
  // Kept after read() so that a test can still ask for the buffer statuses; the next read()
  // replaces it and the output, and earlier element pointers must not be used after that.
  std::unique_ptr<libcore::Packet> pk;
};

TEST_F(FwPkgDetails, ManifestListsItsComponents) {
  fwpkg::Component man = fwpkg::manifestFor(fwpkg::Ids());
  // The package contains no BIOS image, yet BIOS must be listed third: with a manifest present the
  // list comes from its entries, not from the components in the file.
  man.entries.push_back({"BIOS", fwpkg::version(7, 27, 0, 0, 0, 1)});
  std::vector<fwpkg::Component> cs = fwpkg::typical();
  cs[2] = man;
  Bytes seq = fwpkg::sequence(cs);
  ASSERT_EQ(read(seq, 1024, 1024), 0u);
  EXPECT_EQ(listHeader()->availableNumberOfElements, 3);
  EXPECT_EQ(listHeader()->numberOfArrayElements, 4);  // (1024 - 8) / 248
  EXPECT_EQ(listHeader()->sizeOfEachElementInBytes, 248);
  EXPECT_STREQ(element(0)->name, "APP");
  EXPECT_STREQ(element(1)->name, "FMC");
  EXPECT_STREQ(element(2)->name, "BIOS");
  EXPECT_STREQ(element(2)->buildVersion, "BIOS version");
  EXPECT_EQ(element(2)->version.genMajor, 7);
  EXPECT_EQ(element(2)->securityVersion.w, 0x01020304u);
  const ZL8_CI_MANIFEST_DETAILS_T* d = reinterpret_cast<const ZL8_CI_MANIFEST_DETAILS_T*>(out2.data());
  EXPECT_EQ(d->packageVersionPresent, 1u);
  EXPECT_STREQ(d->packageVersionString, "52.27.0-5100");
  EXPECT_EQ(d->zl8FlashCompInfoList.arrayHeader.availableNumberOfElements, 3);
  EXPECT_EQ(pk->bufStatus(1), 7u);
  EXPECT_EQ(pk->bufStatus(2), 7u);
}

TEST_F(FwPkgDetails, SingleImageAndEnvelope) {
  fwpkg::Component bios;
  bios.sig = "BIOS";
  bios.versionText = "7.27.00.0";
  Bytes one = fwpkg::sequence({bios});
  // 256 is exactly the 8-byte header plus one element of 248, the smallest list that can hold an
  // answer.
  ASSERT_EQ(read(one, 256, 400), 0u);
  EXPECT_EQ(listHeader()->availableNumberOfElements, 1);
  EXPECT_STREQ(element(0)->name, "BIOS");
  EXPECT_STREQ(element(0)->buildVersion, "7.27.00.0");
  const ZL8_CI_MANIFEST_DETAILS_T* d = reinterpret_cast<const ZL8_CI_MANIFEST_DETAILS_T*>(out2.data());
  EXPECT_EQ(d->packageVersionPresent, 0u);
  // Without a manifest there are no package details to give, and the second list ends with another
  // status than the 7 of a filled one.
  EXPECT_EQ(pk->bufStatus(2), 2u);
  // The same inside a PLDM envelope.
  Bytes pkg = fwpkg::envelope(fwpkg::pldmFor(fwpkg::Ids()), one);
  ASSERT_EQ(read(pkg, 256, 0), 0u);
  EXPECT_STREQ(element(0)->name, "BIOS");
}

TEST_F(FwPkgDetails, RefusedFiles) {
  Bytes seq = fwpkg::sequence(fwpkg::typical());
  Bytes noSig = seq;
  // Only the first word of the header changes; the component signature at offset 16 stays intact,
  // and the file is still refused.
  fwpkg::put32(noSig, 0, 0x12345678);
  EXPECT_EQ(read(noSig, 256, 0), ZL8_STATUS_IMAGE_TOO_SHORT);
  Bytes badCrc = seq;
  badCrc[1000] ^= 1;
  EXPECT_EQ(read(badCrc, 256, 0), ZL8_STATUS_COMPONENT_CRC);
  fwpkg::Pldm p = fwpkg::pldmFor(fwpkg::Ids());
  p.checksum = fwpkg::Checksum::Wrong;
  EXPECT_EQ(read(fwpkg::envelope(p, seq), 256, 0), ZL8_STATUS_PLDM_CHECKSUM);
  Bytes stated = fwpkg::envelope(fwpkg::pldmFor(fwpkg::Ids()), seq);
  fwpkg::put16(stated, 17, 0xFFFF);  // header size field disagrees with its areas
  EXPECT_EQ(read(stated, 256, 0), ZL8_STATUS_IMAGE_TOO_SHORT);
  // 200 bytes hold the list header but not one whole element, so the request is refused although
  // the file is good.
  EXPECT_EQ(read(seq, 200, 0), ZL8_STATUS_INVALID_INPUT_PARAMETER);
  // A manifest whose entry count runs past it lists only what it holds.
  fwpkg::Component man = fwpkg::manifestFor(fwpkg::Ids());
  Bytes m = fwpkg::sequence({man});
  m[272] = 255;
  // Byte 272 is covered by the CRC, so without a fresh one the file would be refused before its
  // entries were looked at.
  fwpkg::fixCrc(m, 0);
  ASSERT_EQ(read(m, 4096, 0), 0u);
  // Entries are 32 bytes from offset 400 on: 1136 / 32 gives 35 whole ones instead of the 255
  // claimed. The output has room for only 16, so the available count is not cut to the buffer.
  EXPECT_EQ(listHeader()->availableNumberOfElements, (1536 - 400) / 32);
}

}  // namespace

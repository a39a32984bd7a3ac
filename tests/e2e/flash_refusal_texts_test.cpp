// Controller firmware packages the library refuses before sending anything,
// end to end: each refusal's text and status. A package the reading refuses
// ends the command with that text (status -1); one the download refuses
// gives "Component Image download failed -" and the text, with the
// download's status.
#include "maint_e2e.h"

#include <cstring>

#include "tests/lib/fwpkg_builder.h"

namespace {

using namespace maint_e2e;

// One table of packages, each made from a good one by a single change, is offered to a new
// simulated controller row by row. Each row must give its own text and exit code, and no image
// data may have been sent. The single change matters: with two, the earlier check would answer and
// the one under test would not be reached.
class FlashRefusalTexts : public MaintE2E {};

TEST_F(FlashRefusalTexts, EachRefusedPackageNamesItsReason)
{
    const fwpkg::Ids ids;
    const std::vector<fwpkg::Component> cs = fwpkg::typical();
    const fwpkg::Bytes good = fwpkg::sequence(cs);
    // Offset of the FMC component, the second in the sequence; the byte edits below are relative
    // to it.
    const size_t fmc = fwpkg::componentOffset(good, 1);

    fwpkg::Bytes badCrc = good;
    // Flips one bit and leaves the stored checksum alone, so the checksum is what fails.
    badCrc[fmc + 700] ^= 1;
    fwpkg::Bytes unknownKind = good;
    std::memcpy(unknownKind.data() + fmc + 16, "ABCD", 4);
    // Here the checksum is made right again after the edit. Without this the package would be
    // refused for its checksum, as in the case above, and the unknown kind would not be seen.
    fwpkg::fixCrc(unknownKind, fmc);
    fwpkg::Ids other = ids;
    // Only the device differs from the controller's identity. The same ids serve the manifest case
    // and the envelope case, which are refused with different texts.
    other.device = 0x10E3;
    std::vector<fwpkg::Component> wrongManifest = cs;
    wrongManifest[2] = fwpkg::manifestFor(other);
    fwpkg::Component signedBsp;
    signedBsp.sig = "BSP ";
    signedBsp.flags = 0x8;
    std::vector<fwpkg::Component> otherKeyBasis = cs;
    otherKeyBasis[1].flags = 1u << 4;
    fwpkg::Pldm badSum = fwpkg::pldmFor(ids);
    badSum.checksum = fwpkg::Checksum::Wrong;

    struct Case {
        const char* name;
        fwpkg::Bytes pkg;
        // The low byte becomes the exit code: 0x10000037 gives 0x37, which is 55. A refusal by the
        // reading exits with 255, which is -1 as a process status.
        unsigned status;  // 0: refused by the reading
        const char* text;
        // Has a default, so rows without a fault can leave it out. Only the last row uses it: its
        // package is good and the controller's identity cannot be read.
        Words fault = {};  // a qvsim fault the case needs
    };
    const std::vector<Case> cases = {
        {"component checksum", badCrc, 0, "Component Image checksum validation failed."},
        {"unknown component kind", unknownKind, 0x10000037,
         "Validation failed due to an unknown component image found in the firmware package."},
        {"manifest of another controller", fwpkg::sequence(wrongManifest), 0x10000036, "Image PNP ID validation failed."},
        {"no FMC", fwpkg::sequence({cs[0], cs[2]}), 0x1000003B, "FMC Image is not found in the input FW package."},
        {"signed NVDATA on an unsigned controller", fwpkg::sequence({cs[0], cs[1], cs[2], signedBsp}), 0x1000001C,
         "NVDATA Image Validation Failed"},
        {"FMC of the other device key basis", fwpkg::sequence(otherKeyBasis), 0x10000029,
         "Component Image Download failed because Incoming FMC's DeviceKeyBasis uses CDI and active FMC's "
         "DeviceKeyBasis uses DI or vice versa."},
        {"envelope for another device", fwpkg::envelope(fwpkg::pldmFor(other), good), 0x1000003A,
         "PLDM Image PNP ID validation failed."},
        {"envelope checksum", fwpkg::envelope(badSum, good), 0, "PLDM FW header checksum validation failed. "},
        {"controller identity unreadable", good, 0x10000039, "Failed to read PNP ID from the current firmware.",
         {"fault", "add", "--point", "mpi", "--value", "0x10", "--page", "2:0", "--ioc-status", "0x22", "--always"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sim({"init"}));
        if (!c.fault.empty()) {
            ASSERT_TRUE(sim(c.fault));
        }
        const std::string path = dir().file("refused.bin");
        e2e::writeFile(path, std::string(c.pkg.begin(), c.pkg.end()));
        RunResult r;
        const Json j = qvJson({"/c0", "download", "file=" + path}, &r);
        EXPECT_EQ(r.exitCode, c.status != 0 ? static_cast<int>(c.status & 0xFF) : 255) << r.out;
        // The prefix is added only for refusals by the download, and the text follows its dash
        // without a blank.
        EXPECT_EQ(description(j), std::string(c.status != 0 ? "Component Image download failed -" : "") + c.text)
            << j.dump();
        // Checked for every row, including those with a download status: these too are refused
        // before the first segment.
        EXPECT_EQ(e2e::readFile(statsFile()).find("mpi 0x06 "), std::string::npos) << "no image segment sent";
    }
}

}  // namespace

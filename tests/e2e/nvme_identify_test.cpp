// An NVMe drive's identify data end to end: its controller identify data give
// its serial number and its inquiry data on the RAID controller, whose
// firmware keeps what it read of the drive at discovery, and on the HBA
// controller, where the library reads them of the drive itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "e2e_json_cmd.h"

namespace {

using namespace e2e;

class NvmeIdentify : public JsonCommandTest {
protected:
    // The bytes of a text as the inquiry data prints them ("51 51 30 ").
    static std::string hexBytes(const std::string& text)
    {
        std::string out;
        for (unsigned char c : text) {
            char b[4];
            std::snprintf(b, sizeof b, "%02x ", c);
            out += b;
        }
        return out;
    }
};

TEST_F(NvmeIdentify, SerialNumberAndInquiryDataComeFromTheIdentifyData)
{
    // The HBA controller gets a copy of the RAID controller's NVMe drive in
    // its last slot.
    Json nvme = model("c0/e252/s10");
    ASSERT_EQ(nvme["interface"], "NVMe");
    nvme["pid"] = 3;
    nvme["slot"] = 3;
    nvme["state"] = "jbod";
    ASSERT_TRUE(sim({"set", "/controllers/1/drives/3", nvme.dump()}));

    const std::string serial = nvme["serial"];
    // Identify controller data: PCI vendor and subsystem vendor ids (0x5156,
    // little-endian), then the serial number, filled with blanks to 20 bytes.
    const std::string firstLine = "56 51 56 51 " + hexBytes(serial) + "20 20 \n";
    for (const char* drive : {"/c0/e252/s10", "/c1/e252/s3"}) {
        SCOPED_TRACE(drive);
        RunResult text = qv({drive, "show", "all"});
        EXPECT_EQ(text.exitCode, 0);
        EXPECT_NE(text.out.find("Serial Number = " + serial + "          \n"), std::string::npos) << text.out;
        EXPECT_NE(text.out.find("Inquiry Data = \n" + firstLine), std::string::npos) << text.out;

        // Behind the HBA one NVMe Identify (opcode 0x06) of the controller
        // data (CNS 1); the RAID firmware's unit information carries them.
        const std::string stats = readFile(statsFile());
        const std::string request = "mpi 0x24 ";
        size_t at = stats.find(request);
        if (std::string(drive) == "/c0/e252/s10") {
            EXPECT_EQ(at, std::string::npos) << stats;
        } else {
            ASSERT_NE(at, std::string::npos) << stats;
            EXPECT_EQ(stats.substr(stats.find(" cmd ", at), 11), " cmd 06:01\"");
            EXPECT_EQ(stats.find(request, at + 1), std::string::npos) << stats;
        }

        Json c = qvJson({drive, "show", "all"});
        const Json& detail = c["Response Data"]["Drives List"][0]["Drive Detailed Information"];
        ASSERT_TRUE(detail.contains("Serial Number")) << c.dump();
        EXPECT_EQ(detail["Serial Number"], serial + "          ");
        EXPECT_EQ(detail["Inquiry Data"].get<std::string>().substr(0, 16 * 3), firstLine.substr(0, 16 * 3));
    }
}

}  // namespace

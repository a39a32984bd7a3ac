// The drive detail report end to end: both sections, the operating
// system's drive names and the enclosure box number.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace {

using e2e::listAt;
using e2e::memberAt;
using e2e::RunResult;
using e2e::textAt;
using Json = nlohmann::json;
typedef std::vector<std::string> Words;

class DriveDetail : public e2e::JsonCommandTest {
protected:
    // Every value of `name` anywhere below `j`.
    static void collect(const Json& j, const std::string& name, std::vector<Json>* out)
    {
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (it.key() == name)
                    out->push_back(it.value());
                collect(it.value(), name, out);
            }
        } else if (j.is_array()) {
            for (const Json& e : j)
                collect(e, name, out);
        }
    }
};

TEST_F(DriveDetail, TheTableAndTheDetailSections)
{
    int rc = -1;
    Json c = qvJson({"/c0/eall/sall", "show"}, &rc);
    EXPECT_EQ(rc, 0);
    const Json& table = c["Response Data"]["Drive Information"];
    ASSERT_EQ(table.size(), 12u);
    EXPECT_EQ(table[5]["State"], "GHS");

    c = qvJson({"/c0/e252/s3", "show", "all"}, &rc);
    EXPECT_EQ(rc, 0);
    const Json& one = c["Response Data"]["Drives List"][0];
    EXPECT_TRUE(one.contains("Drive Information"));
    EXPECT_TRUE(one.contains("Drive Detailed Information"));
}

TEST_F(DriveDetail, AnExposedDriveShowsItsOperatingSystemName)
{
    int rc = -1;
    Json c = qvJson({"/c1/e252/s0", "show", "all"}, &rc);
    EXPECT_EQ(rc, 0);
    std::vector<Json> names;
    collect(c, "OS Drive Name", &names);
    // The drive's name and its unit's.
    ASSERT_EQ(names.size(), 2u) << c.dump();
    EXPECT_EQ(names[0].get<std::string>().substr(0, 4), "naa.");
    EXPECT_EQ(names[0], names[1]);

    names.clear();
    c = qvJson({"/c1/e252/s0", "show", "all", "noosdrivename"}, &rc);
    EXPECT_EQ(rc, 0);
    collect(c, "OS Drive Name", &names);
    EXPECT_TRUE(names.empty()) << c.dump();
}

// The host's name list numbers virtual drives by target id and drives by
// persistent id: a drive takes a name only from an entry of its own.
TEST_F(DriveDetail, ADriveIsNeverNamedAfterTheVirtualDriveOfItsNumber)
{
    auto namesOf = [this](const Words& path) {
        int rc = -1;
        Json c = qvJson(path, &rc);
        EXPECT_EQ(rc, 0);
        std::vector<Json> names;
        collect(c, "OS Drive Name", &names);
        return names;
    };
    // 252:0 and 252:1 are members of virtual drive 0; virtual drives 0 and 1
    // are seen by the host.
    EXPECT_EQ(namesOf({"/c0/e252/s0", "show", "all"}).size(), 0u);
    EXPECT_EQ(namesOf({"/c0/e252/s1", "show", "all"}).size(), 0u);
    ASSERT_EQ(namesOf({"/c0/v1", "show", "all"}).size(), 1u);

    // Drive 2 made a JBOD beside a new virtual drive 2.
    for (const Words& w : {Words{"/c0/v1", "del"}, Words{"/c0", "add", "vd", "r1", "drives=252:6-7"},
                           Words{"/c0", "add", "vd", "r1", "drives=252:8-9"}, Words{"/c0/e252/s2", "set", "jbod"}})
        ASSERT_EQ(qv(w).exitCode, 0) << w[0];
    ASSERT_EQ(model("c0/e252/s2")["pid"], 2);
    const std::vector<Json> vd2 = namesOf({"/c0/v2", "show", "all"});
    const std::vector<Json> jbod = namesOf({"/c0/e252/s2", "show", "all"});
    ASSERT_EQ(vd2.size(), 1u);
    ASSERT_EQ(jbod.size(), 2u);  // the drive's and its unit's
    EXPECT_EQ(jbod[0], jbod[1]);
    EXPECT_NE(jbod[0], vd2[0]);
    EXPECT_EQ(jbod[0].get<std::string>().substr(0, 4), "naa.");
    for (const char* v : {"/c0/v0", "/c0/v1"})
        for (const Json& n : namesOf({v, "show", "all"}))
            EXPECT_NE(n, jbod[0]) << v;
}

TEST_F(DriveDetail, TheBoxNumberOnlyOnControllersOfItsOem)
{
    ASSERT_TRUE(sim({"init", "--fixture", "enclosures"}));
    int rc = -1;
    std::vector<Json> boxes;
    collect(qvJson({"/c0/e252/sall", "show", "all"}, &rc), "Box", &boxes);
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(sim({"set", "c0/identity/oem", "3"}));
    Json c = qvJson({"/c0/e252/sall", "show", "all"}, &rc);
    EXPECT_EQ(rc, 0);
    collect(c, "Box", &boxes);
    ASSERT_FALSE(boxes.empty()) << c.dump();
    for (const Json& b : boxes)
        EXPECT_EQ(b, 7);
}

// The capability, security and status members of the detail report, each by
// its name and exact value, in both forms (fixture "drive-flags"): 252:0
// sets every bit, 252:1 reports every bit clear, 252:2 reports none of them
// (no member), 252:3 is a SATA drive that is not self-encrypting, 252:4 and
// 252:5 NVMe drives of the transfer formats none and PRP, 252:6 sets every
// other bit of each record.
TEST_F(DriveDetail, CapabilitySecurityAndStatusMembersOfEachBit)
{
    ASSERT_TRUE(sim({"init", "--fixture", "drive-flags"}));
    const char* const absent = nullptr;
    struct Row {
        int slot;
        const char* name;
        const char* value;  // null: no member
    };
    std::vector<Row> rows;
    // The members that read "Yes" for a bit set and "No" for one clear, with
    // the value 252:6 shows.
    const struct {
        const char* name;
        const char* alternate;
    } yesNo[] = {
        {"ISE Capable", "Yes"},
        {"Unmap Capable for Single Drive RAID 0 VDs", "No"},
        {"Unmap Capable for RAID 0 VDs", "Yes"},
        {"Unmap Capable for RAID 1 VDs", "No"},
        {"Unmap Capable for RAID 5/6 VDs", "Yes"},
        {"Unmap Capable", "No"},
        {"Writesame Unmap Capable for Single Drive RAID 0 VDs", "No"},
        {"Writesame Unmap Capable for RAID 0 VDs", "Yes"},
        {"Writesame Unmap Capable for RAID 1 VDs", "No"},
        {"Writesame Unmap Capable for RAID 5/6 VDs", "Yes"},
        {"Writesame Unmap Capable", "Yes"},
        {"T10 Rebuild Assist", "No"},
        {"Needs EKM Attention", "Yes"},
        {"Secured By EKM", "No"},
        {"Makers Authority Enabled", "No"},
        {"Drive Firmware download Locked", "Yes"},
        {"Drive Authority Locked out", "Yes"},
        {"Wide Port Capable", "Yes"},
        {"ATA Security Enabled", "No"},
        {"Drive Ready for Firmware Update", "No"},
        {"Drive media format is corrupt", "Yes"},
        {"AU Ctrl Func Association", "Yes"},
    };
    for (const auto& m : yesNo) {
        rows.push_back({0, m.name, "Yes"});
        rows.push_back({1, m.name, "No"});
        rows.push_back({2, m.name, absent});
        rows.push_back({6, m.name, m.alternate});
    }
    const Row others[] = {
        {0, "SED Capable", "Yes"},
        {1, "SED Capable", "Yes(Unsupported)"},
        {2, "SED Capable", absent},
        {3, "SED Capable", "No"},
        {6, "SED Capable", "Yes"},
        {0, "Certified", "No"},
        {1, "Certified", "Yes"},
        {0, "Supported Data Format", "None"},
        {1, "Supported Data Format", absent},
        {4, "Supported Data Format", ""},
        {5, "Supported Data Format", "PRP"},
        // From the drive's interface, on a controller that reports the
        // T10 power conditions.
        {2, "T10 Power Mode", "Yes"},
        {3, "T10 Power Mode", "No"},
    };
    rows.insert(rows.end(), std::begin(others), std::end(others));

    // Text: each drive's detail section, "name = value" lines up to its
    // path information.
    RunResult text = qv({"/c0/eall/sall", "show", "all"});
    ASSERT_EQ(text.exitCode, 0) << text.out;
    std::map<int, std::map<std::string, std::string>> textRows;
    for (int slot = 0; slot < 7; ++slot) {
        const std::string head = "Drive /c0/e252/s" + std::to_string(slot) + " - Detailed Information :\n";
        const size_t from = text.out.find(head);
        ASSERT_NE(from, std::string::npos) << head;
        const size_t to = text.out.find("Path Information :", from);
        std::istringstream in(text.out.substr(from + head.size(), to - from - head.size()));
        for (std::string line; std::getline(in, line);) {
            const size_t eq = line.find(" = ");
            if (eq != std::string::npos)
                textRows[slot][line.substr(0, eq)] = line.substr(eq + 3);
        }
        ASSERT_GT(textRows[slot].size(), 5u) << slot;
    }
    // JSON: each drive's detail object, found by its place.
    int rc = -1;
    const Json all = qvJson({"/c0/eall/sall", "show", "all"}, &rc);
    ASSERT_EQ(rc, 0);
    std::map<int, Json> jsonRows;
    for (const Json& d : listAt(all, {"Response Data", "Drives List"})) {
        const std::string place = textAt(d, {"Drive Information", "EID:Slt"});
        jsonRows[std::stoi(place.substr(place.find(':') + 1))] = memberAt(d, {"Drive Detailed Information"});
    }
    ASSERT_EQ(jsonRows.size(), 7u);

    for (const Row& r : rows) {
        SCOPED_TRACE("252:" + std::to_string(r.slot) + " " + r.name);
        const std::map<std::string, std::string>& t = textRows[r.slot];
        const Json& j = jsonRows[r.slot];
        if (!r.value) {
            EXPECT_EQ(t.count(r.name), 0u);
            EXPECT_FALSE(j.contains(r.name));
            continue;
        }
        ASSERT_EQ(t.count(r.name), 1u);
        EXPECT_EQ(t.at(r.name), r.value);
        ASSERT_TRUE(j.contains(r.name)) << j.dump();
        EXPECT_EQ(j[r.name], r.value);
    }
}

}  // namespace

// The physical sector size is the logical one times 2 to the power the drive
// reports: a 512-byte drive and a 512e drive (eight logical blocks per
// physical one), on the RAID controller (from the firmware's unit record)
// and on the HBA (from the library's own READ CAPACITY (16)).
TEST_F(DriveDetail, PhysicalSectorSizeOfA512AndA512eDriveOnBothPersonalities)
{
    const struct {
        const char* drive;
        int ratio;
        const char* physical;
    } cases[] = {{"/c0/e252/s0", 0, "512B"}, {"/c1/e252/s0", 0, "512B"}, {"/c0/e252/s0", 3, "4 KB"},
                 {"/c1/e252/s0", 3, "4 KB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.drive) + " " + c.physical);
        ASSERT_TRUE(sim({"init"}));
        const std::string path = std::string(c.drive).substr(1) + "/emulatedRatio";
        ASSERT_TRUE(sim({"set", path, std::to_string(c.ratio), "--new"}));
        RunResult text = qv({c.drive, "show", "all"});
        EXPECT_EQ(text.exitCode, 0);
        EXPECT_NE(text.out.find("Logical Sector Size = 512B\nPhysical Sector Size = " + std::string(c.physical) + "\n"),
                  std::string::npos)
            << text.out;
        Json j = qvJson({c.drive, "show", "all"});
        std::vector<Json> found;
        collect(j, "Physical Sector Size", &found);
        ASSERT_FALSE(found.empty()) << j.dump();
        for (const Json& f : found)
            EXPECT_EQ(f, c.physical);
    }
}

// A drive value the drive did not give because its inquiry failed is left
// out with the note that a SCSI command failed, never without a word: a
// target list that stays busy, and one the driver never answered, leave the
// SAS drives without serial and firmware release numbers; SATA and NVMe
// drives keep the serial of their identify data, padded to its width.
TEST_F(DriveDetail, ASerialNumberLeftOutForAFailedInquiryIsNoted)
{
    const std::string note = "Some drive properties might not be available because a SCSI command has failed.";
    struct Case {
        const char* fault;  // null: none
        const char* value;
    };
    for (const Case& c : {Case{nullptr, nullptr}, Case{"--driver-status", "0x0BAD0004"},
                          Case{"--invoke-failure", "0x0BAD0001"}}) {
        const std::string what = c.fault ? c.fault : "no fault";
        ASSERT_TRUE(sim({"init"}));
        if (c.fault) {
            ASSERT_TRUE(
                sim({"fault", "add", "--point", "callback", "--value", "0x18", "--controller", "0", c.fault, c.value,
                     "--always"}));
        }
        int rc = -1;
        const Json ctrl = qvJson({"/c0/eall/sall", "show", "all"}, &rc);
        EXPECT_EQ(rc, 0) << what;
        EXPECT_EQ(ctrl["Command Status"]["Description"],
                  c.fault ? note : std::string("Show Drive Information Succeeded."))
            << what;
        unsigned sas = 0, padded = 0;
        for (const Json& d : ctrl["Response Data"]["Drives List"]) {
            const Json& detail = d["Drive Detailed Information"];
            const std::string intf = d["Drive Information"]["Intf"];
            if (intf == "SAS") {
                ++sas;
                EXPECT_EQ(detail.contains("Serial Number"), c.fault == nullptr) << what << detail.dump();
                EXPECT_EQ(detail.contains("Firmware Release Number"), c.fault == nullptr) << what;
            } else {
                ASSERT_TRUE(detail.contains("Serial Number")) << what << detail.dump();
                const std::string serial = detail["Serial Number"];
                if (!serial.empty() && serial.back() == ' ')
                    ++padded;
            }
        }
        EXPECT_EQ(sas, 6u) << what;
        if (c.fault) {
            EXPECT_GT(padded, 0u) << what;
        }
    }
}

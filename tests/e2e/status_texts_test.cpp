// Status texts end to end: the firmware's extended statuses, the IOC
// statuses and the IOC log information of a refused command, each shown by
// the command that the controller refused, with the status as exit code.
// Each table is walked: every code of it once, with the text of its row as
// the tool names its objects; a sample of rows, and codes no row has, are
// checked by their literal texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "e2e_json_cmd.h"
#include "libmods/KelError/StatusTables.h"

namespace {

using namespace e2e;
using Json = nlohmann::json;

struct Row {
    unsigned code;
    std::string text;
};

// The refused command: a drive made JBOD (firmware command 0x02030100).
const std::vector<std::string> kCommand = {"/c0/e252/s7", "set", "jbod"};
constexpr unsigned kSetDriveState = 0x02030100;

// A table's text as the tool shows it: its object names in place of the
// placeholders.
std::string named(std::string text)
{
    const std::pair<const char*, const char*> names[] = {{"[STR_PD_OBJ]", "PD"},
                                                         {"[STR_VD_DET_OBJ]", "Virtual Drive"},
                                                         {"[STR_CTRL_OBJ]", "Controller"},
                                                         {"[STR_DG_OBJ]", "Drive Group"},
                                                         {"[STR_JBOD_OBJ]", "JBOD"}};
    for (const auto& n : names)
        for (size_t at; (at = text.find(n.first)) != std::string::npos;)
            text.replace(at, std::strlen(n.first), n.second);
    return text;
}

// Every row of `table` before its end row but code 0 (no status), with the
// text the tool shows for it; each code has one row.
std::vector<Row> walk(const ERROR_CODE_TO_DESCRIPTION_MAPS* table, const std::string& before = "")
{
    std::vector<Row> rows;
    std::set<int> codes;
    for (unsigned i = 0; i < errorTableRows(table); ++i) {
        const ERROR_CODE_TO_DESCRIPTION_MAPS& r = table[i];
        EXPECT_TRUE(codes.insert(r.enumValue).second) << "code " << r.enumValue << " has a second row, never shown";
        EXPECT_NE(r.description[0], '\0') << "code " << r.enumValue << " has no text";
        EXPECT_STREQ(lookupErrorDescription(table, r.enumValue), r.description) << "code " << r.enumValue;
        if (r.enumValue != 0)
            rows.push_back({static_cast<unsigned>(r.enumValue), named(before + r.description)});
    }
    EXPECT_GT(rows.size(), 40u) << "a table of the firmware's statuses";
    return rows;
}

class StatusTexts : public JsonCommandTest {
protected:
    // Runs the command once per row, each refused by the fault `action`
    // makes of the row's code, and checks the detailed status line (error
    // type, status, the row's text) and the exit code.
    void check(const std::vector<Row>& rows, const char* type, Json (*action)(unsigned),
               unsigned (*status)(unsigned))
    {
        ASSERT_FALSE(rows.empty());
        Json faults = Json::array();
        for (size_t i = 0; i < rows.size(); ++i)
            faults.push_back({{"id", i + 1},
                              {"match", {{"point", "opcode"}, {"value", kSetDriveState}}},
                              {"action", action(rows[i].code)},
                              {"remaining", 1}});
        ASSERT_TRUE(sim({"set", "/faults", faults.dump()}));
        for (const Row& row : rows) {
            SCOPED_TRACE(row.text);
            const unsigned code = status(row.code);
            RunResult r = qv(kCommand);
            const int low = static_cast<int>(code & 0xFF);
            EXPECT_EQ(r.exitCode, low != 0 ? low : 255);
            char hex[16], head[64];
            std::snprintf(hex, sizeof hex, "0x%X", code);
            std::snprintf(head, sizeof head, " Failed %-7s %5s ", type, hex);
            EXPECT_NE(unescape(r.out).find(head + row.text + " \n"), std::string::npos) << r.out;
        }
    }
};

Json extAction(unsigned ext) { return Json{{"fwStatus", 3}, {"ext", {0xFFFF0000u | ext, 0}}}; }
unsigned extStatus(unsigned ext) { return ext; }

// A hardware error that names no drive shows the text of its extended
// status, which becomes the command's status.
TEST_F(StatusTexts, ExtendedStatuses)
{
    const std::vector<Row> sample = {
        {1, "No data"},
        {11, "The requested operation is not possible because the PD is not security capable."},
        {22, "The requested operation is not possible because the Controller has data in cache for offline or missing Virtual Drive."},
        {38, "The requested operation is not possible because more than one Virtual Drive is present in the Drive Group."},
        {45, "The request failed because maximum allowed LDs are already configured"},
        {52, "The requested operation is supported only in supervisor function."},
        {66, "The requested operation is not supported when any secured JBOD exists."},
        {53, " extended status  53 "},  // no row: its number, as the blanks around it stand
    };
    check(sample, "DCMD", extAction, extStatus);
    check(walk(fw_zr8_dcmd_stat_ext_maps), "DCMD", extAction, extStatus);
}

Json iocAction(unsigned ioc) { return Json{{"iocStatus", ioc}}; }
unsigned iocStatus(unsigned ioc) { return ioc; }

TEST_F(StatusTexts, IocStatuses)
{
    const std::vector<Row> sample = {
        {0x1, "IOC Status: The Function code field is not supported by the IOC"},
        {0x64, "IOC Status: The target cannot communicate to the Initiator of this I/O"},
        {0x65, "IOC Status: The target cannot communicate to the Initiator of this I/O"},
        {0xB4, "IOC Status: The Component Image activation containing a Public Key update failed due to insufficient I/O Unit eFUSE"},
        {0xB3, "IOC Status: The Component Image is unable to be updated due to a pending Public Key update"},
        {0xF00, "IOC Status: The specified queue identifier is not valid"},  // exits 255
        {0xF04, "IOC Status: The queue is not able to be deleted"},
        {0x99, "The error returned is 153 "},  // no row: its number
    };
    check(sample, "IOC", iocAction, iocStatus);
    check(walk(mpi3_iocstatus_maps), "IOC", iocAction, iocStatus);
}

Json logAction(unsigned log) { return Json{{"iocStatus", 0x8004}, {"iocLogInfo", 0x30000000u | log}}; }
unsigned logStatus(unsigned) { return 4u; }

// With log information flagged (bit 15) and of type 3, the log word's text
// follows the IOC status's; a drive's row holds at most 255 characters of
// the message.
TEST_F(StatusTexts, IocLogInformation)
{
    const std::string ioc = "IOC Status: An internal IOC hardware problem exists or a processing error has occurred";
    const std::vector<Row> sample = {
        {0x10403, ioc + ". Activation validation - The update is not allowed as the chip revision is insufficient for use with the new FW"},
        {0x10418, ioc + ". Failure to update firwmare signature at end of download"},
        {0x1044F, (ioc + ". Activation validation - The update is not allowed as LD Erase is in progress and the new FW does not have fixes for resuming the LD Erase and also new FW may not be able to resume it properly.").substr(0, 255)},
        {0x10402, ioc + ". Activation validation - The update is not allowed as OCE is in progress and the new FW does not support OCE."},
        {0x103F6, ioc + ". Activation validation - The update is not allowed: There is at least one secured dedicated hotspare."},
        {0x10999, ioc + " IOCLogInfo:0x30010999"},  // no row
    };
    check(sample, "IOC", logAction, logStatus);
    std::vector<Row> rows = walk(mpi3_iocloginfo_status_maps, ioc + ". ");
    for (Row& r : rows)
        r.text = r.text.substr(0, 255);
    check(rows, "IOC", logAction, logStatus);
}

// An answer "OK with information" whose extended status is a failure: the
// status's text, then the line of the answer's reason code.
TEST_F(StatusTexts, ReasonCodeLines)
{
    const std::string noForeign = "Could not find any foreign configuration. ";
    std::vector<Row> rows = {
        {2, "because a security key activation is pending."},
        {3, "because a drive mode page has been modified."},
        {6, "due to a virtual drive unmap property change."},
        {7, "due to a virtual drive initialization operation is in progress on this drive group."},
        {10, "Some information could not be retrieved from the drive. Check the power state and retry."},
        {12, "due to the profile change."},
        {13, "due to the smart poll parameter change."},
    };
    for (Row& r : rows)
        r.text = noForeign + r.text;
    check(
        rows, "DCMD", [](unsigned reason) { return Json{{"fwStatus", 1}, {"ext", {5u | (reason << 16), 0}}}; },
        [](unsigned) { return 5u; });
}

}  // namespace

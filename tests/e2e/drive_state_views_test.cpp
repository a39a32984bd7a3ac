// Every drive state through the real tool: each row reaches one state with
// quorvex2 or qvsim, then checks every view of the drive (the drive list,
// the drive's detail, the controller report's topology, drive list, missing
// drives, virtual-drive list and progress sections, and the detail of the
// virtual drive on its array), in text and J, against the simulator's state.
// Last, the monitor's filter of docs/commands.md finds a failed and an
// offline drive in the J answer of /call/eall/sall show.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;
typedef std::vector<std::string> Words;

// Where the drive stands in the topology of its drive group.
enum class Topo { None, Row, Spare, Missing };

struct StateRow {
    const char* name;
    const char* fixture;
    std::vector<Words> steps;  // quorvex2 commands; a first word "qvsim" runs qvsim
    std::string drive;         // enclosure:slot
    const char* modelState;    // the simulator's state of the drive
    const char* state;         // "State" of the drive's rows
    const char* status;        // "Status" of the drive's rows and units
    const char* dg;            // "DG" of the drive's rows
    int vd;                    // target id of the virtual drive on its array, -1 for none
    const char* vdState;       // that virtual drive's state text
    Topo topo;
    const char* operation;  // the drive's row of the progress section, "" for none
    const char* locked;     // "Yes", "No" or null: the unit's "Locked" property
};

const StateRow kRows[] = {
    {"online", "default", {}, "252:0", "online", "Conf", "Online", "0", 0, "Optl", Topo::Row, "", nullptr},
    {"offline", "default", {{"/c0/e252/s5", "delete", "hotspare"}, {"/c0/e252/s0", "set", "offline"}},
     "252:0", "offline", "Conf", "Offline", "0", 0, "Dgrd", Topo::Row, "", nullptr},
    // A drive failing by itself, as the firmware sees it.
    {"failed", "default", {{"/c0/e252/s5", "delete", "hotspare"}, {"qvsim", "set", "c0/e252/s4/state", "failed"}},
     "252:4", "failed", "Conf", "Failed", "1", 1, "Dgrd", Topo::Row, "", nullptr},
    {"missing", "default",
     {{"/c0/e252/s5", "delete", "hotspare"}, {"/c0/e252/s3", "set", "offline"}, {"/c0/e252/s3", "set", "missing"}},
     "252:3", "missing", "Conf", "Missing", "-", 1, "Dgrd", Topo::Missing, "", nullptr},
    // The global spare takes the offline member's row and rebuilds it.
    {"rebuilding spare", "default", {{"/c0/e252/s3", "set", "offline"}, {"qvsim", "clock", "advance", "30m"}},
     "252:5", "rebuild", "Conf", "Rebuild", "1", 1, "Dgrd", Topo::Row, "Rebuild", nullptr},
    // The member whose row the spare took has left the configuration.
    {"member replaced by a rebuilding spare", "default",
     {{"/c0/e252/s3", "set", "offline"}, {"qvsim", "clock", "advance", "30m"}}, "252:3", "ugood", "UConf",
     "Good", "-", -1, "", Topo::None, "", nullptr},
    // A member put into the rebuild state by hand rebuilds on the clock.
    {"rebuilding member", "default", {{"qvsim", "set", "c0/e252/s4/state", "rebuild"}}, "252:4", "rebuild", "Conf",
     "Rebuild", "1", 1, "Dgrd", Topo::Row, "Rebuild", nullptr},
    {"rebuilt spare", "default", {{"/c0/e252/s3", "set", "offline"}, {"qvsim", "clock", "advance", "6h"}},
     "252:5", "online", "Conf", "Online", "1", 1, "Optl", Topo::Row, "", nullptr},
    {"member after the rebuild", "default", {{"/c0/e252/s3", "set", "failed"}, {"qvsim", "clock", "advance", "6h"}},
     "252:3", "ubad", "UConf", "Bad", "-", -1, "", Topo::None, "", nullptr},
    // The spare copies drive 0, which keeps its row until the copy is done;
    // the copy shows in drive 0's group all the same.
    {"copyback", "default", {{"/c0/e252/s0", "start", "replacedrive", "target=252:5"}}, "252:5", "copyback", "Conf",
     "Replace", "0", -1, "", Topo::None, "Replace Drive", nullptr},
    {"copyback source", "default", {{"/c0/e252/s0", "start", "replacedrive", "target=252:5"}}, "252:0", "online",
     "Conf", "Online", "0", 0, "Optl", Topo::Row, "", nullptr},
    {"unconfigured bad", "default", {{"/c0/e252/s6", "set", "bad"}}, "252:6", "ubad", "UConf", "Bad", "-", -1, "",
     Topo::None, "", nullptr},
    {"jbod", "default", {{"/c0/e252/s7", "set", "jbod"}}, "252:7", "jbod", "JBOD", "Good", "-", -1, "", Topo::None,
     "", nullptr},
    {"unusable", "default", {{"qvsim", "set", "c0/e252/s8/state", "unusable"}}, "252:8", "unusable", "Unusbl",
     "Unusable", "-", -1, "", Topo::None, "", nullptr},
    {"global spare", "default", {}, "252:5", "hotspare", "GHS", "Good", "", -1, "", Topo::None, "", nullptr},
    {"dedicated spare", "default",
     {{"/c0/e252/s5", "delete", "hotspare"}, {"/c0/e252/s5", "add", "hotspare", "DGs=1"}}, "252:5", "hotspare",
     "DHS", "Good", "1", 1, "Optl", Topo::Spare, "", nullptr},
    {"foreign", "foreign-keys", {}, "252:0", "ugood", "UConf", "Good", "F", -1, "", Topo::None, "", "No"},
    {"locked foreign", "foreign-keys", {}, "252:2", "ugood", "UConf", "Good", "F", -1, "", Topo::None, "", "Yes"},
};

class DriveStateViews : public e2e::JsonCommandTest {
protected:
    void SetUp() override {}

    // A cell as the J answer holds it: numbers by their decimal text.
    static std::string cell(const Json& v)
    {
        if (v.is_string())
            return v.get<std::string>();
        return v.is_number_integer() ? std::to_string(v.get<long long>()) : v.dump();
    }

    // The rows of `table` whose `key` is `value`.
    static std::vector<Json> rowsWhere(const Json& table, const char* key, const std::string& value)
    {
        std::vector<Json> out;
        if (table.is_array())
            for (const Json& r : table)
                if (r.contains(key) && cell(r[key]) == value)
                    out.push_back(r);
        return out;
    }

    // Whether a line of `text` matches `pattern`.
    static bool hasLine(const std::string& text, const std::string& pattern)
    {
        const std::regex re(pattern);
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line))
            if (std::regex_search(line, re))
                return true;
        return false;
    }

    // A text table's line of the drive: the enclosure and slot, the
    // persistent id, its state, status and drive group in the cells that
    // follow (an empty drive group leaves only blanks).
    static std::string summaryLine(const StateRow& k, int pid)
    {
        return "^" + k.drive + "\\s+" + std::to_string(pid) + "\\s+" + k.state + "\\s+" + k.status + "\\s+" +
               (std::string(k.dg).empty() ? "" : std::string(k.dg) + "\\s+") + "[0-9.]+ [KMGT]i?B ";
    }

    void reach(const StateRow& k)
    {
        ASSERT_TRUE(sim({"init", "--fixture", k.fixture}));
        for (const Words& w : k.steps) {
            if (w[0] == "qvsim") {
                ASSERT_TRUE(sim(Words(w.begin() + 1, w.end())));
                continue;
            }
            int rc = -1;
            Json c = qvJson(w, &rc);
            ASSERT_EQ(rc, 0) << w[0] << " " << w[1] << ": " << c.dump();
        }
    }

    // The drive's summary row in the J answer's `table`, checked against the
    // row's texts; its persistent id.
    int checkSummary(const StateRow& k, const Json& table, const char* view)
    {
        SCOPED_TRACE(view);
        // The drive detail holds its one row as an object.
        const std::vector<Json> found = rowsWhere(table.is_object() ? Json::array({table}) : table, "EID:Slt", k.drive);
        EXPECT_EQ(found.size(), 1u) << table.dump();
        if (found.size() != 1)
            return -1;
        EXPECT_EQ(cell(found[0]["State"]), k.state);
        EXPECT_EQ(cell(found[0]["Status"]), k.status);
        EXPECT_EQ(cell(found[0]["DG"]), k.dg);
        return found[0]["PID"].is_number() ? found[0]["PID"].get<int>() : -1;
    }

    void checkDriveViews(const StateRow& k)
    {
        const std::string encl = k.drive.substr(0, k.drive.find(':'));
        const std::string slot = k.drive.substr(k.drive.find(':') + 1);
        const std::string path = "/c0/e" + encl + "/s" + slot;
        // The drive list; the model as that command left it (a command
        // settles what the clock finished).
        Json list = qvJson({"/c0/eall/sall", "show"});
        EXPECT_EQ(model("c0/e" + encl + "/s" + slot)["state"], std::string(k.modelState));
        const int pid = checkSummary(k, list["Response Data"]["Drive Information"], "drive list J");
        const std::vector<Json> units = rowsWhere(list["Response Data"]["LU/NS Information"], "PID", std::to_string(pid));
        ASSERT_EQ(units.size(), 1u);
        EXPECT_EQ(units[0]["Status"], k.status);
        RunResult text = qv({"/c0/eall/sall", "show"});
        EXPECT_TRUE(hasLine(text.out, summaryLine(k, pid))) << text.out;

        // The drive's detail.
        Json detail = qvJson({path, "show", "all"});
        Json drive = detail["Response Data"]["Drives List"][0];
        checkSummary(k, drive["Drive Information"], "drive detail J");
        EXPECT_EQ(drive["LU/NS Information"][0]["Status"], k.status);
        text = qv({path, "show", "all"});
        EXPECT_TRUE(hasLine(text.out, summaryLine(k, pid))) << text.out;
        EXPECT_TRUE(hasLine(text.out, "^\\s*" + std::to_string(pid) + " \\S+\\s+0 " + k.status + " ")) << text.out;
        if (k.locked) {
            EXPECT_TRUE(hasLine(text.out, std::string("^Locked = ") + k.locked + "$")) << text.out;
            EXPECT_EQ(drive["Drive Detailed Information"]["LU/NS 0/- Properties"]["Locked"], k.locked);
        }
    }

    void checkControllerReport(const StateRow& k, int pid)
    {
        Json all = qvJson({"/c0", "show", "all"});
        Json data = all["Response Data"];
        RunResult text = qv({"/c0", "show", "all"});
        checkSummary(k, data["PD LIST"], "controller report drive list J");

        // Topology.
        const std::vector<Json> topo = rowsWhere(data["TOPOLOGY"], "EID:Slot", k.drive);
        const std::string id = std::to_string(pid);
        switch (k.topo) {
        case Topo::None:
            EXPECT_TRUE(topo.empty()) << data["TOPOLOGY"].dump();
            break;
        case Topo::Row:
        case Topo::Spare: {
            ASSERT_EQ(topo.size(), 1u) << data["TOPOLOGY"].dump();
            const char* bt = *k.operation ? "Y" : "N";
            EXPECT_EQ(topo[0]["Type"], "DRIVE");
            EXPECT_EQ(topo[0]["State"], k.state);
            EXPECT_EQ(topo[0]["Status"], k.status);
            EXPECT_EQ(cell(topo[0]["DG"]), k.dg);
            EXPECT_EQ(topo[0]["BT"], k.topo == Topo::Spare ? "-" : bt);
            EXPECT_EQ(topo[0]["Row"].is_number(), k.topo == Topo::Row);
            EXPECT_TRUE(hasLine(text.out, "\\s" + k.drive + "\\s+" + id + "\\s+DRIVE\\s+" + k.state + "\\s+" +
                                              k.status + "\\s+" + (k.topo == Topo::Spare ? "-" : bt) + "\\s"))
                << text.out;
            break;
        }
        case Topo::Missing:
            ASSERT_EQ(topo.size(), 1u) << data["TOPOLOGY"].dump();
            EXPECT_EQ(topo[0]["State"], "Msng");
            EXPECT_EQ(topo[0]["Status"], "-");
            EXPECT_EQ(topo[0]["PID"], "-");
            EXPECT_TRUE(hasLine(text.out, "\\s" + k.drive + "\\s+-\\s+DRIVE\\s+Msng\\s+-\\s+-\\s+-\\s")) << text.out;
            break;
        }

        // Missing drives: the position of the missing member, by its
        // topology row.
        if (k.topo == Topo::Missing) {
            ASSERT_TRUE(data.contains("Missing Drives")) << data.dump();
            ASSERT_EQ(data["Missing Drives"].size(), 1u);
            EXPECT_EQ(data["Missing Drives"][0]["DG"], topo[0]["DG"]);
            EXPECT_EQ(data["Missing Drives"][0]["Span"], topo[0]["Span"]);
            EXPECT_EQ(data["Missing Drives"][0]["Row"], topo[0]["Row"]);
            EXPECT_TRUE(hasLine(text.out, "^Missing Drives Count = 1$")) << text.out;
        } else {
            EXPECT_FALSE(data.contains("Missing Drives")) << data["Missing Drives"].dump();
        }

        // The virtual drive on the drive's array.
        if (k.vd >= 0) {
            const std::string target = "/" + std::to_string(k.vd);
            std::vector<Json> vds;
            for (const Json& r : data["VD LIST"])
                if (cell(r["DG/VD"]).size() > target.size() &&
                    cell(r["DG/VD"]).compare(cell(r["DG/VD"]).size() - target.size(), target.size(), target) == 0)
                    vds.push_back(r);
            ASSERT_EQ(vds.size(), 1u) << data["VD LIST"].dump();
            EXPECT_EQ(vds[0]["State"], k.vdState);
            EXPECT_TRUE(hasLine(text.out, "^\\d+" + target + "\\s+RAID\\d+\\s+" + k.vdState + "\\s")) << text.out;
        }

        // Progress.
        const Json prog = data.value("PD Operations Progress Information", Json::array());
        const std::vector<Json> running = rowsWhere(prog, "EID:Slt", k.drive);
        if (*k.operation) {
            ASSERT_EQ(running.size(), 1u) << data.dump();
            EXPECT_EQ(running[0]["Operation"], k.operation);
            EXPECT_EQ(running[0]["Status"], "In progress");
            EXPECT_TRUE(hasLine(text.out, "^" + k.drive + "\\s+" + id + " " + k.operation + "\\s+\\d+\\s+In progress"))
                << text.out;
        } else {
            EXPECT_TRUE(running.empty()) << prog.dump();
        }
    }

    void checkVirtualDrive(const StateRow& k)
    {
        if (k.vd < 0)
            return;
        const std::string path = "/c0/v" + std::to_string(k.vd);
        Json vd = qvJson({path, "show", "all"});
        Json v = vd["Response Data"]["Virtual Drives"][0];
        EXPECT_EQ(v["VD Info"]["State"], k.vdState);
        RunResult text = qv({path, "show", "all"});
        // A member whose drive is missing has no row among the drives of
        // the virtual drive.
        if (k.topo == Topo::Row) {
            const int pid = checkSummary(k, v["PDs"], "PDs J");
            EXPECT_TRUE(hasLine(text.out, summaryLine(k, pid))) << text.out;
        } else {
            EXPECT_TRUE(rowsWhere(v["PDs"], "EID:Slt", k.drive).empty()) << v["PDs"].dump();
            EXPECT_FALSE(hasLine(text.out, "^" + k.drive + "\\s")) << text.out;
        }
    }
};

TEST_F(DriveStateViews, EveryViewShowsTheSimulatorsState)
{
    for (const StateRow& k : kRows) {
        SCOPED_TRACE(k.name);
        reach(k);
        if (HasFatalFailure())
            return;
        checkDriveViews(k);
        Json list = qvJson({"/c0/eall/sall", "show"});
        const std::vector<Json> row = rowsWhere(list["Response Data"]["Drive Information"], "EID:Slt", k.drive);
        const int pid = row.size() == 1 ? row[0]["PID"].get<int>() : -1;
        checkControllerReport(k, pid);
        checkVirtualDrive(k);
    }
}

// A member the configuration lists without a drive (fixture
// "config-mixed": 252:3 of target 3's array) shows as its Msng row and
// nowhere as a drive of id 65535 and an all-ones size.
TEST_F(DriveStateViews, AMemberWithoutADriveIsNoDriveOfItsOwn)
{
    ASSERT_TRUE(sim({"init", "--fixture", "config-mixed"}));
    const Words commands[] = {{"/c0/d2", "show"}, {"/c0/dall", "show", "all"}, {"/c0", "show", "all"},
                              {"/c0/v3", "show", "all"}, {"/c0/eall/sall", "show"}};
    for (const Words& w : commands) {
        for (bool j : {false, true}) {
            Words words = w;
            if (j)
                words.push_back("J");
            RunResult r = qv(words);
            SCOPED_TRACE(w[0] + (j ? " J" : ""));
            EXPECT_EQ(r.exitCode, 0) << r.out;
            EXPECT_EQ(r.out.find("65535"), std::string::npos) << r.out;
            EXPECT_FALSE(hasLine(r.out, "[0-9] EB")) << r.out;
        }
    }
    Json dg = qvJson({"/c0/d2", "show"});
    const std::vector<Json> msng = rowsWhere(dg["Response Data"]["TOPOLOGY"], "EID:Slot", "252:3");
    ASSERT_EQ(msng.size(), 1u) << dg.dump();
    EXPECT_EQ(msng[0]["State"], "Msng");
    EXPECT_EQ(msng[0]["Row"], 1);
}

// A consistency check and a full initialisation running: the controller
// report lists both under "VD Operations Progress Information", in text and
// J, with the drive group and target of each, and the group's topology row
// shows its background task.
TEST_F(DriveStateViews, TheControllerReportListsRunningVirtualDriveOperations)
{
    ASSERT_TRUE(sim({"init"}));
    int rc = -1;
    qvJson({"/c0/v1", "start", "cc"}, &rc);
    ASSERT_EQ(rc, 0);
    qvJson({"/c0/v0", "start", "init", "full", "force"}, &rc);
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(sim({"clock", "advance", "60"}));
    Json all = qvJson({"/c0", "show", "all"}, &rc);
    EXPECT_EQ(rc, 0);
    const Json rows = all["Response Data"]["VD Operations Progress Information"];
    ASSERT_EQ(rows.size(), 2u) << all["Response Data"].dump();
    EXPECT_EQ(rows[0]["DG/VD"], "0/0");
    EXPECT_EQ(rows[0]["Operation"], "Initialization");
    EXPECT_EQ(rows[1]["DG/VD"], "1/1");
    EXPECT_EQ(rows[1]["Operation"], "Consistency Check");
    for (const Json& r : rows) {
        EXPECT_EQ(r["Status"], "In progress");
        EXPECT_NE(r["Progress%"], "-");
        EXPECT_NE(r["Estimated Time Left"], "-");
    }
    EXPECT_EQ(rowsWhere(all["Response Data"]["TOPOLOGY"], "Type", "RAID5")[0]["BT"], "Y");
    RunResult text = qv({"/c0", "show", "all"});
    EXPECT_TRUE(hasLine(text.out, "^VD Operations Progress Information :$")) << text.out;
    EXPECT_TRUE(hasLine(text.out, "^0/0\\s+Initialization\\s+\\d+\\s+In progress\\s+\\d+ ")) << text.out;
    EXPECT_TRUE(hasLine(text.out, "^1/1\\s+Consistency Check\\s+\\d+\\s+In progress\\s+\\d+ ")) << text.out;
}

// The monitor's filter of docs/commands.md, applied as jq applies it:
//   .Controllers[] | ."Command Status".Controller as $c
//   | ."Response Data"."Drive Information"[]?
//   | select(.Status == "Failed" or .Status == "Offline")
TEST_F(DriveStateViews, TheMonitorsFilterFindsAFailedAndAnOfflineDrive)
{
    ASSERT_TRUE(sim({"init"}));
    int rc = -1;
    qvJson({"/c0/e252/s5", "delete", "hotspare"}, &rc);  // no spare takes their rows
    ASSERT_EQ(rc, 0);
    qvJson({"/c0/e252/s3", "set", "offline"}, &rc);
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(sim({"set", "c0/e252/s0/state", "failed"}));
    RunResult r = qv({"/call/eall/sall", "show", "J"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::string body = e2e::unescape(r.out);
    const Json doc = Json::parse(body.substr(body.find('{'), body.rfind('}') - body.find('{') + 1));
    std::vector<std::string> found;
    for (Json c : doc["Controllers"]) {
        const Json drives = c["Response Data"]["Drive Information"];
        if (!drives.is_array())
            continue;
        for (const Json& d : drives)
            if (d["Status"] == "Failed" || d["Status"] == "Offline")
                found.push_back("/c" + c["Command Status"]["Controller"].get<std::string>() + " " +
                                d["EID:Slt"].get<std::string>() + " " + d["Status"].get<std::string>());
    }
    EXPECT_EQ(found, (std::vector<std::string>{"/c0 252:0 Failed", "/c0 252:3 Offline"}));
}

}  // namespace

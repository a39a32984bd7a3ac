// A copyback's target belongs to the drive group it copies into for the
// whole copy: the drive lists and the drive's detail show that group (and
// the row it copies), in text and in JSON, while the group's own rows and
// sizes stay as they were; when the copy is done the target is online in
// the row and the source has left the group.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "e2e_array_views.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;

class CopyTargetGroup : public e2e::ArrayViewTest {
protected:
    Json topology()
    {
        Json c = qvJson({"/c0/dall", "show"});
        return c["Response Data"]["TOPOLOGY"];
    }
    Json detail(const std::string& drive)
    {
        Json c = qvJson({drive, "show", "all"});
        return c["Response Data"]["Drives List"][0];
    }
    // "State Status DG" of the drive's row in the text of the command's
    // drive table; empty when the row is not there.
    std::string textRow(const std::vector<std::string>& words, const std::string& eidSlot)
    {
        RunResult r = runQv(words);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        std::istringstream in(r.out);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream cells(line);
            std::string eid, pid, state, status, dg;
            if (cells >> eid >> pid >> state >> status >> dg && eid == eidSlot)
                return state + " " + status + " " + dg;
        }
        return "";
    }
    // The drive's row in both drive tables, in text and in JSON: each
    // "State Status DG".
    void expectShown(const std::string& eidSlot, const std::string& shown)
    {
        const std::string slot = eidSlot.substr(eidSlot.find(':') + 1);
        const std::string path = "/c0/e252/s" + slot;
        EXPECT_EQ(textRow({"/c0/eall/sall", "show"}, eidSlot), shown);
        EXPECT_EQ(textRow({path, "show"}, eidSlot), shown);
        EXPECT_EQ(driveRow(eidSlot) + " " + driveGroup(eidSlot), shown);
        Json c = qvJson({path, "show"});
        const Json& d = c["Response Data"]["Drive Information"][0];
        const std::string dg = d["DG"].is_number() ? std::to_string(d["DG"].get<int>()) : d["DG"].get<std::string>();
        EXPECT_EQ(d["State"].get<std::string>() + " " + d["Status"].get<std::string>() + " " + dg, shown)
            << d.dump();
    }
};

// 252:5 (the global spare, taken out of the spares first so that the
// topology lists the group's drives alone) copies 252:3 (row 1 of drive
// group 1, the RAID 5): it shows group 1 and the row from the start of the
// copy, its partner the source and the
// source's its target, while the group lists the rows it had; when the copy
// is done 252:5 holds the row and 252:3 is unconfigured good.
TEST_F(CopyTargetGroup, ATargetShowsTheGroupItCopiesInto)
{
    ok({"/c0/e252/s5", "delete", "hotspare"});
    const Json before = topology();
    ASSERT_TRUE(before.is_array() && !before.empty());
    ok({"/c0/e252/s3", "start", "replacedrive", "target=252:5"});
    expectShown("252:5", "Conf Replace 1");
    expectShown("252:3", "Conf Online 1");
    const Json target = detail("/c0/e252/s5");
    EXPECT_EQ(target["Drive Information"]["DG"], 1) << target.dump();
    EXPECT_EQ(target["Drive Detailed Information"]["Drive position"], "DriveGroup:1, Span:0, Row:1");
    EXPECT_EQ(target["Drive Detailed Information"]["LU/NS 0/- Properties"]["Replace Drive Partner ID"], 3);
    const Json source = detail("/c0/e252/s3");
    EXPECT_EQ(source["Drive Detailed Information"]["LU/NS 0/- Properties"]["Replace Drive Partner ID"], 5);
    EXPECT_EQ(topology(), before);
    EXPECT_EQ(vdState(1), "Optl");

    ASSERT_TRUE(sim({"clock", "advance", "3h"}));
    expectShown("252:5", "Conf Online 1");
    expectShown("252:3", "UConf Good -");
    EXPECT_FALSE(detail("/c0/e252/s5")["Drive Detailed Information"]["LU/NS 0/- Properties"].contains(
        "Replace Drive Partner ID"));
    EXPECT_FALSE(detail("/c0/e252/s3")["Drive Detailed Information"].contains("Drive position"));
    // The same rows and sizes, 252:5 in the row 252:3 held.
    Json after = before;
    int replaced = 0;
    for (Json& row : after)
        if (row["PID"] == 3) {
            row["PID"] = 5;
            row["EID:Slot"] = "252:5";
            ++replaced;
        }
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(topology(), after);
    expectEvents(10, {
                         "Copyback started on PD 05(e0xfc/s5)",
                         "Copyback complete on PD 05(e0xfc/s5)",
                         "State change on PD 05(e0xfc/s5) from Copyback to Online",
                         "State change on PD 03(e0xfc/s3) from Online to Unconfigured Good",
                     });
}

// After the spare took the failed 252:3's row, the replaced 252:3 copies
// the spare's row back: it shows the spare's group for the whole copy.
TEST_F(CopyTargetGroup, ACopyBackAfterASpareTookTheRowShowsItsGroup)
{
    ASSERT_TRUE(sim({"set", "c0/e252/s3/state", "failed"}));
    ASSERT_TRUE(sim({"clock", "advance", "1d"}));
    expectShown("252:5", "Conf Online 1");
    ok({"/c0/e252/s3", "set", "good"});
    const Json before = topology();
    ok({"/c0/e252/s5", "start", "replacedrive", "target=252:3"});
    expectShown("252:3", "Conf Replace 1");
    EXPECT_EQ(topology(), before);
    ASSERT_TRUE(sim({"clock", "advance", "3h"}));
    expectShown("252:3", "Conf Online 1");
    expectShown("252:5", "UConf Good -");
}

}  // namespace

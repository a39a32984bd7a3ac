// A drive of the controller's own configuration that is pulled and put back
// finds its row again, through the tool: offline in it (rebuilding while
// auto rebuild is on), failed when it failed there, never unconfigured or
// a spare inside a row; a copy's target pulled from its slot is logged and
// stays missing until it is back. The events tell each story in order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "e2e_array_views.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;

class DrivePutBack : public e2e::ArrayViewTest {};

// The spare rebuilding a failed member's row is pulled and put back: it
// takes its row again and rebuilds it, and the virtual drive is optimal
// once that is done. The failed member left the configuration when the
// spare took its row.
TEST_F(DrivePutBack, ARebuildingSparePutBackRebuildsItsRow)
{
    ASSERT_TRUE(sim({"set", "c0/e252/s3/state", "failed"}));
    EXPECT_EQ(driveRow("252:3"), "UConf Bad");
    EXPECT_EQ(driveGroup("252:3"), "-");
    ASSERT_TRUE(sim({"clock", "advance", "40m"}));
    ASSERT_TRUE(sim({"set", "c0/e252/s5/state", "missing"}));
    ASSERT_TRUE(sim({"set", "c0/e252/s5/state", "ugood"}));
    EXPECT_EQ(driveRow("252:5"), "Conf Rebuild");
    EXPECT_EQ(driveGroup("252:5"), "1");
    EXPECT_EQ(vdState(1), "Dgrd");
    expectEvents(14, {
                         "State change on PD 03(e0xfc/s3) from Online to Failed",
                         "VD 01/1 is now DEGRADED",
                         "Hot spare PD 05(e0xfc/s5) took over the row of PD 03(e0xfc/s3) in array 1",
                         "State change on PD 03(e0xfc/s3) from Failed to Unconfigured Bad",
                         "State change on PD 05(e0xfc/s5) from Hot Spare to Rebuild",
                         "Rebuild started on PD 05(e0xfc/s5)",
                         "Removed: PD 05(e0xfc/s5)",
                         "State change on PD 05(e0xfc/s5) from Rebuild to Missing",
                         "Rebuild failed on PD 05(e0xfc/s5)",
                         "Inserted: PD 05(e0xfc/s5)",
                         "State change on PD 05(e0xfc/s5) from Missing to Offline",
                         "State change on PD 05(e0xfc/s5) from Offline to Rebuild",
                         "Rebuild started on PD 05(e0xfc/s5)",
                     });
    // A drive in a row is no spare: refused as the drive's wrong state.
    int rc = -1;
    Json c = qvJson({"/c0/e252/s5", "add", "hotspare"}, &rc);
    EXPECT_EQ(rc, 4) << c.dump();
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["ErrMsg"],
              "The requested operation cannot be completed because of a firmware error 9 and sub error code 0");
    ASSERT_TRUE(sim({"clock", "advance", "1d"}));
    EXPECT_EQ(driveRow("252:5"), "Conf Online");
    EXPECT_EQ(vdState(1), "Optl");
}

// With auto rebuild off an online member pulled and put back stands offline
// in its row, ready for a rebuild the user starts; a failed one put back
// is failed in its row.
TEST_F(DrivePutBack, AMemberPutBackStandsInItsRow)
{
    ok({"/c0", "set", "autorebuild=off"});
    ASSERT_TRUE(sim({"set", "c0/e252/s0/state", "missing"}));
    EXPECT_EQ(vdState(0), "Dgrd");
    ASSERT_TRUE(sim({"set", "c0/e252/s0/state", "ugood"}));
    EXPECT_EQ(driveRow("252:0"), "Conf Offline");
    EXPECT_EQ(driveGroup("252:0"), "0");
    expectEvents(5, {
                        "Removed: PD 00(e0xfc/s0)",
                        "State change on PD 00(e0xfc/s0) from Online to Missing",
                        "VD 00/0 is now DEGRADED",
                        "Inserted: PD 00(e0xfc/s0)",
                        "State change on PD 00(e0xfc/s0) from Missing to Offline",
                    });
    ok({"/c0/e252/s0", "start", "rebuild"});
    EXPECT_EQ(driveRow("252:0"), "Conf Rebuild");

    ASSERT_TRUE(sim({"set", "c0/e252/s2/state", "failed"}));
    ASSERT_TRUE(sim({"set", "c0/e252/s2/state", "missing"}));
    ASSERT_TRUE(sim({"set", "c0/e252/s2/state", "ugood"}));
    EXPECT_EQ(driveRow("252:2"), "Conf Failed");
    EXPECT_EQ(driveGroup("252:2"), "1");
    expectEvents(2, {"Inserted: PD 02(e0xfc/s2)", "State change on PD 02(e0xfc/s2) from Missing to Failed"});
}

// A copy's target pulled from its slot ends the copy (the source keeps its
// row), is logged as removed and stays missing until it is put back; then
// it is unconfigured good, logged as inserted.
TEST_F(DrivePutBack, ACopyTargetPulledIsLoggedAndStaysMissing)
{
    ok({"/c0/e252/s5", "delete", "hotspare"});
    ok({"/c0/e252/s3", "start", "replacedrive", "target=252:5"});
    ASSERT_TRUE(sim({"set", "c0/e252/s5/state", "missing"}));
    EXPECT_EQ(driveRow("252:5"), "Conf Missing");
    EXPECT_EQ(model("c0/e252/s5")["state"], "missing");
    EXPECT_EQ(driveRow("252:3"), "Conf Online");
    EXPECT_EQ(vdState(1), "Optl");
    ASSERT_TRUE(sim({"set", "c0/e252/s5/state", "ugood"}));
    EXPECT_EQ(driveRow("252:5"), "UConf Good");
    expectEvents(6, {
                        "Copyback started on PD 05(e0xfc/s5)",
                        "Removed: PD 05(e0xfc/s5)",
                        "State change on PD 05(e0xfc/s5) from Copyback to Missing",
                        "Copyback aborted on PD 05(e0xfc/s5)",
                        "Inserted: PD 05(e0xfc/s5)",
                        "State change on PD 05(e0xfc/s5) from Missing to Unconfigured Good",
                    });
}

}  // namespace

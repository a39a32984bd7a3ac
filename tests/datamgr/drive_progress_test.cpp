// The drive progress row: operation names, percentage, status and time left
// from one progress element, and a rebuild the simulator runs.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ctrldm/ctrldm_support.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"

using namespace ctrldm;

namespace {

std::string text(json::Object& o, const char* name)
{
    if (o.Find(name) == o.End())
        return "<none>";
    return json::UnknownElement(o[name]).ConvertTo<json::String>().Value();
}

// Keeps the order of iteration, so one comparison covers both the set of members and their
// sequence.
std::vector<std::string> names(const json::Object& o)
{
    std::vector<std::string> out;
    for (auto it = o.Begin(); it != o.End(); ++it)
        out.push_back(it->name);
    return out;
}

ZR8_PD_AU_PROGRESS element(U8 op, U16 status, U16 progress, U32 elapsed, bool suspended = false)
{
    ZR8_PD_AU_PROGRESS e;
    // Clears the fields that are not set below, which would otherwise hold whatever was on the
    // stack.
    std::memset(&e, 0, sizeof e);
    e.auOperation = op;
    e.pdProgress.zrProgress.info.setStatus(status);
    e.pdProgress.zrProgress.info.setSuspended(suspended ? 1 : 0);
    e.pdProgress.zrProgress.progress = progress;
    e.pdProgress.zrProgress.elapsedSecs = elapsed;
    return e;
}

TEST(DriveProgressRow, OperationPercentStatusAndTimeLeft)
{
    struct Case {
        ZR8_PD_AU_PROGRESS e;
        const char* operation;
        const char* percent;
        const char* status;
        const char* left;
    };
    // Progress is a share of 65535 and the percentage is cut, not rounded: 32767 gives 49, 656
    // gives 1 and 655 gives 0. Time left is elapsed * 65535 / progress - elapsed: 10000 seconds at
    // 6553 leave about 90007, which is 1 day, 1 hour and a few seconds. Here statuses 1 and 3 show
    // a percentage, and 3 alone shows a time.
    const Case cases[] = {
        {element(1, 3, 32767, 3600), "Rebuild", "49", "In progress", "1 Hours 0 Minutes"},
        {element(4, 1, 656, 10), "Replace Drive", "1", "In progress", "-"},
        {element(6, 3, 655, 0), "Erase", "0", "In progress", "0 Seconds"},
        {element(5, 3, 65535, 900), "Erase", "100", "In progress", "0 Seconds"},
        {element(7, 2, 30000, 60, true), "Reconfigure", "-", "Suspended", "-"},
        {element(2, 0, 30000, 60), "Patrol Read", "-", "In progress", "-"},
        {element(9, 3, 6553, 10000), "None", "9", "In progress", "1 Days 1 Hours 0 Minutes"},
    };
    for (const Case& c : cases) {
        json::Object row;
        PdDataZfi::fillProgressRow(row, "252:3", 3, c.e);
        EXPECT_EQ(names(row), (std::vector<std::string>{"EID:Slt", "PID", "Operation", "Progress%", "Status",
                                                        "Estimated Time Left"}));
        EXPECT_EQ(text(row, "Operation"), c.operation);
        EXPECT_EQ(text(row, "Progress%"), c.percent) << c.operation;
        EXPECT_EQ(text(row, "Status"), c.status) << c.operation;
        EXPECT_EQ(text(row, "Estimated Time Left"), c.left) << c.operation;
    }
    json::Object none;
    // Operation 0 suppresses the whole row, even though the status and progress passed with it are
    // usable.
    PdDataZfi::fillProgressRow(none, "252:3", 3, element(0, 3, 100, 100));
    EXPECT_TRUE(names(none).empty());
    json::Object noPid;
    // A pid of -1 stands for no pid and yields the string "-"; a real pid is stored as a number,
    // as the rebuild test reads it.
    PdDataZfi::fillProgressRow(noPid, " :3", -1, element(1, 1, 100, 100));
    EXPECT_EQ(text(noPid, "PID"), "-");
}

class DriveProgress : public CtrlDmTest {};

TEST_F(DriveProgress, ARunningRebuildGivesARowAnIdleDriveNone)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("default", &s));
    // The state is changed in the model before the simulator starts, so the drive is already
    // failed when startRebuild is called.
    s["controllers"][0]["drives"][3]["state"] = "failed";
    start(s);
    PdDataZfi pd(ctrl(), new PdIdZfi(0, 3, 3, 252));
    ASSERT_EQ(pd.startRebuild(), 0);
    // Moves the simulated clock on so the rebuild is under way. Percentage and time left are not
    // compared here, since the table above pins them with fixed inputs.
    advanceClock(60 * 1000);
    json::Object row;
    EXPECT_EQ(pd.PdProgInfo(row), 0);
    EXPECT_EQ(text(row, "EID:Slt"), "252:3");
    EXPECT_EQ(json::UnknownElement(row["PID"]).ConvertTo<json::Number>().Value(), 3);
    EXPECT_EQ(text(row, "Operation"), "Rebuild");
    EXPECT_EQ(text(row, "Status"), "In progress");

    PdDataZfi idle(ctrl(), new PdIdZfi(0, 7, 7, 252));
    json::Object none;
    // An idle drive is not an error: the call returns 0 and the empty row is what tells the
    // caller.
    EXPECT_EQ(idle.PdProgInfo(none), 0);
    EXPECT_TRUE(names(none).empty());
}

}  // namespace

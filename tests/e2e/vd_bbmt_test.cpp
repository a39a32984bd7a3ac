// The bad-block table command end to end: the counts of one or all virtual
// drives, the clear, a table already empty, the controller without it.
#include "e2e_json_cmd.h"

namespace {

using e2e::RunResult;

// The tests run in sequence against one simulated controller, so each command sees the table as
// the previous one left it. A drive that fails is read through rows(), a drive that succeeds
// through table().
class VdBbmt : public e2e::JsonCommandTest {
protected:
    static Json table(const Json& ctrl) { return e2e::listAt(ctrl, {"Response Data", "VD Bad Block Management Table"}); }
};

TEST_F(VdBbmt, ShowThenClearThenEmpty)
{
    RunResult r;
    Json ctrl = qvJson({"/c0/v1", "show", "bbmt"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The whole array is compared, so an extra row or field fails the test, while the order of the
    // keys does not matter.
    EXPECT_EQ(table(ctrl), Json::parse(R"([{"VD":1,"Name":"data","Corrected entries":3,
                                           "Uncorrected entries":0}])"));

    ctrl = qvJson({"/c0/v1", "delete", "bbmt"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(table(ctrl), Json::parse(R"([{"VD":1,"Operation":"Delete VD BBM Table","Status":"Success",
                                           "ErrType":"-","ErrCd":"-","ErrMsg":"-"}])"));
    EXPECT_FALSE(ctrl["Command Status"].contains("Detailed Status"));

    // Nothing left: the row fails the command.
    ctrl = qvJson({"/c0/v1", "delete", "bbmt"}, &r);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(rows(ctrl)[0]["ErrMsg"], "VD BBM table is empty");

    ctrl = qvJson({"/c0/vall", "show", "bbmt"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // This stops the test before the second row is indexed below. That row shows 0 because the
    // delete above dropped its 3 corrected entries.
    ASSERT_EQ(table(ctrl).size(), 2u) << ctrl.dump();
    EXPECT_EQ(table(ctrl)[1]["Corrected entries"], 0);

    ctrl = qvJson({"/c0/v7", "show", "bbmt"}, &r);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(rows(ctrl)[0]["ErrMsg"], "Invalid VD number");
}

TEST_F(VdBbmt, WithoutTheCapabilityNothingIsRead)
{
    // One setting covers both verbs. The refusal is for the whole controller and exits with 255,
    // where a failing row above exits with 1.
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/ldOperations.supportLdbbm", "0"}));
    for (const char* verb : {"show", "delete"}) {
        RunResult r;
        Json ctrl = qvJson({"/c0/v1", verb, "bbmt"}, &r);
        EXPECT_EQ(r.exitCode, 255) << verb << r.out;
        EXPECT_EQ(description(ctrl), "Bad Block Management is not supported");
    }
    EXPECT_EQ(model()["virtualDrives"][1]["bbm"]["corrected"], 3) << "the log is kept";
}

}  // namespace

// Preserved cache end to end on the fixture "preserved-cache" (target 2
// offline with pinned cache, target 3 missing): the show, the discard with
// and without force, and the rows of drives without preserved cache.
#include "e2e_json_cmd.h"

namespace {

using e2e::RunResult;

class PreservedCacheCmd : public e2e::JsonCommandTest {
protected:
    void SetUp() override { ASSERT_TRUE(sim({"init", "--fixture", "preserved-cache"})); }
    static Json table(const Json& ctrl) { return e2e::member(ctrl, "Response Data"); }
};

TEST_F(PreservedCacheCmd, ShowListsMissingThenOffline)
{
    RunResult r;
    Json ctrl = qvJson({"/c0", "show", "preservedcache"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const Json data = table(ctrl);
    ASSERT_TRUE(data.is_array()) << ctrl.dump();
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0], Json::parse(R"({"VD":3,"Size":"-","State":"Missing"})"));
    EXPECT_EQ(data[1]["VD"], 2);
    EXPECT_EQ(data[1]["State"], "Offline");
    EXPECT_EQ(data[1]["Size"], "480.0 GB");
}

TEST_F(PreservedCacheCmd, ForceDiscardDeletesTheOfflineDrive)
{
    RunResult r;
    Json ctrl = qvJson({"/c0/v2", "delete", "preservedcache", "force"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "Preserved cache data cleared and offline VD deleted.");
    ASSERT_EQ(model()["virtualDrives"].size(), 2u);
    const Json after = model();
    for (const Json& v : after["virtualDrives"])
        EXPECT_NE(v["targetId"], 2);

    // The missing drive's cache is discarded without a drive to delete.
    ctrl = qvJson({"/c0/v3", "delete", "preservedcache"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "Virtual Drive preserved Cache Data Cleared.");
    ctrl = qvJson({"/c0", "show", "preservedcache"}, &r);
    EXPECT_EQ(description(ctrl), "No Virtual Drive has Preserved Cache Data.");
}

TEST_F(PreservedCacheCmd, OneDocumentAfterAllDrivesWithTheFailuresInIt)
{
    // Drive 1 has no preserved cache: its failure must not hide behind the
    // success of drive 2 discarded before it, nor hide that discard.
    const Json noCache = Json::parse(R"({"VD":1,"Status":"Failed","ErrType":"CLI","ErrCd":255,
                                        "ErrMsg":"Virtual Drive does not have Preserved Cache Data."})");
    const Json discarded2 = Json::parse(R"({"VD":2,"Status":"Success","ErrType":"-","ErrCd":"-","ErrMsg":"-"})");
    RunResult r;
    Json ctrl = qvJson({"/c0/v2,1", "delete", "preservedcache"}, &r);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(status(ctrl), "Failure");
    EXPECT_EQ(rows(ctrl), Json::array({discarded2, noCache}));
    // Without force the offline drive stays.
    EXPECT_EQ(model()["virtualDrives"].size(), 3u);

    // With force, named the other way round: drive 2's cache and the drive go.
    ASSERT_TRUE(sim({"init", "--fixture", "preserved-cache"}));
    ctrl = qvJson({"/c0/v1,2", "delete", "preservedcache", "force"}, &r);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(rows(ctrl), Json::array({noCache, discarded2}));
    EXPECT_EQ(model()["virtualDrives"].size(), 2u);

    // A drive without preserved cache alone is a failure, though drives 2 and
    // 3 still hold some.
    ctrl = qvJson({"/c0/v5", "delete", "preservedcache"}, &r);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(status(ctrl), "Failure");
    ASSERT_EQ(rows(ctrl).size(), 1u);
    EXPECT_EQ(rows(ctrl)[0]["VD"], 5);
    EXPECT_EQ(rows(ctrl)[0]["ErrMsg"], "Virtual Drive does not have Preserved Cache Data.");

    // All drives: both kept caches go.
    ASSERT_TRUE(sim({"init", "--fixture", "preserved-cache"}));
    ctrl = qvJson({"/c0/vall", "delete", "preservedcache"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "Virtual Drive preserved Cache Data Cleared.");
    EXPECT_TRUE(model()["missingPreservedCache"].empty());
}

TEST_F(PreservedCacheCmd, MissingDrivesAloneAreStillShown)
{
    // No pinned cache left: the missing drive must still be listed.
    ASSERT_TRUE(sim({"set", "c0/virtualDrives/2/preservedCache", "\"\""}));
    RunResult r;
    Json ctrl = qvJson({"/c0", "show", "preservedcache"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(table(ctrl), Json::parse(R"([{"VD":3,"Size":"-","State":"Missing"}])"));
    // Also when the pinned list comes back with no valid bit at all.
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x00010000", "--mbox-byte", "4=1", "--reply",
                     "2=0000000000000000", "--always"}));
    ctrl = qvJson({"/c0", "show", "preservedcache"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(table(ctrl), Json::parse(R"([{"VD":3,"Size":"-","State":"Missing"}])"));

    ASSERT_TRUE(sim({"init"}));
    ctrl = qvJson({"/c0", "show", "preservedcache"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "No Virtual Drive has Preserved Cache Data.");
}

}  // namespace

// What the controller does with spares, copies and drives outside their
// rows, end to end: a drive that fails outside an array is unconfigured bad,
// a dedicated spare whose arrays are all deleted is released, a copyback's
// source keeps its row until the copy is done, a pulled drive whose row is
// replaced stays absent; each change logged as the controller logs it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;

class SpareRules : public e2e::JsonCommandTest {
protected:
    // The event descriptions of /c0 show events, oldest first.
    std::vector<std::string> eventTexts()
    {
        const RunResult r = runQv({"/c0", "show", "events"});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        std::vector<std::string> out;
        const std::string key = "Event Description: ";
        for (size_t at = r.out.find(key); at != std::string::npos; at = r.out.find(key, at + 1))
            out.push_back(r.out.substr(at + key.size(), r.out.find('\n', at) - at - key.size()));
        return out;
    }
    // The last n event descriptions.
    std::vector<std::string> lastEvents(size_t n)
    {
        const std::vector<std::string> all = eventTexts();
        return std::vector<std::string>(all.end() - static_cast<long>(std::min(n, all.size())), all.end());
    }
    // The drive row of /c0/eall/sall show for 252:slot.
    Json driveRow(int slot)
    {
        const Json c = qvJson({"/c0/eall/sall", "show"});
        for (const Json& d : c["Response Data"]["Drive Information"])
            if (d["EID:Slt"] == "252:" + std::to_string(slot))
                return d;
        ADD_FAILURE() << "no drive 252:" << slot << " " << c.dump();
        return Json();
    }
};

// A drive that fails while it holds no row (unconfigured, a hot spare) is
// unconfigured bad, not failed in no drive group; the spare's removal is
// logged before its state change.
TEST_F(SpareRules, ADriveThatFailsOutsideAnArrayIsUnconfiguredBad)
{
    const struct {
        int slot;
        std::vector<std::string> events;
    } rows[] = {
        {8, {"State change on PD 08(e0xfc/s8) from Unconfigured Good to Unconfigured Bad"}},
        {5,
         {"Hot spare removed from PD 05(e0xfc/s5) (global)",
          "State change on PD 05(e0xfc/s5) from Hot Spare to Unconfigured Bad"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.slot);
        ASSERT_TRUE(sim({"init"}));
        ASSERT_TRUE(sim({"set", "c0/e252/s" + std::to_string(r.slot) + "/state", "failed"}));
        const Json d = driveRow(r.slot);
        EXPECT_EQ(d["State"].get<std::string>() + " " + d["Status"].get<std::string>(), "UConf Bad") << d.dump();
        EXPECT_EQ(lastEvents(r.events.size()), r.events);
        EXPECT_TRUE(model()["spares"].size() == (r.slot == 5 ? 0u : 1u)) << model()["spares"].dump();
    }
}

// A spare dedicated to a drive group outlives it no more: deleting the
// group's last virtual drive releases the spare, logged as its removal.
TEST_F(SpareRules, ADedicatedSpareIsReleasedWithItsDriveGroup)
{
    int rc = -1;
    ASSERT_EQ((qvJson({"/c0", "add", "vd", "r1", "drives=252:6,7"}, &rc), rc), 0);
    ASSERT_EQ((qvJson({"/c0/e252/s8", "add", "hotspare", "dgs=2"}, &rc), rc), 0);
    Json c = qvJson({"/c0/v2", "del", "force"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    const Json d = driveRow(8);
    EXPECT_EQ(d["State"].get<std::string>() + " " + d["Status"].get<std::string>(), "UConf Good") << d.dump();
    EXPECT_EQ(model("c0/e252/s8")["state"], "ugood");
    EXPECT_EQ(model()["spares"].size(), 1u) << "the global spare stays";
    EXPECT_EQ(lastEvents(2), (std::vector<std::string>{
                                 "Hot spare removed from PD 08(e0xfc/s8) (dedicated)",
                                 "State change on PD 08(e0xfc/s8) from Hot Spare to Unconfigured Good"}));
}

// During a copyback the source keeps its row, online in its drive group,
// and the target copies beside it; when the copy is done the target holds
// the row and the source leaves the group unconfigured good.
TEST_F(SpareRules, TheCopybackSourceKeepsItsRowUntilTheCopyIsDone)
{
    int rc = -1;
    ASSERT_EQ((qvJson({"/c0", "add", "vd", "r1", "drives=252:6,7"}, &rc), rc), 0);
    Json c = qvJson({"/c0/e252/s6", "start", "replacedrive", "target=252:8"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    Json source = driveRow(6);
    EXPECT_EQ(source["Status"], "Online") << source.dump();
    EXPECT_EQ(source["DG"], 2) << source.dump();
    EXPECT_EQ(driveRow(8)["Status"], "Replace");
    EXPECT_EQ(model()["arrays"][2]["drives"], Json::array({6, 7}));

    ASSERT_TRUE(sim({"clock", "advance", "12h"}));
    source = driveRow(6);
    EXPECT_EQ(source["State"].get<std::string>() + " " + source["Status"].get<std::string>(), "UConf Good")
        << source.dump();
    const Json target = driveRow(8);
    EXPECT_EQ(target["Status"], "Online") << target.dump();
    EXPECT_EQ(target["DG"], 2) << target.dump();
    EXPECT_EQ(model()["arrays"][2]["drives"], Json::array({8, 7}));
}

// A member that was pulled stays absent when another drive takes its row:
// missing, not unconfigured good, until it is inserted again; one the host
// only marked missing leaves the array as any other member.
TEST_F(SpareRules, APulledDriveStaysAbsentWhenItsRowIsReplaced)
{
    int rc = -1;
    ASSERT_EQ((qvJson({"/c0", "add", "vd", "r1", "drives=252:6,7"}, &rc), rc), 0);
    ASSERT_EQ((qvJson({"/c0", "set", "autorebuild=off"}, &rc), rc), 0);
    ASSERT_TRUE(sim({"set", "c0/e252/s6/state", "missing"}));
    Json c = qvJson({"/c0/e252/s8", "insert", "dg=2", "span=0", "row=0"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(model("c0/e252/s6")["state"], "missing");
    EXPECT_EQ(driveRow(6)["Status"], "Missing") << "the pulled drive is no unconfigured drive";
    EXPECT_EQ(model()["arrays"][2]["drives"], Json::array({8, 7}));

    // Marked missing by the host: it leaves unconfigured good.
    ASSERT_TRUE(sim({"set", "c0/e252/s7/state", "offline"}));
    ASSERT_EQ((qvJson({"/c0/e252/s7", "set", "missing"}, &rc), rc), 0);
    ASSERT_EQ((qvJson({"/c0/e252/s9", "insert", "dg=2", "span=0", "row=1"}, &rc), rc), 0);
    EXPECT_EQ(model("c0/e252/s7")["state"], "ugood");
}

}  // namespace

// Every named fixture shows what it is named for: each drive of each
// controller is in the drive list at its own enclosure and slot and answers
// at its path, and the objects the simulator's documentation names for a
// fixture answer the commands it names them for.
#include "e2e_json_cmd.h"

#include <map>
#include <set>
#include <sstream>

namespace {

using e2e::RunResult;

class FixtureWalk : public e2e::JsonCommandTest {
protected:
    // A member as text (a number as its digits), "" when absent.
    static std::string textOf(const Json& j, const char* key)
    {
        if (!j.is_object() || !j.contains(key))
            return "";
        return j[key].is_string() ? j[key].get<std::string>() : j[key].dump();
    }
    // The fixtures qvsim builds.
    std::vector<std::string> fixtures()
    {
        RunResult r = e2e::run(e2e::qvsimPath(), {"init", "--list"}, baseEnv(), dir().path());
        EXPECT_EQ(r.exitCode, 0);
        std::vector<std::string> out;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                out.push_back(line);
        return out;
    }
    // Every controller's answer of a run with J.
    std::vector<Json> controllers(const Words& words, int* rc)
    {
        Words w = words;
        w.push_back("J");
        RunResult r = qv(w);
        *rc = r.exitCode;
        const std::string body = e2e::unescape(r.out);
        const size_t from = body.find('{'), to = body.rfind('}');
        if (from == std::string::npos)
            return {};
        const Json doc = Json::parse(body.substr(from, to - from + 1), nullptr, false);
        if (doc.is_discarded() || !doc.contains("Controllers"))
            return {};
        return doc["Controllers"].get<std::vector<Json>>();
    }
};

// Every drive the model holds on the link is listed at its own enclosure
// and slot, no two at one place, and answers at that path.
TEST_F(FixtureWalk, EveryDriveIsListedAtItsOwnPlaceAndAnswersThere)
{
    const std::vector<std::string> names = fixtures();
    ASSERT_GE(names.size(), 30u);
    unsigned drivesChecked = 0;
    for (const std::string& name : names) {
        if (name == "events-10k" || name == "ctrl40")
            continue;  // the default system's drives, many times over
        SCOPED_TRACE(name);
        ASSERT_TRUE(sim({"init", "--fixture", name}));
        const RunResult shownState = e2e::run(e2e::qvsimPath(), {"show"}, baseEnv(), dir().path());
        ASSERT_EQ(shownState.exitCode, 0);
        const Json state = Json::parse(shownState.out, nullptr, false);
        ASSERT_TRUE(state.is_object());
        const Json& ctrls = state["controllers"];
        for (size_t ci = 0; ci < ctrls.size(); ++ci) {
            const Json& c = ctrls[ci];
            std::map<uint64_t, uint64_t> enclosureIds;  // index -> device id
            for (const Json& e : c.value("enclosures", Json::array()))
                enclosureIds[e.value("index", 0xFFFFu)] = e.value("deviceId", 0xFFFFu);
            std::multiset<std::string> expected;
            for (const Json& d : c.value("drives", Json::array())) {
                const std::string state = textOf(d, "state");
                if (state == "missing" || d.value("present", true) == false)
                    continue;
                const uint64_t index = d.value("enclIndex", 0xFFFFu);
                // A drive that does not report its slot is listed without it.
                bool slotless = false;
                for (const Json& f : d.value("notReported", Json::array()))
                    slotless = slotless || f == "slotNumber";
                const std::string place =
                    (enclosureIds.count(index) ? std::to_string(enclosureIds[index]) : std::string(" ")) + ":" +
                    (slotless ? std::string("-") : std::to_string(d.value("slot", 0u)));
                expected.insert(place);
            }
            const std::set<std::string> distinct(expected.begin(), expected.end());
            EXPECT_EQ(distinct.size(), expected.size()) << "controller " << ci << ": two drives share a place";
            const std::string adapter = textOf(c, "adapterState");
            if (expected.empty() || (!adapter.empty() && adapter != "0"))  // a controller in fault answers nothing
                continue;
            int rc = -1;
            const std::vector<Json> shown = controllers({"/c" + std::to_string(ci) + "/eall/sall", "show"}, &rc);
            ASSERT_EQ(shown.size(), 1u) << "controller " << ci;
            std::multiset<std::string> listed;
            for (const Json& row : shown[0]["Response Data"].value("Drive Information", Json::array()))
                listed.insert(textOf(row, "EID:Slt"));
            EXPECT_EQ(listed, expected) << "controller " << ci << shown[0].dump();
            for (const std::string& place : distinct) {
                if (place[0] == ' ' || place.back() == '-')
                    continue;
                const std::string path = "/c" + std::to_string(ci) + "/e" + place.substr(0, place.find(':')) + "/s" +
                                         place.substr(place.find(':') + 1);
                const std::vector<Json> one = controllers({path, "show"}, &rc);
                EXPECT_EQ(rc, 0) << path;
                ASSERT_EQ(one.size(), 1u) << path;
                EXPECT_EQ(one[0]["Response Data"].value("Drive Information", Json::array()).size(), 1u) << path;
                ++drivesChecked;
            }
        }
    }
    EXPECT_GT(drivesChecked, 100u);
}

// The objects a fixture is named for, through the commands its
// description names.
TEST_F(FixtureWalk, EachFixtureShowsWhatItIsNamedFor)
{
    struct Row {
        const char* fixture;
        Words words;
        int exit;
        const char* shows;     // a text the answer holds
        const char* notShown;  // a text it must not hold ("" none)
    } rows[] = {
        // The NVMe drive offered for reconfiguration, at a slot of its own.
        {"unusable", {"/c0/e252/s5", "show", "all"}, 0, "NVMe", ""},
        {"unusable", {"/c0/e252/s5", "show", "reconfiginfo", "type=RAID"}, 0, "Success", ""},
        // A drive shown recoverable can be recovered.
        {"unusable", {"/c0", "show", "unusabledriveinfo"}, 0, "\"Recoverable\":\"Yes\"", ""},
        {"unusable", {"/c0/e252/s0", "start", "recovery", "force"}, 0, "Success",
         "Recovery is not supported for the requested PD"},
        // The backplane reached through two controller connectors.
        {"multipath", {"/c0/e2/s0", "show", "all"}, 0, "\"C3\"", ""},
        // The bad-block log and its flag agree.
        {"bbm", {"/c0/v0", "show", "bbmt"}, 0, "\"Corrected entries\":3", ""},
        {"bbm", {"/c0/v0", "delete", "bbmt"}, 0, "Success", "VD BBM table is empty"},
        {"bbm", {"/c0/v1", "show", "bbmt"}, 0, "5000000000", ""},
        // The large enclosure answers whole.
        {"enclosures", {"/c0/e252", "show", "all"}, 0, "240", ""},
    };
    std::string current;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.fixture) + ": " + r.words[0] + " " + r.words[1]);
        if (current != r.fixture) {
            ASSERT_TRUE(sim({"init", "--fixture", r.fixture}));
            current = r.fixture;
        }
        int rc = -1;
        const std::string body = qvJson(r.words, &rc).dump();
        EXPECT_EQ(rc, r.exit) << body;
        EXPECT_NE(body.find(r.shows), std::string::npos) << body;
        if (*r.notShown)
            EXPECT_EQ(body.find(r.notShown), std::string::npos) << body;
    }
}

}  // namespace

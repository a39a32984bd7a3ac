// What the drive and enclosure reports send, as the simulator's statistics
// record them: the addressable-unit contract once per drive kind, each
// drive's REPORT LUNS once, a drive group's first drive read once by the
// controller summary's topology, each enclosure's standard INQUIRY once, in
// the controller report each drive's records, mode pages and progress once
// although several of its sections read them, and the driver's target list
// once per controller although every SCSI command needs it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace {

using Json = nlohmann::json;

class DriveReadOnce : public e2e::Quorvex2Test {
protected:
    // The requests of one run of the command, with how often each was sent;
    // its output into *out when given.
    std::map<std::string, int> sent(const std::vector<std::string>& words, std::string* out = nullptr)
    {
        const std::string stats = dir().file("stats.jsonl");
        std::remove(stats.c_str());
        e2e::RunResult r = runQv(words, {{"QUORVEX2_SIM_STATS", stats}});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        if (out)
            *out = r.out;
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
        const std::string text = e2e::readFile(stats);
        const Json run = Json::parse(text.substr(0, text.find('\n')), nullptr, false);
        std::map<std::string, int> out;
        if (run.is_discarded())
            return out;
        for (const Json& req : run.value("requests", Json::array()))
            ++out[req.get<std::string>()];
        const Json callbacks = run.value("callbacks", Json::object());
        for (auto it = callbacks.begin(); it != callbacks.end(); ++it)
            out["callback " + it.key()] = it.value().get<int>();
        return out;
    }
    // The requests sent more than once whose text holds `part`.
    static std::vector<std::string> repeated(const std::map<std::string, int>& all, const std::string& part)
    {
        std::vector<std::string> out;
        for (const auto& kv : all)
            if (kv.second > 1 && kv.first.find(part) != std::string::npos)
                out.push_back(std::to_string(kv.second) + " x " + kv.first);
        return out;
    }
    static int countOf(const std::map<std::string, int>& all, const std::string& part)
    {
        int n = 0;
        for (const auto& kv : all)
            if (kv.first.find(part) != std::string::npos)
                n += kv.second;
        return n;
    }
};

using Words = std::vector<std::string>;

// The commands that read every drive's units, on a generated controller of
// 24 drives (RAID) and on the default system (whose second controller is an
// HBA, where the units come from probes).
const struct {
    const char* system;  // qvsim init arguments after "init"
    Words command;
} kRuns[] = {
    {"1:24", {"/c0/eall/sall", "show", "all", "J"}},
    {"1:24", {"/c0/vall", "show", "all", "J"}},
    {"1:24", {"/c0", "show"}},
    {"", {"/call", "show"}},
    {"", {"/c0/eall/sall", "show", "all", "J"}},
    {"1:24", {"/c0", "show", "all"}},
    {"", {"/c0", "show", "all"}},
    {"", {"/c1", "show", "all"}},
};

// "" the default system, "C:D" a generated one, else a fixture's name.
Words initWords(const char* system)
{
    Words w = {"init"};
    if (*system) {
        w.push_back(std::string(system).find(':') != std::string::npos ? "--generate" : "--fixture");
        w.push_back(system);
    }
    return w;
}

// Per run, each request of the table is sent no more than once with the
// same contents, and at least as often as its row says where the run must
// send it: the addressable-unit contract once per drive kind (every
// generated drive is of one kind), and each drive's REPORT LUNS.
TEST_F(DriveReadOnce, TheUnitContractAndEachDrivesLunListAreAskedForOnce)
{
    const struct {
        const char* what;
        const char* request;   // part of the request's text
        const char* counted;   // the part counted where the run must send it
        bool (*mustSend)(const char* system, const Words& command);
        bool once;             // sent exactly once there, else at least once
    } asks[] = {
        {"the unit contract", " fw 0x02020000 ", "c0 fw 0x02020000 mbox ffff ",
         [](const char* system, const Words&) { return *system != '\0'; }, true},
        {"REPORT LUNS", " cdb a0", " cdb a0",
         [](const char*, const Words& command) { return command[0] == "/c0/eall/sall"; }, false},
    };
    for (const auto& run : kRuns) {
        SCOPED_TRACE(std::string(run.system) + " " + run.command[0]);
        ASSERT_TRUE(sim(initWords(run.system)));
        const auto all = sent(run.command);
        for (const auto& a : asks) {
            SCOPED_TRACE(a.what);
            if (a.mustSend(run.system, run.command) && a.once)
                EXPECT_EQ(countOf(all, a.counted), 1);
            else if (a.mustSend(run.system, run.command))
                EXPECT_GT(countOf(all, a.counted), 0);
            EXPECT_EQ(repeated(all, a.request), std::vector<std::string>());
        }
    }
}

TEST_F(DriveReadOnce, TheTargetListIsAskedForOncePerController)
{
    for (const auto& run : kRuns) {
        SCOPED_TRACE(std::string(run.system) + " " + run.command[0]);
        ASSERT_TRUE(sim(initWords(run.system)));
        const auto all = sent(run.command);
        // Per controller: the list every SCSI command's handle look-up uses,
        // and the count and the list of the OS device names.
        const int controllers = run.command[0] == "/call" ? 2 : 1;
        EXPECT_GT(countOf(all, " mpi 0x20 "), 0);
        EXPECT_LE(countOf(all, "callback 0x18"), 3 * controllers);
    }
}

TEST_F(DriveReadOnce, TheSummaryReadsEachDriveOnce)
{
    // The default system's drive groups and a generated controller's: the
    // topology's group rows and drive rows share one read of each drive.
    for (const char* system : {"", "1:24"}) {
        SCOPED_TRACE(system);
        ASSERT_TRUE(sim(initWords(system)));
        const auto all = sent({"/c0", "show"});
        EXPECT_GT(countOf(all, "c0 fw 0x02010000 "), 0);
        EXPECT_EQ(repeated(all, "c0 fw 0x02010000 "), std::vector<std::string>());
        EXPECT_EQ(repeated(all, "c0 mpi 0x20 "), std::vector<std::string>());
    }
}

TEST_F(DriveReadOnce, TheControllerReportReadsEachDriveOnce)
{
    // Its drive-group topology, drive list and drive progress sections read
    // the same drives: their records with the unit information (static and
    // dynamic information, mode pages, capacities) and the progress of the
    // drive-group members are each sent once. The HBA's units come from
    // probes; the foreign fixtures' reports also read the controller's time
    // and the drives' key ids between the sections.
    const struct {
        const char* system;
        const char* ctrl;
    } runs[] = {{"", "/c0"}, {"1:24", "/c0"}, {"", "/c1"}, {"foreign", "/c0"}, {"foreign-keys", "/c0"}};
    for (const auto& run : runs) {
        SCOPED_TRACE(std::string(run.system) + " " + run.ctrl);
        ASSERT_TRUE(sim(initWords(run.system)));
        const auto all = sent({run.ctrl, "show", "all"});
        const std::string c = std::string(run.ctrl).substr(1);
        EXPECT_GT(countOf(all, c + " fw 0x02010000 "), 0);
        EXPECT_GT(countOf(all, c + " mpi 0x20 "), 0);
        EXPECT_GT(countOf(all, c + " fw 0x02060100 "), 0);
        EXPECT_EQ(repeated(all, c + " fw 0x02010000 "), std::vector<std::string>());
        EXPECT_EQ(repeated(all, c + " mpi 0x20 "), std::vector<std::string>());
        EXPECT_EQ(repeated(all, c + " fw 0x02060100 "), std::vector<std::string>());
    }
}

TEST_F(DriveReadOnce, OneProgressReadServesTheTopologyAndTheProgressSection)
{
    // A suspended rebuild of drive 252:3 (half done): the topology reads its
    // progress first, the progress section shows it from that read.
    ASSERT_TRUE(sim({"init"}));
    ASSERT_TRUE(sim({"set", "/controllers/0/operations",
                     R"([{"kind":"rebuild","target":{"pid":3},"startMs":0,"durationMs":3600000,)"
                     R"("suspended":true,"suspendedAtMs":1800000,"pausedMs":0}])"}));
    std::string out;
    const auto all = sent({"/c0", "show", "all"}, &out);
    EXPECT_EQ(countOf(all, "c0 fw 0x02060100 mbox 03 "), 1);
    EXPECT_NE(out.find("PD Operations Progress Information :\n"), std::string::npos) << out;
    EXPECT_NE(out.find("252:3     3 Rebuild   49        Suspended 30 Minutes          \n"), std::string::npos) << out;
}

TEST_F(DriveReadOnce, TheEnclosureReportAsksEachSesDeviceOnce)
{
    // The enclosure row's product id and the properties' inquiry data come
    // from one INQUIRY of the backplane's SES device.
    ASSERT_TRUE(sim({"init"}));
    const auto all = sent({"/c0/eall", "show", "all"});
    EXPECT_EQ(countOf(all, "c0 mpi 0x20 dev 0x0111 len 248 lun - cdb 12000000f8"), 1);
    EXPECT_EQ(repeated(all, "c0 mpi 0x20 "), std::vector<std::string>());
}

}  // namespace

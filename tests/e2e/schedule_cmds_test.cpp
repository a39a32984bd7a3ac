// The patrol-read and consistency-check schedules end to end: the display
// rows, each option of the set commands with its refusals, and the one
// commit a set command sends only when something changed.
#include "maint_e2e.h"

#include <ctime>

namespace {

using namespace maint_e2e;

// Runs the real binary's show and set commands for both schedules on a simulated controller and
// checks each result from several sides. The reply gives refused options through rows() and
// accepted ones in the "Properties" tables; the exit status is 255 as soon as one option is
// refused. The firmware requests 0x01040300 (patrol read) and 0x01080300 (consistency check) count
// the writes, and model() reads what the controller stored. The expected counts hold for the
// latest run alone, so they are checked before the next command is run.
class ScheduleCmds : public MaintE2E {
protected:
    // The value rows of a schedule table by key.
    static Json byKey(const Json& table, const char* member)
    {
        // Each row needs a string under `member` and a "Value", because indexing a const Json with
        // a missing key is undefined. The failure rows of patrol read carry no "Value", so they
        // are compared through rows() instead. Of two rows with the same key the later one wins.
        Json values = Json::object();
        for (const Json& row : table)
            values[row[member].get<std::string>()] = row["Value"];
        return values;
    }
    // Each call is a new run of the tool, so the result is the state after the last set. `env`
    // carries the time zone, which a start time row depends on.
    Json prValues(const e2e::EnvList& env = {})
    {
        RunResult r;
        const Json c = qvJson({"/c0", "show", "pr"}, &r, env);
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function
        // returning void.
        EXPECT_EQ(r.exitCode, 0) << r.out;
        return byKey(c["Response Data"]["Patrol Read Properties"], "PR Property");
    }
};

TEST_F(ScheduleCmds, PatrolReadDisplayOfTheDefaultController)
{
    const Json v = prValues();
    EXPECT_EQ(v["Mode"], "On");
    EXPECT_EQ(v["Supported Units"], "Hours, Days, Weeks");
    EXPECT_EQ(v["Execution Frequency(hours)"], 168);
    // JSON comparison is strict about types: this row is the string "4", while the frequency above
    // is the number 168.
    EXPECT_EQ(v["Max Concurrent PD"], "4");
    EXPECT_EQ(v["Iterations completed"], 0);
    EXPECT_EQ(v["Current State"], "Stopped");
    EXPECT_EQ(v["Excluded VDs"], "None");
    EXPECT_FALSE(v.contains("Max Frequency(hours)")) << "no enhanced scheduling";
    EXPECT_FALSE(v.contains("Next Start time(LocalTime yyyy/mm/dd hh:mm:sec)")) << "no start time set";

    // The HBA has neither schedule: one failure row each.
    RunResult r;
    Json c = qvJson({"/c1", "show", "pr"}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(rows(c), Json::parse(R"([{"PR Property":"Patrol Read","Status":"Failed","ErrType":"CLI","ErrCd":255,
                                        "ErrMsg":"Controller does not support Patrol Read."}])"));
    c = qvJson({"/c1", "set", "cc=off"}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(rows(c), Json::parse(R"([{"CC Property":"Consistency Check","Value":"-","Status":"Failed",
                                        "ErrType":"CLI","ErrCd":255,
                                        "ErrMsg":"Controller does not support CC Scheduling."}])"));
}

TEST_F(ScheduleCmds, StartTimesAreCheckedAsGregorianDatesAndStoredInLocalTime)
{
    const e2e::EnvList utc = {{"TZ", "UTC"}};
    RunResult r;
    // 2030 is not divisible by 4, so it has no 29 February. Only the start time is refused;
    // "pr=on" and "hours=24" in the same command are still carried out, although the exit status
    // reports the failure.
    Json c = qvJson({"/c0", "set", "pr=on", "starttime=2030/02/29", "10", "execfrequency", "hours=24"}, &r, utc);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(rows(c), Json::parse(R"x([{"PR Property":"Next Start time(LocalTime yyyy/mm/dd hh:mm:sec)",
                                        "Status":"Failed","ErrType":"CLI","ErrCd":255,"ErrMsg":"Invalid Time"}])x"));
    EXPECT_EQ(c["Response Data"]["Patrol Read Properties"],
              Json::parse(R"x([{"PR Property":"Mode","Value":"On"},
                              {"PR Property":"Execution Frequency(hours)","Value":24}])x"));
    // Mode and frequency are still committed, in one write.
    const std::vector<std::string> writes = fwRequests("0x01040300");
    ASSERT_EQ(writes.size(), 1u);

    c = qvJson({"/c0", "set", "pr", "starttime=2028/02/29", "23"}, &r, utc);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // 2028/02/29 is day 21,243 after 1970/01/01: 21,243 * 86,400 s + 23 * 3,600 s = 1,835,478,000
    // s, stored in milliseconds.
    EXPECT_EQ(model("c0/patrolRead")["nextExecMs"], 1835478000000ull);
    EXPECT_EQ(prValues(utc)["Next Start time(LocalTime yyyy/mm/dd hh:mm:sec)"], "2028/02/29 23:00:00");

    // 2100 is no leap year, 1999 is too early, hour 24 does not exist; an
    // hour the local clock skips does not convert. Nothing is written.
    struct Case {
        const char* date;
        const char* hour;
        const char* tz;
    };
    // 2100 is divisible by 100 but not by 400. In New York the clocks go from 02:00 straight to
    // 03:00 on 2030/03/10, so hour 02 is missing there.
    for (const Case& k : {Case{"starttime=2100/02/29", "10", "UTC"}, Case{"starttime=1999/12/31", "10", "UTC"},
                          Case{"starttime=2030/01/10", "24", "UTC"},
                          Case{"starttime=2030/03/10", "02", "America/New_York"}}) {
        c = qvJson({"/c0", "set", "pr", k.date, k.hour}, &r, {{"TZ", k.tz}});
        EXPECT_EQ(r.exitCode, 255) << k.date;
        EXPECT_EQ(rows(c)[0]["ErrMsg"], "Invalid Time") << k.date << " " << c.dump();
        EXPECT_EQ(fwCount("0x01040300"), 0) << k.date;
    }
    // Still the time set before the loop: a refused date neither clears nor replaces the stored
    // one.
    EXPECT_EQ(model("c0/patrolRead")["nextExecMs"], 1835478000000ull);
}

TEST_F(ScheduleCmds, OptionRefusalsMakeRowsAndSendNothing)
{
    struct Case {
        Words words;
        // Null when the controller refuses the whole command: the message is then the description
        // of the reply, and there is no row for an option.
        const char* key;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"/c0", "set", "pr", "maxconcurrentpd=0"}, "Max Concurrent PD",
         "Valid range for Concurrent PD is from 1 to 240."},
        {{"/c0", "set", "pr", "maxconcurrentpd=241"}, "Max Concurrent PD",
         "Valid range for Concurrent PD is from 1 to 240."},
        {{"/c0", "set", "pr", "execfrequency", "hours=65536"}, "Execution Frequency(hours)",
         "Invalid execution frequency"},
        {{"/c0", "set", "pr", "excludevd=5"}, "Exclude VDs(5)", "Invalid VD number"},
        {{"/c0", "set", "cc", "maxvd=70000"}, "Max VDs", "Valid range for Max VDs is from 0 to 65535."},
        {{"/c0", "set", "pr", "factory"}, nullptr, "Controller does not support Enhanced Scheduling."},
    };
    for (const Case& k : cases) {
        RunResult r;
        const Json c = qvJson(k.words, &r);
        EXPECT_EQ(r.exitCode, 255) << k.words.back() << r.out;
        if (k.key) {
            ASSERT_EQ(rows(c).size(), 1u) << c.dump();
            const Json row = rows(c)[0];
            // Works while the cases with a key use the bare word "cc"; a case with "cc=off" here
            // would be looked up under "PR Property".
            const char* member = k.words[2] == "cc" ? "CC Property" : "PR Property";
            EXPECT_EQ(row[member], k.key) << c.dump();
            EXPECT_EQ(row["ErrMsg"], k.message);
            EXPECT_EQ(row["ErrType"], "CLI");
        } else {
            EXPECT_EQ(description(c), k.message);
            EXPECT_FALSE(hasRows(c));
        }
        // Both requests are added up, so an option sent to the wrong schedule would be noticed
        // too.
        EXPECT_EQ(fwCount("0x01040300") + fwCount("0x01080300"), 0) << k.words.back();
    }

    // A unit the schedule does not support.
    ASSERT_TRUE(sim({"set", "--new", "c0/patrolRead/supportedUnits", "2"}));
    RunResult r;
    // Days are among the units the default controller lists, so this refusal comes from the
    // changed model alone.
    Json c = qvJson({"/c0", "set", "pr", "execfrequency", "days=3"}, &r);
    EXPECT_EQ(rows(c)[0]["ErrMsg"], "Patrol read unit is not supported");
    EXPECT_EQ(fwCount("0x01040300"), 0);
}

TEST_F(ScheduleCmds, ExcludedVirtualDrivesAddUpAndNoneClearsThem)
{
    RunResult r;
    Json c = qvJson({"/c0", "set", "pr", "excludevd=1"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(c["Response Data"]["Patrol Read Properties"],
              Json::parse(R"([{"PR Property":"Exclude VDs","Value":"Success"}])"));
    EXPECT_EQ(fwCount("0x01040300"), 1);
    // An id of no virtual drive: its row; the known one still goes in.
    c = qvJson({"/c0", "set", "cc", "excludevd=0,7"}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(rows(c)[0]["CC Property"], "Excluded VDs(7)");
    EXPECT_EQ(c["Response Data"]["Consistency Check Properties"],
              Json::parse(R"([{"CC Property":"Excluded VDs","Value":"Success"}])"));
    // Patrol read still excludes drive 1 and consistency check drive 0: each schedule keeps its
    // own list.
    EXPECT_EQ(prValues()["Excluded VDs"], "1");
    c = qvJson({"/c0", "show", "cc"});
    EXPECT_EQ(byKey(c["Response Data"]["Consistency Check Properties"], "CC Property")["Excluded VDs"], "0");

    c = qvJson({"/c0", "set", "pr", "excludevd=none"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(c["Response Data"]["Patrol Read Properties"][0]["PR Property"], "Exclude VDs(None)");
    EXPECT_EQ(prValues()["Excluded VDs"], "None");
}

TEST_F(ScheduleCmds, IncludeSsdsWritesTheControllerPropertyBothWays)
{
    RunResult r;
    // The three runs build on each other: the first "off" succeeds because this "on" came before
    // it, and the second fails because the first "off" did.
    qvJson({"/c0", "set", "pr", "includessds=on"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(prValues()["Include SSD"], "On");
    // Off clears the option and the controller property (written at once),
    // so the row is no longer shown.
    const Json c = qvJson({"/c0", "set", "pr", "includessds=off"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(c["Response Data"]["Patrol Read Properties"],
              Json::parse(R"([{"PR Property":"Include SSD","Value":"Off"}])"));
    EXPECT_FALSE(prValues().contains("Include SSD"));
    // Off again: the property is off, the option cannot be set.
    const Json again = qvJson({"/c0", "set", "pr", "includessds=off"}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(rows(again)[0]["PR Property"], "Include SSD");
}

TEST_F(ScheduleCmds, ConsistencyCheckTwinShowsItsOwnRowsAndSetsItsMode)
{
    RunResult r;
    Json c = qvJson({"/c0", "set", "cc=on", "starttime=2028/02/29", "10", "execfrequency", "days=2"}, &r,
                    {{"TZ", "UTC"}});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(fwCount("0x01080300"), 1);
    c = qvJson({"/c0", "show", "cc"}, &r, {{"TZ", "UTC"}});
    const Json v = byKey(c["Response Data"]["Consistency Check Properties"], "CC Property");
    EXPECT_EQ(v["Mode"], "On");
    // The unit is part of the key: a schedule set with "days=2" is shown in days, not as 48 hours.
    EXPECT_EQ(v["Execution Frequency(days)"], 2);
    EXPECT_EQ(v["Next Start Time(LocalTime yyyy/mm/dd hh:mm:sec)"], "2028/02/29 10:00:00");
    // A number here, unlike the string of patrol read's "Max Concurrent PD".
    EXPECT_EQ(v["Max VDs"], 4);
    EXPECT_EQ(v["Current State"], "Stopped");
    EXPECT_EQ(v["Number of iterations"], 0);
    EXPECT_EQ(v["Number of VD completed"], 0);
    EXPECT_EQ(v["CC Scheduled Cycle completed VDs since the last clear"], "None");
}

TEST_F(ScheduleCmds, ConsistencyCheckOffIsWrittenWithItsScheduleCleared)
{
    // Off without enhanced scheduling clears the frequencies, units 0
    // included; the controller takes the record.
    RunResult r;
    // Turned on first, so that turning it off is a real change and has to be written.
    qvJson({"/c0", "set", "cc=on"}, &r);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    Json c = qvJson({"/c0", "set", "cc=off"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(status(c), "Success");
    EXPECT_EQ(fwCount("0x01080300"), 1);
    const Json cc = model("c0/ccSchedule");
    EXPECT_EQ(cc["opMode"], 0);
    EXPECT_EQ(cc["execFreq"], Json::parse(R"({"unit":0,"value":0})"));
    c = qvJson({"/c0", "show", "cc"});
    EXPECT_EQ(byKey(c["Response Data"]["Consistency Check Properties"], "CC Property")["Mode"], "Off");
}

TEST_F(ScheduleCmds, AScheduledConsistencyCheckRunsOnTheVirtualDrivesNotExcluded)
{
    // The command takes whole hours only, so the start is the current hour plus 48. At 10:20 that
    // is 10:00 two days later, 47 h 40 min ahead; advancing the clock by 48 hours then lands 20
    // minutes after the start, and never before it.
    const time_t at = (time(nullptr) / 3600 + 48) * 3600;
    tm t = {};
    gmtime_r(&at, &t);
    char date[16], hour[8];
    std::strftime(date, sizeof date, "%Y/%m/%d", &t);
    std::strftime(hour, sizeof hour, "%H", &t);
    const e2e::EnvList utc = {{"TZ", "UTC"}};
    RunResult r;
    qvJson({"/c0", "set", "cc", "excludevd=1"}, &r);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // The date and hour were formatted in UTC, so the tool must read them in UTC as well; in
    // another zone the start would shift.
    qvJson({"/c0", "set", "cc=on", "starttime=" + std::string(date), hour, "execfrequency", "hours=168"}, &r, utc);
    ASSERT_EQ(r.exitCode, 0) << r.out;

    // Just after the start: running, on virtual drive 0 only.
    ASSERT_TRUE(sim({"clock", "advance", "48h"}));
    Json c = qvJson({"/c0", "show", "cc"});
    Json v = byKey(c["Response Data"]["Consistency Check Properties"], "CC Property");
    EXPECT_EQ(v["Current State"], "Active") << c.dump();
    EXPECT_EQ(v["Number of VD completed"], 0);

    // Now 72 hours on: the check has had a day to finish, and the next one is still days away, so
    // exactly one iteration is counted.
    ASSERT_TRUE(sim({"clock", "advance", "24h"}));
    c = qvJson({"/c0", "show", "cc"});
    v = byKey(c["Response Data"]["Consistency Check Properties"], "CC Property");
    EXPECT_EQ(v["Current State"], "Stopped") << c.dump();
    EXPECT_EQ(v["Number of iterations"], 1);
    // The id of the drive that was checked, not a count; drive 1 is missing because it was
    // excluded.
    EXPECT_EQ(v["CC Scheduled Cycle completed VDs before the last clear"], "0");
    // The next run is reckoned from the scheduled start, not from the end of the check: 168 hours,
    // or 604,800 s, after `at`.
    EXPECT_EQ(model("c0/ccSchedule")["nextExecMs"], (static_cast<uint64_t>(at) + 168ull * 3600ull) * 1000ull);
}

} // namespace

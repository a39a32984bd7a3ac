// The diagnostic buffer and trigger commands end to end: the option checks
// that refuse before anything is sent, reads into a file, the driver's
// buffer check, and trigger get, set and delete on driver page 2.
#include "maint_e2e.h"

namespace {

using namespace maint_e2e;

// Each test runs the real command line against the simulator and checks the exit code and the JSON
// description, plus, where the answer alone proves too little, the file written, the simulator's
// model or the record of what was sent. Simulator settings made through sim() stay in force for
// the later runs of the same test, so the order of sets and runs matters. The record of what was
// sent is compared as text between two runs, while trigger changes are verified by reading them
// back with a second command.
class DiagBufferCmd : public MaintE2E {
protected:
    // Everything the last run sent: its requests and driver callbacks.
    std::string sent() const
    {
        const std::string stats = e2e::readFile(statsFile());
        // Only the first line is parsed; without a newline find() gives npos and substr() takes
        // the whole text. Parsing with exceptions off turns bad input into a discarded value,
        // which is no object and so ends as an empty string.
        const Json line = Json::parse(stats.substr(0, stats.find('\n')), nullptr, false);
        if (!line.is_object())
            return "";
        return line["requests"].dump() + line["callbacks"].dump();
    }
    // An ASSERT in a helper returns from the helper only: when the set fails, the test is marked
    // failed but its body still runs on.
    void triggers(const Json& page) { ASSERT_TRUE(sim({"set", "--new", "c0/driverPage2", page.dump()})); }
};

TEST_F(DiagBufferCmd, GetOptionsRefusedBeforeAnyCommand)
{
    struct Case {
        const char* offset;
        const char* size;
        const char* text;
    };
    const std::string file = dir().file("t.bin");
    // A read sends more than a run refused before any command.
    qv({"/c0", "db", "get", "type=trace", "offset=0x0", "size=4", "file=" + file});
    const std::string reading = sent();
    // Removing the file also proves that the read created it, and clears the path for the check
    // below that a refused run leaves none.
    ASSERT_TRUE(std::remove(file.c_str()) == 0);
    std::string refused;
    // Each case breaks one rule: 6 leaves a remainder of 2 when divided by 4, 0 is a multiple of 4
    // and so gets its own text, and 0x123456789 has nine hex digits, more than 32 bits hold, while
    // its size of 8 is fine.
    for (const Case& k : {Case{"0x0", "6", "Size provided by user is not 4-byte aligned"},
                          Case{"0x0", "0", "Size provided by user is not valid"},
                          Case{"0x123456789", "8", "User specified Buffer Offset is invalid"}}) {
        RunResult r;
        const Json c = qvJson({"/c0", "db", "get", "type=trace", std::string("offset=") + k.offset,
                               std::string("size=") + k.size, "file=" + file},
                              &r);
        EXPECT_EQ(r.exitCode, 255) << k.size << r.out;
        EXPECT_EQ(description(c), k.text);
        // The first refusal becomes the baseline, so the comparison below means something from the
        // second case on. The check against the read keeps a baseline that did send the read from
        // passing.
        if (refused.empty())
            refused = sent();
        EXPECT_EQ(sent(), refused) << k.text;
        EXPECT_NE(sent(), reading);
        EXPECT_FALSE(e2e::fileExists(file)) << k.text;
    }
}

TEST_F(DiagBufferCmd, GetWritesExactlyTheBytesAsked)
{
    const std::string file = dir().file("t.bin");
    RunResult r;
    const Json c = qvJson({"/c0", "db", "get", "type=trace", "offset=0x0", "size=4096", "file=" + file}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(c), "Diagnostic buffer Get is successful");
    EXPECT_EQ(e2e::readFile(file).size(), 4096u);
}

TEST_F(DiagBufferCmd, BufferTheDriverDoesNotHoldAndNoBuffers)
{
    ASSERT_TRUE(sim({"set", "--new", "c0/hostDiagBuffers",
                     R"([{"type":1,"status":2,"trigger":0,"sizeKiB":1024},{"type":2,"status":1,"trigger":0,"sizeKiB":2048}])"}));
    RunResult r;
    Json c = qvJson({"/c0", "db", "register", "type=fw"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(description(c), "Host Diagnostic Buffer is not allocated by the Driver");
    // Index 1 is the second entry, the one of type 2: its status is still the 1 set above, so the
    // refused register changed nothing.
    EXPECT_EQ(model("c0/hostDiagBuffers/1/status"), 1);

    c = qvJson({"/c0", "db", "query"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(c), "Diagnostic buffer Query is successful");
    ASSERT_EQ(c["Response Data"]["Diagnostic Buffer Query Status"].size(), 2u) << c.dump();

    // The empty list replaces both entries. Having no buffers is a success with its own text, not
    // an error.
    ASSERT_TRUE(sim({"set", "--new", "c0/hostDiagBuffers", "[]"}));
    c = qvJson({"/c0", "db", "query"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(c), "Diagnostic Buffers are not present.");
    EXPECT_FALSE(c.contains("Response Data"));
}

TEST_F(DiagBufferCmd, RefreshNamesARegionNotABuffer)
{
    // Without any host buffer: the request's byte is the region the triggers
    // are reloaded from (1 current, 2 default, 3 NVSRAM).
    ASSERT_TRUE(sim({"set", "--new", "c0/hostDiagBuffers", "[]"}));
    const Json nvsram = {{"global", "0x5"}, {"triggers", Json::array()}};
    ASSERT_TRUE(sim({"set", "--new", "c0/driverPage2Nvsram", nvsram.dump()}));
    const struct {
        const char* region;
        unsigned code;
    } rows[] = {{"current", 1}, {"default", 2}, {"nvsram", 3}};
    // The runs share one simulator and nvsram comes last, so the page checked after the loop is
    // the one that the third refresh left.
    for (const auto& k : rows) {
        RunResult r;
        const Json c = qvJson({"/c0", "db", "refresh", std::string("region=") + k.region}, &r);
        EXPECT_EQ(r.exitCode, 0) << k.region << r.out;
        EXPECT_EQ(description(c), "Diagnostic buffer refresh is successful") << k.region;
        EXPECT_EQ(model("c0/triggerRefreshRegion"), k.code) << k.region;
    }
    EXPECT_EQ(model("c0/driverPage2"), nvsram) << "the NVSRAM copy became the current triggers";
}

TEST_F(DiagBufferCmd, TriggerSetGetAndDelete)
{
    // One trigger of each kind, with the SCSI one placed third, so that deleting the other two
    // shows which entry stays.
    triggers({{"global", "5"},
              {"triggers", Json::array({{{"type", 0}, {"event", 0x21}},
                                        {{"type", 2}, {"iocStatus", 0x4B}, {"iocLogInfo", 7}},
                                        {{"type", 1}, {"senseKey", 3}, {"asc", 0xFF}, {"ascq", 1}}})}});
    RunResult r;
    Json c = qvJson({"/c0", "trigger", "set", "event", "eventvalue=0x123"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(description(c), "User specified Event value is invalid. Should be maximum 2 digit hex value.");

    c = qvJson({"/c0", "trigger", "get", "type=all"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(c), "Diagnostic buffer Trigger Get is successful");
    EXPECT_EQ(c["Response Data"]["Diagnostic Event Trigger Info"].size(), 1u) << c.dump() << " page unchanged";
    // The stored ASC 0xFF is shown as the word "All" and not as a number.
    EXPECT_EQ(c["Response Data"]["Diagnostic SCSI Trigger Info"][0]["ASC"], "All");

    c = qvJson({"/c0", "trigger", "delete", "type=event,mpi"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(c), "Diagnostic buffer Trigger Delete is successful");
    c = qvJson({"/c0", "trigger", "get", "type=all"}, &r);
    const Json data = c["Response Data"];
    EXPECT_EQ(data["Diagnostic Global Trigger Info"], "0x5") << data.dump();
    EXPECT_FALSE(data.contains("Diagnostic Event Trigger Info"));
    EXPECT_FALSE(data.contains("Diagnostic MPI Trigger Info"));
    ASSERT_EQ(data["Diagnostic SCSI Trigger Info"].size(), 1u);
    // The trigger was third on the page as loaded, yet its index is 0 once the two before it are
    // gone.
    EXPECT_EQ(data["Diagnostic SCSI Trigger Info"][0]["Index"], 0);
    EXPECT_EQ(data["Diagnostic SCSI Trigger Info"][0]["SenseKey"], 3);

    // The SCSI trigger is still set: the text speaks of the type asked for, not of the whole page.
    c = qvJson({"/c0", "trigger", "get", "type=event"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(c), "No Triggers are set");
    EXPECT_FALSE(c.contains("Response Data"));
}

} // namespace

// The event commands end to end: the selector and class of a listing, the
// text writer, the newest events, the file listing, the sequence-number
// summary, clearing, acknowledging and the run over every controller.
#include <gtest/gtest.h>

#include <string>

#include "maint_e2e.h"

namespace {

using namespace maint_e2e;

class EventsCmd : public MaintE2E {
protected:
    // The answer of "<words> J", with its exit code in *exitCode.
    Json answer(const Words& words, int* exitCode = nullptr)
    {
        RunResult r;
        Json c = qvJson(words, &r);
        if (exitCode)
            *exitCode = r.exitCode;
        return c;
    }
    Json controllerModel() { return model("c0"); }
};

size_t occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

TEST_F(EventsCmd, ListingsAreTextAndSelectByTypeAndClass)
{
    e2e::RunResult r = qv({"/c0", "show", "events", "type=blocking", "filter=fatal", "J"});
    EXPECT_EQ(r.exitCode, 0);
    const std::string out = e2e::unescape(r.out);
    EXPECT_EQ(out.find("\"Controllers\""), std::string::npos) << out;
    EXPECT_EQ(occurrences(out, "Sequence Number: "), 1u) << out;
    EXPECT_NE(out.find("Class: Fatal\nLocale: 256"), std::string::npos) << out;
    EXPECT_NE(out.find("Events = BLOCKING"), std::string::npos) << out;
    EXPECT_NE(out.find("GetEvents Success"), std::string::npos) << out;
    // Asked from the boot sequence number (1000), locale 0x100, class 5.
    const std::string stats = e2e::readFile(statsFile());
    EXPECT_NE(stats.find("c0 mpi 0x09 msg 0000000000000400e8030000000105"), std::string::npos) << stats;

    r = qv({"/c0", "show", "events", "type=latest=3"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(occurrences(r.out, "Sequence Number: "), 3u) << r.out;
    EXPECT_NE(r.out.find("Sequence Number: 1006"), std::string::npos);
    EXPECT_EQ(r.out.find("Sequence Number: 1003"), std::string::npos);

    // A listing into a file appends.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(qv({"/c0", "show", "events", "file=ev.txt"}).exitCode, 0);
    const std::string file = e2e::readFile(dir().file("ev.txt"));
    EXPECT_EQ(occurrences(file, "Adapter: 0 - Number of Events : 7"), 2u) << file;

    // Over every controller the run is one text answer.
    r = qv({"/call", "show", "events", "J"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(occurrences(r.out, e2e::envelopeHead()), 1u);
    EXPECT_EQ(occurrences(r.out, "Controller = "), 2u) << r.out;
    EXPECT_EQ(r.out.find("\"Controllers\""), std::string::npos);
}

TEST_F(EventsCmd, SequenceNumbersClearAndAcknowledge)
{
    int exitCode = -1;
    Json c = answer({"/c0", "show", "eventseqinfo"}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    const Json& data = c["Response Data"];
    for (const char* member : {"Newest Sequence Number", "Oldest Sequence Number", "Clear Sequence Number",
                               "Shutdown Sequence Number", "Reboot Sequence Number",
                               "Last Acknowledged Sequence Number"})
        EXPECT_TRUE(data.contains(member)) << member;
    EXPECT_EQ(data["Newest Sequence Number"], "1006");
    EXPECT_EQ(data["Event Information"], Json::array({Json{{"Method", "EventSeqInfo"}, {"Status", "Success"}}}));

    c = answer({"/c0", "ack", "events", "seqnum=0"}, &exitCode);
    EXPECT_EQ(exitCode, 255);
    const std::string refused = "Event sequence number is less than or equal to the last acknowledged sequence number.";
    EXPECT_EQ(c["Command Status"]["Description"], refused);
    const Json& row = c["Command Status"]["Detailed Status"][0];
    EXPECT_EQ(row["Method"], "AckEvents");
    EXPECT_EQ(row["Status"], "Failed");
    EXPECT_EQ(row["ErrMsg"], refused);

    c = answer({"/c0", "delete", "events"}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(controllerModel()["events"].empty());
}

// A full log keeps its capacity, 10,000 events: each event logged drops
// the oldest, so the oldest sequence number moves up with the newest.
TEST_F(EventsCmd, AFullLogDropsItsOldestForEachNewEvent)
{
    ASSERT_TRUE(sim({"init", "--fixture", "events-10k"}));
    const auto ends = [this] {
        int exitCode = -1;
        const Json c = answer({"/c0", "show", "eventseqinfo"}, &exitCode);
        EXPECT_EQ(exitCode, 0) << c.dump();
        const Json& data = c["Response Data"];
        return data.value("Oldest Sequence Number", "?") + ".." + data.value("Newest Sequence Number", "?");
    };
    EXPECT_EQ(ends(), "1..10000");
    // Each change of a controller property is logged.
    for (const char* rate : {"rebuildrate=40", "rebuildrate=41"})
        ASSERT_EQ(qv({"/c0", "set", rate}).exitCode, 0) << rate;
    EXPECT_EQ(ends(), "3..10002");
}

TEST_F(EventsCmd, AcknowledgingTheBlockingBootEventLeavesSafeMode)
{
    ASSERT_TRUE(sim({"init", "--fixture", "safe-mode"}));
    int exitCode = -1;
    Json c = answer({"/c0", "ack", "events", "seqnum=1006"}, &exitCode);
    EXPECT_EQ(exitCode, 0) << c.dump();
    EXPECT_EQ(c["Command Status"]["Status"], "Success");
    EXPECT_EQ(controllerModel()["safeMode"], false);
}

} // namespace

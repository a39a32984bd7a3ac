// The controller event log through the controller data manager against the
// simulator: landmarks and selectors, counts, the listings from a start and
// of the newest events with their batches, the block of every argument
// type on the screen and in a file, and the boot-event acknowledgement.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/Maintenance/EventSink.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO.h"
#include "libmods/System/System.h"
#include "maint/maint_support.h"
#include "sim/model/Events.h"
#include "wire/ZlCmdPacket.h"

namespace {

using maint::flat;

// Checks event listings as text: what the data manager prints lands in gScreen through a replaced
// screen writer, or in a file under the test directory, and helpers cut it into sequence numbers
// and event blocks. Events swaps in that writer and a System that records waits, and undoes both
// at the end. Its startWithEvents() also routes library commands through countingEntry(), so that
// reads of the log can be counted. CcEvents builds on Events with a RAID controller object and
// parity inconsistency events. gScreen and gEventCommands are shared by the tests and keep growing
// until cleared.
std::string gScreen;
// Appends, because one listing may reach the writer in several pieces; a test that lists twice
// clears gScreen in between or compares the joined text.
void collect(const std::string& text)
{
    gScreen += text;
}

// Library commands of the event family, by command number.
std::vector<U32> gEventCommands;
// Stands in for the library entry once startWithEvents() has installed it. It notes the command
// number and passes the same packet on, so the simulator still answers and the result is
// unchanged.
U32 countingEntry(ZL8_LIB_CMD_PARAM_T* p)
{
    // A null packet is not looked into here; it is handed on for the library entry to judge.
    if (p && p->cmdType == ZL8_EVENT_CMD_TYPE)
        gEventCommands.push_back(p->cmd);
    return ProcessLibCommand8(p);
}

// Records the waits instead of sleeping.
class NoSleep : public SystemVmware {
public:
    // One entry per sysSleep() call, in seconds and in call order, so a test can check both that a
    // wait happened and how long it would have been.
    std::vector<U32> waits;
    void sysSleep(U32 seconds) override { waits.push_back(seconds); }
};

// Needs a started controller before dm() is used: tests call startFixture(), startWithEvents() or
// start() with a state they changed first.
class Events : public maint::MaintTest {
protected:
    void SetUp() override
    {
        // The base is set up first; the globals are emptied next, since they outlive a test and
        // would carry the text of the one before.
        maint::MaintTest::SetUp();
        gScreen.clear();
        gEventCommands.clear();
        prevWriter_ = evsink::setScreenWriter(&collect);
        // The replacement is a member of this object, so the global pointer must be dropped in
        // TearDown() before the object is destroyed.
        prevSystem_ = System::replaceInstance(&noSleep_);
    }
    void TearDown() override
    {
        // Both hooks go before the base is torn down, so nothing printed or slept there reaches
        // this test's recorders.
        System::replaceInstance(nullptr);
        evsink::setScreenWriter(prevWriter_);
        maint::MaintTest::TearDown();
    }
    // A controller whose log holds the events `first`..`last` (class 2).
    void startWithEvents(U32 first, U32 last)
    {
        qvsim::Json s;
        // A failed ASSERT in this helper ends the helper, not the test that called it; the test
        // would go on without a started controller.
        ASSERT_TRUE(qvsim::buildFixture("single-raid", &s));
        qvsim::Json ev = qvsim::generatedEvents(last, 1797000000000ull);
        qvsim::Json keep = qvsim::Json::array();
        for (auto& e : ev)
            if (e["seq"].get<U32>() >= first) {
                // One class for the whole log keeps the listing independent of the classes the
                // generator hands out.
                e["class"] = 2;
                keep.push_back(e);
            }
        s["controllers"][0]["events"] = keep;
        start(s);
        // Cleared after start() and before the counting entry goes in, so that logReads() covers
        // just what the test itself asks for.
        gEventCommands.clear();
        zlSetLibEntry(&countingEntry);
    }
    // Counts the log reads since the last startWithEvents(). In a test that starts its controller
    // another way the counting entry is not installed, and the result says nothing.
    int logReads() const
    {
        int n = 0;
        for (U32 c : gEventCommands)
            n += c == ZL8_EVENT_GET_LOG ? 1 : 0;
        return n;
    }
    // The sequence numbers listed, in order.
    static std::vector<U32> listedSeqs(const std::string& text)
    {
        // std::stoul stops at the first character that is not a digit, so the rest of the line
        // does no harm. Duplicates and wrong order are kept, which lets a comparison with range()
        // catch both.
        std::vector<U32> out;
        const std::string key = "Sequence Number: ";
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
            out.push_back(static_cast<U32>(std::stoul(text.substr(at + key.size()))));
        return out;
    }
    // Both ends are included: range(8, 10) is 8, 9, 10. With a above b the result is empty.
    static std::vector<U32> range(U32 a, U32 b)
    {
        std::vector<U32> v;
        for (U32 i = a; i <= b; ++i)
            v.push_back(i);
        return v;
    }
    // Binary mode keeps the line ends as written, as the tests compare exact bytes. A file that
    // cannot be opened reads as an empty text.
    static std::string readFile(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    // The block of the event `seq` in a listing text.
    static std::string blockOf(const std::string& text, U32 seq)
    {
        // The newline after the number keeps a search for 10 from stopping at 100, and the two in
        // front tie the match to the start of a block.
        const std::string head = "\n\nSequence Number: " + std::to_string(seq) + "\n";
        const size_t at = text.find(head);
        if (at == std::string::npos)
            return "";
        // The block ends just before the next header, whose leading blank lines are left out. For
        // the last event it runs to the end of the text, closing newlines included.
        const size_t end = text.find("\n\nSequence Number: ", at + head.size());
        return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }

    NoSleep noSleep_;

private:
    evsink::ScreenWriter prevWriter_ = nullptr;
    System* prevSystem_ = nullptr;
};

TEST_F(Events, LandmarksAreDecimalTextsAndSelectorsPickThem)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("events", &s));
    // The largest 32-bit value shows that the number is printed unsigned; a signed conversion
    // would give -1.
    s["controllers"][0]["pel"]["lastAck"] = 4294967295u;
    s["controllers"][0]["pel"]["clear"] = 0;
    start(s);
    json::Object o;
    ASSERT_EQ(dm()->getEventSeqInfo(o), 0);
    EXPECT_EQ(flat(o), "{Newest Sequence Number:\"204\",Oldest Sequence Number:\"100\",Clear Sequence Number:\"0\","
                       "Shutdown Sequence Number:\"99\",Reboot Sequence Number:\"200\","
                       "Last Acknowledged Sequence Number:\"4294967295\"}");
    const struct {
        unsigned short option;
        unsigned long long want;
    } cases[] = {{1, 200}, {65, 200}, {66, 200}, {2, 99}, {4, 0}, {6, 204}, {9, 4294967295ull},
                 {0, 100}, {3, 100}, {5, 100}, {7, 100}, {8, 100}, {10, 100}, {64, 100}};
    // Selectors 1, 65 and 66 give the reboot number, 2 the shutdown, 4 the clear, 6 the newest and
    // 9 the last acknowledged one. The other values tried give the oldest, 100, and are not
    // refused.
    for (const auto& c : cases) {
        // The start value matches no expected answer, so a call that returns 0 without writing the
        // result fails the check.
        unsigned long long v = 12345;
        ASSERT_EQ(dm()->getSpecificEventSeqInfo(c.option, &v), 0);
        EXPECT_EQ(v, c.want) << "selector " << c.option;
    }
}

TEST_F(Events, CountsFollowStartClassAndLocale)
{
    startFixture("events");
    const struct {
        unsigned int seq;
        unsigned short locale;
        unsigned char cls;
        unsigned long long want;
    } cases[] = {
        {200, 0xFFFF, 0, 5},  // everything since the boot
        {200, 0x0100, 0, 2},  // blocking boot locale, including the event with both bits
        {200, 0xFFFF, 4, 1},  // critical and above
        {205, 0xFFFF, 0, 0},
    };
    // The start number is included: from 200 to the newest event, 204, there are five, and 205
    // lies past the end and gives 0 with a successful status.
    for (const auto& c : cases) {
        unsigned long long n = 99;
        ASSERT_EQ(dm()->getEventCount(c.seq, c.locale, c.cls, &n), 0);
        EXPECT_EQ(n, c.want) << c.seq << " " << c.locale << " " << int(c.cls);
    }
    ASSERT_EQ(dm()->clearEventLog(), 0);
    unsigned long long n = 99;
    // The clear itself leaves nothing countable behind: even from number 0 with the widest filter
    // the log is empty.
    ASSERT_EQ(dm()->getEventCount(0, 0xFFFF, 0, &n), 0);
    EXPECT_EQ(n, 0u);
}

TEST_F(Events, LatestEventsAreCappedAtTheLogAndReadInBatches)
{
    const struct {
        U32 held;
        int asked;
        std::vector<U32> shown;
        int reads;
    } cases[] = {
        // The library answers at most 60 events a read; each batch goes on
        // after the last event of the one before.
        {10, 20, range(1, 10), 1},
        {10, 3, range(8, 10), 1},
        {129, 129, range(1, 129), 3},
        {10, 0, {}, 0},
    };
    // Asking for 20 of 10 shows the 10 held, and asking for 3 starts at 8. For 129 the reads bring
    // 60, 60 and 9 events, hence three; asking for none makes no read at all.
    for (const auto& c : cases) {
        startWithEvents(1, c.held);
        gScreen.clear();
        ASSERT_EQ(dm()->getLatestEvents(0, c.asked, ""), 0);
        EXPECT_EQ(listedSeqs(gScreen), c.shown) << c.held << "/" << c.asked;
        EXPECT_EQ(logReads(), c.reads) << c.held << "/" << c.asked;
        // The closing text is expected in the case without events too, so the screen is never
        // empty here and taking three characters off its size does not wrap.
        EXPECT_EQ(gScreen.substr(gScreen.size() - 3), "\n \n");
        // Each case starts a controller with its own log, so the running one is stopped first.
        stop();
    }
}

TEST_F(Events, DetailListsFromTheStartInBatchesOf128)
{
    startWithEvents(1, 200);
    std::string err;
    ASSERT_EQ(dm()->getEventDetail(1, 0xFFFF, 0, "", &err), 0);
    EXPECT_EQ(listedSeqs(gScreen), range(1, 200));
    // 200 events at no more than 60 a read take 60, 60, 60 and 20, which makes four reads.
    EXPECT_EQ(logReads(), 4);
    // This listing closes with two plain newlines, unlike getLatestEvents(), which puts a blank
    // between them.
    EXPECT_EQ(gScreen.substr(gScreen.size() - 2), "\n\n");
}

TEST_F(Events, ClassFilterPrintsOnlyThatClass)
{
    startFixture("events");
    std::string err;
    // Warning and above since the boot: 201 (critical), 202 and 203 (warning).
    ASSERT_EQ(dm()->getEventDetail(200, 0xFFFF, 3, "", &err), 0);
    // Event 201 is missing although it is of a higher class: the listing keeps the exact class
    // asked for and does not treat 3 as a lower limit.
    EXPECT_EQ(listedSeqs(gScreen), (std::vector<U32>{202, 203}));
}

// A start number past the newest event is not an error: the call succeeds, the head gives a count
// of 0, and the log is not read.
TEST_F(Events, AFileWithoutEventsGetsItsHead)
{
    startWithEvents(1, 10);
    const std::string path = dir_ + "/events.txt";
    std::string err;
    ASSERT_EQ(dm()->getEventDetail(11, 0xFFFF, 0, path, &err), 0);
    EXPECT_EQ(readFile(path), "\nAdapter: 0 - Number of Events : 0\n\n");
    EXPECT_EQ(logReads(), 0);
    // Appended, not replaced.
    ASSERT_EQ(dm()->getLatestEvents(0, 2, path), 0);
    const std::string text = readFile(path);
    // The second head says 10, the number of events the log holds, although just the newest two
    // are listed below it.
    const std::string heads = "\nAdapter: 0 - Number of Events : 0\n\n\nAdapter: 0 - Number of Events : 10\n\n";
    EXPECT_EQ(text.substr(0, heads.size()), heads);
    EXPECT_EQ(listedSeqs(text), (std::vector<U32>{9, 10}));
    // With a file named, neither call wrote anything to the screen.
    EXPECT_EQ(gScreen, "");
}

TEST_F(Events, AFileThatCannotBeOpenedIsRefused)
{
    startWithEvents(1, 3);
    std::string err;
    // The folder is missing, so the open fails even though the test directory itself can be
    // written.
    EXPECT_EQ(dm()->getEventDetail(1, 0xFFFF, 0, dir_ + "/missing/events.txt", &err), -1);
    EXPECT_EQ(err, "File open failed. The folder of the file does not exist.");
    EXPECT_EQ(dm()->errTypeStr, "CLI");
    // getLatestEvents() takes no error text, so the status is what there is to check.
    EXPECT_EQ(dm()->getLatestEvents(0, 2, dir_ + "/missing/events.txt"), -1);
}

TEST_F(Events, LibraryFailuresPassThrough)
{
    startWithEvents(1, 3);
    // Armed after the start, so that the requests made while the controller comes up are not the
    // ones to fail.
    arm(iocFault(MPI3_FUNCTION_PERSISTENT_EVENT_LOG, 0x0004));
    std::string err;
    EXPECT_NE(dm()->getEventDetail(1, 0xFFFF, 0, "", &err), 0);
    // Nothing may be printed before the failure is known; otherwise a caller would see the
    // beginning of a listing that has no events.
    EXPECT_EQ(gScreen, "");
}

// The block of one event of each argument type, as the screen and a file
// show it.
TEST_F(Events, EveryArgumentTypeHasItsLines)
{
    startFixture("events");
    std::string err;
    ASSERT_EQ(dm()->getEventDetail(100, 0xFFFF, 0, "", &err), 0);
    // Copied before the second call, so the screen text to compare with stays fixed whatever that
    // call prints.
    const std::string screen = gScreen;
    const std::string path = dir_ + "/all.txt";
    ASSERT_EQ(dm()->getEventDetail(100, 0xFFFF, 0, path, &err), 0);
    const std::string file = readFile(path);
    // The file holds the same blocks after its head.
    const std::string head = "\nAdapter: 0 - Number of Events : 49\n\n";
    // 49 is the 44 events numbered 100 to 143 plus the five from 200 to 204.
    ASSERT_EQ(file.substr(0, head.size()), head);
    // The screen text ends with two newlines more than the file, so they are cut off before the
    // comparison.
    EXPECT_EQ(file.substr(head.size()), screen.substr(0, screen.size() - 2));

    struct Case {
        U32 seq;
        const char* lines;
    };
    // Each text is a part of the block, not the whole of it. Those that begin with the row of
    // equal signs also prove that nothing stands between the heading of the data and its first
    // line. Some pin the number format: in event 139 the same 5000 appears as 0x1388 in the line
    // for the milliseconds, and event 130 keeps the sign of -10.
    const Case cases[] = {
        {100, "\n\nSequence Number: 100\nTime: Fri Dec 11 14:40:00 2026\n\nCode: 512\nClass: Informational\n"
              "Locale: 32\nEvent Description: Controller event without data\nEvent Data:\n===========\nNone\n"},
        {101, "Generic ID:7\n"},
        {102, "String: trace text\n"},
        {103, "===========\nHexdump: 0xa1\nHexdump: 0xb2\nHexdump: 0xc3\n"},
        {104, "VendorId: 5156\nDeviceId: e10\nSubVendorId: 5156\nSubDeviceId: e11\nCurrent Personality: 1\n"},
        {105, "===========\nTarget Id: 3\n"},
        {106, "Target Id: 3\nStrip: 77\n"},
        {107, "LD Correction Count: 9\n"},
        {108, "===========\nLBA: 123456789\nTarget Id: 3\n"},
        {109, "VD LBA: 4096\nPD LBA: 8192\nTarget Id: 3\nLUN/NSID 2/-, Drive PID:9, Enclosure PID:252, "
              "Slot Number:4\n"},
        {110, "Target Id: 3\nOperation Type:Check Consistency\nElapsed Seconds:65 Percent Complete:49\n"},
        {111, "Operation Type:Background Initialization\nOperation Delayed Reason:host busy\n"},
        {112, "Previous LD Properties\n Cache Policy: 1\n Disk Cache Policy: 2\n NoBgi: 0\nNew LD Properties\n"
              " Cache Policy: 3\n Disk Cache Policy: 1\n NoBgi: 1\n"},
        {113, "Previous Access Policy:0 Previous Access Policy Status:1\nCurrent Access Policy:2 Current Access "
              "Policy Status:0\n"},
        {114, "Previous Name:OldName\nCurrent Name:NewName\n"},
        {115, "Previous state: 3\nNew state: 2\n"},
        {116, "===========\nDevice ID: 9\nEnclosure Index: 252\nSlot Number: 4\n"},
        {117, "===========\nLUN/NSID -/5, Drive PID:9, Enclosure PID:252, Slot Number:4\n"},
        {118, "Enclosure Persistent Id:252 Enclosure Logical Id:0x5025156000000400\nEnclosure Capabilities:\n "
              "Level:1\nBoxNumber:1\nChassisId:0\nBayId:1\n\n"},
        {119, "Previous Power State: \n Current Power State:Device is ready for IO processing\n"},
        {120, "Slot Number: 4\nError: 7\n"},
        {121, "===========\nRedundant path is 1 \n"},
        {122, "LUN/NSID 1/-, Drive PID:9, Enclosure PID:252, Slot Number:4\nLBA: 2048\n"},
        {123, "Operation Type:Rebuild\nElapsed Seconds:600 Percent Complete:100\n"},
        {124, "Previous state: 0\nNew state: 24\n"},
        {125, "Previous Status:1 Current Status:2\n"},
        {126, "===========\nVendorId: 5156\nDeviceId: e20\nSubVendorId: 5156\nSubDeviceId: e21\n"},
        {127, "Previous Rate: 30\n Current Rate: 60 \n"},
        {128, "Spare Type: Dedicated \nEnclosure Affinity: Yes\nArrays Dedicated to:0, 2\n"},
        {129, "Enclosure Index:1\n"},
        {130, "Temperature(In Celsius):-10\n"},
        {131, "===========\nPort: 2\nPhy : 5\n"},
        {132, "Array: 1\nRow: 2\n"},
        {133, "===========\n      Source Target ID: 9\n  Destination Target ID:11\n"},
        {134, "Drive FRU:QV-FRU-001\n"},
        {135, "Drive Life(%):90\nDrive Warning Level(%):20\nDrive Critical Level(%):10\n"},
        {136, "CDB Length: 6\nCDB Data:\n0028 0000 0012 0034 0000 0008 \nSense Data : Key/ASC/ASCQ:0x3/0x11/0x0\n"},
        {137, "===========\nPass Count: 4\nDiag Name : memory test\n"},
        {138, "Pass Count: 2\nOffset of Failure: 64\nGood Data: 85\nBad Data: 170\nDiag Name : xor test\n"},
        {139, "===========\nElapsed Time since power-on: 5000\nTime(Milliseconds after boot): 0x1388\n"},
        {140, "===========\nRebuild operating mode Priority: Host I/O\n"},
        {141, "Previous state: 1\nNew state: 2\n"},
        {142, "===========\nNone\n"},
        {143, "Time(Milliseconds after boot): 0xdc46c327ff\nCode: 768\nClass: Unknown\nLocale: 32\n"
              "Event Description: Unknown\n"},
    };
    for (const Case& c : cases) {
        // An event missing from the listing gives an empty block, in which no expected text can be
        // found, so it fails here under its number.
        const std::string block = blockOf(screen, c.seq);
        EXPECT_NE(block.find(c.lines), std::string::npos) << "event " << c.seq << ":\n" << block;
    }
    // Type 73 prints its line into the file as well: a file is the same
    // listing kept, and "None" there would drop the priority the event names.
    EXPECT_NE(blockOf(file, 140).find("Rebuild operating mode Priority: Host I/O\n"), std::string::npos);
}

// The last argument picks the target: a null handle prints to the screen, an open one to the file.
TEST_F(Events, IdentityPrintersWriteScreenOrFile)
{
    startFixture("events");
    ZR8_EVT_ARG_PD_AU au;
    // Zeroed first, so fields not set below print as 0, as the enclosure and slot do in the
    // expected line.
    std::memset(&au, 0, sizeof au);
    // The fields are set as raw bytes, which fixes their place in the structure: byte 0 is read as
    // the drive's PID, bytes 8 and 9 as the LUN.
    U8* b = reinterpret_cast<U8*>(&au);
    b[0] = 9;
    b[8] = 0x00;
    b[9] = 1;  // method 0, LUN 1, no namespace
    EXPECT_EQ(dm()->printPdAUDetails(&au, nullptr), 0);
    EXPECT_EQ(gScreen, "LUN/NSID 1/-, Drive PID:9, Enclosure PID:0, Slot Number:0\n");
    const std::string path = dir_ + "/ld.txt";
    FileHandle* fh = FileIO::getInstance()->fopen(path.c_str(), "w");
    ASSERT_NE(fh, nullptr);
    ZR8_EVT_ARG_LD ld;
    std::memset(&ld, 0, sizeof ld);
    reinterpret_cast<U8*>(&ld)[0] = 7;
    EXPECT_EQ(dm()->printLdDetails(&ld, fh), 0);
    // Closed before the file is read back, since buffered text may not have reached it yet.
    FileIO::getInstance()->fclose(fh);
    EXPECT_EQ(readFile(path), "Target Id: 7\n");
}

TEST_F(Events, AcknowledgementChecksTheNumberFirst)
{
    startFixture("events");
    std::string err;
    // At the last acknowledged number: refused before the log is read.
    EXPECT_EQ(dm()->ackEvent(150, &err), -1);
    EXPECT_EQ(err, "Event sequence number is less than or equal to the last acknowledged sequence number.");
    // An ordinary event since the boot, and one with both boot bits.
    for (U32 seq : {200u, 203u}) {
        // Emptied for each number, so the text checked below comes from this call and not from the
        // refusal before it.
        err.clear();
        EXPECT_EQ(dm()->ackEvent(seq, &err), -1) << seq;
        EXPECT_EQ(err, "Could not find the sequence number") << seq;
    }
    // The refusals neither waited nor moved the acknowledged number, which is still the 150 the
    // controller started with.
    EXPECT_TRUE(noSleep_.waits.empty());
    EXPECT_EQ(controllerModel()["pel"]["lastAck"], 150);
}

TEST_F(Events, ANonBlockingAcknowledgementStaysInSafeMode)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("events", &s));
    // The flagged boot event lies above the number acknowledged.
    s["controllers"][0]["events"][s["controllers"][0]["events"].size() - 4]["seq"] = 203;
    // The other changed event takes 201, so the two do not share a number.
    s["controllers"][0]["events"][s["controllers"][0]["events"].size() - 2]["seq"] = 201;
    start(s);
    std::string err;
    EXPECT_EQ(dm()->ackEvent(202, &err), 0);
    EXPECT_EQ(err, "");
    // No wait and exit value 1 here, against a wait and the value 2 when the controller starts in
    // safe mode in the next test.
    EXPECT_TRUE(noSleep_.waits.empty());
    EXPECT_EQ(controllerModel()["pel"]["safeModeExit"], 1);
}

TEST_F(Events, LeavingSafeModeAsksForAReboot)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("events", &s));
    s["controllers"][0]["safeMode"] = true;
    start(s);
    std::string err;
    EXPECT_EQ(dm()->ackEvent(202, &err), 0);
    // The call returns 0 and still fills the error text: a caller has to look at the text even
    // after success to learn that a reboot is due.
    EXPECT_EQ(err, "Reboot the system to complete the requested operation.");
    // One wait of three seconds was asked for; the replaced System returned at once.
    EXPECT_EQ(noSleep_.waits, std::vector<U32>{3});
    EXPECT_EQ(controllerModel()["pel"]["safeModeExit"], 2);
    // The next run finds the controller ready and out of safe mode.
    qvsim::Json after = stateAfterRun();
    EXPECT_EQ(after["controllers"][0]["safeMode"], false);
    // The state was taken into a copy of its own before the stop, so it can feed the second start.
    stop();
    start(after);
    // Set to the opposite of the expected answer, so a call that does not write it is caught.
    bool safeMode = true;
    ASSERT_EQ(dm()->getUpdatedSafeModeStatus(&safeMode), 0);
    EXPECT_FALSE(safeMode);
}

} // namespace

namespace {

// A RAID controller object of a given library id.
class RaidController : public QuellonController {
public:
    // Controller is a virtual base, so this most derived class has to initialise it itself. The
    // object is built without a handle from the library; its identity comes from id_ alone.
    explicit RaidController(U32 id)
        : Controller(nullptr), QuellonController(nullptr),
          id_(new QuellonCtrlId(id, 0, 0, 0, 2, 0, 0, "SN", 0, 0, 0, 0, 0, ""))
    {
    }
    // The pointer stays owned by this object and is valid as long as the object is.
    ControllerId* getControllerId() const override { return id_.get(); }

private:
    std::unique_ptr<QuellonCtrlId> id_;
};

// Works through raidDm() in place of dm(), so the calls go to a manager obtained for the RAID
// controller object.
class CcEvents : public Events {
protected:
    void TearDown() override
    {
        for (KeyValue* kv : owned_)
            delete kv;
        // The managers are released while the simulator and the controller object still exist;
        // raid_ goes last, because raidDm() obtained its manager through a raw pointer to it.
        ConfigDataManager::releaseInstances();
        VolumeDataManager::releaseInstances();
        DriveDataManager::releaseInstances();
        Events::TearDown();
        raid_.reset();
    }
    // The manager of the RAID controller object of controller 0.
    CtrlDataManager* raidDm()
    {
        // Built on first use, since the controller id is known only after a start, and then
        // reused, so that repeated calls in a test pass the same object.
        if (!raid_)
            raid_.reset(new RaidController(static_cast<U32>(dm()->getQuellonCtrlId())));
        return CtrlDataManager::getInstance(raid_.get());
    }
    std::unique_ptr<RaidController> raid_;
    // Builds the drive list of a command, one pair per value. The lists and pairs are kept in the
    // test object, so they outlive the adapter returned here.
    KeyValueAdapter vds(std::vector<std::string> values)
    {
        lists_.emplace_back(new KeyValuePairList());
        for (auto& v : values) {
            owned_.push_back(new KeyValue(TOKEN_OBJ_VD, v));
            lists_.back()->add(owned_.back());
        }
        return KeyValueAdapter(*lists_.back());
    }
    // The default system with inconsistency events since the boot at 10.
    void startWithCcEvents(U32 boot = 10)
    {
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture("default", &s));
        // The drive number goes in with its low byte first: target 1 becomes 0100 and the rest of
        // the arguments stays zero.
        auto ev = [](U32 seq, U16 code, U16 type, U16 target) {
            char hex[40];
            std::snprintf(hex, sizeof hex, "%02x%02x0000000000000000000000000000", target & 0xFF, target >> 8);
            return qvsim::Json{{"seq", seq}, {"timeMs", 5000 + seq}, {"code", code}, {"class", 3}, {"locale", 1},
                               {"argType", type}, {"args", hex}, {"description", "Inconsistent parity"}};
        };
        // Event 9 lies before the default boot, 11 belongs to another drive and 12 carries another
        // code, so each filter has an event to drop. The one at the boot number, 10, counts as
        // since the boot.
        s["controllers"][0]["events"] = {ev(9, 296, 18, 0), ev(10, 296, 18, 0), ev(11, 296, 18, 1),
                                         ev(12, 0x112, 18, 0), ev(13, 296, 18, 0)};
        s["controllers"][0]["pel"] = {{"boot", boot}};
        start(s);
    }
    std::vector<std::unique_ptr<KeyValuePairList>> lists_;
    std::vector<KeyValue*> owned_;
};

TEST_F(CcEvents, TheNamedDrivesEventsSinceTheBoot)
{
    startWithCcEvents();
    std::string err;
    ASSERT_EQ(raidDm()->getCCInconsistentEvents(vds({"0"}), 0, 1, "", &err), 0);
    EXPECT_EQ(listedSeqs(gScreen), (std::vector<U32>{10, 13}));
    gScreen.clear();
    ASSERT_EQ(raidDm()->getCCInconsistentEvents(vds({std::to_string(TOKEN_OBJ_ALL)}), 0, 1, "", &err), 0);
    // Naming all drives brings in 11, but 12 is still left out for its code and 9 for its number.
    EXPECT_EQ(listedSeqs(gScreen), (std::vector<U32>{10, 11, 13}));
}

TEST_F(CcEvents, AMissingDriveIsReportedAfterTheWholeLog)
{
    startWithCcEvents();
    std::string err;
    EXPECT_EQ(raidDm()->getCCInconsistentEvents(vds({"3"}), 0, 1, "", &err), -1);
    EXPECT_EQ(err, "VD not found.");
    // An unknown drive gives an error and prints nothing, not even the line for a drive without
    // events.
    EXPECT_EQ(gScreen, "");
}

TEST_F(CcEvents, NoEventSinceTheBootSaysSoOnTheScreen)
{
    // The newest event is 13, so a boot at 14 leaves nothing to list.
    startWithCcEvents(14);
    const std::string path = dir_ + "/cc.txt";
    std::string err;
    ASSERT_EQ(raidDm()->getCCInconsistentEvents(vds({"0"}), 0, 1, path, &err), 0);
    // The message goes to the screen although a file is named; the file gets a single newline, and
    // the call succeeds.
    EXPECT_EQ(gScreen, "Adapter 0: No VD related event logged.\n");
    EXPECT_EQ(readFile(path), "\n");
}

} // namespace

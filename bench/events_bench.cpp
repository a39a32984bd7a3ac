// Benchmark (not a test): the 10,000 events of the "events-10k" fixture
// listed into a file through the controller data manager against the
// simulator in a private state file; prints the events written, the event
// commands sent and the events per second.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/ZorLibAdapter/LibEntry.h"
#include "bench/InProcessBench.h"
#include "sim/fixtures/Systems.h"
#include "source/common/inc/zorlib.h"

namespace {

using qvbench::BenchController;


// Raised by countingEntry and printed by main once the listing is done.
U32 gLogReads = 0, gCounts = 0, gLandmarks = 0;

// Counts the three kinds of event command, then hands every command on to ProcessLibCommand8 and
// returns its result unchanged.
U32 countingEntry(ZL8_LIB_CMD_PARAM_T* p)
{
    if (p->cmdType == ZL8_EVENT_CMD_TYPE) {
        gLogReads += p->cmd == ZL8_EVENT_GET_LOG ? 1 : 0;
        gCounts += p->cmd == ZL8_EVENT_GET_COUNT ? 1 : 0;
        gLandmarks += p->cmd == ZL8_EVENT_GET_SEQNUM ? 1 : 0;
    }
    return ProcessLibCommand8(p);
}

}  // namespace

int main()
{
    qvbench::BenchDir dir("qvevents");
    qvsim::Json system;
    if (!dir.ok() || !qvsim::buildFixture("events-10k", &system) || !qvbench::installSystem(dir.file("state.json"), system))
        return 1;
    const std::string out = dir.file("events.txt");
    // Declared after dir, so on return the library is closed before the folder holding its state
    // is removed.
    qvbench::OpenLibrary lib;
    if (!lib.ok())
        return 1;
    BenchController ctrl(lib.ids()[0], 2);
    CtrlDataManager* dm = CtrlDataManager::getInstance(&ctrl);
    // Must follow the construction of lib, which installs ProcessLibCommand8 as the entry and
    // would replace this one.
    zlSetLibEntry(&countingEntry);
    const auto start = std::chrono::steady_clock::now();
    std::string err;
    // Without a manager the status is -1, and the run still prints its line and cleans up before
    // returning 1.
    const int st = dm ? dm->getEventDetail(1, 0xFFFF, 0, out, &err) : -1;
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Events are counted from the written file after the clock has stopped, so this reading is not
    // part of the time.
    long events = 0;
    {
        std::ifstream f(out);
        std::string line;
        while (std::getline(f, line))
            events += line.compare(0, 17, "Sequence Number: ") == 0 ? 1 : 0;
    }
    std::printf("%ld events in %.3f s (%.0f per second); %u landmark reads, %u counts, %u log reads\n", events,
                secs, secs > 0 ? events / secs : 0.0, gLandmarks, gCounts, gLogReads);
    zlSetLibEntry(&ProcessLibCommand8);
    CtrlDataManager::releaseInstances();
    // Success needs both a zero status and exactly 10000 event header lines in the file.
    return st == 0 && events == 10000 ? 0 : 1;
}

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
#include "libmods/DataManager/CtrlDataManager.h"
#include "libmods/ZorLibAdapter/LibEntry.h"
#include "bench/InProcessBench.h"
#include "sim/SimControl.h"
#include "sim/core/StateStore.h"
#include "sim/model/Systems.h"
#include "source/common/inc/zorlib.h"

namespace {

using qvbench::BenchController;
using qvbench::libraryCommand;


U32 gLogReads = 0, gCounts = 0, gLandmarks = 0;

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
    char tmpl[] = "/tmp/qveventsXXXXXX";
    if (!mkdtemp(tmpl))
        return 1;
    const std::string state = std::string(tmpl) + "/state.json";
    const std::string out = std::string(tmpl) + "/events.txt";
    setenv("QUORVEX2_SIM_STATE", state.c_str(), 1);
    qvsim::Json system;
    if (!qvsim::buildFixture("events-10k", &system))
        return 1;
    {
        qvsim::StateStore s;
        if (s.lockOnly(state) != qvsim::StoreStatus::Ok || s.save(system) != qvsim::StoreStatus::Ok)
            return 1;
        s.close();
    }
    zlSetLibEntry(&ProcessLibCommand8);
    std::vector<U8> list(4096, 0);
    if (libraryCommand(ZL8_INIT_LIB, 2, list.data(), static_cast<U32>(list.size())) != 0)
        return 1;
    const ZL8_CTRL_LIST_T* ctrls = reinterpret_cast<const ZL8_CTRL_LIST_T*>(list.data());
    BenchController ctrl(ctrls->ctrlInfoArray[0].uID.ctrlId, 2);
    CtrlDataManager* dm = CtrlDataManager::getInstance(&ctrl);
    zlSetLibEntry(&countingEntry);
    const auto start = std::chrono::steady_clock::now();
    std::string err;
    const int st = dm ? dm->getEventDetail(1, 0xFFFF, 0, out, &err) : -1;
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
    libraryCommand(ZL8_EXIT_LIB, 0, nullptr, 0);
    qvsim::simEndRun();
    const std::string cleanup = "rm -rf '" + std::string(tmpl) + "'";
    return std::system(cleanup.c_str()) == 0 && st == 0 && events == 10000 ? 0 : 1;
}

// Benchmark (not a test): the controller summary rows of the system "show"
// for 64 generated controllers of 240 drives each, built against the
// simulator in a private state file (the rating refreshes each controller's
// element model); prints the rows built and the time per row.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/ConfigDataManager.h"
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


}  // namespace

int main()
{
    char tmpl[] = "/tmp/qvbenchXXXXXX";
    if (!mkdtemp(tmpl))
        return 1;
    const std::string state = std::string(tmpl) + "/state.json";
    setenv("QUORVEX2_SIM_STATE", state.c_str(), 1);
    qvsim::Json system;
    if (!qvsim::generateSystem(64, 240, &system))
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
    const U32 n = ctrls->arrayHeader.availableNumberOfElements;

    const auto start = std::chrono::steady_clock::now();
    long rows = 0;
    std::vector<std::unique_ptr<BenchController>> held;
    for (U32 i = 0; i < n; ++i) {
        const ZL8_CTRL_INFO_T* info = reinterpret_cast<const ZL8_CTRL_INFO_T*>(
            list.data() + 8 + static_cast<size_t>(i) * ctrls->arrayHeader.sizeOfEachElementInBytes);
        held.emplace_back(new BenchController(info->uID.ctrlId));
        CtrlDataManager* dm = CtrlDataManager::getInstance(held.back().get());
        json::Object row;
        if (dm && dm->getCtrlSummary(row) == 0)
            ++rows;
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%ld summary rows of %u controllers (240 drives each) in %.3f s: %.2f ms per row\n", rows, n, secs,
                rows > 0 ? secs * 1000.0 / rows : 0.0);
    CtrlDataManager::releaseInstances();
    ConfigDataManager::releaseInstances();
    held.clear();
    libraryCommand(ZL8_EXIT_LIB, 0, nullptr, 0);
    qvsim::simEndRun();
    const std::string cleanup = "rm -rf '" + std::string(tmpl) + "'";
    return std::system(cleanup.c_str()) == 0 && rows == static_cast<long>(n) ? 0 : 1;
}

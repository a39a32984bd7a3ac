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
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/ZorLibAdapter/LibEntry.h"
#include "bench/InProcessBench.h"
#include "sim/fixtures/Systems.h"
#include "source/common/inc/zorlib.h"

namespace {

using qvbench::BenchController;


}  // namespace

int main()
{
    qvbench::BenchDir dir;
    qvsim::Json system;
    if (!dir.ok() || !qvsim::generateSystem(64, 240, &system) || !qvbench::installSystem(dir.file("state.json"), system))
        return 1;
    qvbench::OpenLibrary lib;
    if (!lib.ok())
        return 1;
    const U32 n = static_cast<U32>(lib.ids().size());

    const auto start = std::chrono::steady_clock::now();
    long rows = 0;
    std::vector<std::unique_ptr<BenchController>> held;
    for (U32 i = 0; i < n; ++i) {
        held.emplace_back(new BenchController(lib.ids()[i]));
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
    return rows == static_cast<long>(n) ? 0 : 1;
}

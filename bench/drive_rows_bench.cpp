// Benchmark (not a test): the drive summary rows of 64 generated controllers
// of 240 drives each, built against the simulator in a private state file;
// prints the rows built and the rows per second.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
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
    for (U32 i = 0; i < n; ++i) {
        BenchController ctrl(lib.ids()[i]);
        for (U16 pid = 0; pid < 240; ++pid) {
            PdDataZfi pd(&ctrl, new PdIdZfi(0, 0, pid, 0));
            json::Object row;
            if (pd.PdInfo(row) == 0)
                ++rows;
        }
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%ld rows of %u controllers in %.3f s: %.0f rows per second\n", rows, n, secs,
                secs > 0 ? rows / secs : 0.0);
    CtrlDataManager::releaseInstances();
    return rows == static_cast<long>(n) * 240 ? 0 : 1;
}

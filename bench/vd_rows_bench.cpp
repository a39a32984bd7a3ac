// Benchmark (not a test): the virtual-drive summary rows of 64 generated
// controllers of 240 drives each (15 RAID 5 virtual drives per controller),
// each controller's configuration read once and every row built from it,
// against the simulator in a private state file; prints the rows built and
// the rows per second.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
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
    long expected = 0;
    for (U32 i = 0; i < n; ++i) {
        BenchController ctrl(lib.ids()[i], 2);
        if (ConfigDataManager::updateConfig(&ctrl, true, false, false, false, false) != 0)
            return 1;
        VdList* vds = ConfigDataManager::getInstance(&ctrl)->getVdList();
        for (U16 v = 0; vds && v < vds->getCount(); ++v) {
            json::Object row;
            if (vds->get(v)->getVdInfo(row) == 0)
                ++rows;
        }
        ++expected;
        ConfigDataManager::freeList();
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%ld rows of %u controllers in %.3f s: %.0f rows per second\n", rows, n, secs,
                secs > 0 ? rows / secs : 0.0);
    CtrlDataManager::releaseInstances();
    return rows == expected * 15 ? 0 : 1;
}

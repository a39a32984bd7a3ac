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
#include "libmods/DataManager/CtrlDataManager.h"
#include "libmods/DataManager/ConfigDataManager.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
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
    long expected = 0;
    for (U32 i = 0; i < n; ++i) {
        const ZL8_CTRL_INFO_T* info = reinterpret_cast<const ZL8_CTRL_INFO_T*>(
            list.data() + 8 + static_cast<size_t>(i) * ctrls->arrayHeader.sizeOfEachElementInBytes);
        BenchController ctrl(info->uID.ctrlId, 2);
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
    libraryCommand(ZL8_EXIT_LIB, 0, nullptr, 0);
    qvsim::simEndRun();
    const std::string cleanup = "rm -rf '" + std::string(tmpl) + "'";
    return std::system(cleanup.c_str()) == 0 && rows == expected * 15 ? 0 : 1;
}

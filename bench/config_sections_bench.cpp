// Benchmark (not a test): one generated controller of 120 and of 240
// drives; each round reads the configuration into the element model and
// writes the five drive and virtual-drive sections of the controller
// reports (drive list, virtual-drive list, virtual-drive progress, drive
// progress, missing drives), as one command does. Prints the time per
// round of each size and the ratio of the two.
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
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/json/elements.h"
#include "libmods/ZorLibAdapter/LibEntry.h"
#include "bench/InProcessBench.h"
#include "sim/fixtures/Systems.h"
#include "source/common/inc/zorlib.h"

namespace {

using qvbench::BenchController;


constexpr int kRounds = 5;

// Seconds per round on a generated controller of `drives` drives; -1 when
// the system could not be set up or a section failed.
double secondsPerRound(const qvbench::BenchDir& dir, int drives, long* rows)
{
    qvsim::Json system;
    if (!qvsim::generateSystem(1, drives, &system) ||
        !qvbench::installSystem(dir.file("state-" + std::to_string(drives) + ".json"), system))
        return -1;
    qvbench::OpenLibrary lib;
    if (!lib.ok())
        return -1;
    double total = 0;
    bool ok = true;
    for (int r = 0; r < kRounds && ok; ++r) {
        // A command's life: new controller object and managers, one model
        // build, five sections, the model released.
        BenchController ctrl(lib.ids()[0], 2);
        const auto start = std::chrono::steady_clock::now();
        ConfigDataManager* cfg = ConfigDataManager::getInstance(&ctrl);
        DriveDataManager* dm = DriveDataManager::getInstance(&ctrl);
        VolumeDataManager* vm = VolumeDataManager::getInstance(&ctrl);
        ok = cfg && dm && vm && cfg->updateConfig(&ctrl, false, false, true, false, false) == 0;
        json::Object doc;
        ok = ok && dm->readBasicDriveInfo(doc) == 0;
        ok = ok && vm->readBasicVolumeInfo(doc) == 0;
        ok = ok && vm->readVolumeProgressInfo(doc) == 0;
        ok = ok && dm->readDriveProgInfo(doc) == 0;
        ok = ok && dm->getMissingDrvTable(doc) == 0;
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (rows && cfg && cfg->getPdList())
            *rows = cfg->getPdList()->getCount();
        ConfigDataManager::freeList();
        DriveDataManager::releaseInstances();
        VolumeDataManager::releaseInstances();
        CtrlDataManager::releaseInstances();
    }
    return ok ? total / kRounds : -1;
}

}  // namespace

int main()
{
    qvbench::BenchDir dir;
    if (!dir.ok())
        return 1;
    long rows120 = 0, rows240 = 0;
    const double t120 = secondsPerRound(dir, 120, &rows120);
    const double t240 = secondsPerRound(dir, 240, &rows240);
    if (t120 <= 0 || t240 <= 0) {
        std::printf("configuration sections: a round failed\n");
        return 1;
    }
    std::printf("model and five sections: %ld drives %.4f s, %ld drives %.4f s per round; ratio %.2f\n", rows120,
                t120, rows240, t240, t240 / t120);
    return 0;
}

// Shared fixture of the configuration tests: the simulated system with a
// RAID-personality controller object over the library's first controller,
// and small record builders for configurations made in the test.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "ctrldm/ctrldm_support.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/DataStore/PdIdZfi.h"
#include "libmods/DataManager/DataStore/VdIdZfi.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/Span.h"
#include "libmods/DataManager/RaidElem/Spare.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace cfgtest {

// A controller object of the given library id and personality.
class ModeController : public QuellonController {
public:
    ModeController(U32 id, U8 mode)
        : Controller(nullptr), QuellonController(nullptr),
          id_(new QuellonCtrlId(id, 0, 0, 0, mode, 0, 0, "SN", 0, 0, 0, 0, 0, ""))
    {
    }
    ControllerId* getControllerId() const override { return id_.get(); }

private:
    std::unique_ptr<QuellonCtrlId> id_;
};

class ConfigTest : public ctrldm::CtrlDmTest {
protected:
    void TearDown() override
    {
        // Failure rows a read added to the shared output go with the test.
        CLIHelper::resetSharedOutput();
        ConfigDataManager::freeList();
        VolumeDataManager::releaseInstances();
        DriveDataManager::releaseInstances();
        raid_.reset();
        CtrlDmTest::TearDown();
    }
    // Starts the named fixture; raid() is its first controller as a RAID
    // controller.
    void begin(const char* fixture, const std::vector<qvsim::Json>& faults = {})
    {
        startFixture(fixture, faults);
        if (HasFatalFailure())
            return;
        begun();
    }
    void beginWith(qvsim::Json state, const std::vector<qvsim::Json>& faults = {})
    {
        start(state, faults);
        begun();
    }
    void begun()
    {
        const U32 id = dynamic_cast<QuellonCtrlId*>(ctrl()->getControllerId())->getCtrlId();
        raid_.reset(new ModeController(id, 2));
        clearSent();
    }
    Controller* raid() { return raid_.get(); }
    ConfigDataManager* cfg() { return ConfigDataManager::getInstance(raid()); }
    VolumeDataManager* vol() { return VolumeDataManager::getInstance(raid()); }

    // Reads the configuration alone (no drive stage).
    int readConfigOnly() { return ConfigDataManager::updateConfig(raid(), true, false, false, false, false); }

    static U16 targetOf(VirtualDisk* vd) { return dynamic_cast<VdIdZfi*>(vd->getId())->getTargetId(); }
    static U16 arrayRefOf(Array* a)
    {
        U16 r = 0xFFFF;
        a->getArrRef(&r);
        return r;
    }
    static int dgOf(Array* a)
    {
        DiskGroup* dg = nullptr;
        if (a->getDiskGroup(&dg) != 0 || !dg)
            return -1;
        return dynamic_cast<DiskGroupId*>(dg->getId())->getDisplayId();
    }
    static PdIdZfi* pdId(PhysicalDevice* pd) { return dynamic_cast<PdIdZfi*>(pd->getId()); }
    // The arrays under a virtual drive's spans, in span order.
    static std::vector<Array*> arraysOf(VirtualDisk* vd)
    {
        std::vector<Array*> out;
        ArrayList<Span*>* spans = nullptr;
        if (vd->getSpanList(&spans) != 0 || !spans)
            return out;
        for (U16 i = 0; i < spans->getCount(); ++i) {
            Array* a = nullptr;
            if (spans->get(i)->getArray(&a) == 0)
                out.push_back(a);
        }
        return out;
    }

private:
    std::unique_ptr<ModeController> raid_;
};

// The default system with virtual drive 1 on the arrays given, array 2
// being three members whose drives are missing.
inline qvsim::Json defaultWithMissingArray(const std::vector<int>& vd1Arrays)
{
    qvsim::Json s;
    EXPECT_TRUE(qvsim::buildFixture("default", &s));
    qvsim::Json& c = s["controllers"][0];
    qvsim::Json members = qvsim::Json::array();
    for (int slot = 20; slot < 23; ++slot)
        members.push_back({{"enclosure", 252}, {"slot", slot}});
    c["arrays"].push_back({{"index", 2}, {"seqNum", 1}, {"drives", members}, {"blockSize", 512},
                           {"blocksPerDrive", c["arrays"][1]["blocksPerDrive"]}});
    qvsim::Json& vd = c["virtualDrives"][1];
    vd["arrays"] = vd1Arrays;
    vd["spanDepth"] = vd1Arrays.size();
    return s;
}

// An array record of `n` elements of T (stride sizeof(T)) allocated as the
// adapter allocates its answers, for saveConfig to take over.
template <class T, class R = void>
R* arrayRecord(const std::vector<T>& elems)
{
    const size_t bytes = 8 + elems.size() * sizeof(T);
    U8* b = new U8[bytes < 16 ? 16 : bytes]();
    ZR8_ARRAY_HEADER h;
    std::memset(&h, 0, sizeof h);
    h.info.setType(2);
    h.info.setStatus(7);
    h.availableNumberOfElements = static_cast<U16>(elems.size());
    h.numberOfArrayElements = static_cast<U16>(elems.size());
    h.sizeOfEachElementInBytes = sizeof(T);
    std::memcpy(b, &h, sizeof h);
    if (!elems.empty())
        std::memcpy(b + 8, elems.data(), elems.size() * sizeof(T));
    return reinterpret_cast<R*>(b);
}

}  // namespace cfgtest

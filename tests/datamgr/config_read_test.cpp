// The configuration data manager: its registry and release, and the
// configuration read into the element model, against the simulator's
// default system and "config-mixed", and over records made here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamgr/config_support.h"
#include "wire/Opcodes.h"

using namespace cfgtest;

namespace {

// Starts a simulated system, has the configuration manager read it, and compares the resulting
// virtual drives, arrays, drive groups, drives and spares with known values. Two tests skip the
// firmware read and pass hand-built records straight to saveConfig. begin or beginWith must run
// first: they create the controller object behind raid() and then clear the log of sent commands,
// so the counts of ZR8_OPC_CFG_INFO tell a cached answer from a new read. Managers are registered
// per controller object and stay until TearDown frees them.
class ConfigRead : public ConfigTest {};

TEST_F(ConfigRead, OneManagerPerControllerObjectIdentityTakenAgainAtMost64)
{
    begin("single-raid");
    ctrldm::TestController a(7), b(7);
    ConfigDataManager* ma = ConfigDataManager::getInstance(&a);
    ASSERT_NE(ma, nullptr);
    EXPECT_EQ(ConfigDataManager::getInstance(&a), ma);
    EXPECT_NE(ConfigDataManager::getInstance(&b), ma);  // same controller, another object
    EXPECT_EQ(ma->getQuellonCtrlId(), 7);
    // The manager is found by the controller object, but its controller id is taken again on the
    // next getInstance. After 7 becomes 9, the same object must answer 9, not the id seen at
    // registration.
    a.renumber(9);
    EXPECT_EQ(ConfigDataManager::getInstance(&a)->getQuellonCtrlId(), 9);
    VolumeDataManager* va = VolumeDataManager::getInstance(&a);
    a.renumber(11);
    EXPECT_EQ(VolumeDataManager::getInstance(&a), va);
    EXPECT_EQ(va->getQuellonCtrlId(), 11);

    // The controllers must stay alive while the registry fills. If one were destroyed in the loop,
    // the next could get the same address, be taken for a registered object, and the count would
    // stop growing.
    std::vector<std::unique_ptr<ctrldm::TestController>> more;
    while (ConfigDataManager::instanceCount() < 64) {
        more.emplace_back(new ctrldm::TestController(100));
        ASSERT_NE(ConfigDataManager::getInstance(more.back().get()), nullptr);
    }
    ctrldm::TestController extra(200);
    // With 64 managers registered a new controller gets null, and the failed call leaves the count
    // at 64, so callers have to check the pointer.
    EXPECT_EQ(ConfigDataManager::getInstance(&extra), nullptr);
    EXPECT_EQ(ConfigDataManager::instanceCount(), 64u);

    ConfigDataManager::freeList();
    EXPECT_EQ(ConfigDataManager::instanceCount(), 0u);
    // Controller a had a manager before freeList, so this call must build a new one with no lists
    // and both flags down. It is judged by its state, not compared with ma, because an allocator
    // may return the same address.
    ConfigDataManager* fresh = ConfigDataManager::getInstance(&a);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getPdList(), nullptr);
    EXPECT_FALSE(fresh->getisConfigAlreadyUpdated());
    EXPECT_FALSE(fresh->getisDriveAlreadyUpdated());
}

TEST_F(ConfigRead, DefaultSystemRaid1Raid5AndGlobalSpare)
{
    begin("default");
    ASSERT_EQ(readConfigOnly(), 0);
    // Probe, then the exact re-read (there are LDs and a spare).
    EXPECT_EQ(sentCount(ZR8_OPC_CFG_INFO), 2);
    VdList* vds = cfg()->getVdList();
    ASSERT_NE(vds, nullptr);
    ASSERT_EQ(vds->getCount(), 2);
    EXPECT_EQ(targetOf(vds->get(0)), 0);
    EXPECT_EQ(targetOf(vds->get(1)), 1);
    ASSERT_EQ(cfg()->getDgList()->getCount(), 2);
    ASSERT_EQ(cfg()->getArrayList()->getCount(), 2);
    // In this fixture virtual drive v sits on array v in drive group v, so one index checks all
    // three numbers.
    for (U16 v = 0; v < 2; ++v) {
        std::vector<Array*> arrays = arraysOf(vds->get(v));
        ASSERT_EQ(arrays.size(), 1u);
        EXPECT_EQ(arrayRefOf(arrays[0]), v);
        EXPECT_EQ(dgOf(arrays[0]), v);
    }
    PdList* members = nullptr;
    ASSERT_EQ(cfg()->getArrayList()->get(1)->getPdList(&members), 0);
    ASSERT_EQ(members->getCount(), 3);
    EXPECT_EQ(pdId(members->get(0))->getDeviceId(), 2);
    EXPECT_EQ(pdId(members->get(2))->getEnclIndex(), 252);
    // The spare is global and linked to drive 5.
    ASSERT_NE(cfg()->getGhsList(), nullptr);
    ASSERT_EQ(cfg()->getGhsList()->getCount(), 1);
    PhysicalDevice* spareDrive = nullptr;
    ASSERT_EQ(cfg()->getGhsList()->get(0)->getPd(&spareDrive), 0);
    EXPECT_EQ(pdId(spareDrive)->getDeviceId(), 5);
    // Without a drive stage the drives are the members and the spare.
    EXPECT_EQ(cfg()->getPdList()->getCount(), 6);

    // The drives of a virtual drive, in map order.
    PdList inLd(4);
    ASSERT_EQ(cfg()->getPdListInLd(&inLd, 1), 0);
    ASSERT_EQ(inLd.getCount(), 3);
    EXPECT_EQ(pdId(inLd.get(1))->getDeviceId(), 3);

    // Current: a second read sends nothing.
    clearSent();
    // The first read left the configuration marked as current, so this call returns 0 from the
    // model already built.
    ASSERT_EQ(readConfigOnly(), 0);
    EXPECT_EQ(sentCount(ZR8_OPC_CFG_INFO), 0);
}

TEST_F(ConfigRead, MixedConfigurationDriveGroupsMissingMemberDedicatedSpare)
{
    begin("config-mixed");
    ASSERT_EQ(readConfigOnly(), 0);
    VdList* vds = cfg()->getVdList();
    ASSERT_EQ(vds->getCount(), 4);
    // Ascending target id; drive groups by the first target that reaches them.
    struct Row {
        U16 target;
        U16 array;
        int dg;
    };
    // Walking the targets upwards: target 0 opens group 0 on array 0, target 1 opens group 1 on
    // array 2, target 2 reuses that group, and target 3 opens group 2 on array 1. Numbering by
    // array index would give array 1 group 1 instead.
    const Row rows[] = {{0, 0, 0}, {1, 2, 1}, {2, 2, 1}, {3, 1, 2}};
    for (U16 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(targetOf(vds->get(i)), rows[i].target);
        std::vector<Array*> arrays = arraysOf(vds->get(i));
        ASSERT_EQ(arrays.size(), 1u);
        EXPECT_EQ(arrayRefOf(arrays[0]), rows[i].array);
        EXPECT_EQ(dgOf(arrays[0]), rows[i].dg);
    }
    EXPECT_EQ(cfg()->getDgList()->getCount(), 3);
    // Targets 1 and 2 both lie on array 2, so the one array element has to list two virtual
    // drives.
    Array* shared = arraysOf(vds->get(1))[0];
    VdList* onShared = nullptr;
    ASSERT_EQ(shared->getVdList(&onShared), 0);
    EXPECT_EQ(onShared->getCount(), 2);

    // The missing member of array 1 is an element of its own: no device id,
    // its enclosure and slot, never drive 2 of the same array.
    Array* degraded = arraysOf(vds->get(3))[0];
    PdList* members = nullptr;
    ASSERT_EQ(degraded->getPdList(&members), 0);
    ASSERT_EQ(members->getCount(), 2);
    EXPECT_EQ(pdId(members->get(0))->getDeviceId(), 2);
    EXPECT_NE(members->get(1), members->get(0));
    // 0xFFFF marks a member without a drive. Enclosure and slot still come from the map, which
    // lets a report say where the drive is missing.
    EXPECT_EQ(pdId(members->get(1))->getDeviceId(), 0xFFFF);
    EXPECT_EQ(pdId(members->get(1))->getEnclIndex(), 252);
    EXPECT_EQ(pdId(members->get(1))->getSlotNumber(), 3);

    // Drive 7 is dedicated to arrays 0 and 2 and is no global spare.
    ASSERT_NE(cfg()->getGhsList(), nullptr);
    // The list exists but is empty: spare records were read and none of them is global. With no
    // spare record at all the list is null, as the hand-built record test below shows.
    EXPECT_EQ(cfg()->getGhsList()->getCount(), 0);
    PhysicalDevice* seven = cfg()->searchPd(7, 0xFFFF);
    ASSERT_NE(seven, nullptr);
    std::vector<U16> protectedArrays;
    // The arrays are visited as 0, 2, 1 and the result keeps that order, so a spare wrongly linked
    // to array 1 would show up as a third entry.
    for (Array* a : {arraysOf(vds->get(0))[0], shared, degraded}) {
        SpareList* hs = nullptr;
        if (a->getSpareList(&hs) == 0 && hs && hs->getCount() == 1)
            protectedArrays.push_back(arrayRefOf(a));
    }
    EXPECT_EQ(protectedArrays, (std::vector<U16>{0, 2}));

    // One virtual drive is degraded.
    U16 nonOptimal = 9;
    ASSERT_EQ(vol()->getNonOptVdCount(&nonOptimal), 0);
    EXPECT_EQ(nonOptimal, 1);
}

// Records made here: what the firmware's answer holds decides, not the
// simulator's model.
TEST_F(ConfigRead, RecordsTargetsThreeAndOneEmptyLdEntryAndMissingMember)
{
    begin("single-raid");
    // Builds a reference from a persistent id. The same layout serves virtual drives and physical
    // drives, so the drive map below uses it too.
    auto ldRef = [](U16 pid) {
        ZR8_REF r;
        r.ref = 0;
        r.zrDevRef.persistentId = pid;
        r.zrDevRef.seqNum = 1;
        return r;
    };
    std::vector<ZR8_LD_INFO> infos(3);
    std::vector<ZR8_LD_PROPERTIES> props(3);
    std::vector<ZR8_LD_PARAMETERS> params(3);
    std::memset(infos.data(), 0, infos.size() * sizeof infos[0]);
    std::memset(props.data(), 0, props.size() * sizeof props[0]);
    std::memset(params.data(), 0, params.size() * sizeof params[0]);
    // The ids are out of order with an unused entry in the middle, so the result must be sorted by
    // target and not follow record positions. Entry i of infos, props and params describes the
    // same virtual drive.
    const U16 pids[3] = {3, 0xFFFF, 1};
    for (int i = 0; i < 3; ++i) {
        infos[i].ref = props[i].ref = params[i].ref = ldRef(pids[i]);
        params[i].spanDepth = 1;
    }
    std::vector<ZR8_ZRARRAY> arrays(2);
    std::memset(arrays.data(), 0, arrays.size() * sizeof arrays[0]);
    arrays[0].ref.zrArrRef.index = 4;
    arrays[1].ref.zrArrRef.index = 6;
    // Target 3 lies on array 4 and target 1 on array 6. Numbering groups by span order or array
    // index would give array 4 group 0; numbering by ascending target gives it to array 6.
    std::vector<ZR8_SPAN> spans(2);
    std::memset(spans.data(), 0, spans.size() * sizeof spans[0]);
    spans[0].arrayRef.zrArrRef.index = 4;
    spans[0].ldRef = ldRef(3);
    spans[1].arrayRef.zrArrRef.index = 6;
    spans[1].ldRef = ldRef(1);
    std::vector<ZR8_ZRARRAY_PD_MAP> map(3);
    std::memset(map.data(), 0, map.size() * sizeof map[0]);
    map[0].arrayRef.zrArrRef.index = 4;
    map[0].pdRef = ldRef(0);
    map[0].enclPersistentId = 252;
    // The second member of array 4 has no drive behind it, only enclosure 252 and slot 9. It must
    // become a separate element rather than be matched to drive 0 of the same array.
    map[1].arrayRef.zrArrRef.index = 4;
    map[1].pdRef = ldRef(0xFFFF);
    map[1].enclPersistentId = 252;
    map[1].slot = 9;
    map[2].arrayRef.zrArrRef.index = 6;
    map[2].pdRef = ldRef(2);
    map[2].enclPersistentId = 0xFFFF;

    ConfigDataManager* m = cfg();
    // Taken before saveConfig so that the map row with device 0, enclosure 252 and slot 0 has an
    // existing element to meet. The member must be this very object, not a second one for the same
    // drive.
    PhysicalDevice* known = m->getPd(0, 252, 0);  // a drive read before
    ASSERT_NE(known, nullptr);
    // arrayRecord copies each vector into a buffer of its own, which saveConfig takes over, so
    // nothing here frees them. The null arguments stand for records that are absent.
    ASSERT_EQ(m->saveConfig(raid(), arrayRecord<ZR8_ZRARRAY, ZR8_ZRARRAY_ARRAY>(arrays),
                            arrayRecord<ZR8_ZRARRAY_PD_MAP, ZR8_ZRARRAY_PD_MAP_ARRAY>(map),
                            arrayRecord<ZR8_LD_INFO, ZR8_LD_INFO_ARRAY>(infos),
                            arrayRecord<ZR8_LD_PROPERTIES, ZR8_LD_PROPERTIES_ARRAY>(props),
                            arrayRecord<ZR8_LD_PARAMETERS, ZR8_LD_PARAMETERS_ARRAY>(params),
                            arrayRecord<ZR8_SPAN, ZR8_SPAN_ARRAY>(spans), nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, false),
              0);
    VdList* vds = m->getVdList();
    ASSERT_EQ(vds->getCount(), 2);  // the 0xFFFF entry gives none
    EXPECT_EQ(targetOf(vds->get(0)), 1);
    EXPECT_EQ(targetOf(vds->get(1)), 3);
    EXPECT_EQ(dgOf(arraysOf(vds->get(0))[0]), 0);  // drive group 0 belongs to target 1
    EXPECT_EQ(dgOf(arraysOf(vds->get(1))[0]), 1);
    EXPECT_EQ(m->getGhsList(), nullptr);  // no spare record
    PdList* members = nullptr;
    ASSERT_EQ(arraysOf(vds->get(1))[0]->getPdList(&members), 0);
    ASSERT_EQ(members->getCount(), 2);
    EXPECT_EQ(members->get(0), known);
    EXPECT_NE(members->get(1), known);
    EXPECT_EQ(pdId(members->get(1))->getSlotNumber(), 9);
    // Drive 2 (no enclosure in the map) was created and listed.
    EXPECT_NE(m->searchPd(2, 0xFFFF), nullptr);
    // Three map rows give three elements: the known drive 0, the missing member in slot 9 and
    // drive 2.
    EXPECT_EQ(m->getPdList()->getCount(), 3);
}

TEST_F(ConfigRead, DedicatedSpareOfAnArrayNoVirtualDriveReachesStillReads)
{
    // The array has no element; the spare keeps its drive and the
    // configuration is read, not dropped.
    begin("single-raid");
    std::vector<ZR8_SPARE> spares(1);
    std::memset(spares.data(), 0, sizeof spares[0]);
    spares[0].pdRef.zrDevRef.persistentId = 2;
    spares[0].spareType.zrSpareType.setIsDedicated(1);
    std::vector<ZR8_SPARE_ZRARRAY_MAP> map(1);
    std::memset(map.data(), 0, sizeof map[0]);
    // The map row repeats the drive reference of the spare, which ties the spare to array 9. No
    // array record is passed, so array 9 cannot be found.
    map[0].pdRef = spares[0].pdRef;
    map[0].associatedArrayRef.zrArrRef.index = 9;
    // Kept in a variable because getSpareInfo must later return this same buffer: the manager
    // holds the record itself, not a copy.
    ZR8_SPARE_ARRAY* rec = arrayRecord<ZR8_SPARE, ZR8_SPARE_ARRAY>(spares);
    EXPECT_EQ(cfg()->saveConfig(raid(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, rec,
                                arrayRecord<ZR8_SPARE_ZRARRAY_MAP, ZR8_SPARE_ZRARRAY_MAP_ARRAY>(map), nullptr,
                                nullptr, nullptr, nullptr, false),
              0);
    EXPECT_TRUE(cfg()->getisConfigAlreadyUpdated());
    ASSERT_NE(cfg()->getGhsList(), nullptr);
    EXPECT_EQ(cfg()->getGhsList()->getCount(), 0);  // dedicated: no global spare
    PhysicalDevice* pd = cfg()->searchPd(2, 0xFFFF);
    ASSERT_NE(pd, nullptr);
    EXPECT_EQ(cfg()->getSpareInfo(), rec);
}

TEST_F(ConfigRead, FirmwareFailureIsTheAnswerAndTheNextCallReadsAgain)
{
    // The fault answers the first configuration read with status 3 and is then used up, so the
    // second call can succeed.
    begin("default", {firmwareFault(ZR8_OPC_CFG_INFO, 3)});
    EXPECT_EQ(readConfigOnly(), 3);
    // A failed read must leave no partial lists and must not mark the configuration as current, or
    // the next call would skip the firmware and answer from nothing.
    EXPECT_EQ(cfg()->getVdList(), nullptr);
    EXPECT_EQ(cfg()->getArrayList(), nullptr);
    EXPECT_FALSE(cfg()->getisConfigAlreadyUpdated());
    ASSERT_EQ(readConfigOnly(), 0);
    ASSERT_NE(cfg()->getVdList(), nullptr);
    EXPECT_EQ(cfg()->getVdList()->getCount(), 2);
}

TEST_F(ConfigRead, ForcedReReadAndHbaPersonality)
{
    begin("default");
    ASSERT_EQ(readConfigOnly(), 0);
    VdList* first = cfg()->getVdList();
    clearSent();
    // The configuration is already current here, so an ordinary update would send nothing. The
    // forced one sends the probe and the exact re-read again and builds new lists.
    ASSERT_EQ(ConfigDataManager::forceUpdateConfigRecords(raid()), 0);
    EXPECT_EQ(sentCount(ZR8_OPC_CFG_INFO), 2);
    ASSERT_NE(cfg()->getVdList(), nullptr);
    EXPECT_NE(cfg()->getVdList(), first);
    EXPECT_EQ(cfg()->getVdList()->getCount(), 2);

    // A controller of the HBA personality reads no configuration.
    ModeController hba(dynamic_cast<QuellonCtrlId*>(raid()->getControllerId())->getCtrlId(), 0);
    clearSent();
    EXPECT_EQ(ConfigDataManager::updateConfigRecords(&hba), 0);
    EXPECT_EQ(sentCount(ZR8_OPC_CFG_INFO), 0);
    // Success with a null list is the normal result here, so a return of 0 does not promise that a
    // list exists.
    EXPECT_EQ(ConfigDataManager::getInstance(&hba)->createVDList(true), 0);
    EXPECT_EQ(ConfigDataManager::getInstance(&hba)->getVdList(), nullptr);
}

TEST_F(ConfigRead, VdListAloneReadsOnlyTheLdRecordsOnce)
{
    begin("default");
    ASSERT_EQ(cfg()->createVDList(false), 0);
    ASSERT_NE(cfg()->getVdList(), nullptr);
    EXPECT_EQ(cfg()->getVdList()->getCount(), 2);
    EXPECT_EQ(cfg()->getDgList(), nullptr);
    // A virtual-drive list read by itself does not mark the whole configuration as current, since
    // drive groups were not built.
    EXPECT_FALSE(cfg()->getisConfigAlreadyUpdated());
    const int sent = sentCount(ZR8_OPC_CFG_INFO);
    EXPECT_GE(sent, 1);
    ASSERT_EQ(cfg()->createVDList(false), 0);
    EXPECT_EQ(sentCount(ZR8_OPC_CFG_INFO), sent);
}

TEST_F(ConfigRead, InitListsDropsTheNamedContainers)
{
    begin("default");
    ASSERT_EQ(readConfigOnly(), 0);
    // The first flag drops the drive list, the second the virtual-drive, array, drive-group and
    // global-spare lists. Each call must leave the containers of the other flag alone.
    cfg()->initLists(false, true);
    EXPECT_NE(cfg()->getPdList(), nullptr);
    EXPECT_EQ(cfg()->getVdList(), nullptr);
    EXPECT_EQ(cfg()->getArrayList(), nullptr);
    EXPECT_EQ(cfg()->getDgList(), nullptr);
    EXPECT_EQ(cfg()->getGhsList(), nullptr);
    cfg()->initLists(true, false);
    EXPECT_EQ(cfg()->getPdList(), nullptr);
}

}  // namespace

namespace {

// The model build sends the same commands for 200 and 240 drives: one
// enclosure read, the configuration probe and its exact re-read.
TEST_F(ConfigRead, ModelBuildCommandsDoNotGrowWithTheDrives)
{
    std::vector<size_t> commands;
    for (int drives : {200, 240}) {
        SCOPED_TRACE(drives);
        qvsim::Json s;
        ASSERT_TRUE(qvsim::generateSystem(1, drives, &s));
        beginWith(s);
        // Called with the default stages, unlike readConfigOnly, so the drive stage runs as well
        // and the list holds every drive of the system, not just members and spares.
        ASSERT_EQ(ConfigDataManager::updateConfig(raid()), 0);
        EXPECT_EQ(cfg()->getPdList()->getCount(), drives);
        // Integer division: 200 / 2 / 8 gives 12 virtual drives and 240 / 2 / 8 gives 15.
        EXPECT_EQ(cfg()->getVdList()->getCount(), drives / 2 / 8);
        // The enclosure read is re-sent once at its exact size when the slot
        // map outgrows the first buffer.
        EXPECT_LE(sentCount(ZR8_OPC_ENCL_INFO), 2);
        EXPECT_EQ(sentCount(ZR8_OPC_CFG_INFO), 2);
        EXPECT_EQ(sentCount(ZR8_OPC_PD_INFO), 0);
        commands.push_back(sentOf(MPI3_FUNCTION_MGMT_PASSTHROUGH).size());
        // Each round needs empty registries and a new simulator, so the fixture is cycled by hand.
        // The last SetUp leaves it ready for the TearDown the framework runs itself.
        TearDown();
        SetUp();
    }
    // One read per drive would add 40 commands in the second round and break the equality.
    EXPECT_EQ(commands[0], commands[1]);
}

}  // namespace

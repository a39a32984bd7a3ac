// Controller data manager instances and the cached controller records,
// against the simulator: one instance per controller object, the library id
// taken afresh, one firmware read per record and run, failed reads sent
// again, forced and fresh reads.
#include "ctrldm_support.h"
#include "libmods/CtrlMgmt/CtrlServices.h"

using namespace ctrldm;

namespace {

constexpr U32 kCtrlInfo = ZR8_OPC_CTRL_INFO;
constexpr U32 kCtrlProps = ZR8_OPC_CTRL_PROPS;

class Instances : public CtrlDmTest {};


TEST_F(Instances, OneInstancePerControllerObjectFollowingItsId)
{
    start(qvsim::buildDefaultSystem());
    CtrlDataManager* a = dm(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(dm(0), a);
    EXPECT_NE(dm(1), a);
    EXPECT_EQ(a->getController(), ctrl(0));

    // A second object for the same controller gets its own instance.
    QuellonCtrlId* id = dynamic_cast<QuellonCtrlId*>(ctrl(0)->getControllerId());
    ASSERT_NE(id, nullptr);
    TestController twin(id->getCtrlId());
    CtrlDataManager* b = CtrlDataManager::getInstance(&twin);
    EXPECT_NE(b, a);
    EXPECT_EQ(b->getQuellonCtrlId(), a->getQuellonCtrlId());
    EXPECT_EQ(CtrlDataManager::getInstance(nullptr), nullptr);

    TestController moving(7);
    CtrlDataManager* c = CtrlDataManager::getInstance(&moving);
    EXPECT_EQ(c->getQuellonCtrlId(), 7);
    moving.renumber(9);
    EXPECT_EQ(CtrlDataManager::getInstance(&moving), c);
    EXPECT_EQ(c->getQuellonCtrlId(), 9);
}

TEST_F(Instances, SixtyFifthControllerGetsNone)
{
    start(qvsim::buildDefaultSystem());
    std::vector<std::unique_ptr<TestController>> many;
    for (U32 i = 0; i < 64; ++i) {
        many.emplace_back(new TestController(i));
        ASSERT_NE(CtrlDataManager::getInstance(many.back().get()), nullptr) << i;
    }
    TestController extra(99);
    EXPECT_EQ(CtrlDataManager::getInstance(&extra), nullptr);
    EXPECT_NE(CtrlDataManager::getInstance(many.front().get()), nullptr);
    CtrlDataManager::releaseInstances();
}

TEST_F(Instances, ManyQueriesReadEachRecordOnce)
{
    start(qvsim::buildDefaultSystem());
    CtrlDataManager* m = dm();
    bool b = false;
    U8 u8 = 0;
    U16 u16 = 0;
    EXPECT_EQ(m->isPatrolReadSupported(&b), 0);
    EXPECT_EQ(m->getSupportedSizeBaseUnits(&u8), 0);
    EXPECT_EQ(m->getMaxLdPerArray(&u8), 0);
    EXPECT_EQ(m->getVdCount(&u16), 0);
    EXPECT_EQ(u16, 2);
    EXPECT_EQ(m->isSRL03Supported(&b), 0);
    EXPECT_EQ(m->getRebuildRate(&u8, &b, &b), 0);
    EXPECT_EQ(m->setRebuildRate(&u8), 0);
    EXPECT_EQ(m->getBGIRate(&u8, &b, &b), 0);
    EXPECT_EQ(sentCount(kCtrlInfo), 1);
    EXPECT_EQ(sentCount(kCtrlProps), 1);

    // The safe-mode query reads the information once more, and the queries
    // after it answer from that read.
    bool safe = true;
    EXPECT_EQ(m->getUpdatedSafeModeStatus(&safe), 0);
    EXPECT_FALSE(safe);
    EXPECT_EQ(m->getPdCount(&u16), 0);
    EXPECT_EQ(u16, 12);
    EXPECT_EQ(sentCount(kCtrlInfo), 2);
}

TEST_F(Instances, FailedReadsAreSentAgainAndLeaveNothingCached)
{
    startFixture("single-raid", {firmwareFault(kCtrlInfo, 4), firmwareFault(kCtrlProps, 4)});
    CtrlDataManager* m = dm();
    U16 count = 77;
    EXPECT_EQ(m->getPdCount(&count), 4);
    EXPECT_EQ(count, 77);
    EXPECT_FALSE(m->m_zrStaticCtrlInfo_);
    EXPECT_FALSE(m->m_zrCtrlReceptacleInfoArray_);
    EXPECT_EQ(m->getPdCount(&count), 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(sentCount(kCtrlInfo), 2);

    U8 rate = 9;
    bool pop = false, mod = false;
    EXPECT_EQ(m->getRebuildRate(&rate, &pop, &mod), 4);
    EXPECT_EQ(rate, 9);
    EXPECT_EQ(m->getRebuildRate(&rate, &pop, &mod), 0);
    EXPECT_EQ(rate, 30);
    EXPECT_TRUE(pop);
    EXPECT_TRUE(mod);
    EXPECT_EQ(sentCount(kCtrlProps), 2);
}

TEST_F(Instances, ForcedReadThatFailsEmptiesTheCache)
{
    startFixture("single-raid");
    CtrlDataManager* m = dm();
    ASSERT_EQ(m->getZrCtrlInfo(false), 0);
    ASSERT_TRUE(m->m_zrStaticCtrlInfo_);
    arm(firmwareFault(kCtrlInfo, 3));
    EXPECT_EQ(m->getZrCtrlInfo(true), 3);
    EXPECT_FALSE(m->m_zrStaticCtrlInfo_);
    EXPECT_FALSE(m->m_zrPopulatedDynamicCtrlInfo_);
    bool safe = true;
    EXPECT_EQ(m->getUpdatedSafeModeStatus(&safe), 0);
    EXPECT_FALSE(safe);
}

TEST_F(Instances, FreshReadsLeaveTheCachesButTheReceptacles)
{
    startFixture("single-raid");
    CtrlDataManager* m = dm();
    ASSERT_EQ(m->getZrCtrlInfo(false), 0);
    ASSERT_EQ(m->getZrCtrlProp(), 0);
    ZR8_CTRL_STATIC_INFO* cached = m->m_zrStaticCtrlInfo_.get();
    ZR8_CTRL_PROPERTIES* cachedProps = m->m_zrCtrlProperties_.get();
    clearSent();

    ZR8_CTRL_STATIC_INFO st, popSt;
    ZR8_CTRL_DYNAMIC_INFO dyn, popDyn;
    EXPECT_EQ(m->getCtrlInfo(&st, &dyn, &popSt, &popDyn), 0);
    EXPECT_EQ(st.maxPersistentId, 255u);
    EXPECT_EQ(dyn.pdDiskPresentCount, 4);
    ZR8_CTRL_PROPERTIES cur, pop, mod;
    EXPECT_EQ(m->getCtrlProp(&cur, &pop, &mod), 0);
    EXPECT_EQ(cur.rebuildRate, 30);
    EXPECT_EQ(sentCount(kCtrlInfo), 1);
    EXPECT_EQ(sentCount(kCtrlProps), 1);
    EXPECT_EQ(m->m_zrStaticCtrlInfo_.get(), cached);
    EXPECT_EQ(m->m_zrCtrlProperties_.get(), cachedProps);
    ASSERT_TRUE(m->m_zrCtrlReceptacleInfoArray_);
    EXPECT_EQ(m->m_zrCtrlReceptacleInfoArray_->arrayHeader.numberOfArrayElements, 2);
}

} // namespace

namespace {

TEST_F(Instances, DataServicesAnswerThroughTheManager)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("single-raid", &s));
    s["controllers"][0]["safeMode"] = true;
    start(s);
    registerDefaultCtrlDataServices(dataManagerCtrlDataServices());  // as controller dispatch does
    CtrlDataServices* services = getCtrlDataServices();
    EXPECT_TRUE(services->hasDataManager(ctrl()));
    EXPECT_FALSE(services->hasDataManager(nullptr));
    ASSERT_EQ(dm()->getZrCtrlInfo(false), 0);
    CLIHelper::getInstance()->setController(ctrl());
    EXPECT_TRUE(CLIHelper::getInstance()->getSafeModeStatus());
    CLIHelper::getInstance()->setController(nullptr);
    EXPECT_EQ(sentCount(kCtrlInfo), 2);  // the load and the forced re-read

    U8* page = nullptr;
    ASSERT_EQ(services->getManufacturingPage(ctrl(), 5, 2, 1, &page, 0), 0);
    ASSERT_NE(page, nullptr);
    delete[] page;
    EXPECT_EQ(sentOf(MPI3_FUNCTION_CONFIG).size(), 2u);
}

} // namespace

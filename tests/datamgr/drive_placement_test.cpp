// Where a drive sits in the configuration (fixture "drives", a graph of two
// drive groups attached to the configuration manager): its position, the
// drive groups it is a dedicated spare of, and the summary row's "DG".
#include <cstring>
#include <memory>
#include <vector>

#include "ctrldm/ctrldm_support.h"
#include "datamgr/drive_health_support.h"
#include "elements/element_doubles.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/ZorLibAdapter/AnswerLengths.h"

using namespace ctrldm;

namespace {

// A spare-to-array map record with its entries.
struct SpareMap {
    explicit SpareMap(const std::vector<std::pair<U16, U16>>& entries)
        : bytes(8 + 8 * (entries.empty() ? 1 : entries.size()), 0)
    {
        auto* m = reinterpret_cast<ZR8_SPARE_ZRARRAY_MAP_ARRAY*>(bytes.data());
        m->arrayHeader.availableNumberOfElements = static_cast<U16>(entries.size());
        m->arrayHeader.numberOfArrayElements = static_cast<U16>(entries.size());
        m->arrayHeader.sizeOfEachElementInBytes = 8;
        for (size_t i = 0; i < entries.size(); ++i) {
            ZR8_SPARE_ZRARRAY_MAP e;
            std::memset(&e, 0, sizeof e);
            e.pdRef.zrDevRef.persistentId = entries[i].first;
            e.associatedArrayRef.zrArrRef.index = entries[i].second;
            std::memcpy(bytes.data() + 8 + 8 * i, &e, sizeof e);
        }
    }
    ZR8_SPARE_ZRARRAY_MAP_ARRAY* get() { return reinterpret_cast<ZR8_SPARE_ZRARRAY_MAP_ARRAY*>(bytes.data()); }
    std::vector<U8> bytes;
};

class DrivePlacement : public CtrlDmTest {
protected:
    void SetUp() override
    {
        CtrlDmTest::SetUp();
        if (HasFatalFailure())
            return;
        startFixture("drives");
        builder.reset(new eltest::GraphBuilder(ctrl()));
        eltest::GraphBuilder& b = *builder;
        // Group 0: array 0 over drives 9 and 10; group 1: arrays 1 and 2
        // over drives 11, 12 and 13, 14.
        DiskGroup* g0 = b.dg(0);
        DiskGroup* g1 = b.dg(1);
        b.array(0, 1000, {b.pd(9), b.pd(10)}, g0);
        b.array(1, 1000, {b.pd(11), b.pd(12)}, g1);
        b.array(2, 1000, {b.pd(13), b.pd(14)}, g1);
        cfg = ConfigDataManager::getInstance(ctrl());
        cfg->attach(nullptr, &b.g);
    }
    void TearDown() override
    {
        if (cfg) {
            cfg->attach(nullptr, nullptr);
            cfg->attachSpareMap(nullptr);
        }
        builder.reset();
        ConfigDataManager::releaseInstances();
        CtrlDmTest::TearDown();
    }
    std::unique_ptr<PdDataZfi> store(U16 pid) { return std::unique_ptr<PdDataZfi>(new PdDataZfi(ctrl(), new PdIdZfi(0, pid, pid, 252))); }

    std::unique_ptr<eltest::GraphBuilder> builder;
    ConfigDataManager* cfg = nullptr;
};

TEST_F(DrivePlacement, PositionOfADrive)
{
    struct Case {
        U16 pid;
        U8 result, dg, span, arm;
    };
    const Case cases[] = {{10, 0, 0, 0, 1}, {11, 0, 1, 0, 0}, {14, 0, 1, 1, 1}, {3, 255, 0, 0, 0}};
    for (const Case& c : cases) {
        U8 dg = 0, span = 0, arm = 0;
        bool shown = false;
        EXPECT_EQ(store(c.pid)->getPdConfigInfo(&dg, &span, &arm, &shown), c.result) << c.pid;
        if (c.result != 0)
            continue;
        EXPECT_EQ(dg, c.dg) << c.pid;
        EXPECT_EQ(span, c.span) << c.pid;
        EXPECT_EQ(arm, c.arm) << c.pid;
        EXPECT_TRUE(shown);
    }
    json::Object row;
    ASSERT_EQ(store(12)->PdInfo(row), 0);
    EXPECT_EQ(drivehealth::member(row, "DG"), "1");
}

TEST_F(DrivePlacement, PositionFollowsANewConfiguration)
{
    U8 dg = 0, span = 0, arm = 0;
    ASSERT_EQ(store(10)->getPdConfigInfo(&dg, &span, &arm, nullptr), 0);
    EXPECT_EQ(arm, 1);
    // Another configuration: drive 10 alone in group 0, drive 9 nowhere.
    eltest::GraphBuilder other(ctrl());
    other.array(0, 1000, {other.pd(10)}, other.dg(0));
    cfg->attach(nullptr, &other.g);
    ASSERT_EQ(store(10)->getPdConfigInfo(&dg, &span, &arm, nullptr), 0);
    EXPECT_EQ(arm, 0);
    EXPECT_EQ(store(9)->getPdConfigInfo(&dg, &span, &arm, nullptr), 255);
    cfg->attach(nullptr, &builder->g);
}

// A member whose id could not be read when a search for another drive
// passed it is read again when its own drive is asked for.
TEST_F(DrivePlacement, AMemberWhoseReadFailedIsReadAgain)
{
    builder->pdData[1]->failIdReads = 1;  // drive 10, group 0 array 0 position 1
    U8 dg = 9, span = 9, arm = 9;
    ASSERT_EQ(store(14)->getPdConfigInfo(&dg, &span, &arm, nullptr), 0);
    ASSERT_EQ(store(10)->getPdConfigInfo(&dg, &span, &arm, nullptr), 0);
    EXPECT_EQ(dg, 0);
    EXPECT_EQ(span, 0);
    EXPECT_EQ(arm, 1);
    EXPECT_EQ(store(3)->getPdConfigInfo(&dg, &span, &arm, nullptr), 255);
}

TEST_F(DrivePlacement, GroupsOfADedicatedSpare)
{
    // Drive 8 is dedicated to arrays 0 and 1: group 0 wholly, group 1 only in part.
    SpareMap map({{8, 0}, {8, 1}, {5, 2}});
    cfg->attachSpareMap(map.get());
    ArrayList<U8> groups;
    EXPECT_EQ(store(8)->getDedicatedDGList(ctrl(), &groups), 0);
    ASSERT_EQ(groups.getCount(), 1u);
    EXPECT_EQ(groups.get(0), 0);

    SpareMap both({{8, 0}, {8, 1}, {8, 2}});
    cfg->attachSpareMap(both.get());
    json::Object row;
    ASSERT_EQ(store(8)->PdInfo(row), 0);
    EXPECT_EQ(drivehealth::member(row, "DG"), "0,1");

    // An answer that claims more entries than the controller transferred is
    // read as far as the bytes received: drive 8's third entry is not there.
    zla::noteAnswer(both.get(), both.bytes.size());
    zla::noteReceived(both.get(), 8 + 2 * 8);
    json::Object cut;
    ASSERT_EQ(store(8)->PdInfo(cut), 0);
    EXPECT_EQ(drivehealth::member(cut, "DG"), "0");
    zla::forgetAnswer(both.get());

    cfg->attachSpareMap(nullptr);
    json::Object none;
    ASSERT_EQ(store(8)->PdInfo(none), 0);
    EXPECT_EQ(drivehealth::member(none, "DG"), "") << "dedicated to no group";
}

}  // namespace

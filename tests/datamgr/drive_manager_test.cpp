// The drive data manager's instances and the drive orderings.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "elements/element_doubles.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/KelUtil/json/stub.h"

namespace {

// A controller whose identity (library id, mode, OEM code) can change, as
// a rediscovery would change it.
class RenumberedController : public QuellonController {
public:
    // Controller is a virtual base, so this most derived class must initialise it itself. The
    // first renumber means getControllerId has an object to return from the start.
    RenumberedController() : Controller(nullptr), QuellonController(nullptr) { renumber(0, 0, 0); }
    ControllerId* getControllerId() const override { return id_.get(); }
    // Replaces the whole id object, so a pointer taken earlier from getControllerId dangles
    // afterwards; a manager has to ask the controller again each time.
    void renumber(U32 id, U8 mode, U8 oem)
    {
        id_.reset(new QuellonCtrlId(id, 0, 0, 0, mode, oem, 0, "SN", 0, 0, 0, 0, 0, ""));
    }

private:
    std::unique_ptr<QuellonCtrlId> id_;
};

class DriveManager : public ::testing::Test {
protected:
    // The managers outlive the test body, whose local controllers are already destroyed when this
    // runs. Without the release they would carry over and use up places that the 64-controller
    // test counts on.
    void TearDown() override { DriveDataManager::releaseInstances(); }
};

TEST_F(DriveManager, OneManagerPerControllerWithItsIdentityReadOnEveryCall)
{
    RenumberedController c;
    c.renumber(3, 2, 7);
    DriveDataManager* first = DriveDataManager::getInstance(&c);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getQuellonCtrlId(), 3);
    EXPECT_EQ(first->getCtrlPersonality(), 2);
    EXPECT_EQ(first->getCtrlOEM(), 7);
    EXPECT_EQ(first->getController(), &c);
    // The live controller goes from 3/2/7 to 5/0/1. The lookup must still find the same manager,
    // and its getters must show the new numbers.
    c.renumber(5, 0, 1);
    EXPECT_EQ(DriveDataManager::getInstance(&c), first);
    EXPECT_EQ(first->getQuellonCtrlId(), 5);
    EXPECT_EQ(first->getCtrlPersonality(), 0);
    EXPECT_EQ(first->getCtrlOEM(), 1);
    // Compares addresses, not contents: the member has to refer to the global table, not to a copy
    // of it.
    EXPECT_EQ(&first->arrDriveStatus, g__arrDriveStatus);
    EXPECT_EQ(DriveDataManager::getInstance(nullptr), nullptr);
}

TEST_F(DriveManager, ASixtyFifthControllerGetsNoManager)
{
    std::vector<std::unique_ptr<RenumberedController>> ctrls;
    for (int i = 0; i < 65; ++i)
        ctrls.emplace_back(new RenumberedController());
    for (int i = 0; i < 64; ++i)
        ASSERT_NE(DriveDataManager::getInstance(ctrls[i].get()), nullptr) << i;
    EXPECT_EQ(DriveDataManager::getInstance(ctrls[64].get()), nullptr);
    // With all 64 places taken, a controller that already has a manager is still answered.
    EXPECT_NE(DriveDataManager::getInstance(ctrls[0].get()), nullptr);
}

// A drive whose enclosure id and slot may fail to read (-1 for "unread").
class SortPd : public eltest::PdDataStub {
public:
    SortPd(Controller* c, int encl, int slot) : PdDataStub(c), encl_(encl), slot_(slot) {}
    int getEnclDeviceId(U16* e) override { return read(encl_, e); }
    int getSlotNumber(U16* s) override { return read(slot_, s); }

private:
    // A failed read leaves *out untouched, so a comparison that ignored the status would work with
    // whatever its variable held before.
    static int read(int v, U16* out)
    {
        if (v < 0)
            return -1;
        *out = static_cast<U16>(v);
        return 0;
    }
    int encl_;
    int slot_;
};

TEST_F(DriveManager, DrivesSortByEnclosureThenSlotAndUnreadableOnesFirstAndEqual)
{
    eltest::TestController tc;
    struct Case {
        int e1, s1, e2, s2;
        int sign;  // of compare(first, second)
    };
    // Two drives with unreadable enclosures tie although their slots are 0 and 5, because slots
    // count only within one readable enclosure. There an unreadable slot comes before slot 0.
    const Case cases[] = {
        {252, 3, 253, 0, -1}, {253, 0, 252, 9, 1},  {252, 2, 252, 7, -1}, {252, 7, 252, 2, 1},
        {252, 4, 252, 4, 0},  {-1, 0, 252, 0, -1},  {252, 0, -1, 0, 1},   {-1, 0, -1, 5, 0},
        {252, -1, 252, 0, -1}, {252, 0, 252, -1, 1}, {252, -1, 252, -1, 0},
    };
    for (const Case& k : cases) {
        PhysicalDevice a(new SortPd(&tc.ctrl, k.e1, k.s1), &tc.ctrl);
        PhysicalDevice b(new SortPd(&tc.ctrl, k.e2, k.s2), &tc.ctrl);
        PhysicalDevice* pa = &a;
        PhysicalDevice* pb = &b;
        for (auto cmp : {&sortPhysicalDrives, &sortDrives}) {
            const int ab = cmp(&pa, &pb);
            const int ba = cmp(&pb, &pa);
            // Only the sign is fixed, so a result of -5 would count as -1. The swapped call must
            // give the opposite sign, as a sort needs.
            EXPECT_EQ((ab > 0) - (ab < 0), k.sign) << k.e1 << ":" << k.s1 << " " << k.e2 << ":" << k.s2;
            EXPECT_EQ((ba > 0) - (ba < 0), -k.sign) << k.e1 << ":" << k.s1 << " " << k.e2 << ":" << k.s2;
        }
    }
}

TEST_F(DriveManager, AListSortsAscendingWithUnreadableDrivesInFront)
{
    eltest::TestController tc;
    const int rows[][2] = {{253, 1}, {252, 5}, {-1, 0}, {252, 0}, {253, 0}};
    std::vector<std::unique_ptr<PhysicalDevice>> pds;
    ArrayList<PhysicalDevice*> list(4);
    for (const auto& r : rows) {
        pds.emplace_back(new PhysicalDevice(new SortPd(&tc.ctrl, r[0], r[1]), &tc.ctrl));
        list.add(pds.back().get());
    }
    list.sort(&sortPhysicalDrives);
    const int want[][2] = {{-1, 0}, {252, 0}, {252, 5}, {253, 0}, {253, 1}};
    for (U16 i = 0; i < list.getCount(); ++i) {
        U16 e = 0, s = 0;
        // The unreadable drive has no number to compare, so its place at the front is shown by its
        // enclosure read failing.
        if (want[i][0] < 0) {
            EXPECT_NE(list.get(i)->getEnclDeviceId(&e), 0);
            continue;
        }
        ASSERT_EQ(list.get(i)->getEnclDeviceId(&e), 0);
        list.get(i)->getSlotNumber(&s);
        EXPECT_EQ(e, want[i][0]);
        EXPECT_EQ(s, want[i][1]);
    }
}

} // namespace

namespace {

TEST(DriveTexts, TrimmingKeepsTheFirstCharacterOnTheRightOnly)
{
    struct Case {
        const char* fn;
        const char* in;
        const char* out;
    };
    // A lone blank survives rtrim, which keeps the first character, but trim also strips from the
    // left and leaves nothing of three blanks.
    const Case cases[] = {
        {"rtrim", " ", " "},       {"rtrim", "ab \t\n", "ab"}, {"rtrim", "", ""},
        {"ltrim", "  ab ", "ab "}, {"ltrim", "ab", "ab"},      {"trim", "   ", ""},
        {"trim", "ab", "ab"},      {"trim", " \ta b\n ", "a b"},
    };
    for (const Case& k : cases) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s", k.in);
        const std::string fn = k.fn;
        char* r = fn == "rtrim" ? DriveDataManager::rtrim(buf)
                  : fn == "ltrim" ? DriveDataManager::ltrim(buf)
                                  : DriveDataManager::trim(buf);
        // The result is the start of the buffer even after a left trim, so the remaining text has
        // to move down to buf[0].
        EXPECT_EQ(r, buf);
        EXPECT_STREQ(buf, k.out) << k.fn << " '" << k.in << "'";
    }
    EXPECT_EQ(DriveDataManager::trim(nullptr), nullptr);
}

} // namespace

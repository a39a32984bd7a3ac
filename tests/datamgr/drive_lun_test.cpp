// Addressable-unit reports of a drive (fixture "drives": drive 0 a SAS
// drive of one LUN, drive 1 an NVMe drive of namespaces of 1,000,000 and
// 999,000 blocks, drive 7 1,953,525,168 blocks of 512 bytes).
#include <cstring>
#include <string>

#include "ctrldm/ctrldm_support.h"
#include "datamgr/drive_health_support.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"

using namespace ctrldm;
using drivehealth::member;

namespace {

class DriveLun : public CtrlDmTest {
protected:
    void SetUp() override
    {
        CtrlDmTest::SetUp();
        if (!HasFatalFailure())
            startFixture("drives");
    }
    PdDataZfi* store(U16 pid) { return new PdDataZfi(ctrl(), new PdIdZfi(0, pid, pid, 252)); }
    static ZR8_PD_AU_REF unitRef(U16 pid, U32 ns, U8 lun0, U8 lun1)
    {
        ZR8_PD_AU_REF r;
        std::memset(&r, 0, sizeof r);
        r.ref.zrDevRef.persistentId = pid;
        r.ns = ns;
        U8 lun[8] = {lun0, lun1};
        std::memcpy(&r.lun, lun, 8);
        return r;
    }
};

TEST_F(DriveLun, OneObjectPerUnit)
{
    struct Case {
        U16 pid;
        unsigned index;
        const char* lunNs;
        const char* size;
    };
    const Case cases[] = {
        // Namespaces carry no LUN.
        {1, 0, "-/1", "512.0 MB"},
        {1, 1, "-/2", "511.488 MB"},
        {0, 0, "0/-", "1.8 TB"},
        {7, 0, "0/-", "1.0 TB"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<PdDataZfi> pd(store(c.pid));
        json::Array units;
        ASSERT_EQ(pd->getAllLunInfo(units), 0) << c.pid;
        ASSERT_GT(units.Size(), c.index) << c.pid;
        const json::Object& u = units[c.index];
        EXPECT_EQ(member(u, "PID"), std::to_string(c.pid));
        EXPECT_EQ(member(u, "LUN/NSID"), c.lunNs) << c.pid;
        EXPECT_EQ(member(u, "Index"), std::to_string(c.index)) << c.pid;
        EXPECT_EQ(member(u, "Status"), "Good") << c.pid;
        EXPECT_EQ(member(u, "Size"), c.size) << c.pid;
    }
}

TEST_F(DriveLun, TheUnitAReferenceNames)
{
    std::unique_ptr<PdDataZfi> pd(store(1));
    json::Object u;
    // A namespace has no LUN number (method 3 here, 2 alike).
    ASSERT_EQ(pd->getSpecificLunInfo(unitRef(1, 2, 0xC0, 0x01), 1, u), 0);
    EXPECT_EQ(member(u, "LUN/NSID"), "-/2");
    EXPECT_EQ(member(u, "Index"), "1");
    EXPECT_EQ(member(u, "Size"), "511.488 MB");
    json::Object method2;
    ASSERT_EQ(pd->getSpecificLunInfo(unitRef(1, 1, 0x80, 0x00), 1, method2), 0);
    EXPECT_EQ(member(method2, "LUN/NSID"), "-/1");
    // Flat-space LUN 0x40 0x00 is LUN 0 too; a host drive state takes the raw size.
    std::unique_ptr<PdDataZfi> sas(store(0));
    json::Object flat;
    ASSERT_EQ(sas->getSpecificLunInfo(unitRef(0, 0, 0x40, 0x00), 4, flat), 0);
    EXPECT_EQ(member(flat, "LUN/NSID"), "0/-");
    // A LUN number where the namespaces have none, or another namespace,
    // matches no unit.
    for (const ZR8_PD_AU_REF& r : {unitRef(1, 1, 0x00, 0x00), unitRef(1, 3, 0xC0, 0x02), unitRef(1, 1, 0x40, 0x05)}) {
        json::Object none;
        EXPECT_EQ(pd->getSpecificLunInfo(r, 1, none), 0);
        EXPECT_TRUE(none.Empty());
    }
}

TEST_F(DriveLun, AnUnknownDriveAnswersTheFetchStatus)
{
    std::unique_ptr<PdDataZfi> pd(store(40));
    json::Array units;
    EXPECT_NE(pd->getAllLunInfo(units), 0);
    EXPECT_EQ(units.Size(), 0u);
    json::Object u;
    EXPECT_NE(pd->getSpecificLunInfo(unitRef(40, 0, 0, 0), 1, u), 0);
    EXPECT_TRUE(u.Empty());
}

}  // namespace

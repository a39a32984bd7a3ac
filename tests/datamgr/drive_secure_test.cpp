// Drive security and recovery actions against the simulated firmware
// (fixture "drives"): reprovision checks the PSID and resets the drive's
// security, a host or unconfigured drive is secured, recovery starts and
// stops.
#include <string>

#include "ctrldm/ctrldm_support.h"
#include "datamgr/drive_health_support.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"

using namespace ctrldm;
using drivehealth::driveModel;
using drivehealth::setDriveField;

namespace {

class DriveSecure : public CtrlDmTest {
protected:
    void SetUp() override
    {
        CtrlDmTest::SetUp();
        if (!HasFatalFailure())
            startFixture("drives");
    }
    std::unique_ptr<PdDataZfi> store(U16 pid) { return std::unique_ptr<PdDataZfi>(new PdDataZfi(ctrl(), new PdIdZfi(0, pid, pid, 252))); }
};

TEST_F(DriveSecure, ReprovisionChecksThePsid)
{
    // Drive 6: locked by a foreign key, secured, with a key id.
    setDriveField(6, "sed", "opal");
    setDriveField(6, "psid", "QVPSID0123456789");
    std::string wrong = "QVPSID0000000000";
    EXPECT_NE(store(6)->pdReprovision(wrong), 0);
    EXPECT_TRUE(driveModel(6)["locked"].get<bool>());
    std::string right = "QVPSID0123456789";
    EXPECT_EQ(store(6)->pdReprovision(right), 0);
    const qvsim::Json d = driveModel(6);
    EXPECT_FALSE(d["locked"].get<bool>());
    EXPECT_FALSE(d["securityEnabled"].get<bool>());
    EXPECT_FALSE(d["foreignKey"].get<bool>());
    EXPECT_FALSE(d.contains("keyId"));
}

TEST_F(DriveSecure, HostAndUnconfiguredDrivesAreSecured)
{
    setDriveField(0, "sed", "opal");
    setDriveField(0, "state", "jbod");
    setDriveField(3, "sed", "opal");
    // Without the controller's lock key the firmware secures nothing.
    EXPECT_NE(store(0)->setJBODSecure(), 0);
    EXPECT_NE(store(3)->setUGoodSecure(1), 0);
    EXPECT_FALSE(driveModel(0).value("securityEnabled", false));
    {
        qvsim::Session& s = qvsim::Session::instance();
        std::lock_guard<std::recursive_mutex> lock(s.mutex());
        s.state()["controllers"][0]["lockKey"] = {{"binding", 1}, {"keyId", "QVKEY-CTRL"}};
        s.markDirty();
    }
    EXPECT_EQ(store(0)->setJBODSecure(), 0);
    EXPECT_TRUE(driveModel(0)["securityEnabled"].get<bool>());
    EXPECT_EQ(driveModel(0)["keyId"], "QVKEY-CTRL");
    EXPECT_EQ(store(3)->setUGoodSecure(1), 0);
    EXPECT_TRUE(driveModel(3)["securityEnabled"].get<bool>());
    // Without self-encryption, or in the wrong state, the firmware refuses.
    EXPECT_NE(store(5)->setUGoodSecure(0), 0);
    EXPECT_NE(store(3)->setJBODSecure(), 0);
}

TEST_F(DriveSecure, RecoveryStartsAndStops)
{
    EXPECT_EQ(store(4)->startDriveRecovery(), 0);
    EXPECT_TRUE(driveModel(4)["recover"]["inProgress"].get<bool>());
    EXPECT_EQ(store(4)->stopDriveRecovery(), 0);
    EXPECT_FALSE(driveModel(4)["recover"]["inProgress"].get<bool>());
}

}  // namespace

// NVMe reconfiguration rows of a drive (fixture "unusable", drive 5: slot 3
// without an enclosure, namespace options 5 and 15, current format 6).
#include <string>

#include "ctrldm/ctrldm_support.h"
#include "datamgr/drive_health_support.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"

using namespace ctrldm;
using drivehealth::member;

namespace {

class DriveReconfig : public CtrlDmTest {
protected:
    void SetUp() override
    {
        CtrlDmTest::SetUp();
        if (!HasFatalFailure())
            startFixture("unusable");
    }
    int rows(U16 pid, json::Array& recon, json::Array& current, json::Array& supported)
    {
        PdDataZfi pd(ctrl(), new PdIdZfi(0xFFFF, 3, pid, 0xFFFF));
        return pd.showDriveReconfigInfo(0, recon, current, supported);
    }
    // The result refers into the array, so the array has to outlive it.
    static const json::Object& row(json::Array& a, unsigned i) { return a[i]; }
};

TEST_F(DriveReconfig, RowsOfTheDrive)
{
    json::Array recon, current, supported;
    ASSERT_EQ(rows(5, recon, current, supported), 0);
    ASSERT_EQ(recon.Size(), 1u);
    const json::Object& r = row(recon, 0);
    // The id built in rows() carries slot 3 and 0xFFFF for the enclosure, so the expected 252:5
    // cannot be a plain copy of those values.
    EXPECT_EQ(member(r, "EID:Slt"), "252:5");
    EXPECT_EQ(member(r, "PID"), "5");
    EXPECT_EQ(member(r, "TotalCapacity"), "1.6 TB");
    EXPECT_EQ(member(r, "RemainingSize"), "512.0 MB");
    EXPECT_EQ(member(r, "MgmtSupported"), "Yes");
    EXPECT_EQ(member(r, "MaxSupNS"), "32");
    EXPECT_EQ(member(r, "UnfrmFmtReq"), "No");

    ASSERT_EQ(supported.Size(), 2u);
    EXPECT_EQ(member(row(supported, 0), "NSID"), "1");
    // The options value is a bit set, lowest bit first: 512, 512-PI8, 4096, 4096-PI8. Value 5 has
    // bits 0 and 2, giving "512,4096", and 15 has all four.
    EXPECT_EQ(member(row(supported, 0), "ReconfigOptions"), "512,4096");
    EXPECT_EQ(member(row(supported, 0), "MetaDataType"), "None");
    EXPECT_EQ(member(row(supported, 1), "ReconfigOptions"), "512,512-PI8,4096,4096-PI8");
    EXPECT_EQ(member(row(supported, 1), "MetaDataType"), "<none>") << "two metadata bits name no type";

    ASSERT_EQ(current.Size(), 1u);
    EXPECT_EQ(member(row(current, 0), "PID"), "5");
    EXPECT_EQ(member(row(current, 0), "Config"), "512-PI");
    EXPECT_EQ(member(row(current, 0), "MetaDataType"), "PIType-1");
    EXPECT_EQ(member(row(current, 0), "Size"), "1.024 GB");
}

TEST_F(DriveReconfig, WhatTheDriveDoesNotReport)
{
    {
        qvsim::Json rc = drivehealth::driveModel(5)["reconfig"];
        // Clearing the flag removes the capability row alone; the supported and current rows are
        // expected unchanged.
        rc["valid"] = false;
        drivehealth::setDriveField(5, "reconfig", rc);
        json::Array recon, current, supported;
        ASSERT_EQ(rows(5, recon, current, supported), 0);
        EXPECT_EQ(recon.Size(), 0u) << "no capability row without a valid record";
        EXPECT_EQ(supported.Size(), 2u);
        EXPECT_EQ(current.Size(), 1u);
    }
    qvsim::Json rc = drivehealth::driveModel(5)["reconfig"];
    // The block above left the flag false in the model. With the flag erased a capability row is
    // expected again, so a missing flag counts as valid.
    rc.erase("valid");
    rc.erase("maxNamespaces");
    // The two missing values show up differently: without maxNamespaces the member is left out,
    // while without unallocatedBlocks it stays and reads "-".
    rc.erase("unallocatedBlocks");
    // No option bits give an empty string, not a missing member. Metadata 8 has a single bit set
    // and therefore names a type, PIType-3.
    rc["options"] = qvsim::Json::array({{{"ns", 1}, {"options", 0}, {"metadata", 8}}});
    drivehealth::setDriveField(5, "reconfig", rc);
    json::Array recon, current, supported;
    ASSERT_EQ(rows(5, recon, current, supported), 0);
    ASSERT_EQ(recon.Size(), 1u);
    EXPECT_EQ(member(row(recon, 0), "MaxSupNS"), "<none>");
    EXPECT_EQ(member(row(recon, 0), "RemainingSize"), "-");
    ASSERT_EQ(supported.Size(), 1u);
    EXPECT_EQ(member(row(supported, 0), "ReconfigOptions"), "");
    EXPECT_EQ(member(row(supported, 0), "MetaDataType"), "PIType-3");
}

TEST_F(DriveReconfig, ARefusedDriveAddsNoRow)
{
    json::Array recon, current, supported;
    EXPECT_NE(rows(3, recon, current, supported), 0) << "a SAS drive";
    EXPECT_EQ(recon.Size() + current.Size() + supported.Size(), 0u);
    // The same arrays are passed again, so the sum below also proves that neither refusal left a
    // row behind.
    EXPECT_NE(rows(30, recon, current, supported), 0) << "an unknown drive";
    EXPECT_EQ(recon.Size() + current.Size() + supported.Size(), 0u);
}

}  // namespace

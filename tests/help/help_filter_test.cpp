// The command-support filter: one capability test per filter id, against
// the populated, modifiable and value copies of the controller records.
#include <gtest/gtest.h>

#include <cstring>

#include "cli/CpMgmt/CmdPro/Help/HelpCp.h"
#include "help_support.h"

namespace {

using help_test::clearCapabilities;

TEST(HelpFilter, AllOnesSupportsEveryListedId)
{
    // No capability is cleared here, so the state set up by the constructor is what supports the
    // ids. Ids 112 and 113 are refused even then.
    HelpCp h(0);
    for (unsigned id = 1; id <= 160; ++id) {
        const bool undefined = id == 112 || id == 113;
        EXPECT_EQ(h.verfiyCommandSupport(id), !undefined) << id;
    }
    for (unsigned id : {0u, 161u, 1000u})
        EXPECT_FALSE(h.verfiyCommandSupport(id)) << id;
}

TEST(HelpFilter, EmptyCopiesSupportNothing)
{
    HelpCp h(0);
    // The cleared state is the baseline of the tests below: an id that turns true there does so
    // because of the fields set since.
    clearCapabilities(h);
    for (unsigned id = 1; id <= 160; ++id)
        EXPECT_FALSE(h.verfiyCommandSupport(id)) << id;
}

TEST(HelpFilter, EitherPropertyOfAPairIsEnough)
{
    HelpCp h(0);
    clearCapabilities(h);
    // One property of the pair is set in the populated copy, which is enough for id 31. Id 32
    // stays false because the modifiable copy is still clear.
    h.ctrlPropPop->OnOffProperties.flags.setFailAdvHostPdOnSMARTer(1);
    EXPECT_TRUE(h.verfiyCommandSupport(31));
    EXPECT_FALSE(h.verfiyCommandSupport(32)) << "the set form tests the modifiable copy";
    // This is the reverse case: the modifiable copy alone enables id 40, while id 39 still lacks
    // its populated bit.
    h.ctrlPropMod->OnOffProperties.flags.setEnableCopyBackOnSSDSMARTer(1);
    EXPECT_TRUE(h.verfiyCommandSupport(40));
    EXPECT_FALSE(h.verfiyCommandSupport(39));
    h.ctrlPropPop->EIDRetentionInSec.pcieTransport = 5;
    EXPECT_TRUE(h.verfiyCommandSupport(155));
    h.ctrlPropPop->name[0] = 'q';
    EXPECT_TRUE(h.verfiyCommandSupport(65));
}

// A capability of the static information needs both copies, except where
// the value copy alone is tested.
TEST(HelpFilter, CapabilitiesNeedBothCopies)
{
    HelpCp h(0);
    clearCapabilities(h);
    // Only the value copy is filled at first. That suffices for ids 101 and 148, but id 110 waits
    // until the populated copy has the patrol read bit too.
    h.ctrlStat->adapterOperations.setSupportPatrolRead(1);
    h.ctrlStat->adapterOperations.setSupportLKM(1);
    h.ctrlStat->adapterOperations.setSupportSASLinkSpeedSet(1);
    h.ctrlStat->raidLevels.raw = 1;  // RAID 0
    EXPECT_FALSE(h.verfiyCommandSupport(110));
    EXPECT_TRUE(h.verfiyCommandSupport(101));
    EXPECT_TRUE(h.verfiyCommandSupport(148));
    EXPECT_FALSE(h.verfiyCommandSupport(120)) << "maxLDs is not set";
    // Id 120 needs three things together: the RAID 0 bit, a value for maxLDs and a populated
    // maxLDs. They are added one at a time, so each assertion shows that the step before was not
    // enough.
    h.ctrlStat->supportedFWConfig.maxLDs = 64;
    EXPECT_FALSE(h.verfiyCommandSupport(120)) << "maxLDs is not populated";
    h.populatedCtrlStat->supportedFWConfig.maxLDs = 0xFFFF;
    EXPECT_TRUE(h.verfiyCommandSupport(120)) << "RAID 0 of the value copy alone";
    EXPECT_TRUE(h.verfiyCommandSupport(119));
    h.populatedCtrlStat->adapterOperations.setSupportPatrolRead(1);
    EXPECT_TRUE(h.verfiyCommandSupport(110));
}

TEST(HelpFilter, SnapdumpAndPlatformSecurityNeedTheControllerCapability)
{
    HelpCp h(0);
    clearCapabilities(h);
    // The detailed capabilities are set first, without the controller's general bits, to show that
    // ids 85 and 115 don't pass on them alone.
    h.snapdumpProperties->capabilities.setOnDemandSnapDump(1);
    h.psecInfo.capabilities.setExportCSR(1);
    EXPECT_FALSE(h.verfiyCommandSupport(85));
    EXPECT_FALSE(h.verfiyCommandSupport(115));
    h.ctrlStat->adapterOperations.setSupportSnapDump(1);
    h.populatedCtrlStat->adapterOperations.setSupportSnapDump(1);
    h.ctrlStat->adapterOperations.setSupportPlatformSecurity(1);
    h.populatedCtrlStat->adapterOperations.setSupportPlatformSecurity(1);
    EXPECT_TRUE(h.verfiyCommandSupport(83));
    EXPECT_TRUE(h.verfiyCommandSupport(85));
    EXPECT_FALSE(h.verfiyCommandSupport(86)) << "clear-all not reported";
    EXPECT_TRUE(h.verfiyCommandSupport(114));
    EXPECT_TRUE(h.verfiyCommandSupport(115));
    EXPECT_FALSE(h.verfiyCommandSupport(116));
    // The secondary option enables id 91 and leaves id 90 false, so the modes are judged
    // separately.
    h.autoCfgMod_.secondaryAutoCfgOption = 1;
    EXPECT_FALSE(h.verfiyCommandSupport(90));
    EXPECT_TRUE(h.verfiyCommandSupport(91));
}

} // namespace

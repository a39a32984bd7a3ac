// The placeholders of the help texts, replaced for the controller's
// capabilities in table order, with the "|" separators of lists.
#include <gtest/gtest.h>

#include <string>

#include "cli/CpMgmt/CmdPro/Help/HelpCp.h"
#include "help_support.h"

namespace {

using help_test::clearCapabilities;
using help_test::Db;

// Many capabilities count only when value and populated copy agree, so both get the same change.
// The parameter is a plain function pointer, so a lambda passed here can't capture anything.
void setBoth(HelpCp& h, void (*set)(ZR8_CTRL_STATIC_INFO&))
{
    set(*h.ctrlStat);
    set(*h.populatedCtrlStat);
}

std::string expanded(HelpCp& h, const HelpCp::HelpNode& n)
{
    // Returning a std::string copies the message, so a test can hold one expansion while it asks
    // for the next.
    return h.getHelpMessage(n.str);
}

TEST(HelpPlaceholders, AllOnesGiveTheFullestForms)
{
    Db db;
    // Index 162 is position 163, the add vd usage line. With the full set of capabilities its RAID
    // list shows seven levels.
    const std::string add = expanded(db.help, db.nodes[162]);
    EXPECT_EQ(add.rfind("%s /cx add vd r[0|1|5|6|10|50|60]\n", 0), 0u) << add;
    for (const char* option : {"[secure [cryptoerase]]", "[pdcache=on|off|default]", "[WT|WB|AWB] [nora|ra] [unmap] [wsunmap]",
                               "[cachebypass=None|All|64|128|256|512|1024]", "[ReusePersistentid]"})
        EXPECT_NE(add.find(option), std::string::npos) << option;
    EXPECT_EQ(expanded(db.help, db.nodes[106]),
              "%s /cx set autoconfig primary option=UGood|JBOD|SecureJBOD|R0|SecureR0|R0WB|SecureR0WB \n");
    // The stored text has no blank before the placeholder, so the replacement brings its own. When
    // the capability is missing, the line ends cleanly after "defaults".
    EXPECT_EQ(expanded(db.help, db.nodes[62]), "%s /cx set factory defaults [reset profile]\n");
    // With both snapdump options present they share one pair of brackets and are parted by " | ".
    EXPECT_NE(expanded(db.help, db.nodes[92]).find("ondemand [ExtTty | pf=x-y,z][force]"), std::string::npos);
    EXPECT_EQ(expanded(db.help, db.nodes[269]), "%s /cx/ex/sx set JBOD [force] \n")
        << "the unconfigured-drive option needs its modifiable copy clear";
    // No placeholder is left in any expanded text.
    for (size_t i = 0; i < db.count; ++i)
        if (db.nodes[i].isStrModNeeded) {
            EXPECT_EQ(expanded(db.help, db.nodes[i]).find("[STR_"), std::string::npos) << "position " << i + 1;
        }
}

TEST(HelpPlaceholders, RaidLevelsAsOneList)
{
    Db db;
    clearCapabilities(db.help);
    // The bit number is not the RAID level: bit 1 gives level 1 but bit 2 gives level 5, and bit
    // 11 below gives level 10. The separator appears between two levels, never before the first.
    setBoth(db.help, [](ZR8_CTRL_STATIC_INFO& s) { s.raidLevels.raw = (1u << 1) | (1u << 2); });
    EXPECT_EQ(expanded(db.help, db.nodes[162]).rfind("%s /cx add vd r[1|5]\n\t[Size=", 0), 0u);
    setBoth(db.help, [](ZR8_CTRL_STATIC_INFO& s) { s.raidLevels.raw = (1u << 0) | (1u << 11); });
    EXPECT_EQ(expanded(db.help, db.nodes[162]).rfind("%s /cx add vd r[0|10]\n\t[Size=", 0), 0u);
    // Without any level the brackets remain and the list between them is empty.
    setBoth(db.help, [](ZR8_CTRL_STATIC_INFO& s) { s.raidLevels.raw = 0; });
    EXPECT_EQ(expanded(db.help, db.nodes[162]).rfind("%s /cx add vd r[]\n\t[Size=", 0), 0u);
}

TEST(HelpPlaceholders, AutoConfigurationModesAfterTheEqualsSign)
{
    Db db;
    clearCapabilities(db.help);
    // The value and the populated mark are both needed for the JBOD mode to appear; the remaining
    // modes stay out because their capabilities are cleared.
    db.help.ctrlStat->supportedFWConfig.maxAdvHostPDs = 16;
    db.help.populatedCtrlStat->supportedFWConfig.maxAdvHostPDs = 0xFFFF;
    EXPECT_EQ(expanded(db.help, db.nodes[106]), "%s /cx set autoconfig primary option=UGood|JBOD \n");
    EXPECT_EQ(expanded(db.help, db.nodes[107]), "%s /cx set autoconfig secondary option=UGood|JBOD \n");
    // JBOD comes first after "=" here and so has no leading "|", whereas after UGood in the two
    // lines above it does.
    EXPECT_EQ(expanded(db.help, db.nodes[108]).rfind("%s /cx set autoconfig immediate option=JBOD drives=", 0), 0u);
    const std::string page = expanded(db.help, db.nodes[426]);
    EXPECT_NE(page.find("as UGood\n      JBOD      - Autoconfig for single PD as JBOD\nCONVENTION: \n"),
              std::string::npos)
        << page;
}

TEST(HelpPlaceholders, ConditionalTexts)
{
    Db db;
    clearCapabilities(db.help);
    // With the capabilities cleared, most of these placeholders vanish and the characters around
    // them stay, including a literal "|". The JBOD drive placeholder still yields its basic word.
    struct {
        const char* text;
        const char* expected;
    } none[] = {
        {"a[STR_SIZE_UNIT]b", "ab"},
        {"[STR_ONDEMAND_OPTS]|[STR_ONDEMAND_OPTS_DET]", "|"},
        {"x[STR_RESET_PROFILE]", "x"},
        {"[STR_DRV_JBOD]", "JBOD"},
        {"no placeholder", "no placeholder"},
    };
    for (const auto& c : none)
        EXPECT_EQ(std::string(db.help.getHelpMessage(c.text)), c.expected) << c.text;

    // The size unit: populated, then base 10 or base 2.
    db.help.populatedCtrlStat->adapterPresentation.raw = 2;
    EXPECT_STREQ(db.help.getHelpMessage("[STR_SIZE_UNIT]"), "Size in KiB/MiB/GiB/TiB\n");
    db.help.ctrlStat->adapterPresentation.raw = 2;
    EXPECT_STREQ(db.help.getHelpMessage("[STR_SIZE_UNIT]"), "Size in KB/MB/GB/TB\n");

    // On-demand options by the two snapdump capabilities.
    setBoth(db.help, [](ZR8_CTRL_STATIC_INFO& s) { s.adapterOperations.setSupportSnapDump(1); });
    // The flash bit alone gives ExtTty. It is cleared again before the next capability is set, so
    // that the pf form is seen without it.
    db.help.snapdumpProperties->capabilities.setDebugPersistedInFlash(1);
    EXPECT_STREQ(db.help.getHelpMessage("[STR_ONDEMAND_OPTS]"), "[ExtTty]");
    db.help.snapdumpProperties->capabilities.setDebugPersistedInFlash(0);
    db.help.snapdumpProperties->capabilities.setCtrlFuncSpecificDebug(1);
    EXPECT_STREQ(db.help.getHelpMessage("[STR_ONDEMAND_OPTS]"), "[pf=x-y,z]");
    EXPECT_STREQ(db.help.getHelpMessage("[STR_ONDEMAND_OPTS_DET]"), "pf - Includes the pfs for ondemand snapdump.\n");

    // Security of an unconfigured drive: set in the value copy, clear in the
    // modifiable copy.
    db.help.ctrlProp->OnOffProperties.flags.setEnableLockmerOnUnconfiguredPD(1);
    // The replacement ends in " | " so that it can stand in front of another option. Once the
    // modifiable bit is set, text and separator disappear together.
    EXPECT_STREQ(db.help.getHelpMessage("[STR_PD_SECURE_UNCONF]"), "security=on [cryptoerase] | ");
    db.help.ctrlPropMod->OnOffProperties.flags.setEnableLockmerOnUnconfiguredPD(1);
    EXPECT_STREQ(db.help.getHelpMessage("[STR_PD_SECURE_UNCONF]"), "");
}

} // namespace

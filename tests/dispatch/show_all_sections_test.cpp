// The section table of the controller "show all" report: numbered in
// output order, every member named once, every failing section with a
// fallback text in the catalogue.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/Controller/SwCtAlSections.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"

TEST(ShowAllSections, EveryRowInOrderWithItsFallback)
{
    size_t count = 0;
    const SwCtAlSection* rows = swCtAlSections(&count);
    ASSERT_EQ(count, 28u);
    std::set<std::string> members;
    for (size_t i = 0; i < count; ++i) {
        const SwCtAlSection& s = rows[i];
        SCOPED_TRACE(s.number);
        EXPECT_EQ(s.number, static_cast<int>(i + 1));
        EXPECT_NE(s.call, nullptr);
        // The section objects come first; from the foreign configuration
        // on, the data managers write into the response data.
        EXPECT_EQ(s.member == nullptr, i >= 18);
        if (s.member) {
            const std::string name = std::string(s.member) + (s.word == SwCtAlWord::Pd ? "/PD"
                                                              : s.word == SwCtAlWord::Vd ? "/VD" : "");
            EXPECT_TRUE(members.insert(name).second) << name;
        }
        if (s.silent)
            continue;
        std::string text;
        if (s.fallbackStatusId != 0) {
            text = cliMessageText(s.fallbackStatusId);
        } else {
            CtMessage msg(s.fallbackMessageId);
            text = msg.getMessageString();
        }
        EXPECT_FALSE(text.empty());
    }
    EXPECT_TRUE(rows[12].silent && rows[27].silent);
    EXPECT_TRUE(rows[5].addAfterSuccessOnly && rows[12].addAfterSuccessOnly);
    EXPECT_EQ(std::string(rows[2].secondMember), "DeviceInterface");
    CtMessage ekms(rows[5].fallbackMessageId);
    EXPECT_EQ(ekms.getMessageString(), "Failed to get EKMS details");
}

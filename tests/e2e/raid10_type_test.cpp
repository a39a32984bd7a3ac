// RAID 10's name end to end: a RAID 10 the tool creates on whole drives
// (mirrors over two spans) and a second one in the free space of its drive
// group both read RAID10 in every view of the virtual drives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace {

using namespace e2e;

class Raid10Type : public JsonCommandTest {
protected:
    // Checks that the text and J of `words` give `dgVd` the TYPE RAID10.
    void expectRaid10(const Words& words, const std::string& table, const std::string& dgVd)
    {
        SCOPED_TRACE(words[0] + " " + dgVd);
        RunResult text = qv(words);
        EXPECT_EQ(text.exitCode, 0);
        EXPECT_NE(text.out.find("\n" + dgVd + "   RAID10 Optl  RW "), std::string::npos) << text.out;
        Json c = qvJson(words);
        const Json& rowsOf = c["Response Data"][table];
        ASSERT_TRUE(rowsOf.is_array()) << c.dump();
        bool seen = false;
        for (const Json& row : rowsOf) {
            if (row.value("DG/VD", "") != dgVd)
                continue;
            seen = true;
            EXPECT_EQ(row["TYPE"], "RAID10") << row.dump();
        }
        EXPECT_TRUE(seen) << c.dump();
    }
};

TEST_F(Raid10Type, EveryViewNamesRaid10)
{
    RunResult r = qv({"/c0", "add", "vd", "r10", "size=100GB", "drives=252:6-9"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // The add sends mirrors over two spans of two drives.
    const Json first = model("c0/v2");
    ASSERT_EQ(first["spanDepth"], 2) << first.dump();
    expectRaid10({"/c0/v2", "show"}, "Virtual Drives", "2/2");
    expectRaid10({"/c0/vall", "show"}, "Virtual Drives", "2/2");
    expectRaid10({"/c0", "show"}, "VD LIST", "2/2");

    // A second virtual drive in the free space of the same drive group.
    r = qv({"/c0", "add", "vd", "r10", "drives=252:6-9"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    for (const char* vd : {"2/2", "2/3"}) {
        expectRaid10({"/c0/vall", "show"}, "Virtual Drives", vd);
        expectRaid10({"/c0", "show"}, "VD LIST", vd);
    }
    expectRaid10({"/c0/v3", "show"}, "Virtual Drives", "2/3");
}

}  // namespace

// Checks that the test harness links and runs.
#include <gtest/gtest.h>
#include <string>

TEST(Build, VersionTextHasItsForm)
{
    std::string v = QV_VERSION_TEXT;
    EXPECT_EQ(v.substr(0, 19), "008.0001.0000.0010 ");
}

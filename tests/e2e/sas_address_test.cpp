// Matching a SAS address named on the command line against a controller's address.
#include <gtest/gtest.h>

#include "cli/CpMgmt/CpCtMgmt/CpCtMgmt.h"

namespace {

TEST(SasAddress, ComparedAsNumbers)
{
    struct {
        const char* command;
        const char* controller;
        bool match;
    } cases[] = {
        {"0X5025156000002A10", "0X5025156000002A10", true},
        {"0x5025156000002a10", "0X5025156000002A10", true},
        // A first hexadecimal digit 0 is dropped by the controller's "0X%llX" text.
        {"0X0502515600000A10", "0X502515600000A10", true},
        {"0X0000000000000001", "0X1", true},
        {"0X5025156000002A10", "0X5025156000002A11", false},
        {"", "0X0", false},
        {"0X", "0X0", false},
        {"0XZZ", "0X0", false},
        {nullptr, "0X1", false},
        {"0X1", "", false},
        // More than 16 significant digits is not an address.
        {"0X10000000000000000", "0X0", false},
        {"0X00000000000000000001", "0X1", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sasAddressEqual(c.command, c.controller), c.match)
            << (c.command ? c.command : "(null)") << " vs " << c.controller;
}

} // namespace

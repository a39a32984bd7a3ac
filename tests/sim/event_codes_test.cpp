// The event kinds the simulated firmware logs: one row per kind, in kind
// order, each with its own code and an argument type the event listing
// decodes.
#include <gtest/gtest.h>

#include <set>

#include "sim/rules/EventCodes.h"

namespace {

TEST(SimEventCodes, EveryKindHasItsRowAndItsOwnCode)
{
    std::set<uint16_t> codes;
    for (size_t i = 0; i < qvsim::kFwEventCount; ++i) {
        const qvsim::FwEventRow& r = qvsim::kFwEvents[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(static_cast<size_t>(r.kind), i);
        EXPECT_EQ(&qvsim::fwEventRow(r.kind), &r);
        EXPECT_TRUE(codes.insert(r.code).second) << "code used twice";
        EXPECT_LE(r.code, 1024) << "the library keeps the print strings of codes up to 1024";
        EXPECT_LE(r.cls, 6);
        EXPECT_NE(r.locale, 0);
        EXPECT_LT(r.argType, 78) << "an argument type the listing decodes";
    }
}

}  // namespace

// Fields of the controller information that describe one capability read
// alike on every controller of every built-in system.
#include <gtest/gtest.h>

#include "sim/model/CapabilityFields.h"
#include "sim/fw/CapabilityTwins.h"
#include "sim/fixtures/Systems.h"

namespace {

using qvsim::Json;

TEST(CapabilityTwins, EveryFixtureReportsEachPairAlike)
{
    unsigned controllers = 0;
    std::vector<std::string> names = qvsim::fixtureNames();
    names.push_back("default");
    for (const std::string& name : names) {
        Json s;
        ASSERT_TRUE(qvsim::buildFixture(name, &s)) << name;
        for (const Json& c : s.value("controllers", Json::array())) {
            for (const qvsim::CapabilityTwin& t : qvsim::kCapabilityTwins)
                EXPECT_EQ(qvsim::controllerCapability(c, t.field), qvsim::controllerCapability(c, t.twin))
                    << name << ": " << t.field << " and " << t.twin;
            ++controllers;
        }
    }
    EXPECT_GT(controllers, 30u);
}

}  // namespace

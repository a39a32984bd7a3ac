// Selecting a controller by its SAS address: the address comes from the
// controller's manufacturing page 5, read through its data manager.
#include <gtest/gtest.h>

#include <string>

#include "e2e_util.h"

namespace {

class SasSelect : public e2e::Quorvex2Test {};

TEST_F(SasSelect, ControllerFoundByTheAddressOfItsFirstPhy)
{
    ASSERT_TRUE(sim({"init"}));
    e2e::RunResult shown = e2e::run(e2e::qvsimPath(), {"show", "c0/identity/sasAddress"}, baseEnv(), dir().path());
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    std::string address = shown.out.substr(shown.out.find('"') + 1);
    address = address.substr(0, address.find('"'));
    ASSERT_EQ(address.size(), 16u) << shown.out;

    const e2e::RunResult r = runQv({"/sas0x" + address, "show"});
    EXPECT_EQ(e2e::sanitizerErrors(r), "");
    EXPECT_NE(r.out.find("Controller = 0X" + address + "\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Invalid sasaddress"), std::string::npos) << r.out;
}

} // namespace

// Shared helpers of the hardware and maintenance tests: the controller data
// manager fixture of tests/ctrldm and a compact text form of output
// objects, so that a test compares member names, order and values at once.
#pragma once

#include <string>

#include "ctrldm/ctrldm_support.h"
#include "libmods/KelUtil/json/elements.h"
#include "support/json_text.h"

namespace maint {

using Flat = testjson::Flat;

template <typename T>
std::string flat(const T& element)
{
    Flat f;
    f.Visit(element);
    return f.out;
}

// The data manager fixture with the time zone fixed to UTC, so that local
// times are predictable.
class MaintTest : public ctrldm::CtrlDmTest {
protected:
    void SetUp() override
    {
        const char* tz = getenv("TZ");
        hadTz_ = tz != nullptr;
        if (tz)
            oldTz_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
        CtrlDmTest::SetUp();
    }
    void TearDown() override
    {
        CtrlDmTest::TearDown();
        if (hadTz_)
            setenv("TZ", oldTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool hadTz_ = false;
    std::string oldTz_;
};

} // namespace maint

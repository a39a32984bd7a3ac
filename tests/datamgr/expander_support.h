// Shared pieces of the expander diagnostics tests: fixture "expanders"
// with the topology walked, a memory file to capture what a printer
// writes, the waits recorded instead of slept, and a refusing-sense fault on
// one SES device command.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "datamgr/encl_support.h"

namespace exptest {

using namespace encltest;

// The waits the diagnostics asked for, in order.
inline std::vector<U32>& sleeps()
{
    static std::vector<U32> s;
    return s;
}
inline void recordSleep(U32 ms) { sleeps().push_back(ms); }

constexpr U16 kKorax = 252, kTavrin = 253, kNeither = 254;
constexpr U16 kKoraxSes = 256, kTavrinSes = 257, kNeitherSes = 258;

class ExpanderDiag : public EnclTest {
public:
    void SetUp() override
    {
        EnclTest::SetUp();
        sleeps().clear();
        DriveDataManager::setExpanderSleeper(recordSleep);
    }
    void TearDown() override
    {
        DriveDataManager::setExpanderSleeper(nullptr);
        EnclTest::TearDown();
    }
    // Starts "expanders" (changed by `edit`) and walks the topology.
    void startExpanders(const std::function<void(qvsim::Json&)>& edit = nullptr,
                        const std::vector<qvsim::Json>& faults = {})
    {
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture("expanders", &s));
        if (edit)
            edit(s["controllers"][0]);
        start(s, faults);
        ASSERT_EQ(drives()->formExpanderTopology(), 0);
        clearSentScsi();
    }
    // What `write` puts into a file, and its result.
    static std::string capture(const std::function<int(FILE*)>& write, int* result = nullptr)
    {
        char* buf = nullptr;
        size_t len = 0;
        FILE* f = open_memstream(&buf, &len);
        const int rc = write(f);
        std::fclose(f);
        std::string out(buf, len);
        std::free(buf);
        if (result)
            *result = rc;
        return out;
    }
    static qvsim::Json& chip(qvsim::Json& c, size_t encl) { return c["enclosures"][encl]["ses"]["chip"]; }
    static qvsim::Json senseFault(U8 op, U16 pid, int count)
    {
        return qvsim::Json{{"match", {{"point", "drive"}, {"value", op}, {"pid", pid}}},
                           {"action", {{"sense", "700005000000000A00000000240000000000"}}},
                           {"remaining", count}};
    }
};

// Line `n` (from 0) of a text.
inline std::string lineOf(const std::string& text, size_t n)
{
    size_t at = 0;
    for (size_t i = 0; i < n && at != std::string::npos; ++i) {
        at = text.find('\n', at);
        if (at != std::string::npos)
            ++at;
    }
    if (at == std::string::npos)
        return "";
    return text.substr(at, text.find('\n', at) - at);
}

// The summary without its last line (the host's time).
inline std::string withoutTime(const std::string& s)
{
    const size_t at = s.find("System Time               : ");
    return at == std::string::npos ? s : s.substr(0, at);
}

} // namespace exptest

// The fixture of the controller maintenance commands' end-to-end tests: a
// fresh default system, runs with J and the run statistics, the firmware
// requests of the last run, and the simulator's model.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace maint_e2e {

using e2e::RunResult;
using Json = nlohmann::json;
typedef std::vector<std::string> Words;

class MaintE2E : public e2e::Quorvex2Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim({"init"})); }

    std::string statsFile() const { return dir().file("stats.jsonl"); }

    // Runs the command with the statistics file (and extra environment).
    RunResult qv(const Words& words, const e2e::EnvList& env = {})
    {
        std::remove(statsFile().c_str());
        e2e::EnvList all = env;
        all.push_back({"QUORVEX2_SIM_STATS", statsFile()});
        RunResult r = runQv(words, all);
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
        return r;
    }

    // Runs the command with J and parses the first controller's answer.
    Json qvJson(Words words, RunResult* out = nullptr, const e2e::EnvList& env = {})
    {
        words.push_back("J");
        RunResult r = qv(words, env);
        if (out)
            *out = r;
        return e2e::firstControllerJson<Json>(r.out);
    }

    // The firmware requests of the last run to controller 0 with this
    // opcode ("0x01040400"), as "c0 fw <opcode> mbox <hex> bufs ..." texts.
    std::vector<std::string> fwRequests(const std::string& opcode) const
    {
        std::vector<std::string> found;
        const std::string stats = e2e::readFile(statsFile());
        const std::string key = "c0 fw " + opcode + " ";
        for (size_t p = stats.find(key); p != std::string::npos; p = stats.find(key, p + 1))
            found.push_back(stats.substr(p, stats.find('"', p) - p));
        return found;
    }
    int fwCount(const std::string& opcode) const { return static_cast<int>(fwRequests(opcode).size()); }

    // The model at a qvsim path ("c0/patrolRead").
    Json model(const std::string& path) const
    {
        RunResult r = e2e::run(e2e::qvsimPath(), {"show", path}, baseEnv(), dir().path());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return Json::parse(r.out, nullptr, false);
    }

    static Json rows(const Json& ctrl) { return ctrl["Command Status"]["Detailed Status"]; }
    static std::string status(const Json& ctrl) { return ctrl["Command Status"]["Status"]; }
    static std::string description(const Json& ctrl) { return ctrl["Command Status"]["Description"]; }
    static bool hasRows(const Json& ctrl) { return ctrl["Command Status"].contains("Detailed Status"); }
};

} // namespace maint_e2e

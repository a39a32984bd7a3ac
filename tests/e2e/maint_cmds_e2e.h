// A fixture for end-to-end runs of the controller maintenance commands:
// "/c<n> <words> J" parsed as the answer of that controller, and the
// firmware commands of the last run counted from the simulator statistics.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace e2e {

class MaintCmdTest : public Quorvex2Test {
protected:
    typedef nlohmann::ordered_json Json;
    typedef std::vector<std::string> Words;

    void SetUp() override { ASSERT_TRUE(sim({"init"})); }

    std::string statsFile() const { return dir().file("stats.jsonl"); }

    // Runs the words (the object path first) with the statistics file.
    RunResult runStats(const Words& words, const EnvList& env = {})
    {
        std::remove(statsFile().c_str());
        EnvList all = env;
        all.push_back({"QUORVEX2_SIM_STATS", statsFile()});
        RunResult r = runQv(words, all);
        EXPECT_EQ(sanitizerErrors(r), "");
        return r;
    }

    // Runs the words with J and parses the answer of the first controller.
    Json qvJson(Words words, int* exitCode = nullptr)
    {
        words.push_back("J");
        RunResult r = runStats(words);
        if (exitCode)
            *exitCode = r.exitCode;
        return firstControllerJson<Json>(r.out);
    }

    // Firmware commands of the last run to controller 0 with this opcode.
    int opcodeCount(const std::string& opcode) const
    {
        const std::string stats = readFile(statsFile());
        const std::string key = "\"c0 fw " + opcode + " ";
        int n = 0;
        for (size_t p = stats.find(key); p != std::string::npos; p = stats.find(key, p + 1))
            ++n;
        return n;
    }

    // Firmware commands of the last run to any controller.
    int firmwareCommands() const
    {
        const std::string stats = readFile(statsFile());
        const size_t p = stats.find("\"firmwareCommands\":");
        return p == std::string::npos ? -1 : std::stoi(stats.substr(p + 19));
    }

    Json controllerModel(int n = 0) const
    {
        Json state = Json::parse(readFile(simState()), nullptr, false);
        return state.is_discarded() ? Json() : state["controllers"][n];
    }
};

} // namespace e2e

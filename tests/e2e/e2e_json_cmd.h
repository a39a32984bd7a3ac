// A fixture for end-to-end tests that read one controller's JSON answer:
// the default simulated system, the command with J, the parsed answer and
// the model as the run left it.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "e2e_util.h"

namespace e2e {

class JsonCommandTest : public Quorvex2Test {
protected:
    using Json = nlohmann::json;

    void SetUp() override { ASSERT_TRUE(sim({"init"})); }

    // Runs the command with J; the answer of the first controller.
    Json qvJson(std::vector<std::string> words, RunResult* out = nullptr)
    {
        words.push_back("J");
        RunResult r = runQv(words);
        EXPECT_EQ(sanitizerErrors(r), "");
        if (out)
            *out = r;
        return firstControllerJson<Json>(r.out);
    }
    // The first controller of the model.
    Json model() { return Json::parse(readFile(simState()))["controllers"][0]; }

    static Json rows(const Json& ctrl) { return ctrl["Command Status"]["Detailed Status"]; }
    static std::string status(const Json& ctrl) { return ctrl["Command Status"]["Status"]; }
    static std::string description(const Json& ctrl) { return ctrl["Command Status"]["Description"]; }
};

}  // namespace e2e

// A fixture for end-to-end tests that read one controller's JSON answer:
// the default simulated system, the command with J (its statistics written
// to a file of the test's directory), the parsed answer, the requests the
// run sent and the model as the run left it.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e_json_member.h"
#include "e2e_util.h"

namespace e2e {

class JsonCommandTest : public Quorvex2Test {
protected:
    using Json = nlohmann::json;
    using Words = std::vector<std::string>;

    void SetUp() override { ASSERT_TRUE(sim({"init"})); }

    std::string statsFile() const { return dir().file("stats.jsonl"); }

    // Runs the command with the statistics file (and extra environment).
    RunResult qv(const Words& words, const EnvList& env = {})
    {
        std::remove(statsFile().c_str());
        EnvList all = env;
        all.push_back({"QUORVEX2_SIM_STATS", statsFile()});
        RunResult r = runQv(words, all);
        EXPECT_EQ(sanitizerErrors(r), "");
        return r;
    }

    // Runs the command with J; the answer of the first controller.
    Json qvJson(Words words, RunResult* out = nullptr, const EnvList& env = {})
    {
        words.push_back("J");
        RunResult r = qv(words, env);
        if (out)
            *out = r;
        return firstControllerJson<Json>(r.out);
    }
    // The same, keeping only the exit status.
    Json qvJson(Words words, int* rc, const EnvList& env = {})
    {
        RunResult r;
        Json c = qvJson(std::move(words), &r, env);
        if (rc)
            *rc = r.exitCode;
        return c;
    }

    // The firmware requests of the last run to controller 0 with this
    // opcode ("0x01040400"), as "c0 fw <opcode> mbox <hex> bufs ..." texts.
    std::vector<std::string> fwRequests(const std::string& opcode) const
    {
        std::vector<std::string> found;
        const std::string stats = readFile(statsFile());
        const std::string key = "c0 fw " + opcode + " ";
        for (size_t p = stats.find(key); p != std::string::npos; p = stats.find(key, p + 1))
            found.push_back(stats.substr(p, stats.find('"', p) - p));
        return found;
    }
    int fwCount(const std::string& opcode) const { return static_cast<int>(fwRequests(opcode).size()); }

    // The model at a qvsim path ("c0/patrolRead", "c0/e252/s3").
    Json model(const std::string& path) const
    {
        RunResult r = run(qvsimPath(), {"show", path}, baseEnv(), dir().path());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        Json j = Json::parse(r.out, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << r.out;
        return j;
    }
    // The first controller of the model.
    Json model() const { return model("c0"); }

    // Gives drive 252:slot of c0 the kind of drive 252:like (media,
    // interface, size, block size), so that it fits like's arrays; false
    // when a change was refused.
    bool makeDriveLike(int slot, int like)
    {
        const Json from = model("c0/e252/s" + std::to_string(like));
        for (const char* k : {"media", "interface", "blocks", "blockSize"})
            if (!sim({"set", "c0/e252/s" + std::to_string(slot) + "/" + k, from[k].dump()}))
                return false;
        return true;
    }

    // The rows, status and description of the controller's answer; a
    // member the answer lacks fails the calling test (e2e_json_member.h).
    static Json rows(const Json& ctrl) { return listAt(ctrl, {"Command Status", "Detailed Status"}); }
    static std::string status(const Json& ctrl) { return textAt(ctrl, {"Command Status", "Status"}); }
    static std::string description(const Json& ctrl) { return textAt(ctrl, {"Command Status", "Description"}); }
    // Whether the answer has rows; fails the calling test when it has no
    // command status at all.
    static bool hasRows(const Json& ctrl) { return member(ctrl, "Command Status").contains("Detailed Status"); }
};

}  // namespace e2e

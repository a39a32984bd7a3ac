// Malformed answers: every firmware command the commands below send has its
// first returned record answered, in turn, with one byte, with a whole
// buffer of FF and with an array header claiming one element more than the
// bytes received hold. A controller answer the tool cannot believe is a
// failed read: the command answers Failure with a non-zero exit, never a
// crash, a sanitizer report or an open envelope.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e_util.h"
#include "sim/fw/Registry.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;
typedef std::vector<std::string> Words;

// One command of each family that reads records.
const char* const kCommands[] = {
    "/c0 show",
    "/c0 show all",
    "/call show",
    "/c0/vall show all",
    "/c0/eall/sall show all",
    "/c0/e252/s0 show all",
    "/c0/eall show all",
    "/c0/dall show",
    "/c0/ep show all",
    "/c0 show events type=latest=3",
    "/c0 show pr",
    "/c0 show cc",
    "/c0 show rebuildrate",
    "/c0/v0 show all",
    "/c0/pall show all",
    "/c0 show personality",
    "/c0 show snapdump",
    "/c0/e252/s0 show smart",
    "/c0/dall show all",
    "/c0/fall show all",
    "/c0 show autoconfig",
    "/c0/e252 show phyerrorcounters",
    "/c0 show ocr",
    "/c0/vall show bbmt",
    "/c0 show pci",
    "show",
};

// Firmware commands the library reads for itself, each with the answer it
// takes in place of one it cannot believe.
const char* const kLibraryReads[][2] = {
    {"0x0C010000", "the command-timeout table: the library keeps its default timeouts"},
};

Words split(const std::string& text)
{
    Words words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The first returned buffer with a record header of one firmware command.
struct Target {
    std::string command;
    std::string opcode;  // "0x05010000"
    unsigned buffer = 0;
    unsigned length = 0;
};

// The firmware commands of a statistics file, each with its first returned
// buffer that carries a header; none when it returns none.
std::vector<Target> targetsOf(const std::string& command, const Json& stats)
{
    std::vector<Target> out;
    for (const Json& line : stats.value("requests", Json::array())) {
        std::istringstream in(line.get<std::string>());
        std::string ctrl, kind, opcode, word, mbox, bufs;
        in >> ctrl >> kind >> opcode;
        if (ctrl != "c0" || kind != "fw")
            continue;
        while (in >> word && word != "bufs") {
        }
        if (!(in >> bufs))
            continue;
        const unsigned op = static_cast<unsigned>(std::stoul(opcode, nullptr, 16));
        std::istringstream list(bufs);
        unsigned k = 0;
        for (std::string b; std::getline(list, b, ',');) {
            ++k;
            if (k < 2 || b.size() < 2 || b[0] != 'R' || qvsim::isHeaderlessBuffer(op, k))
                continue;
            const unsigned length = static_cast<unsigned>(std::stoul(b.substr(1)));
            if (length >= 16) {
                out.push_back({command, opcode, k, length});
                break;
            }
        }
    }
    return out;
}

std::string hexOf(const std::vector<unsigned char>& bytes)
{
    std::string s;
    char two[3];
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", c);
        s += two;
    }
    return s;
}

// The three answers of a buffer of `length` bytes.
std::vector<std::pair<std::string, std::string>> answersFor(unsigned length)
{
    std::vector<unsigned char> over(length, 0);
    // An array header (type 2, status 7): elements of 8 bytes, one more
    // available and placed than the bytes after the header hold.
    const unsigned count = (length - 8) / 8 + 1;
    const unsigned char head[8] = {0x3A, 0, static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
                                   static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8), 8, 0};
    std::copy(head, head + 8, over.begin());
    return {{"one byte", "00"},
            {"a buffer of FF", hexOf(std::vector<unsigned char>(length, 0xFF))},
            {"one element too many", hexOf(over)}};
}

TEST(MalformedAnswers, EveryUnbelievableAnswerFailsTheCommand)
{
    e2e::TempDir dir;
    const std::string base = dir.file("base.json");
    ASSERT_EQ(e2e::run(e2e::qvsimPath(), {"init"}, e2e::baseEnv(base), dir.path()).exitCode, 0);
    const std::string baseText = e2e::readFile(base);

    // Each opcode once, with the first command that sends it.
    std::map<std::string, Target> byOpcode;
    for (const char* command : kCommands) {
        const std::string stats = dir.file("stats.jsonl");
        e2e::writeFile(stats, "");
        e2e::EnvList env = e2e::baseEnv(base);
        env.push_back({"QUORVEX2_SIM_STATS", stats});
        RunResult clean = e2e::run(e2e::quorvex2Path(), split(command), env, dir.path());
        ASSERT_EQ(clean.exitCode, 0) << command << "\n" << clean.out;
        e2e::writeFile(base, baseText);
        const Json parsed = Json::parse(e2e::readFile(stats), nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << command;
        for (const Target& t : targetsOf(command, parsed)) {
            bool library = false;
            for (const auto& l : kLibraryReads)
                library = library || t.opcode == l[0];
            if (!library)
                byOpcode.emplace(t.opcode, t);
        }
    }
    ASSERT_GT(byOpcode.size(), 20u);

    struct Job {
        Target target;
        std::string what, hex;
    };
    std::vector<Job> jobs;
    for (const auto& e : byOpcode)
        for (const auto& a : answersFor(e.second.length))
            jobs.push_back({e.second, a.first, a.second});

    std::mutex m;
    std::vector<std::string> faults;
    std::atomic<size_t> next(0);
    auto worker = [&](unsigned id) {
        const std::string state = dir.file("state" + std::to_string(id) + ".json");
        const std::string work = dir.file("w" + std::to_string(id));
        std::filesystem::create_directories(work);
        for (size_t i; (i = next++) < jobs.size();) {
            const Job& j = jobs[i];
            const std::string what = j.target.command + " with " + j.target.opcode + " buffer " +
                                     std::to_string(j.target.buffer) + " answered with " + j.what;
            e2e::writeFile(state, baseText);
            const RunResult f = e2e::run(e2e::qvsimPath(),
                                         {"fault", "add", "--point", "opcode", "--value", j.target.opcode,
                                          "--controller", "0", "--reply",
                                          std::to_string(j.target.buffer) + "=" + j.hex, "--always"},
                                         e2e::baseEnv(state), work);
            std::string problem;
            if (f.exitCode != 0) {
                problem = "the fault could not be added: " + f.err;
            } else {
                const RunResult r = e2e::run(e2e::quorvex2Path(), split(j.target.command), e2e::baseEnv(state), work);
                if (r.signal != 0 || r.timedOut)
                    problem = "ended by signal " + std::to_string(r.signal);
                else if (!e2e::sanitizerErrors(r).empty())
                    problem = "sanitizer report: " + e2e::sanitizerErrors(r);
                else if (r.exitCode == 0 || r.out.find("Status = Failure") == std::string::npos)
                    problem = "answered exit " + std::to_string(r.exitCode) + " without Failure";
                else if (r.out.find(e2e::envelopeTail()) == std::string::npos)
                    problem = "left the envelope open";
            }
            if (!problem.empty()) {
                std::lock_guard<std::mutex> lock(m);
                faults.push_back(what + ": " + problem);
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 6; ++t)
        threads.emplace_back(worker, t);
    for (std::thread& t : threads)
        t.join();
    std::sort(faults.begin(), faults.end());
    std::string all;
    for (const std::string& f : faults)
        all += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << jobs.size() << " runs:\n" << all;
}

// The six answers first seen to crash the tool or to make it count what is
// not there, each answered with one zero byte and with a kilobyte of FF: the
// command fails, and a row names the firmware command and the buffer.
TEST(MalformedAnswers, TheFirstSixNameTheUnreadableRecord)
{
    struct Case {
        const char* opcode;
        const char* command;
    };
    const Case cases[] = {
        {"0x05010000", "/c0 show"},                // the enclosures' records
        {"0x020E0100", "/c0/e252/s0 show all"},    // a drive's secure-erase types
        {"0x03100100", "/c0/v0 show all"},         // a VD's secure-erase types
        {"0x04090100", "/c0 show"},                // the foreign configuration's drives
        {"0x08010000", "/c0/pall show"},           // the SAS phy connections
        {"0x09010000", "get otc folder=otc"},      // the PCIe lane connections
    };
    for (const Case& c : cases) {
        for (const std::string& bytes : {std::string("00"), std::string(2048, 'f')}) {
            e2e::TempDir dir;
            const std::string state = dir.file("state.json");
            ASSERT_EQ(e2e::run(e2e::qvsimPath(), {"init"}, e2e::baseEnv(state), dir.path()).exitCode, 0);
            ASSERT_EQ(e2e::run(e2e::qvsimPath(),
                               {"fault", "add", "--point", "opcode", "--value", c.opcode, "--controller", "0", "--reply",
                                "2=" + bytes, "--always"},
                               e2e::baseEnv(state), dir.path())
                          .exitCode,
                      0);
            const RunResult r = e2e::run(e2e::quorvex2Path(), split(c.command), e2e::baseEnv(state), dir.path());
            const std::string what = std::string(c.command) + " with " + c.opcode + " answered " +
                                     (bytes.size() == 2 ? "00" : "FF") + "\n" + r.out;
            EXPECT_EQ(r.signal, 0) << what;
            EXPECT_NE(r.exitCode, 0) << what;
            EXPECT_NE(r.out.find("Status = Failure"), std::string::npos) << what;
            const std::string named = std::string("The answer to firmware command ") + c.opcode +
                                      " could not be read: buffer 2 (" + (bytes.size() == 2 ? "1" : "1024") +
                                      " bytes received) does not hold a valid record.";
            // get otc reports each part in the file it writes.
            const std::string report = std::string(c.command).rfind("get otc", 0) == 0
                                           ? e2e::readFile(dir.file("otc/0-HBA/phy_info.txt"))
                                           : r.out;
            EXPECT_NE(report.find(named), std::string::npos) << what << report;
            EXPECT_EQ(e2e::sanitizerErrors(r), "") << what;
        }
    }
}

}  // namespace

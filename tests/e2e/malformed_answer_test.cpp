// Malformed answers: every firmware command the commands below send has its
// first returned record answered, in turn, with one byte, with a whole
// buffer of FF, with an array header claiming one element more than the
// bytes received hold, and with one claiming far more available elements than
// it places. A controller answer the tool cannot believe is a failed read:
// the command answers Failure with a non-zero exit; no answer ends in a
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

// One command of each family that reads records, and one for each further
// firmware command the usage lines' commands send that returns a record:
// the simulated system it runs on (qvsim init --fixture) and the commands
// that prepare it (separated by " ; "). A report of several documents
// (alilog) heads only its first with a status: a later part that fails shows
// its failure row, and the exit status says the report failed.
struct Row {
    const char* fixture;
    const char* setup;
    const char* command;
    bool severalDocuments = false;
};
const Row kCommands[] = {
    {"default", "", "/c0 show"},
    {"default", "", "/c0 show all"},
    {"default", "", "/call show"},
    {"default", "", "/c0/vall show all"},
    {"default", "", "/c0/eall/sall show all"},
    {"default", "", "/c0/e252/s0 show all"},
    {"default", "", "/c0/eall show all"},
    {"default", "", "/c0/dall show"},
    {"default", "", "/c0/ep show all"},
    {"default", "", "/c0 show events type=latest=3"},
    {"default", "", "/c0 show pr"},
    {"default", "", "/c0 show cc"},
    {"default", "", "/c0 show rebuildrate"},
    {"default", "", "/c0/v0 show all"},
    {"default", "", "/c0/pall show all"},
    {"default", "", "/c0 show personality"},
    {"default", "", "/c0 show snapdump"},
    {"default", "", "/c0/e252/s0 show smart"},
    {"default", "", "/c0/dall show all"},
    {"default", "", "/c0/fall show all"},
    {"default", "", "/c0 show autoconfig"},
    {"default", "", "/c0/e252 show phyerrorcounters"},
    {"default", "", "/c0 show ocr"},
    {"default", "", "/c0/vall show bbmt"},
    {"default", "", "/c0 show pci"},
    {"default", "", "show"},
    {"default", "", "/c0 start nvcacheerase"},
    {"default", "/c0 set security securitykey=Abcdef1+", "/c0 show security keyid"},
    {"default", "", "/c0 start diag"},
    {"default", "", "/c0 delete snapdump force"},
    {"default", "", "/c0 show alilog", true},
    {"default", "", "/c0/e252/s1 show security keyid"},
    {"foreign-keys", "", "/c0/fall delete securityKey=Abc123Secret"},
    {"default", "", "/c0/v1 show ocedriveinfo"},
    {"default", "", "/c0/v1 show expansion"},
    {"default", "", "/c0/v1 show BBMT"},
    {"default", "", "/c0 add vd r5 drives=252:6-8"},
    {"default", "", "/c0 set autoconfig immediate option=jbod drives=all"},
    {"foreign", "", "/c0/fall show"},
    {"multifunction", "", "/c0/pf0 show"},
    {"multifunction", "", "/c0/pf0 show all"},
    {"multifunction", "", "/c0 show functionprofile"},
    {"default", "", "/c0 get DPM status"},
    {"default", "", "/c0 get DPM config"},
    {"default", "/c0 start DPM drives=252:1", "/c0/e252/s1 show DPM type=RA"},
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
    std::string base;  // the simulated system the command runs on
    bool severalDocuments;
    std::string command;
    std::string opcode;  // "0x05010000"
    unsigned buffer = 0;
    unsigned length = 0;
};

// The firmware commands of a statistics file, each with its first returned
// buffer that carries a header; none when it returns none.
std::vector<Target> targetsOf(const std::string& base, const Row& row, const Json& stats)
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
                out.push_back({base, row.severalDocuments, row.command, opcode, k, length});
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

// The answers of a buffer of `length` bytes. The first three cannot be
// believed: the command fails. The last is believable (every element it
// places fits; it claims many more available than it places), so the command
// may answer either way, but reads no more than was received.
struct Answer {
    std::string what, hex;
    bool mustFail;
};
std::vector<Answer> answersFor(unsigned length)
{
    // An array header (type 2, status 7) of elements of 8 bytes.
    auto arrayOf = [length](unsigned placed, unsigned available) {
        std::vector<unsigned char> bytes(length, 0);
        const unsigned char head[8] = {0x3A,
                                       0,
                                       static_cast<unsigned char>(available),
                                       static_cast<unsigned char>(available >> 8),
                                       static_cast<unsigned char>(placed),
                                       static_cast<unsigned char>(placed >> 8),
                                       8,
                                       0};
        std::copy(head, head + 8, bytes.begin());
        return hexOf(bytes);
    };
    const unsigned fit = (length - 8) / 8;
    return {{"one byte", "00", true},
            {"a buffer of FF", hexOf(std::vector<unsigned char>(length, 0xFF)), true},
            {"one element too many", arrayOf(fit + 1, fit + 1), true},
            {"65535 available, those that fit placed", arrayOf(fit, 0xFFFF), false}};
}

TEST(MalformedAnswers, EveryUnbelievableAnswerFailsTheCommand)
{
    e2e::TempDir dir;
    // Each opcode once, with the first command that sends it.
    std::map<std::string, Target> byOpcode;
    std::map<std::string, std::string> bases;  // fixture and setup: the state
    for (const Row& row : kCommands) {
        const std::string key = std::string(row.fixture) + "|" + row.setup;
        if (!bases.count(key)) {
            const std::string path = dir.file("base.json");
            Words init{"init"};
            if (std::string(row.fixture) != "default")
                init = {"init", "--fixture", row.fixture};
            ASSERT_EQ(e2e::run(e2e::qvsimPath(), init, e2e::baseEnv(path), dir.path()).exitCode, 0) << key;
            std::istringstream steps(row.setup);
            for (std::string step; std::getline(steps, step, ';');) {
                if (!split(step).empty()) {
                    ASSERT_EQ(e2e::run(e2e::quorvex2Path(), split(step), e2e::baseEnv(path), dir.path()).exitCode, 0)
                        << key;
                }
            }
            bases[key] = e2e::readFile(path);
        }
        const std::string base = dir.file("base.json");
        e2e::writeFile(base, bases[key]);
        const std::string stats = dir.file("stats.jsonl");
        e2e::writeFile(stats, "");
        e2e::EnvList env = e2e::baseEnv(base);
        env.push_back({"QUORVEX2_SIM_STATS", stats});
        RunResult clean = e2e::run(e2e::quorvex2Path(), split(row.command), env, dir.path());
        ASSERT_EQ(clean.exitCode, 0) << row.command << "\n" << clean.out;
        const Json parsed = Json::parse(e2e::readFile(stats), nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << row.command;
        for (const Target& t : targetsOf(bases[key], row, parsed)) {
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
        bool mustFail;
    };
    std::vector<Job> jobs;
    for (const auto& e : byOpcode)
        for (const auto& a : answersFor(e.second.length))
            jobs.push_back({e.second, a.what, a.hex, a.mustFail});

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
            e2e::writeFile(state, j.target.base);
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
                else if (j.mustFail &&
                         (r.exitCode == 0 ||
                          r.out.find(j.target.severalDocuments ? "Controller answer Failed" : "Status = Failure") ==
                              std::string::npos))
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

// Runs `command` on a fresh system of `fixture` whose controller 0 answers
// firmware command `opcode` with the bytes `hex` in returned buffer 2, every
// time; the command's result (a failed set-up fails the test).
RunResult runAnswered(const char* fixture, const char* opcode, const std::string& hex, const char* command)
{
    e2e::TempDir dir;
    const std::string state = dir.file("state.json");
    Words init{"init"};
    if (std::string(fixture) != "default")
        init = {"init", "--fixture", fixture};
    EXPECT_EQ(e2e::run(e2e::qvsimPath(), init, e2e::baseEnv(state), dir.path()).exitCode, 0) << command;
    EXPECT_EQ(e2e::run(e2e::qvsimPath(),
                       {"fault", "add", "--point", "opcode", "--value", opcode, "--controller", "0", "--reply",
                        "2=" + hex, "--always"},
                       e2e::baseEnv(state), dir.path())
                  .exitCode,
              0)
        << command;
    RunResult r = e2e::run(e2e::quorvex2Path(), split(command), e2e::baseEnv(state), dir.path());
    // get otc reports each part in the file it writes, in the run's folder.
    if (std::string(command).rfind("get otc", 0) == 0)
        r.out += e2e::readFile(dir.file("otc/0-HBA/phy_info.txt"));
    return r;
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
            const RunResult r = runAnswered("default", c.opcode, bytes, c.command);
            const std::string what = std::string(c.command) + " with " + c.opcode + " answered " +
                                     (bytes.size() == 2 ? "00" : "FF") + "\n" + r.out;
            EXPECT_EQ(r.signal, 0) << what;
            EXPECT_NE(r.exitCode, 0) << what;
            EXPECT_NE(r.out.find("Status = Failure"), std::string::npos) << what;
            const std::string named = std::string("The answer to firmware command ") + c.opcode +
                                      " could not be read: buffer 2 (" + (bytes.size() == 2 ? "1" : "1024") +
                                      " bytes received) does not hold a valid record.";
            EXPECT_NE(r.out.find(named), std::string::npos) << what;
            EXPECT_EQ(e2e::sanitizerErrors(r), "") << what;
        }
    }
}

// Counts the tool shows as the controller states them (its available
// count): an answer that says it has more elements than it placed, while the
// buffer had room for them, cannot be believed; the command fails and names
// the record instead of answering from the count. The reply is an array
// header (type 2, status 7) saying three elements of 8 bytes are available
// and placing none, then one empty element: 16 bytes. (The enclosure count's
// test is beside the enclosure reader's: a canned answer replaces every
// buffer of the firmware command, the enclosures with the count.)
TEST(MalformedAnswers, ACountItsOwnElementsBelieIsAFailedRead)
{
    struct Case {
        const char* fixture;
        const char* opcode;
        const char* command;
    };
    const Case cases[] = {
        {"snapdumps", "0x010E0300", "/c0 show snapdump"},         // the snapdump list
        {"multifunction", "0x06010000", "/c0/pfall set state=off"},  // the controller's functions
    };
    for (const Case& c : cases) {
        const RunResult r = runAnswered(c.fixture, c.opcode, "3a000300000008000000000000000000", c.command);
        const std::string what = std::string(c.command) + " with " + c.opcode + "\n" + r.out;
        EXPECT_EQ(r.signal, 0) << what;
        EXPECT_NE(r.exitCode, 0) << what;
        EXPECT_NE(r.out.find("Status = Failure"), std::string::npos) << what;
        EXPECT_NE(r.out.find("Controller answer Failed CLI     0x10000009 The answer to firmware command " +
                             std::string(c.opcode) +
                             " could not be read: buffer 2 (16 bytes received) does not hold a valid record."),
                  std::string::npos)
            << what;
        EXPECT_EQ(e2e::sanitizerErrors(r), "") << what;
    }
}

}  // namespace

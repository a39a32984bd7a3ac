// Benchmark (not a test): "/c0 show" (the controller summary) and "/c0 show
// all" (the controller report) run by the built quorvex2 on one generated
// controller of 120 and one of 240 drives, each in a private simulator
// state; prints, per command and size, the time of one run (best of five),
// the firmware commands and driver calls it sent, and the ratios of the
// 240-drive run to the 120-drive one (about 2 when the cost grows linearly
// with the drives).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string kBin = QV_BINARY_DIR;

// Runs the program with the arguments, its output thrown away; its exit
// status, -1 when it could not be run.
int runQuiet(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

struct Sample {
    double bestMs = 0;
    long firmwareCommands = 0;
    long driverCalls = 0;
    int exitCode = -1;
};

bool measure(const std::string& dir, int drives, const std::vector<std::string>& command, Sample* out)
{
    const std::string state = dir + "/state-" + std::to_string(drives) + ".json";
    const std::string stats = dir + "/stats-" + std::to_string(drives) + ".json";
    setenv("QUORVEX2_SIM_STATE", state.c_str(), 1);
    unsetenv("QUORVEX2_SIM_STATS");
    if (runQuiet(kBin + "/qvsim", {"init", "--generate", "1:" + std::to_string(drives)}) != 0)
        return false;
    // One warm-up, then the best of five.
    runQuiet(kBin + "/quorvex2", command);
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        out->exitCode = runQuiet(kBin + "/quorvex2", command);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (i == 0 || ms < out->bestMs)
            out->bestMs = ms;
    }
    std::remove(stats.c_str());
    setenv("QUORVEX2_SIM_STATS", stats.c_str(), 1);
    runQuiet(kBin + "/quorvex2", command);
    unsetenv("QUORVEX2_SIM_STATS");
    std::ifstream in(stats);
    std::string line;
    if (!std::getline(in, line))
        return false;
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded())
        return false;
    out->firmwareCommands = j.value("firmwareCommands", 0L);
    out->driverCalls = j.value("driverCalls", 0L);
    return true;
}

}  // namespace

int main()
{
    char tmpl[] = "/tmp/qvbenchXXXXXX";
    if (!mkdtemp(tmpl))
        return 1;
    const std::string dir = tmpl;
    struct Command {
        const char* name;
        std::vector<std::string> words;
    };
    const Command commands[] = {{"/c0 show", {"/c0", "show", "J"}}, {"/c0 show all", {"/c0", "show", "all", "J"}}};
    bool ok = true;
    for (const Command& cmd : commands) {
        Sample small, large;
        if (!measure(dir, 120, cmd.words, &small) || !measure(dir, 240, cmd.words, &large)) {
            std::fprintf(stderr, "ctrl_show_bench: a run of %s failed\n", cmd.name);
            ok = false;
            continue;
        }
        for (const auto& s : {std::make_pair(120, small), std::make_pair(240, large)})
            std::printf("%s, %d drives: %.1f ms (best of 5), %ld firmware commands, %ld driver calls, exit %d\n",
                        cmd.name, s.first, s.second.bestMs, s.second.firmwareCommands, s.second.driverCalls,
                        s.second.exitCode);
        std::printf("%s, 240 / 120 drives: time x%.2f, firmware commands x%.2f, driver calls x%.2f\n", cmd.name,
                    large.bestMs / small.bestMs,
                    static_cast<double>(large.firmwareCommands) / static_cast<double>(small.firmwareCommands),
                    static_cast<double>(large.driverCalls) / static_cast<double>(small.driverCalls));
    }
    const std::string cleanup = "rm -rf '" + dir + "'";
    const int removed = std::system(cleanup.c_str());
    return ok && removed == 0 ? 0 : 1;
}

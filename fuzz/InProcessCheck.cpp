// The fuzz targets run many commands in one process, the tool one per
// process: each command of the list below, run in process after the others
// (forward, then backward), answers exactly as the program answers it in a
// fresh process on the same simulated system (times of day aside). A
// command whose answer differs is printed with both answers; the check then
// exits 1. Usage: fuzz_inprocess_check PATH-OF-QUORVEX2
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "sim/fixtures/Systems.h"

namespace {

// Commands of every family, those that fail among them (a firmware refusal,
// a parse failure, a controller that is not there, an output file).
const char* const kCommands[] = {
    "/c0 show",
    "/c0 show all",
    "/call show",
    "/call show all J",
    "/c0/eall/sall show all",
    "/c0/vall show all",
    "/c0/dall show",
    "/c0/fall show all",
    "/c0/ep show all",
    "/c0 show events type=latest=3",
    "/c0 show pr",
    "/c0 show cc",
    "/c0/pall show",
    "/c0 add vd r1 drives=252:6,7",
    "/c0/v1 set wrcache=wt",
    "/c0/e252/s6 add hotspare",
    "/c0/e252/s2 stop erase",
    "/c0/v1 del",
    "/c0 set rebuildrate=50",
    "/c0 show personality",
    "/c0/e252 show phyerrorcounters",
    "/c0/e252 show all",
    "/c0/e252/s6 show all",
    "/c0/e252/s10 show smart",
    "/c1 show",
    "/c9 show",
    "/c0 show nonsense",
    "/c0 show logfile={OUT}",
    "show",
};

std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The answer without the lines that carry the time of day.
std::string withoutTimes(const std::string& text)
{
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.find("Time(") == std::string::npos)
            out += line + "\n";
    return out;
}

// Runs fn with the standard output going to `path`; the status fn returns.
template <class F>
int captured(const std::string& path, F fn)
{
    std::fflush(stdout);
    const int saved = dup(1);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    close(fd);
    const int status = fn();
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    return status;
}

int freshRun(const std::string& program, const std::string& command)
{
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<std::string> words = split(command);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (std::string& w : words)
            argv.push_back(&w[0]);
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int wait = 0;
    while (waitpid(pid, &wait, 0) < 0) {
    }
    return wait;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_inprocess_check PATH-OF-QUORVEX2\n");
        return 2;
    }
    qvfuzz::startTool();
    if (!qvfuzz::installState("check-state.json", qvsim::buildDefaultSystem()))
        return 2;
    // In process the commands start from the system held in memory, as the
    // controller target runs them; the fresh processes read the file.
    qvfuzz::keepStateInMemory();
    std::vector<std::string> order(std::begin(kCommands), std::end(kCommands));
    order.insert(order.end(), std::rbegin(kCommands), std::rend(kCommands));
    const std::string here = qvfuzz::workFile("here.out");
    const std::string fresh = qvfuzz::workFile("fresh.out");
    int differ = 0;
    for (std::string command : order) {
        for (size_t at; (at = command.find("{OUT}")) != std::string::npos;)
            command.replace(at, 5, qvfuzz::workFile("answer.txt"));
        const std::string answer = qvfuzz::workFile("answer.txt");
        std::remove(answer.c_str());
        qvfuzz::resetState();
        captured(here, [&] { return qvfuzz::runCommand(command); });
        const std::string a = withoutTimes(slurp(here)) + withoutTimes(slurp(answer));
        std::remove(answer.c_str());
        qvfuzz::resetState();
        captured(fresh, [&] { return freshRun(argv[1], command); });
        const std::string b = withoutTimes(slurp(fresh)) + withoutTimes(slurp(answer));
        if (a != b) {
            ++differ;
            std::fprintf(stderr, "'%s' answers in process:\n%s\nin a fresh process:\n%s\n", command.c_str(), a.c_str(),
                         b.c_str());
        }
    }
    std::fprintf(stderr, "%zu runs, %d answered otherwise in process\n", order.size(), differ);
    return differ == 0 ? 0 : 1;
}

// The fuzz targets' shared helpers.
#include "fuzz/FuzzSupport.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "cli/Ctm/Ctm.h"
#include "libmods/CtrlMgmt/ControllerMgmt.h"
#include "sim/SimControl.h"
#include "sim/core/StateStore.h"

// libFuzzer's coverage counters of the program (present in a fuzz build
// only): a command run in a child process hands its counters back.
extern "C" {
extern uint8_t __start___sancov_cntrs[] __attribute__((weak));
extern uint8_t __stop___sancov_cntrs[] __attribute__((weak));
}

namespace qvfuzz {

namespace {

std::string gStatePath;
std::string gStateCopy;

// The command in process, as the program runs it.
int runHere(const std::string& words)
{
    CmdToolManager* driver = CmdToolManager::getInstance();
    std::vector<char> text(words.begin(), words.end());
    text.push_back(' ');
    text.push_back('\0');
    std::string commandString;
    driver->createCmdString(text.data(), commandString);
    const int status = driver->process(commandString, nullptr);
    std::fflush(stdout);
    ControllerMgmt::getInstance(255)->deregisterVdIdList();
    qvsim::simEndRun();
    return status;
}

}  // namespace

const std::string& workDir()
{
    static const std::string dir = [] {
        char tmpl[] = "/tmp/qvfuzzXXXXXX";
        const char* d = mkdtemp(tmpl);
        return std::string(d ? d : "/tmp");
    }();
    return dir;
}

std::string workFile(const std::string& name) { return workDir() + "/" + name; }

bool writeFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (size)
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    return static_cast<bool>(out);
}

bool installState(const std::string& name, const qvsim::Json& system)
{
    gStatePath = workFile(name);
    setenv("QUORVEX2_SIM_STATE", gStatePath.c_str(), 1);
    qvsim::StateStore s;
    if (s.lockOnly(gStatePath) != qvsim::StoreStatus::Ok || s.save(system) != qvsim::StoreStatus::Ok)
        return false;
    s.close();
    std::ifstream in(gStatePath, std::ios::binary);
    gStateCopy.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !gStateCopy.empty();
}

void resetState()
{
    if (gStatePath.empty())
        return;
    writeFile(gStatePath, reinterpret_cast<const uint8_t*>(gStateCopy.data()), gStateCopy.size());
}

void silenceOutput()
{
    std::fflush(stdout);
    const int fd = open("/dev/null", O_WRONLY);
    if (fd >= 0) {
        dup2(fd, 1);
        close(fd);
    }
}

int runCommand(const std::string& words)
{
    // The tool keeps one run's objects for the process: each command runs in
    // a child of its own, which hands back its coverage counters and its
    // status; a child that crashed or reported a fault ends this process too,
    // so that the fuzzer keeps the input.
    uint8_t* counters = __start___sancov_cntrs;
    const size_t n = counters ? static_cast<size_t>(__stop___sancov_cntrs - __start___sancov_cntrs) : 0;
    void* shared = mmap(nullptr, n + sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        std::abort();
    const pid_t pid = fork();
    if (pid < 0)
        std::abort();
    if (pid == 0) {
        const int status = runHere(words);
        if (n)
            std::memcpy(shared, counters, n);
        std::memcpy(static_cast<uint8_t*>(shared) + n, &status, sizeof status);
        _exit(0);
    }
    int wait = 0;
    while (waitpid(pid, &wait, 0) < 0) {
    }
    if (!WIFEXITED(wait) || WEXITSTATUS(wait) != 0) {
        std::fprintf(stderr, "the command '%s' ended abnormally (wait status 0x%x)\n", words.c_str(), wait);
        std::abort();
    }
    for (size_t i = 0; i < n; ++i)
        counters[i] |= static_cast<const uint8_t*>(shared)[i];
    int status = 0;
    std::memcpy(&status, static_cast<uint8_t*>(shared) + n, sizeof status);
    munmap(shared, n + sizeof(int));
    return status;
}

}  // namespace qvfuzz

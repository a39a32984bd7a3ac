// The fuzz targets' shared helpers.
#include "fuzz/FuzzSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "cli/Ctm/Ctm.h"
#include "libmods/KelUtil/json/stub.h"
#include "libmods/ZorLibAdapter/IssuePath.h"
#include "sim/SimControl.h"
#include "sim/core/Session.h"
#include "sim/core/StateStore.h"

namespace qvfuzz {

namespace {

std::string gStatePath;
std::string gStateCopy;
qvsim::Json gSystem;  // the installed system, for keepStateInMemory
bool gInMemory = false;
bool gHeld = false;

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
    driver->resetRun();
    if (!gHeld || qvsim::simRunChangedState()) {
        qvsim::simEndRun();
        // Held in memory, the next run starts from the installed system.
        if (gHeld && !gInMemory)
            resetState();
    }
    return status;
}

}  // namespace

const std::string& workDir()
{
    // Never destroyed: the exit handler that removes the folder reads it.
    static const std::string* dir = [] {
        // In memory where the system has a tmpfs for it: the state's
        // commits and the files written per input then wait for no disk.
        std::error_code ec;
        std::string tmpl = std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                               ? "/dev/shm/qvfuzzXXXXXX"
                               : "/tmp/qvfuzzXXXXXX";
        const char* d = mkdtemp(tmpl.data());
        if (!d)
            return new std::string("/tmp");
        // The folder and what the target wrote in it go with the process.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(workDir(), ec);
        });
        return new std::string(d);
    }();
    return *dir;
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
    if (s.reset(gStatePath, system, qvsim::simStoreModel()) != qvsim::StoreStatus::Ok)
        return false;
    s.close();
    // The system as a run reads it from the file.
    qvsim::StateStore read;
    if (read.open(gStatePath, qvsim::simStoreModel(), false) != qvsim::StoreStatus::Ok)
        return false;
    gSystem = read.fileState();
    read.close();
    std::ifstream in(gStatePath, std::ios::binary);
    gStateCopy.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !gStateCopy.empty();
}

void resetState()
{
    if (gStatePath.empty())
        return;
    // The file is rewritten under no open run.
    qvsim::simEndRun();
    for (const char* log : {"-wal", "-shm"})
        std::remove((gStatePath + log).c_str());
    writeFile(gStatePath, reinterpret_cast<const uint8_t*>(gStateCopy.data()), gStateCopy.size());
}

void keepStateInMemory()
{
    gInMemory = true;
    qvsim::Session::instance().useSystemInMemory(&gSystem);
}

void holdState()
{
    gHeld = true;
    qvsim::simHoldRun(true);
}

void startTool()
{
    gConstructor();
    ZlIssuePath::setRetryPause([](unsigned) {});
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
    return runHere(words);
}

}  // namespace qvfuzz

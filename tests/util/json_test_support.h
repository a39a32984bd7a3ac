// Helpers for the output tests: run a piece of output code in a child process
// with scripted standard input, and collect what it wrote on standard output.
// The writers and the console printer keep process-wide state, so each case
// runs in a fresh child and leaves the test process untouched.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "libmods/KelUtil/json/Lwriter.h"
#include "libmods/KelUtil/json/elements.h"
#include "libmods/KelUtil/json/stub.h"
#include "libmods/KelUtil/json/writer.h"

namespace qvtest {

struct ChildRun
{
    std::string out;  // standard output of the child
    int status;       // exit status, -1 when it did not exit normally
};

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::string tempPath(const char* stem)
{
    std::string tmpl = std::string("/tmp/") + stem + "XXXXXX";
    int fd = mkstemp(&tmpl[0]);
    if (fd >= 0)
        close(fd);
    return tmpl;
}

// Runs body in a child whose standard input reads `input`. With runExitHandlers
// the child ends through exit(0), so static destructors run; otherwise _exit(0).
inline ChildRun runInChild(const std::function<void()>& body, const std::string& input = std::string(),
                           bool runExitHandlers = false)
{
    std::string inPath = tempPath("qv_in_");
    std::string outPath = tempPath("qv_out_");
    {
        std::ofstream in(inPath, std::ios::binary);
        in << input;
    }
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0)
    {
        int inFd = open(inPath.c_str(), O_RDONLY);
        int outFd = open(outPath.c_str(), O_WRONLY | O_TRUNC);
        dup2(inFd, 0);
        dup2(outFd, 1);
        close(inFd);
        close(outFd);
        body();
        std::fflush(stdout);
        if (runExitHandlers)
            std::exit(0);
        _exit(0);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    ChildRun run;
    run.out = readFile(outPath);
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    unlink(inPath.c_str());
    unlink(outPath.c_str());
    return run;
}

// Sets the writers up as the command driver and dispatch would for one command.
inline void setupWriters(json::WriterFactory::WriterType type, uint32_t linesPerPage = 0,
                         int64_t controllers = 0)
{
    gConstructor();
    json::WriterFactory::setWriterType(type);
    json::Writer::lines_per_page = linesPerPage;
    json::Writer::lines_done = 0;
    g_lCtMgmtCtrlCnt = controllers;
    g_lCtMgmtCtrlCntIndex = controllers;
}

// Prints one document with the given writer in a child and returns the output.
inline std::string printed(const json::Object& doc, json::WriterFactory::WriterType type)
{
    return runInChild([&] {
        setupWriters(type);
        json::Writer::Write(doc);
    }).out;
}

inline std::string textOf(const json::Object& doc) { return printed(doc, json::WriterFactory::LegacyWriter); }
inline std::string jsonOf(const json::Object& doc) { return printed(doc, json::WriterFactory::JSONWriter); }

} // namespace qvtest

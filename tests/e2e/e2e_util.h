// Running the built binaries in end-to-end tests: a program with arguments and
// environment in a fresh temporary working directory, with its standard output,
// standard error and exit status captured.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include "TestPaths.h"

namespace e2e {

// What one run of a program produced.
struct RunResult {
    std::string out;        // standard output
    std::string err;        // standard error
    int exitCode = -1;      // exit status, -1 when the program did not exit normally
    int signal = 0;         // the signal that ended it, 0 when it exited
    bool timedOut = false;  // true when the runner killed it at its time limit
};

typedef std::vector<std::pair<std::string, std::string>> EnvList;

// A new, empty directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qv_e2e_XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()) != nullptr)
            path_ = buf.data();
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // The path of `name` inside the directory.
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string binaryPath(const std::string& name)
{
    return std::string(QV_BINARY_DIR) + "/" + name;
}

inline std::string quorvex2Path() { return binaryPath("quorvex2"); }
inline std::string qvsimPath() { return binaryPath("qvsim"); }

inline bool fileExists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// How long one run may take before the runner ends it: far above what any
// command of the tests needs, sanitized and on a loaded machine, so that only
// a run that hangs (a loop, a wait on the state lock) reaches it.
constexpr std::chrono::seconds kRunLimit{600};

// The command line of a run as a reader would type it, for failure messages.
inline std::string commandLine(const std::string& program, const std::vector<std::string>& args)
{
    std::string line = program;
    for (const std::string& a : args)
        line += " '" + a + "'";
    return line;
}

// Runs `program` with `args` (not counting the program name), the current
// environment plus `env` (which overrides), in `workDir` (the current directory
// when empty), with `input` on standard input. `argv0` replaces the program
// name the program sees when not empty. Waits for the end of the run, at most
// `limit`: a run still going then is killed with its whole process group,
// answers with `timedOut` set and fails the test with its command line.
inline RunResult runWithLimit(std::chrono::milliseconds limit, const std::string& program,
                              const std::vector<std::string>& args, const EnvList& env = {},
                              const std::string& workDir = "", const std::string& input = "",
                              const std::string& argv0 = "")
{
    RunResult result;
    // Closed at exec: a program another thread starts meanwhile must not
    // keep this run's pipes open (its end of file would wait for that one).
    int outPipe[2], errPipe[2], inPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0 || pipe2(inPipe, O_CLOEXEC) != 0) {
        result.err = std::string("pipe: ") + std::strerror(errno);
        return result;
    }
    // Everything the child needs is made before the fork: a test may run
    // programs from several threads, and a child of a threaded process that
    // allocates before its exec can wait forever for a lock another thread
    // held at the fork.
    std::vector<std::string> envText;
    for (char** e = environ; *e != nullptr; ++e) {
        const char* eq = std::strchr(*e, '=');
        const std::string key = eq ? std::string(*e, static_cast<size_t>(eq - *e)) : std::string(*e);
        bool overridden = false;
        for (const auto& kv : env)
            overridden = overridden || kv.first == key;
        if (!overridden)
            envText.push_back(*e);
    }
    for (size_t i = 0; i < env.size(); ++i) {  // a key given twice: its last value, as setenv would leave it
        bool later = false;
        for (size_t j = i + 1; j < env.size(); ++j)
            later = later || env[j].first == env[i].first;
        if (!later)
            envText.push_back(env[i].first + "=" + env[i].second);
    }
    std::vector<char*> envp;
    for (std::string& e : envText)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    const std::string name = argv0.empty() ? program : argv0;
    std::vector<char*> argvv;
    argvv.push_back(const_cast<char*>(name.c_str()));
    for (const std::string& a : args)
        argvv.push_back(const_cast<char*>(a.c_str()));
    argvv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        result.err = std::string("fork: ") + std::strerror(errno);
        return result;
    }
    if (pid == 0) {
        // A group of its own, so that a kill at the limit reaches whatever
        // the program started too.
        setpgid(0, 0);
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1], inPipe[0], inPipe[1]})
            close(fd);
        if (!workDir.empty() && chdir(workDir.c_str()) != 0)
            _exit(126);
        execve(program.c_str(), argvv.data(), envp.data());
        _exit(127);
    }
    setpgid(pid, pid);  // also here, so that the group exists before any kill
    close(outPipe[1]);
    close(errPipe[1]);
    close(inPipe[0]);

    typedef std::chrono::steady_clock Clock;
    const Clock::time_point deadline = Clock::now() + limit;
    auto killGroup = [&]() {
        if (!result.timedOut) {
            result.timedOut = true;
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
        }
    };

    // Feed the input, then close it so that a read for a key ends at once.
    // The pipe does not block, so that a program that never reads its input
    // cannot hold the runner past the limit.
    signal(SIGPIPE, SIG_IGN);
    fcntl(inPipe[1], F_SETFL, fcntl(inPipe[1], F_GETFL) | O_NONBLOCK);
    size_t written = 0;
    while (written < input.size() && !result.timedOut) {
        ssize_t n = write(inPipe[1], input.data() + written, input.size() - written);
        if (n > 0) {
            written += static_cast<size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            struct pollfd w = {inPipe[1], POLLOUT, 0};
            if (Clock::now() >= deadline)
                killGroup();
            else
                poll(&w, 1, 100);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    close(inPipe[1]);

    struct pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        // After the kill the pipes close at once; a descendant that left the
        // group and holds them open is not waited for.
        const Clock::time_point now = Clock::now();
        if (now >= deadline + (result.timedOut ? std::chrono::seconds(5) : std::chrono::seconds(0))) {
            if (result.timedOut)
                break;
            killGroup();
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
            (result.timedOut ? deadline + std::chrono::seconds(5) : deadline) - now);
        int ready = poll(fds, 2, static_cast<int>(std::max<long long>(1, wait.count())));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buf[4096];
            ssize_t n = read(fds[i].fd, buf, sizeof(buf));
            if (n > 0) {
                sinks[i]->append(buf, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (struct pollfd& f : fds)
        if (f.fd >= 0)
            close(f.fd);

    // The program may have closed its output and still run: wait for its
    // end up to the limit too, blocked on a descriptor of the process that
    // becomes readable when it ends (no polling in steps).
    int status = 0;
    const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    for (;;) {
        pid_t w = waitpid(pid, &status, result.timedOut ? 0 : WNOHANG);
        if (w == pid)
            break;
        if (w < 0 && errno != EINTR)
            break;
        if (w == 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                killGroup();
            } else if (pidFd >= 0) {
                struct pollfd p = {pidFd, POLLIN, 0};
                poll(&p, 1, static_cast<int>(std::min<long long>(left.count() + 1, 1 << 30)));
            } else {
                usleep(1000);  // a kernel without process descriptors
            }
        }
    }
    if (pidFd >= 0)
        close(pidFd);
    if (result.timedOut) {
        kill(-pid, SIGKILL);  // whatever of the group is left
        ADD_FAILURE() << "no end after " << limit.count() << " ms, killed: "
                      << commandLine(program, args);
    }
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}

// runWithLimit with the runner's limit, kRunLimit.
inline RunResult run(const std::string& program, const std::vector<std::string>& args,
                     const EnvList& env = {}, const std::string& workDir = "",
                     const std::string& input = "", const std::string& argv0 = "")
{
    return runWithLimit(kRunLimit, program, args, env, workDir, input, argv0);
}

// The environment of a run with its simulator state file at `simState`. Leak
// reports of the sanitizers leave the exit status alone, so that the tests see
// the program's own exit status.
inline EnvList baseEnv(const std::string& simState)
{
    return {{"QUORVEX2_SIM_STATE", simState}, {"LSAN_OPTIONS", "exitcode=0"}};
}

// The AddressSanitizer and UndefinedBehaviorSanitizer reports of a run (leak
// reports excluded), empty when there are none.
inline std::string sanitizerErrors(const RunResult& r)
{
    std::string found;
    std::istringstream lines(r.err);
    std::string line;
    while (std::getline(lines, line)) {
        if ((line.find("ERROR: AddressSanitizer") != std::string::npos) ||
            line.find("runtime error:") != std::string::npos)
            found += line + "\n";
    }
    return found;
}

// A fixture for runs of quorvex2: every test gets its own temporary working
// directory (where the debug log is written) and a simulator state file in it.
class Quorvex2Test : public ::testing::Test {
protected:
    // The simulator state file of this test.
    std::string simState() const { return dir_.file("sim-state.json"); }
    const TempDir& dir() const { return dir_; }

    // The environment of every run: the simulator state inside the directory,
    // and leak reports that do not change the exit status (they still go to
    // standard error; sanitizerErrors finds them).
    EnvList baseEnv() const { return e2e::baseEnv(simState()); }

    RunResult runQv(const std::vector<std::string>& args, const EnvList& extraEnv = {},
                    const std::string& input = "") const
    {
        EnvList env = baseEnv();
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        return run(quorvex2Path(), args, env, dir_.path(), input);
    }

    // Runs qvsim on this test's simulator state; false when it failed.
    bool sim(const std::vector<std::string>& args) const
    {
        RunResult r = run(qvsimPath(), args, baseEnv(), dir_.path());
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        return r.exitCode == 0;
    }

    // The whole simulated state as JSON text (`qvsim show`); empty when it
    // cannot be read.
    std::string simStateText() const
    {
        RunResult r = run(qvsimPath(), {"show"}, baseEnv(), dir_.path());
        return r.exitCode == 0 ? r.out : std::string();
    }

    // The debug log of the runs so far, empty when none was written.
    std::string debugLog() const { return readFile(dir_.file("quorvex2.log")); }
    bool debugLogExists() const { return fileExists(dir_.file("quorvex2.log")); }

private:
    TempDir dir_;
};

// The envelope around every answer.
inline const std::string& envelopeHead()
{
    static const std::string head =
        "<?xml version=\"1.0\"?><output xmlns:esxcli=\"quorvex\">\n<list type=\"string\">\n<string>\n";
    return head;
}

inline const std::string& envelopeTail()
{
    static const std::string tail = "</string></list></output>";
    return tail;
}

// The text of an answer with the envelope's XML entities undone.
inline std::string unescape(std::string s)
{
    const std::pair<const char*, const char*> entities[] = {
        {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& e : entities) {
        const std::string from = e.first;
        for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + 1))
            s.replace(p, from.size(), e.second);
    }
    return s;
}

// The JSON answer of the first controller in the output of a run with J; an
// empty document, and a test failure, when the output holds none.
template <typename JsonT>
JsonT firstControllerJson(const std::string& out)
{
    const std::string body = unescape(out);
    const size_t from = body.find('{'), to = body.rfind('}');
    if (from == std::string::npos || to == std::string::npos) {
        ADD_FAILURE() << out;
        return JsonT();
    }
    JsonT doc = JsonT::parse(body.substr(from, to - from + 1), nullptr, false);
    if (doc.is_discarded() || !doc.contains("Controllers")) {
        ADD_FAILURE() << out;
        return JsonT();
    }
    return doc["Controllers"][0];
}

} // namespace e2e

// Files a user names, end to end: every reader of the tool against inputs
// that are no usable file (missing, a directory, a FIFO, devices, empty,
// garbage, truncated, a 2 GiB sparse file), every writer against targets it
// must refuse or use as given (links, a read-only folder, a path of 4,000
// characters and one beyond the limit, a missing folder, a device, a FIFO). No run hangs, no run abort leaves the
// envelope open, no file a link points to changes, and a large input does
// not raise the peak memory of the run.
#include "e2e_util.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using e2e::RunResult;
typedef std::vector<std::string> Words;

// Far above what any command here needs, sanitized and on a loaded machine:
// only a run that waits on a FIFO or reads a device without end reaches it.
const char kLimitSeconds[] = "120";
constexpr int kTimedOut = 124;  // the exit status of timeout(1) at its limit

const char kNotRegular[] = "The file is not a regular file.";
const char kIsLink[] = "The file is a symbolic link; give the path of the file itself.";
const char kNoFolder[] = "The folder of the file does not exist.";
const char kNoPermission[] = "The file could not be created: Permission denied.";

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The text of the first "Description = " line of a text answer.
std::string descriptionOf(const std::string& out)
{
    const std::string key = "Description = ";
    const size_t at = out.find(key);
    if (at == std::string::npos)
        return std::string();
    const size_t from = at + key.size();
    return out.substr(from, out.find('\n', from) - from);
}

class UserFiles : public e2e::Quorvex2Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim({"init"}));
        e2e::writeFile(path("subject.txt"), "CN=Quorvex test\n");
        e2e::writeFile(path("victim"), "victim\n");
        ASSERT_EQ(mkdir(path("victimdir").c_str(), 0755), 0);
        ASSERT_EQ(symlink(path("victim").c_str(), path("link").c_str()), 0);
        ASSERT_EQ(symlink(path("victimdir").c_str(), path("linkdir").c_str()), 0);
        ASSERT_EQ(mkdir(path("dir").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(path("sub").c_str(), 0755), 0);
        ASSERT_EQ(mkfifo(path("fifo").c_str(), 0644), 0);
        e2e::writeFile(path("empty"), "");
        std::string garbage(1024, '\0');
        for (size_t i = 0; i < garbage.size(); ++i)
            garbage[i] = static_cast<char>((i * 131 + 7) & 0xFF);
        e2e::writeFile(path("garbage"), garbage);
        e2e::writeFile(path("truncated"), garbage.substr(0, 3));
        e2e::writeFile(path("small"), std::string(1024, 'k'));
        sparse(path("big"), 2ull << 30);
    }

    std::string path(const std::string& name) const { return dir().file(name); }

    static void sparse(const std::string& name, unsigned long long size)
    {
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
        ::close(fd);
    }

    // A folder where no file can be created: a read-only one, or for root
    // (whom permissions do not stop) the system's own /sys.
    std::string readOnlyFolder() const
    {
        if (geteuid() == 0)
            return "/sys";
        const std::string ro = path("ro");
        mkdir(ro.c_str(), 0755);
        chmod(ro.c_str(), 0555);
        return ro;
    }

    // A path of `length` characters (below 4,096) through folders of 200
    // characters each.
    std::string longPath(size_t length) const
    {
        std::string p = dir().path();
        while (p.size() + 1 + 200 < length - 60) {
            p += "/" + std::string(200, 'd');
            mkdir(p.c_str(), 0755);
        }
        return p + "/" + std::string(length - p.size() - 1, 'f');
    }

    // Runs quorvex2 with the words under the time limit, checking what every
    // run must show: it ended, by itself, with a closed envelope, without a
    // sanitizer report, and its status and exit status agree. With
    // `fullDisk` every file the run writes takes no byte, as on a full file
    // system (the answer goes to a pipe, which no size limit reaches).
    RunResult runChecked(const Words& words, bool fullDisk = false) const
    {
        Words args = {kLimitSeconds, e2e::quorvex2Path()};
        args.insert(args.end(), words.begin(), words.end());
        if (fullDisk)
            args.insert(args.begin(), {"-c", "trap '' XFSZ; ulimit -f 0; exec /usr/bin/timeout \"$@\"", "full-disk"});
        const RunResult r = e2e::run(fullDisk ? "/bin/bash" : "/usr/bin/timeout", args, baseEnv(), dir().path());
        const std::string line = [&] {
            std::string l;
            for (const std::string& w : words)
                l += w + " ";
            return l;
        }();
        EXPECT_NE(r.exitCode, kTimedOut) << "hung: " << line;
        EXPECT_EQ(r.signal, 0) << line;
        EXPECT_EQ(r.out.compare(0, e2e::envelopeHead().size(), e2e::envelopeHead()), 0) << line << r.out;
        const std::string& tail = e2e::envelopeTail();
        EXPECT_TRUE(r.out.size() >= tail.size() && r.out.compare(r.out.size() - tail.size(), tail.size(), tail) == 0)
            << "envelope left open: " << line << r.out;
        EXPECT_EQ(e2e::sanitizerErrors(r), "") << line;
        const bool success = contains(r.out, "Status = Success");
        const bool failure = contains(r.out, "Status = Failure");
        if (success && !failure) {
            EXPECT_EQ(r.exitCode, 0) << line << r.out;
        }
        if (failure) {
            EXPECT_NE(r.exitCode, 0) << line << r.out;
        }
        return r;
    }

    // The peak resident memory of quorvex2 run with the words, in KiB.
    long peakMemoryKiB(const Words& words) const
    {
        pid_t pid = fork();
        if (pid == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            if (chdir(dir().path().c_str()) != 0)
                _exit(126);
            for (const auto& kv : baseEnv())
                setenv(kv.first.c_str(), kv.second.c_str(), 1);
            std::vector<std::string> args = {"timeout", kLimitSeconds, e2e::quorvex2Path()};
            args.insert(args.end(), words.begin(), words.end());
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(&a[0]);
            argv.push_back(nullptr);
            execv("/usr/bin/timeout", argv.data());
            _exit(127);
        }
        int status = 0;
        struct rusage usage;
        std::memset(&usage, 0, sizeof usage);
        while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != kTimedOut);
        return usage.ru_maxrss;
    }
};

// One reader: the command with "@" for the file, and what it answers for a
// missing file, for anything that is not a regular file and for the 2 GiB
// file.
struct Reader {
    const char* name;
    Words words;
    const char* missing;
    const char* notRegular;
    const char* tooLarge;
};

const std::vector<Reader>& readers()
{
    static const std::vector<Reader> rows = {
        {"package show", {"show", "file=@"}, "Reading File failed.",
         "Reading File failed. The file is not a regular file.",
         "Reading File failed. The file is larger than 1073741824 bytes."},
        {"controller download", {"/c0", "download", "file=@"}, "Source file not found. Name @",
         "Reading File failed. The file is not a regular file.",
         "Reading File failed. The file is larger than 1073741824 bytes."},
        {"drive download", {"/c0/e252/s0", "download", "file=@", "mode=7"}, "Reading File failed.",
         "Reading File failed. The file is not a regular file.",
         "The image file is too large: images must be smaller than 16 MiB."},
        {"enclosure download", {"/c0/e252", "download", "file=@", "mode=5"}, "Reading File failed.",
         "Reading File failed. The file is not a regular file.", "Controller max data transfer size limit exceeded"},
        {"security key file", {"/c0", "set", "security", "file=@"}, "Source file not found", kNotRegular,
         "The file is larger than 65536 bytes."},
        {"foreign key file", {"/c0/fall", "import", "file=@"}, "Source file not found", kNotRegular,
         "The file is larger than 65536 bytes."},
        {"certificate chain", {"/c0", "import", "security", "spdm", "slotgroup=0", "slot=1", "file=@"},
         "Failed to open the file", "Failed to open the file. The file is not a regular file.",
         "File size is more than 65536 bytes"},
        {"subject", {"/c0", "export", "security", "spdm", "slotgroup=0", "slot=1", "subject=@", "file=csr.der"},
         "Subject file not found", kNotRegular, "The file is larger than 65535 bytes."},
        {"snapdump debug file", {"/c0", "set", "snapdump", "faultcode=0x1f", "debugfile=@"}, "Reading File failed.",
         "Reading File failed. The file is not a regular file.",
         "Reading File failed. The file is larger than 65527 bytes."},
        {"on-demand debug file", {"/c0", "get", "snapdump", "ondemand", "debugfile=@", "norttdump"},
         "Reading File failed.", "Reading File failed. The file is not a regular file.",
         "Reading File failed. The file is larger than 65527 bytes."},
    };
    return rows;
}

Words substitute(const Words& words, const std::string& file)
{
    Words out;
    for (std::string w : words) {
        const size_t at = w.find('@');
        if (at != std::string::npos)
            w.replace(at, 1, file);
        out.push_back(w);
    }
    return out;
}

std::string substitute(const char* text, const std::string& file)
{
    return substitute(Words{text}, file)[0];
}

TEST_F(UserFiles, EveryReaderRefusesWhatIsNoFileAndNeverHangs)
{
    struct Input {
        std::string file;
        const char* Reader::*expected;  // null: a regular file the command judges itself
    };
    const std::vector<Input> inputs = {
        {path("missing"), &Reader::missing},   {path("dir"), &Reader::notRegular},
        {path("fifo"), &Reader::notRegular},   {"/dev/zero", &Reader::notRegular},
        {"/dev/urandom", &Reader::notRegular}, {path("big"), &Reader::tooLarge},
        {path("empty"), nullptr},              {path("garbage"), nullptr},
        {path("truncated"), nullptr},
    };
    for (const Reader& reader : readers()) {
        for (const Input& in : inputs) {
            SCOPED_TRACE(std::string(reader.name) + " with " + in.file);
            const RunResult r = runChecked(substitute(reader.words, in.file));
            if (in.expected == nullptr)
                continue;
            EXPECT_NE(r.exitCode, 0) << r.out;
            const std::string text = substitute(reader.*in.expected, in.file);
            EXPECT_TRUE(contains(r.out, text)) << "expected \"" << text << "\" in " << r.out;
        }
    }
}

TEST_F(UserFiles, ALargeInputIsRefusedBeforeItIsRead)
{
    // Each reader once with 1 KiB and once with 2 GiB: the refusal comes
    // from the size alone, the run's peak memory stays where it was.
    constexpr long kSlackKiB = 16 * 1024;
    for (const Reader& reader : readers()) {
        SCOPED_TRACE(reader.name);
        const long small = peakMemoryKiB(substitute(reader.words, path("small")));
        const long big = peakMemoryKiB(substitute(reader.words, path("big")));
        EXPECT_GT(small, 0);
        EXPECT_LE(big, small + kSlackKiB) << "1 KiB input: " << small << " KiB, 2 GiB input: " << big << " KiB";
    }
}

// One writer: the command with "@" for the target, the text a refusal
// starts with, and whether the file grows run after run.
struct Writer {
    const char* name;
    Words words;
    const char* refusal;
    bool appends;
};

TEST_F(UserFiles, EveryWriterRefusesLinksAndDevicesAndUsesPathsAsGiven)
{
    const std::vector<Writer> writers = {
        {"certificate request",
         {"/c0", "export", "security", "spdm", "slotgroup=0", "slot=1", "subject=subject.txt", "file=@"},
         "Cannot open file to write CSR data.", false},
        {"certificate chain", {"/c0", "get", "security", "spdm", "slotgroup=0", "slot=0", "file=@"},
         "Cannot open file to write CSR data.", false},
        {"component image", {"/c0", "get", "component", "type=1", "file=@"}, "Unable to create temporary file.", false},
        {"terminal log", {"/c0", "show", "termlog", "file=@"}, "Cannot open file to write the termLog.", true},
        {"event log", {"/c0", "show", "events", "file=@"}, "File open failed.", true},
        {"diagnostic buffer", {"/c0", "db", "get", "type=trace", "offset=0", "size=4096", "file=@"},
         "Cannot open file to write Daignostic buffer.", false},
        {"output file", {"/c0", "show", "logfile=@"}, "Could not generate log file.", true},
    };
    const std::string ro = readOnlyFolder();
    // 4,000 characters with the writer's number after it.
    const std::string longName = longPath(3999);
    const std::string tooLong = longName + std::string(200, 'x');
    int n = 0;
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        const std::string tag = std::to_string(++n);
        // Refusals: the command's text, then the reason.
        struct Refused {
            std::string target;
            const char* reason;
        };
        const std::vector<Refused> refused = {
            {path("link"), kIsLink},          {path("linkdir"), kIsLink},
            {ro + "/qv-out-" + tag, kNoPermission}, {path("missing/out"), kNoFolder},
            {"/dev/full", kNotRegular},       {path("fifo"), kNotRegular},
            {tooLong, "The file name is too long."},
        };
        for (const Refused& k : refused) {
            SCOPED_TRACE(k.target.size() > 200 ? "a path beyond the system's limit" : k.target);
            const RunResult r = runChecked(substitute(w.words, k.target));
            EXPECT_NE(r.exitCode, 0) << r.out;
            EXPECT_EQ(descriptionOf(r.out), std::string(w.refusal) + " " + k.reason) << r.out;
        }
        EXPECT_EQ(e2e::readFile(path("victim")), "victim\n") << "a link's target changed";
        struct stat st;
        EXPECT_EQ(lstat(path("link").c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
        EXPECT_TRUE(std::filesystem::is_empty(path("victimdir"))) << "written through a link to a folder";

        // Paths used as given: an existing file, a path through "..", a long one.
        const std::string existing = path("existing" + tag);
        e2e::writeFile(existing, "old\n");
        for (const std::string& target : {existing, path("sub/../dotdot" + tag), longName + tag}) {
            SCOPED_TRACE(target.size() > 200 ? "the long path" : target);
            const RunResult r = runChecked(substitute(w.words, target));
            EXPECT_EQ(r.exitCode, 0) << r.out;
            EXPECT_TRUE(e2e::fileExists(target));
        }
        const std::string now = e2e::readFile(existing);
        if (w.appends) {
            EXPECT_EQ(now.compare(0, 4, "old\n"), 0) << "the existing file was not appended to";
        } else {
            EXPECT_NE(now, "old\n") << "the existing file was not replaced";
        }
    }
    // No new file was left beside a target.
    for (const auto& entry : std::filesystem::directory_iterator(dir().path()))
        EXPECT_EQ(entry.path().filename().string().find(".qvnew"), std::string::npos) << entry.path();
}

TEST_F(UserFiles, TheCollectionFolderIsMadeOrRefusedWithItsReason)
{
    const std::string prefix = "Folder Name is not valid. The folder could not be created: ";
    e2e::writeFile(path("plain"), "plain\n");
    struct Case {
        std::string folder;
        std::string reason;  // empty: the collection runs
    };
    const std::vector<Case> cases = {
        {path("plain"), "Not a directory."},          {path("link"), "Not a directory."},
        {path("missing/otc"), "No such file or directory."}, {"/dev/full", "Not a directory."},
        {path("fifo"), "Not a directory."},           {path("linkdir"), ""},
        {path("sub/../otc"), ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.folder);
        const RunResult r = runChecked({"get", "otc", "folder=" + k.folder});
        if (k.reason.empty()) {
            EXPECT_EQ(r.exitCode, 0) << r.out;
            EXPECT_TRUE(e2e::fileExists(k.folder + "/driver_logs.txt"));
        } else {
            EXPECT_EQ(r.exitCode, 255) << r.out;
            EXPECT_EQ(descriptionOf(r.out), prefix + k.reason) << r.out;
        }
    }
    EXPECT_EQ(e2e::readFile(path("victim")), "victim\n");
    const RunResult r = runChecked({"get", "otc", "folder=" + readOnlyFolder() + "/qv-otc"});
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(descriptionOf(r.out).compare(0, prefix.size(), prefix), 0) << r.out;
}

// The collection never enters a folder inside the named one through a link,
// and a folder or file it cannot write says why, in the final description
// too; a report its file could not take leaves no file behind.
TEST_F(UserFiles, TheCollectionSaysWhyAFolderOrFileFailed)
{
    ASSERT_EQ(mkdir(path("otcS").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(path("outsideD").c_str(), 0755), 0);
    ASSERT_EQ(symlink("../outsideD", path("otcS/1-HBA").c_str()), 0);
    const std::string linkText = "The folder is a symbolic link; the tool writes into no folder through a link.";
    RunResult r = runChecked({"get", "otc", "folder=otcS"});
    EXPECT_TRUE(contains(r.out, "Device Index 1..\n    Folder Name is not valid. " + linkText + "\n")) << r.out;
    EXPECT_EQ(descriptionOf(r.out.substr(r.out.rfind("CLI Version"))), "OTC " + linkText) << r.out;
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_TRUE(std::filesystem::is_empty(path("outsideD"))) << "written through a link to a folder";
    EXPECT_TRUE(e2e::fileExists(path("otcS/0-HBA/show_all.txt")));

    r = runChecked({"get", "otc", "folder=" + longPath(3999) + std::string(200, 'x')});
    EXPECT_EQ(descriptionOf(r.out), "Folder Name is not valid. The file name is too long.") << r.out;
    EXPECT_EQ(r.exitCode, 255);

    const std::string full = "The file could not be written: File too large.";
    r = runChecked({"get", "otc", "folder=otcF"}, true);
    EXPECT_TRUE(contains(r.out, "\nStatus = Failure\nDescription = Could not generate log file. " + full + "\n"))
        << r.out;
    EXPECT_EQ(descriptionOf(r.out.substr(r.out.rfind("CLI Version"))), "OTC " + full) << r.out;
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_FALSE(e2e::fileExists(path("otcF/0-HBA/show_all.txt")));
    EXPECT_FALSE(e2e::fileExists(path("otcF/0-HBA/config_pages.txt")));

    r = runChecked({"/c0", "show", "logfile=full.txt"}, true);
    EXPECT_EQ(descriptionOf(r.out), "Could not generate log file. " + full) << r.out;
    EXPECT_EQ(r.exitCode, 255);
    // So where the processor printed its own answer and went on to succeed.
    for (const Words& words : {Words{"/c0/v0", "show", "logfile=full.txt"}, Words{"/c0/p0", "show", "logfile=full.txt"},
                               Words{"/c0", "show", "events", "logfile=full.txt"}}) {
        SCOPED_TRACE(words[0] + " " + words[1]);
        r = runChecked(words, true);
        EXPECT_EQ(descriptionOf(r.out), "Could not generate log file. " + full) << r.out;
        EXPECT_EQ(r.exitCode, 255);
    }
}

TEST_F(UserFiles, ASubjectThatIsNoTextOrNoFileIsAClearFailure)
{
    e2e::writeFile(path("latin1"), "CN=\xff\xfe test\n");
    const Words words = {"/c0", "export", "security", "spdm", "slotgroup=0", "slot=1", "subject=@", "file=csr.der"};
    RunResult r = runChecked(substitute(words, path("latin1")));
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(descriptionOf(r.out), "Invalid parameter  subject file data") << r.out;
    EXPECT_FALSE(e2e::fileExists(path("csr.der")));
    r = runChecked(substitute(words, path("dir")));
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(descriptionOf(r.out), kNotRegular) << r.out;
    // The simulator keeps nothing of the refused subject.
    r = runChecked({"/c0", "export", "security", "spdm", "slotgroup=0", "slot=1", "subject=subject.txt",
                    "file=csr.der"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
}

TEST_F(UserFiles, AnExceptionEndsTheRunWithAClosedEnvelope)
{
    // A model the simulated firmware cannot use: its code throws.
    ASSERT_TRUE(sim({"set", "--new", "c0/platformSecurity", R"({"csrSubjects": 5})"}));
    for (const char* form : {"", "J"}) {
        Words words = {"/c0", "export", "security", "spdm", "slotgroup=0", "slot=1", "subject=subject.txt",
                       "file=csr.der"};
        if (*form)
            words.push_back(form);
        const RunResult r = runChecked(words);
        EXPECT_EQ(r.exitCode, 255) << r.out;
        EXPECT_TRUE(contains(r.out, "The command ended by an unexpected failure: ")) << r.out;
    }
    EXPECT_TRUE(contains(debugLog(), "command ended by an exception"));
}

} // namespace

namespace {

TEST_F(UserFiles, AFifoInPlaceOfTheConfigurationOrTheDebugLogHoldsNothing)
{
    ASSERT_EQ(mkfifo(path("quorvex2conf.ini").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo(path("quorvex2.log").c_str(), 0644), 0);
    const RunResult r = runChecked({"/c0", "show"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    struct stat st;
    ASSERT_EQ(lstat(path("quorvex2.log").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

} // namespace

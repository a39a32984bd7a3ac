// File access over the C streams and the OS services: null handles, seek
// origins, rename onto an existing file, and the fixed answers of the
// platform services.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/utsname.h>
#include <dlfcn.h>
#include <unistd.h>

#include "libmods/KelUtil/FileIO.h"
#include "libmods/System/System.h"

namespace {

// Gives each test an empty directory of its own. The FileIO object is shared by the process and is
// not deleted here; only the files are removed.
class FileAccess : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/qv_fio_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        io_ = FileIO::getInstance();
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string path(const char* name) const { return dir_ + "/" + name; }

    std::string dir_;
    FileIO* io_ = nullptr;
};

std::string readFile(const std::string& p)
{
    // A missing file reads as an empty string, so compare with a text that is not empty when the
    // file's existence matters.
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(FileAccess, MissingFileGivesNoHandle)
{
    EXPECT_EQ(io_->fopen(path("absent").c_str(), "r"), nullptr);
    // A null name is answered like a missing file, with no handle.
    EXPECT_EQ(io_->fopen(nullptr, "r"), nullptr);
}

TEST_F(FileAccess, NullHandleDoesNothing)
{
    char buf[8] = "x";
    EXPECT_EQ(io_->fclose(nullptr), 0u);
    EXPECT_EQ(io_->fgets(buf, sizeof buf, nullptr), nullptr);
    EXPECT_EQ(io_->fread(buf, 1, 1, nullptr), 0u);
    EXPECT_EQ(io_->fwrite(buf, 1, 1, nullptr), 0u);
    EXPECT_EQ(io_->fseek(nullptr, 0, 0), 0);
    EXPECT_EQ(io_->ftell(nullptr), 0);
    EXPECT_EQ(io_->fprintf(nullptr, "%d", 1), 0);
    EXPECT_EQ(io_->ferror(nullptr), 0);
    EXPECT_EQ(io_->feof(nullptr), 0);
    EXPECT_EQ(io_->fflush(nullptr), 0);
    int v = 0;
    // Unlike the other calls, which answer 0 or null, fscanf answers EOF, so a loop that reads
    // until EOF ends.
    EXPECT_EQ(io_->fscanf(nullptr, "%d", &v), EOF);
}

TEST_F(FileAccess, WriteReadSeekAndLines)
{
    FileHandle* h = io_->fopen(path("data.txt").c_str(), "w");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(io_->fprintf(h, "line %d\n", 1), 7);
    EXPECT_EQ(io_->fwrite("second\n", 1, 7, h), 7u);
    EXPECT_EQ(io_->fclose(h), 0u);

    h = io_->fopen(path("data.txt").c_str(), "rb");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(io_->fseek(h, 0, -1), 0) << "-1 is the end";
    EXPECT_EQ(io_->ftell(h), 14);
    EXPECT_EQ(io_->fseek(h, 0, -2), 0) << "-2 is the start";
    EXPECT_EQ(io_->ftell(h), 0);
    // An unknown origin is refused and the position stays at 0, as the next fgets shows by reading
    // the first line.
    EXPECT_EQ(io_->fseek(h, 0, 7), -1);
    char line[16];
    ASSERT_NE(io_->fgets(line, sizeof line, h), nullptr);
    EXPECT_STREQ(line, "line 1\n");
    ASSERT_NE(io_->fgets(line, 4, h), nullptr);
    EXPECT_STREQ(line, "sec") << "at most num - 1 characters";
    EXPECT_EQ(io_->fseek(h, 5, 0), 0);
    int n = 0;
    EXPECT_EQ(io_->fscanf(h, "%d", &n), 1);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(io_->fseek(h, 0, 2), 0);
    // Seeking to the end does not set the end-of-file flag; the failed read does. That is why
    // fgets comes before the feof check, and ferror stays 0.
    EXPECT_EQ(io_->fgets(line, sizeof line, h), nullptr);
    EXPECT_NE(io_->feof(h), 0);
    EXPECT_EQ(io_->ferror(h), 0);
    EXPECT_EQ(io_->fclose(h), 0u);
}

TEST_F(FileAccess, RenameReplacesAndRemoveReports)
{
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the rename.
    std::ofstream(path("a")) << "new";
    std::ofstream(path("b")) << "old";
    EXPECT_EQ(io_->rename(path("a").c_str(), path("b").c_str()), 0);
    EXPECT_EQ(readFile(path("b")), "new");
    // The first rename took "a" away, so the same source now fails.
    EXPECT_EQ(io_->rename(path("a").c_str(), path("c").c_str()), -1);
    EXPECT_EQ(io_->remove(path("b").c_str()), 0);
    EXPECT_EQ(io_->remove(path("b").c_str()), -1);
}

TEST(SystemServices, FixedAnswers)
{
    System* sys = System::getInstance();
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys, System::getInstance());
    EXPECT_EQ(sys->loadLibrary("libzorlib8.so"), nullptr);
    EXPECT_EQ(sys->freeLibrary(nullptr), 0) << "a null handle is never closed";
    EXPECT_EQ(sys->getExecutablePathName("anything"), "/usr/bin");
    // Removed first, so that the answer does not depend on the caller's environment. An unset
    // variable reads as an empty string.
    unsetenv("QV_SURELY_UNSET_VARIABLE");
    EXPECT_EQ(sys->getEnv("QV_SURELY_UNSET_VARIABLE"), "");
    setenv("QV_TEST_VARIABLE", "value 1", 1);
    EXPECT_EQ(sys->getEnv("QV_TEST_VARIABLE"), "value 1");
    unsetenv("QV_TEST_VARIABLE");
    char buf[16] = "keep";
    // With a size of 0 nothing may be written, not even a terminating NUL; buf must still hold
    // "keep" afterwards.
    EXPECT_EQ(sys->getDriverName(buf, 0), 0);
    EXPECT_EQ(sys->getDriverVersion(buf, 0), 0);
    EXPECT_STREQ(buf, "keep");
    sys->writeLog(1, 2, "ignored");
}

TEST(SystemServices, HostAndOsFromUname)
{
    struct utsname u;
    ASSERT_EQ(uname(&u), 0);
    // The preset text would remain if a call answered 0 without filling its buffer, and the
    // comparison with uname would then fail.
    char host[256] = "Unknown";
    char os[256] = "Unknown";
    EXPECT_EQ(System::getInstance()->getHostName(host), 0);
    EXPECT_EQ(System::getInstance()->getOSVersion(os), 0);
    EXPECT_EQ(std::string(host), std::string(u.nodename));
    // System name and release are joined without a separator, as in "Linux" and "6.1.0" giving
    // "Linux6.1.0".
    EXPECT_EQ(std::string(os), std::string(u.sysname) + u.release);
}

TEST(SystemServices, IpAddressSkipsLoopbackInterface)
{
    struct in_addr a;
    // Starting from 0 makes a stored address visible. The test needs a host with an IPv4 address
    // on some interface besides loopback.
    a.s_addr = 0;
    EXPECT_EQ(System::getInstance()->getMyIpAddress(&a), 0);
    EXPECT_NE(a.s_addr, 0u);
}

// In glibc RTLD_DEFAULT is itself a null pointer, so getFuncAddress() must pass a null handle on
// and not refuse it, whereas freeLibrary() never closes one.
TEST(SystemServices, SymbolLookup)
{
    // The running program's own symbols are reachable through the default scope.
    EXPECT_NE(System::getInstance()->getFuncAddress(RTLD_DEFAULT, "malloc"), nullptr);
    EXPECT_EQ(System::getInstance()->getFuncAddress(RTLD_DEFAULT, "qv_no_such_symbol_anywhere"), nullptr);
}

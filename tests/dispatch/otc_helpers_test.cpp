// The data collection's pure helpers: the configuration-page dump format,
// the driver's kernel-log lines and their time stamps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/CpMgmt/CmdPro/Maintenance/SysGetCp.h"
#include "libmods/KelUtil/FileIO.h"

namespace {

// Checks exact text and yes/no answers of the page dump, the log line filter and the time stamp.
// The dump goes out through a file handle, so dumped() gives it a temporary file and reads that
// back with a plain stream once the handle is closed. The time stamp test changes the time zone of
// the whole process and has to put it back.
std::string dumped(const std::string& title, const std::vector<U8>& page)
{
    char path[] = "/tmp/qv_otc_dump_XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    close(fd);
    FileHandle* f = FileIO::getInstance()->fopen(path, "wb");
    dumpConfigPage(f, title, page.data(), page.size());
    FileIO::getInstance()->fclose(f);
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::remove(path);
    return ss.str();
}

TEST(OtcPageDump, TitleThenSixteenPairsALine)
{
    std::vector<U8> page(20);
    // The product is cut to one byte: 15 * 0x11 is ff, but 16 * 0x11 is 0x110, so the second line
    // starts at 10.
    for (size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<U8>(i * 0x11);
    EXPECT_EQ(dumped("\nIOC  Page 1", page),
              "\nIOC  Page 1\n"
              "00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff \n"
              "10 21 32 43 \n");
    EXPECT_EQ(dumped("\nOOB Cfg Page 0", std::vector<U8>(16, 0xAB)),
              "\nOOB Cfg Page 0\nab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab \n");
}

TEST(OtcDriverLog, LinesNamingTheDriverInterfaceInAnyCase)
{
    const struct {
        const char* text;
        bool driver;
    } cases[] = {
        {"x MPI3 y", true}, {"drv: Mpi3 z", true}, {"mpi3mr0: reset", true},
        {"unrelated line", false}, {"mpi 3", false}, {"", false}, {"MPI", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isDriverLogLine(c.text), c.driver) << c.text;
}

TEST(OtcDriverLog, TimeStampInLocalTime)
{
    const char* old = std::getenv("TZ");
    // Copied, because the pointer from getenv may no longer hold the old value once setenv has
    // replaced it.
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(kernelLogLineText(1798362000, "x MPI3 y"), "[Sun Dec 27 09:00:00 2026] x MPI3 y");
    // This time is 3661 seconds into 2026, hence 01:01:01.
    EXPECT_EQ(kernelLogLineText(1767229261, "a"), "[Thu Jan 01 01:01:01 2026] a");
    // An unset TZ differs from an empty one, so it is removed again and not set to the empty copy.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace

// Debug log: levels and settings from the configuration file, the header
// line, line and hex-dump layout, buffered blocks, rotation at exactly the
// threshold, nolog, symbolic-link safety, the screen echo on standard error
// and secret masking. Every test runs in a fresh temporary directory.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string, just as an empty file does, so tests
    // that care whether the log was created call exists() as well.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    // Truncation lets a test replace an earlier configuration or log completely. The stream closes
    // when the function returns, so the text is in the file before the logger opens it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> v;
    std::stringstream s(text);
    std::string l;
    // getline drops the newline and adds no element after the last one: "a\n" gives one element,
    // while "a\n\n" gives "a" and "". The empty line that ends a buffered block therefore shows up
    // as exactly one empty element.
    while (std::getline(s, l)) {
        v.push_back(l);
    }
    return v;
}

// True when `line` starts with the time stamp "Tue Dec 15 11:42:08.123 2026 : ".
bool hasStamp(const std::string& line)
{
    // A upper-case letter, a lower-case letter, 9 digit, # digit or blank.
    static const char layout[] = "Aaa Aaa #9 99:99:99.999 9999 : ";
    // The NUL is not part of the layout. This leaves 31 characters, the number messageOf() cuts
    // off.
    const size_t n = sizeof layout - 1;
    // Without this check a short line, such as a hex-dump row or an empty line, would be indexed
    // past its end.
    if (line.size() < n) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        char c = line[i];
        bool ok;
        switch (layout[i]) {
        case 'A':
            ok = c >= 'A' && c <= 'Z';
            break;
        case 'a':
            ok = c >= 'a' && c <= 'z';
            break;
        case '9':
            ok = c >= '0' && c <= '9';
            break;
        // The first day digit is a blank for days 1 to 9, so both " 5" and "15" match "#9".
        case '#':
            ok = c == ' ' || (c >= '0' && c <= '9');
            break;
        // Blanks, colons, the dot and the closing " : " must match exactly.
        default:
            ok = c == layout[i];
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}

// The message part of a time-stamped line, or the whole line when it has no stamp.
std::string messageOf(const std::string& line)
{
    // Must equal the length of the layout in hasStamp(); if the stamp changes, change both, or
    // every message comparison is off by the difference.
    const size_t stampLength = 31;
    return hasStamp(line) ? line.substr(stampLength) : line;
}

// The logger keeps its settings in process-wide variables and opens files relative to the current
// directory. The fixture therefore sets both before each test and restores them afterwards, so
// that no test sees the files, level or secrets of another.
class DebugLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A test may end with a live logger, as
        // LateLineAfterDestroyGetsALoggerWithoutConfiguration does, so the state is reset at both
        // ends of a test.
        DebugFileLogger::resetProcessState();
        DebugFileLogger::clearSecrets();
        char cwd[PATH_MAX];
        // Saved before the chdir below, because TearDown must leave the temporary directory before
        // it deletes it.
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldDir_ = cwd;
        // mkdtemp writes the generated name over the X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/qv_log_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        // Reading a configuration overwrites these variables, so each test starts from the same
        // values: level 3, rotation at 1 MiB and three rotated copies.
        _logLevel = INFO;
        std::strcpy(_logFileName, "quorvex2.log");
        std::strcpy(_confFileName, "quorvex2conf.ini");
        // Pointing the installation path into the temporary directory keeps a configuration
        // installed on the host out of the tests. The file is absent unless a test creates it.
        std::snprintf(_confFileInstallPath, sizeof _confFileInstallPath, "%s/opt/quorvex2conf.ini", dir_.c_str());
        _logRotateSize = 1048576;
        _logRotateCnt = 3;
        _logTotalMemUsed = 0;
    }

    void TearDown() override
    {
        DebugFileLogger::resetProcessState();
        DebugFileLogger::clearSecrets();
        _logLevel = INFO;
        std::strcpy(_logFileName, "quorvex2.log");
        std::strcpy(_confFileInstallPath, "/opt/quorvex2/bin/quorvex2conf.ini");
        _logRotateSize = 1048576;
        _logRotateCnt = 3;
        // Step out of the directory first; the relative names of the next test would otherwise
        // refer to a deleted directory.
        ASSERT_EQ(chdir(oldDir_.c_str()), 0);
        std::error_code ec;
        // The error_code overload does not throw, so a failed cleanup does not fail the test.
        fs::remove_all(dir_, ec);
    }

    // One run of the logger: create, log, destroy; answers the log's text.
    std::string run(bool nolog, void (*body)())
    {
        // The body is a plain function pointer, so the lambdas passed in cannot capture anything.
        // Values they need from outside go through variables at namespace scope.
        DebugFileLogger::getInstance(nolog);
        body();
        // Without a configuration file lines are buffered, so the log is complete only after the
        // logger is destroyed; reading it earlier could miss lines.
        DebugFileLogger::destroyInstance();
        // The name is looked up after the run because LOGFILENAME in the configuration may have
        // changed it.
        return readFile(_logFileName);
    }

    std::string dir_;
    std::string oldDir_;
};

// lstat looks at the link itself, so a symbolic link counts as existing even when its target is
// missing. Rotation tests need that to notice a link left under a copy's name.
bool exists(const std::string& p)
{
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

}  // namespace

TEST_F(DebugLog, DefaultLevelWithoutConfigurationIsBuffered)
{
    std::string log = run(false, [] {
        DEBUG_LOG(INFO, "info line %d", 3);
        DEBUG_LOG(EVERYTHING, "detail line");
        DEBUG_LOG(CRITICAL, "critical line");
    });
    std::vector<std::string> l = lines(log);
    // The header, two messages and the empty line of the block end. The EVERYTHING line is level
    // 4, above the default of 3, and is dropped.
    ASSERT_EQ(l.size(), 4u) << log;
    EXPECT_EQ(l[0], "------------Debug log started ini=0 level=3-----");
    EXPECT_EQ(messageOf(l[1]), "info line 3");
    // messageOf() returns a line without a stamp unchanged, so a difference proves that the stamp
    // is there.
    EXPECT_NE(messageOf(l[1]), l[1]) << "time-stamped: " << l[1];
    EXPECT_EQ(messageOf(l[2]), "critical line");
    EXPECT_EQ(l[3], "") << "a buffered block ends with an empty line";
}

TEST_F(DebugLog, LinesBeforeTheLoggerExistsAreDropped)
{
    // SetUp has reset the state and nothing has called getInstance(), so neither macro may create
    // a logger or a file by itself. After a destroy the rule is different, as the next test shows.
    DEBUG_LOG(CRITICAL, "too early");
    DEBUG_LOG_HEXDUMP(CRITICAL, "abc", 3);
    EXPECT_FALSE(DebugFileLogger::hasInstance());
    EXPECT_FALSE(exists("quorvex2.log"));
}

TEST_F(DebugLog, LateLineAfterDestroyGetsALoggerWithoutConfiguration)
{
    writeFile("quorvex2conf.ini", "DEBUGLEVEL = 4\n");
    DebugFileLogger::getInstance(false);
    DebugFileLogger::destroyInstance();
    // The changed file would redirect the log if it were read again, which makes a second read
    // visible as elsewhere.log.
    writeFile("quorvex2conf.ini", "DEBUGLEVEL = 4\nLOGFILENAME = elsewhere.log\n");
    DEBUG_LOG(CRITICAL, "library shutdown");
    EXPECT_TRUE(DebugFileLogger::hasInstance());
    EXPECT_FALSE(exists("elsewhere.log")) << "the configuration is not read again";
    std::vector<std::string> l = lines(readFile("quorvex2.log"));
    // Each logger start writes a header, so two starts put the late line at index 2. It is read
    // while the new logger still exists, so the line must already be in the file.
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(messageOf(l[2]), "library shutdown");
}

TEST_F(DebugLog, LevelFromConfigurationWritesDirectly)
{
    writeFile("quorvex2conf.ini", "# settings\nDEBUGLEVEL = 4\n");
    DebugFileLogger::getInstance(false);
    DEBUG_LOG(EVERYTHING, "detail %s", "shown");
    // With a configuration file each line is in the file at once.
    std::vector<std::string> l = lines(readFile("quorvex2.log"));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], "------------Debug log started ini=1 level=4-----");
    EXPECT_EQ(messageOf(l[1]), "detail shown");
    DebugFileLogger::destroyInstance();
    // Still two lines after the destroy: direct writing adds no empty line at the end, unlike a
    // buffered block.
    EXPECT_EQ(lines(readFile("quorvex2.log")).size(), 2u);
}

TEST_F(DebugLog, LineLayout)
{
    std::string log = run(false, [] { DEBUG_LOG(INFO, "CtMain::main Entering"); });
    std::vector<std::string> l = lines(log);
    ASSERT_GE(l.size(), 2u);
    EXPECT_TRUE(hasStamp(l[1]) && messageOf(l[1]) == "CtMain::main Entering")
        << l[1];
}

// No fixture is needed, since logDateText() only fills the caller's buffer from the given date.
TEST(DebugLogDate, TheStampsDateIsAsctimesText)
{
    // Single- and two-digit days, each weekday, midnight, a leap second,
    // and years of more or fewer than four digits.
    const time_t times[] = {0, 951782400, 1798459328, 1775260800, 1767225599, 1775347200, 1776038400, 253402300799};
    std::vector<struct tm> dates;
    for (time_t t : times) {
        struct tm date;
        // UTC keeps the dates the same in whatever time zone the test runs.
        ASSERT_NE(gmtime_r(&t, &date), nullptr);
        dates.push_back(date);
    }
    // The edge dates are copies of a valid one with a single field changed. tm_year counts from
    // 1900, so 12345 is the year 14245, one digit too many for asctime's layout, and -1905 is the
    // year -5.
    struct tm leap = dates[2];
    leap.tm_sec = 60;
    struct tm far = dates[2];
    far.tm_year = 12345;
    struct tm early = dates[2];
    early.tm_year = -1905;
    dates.insert(dates.end(), {leap, far, early});
    for (const struct tm& date : dates) {
        char expected[64] = "";
        // When asctime_r refuses a date the expected text is empty, so logDateText() must give an
        // empty string too and not a cut or overlong one.
        if (asctime_r(&date, expected) == nullptr) {
            expected[0] = '\0';  // more than the 26 bytes of its layout
        }
        // asctime ends its text with a newline, which the log's date does not have. For the empty
        // text strcspn gives 0 and the NUL is simply written again.
        expected[std::strcspn(expected, "\n")] = '\0';
        char when[64];
        logDateText(date, when);
        EXPECT_STREQ(when, expected);
    }
}

TEST_F(DebugLog, LevelZeroCreatesNoFile)
{
    writeFile("quorvex2conf.ini", "DEBUGLEVEL = 0\n");
    run(false, [] { DEBUG_LOG(CRITICAL, "never"); });
    EXPECT_FALSE(exists("quorvex2.log"));
    writeFile("quorvex2conf.ini", "DEBUGLEVEL = off\n");
    // The first run left its own level behind. Starting again from INFO makes sure that "off"
    // itself switches the log off.
    _logLevel = INFO;
    run(false, [] { DEBUG_LOG(CRITICAL, "never"); });
    EXPECT_FALSE(exists("quorvex2.log")) << "a non-numeric level reads as 0";
}

TEST_F(DebugLog, NologReadsNothingWritesNothingRotatesNothing)
{
    // Each of these settings would leave a trace if the file were read: level 4, a rotation, or a
    // log called other.log.
    writeFile("quorvex2conf.ini", "DEBUGLEVEL = 4\nROTATELOGSIZE = 0\nLOGFILENAME = other.log\n");
    run(true, [] { DEBUG_LOG(CRITICAL, "never"); DEBUG_LOG_HEXDUMP(CRITICAL, "abc", 3); });
    EXPECT_FALSE(exists("quorvex2.log"));
    EXPECT_FALSE(exists("other.log"));
    EXPECT_EQ(_logLevel, NOLOG);

    // An existing log stays exactly as it is, even when due for rotation.
    DebugFileLogger::destroyInstance();
    // The second part repeats the check with an existing log. A rotate size of 0 makes any log due
    // for rotation, so the 2048 bytes and copy "one" stay in place only because nolog comes first.
    _logLevel = NOLOG;
    writeFile("quorvex2.log", std::string(2048, 'x'));
    writeFile("quorvex2.log.1", "one");
    _logRotateSize = 0;
    DebugFileLogger::getInstance(true);
    DEBUG_LOG(CRITICAL, "never");
    DebugFileLogger::destroyInstance();
    EXPECT_EQ(readFile("quorvex2.log"), std::string(2048, 'x'));
    EXPECT_EQ(readFile("quorvex2.log.1"), "one");
    EXPECT_FALSE(exists("quorvex2.log.2"));
}

TEST_F(DebugLog, InstallationConfigurationIsUsed)
{
    // The current directory has no configuration here, so the logger has to fall back to the path
    // that SetUp placed under the temporary directory.
    fs::create_directories(dir_ + "/opt");
    writeFile(dir_ + "/opt/quorvex2conf.ini", "DEBUGLEVEL=2\n");
    std::string log = run(false, [] { DEBUG_LOG(INFO, "dropped"); DEBUG_LOG(WARNING, "kept"); });
    std::vector<std::string> l = lines(log);
    // The header and one message. INFO is 3 and exceeds the configured 2, and because a
    // configuration was found there is no block-ending empty line.
    ASSERT_EQ(l.size(), 2u) << log;
    EXPECT_EQ(l[0], "------------Debug log started ini=1 level=2-----");
    EXPECT_EQ(messageOf(l[1]), "kept");
}

TEST_F(DebugLog, ConfigurationLineRules)
{
    const struct {
        const char* conf;
        // The level expected after reading. Each case starts from INFO, so 3 means that the line
        // had no effect.
        int level;
    } cases[] = {
        {"debuglevel = 4\n", 3},                 // keys are case-sensitive
        {"DEBUGLEVEL=4\n", 4},                   // no blanks needed
        {"DEBUGLEVEL = 4 # more detail\n", 4},   // comment after the value
        {"  DEBUGLEVEL\t=\t1  \n", 1},           // white space trimmed
        {"DEBUGLEVEL = 2 = 9\n", 2},             // value ends at the next "="
        {"DEBUGLEVEL = \n", 3},                  // no value: skipped
        {"= 4\n", 3},                            // no key: skipped
        {"#DEBUGLEVEL = 4\n", 3},                // comment line
        {"DEBUGLEVEL = 1\nDEBUGLEVEL = 4\n", 4}, // the later line wins
        {"DEBUGLEVEL = 4x\n", 4},                // reading stops at a non-digit
    };
    for (const auto& c : cases) {
        // The order matters: the old logger must go first, as the configuration is read when a new
        // one is created. The level is reset next, so that an ignored line shows 3 and not the
        // value of the previous case.
        DebugFileLogger::destroyInstance();
        _logLevel = INFO;
        writeFile("quorvex2conf.ini", c.conf);
        DebugFileLogger::getInstance(false);
        EXPECT_EQ(static_cast<int>(_logLevel), c.level) << c.conf;
    }
    DebugFileLogger::destroyInstance();

    // A line longer than 254 characters is read in pieces, each a line of its own.
    _logLevel = INFO;
    // The 254 blanks fill the first piece and the setting begins the second one, where it is
    // recognised as a line of its own.
    writeFile("quorvex2conf.ini", std::string(254, ' ') + "DEBUGLEVEL = 4\n");
    DebugFileLogger::getInstance(false);
    EXPECT_EQ(static_cast<int>(_logLevel), 4);
    DebugFileLogger::destroyInstance();

    writeFile("quorvex2conf.ini", "ROTATELOGCOUNT = 5\nLOGTOTALMEMORY = 77\nROTATELOGSIZE = 2\n");
    DebugFileLogger::getInstance(false);
    EXPECT_EQ(_logRotateCnt, 5u);
    EXPECT_EQ(_logTotalMemUsed, 77);
    // The configured size is in KiB and the variable holds bytes: 2 * 1024 = 2048.
    EXPECT_EQ(_logRotateSize, 2048u);
}

TEST_F(DebugLog, LogFileNameIsCutTo49Characters)
{
    // Of the 60 characters the first 49 are kept, both in the variable and in the name of the file
    // created.
    std::string longName(60, 'n');
    writeFile("quorvex2conf.ini", "LOGFILENAME = " + longName + "\n");
    run(false, [] { DEBUG_LOG(INFO, "x"); });
    EXPECT_EQ(std::string(_logFileName), longName.substr(0, 49));
    EXPECT_TRUE(exists(longName.substr(0, 49)));
}

TEST_F(DebugLog, RotationAtExactlyTheThreshold)
{
    writeFile("quorvex2conf.ini", "ROTATELOGSIZE = 1\n");
    // ROTATELOGSIZE = 1 means 1024 bytes. At 1023 the old log is kept and the new run is added to
    // it.
    writeFile("quorvex2.log", std::string(1023, 'a'));
    run(false, [] { DEBUG_LOG(INFO, "first"); });
    EXPECT_FALSE(exists("quorvex2.log.1")) << "one byte below 1 KiB";

    // Overwrites the log of the first run, which has grown by now, so that the size is exactly
    // 1024 when the next logger starts.
    writeFile("quorvex2.log", std::string(1024, 'b'));
    writeFile("quorvex2.log.1", "copy1");
    writeFile("quorvex2.log.2", "copy2");
    writeFile("quorvex2.log.3", "copy3");
    // The copies move up from the oldest: copy2 goes to .3, copy1 to .2 and the log to .1. The
    // former .3 is lost, because SetUp allows three copies and a .4 is never made.
    std::string log = run(false, [] { DEBUG_LOG(INFO, "second"); });
    EXPECT_EQ(readFile("quorvex2.log.1"), std::string(1024, 'b'));
    EXPECT_EQ(readFile("quorvex2.log.2"), "copy1");
    EXPECT_EQ(readFile("quorvex2.log.3"), "copy2");
    EXPECT_FALSE(exists("quorvex2.log.4"));
    // The new log starts with its header, so nothing of the 1024 old bytes was left in it.
    EXPECT_EQ(lines(log)[0], "------------Debug log started ini=1 level=3-----");
}

TEST_F(DebugLog, RotateSizeZeroRotatesEvenAnEmptyLog)
{
    // The size is compared with "at least", so an empty log reaches a threshold of 0. With a count
    // of 1 the empty log replaces "old" in .1 and no .2 appears.
    writeFile("quorvex2conf.ini", "ROTATELOGSIZE = 0\nROTATELOGCOUNT = 1\n");
    writeFile("quorvex2.log", "");
    writeFile("quorvex2.log.1", "old");
    run(false, [] { DEBUG_LOG(INFO, "x"); });
    EXPECT_EQ(readFile("quorvex2.log.1"), "");
    EXPECT_FALSE(exists("quorvex2.log.2"));
}

TEST_F(DebugLog, AbsoluteLogPathRotatesThere)
{
    fs::create_directories(dir_ + "/logs");
    std::string path = dir_ + "/logs/tool.log";
    writeFile("quorvex2conf.ini", "LOGFILENAME = " + path + "\nROTATELOGSIZE = 0\n");
    writeFile(path, "previous run\n");
    run(false, [] { DEBUG_LOG(INFO, "this run"); });
    // The copy lands next to the log in its own directory, not in the current one.
    EXPECT_EQ(readFile(path + ".1"), "previous run\n");
    // Index 1 follows the header. If the old log had stayed in place, index 0 would be "previous
    // run" and the header would be here.
    EXPECT_EQ(messageOf(lines(readFile(path))[1]), "this run");
    EXPECT_FALSE(exists("quorvex2.log"));
}

TEST_F(DebugLog, NeverFollowsOrRotatesSymbolicLinks)
{
    writeFile("target.txt", "precious");
    ASSERT_EQ(symlink("target.txt", "quorvex2.log"), 0);
    // A threshold of 0 makes the link due for rotation, so one run checks both that it is not
    // renamed and that nothing is written through it.
    writeFile("quorvex2conf.ini", "ROTATELOGSIZE = 0\n");
    run(false, [] { DEBUG_LOG(CRITICAL, "must not land in the target"); });
    EXPECT_EQ(readFile("target.txt"), "precious");
    EXPECT_TRUE(fs::is_symlink("quorvex2.log")) << "not renamed";
    EXPECT_FALSE(exists("quorvex2.log.1"));

    // Rotated copies that are links or directories are neither removed nor replaced.
    ASSERT_EQ(unlink("quorvex2.log"), 0);
    writeFile("quorvex2.log", "current");
    ASSERT_EQ(symlink("target.txt", "quorvex2.log.3"), 0);
    fs::create_directories("quorvex2.log.2");
    writeFile("quorvex2.log.1", "copy1");
    // The link at .3 stops .2 from moving, and the directory at .2 stops .1. The log still moves
    // to .1, so the text "copy1" is given up rather than the link or the directory.
    run(false, [] { DEBUG_LOG(INFO, "x"); });
    EXPECT_TRUE(fs::is_symlink("quorvex2.log.3"));
    EXPECT_EQ(readFile("target.txt"), "precious");
    EXPECT_TRUE(fs::is_directory("quorvex2.log.2"));
    EXPECT_EQ(readFile("quorvex2.log.1"), "current") << "copy 1 could not move on, the log still rotates onto it";
}

TEST_F(DebugLog, BufferedLinesReachTheFileInBlocks)
{
    // 40 KB of lines without a configuration file: two blocks, each followed
    // by an empty line.
    std::string log = run(false, [] {
        std::string text(99, 'z');
        // Each line takes 31 + 99 + 1 = 131 bytes, 41,920 in all. A block of 32,767 bytes holds
        // 250 of them, 32,750 bytes, and the other 70 go into the second block.
        for (int i = 0; i < 320; ++i) {
            DEBUG_LOG(INFO, "%s", text.c_str());
        }
    });
    std::vector<std::string> l = lines(log);
    int empty = 0;
    int written = 0;
    // Starts behind the header, which has no stamp and is not part of a block.
    for (size_t i = 1; i < l.size(); ++i) {
        if (l[i].empty()) {
            ++empty;
        } else {
            EXPECT_EQ(messageOf(l[i]), std::string(99, 'z'));
            ++written;
        }
    }
    EXPECT_EQ(written, 320);
    EXPECT_EQ(empty, 2);
    EXPECT_TRUE(l.back().empty());
}

namespace {
// At namespace scope because the body given to run() cannot capture. It is the length of the
// message without the stamp, for example 1022 - 31 = 991.
size_t lastLineLength = 0;  // the length of the line that ends the first block, or starts the second
}  // namespace

TEST_F(DebugLog, ABlockEndsWhereTheNextLineWouldNotFit)
{
    // 31 lines of 1,023 characters fill 31,744 bytes of the 32,767 a block
    // holds: a line of 1,022 fills it to the last byte, one of 1,023 starts
    // the next block.
    const size_t stampLength = 31;
    // With its newline each full line takes 1024 bytes, so 31 of them take 31,744. Adding 1022 + 1
    // gives 32,767, which just fits and makes 32 lines in the first block; adding 1023 + 1 gives
    // 32,768, one byte too many, so the block ends after 31.
    const struct {
        size_t lastLength;
        size_t firstBlockLines;
    } cases[] = {{1022, 32}, {1023, 31}};
    for (const auto& c : cases) {
        lastLineLength = c.lastLength - stampLength;
        std::string log = run(false, [] {
            // 992 characters of message and 31 of stamp make a line of 1,023.
            const std::string line(1023 - 31, 'a');
            for (int i = 0; i < 31; ++i) {
                DEBUG_LOG(INFO, "%s", line.c_str());
            }
            DEBUG_LOG(INFO, "%s", std::string(lastLineLength, 'b').c_str());
            DEBUG_LOG(INFO, "next %d", 1);
        });
        std::vector<std::string> l = lines(log);
        ASSERT_EQ(l.size(), 1 + 33 + 2u) << c.lastLength;  // the header, the lines, two block ends
        EXPECT_EQ(l[1 + c.firstBlockLines], "") << c.lastLength;
        // In the first case the "b" line is at 32 and the empty line at 33; in the second they
        // change places. From index 34 on both cases look the same.
        const size_t last = c.firstBlockLines == 32 ? 32 : 33;  // after the block end when it moved on
        EXPECT_EQ(l[31].size(), 1023u);
        EXPECT_EQ(l[last].size(), c.lastLength);
        EXPECT_EQ(messageOf(l[last]), std::string(c.lastLength - stampLength, 'b'));
        EXPECT_EQ(messageOf(l[34]), "next 1");
        EXPECT_EQ(l[35], "");
        // The next case would otherwise add to this log, and all the indexes above would be wrong.
        std::remove(_logFileName);
    }
}

TEST_F(DebugLog, ScreenEchoGoesToStandardError)
{
    writeFile("quorvex2conf.ini", "SCREEN = 1\n");
    // Capturing starts before the logger is created, so output from its start would be caught as
    // well.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    DebugFileLogger* logger = DebugFileLogger::getInstance(false);
    DEBUG_LOG(INFO, "echoed line");
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(logger->isOnScreen());
    EXPECT_EQ(out, "") << "standard output carries the XML envelope";
    // messageOf() strips one stamp at the front, so the comparison also proves that the echo is
    // this single line with its newline, without the header of the log file.
    EXPECT_EQ(messageOf(err), "echoed line\n");
    DebugFileLogger::destroyInstance();
    EXPECT_EQ(messageOf(lines(readFile("quorvex2.log"))[1]), "echoed line");
}

TEST_F(DebugLog, HexDumpLayout)
{
    std::string log = run(false, [] {
        unsigned char bytes[20];
        for (int i = 0; i < 20; ++i) {
            bytes[i] = static_cast<unsigned char>(0xA0 + i);
        }
        DEBUG_LOG_HEXDUMP(INFO, bytes, 20);
    });
    std::vector<std::string> l = lines(log);
    // The header, the entry line, an empty line, two rows, the exit line, an empty line and the
    // end of the block.
    ASSERT_EQ(l.size(), 8u) << log;
    EXPECT_EQ(messageOf(l[1]), "DEBUG_LOG_HEXDUMP: Entered with dataLength:20");
    EXPECT_EQ(l[2], "");
    // A row holds 16 bytes, each followed by a blank, the last one too. The offset is hexadecimal,
    // so the row with bytes 16 to 19 starts with 0010.
    EXPECT_EQ(l[3], "0000 : A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF ");
    EXPECT_EQ(l[4], "0010 : B0 B1 B2 B3 ");
    EXPECT_EQ(messageOf(l[5]), "DEBUG_LOG_HEXDUMP: Exiting ");
    EXPECT_EQ(l[6], "");
    EXPECT_EQ(l[7], "");
}

TEST_F(DebugLog, HexDumpOfNothingOrAboveTheLevel)
{
    std::string log = run(false, [] {
        DEBUG_LOG_HEXDUMP(INFO, "abc", 0);
        DEBUG_LOG_HEXDUMP(EVERYTHING, "abc", 3);
    });
    std::vector<std::string> l = lines(log);
    // The header, two entry lines each followed by an empty line, and the block end. The entry
    // line is expected even for EVERYTHING, which is above the level; only the rows and the exit
    // line are left out.
    ASSERT_EQ(l.size(), 6u) << log;
    EXPECT_EQ(messageOf(l[1]), "DEBUG_LOG_HEXDUMP: Entered with dataLength:0");
    EXPECT_EQ(messageOf(l[3]), "DEBUG_LOG_HEXDUMP: Entered with dataLength:3");
    EXPECT_EQ(log.find("Exiting"), std::string::npos);
}

TEST_F(DebugLog, LongMessagesAreCut)
{
    std::string log = run(false, [] {
        std::string big(5000, 'm');
        DEBUG_LOG(INFO, "%s", big.c_str());
    });
    std::vector<std::string> l = lines(log);
    ASSERT_GE(l.size(), 2u);
    // The limit covers the whole line with its stamp, so 2047 - 31 = 2016 characters of the
    // message remain.
    EXPECT_EQ(l[1].size(), 2047u);
}

TEST_F(DebugLog, RegisteredSecretsNeverReachTheLog)
{
    writeFile("quorvex2conf.ini", "SCREEN = 1\n");
    // Registered before the logger exists, and still expected to be masked by it.
    DebugFileLogger::addSecret("Hunter2Secret!");
    // An empty string is found at every position of a text. The last check of this test shows that
    // registering one does not change the rest of the line.
    DebugFileLogger::addSecret("");
    testing::internal::CaptureStderr();
    DebugFileLogger::getInstance(false);
    DEBUG_LOG(CRITICAL, "processing for command=/c0 set securitykey=%s keyid=%s", "Hunter2Secret!", "k1");
    DebugFileLogger::destroyInstance();
    std::string err = testing::internal::GetCapturedStderr();
    std::string log = readFile("quorvex2.log");
    EXPECT_EQ(log.find("Hunter2Secret!"), std::string::npos);
    EXPECT_EQ(err.find("Hunter2Secret!"), std::string::npos);
    // Only the registered value is replaced, with six asterisks whatever its length. The keyid
    // stays readable here, because masking by option name is the separate job of
    // maskSecretOptions().
    EXPECT_NE(log.find("securitykey=****** keyid=k1"), std::string::npos) << log;
}

TEST(DebugLogMask, SecretOptionValuesAreBlanked)
{
    // The text is changed in place and the number of blanked values is returned. Option names
    // match in any case and keep their spelling, but must match as a whole: security=on and
    // keys=on stay as they are. An empty value is neither replaced nor counted.
    const struct {
        const char* in;
        const char* out;
        int count;
    } cases[] = {
        {"/c0 set securitykey=Abc#123 keyid=K1 J", "/c0 set securitykey=****** keyid=****** J", 2},
        {"/c0 set SecurityKey=x OldSecurityKey=y", "/c0 set SecurityKey=****** OldSecurityKey=******", 2},
        {"/c0/e252/s1 set security=on passphrase=pp oldpassphrase=qq", "/c0/e252/s1 set security=on passphrase=****** oldpassphrase=******", 2},
        {"/c0/e252/s1 start erase psid=ABCD unlockkey=u key=k", "/c0/e252/s1 start erase psid=****** unlockkey=****** key=******", 3},
        {"/c0 show all", "/c0 show all", 0},
        {"/c0 set keys=on securitykey=", "/c0 set keys=on securitykey=", 0},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        EXPECT_EQ(DebugFileLogger::maskSecretOptions(text), c.count) << c.in;
        EXPECT_EQ(text, c.out);
    }
}

namespace {
// Filled by LOG_AND_EXPECT inside bodies that cannot capture. It lives until the program ends, so
// each test that uses it has to clear it first.
std::vector<std::string>& expectedMessages()
{
    static std::vector<std::string> v;
    return v;
}
// Being volatile, the pointer is read at run time, so the compiler cannot see in advance that a %s
// gets a null pointer.
const char* volatile nullText = nullptr;
}  // namespace

// Each message is logged and formatted by snprintf alike: the log's own
// formatting of plain conversions gives the same bytes as printf.
#define LOG_AND_EXPECT(...)                                 \
    do {                                                    \
        DEBUG_LOG(INFO, __VA_ARGS__);                       \
        char text[2048];                                    \
        std::snprintf(text, sizeof text, __VA_ARGS__);      \
        expectedMessages().push_back(text);                 \
    } while (0)

TEST_F(DebugLog, MessagesAreFormattedAsPrintfFormatsThem)
{
    expectedMessages().clear();
    std::string log = run(false, [] {
        LOG_AND_EXPECT("plain text, no conversion");
        LOG_AND_EXPECT("%s=%d and %i", "rate", -5, 0);
        LOG_AND_EXPECT("%u %x %X", 4294967295u, 0xbeefu, 0xBEEFu);
        // The smallest values are the hard ones: INT_MIN is -2147483648, and its magnitude does
        // not fit in an int, so a plain negation before printing the digits would overflow.
        LOG_AND_EXPECT("%d %ld %lu", INT_MIN, LONG_MIN, ULONG_MAX);
        LOG_AND_EXPECT("%lld %llu %llx", LLONG_MIN, ULLONG_MAX, 0x1234abcdULL);
        LOG_AND_EXPECT("%zu %zd", static_cast<size_t>(12), static_cast<ssize_t>(-3));
        LOG_AND_EXPECT("%c%%%s|", 'A', nullText);
        LOG_AND_EXPECT("100%% done%s", "");
        LOG_AND_EXPECT("0x%02X 0x%02X %04x %03u|%08lX %020llx %02zu", 0u, 0x1ABu, 0xbeu, 7u, 0xABCDUL, ULLONG_MAX,
                       static_cast<size_t>(123));
        LOG_AND_EXPECT("%08x|%5s|%.3s|%-4d|%+d", 0x2au, "ab", "abcdef", 7, 7);
        // The sign counts towards the width and stands before the zeros: -42 in %05d gives -0042.
        // In %0x the 0 is a flag without a width, so 6 prints as a single digit.
        LOG_AND_EXPECT("%05d %02d %021x %0x|", -42, 3, 5u, 6u);
        LOG_AND_EXPECT("%hu %hhx %5.1f", static_cast<unsigned short>(65535), 255u, 2.25);
        // A rare conversion after plain ones: the whole message starts again.
        LOG_AND_EXPECT("%s=%d then %5d|%lx", "plain", 1, 3, 0xabcUL);
        // The expected text is stored from a char array and so ends at the NUL as well: both sides
        // are just "4".
        LOG_AND_EXPECT("%d%c after", 4, 0);  // the line ends at the NUL
    });
    std::vector<std::string> l = lines(log);
    ASSERT_EQ(l.size(), expectedMessages().size() + 2) << log;  // the header, the lines, the block end
    for (size_t i = 0; i < expectedMessages().size(); ++i) {
        // No message contains a newline, so message i is exactly line i + 1, after the header.
        EXPECT_EQ(messageOf(l[i + 1]), expectedMessages()[i]) << l[i + 1];
    }
}

// Numbers at the edges of their digits: a value whose division reaches 10
// (10, 100, 1000, 1099), one digit more or fewer in each base and width,
// and the widths at the ends of what the log pads itself (1, 9, 10, 20) and
// just past it (21).
TEST_F(DebugLog, NumbersAtTheEdgesOfTheirDigitsAreFormattedAsPrintfFormatsThem)
{
    expectedMessages().clear();
    std::string log = run(false, [] {
        LOG_AND_EXPECT("%d %d %d %d %d %d", 9, 10, 11, 99, 100, 101);
        LOG_AND_EXPECT("%d %d %d %i %i", 999, 1000, 1001, 1099, 1100);
        LOG_AND_EXPECT("%d %d %d %d", -10, -100, -1000, -1099);
        LOG_AND_EXPECT("%u %u %u %u", 10u, 100u, 1000u, 1099u);
        LOG_AND_EXPECT("%ld %lu %lld %llu %zu", -10L, 100UL, -1000LL, 1099ULL, static_cast<size_t>(10));
        // Both values need more than 32 bits, and the second, with 20 digits, is also above
        // LLONG_MAX, so it must be handled as unsigned throughout.
        LOG_AND_EXPECT("%lu %llu", 10000000000UL, 10000000000000000000ULL);
        LOG_AND_EXPECT("%x %x %x %x %X %X", 0xfu, 0x10u, 0xffu, 0x100u, 0xfffu, 0x1000u);
        LOG_AND_EXPECT("%lx %llX %zx", 0x10UL, 0x100ULL, static_cast<size_t>(0x1000));
        // A width is only a minimum: 1000000000 has ten digits and prints in full under %09u,
        // while 10 becomes 000000010.
        LOG_AND_EXPECT("%01u %01u %09u %09u %010u %010u", 9u, 10u, 10u, 1000000000u, 10u, 1000000000u);
        LOG_AND_EXPECT("%02u %02u %02u %03u %03u %04u %04u", 9u, 10u, 100u, 99u, 100u, 1000u, 1099u);
        // ULLONG_MAX has 20 digits and fills its width without padding; 1099 in a width of 21 gets
        // 17 zeros.
        LOG_AND_EXPECT("%020llu %020llu %021llu", 10ULL, ULLONG_MAX, 1099ULL);
        LOG_AND_EXPECT("%01x %02x %02x %02X %03x %09x %010x", 0x10u, 0xfu, 0x10u, 0x100u, 0x100u, 0x10u, 0x10u);
        // A 64-bit value has at most 16 hexadecimal digits, so a width of 20 always pads.
        LOG_AND_EXPECT("%020llx %020llX %021llx", 0x10ULL, 0x1000ULL, 0x10ULL);
        LOG_AND_EXPECT("%02lu %03zu %02lx %03zx", 10UL, static_cast<size_t>(100), 0x10UL, static_cast<size_t>(0x100));
    });
    std::vector<std::string> l = lines(log);
    ASSERT_EQ(l.size(), expectedMessages().size() + 2) << log;  // the header, the lines, the block end
    for (size_t i = 0; i < expectedMessages().size(); ++i) {
        EXPECT_EQ(messageOf(l[i + 1]), expectedMessages()[i]) << l[i + 1];
    }
}

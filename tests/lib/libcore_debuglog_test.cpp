// The library's debug log: configuration file keys, levels and masks, hex
// dumps, size rotation, and the handling of the files it overwrites or
// rotates (never through a symbolic link, never another's file).
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "libcore_support.h"

namespace {

// The fixture gives each test its own temporary directory and puts the library's global debug
// settings back to their defaults before and after it. A test writes a configuration through
// configure, which also makes the library read it, then logs lines and inspects the resulting
// files with read and exists. The settings are process-wide and persist between configure calls,
// so a test that needs defaults again must call initializeDebug itself. Some effects, such as
// deleting an old log, happen while the configuration is read, before a line is logged.
class DebugLog : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the template has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/libcorelogXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    initializeDebug();
    gZL8Debug.configured = 0;
    ASSERT_EQ(initDebugMutex(), 0u);
  }
  void TearDown() override {
    debugCleanUp();
    // Without this reset the next user of the globals would inherit a log path in the directory
    // that is removed just below.
    initializeDebug();
    gZL8Debug.configured = 0;
    std::string cmd = "rm -rf '" + dir_ + "'";
    if (system(cmd.c_str()) != 0) ADD_FAILURE() << "cleanup";
  }
  // Writes a configuration file whose first line names this test's directory.
  void configure(const std::string& body, bool withDir = true) {
    std::ofstream f(dir_ + "/zorlib8conf.ini");
    if (withDir) f << "DEBUGDIR=" << dir_ << "\n";
    f << body;
    // The stream is still in scope when the library opens the file, so it must be closed here for
    // the buffered text to reach the disk.
    f.close();
    readIniFileFrom((dir_ + "/zorlib8conf.ini").c_str());
  }
  // A missing file reads as an empty string, so a check that some text is absent would also pass
  // with no log at all; pair it with a check for text that must be there.
  std::string read(const std::string& name) {
    std::ifstream f(dir_ + "/" + name);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  bool exists(const std::string& name) {
    // lstat looks at the link itself, so a symbolic link counts as existing whatever its target
    // is.
    struct stat st;
    return lstat((dir_ + "/" + name).c_str(), &st) == 0;
  }
  std::string dir_;
};

TEST_F(DebugLog, ConfigurationKeys) {
  struct Case {
    const char* body;
    // Expected values after reading the body; a key that is absent or rejected shows its default
    // (0, 1, 8, 102400, 0). Out-of-range values differ by key: level 258 (0x102) gives 2 and mask
    // 0x110 gives 0x10, file counts 1 and 200 become 2 and 99, while count -4 and size 0xFFFFFFFF
    // leave the default.
    U32 level, append, count, sizeKiB, mask;
  } cases[] = {
      {"DEBUGLEVEL=2\n", 2, 1, 8, 102400, 0},
      {"DEBUGLEVEL=3\n", 0, 1, 8, 102400, 0},
      {"DEBUGLEVEL=258\n", 2, 1, 8, 102400, 0},
      {"DEBUGLEVEL =2\n", 0, 1, 8, 102400, 0},  // a blank before "=" makes the key unknown
      {"DEBUGLEVEL=   2\n", 2, 1, 8, 102400, 0},
      {"DEBUGLEVEL=0x2\n", 2, 1, 8, 102400, 0},
      {"# DEBUGLEVEL=2\n", 0, 1, 8, 102400, 0},
      {"DEBUGLEVEL=2\nDEBUGLOGFILECOUNT=1\n", 2, 1, 2, 102400, 0},
      {"DEBUGLEVEL=2\nDEBUGLOGFILECOUNT=200\n", 2, 1, 99, 102400, 0},
      {"DEBUGLEVEL=2\nDEBUGLOGFILECOUNT=-4\n", 2, 1, 8, 102400, 0},
      {"DEBUGLEVEL=2\nOVERWRITE=0\n", 2, 1, 8, 102400, 0},
      {"DEBUGLEVEL=2\nOVERWRITE=7\n", 2, 0, 8, 102400, 0},
      {"DEBUGLEVEL=2\nROTATELOGSIZE=0xFFFFFFFF\n", 2, 1, 8, 102400, 0},
      {"DEBUGLEVEL=2\nROTATELOGSIZE=1\nDEBUGLEVEL2MASK=0x110\n", 2, 1, 8, 1, 0x10},
      {"DEBUGLEVEL=2\n==\nDEBUGLOGFILECOUNT=3\n", 2, 1, 8, 102400, 0},  // "=" alone ends the reading
  };
  for (const Case& c : cases) {
    // Settings from the previous case would otherwise show through for keys this body does not
    // set.
    initializeDebug();
    gZL8Debug.configured = 0;
    configure(c.body);
    SCOPED_TRACE(c.body);
    EXPECT_EQ(getDebugLevel(), c.level);
    EXPECT_EQ(getAppend(), c.append);
    EXPECT_EQ(getDebugFileCount(), c.count);
    EXPECT_EQ(getDebugLogSize(), c.sizeKiB);
    EXPECT_EQ(getDebugLevelMask(), c.mask);
  }
}

TEST_F(DebugLog, MissingDirectoryOrFileSwitchTheLogOff) {
  readIniFileFrom((dir_ + "/absent.ini").c_str());
  EXPECT_EQ(getDebugLevel(), 0u);
  debugLog(ZL8_DBG_ERROR, "%s", "dropped");
  EXPECT_FALSE(exists("zorlib8debug.txt"));

  // Written by hand because configure would put the valid directory on the first line. The
  // temporary stream closes at the end of the statement, before the file is read.
  std::ofstream(dir_ + "/zorlib8conf.ini") << "DEBUGLEVEL=2\nDEBUGDIR=" << dir_ << "/nowhere\n";
  readIniFileFrom((dir_ + "/zorlib8conf.ini").c_str());
  EXPECT_EQ(getDebugLevel(), 0u);

  // A file name that would leave the directory or name a subdirectory turns logging off, although
  // the level was already given earlier in the same file.
  for (const char* name : {"../escape.txt", "sub/log.txt", ".."}) {
    initializeDebug();
    configure(std::string("DEBUGLEVEL=2\nDEBUGLOGFILENAME=") + name + "\n");
    EXPECT_EQ(getDebugLevel(), 0u) << name;
  }
  initializeDebug();
  configure("DEBUGLEVEL=2\nDEBUGLOGFILENAME=mine.log\n");
  EXPECT_EQ(std::string(getDebugFilePath()), dir_ + "/mine.log");
  debugLog(ZL8_DBG_ERROR, "%s: hello", "fn");
  std::string text = read("mine.log");
  // The format string has no newline, so the one matched here was added by the logger. Whatever
  // precedes the level field is left unchecked.
  EXPECT_NE(text.find(" : 00000008 : fn: hello\n"), std::string::npos) << text;
}

TEST_F(DebugLog, LevelsMasksAndHexDumps) {
  configure("DEBUGLEVEL=1\n");
  debugLog(ZL8_DBG_DETAIL, "%s", "detail-at-1");
  debugLog(ZL8_DBG_ERROR, "%s", "error-at-1");
  U8 data[300];
  // Each byte equals its index modulo 256, so a dump row can be recognised by its offset: row 0070
  // starts with 70 71.
  for (int i = 0; i < 300; ++i) data[i] = (U8)i;
  debugHexDump(ZL8_DBG_HEXDUMP, "dump-at-1", data, 300);
  std::string t = read("zorlib8debug.txt");
  EXPECT_EQ(t.find("detail-at-1"), std::string::npos);
  EXPECT_NE(t.find("error-at-1"), std::string::npos);
  EXPECT_EQ(t.find("dump-at-1"), std::string::npos);

  setDebugLevel(2);
  debugHexDump(ZL8_DBG_HEXDUMP, "dump-at-2", data, 300);
  t = read("zorlib8debug.txt");
  // The heading gives the dumped length, 0x80 = 128, not the 300 bytes passed in. Rows hold 16
  // bytes, so the last offset is 0x70.
  size_t at = t.find("dump-at-2 : Length: 0x80\n0000 : 00 01 02");
  ASSERT_NE(at, std::string::npos) << t;
  EXPECT_NE(t.find("\n0070 : 70 71", at), std::string::npos);
  EXPECT_EQ(t.find("\n0080 : ", at), std::string::npos);  // never more than 128 bytes

  // A set mask bit suppresses its kind of output: 0x10 hides hex dumps but lets detail lines
  // through, and 0x02, which replaces it below, hides detail lines.
  setDebugLevelMask(0x10);
  debugHexDump(ZL8_DBG_HEXDUMP, "masked-dump", data, 16);
  debugLog(ZL8_DBG_DETAIL, "%s", "detail-with-dump-mask");
  setDebugLevelMask(0x02);
  debugLog(ZL8_DBG_DETAIL, "%s", "masked-detail");
  t = read("zorlib8debug.txt");
  EXPECT_EQ(t.find("masked-dump"), std::string::npos);
  EXPECT_NE(t.find("detail-with-dump-mask"), std::string::npos);
  EXPECT_EQ(t.find("masked-detail"), std::string::npos);
}

TEST_F(DebugLog, RotationKeepsTheConfiguredNumberOfFiles) {
  configure("DEBUGLEVEL=2\nROTATELOGSIZE=1\nDEBUGLOGFILECOUNT=3\n");
  std::string line(200, 'x');
  // Forty lines of over 200 bytes make more than 8,000 bytes, far beyond three files of about 1
  // KiB, so the oldest must be dropped. The configured count includes the live file: the plain
  // name, .1 and .2.
  for (int i = 0; i < 40; ++i) debugLog(ZL8_DBG_ERROR, "%d %s", i, line.c_str());
  EXPECT_TRUE(exists("zorlib8debug.txt"));
  EXPECT_TRUE(exists("zorlib8debug.txt.1"));
  EXPECT_TRUE(exists("zorlib8debug.txt.2"));
  EXPECT_FALSE(exists("zorlib8debug.txt.3"));
  // A file exceeds the limit by at most one line.
  EXPECT_LE(read("zorlib8debug.txt.1").size(), 1024u + 300u);
  EXPECT_NE(read("zorlib8debug.txt").find("39 xxx"), std::string::npos);
}

TEST_F(DebugLog, LargeRotationSizeDoesNotWrap) {
  // 4 GiB in KiB: the byte limit must not wrap to 0 and rotate every line.
  configure("DEBUGLEVEL=2\nROTATELOGSIZE=4194304\n");
  for (int i = 0; i < 5; ++i) debugLog(ZL8_DBG_ERROR, "line %d", i);
  EXPECT_FALSE(exists("zorlib8debug.txt.1"));
  EXPECT_NE(read("zorlib8debug.txt").find("line 0"), std::string::npos);
}

TEST_F(DebugLog, OverwriteDeletesOnlyItsOwnRegularFile) {
  std::ofstream(dir_ + "/zorlib8debug.txt") << "old line\n";
  configure("DEBUGLEVEL=2\n");
  EXPECT_NE(read("zorlib8debug.txt").find("old line"), std::string::npos);  // append keeps it
  configure("DEBUGLEVEL=2\nOVERWRITE=1\n");
  EXPECT_FALSE(exists("zorlib8debug.txt"));

  // A symbolic link in place of the log is neither deleted nor written through.
  std::ofstream(dir_ + "/target.txt") << "precious\n";
  // symlink fails if the name is taken, so this relies on the overwrite above having removed the
  // regular file.
  ASSERT_EQ(symlink((dir_ + "/target.txt").c_str(), (dir_ + "/zorlib8debug.txt").c_str()), 0);
  configure("DEBUGLEVEL=2\nOVERWRITE=1\n");
  EXPECT_TRUE(exists("zorlib8debug.txt"));
  debugLog(ZL8_DBG_ERROR, "%s", "must-not-reach-target");
  EXPECT_EQ(read("target.txt"), "precious\n");
}

TEST_F(DebugLog, RotationNeverRenamesThroughALink) {
  configure("DEBUGLEVEL=2\nROTATELOGSIZE=1\nDEBUGLOGFILECOUNT=2\n");
  std::ofstream(dir_ + "/target.txt") << "precious\n";
  // With a count of 2 this is the sole rotated slot, and ten lines of over 300 bytes pass the 1
  // KiB limit, so rotation must run into the link.
  ASSERT_EQ(symlink((dir_ + "/target.txt").c_str(), (dir_ + "/zorlib8debug.txt.1").c_str()), 0);
  std::string line(300, 'y');
  for (int i = 0; i < 10; ++i) debugLog(ZL8_DBG_ERROR, "%s", line.c_str());
  // A rotated slot that holds a link is neither replaced nor followed: the
  // rotation stops there and the link and its target stay as they were.
  EXPECT_EQ(read("target.txt"), "precious\n");
  struct stat st;
  ASSERT_EQ(lstat((dir_ + "/zorlib8debug.txt.1").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_TRUE(exists("zorlib8debug.txt"));
}

}  // namespace

// The one reader and writer of user files, where the end-to-end runs cannot
// reach: a write that fails part way (the file-size limit stands in for a
// full disk), a file that shrinks after it was checked, the mode of a
// replaced file, pieces read across the 1 MiB step, and the texts.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "cli/CtUtil/CtMesg/UserFileMessage.h"
#include "libmods/KelUtil/FileIO.h"
#include "libmods/KelUtil/FileIO/UserFileReader.h"
#include "libmods/KelUtil/FileIO/UserFileWriter.h"

namespace {

// Gives each test a fresh folder under /tmp and removes it with its contents afterwards, so tests
// may reuse names and can check exactly which files were left behind.
class UserFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/qv_ufile_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override
    {
        // With an error code passed in, a failed removal is ignored instead of throwing out of the
        // teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    static void put(const std::string& file, const std::string& text)
    {
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before the test goes on.
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string get(const std::string& file)
    {
        // A file that cannot be opened yields an empty string, the same as an empty file.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The names in the folder, to see that no new file stayed behind.
    std::vector<std::string> names() const
    {
        // Directory order is unspecified, so an exact comparison of this list only works while the
        // folder holds at most one entry.
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            found.push_back(e.path().filename().string());
        return found;
    }

    std::string dir_;
};

// Writes to files of this process fail beyond `bytes` while it lives (the
// signal that would end the process is ignored meanwhile).
class FileSizeLimit {
public:
    // The limit applies to the whole process, not just to the file under test, so keep the object
    // in a small scope around the writes that should fail.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        // By default SIGXFSZ ends the process; while it is ignored, the write itself fails with an
        // error the writer can report.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim = old_;
        // Only the soft limit is lowered. The hard limit stays, which lets the destructor raise
        // the soft one again without special rights.
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the signal handler; the other way round, a write in between
        // could still end the process.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    struct rlimit old_;
    void (*oldHandler_)(int);
};

TEST_F(UserFile, ReaderChecksSizeBeforeReadingAndReadsAcrossPieces)
{
    // Three full 1 MiB steps and a rest of 5 bytes, so both the joins between pieces and a short
    // last piece are covered.
    std::string text(3 * 1024 * 1024 + 5, '\0');
    // As 7 is odd, the pattern runs through all 256 byte values before it repeats, so a lost or
    // shifted byte at a join would show.
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(i * 7);
    put(path("f"), text);
    std::string got;
    EXPECT_TRUE(readUserFile(path("f"), text.size(), got).ok());
    EXPECT_EQ(got, text);

    // The limit is inclusive: the exact size passed above, one byte less is refused. The string
    // still held the earlier content, so finding it empty shows that a refusal clears the output.
    const UserFileStatus tooLarge = readUserFile(path("f"), text.size() - 1, got);
    EXPECT_EQ(tooLarge.error, UserFileError::TooLarge);
    EXPECT_EQ(tooLarge.limit, text.size() - 1);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(userFileMessage(tooLarge), "The file is larger than 3145732 bytes.");

    // A file cut after it was checked is a failed read, not a short success.
    UserFileReader reader;
    ASSERT_TRUE(reader.open(path("f"), UINT64_MAX).ok());
    // The open succeeded with the full size; now only 10 bytes remain, so a request for 3145733
    // bytes cannot be met.
    ASSERT_EQ(truncate(path("f").c_str(), 10), 0);
    std::vector<char> buf(text.size());
    EXPECT_FALSE(reader.readExact(buf.data(), buf.size()));
    EXPECT_EQ(reader.status().error, UserFileError::Unreadable);
}

TEST_F(UserFile, ReaderRefusals)
{
    // A plain blocking open of a FIFO without a writer waits for one, so a reader that opened it
    // that way would hang here instead of failing.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0644), 0);
    ASSERT_EQ(mkdir(path("d").c_str(), 0755), 0);
    // Serves as a file in the place of a folder: a path below it is reported as not existing.
    put(path("plain"), "x");
    struct Case {
        std::string file;
        UserFileError error;
        const char* text;
    };
    // The 300-character name is over the 255 bytes that common Linux file systems allow for one
    // name, and it has its own error rather than counting as not found.
    const Case cases[] = {
        {path("none"), UserFileError::NotFound, "The file does not exist."},
        {path("plain/below"), UserFileError::NotFound, "The file does not exist."},
        {path("d"), UserFileError::NotRegular, "The file is not a regular file."},
        {path("fifo"), UserFileError::NotRegular, "The file is not a regular file."},
        {"/dev/zero", UserFileError::NotRegular, "The file is not a regular file."},
        {"", UserFileError::NotFound, "The file does not exist."},
        {path(std::string(300, 'n')), UserFileError::NameTooLong, "The file name is too long."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<U8> out;
        const UserFileStatus st = readUserFile(c.file, 1024, out);
        EXPECT_EQ(st.error, c.error);
        EXPECT_EQ(userFileMessage(st), c.text);
    }
    // For a file that does not exist the caller's text stands alone; for the other kind tried here
    // the reason follows it as a second sentence.
    EXPECT_EQ(readRefusal("Reading File failed.", UserFileStatus::fail(UserFileError::NotFound)),
              "Reading File failed.");
    EXPECT_EQ(readRefusal("Failed to open the file", UserFileStatus::fail(UserFileError::NotRegular)),
              "Failed to open the file. The file is not a regular file.");
}

TEST_F(UserFile, AWriteThatFailsLeavesTheTargetAsItWas)
{
    const std::string target = path("out");
    put(target, "previous\n");
    {
        // The inner scope ends the writer's life before the folder is listed, so its clean-up is
        // part of what is checked.
        UserFileWriter out;
        ASSERT_TRUE(out.create(target).ok());
        const std::string big(256 * 1024, 'z');
        // Set after create(), so only the writing fails. The first 256 KiB write is already over
        // the 64 KiB allowed; the loop ignores the results on purpose, since commit() must still
        // report the earlier failure.
        FileSizeLimit limit(64 * 1024);
        for (int i = 0; i < 4; ++i)
            out.write(big.data(), big.size());
        const UserFileStatus st = out.commit();
        EXPECT_EQ(st.error, UserFileError::WriteFailed);
        EXPECT_EQ(userFileMessage(st), "The file could not be written: File too large.");
    }
    EXPECT_EQ(get(target), "previous\n");
    EXPECT_EQ(names(), std::vector<std::string>{"out"}) << "the new file stayed behind";

    // Bytes written through FileIO on the handle are checked at commit too.
    {
        UserFileWriter out;
        ASSERT_TRUE(out.create(target).ok());
        const std::string big(256 * 1024, 'y');
        FileSizeLimit limit(1024);
        // These bytes bypass the writer's own write(), and the result is dropped, so commit() has
        // to find the failure from the handle itself.
        FileIO::getInstance()->fwrite(big.data(), 1, static_cast<unsigned>(big.size()), out.handle());
        EXPECT_FALSE(out.commit().ok());
    }
    EXPECT_EQ(get(target), "previous\n");

    // A writer dropped without commit leaves nothing.
    {
        UserFileWriter out;
        ASSERT_TRUE(out.create(path("never")).ok());
        out.write("abc", 3);
    }
    EXPECT_EQ(names(), std::vector<std::string>{"out"});
}

TEST_F(UserFile, AReplacedFileKeepsItsModeAndANewOneFollowsTheMask)
{
    const std::string target = path("keep");
    put(target, "old");
    // 0640 differs from the 0644 a new file gets under the common mask 022, so the mode must have
    // been taken over from the old file.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    UserFileWriter out;
    ASSERT_TRUE(out.create(target).ok());
    ASSERT_TRUE(out.write("new", 3));
    ASSERT_TRUE(out.commit().ok());
    EXPECT_EQ(get(target), "new");
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    // The mask 07777 strips the file-type bits that st_mode also carries, leaving only the
    // permissions.
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // The mask is process-wide, so it is fixed here to make the result predictable (0666 without
    // 022 is 0644) and put back after the commit.
    const mode_t mask = umask(022);
    UserFileWriter fresh;
    ASSERT_TRUE(fresh.create(path("fresh")).ok());
    ASSERT_TRUE(fresh.commit().ok());
    umask(mask);
    ASSERT_EQ(stat(path("fresh").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(UserFile, AppendNeverFollowsALinkAndChecksItsWrites)
{
    put(path("victim"), "victim");
    ASSERT_EQ(symlink(path("victim").c_str(), path("link").c_str()), 0);
    UserFileWriter out;
    EXPECT_EQ(out.append(path("link")).error, UserFileError::IsLink);
    UserFileStatus st;
    // This function returns a plain handle, so a refusal is a null pointer, with the reason in the
    // status argument.
    EXPECT_EQ(openUserFileForAppend(path("link"), false, &st), nullptr);
    EXPECT_EQ(st.error, UserFileError::IsLink);
    EXPECT_EQ(get(path("victim")), "victim");

    put(path("log"), "one\n");
    // The same writer is used again after a refusal, and below once more after a commit: neither
    // leaves it unusable.
    ASSERT_TRUE(out.append(path("log")).ok());
    ASSERT_TRUE(out.write("two\n", 4));
    ASSERT_TRUE(out.commit().ok());
    EXPECT_EQ(get(path("log")), "one\ntwo\n");

    ASSERT_TRUE(out.append(path("log")).ok());
    {
        // The log now holds exactly 8 bytes, "one\ntwo\n", so not even the first appended byte
        // fits. The result of write() is ignored because commit() must report the failure.
        FileSizeLimit limit(8);
        out.write("three and more\n", 15);
        EXPECT_EQ(out.commit().error, UserFileError::WriteFailed);
    }
}

TEST_F(UserFile, FolderCreation)
{
    EXPECT_TRUE(makeUserFolder(path("new")).ok());
    EXPECT_TRUE(makeUserFolder(path("new")).ok()) << "an existing folder is fine";
    ASSERT_EQ(symlink(path("new").c_str(), path("linked").c_str()), 0);
    EXPECT_TRUE(makeUserFolder(path("linked")).ok()) << "a link to a folder is the user's choice";
    // With false as the second argument, the same link that was accepted just above is refused.
    const UserFileStatus inner = makeUserFolder(path("linked"), false);
    EXPECT_EQ(inner.error, UserFileError::FolderIsLink) << "a folder the tool makes inside a named one";
    EXPECT_EQ(userFileMessage(inner), "The folder is a symbolic link; the tool writes into no folder through a link.");
    put(path("file"), "x");
    // Something that is not a folder already has the name, so unlike an existing folder this is an
    // error.
    const UserFileStatus st = makeUserFolder(path("file"));
    EXPECT_EQ(st.error, UserFileError::CannotCreateFolder);
    EXPECT_EQ(userFileMessage(st), "The folder could not be created: Not a directory.");
    // Only the last level is created; the parent "a" does not exist, so the call fails instead of
    // making both.
    EXPECT_EQ(makeUserFolder(path("a/b")).error, UserFileError::CannotCreateFolder);
}

} // namespace

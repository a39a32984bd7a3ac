// The output file of the logfile option is a regular file opened in place:
// never through a symbolic link, never a FIFO or a device.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "e2e_util.h"

namespace {

using e2e::RunResult;

const std::string kNoLogFile = "Status = Failure\nDescription = Could not generate log file. ";
const std::string kIsLink = "The file is a symbolic link; give the path of the file itself.\n";
const std::string kNotRegular = "The file is not a regular file.\n";

class OutputFile : public e2e::Quorvex2Test {};

TEST_F(OutputFile, ALinkIsNotFollowed)
{
    ASSERT_TRUE(sim({"init"}));
    const std::string target = dir().file("elsewhere.txt");
    e2e::writeFile(target, "keep\n");
    for (const std::string& name : {std::string("QuorSAS2.log"), std::string("named.txt")}) {
        ASSERT_EQ(symlink(target.c_str(), dir().file(name).c_str()), 0);
        const std::string option = name == "QuorSAS2.log" ? "logfile" : "logfile=" + name;
        RunResult r = runQv({"/c0", "show", option});
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
        EXPECT_NE(r.out.find(kNoLogFile + kIsLink), std::string::npos) << option << "\n" << r.out;
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(e2e::readFile(target), "keep\n") << option;
        struct stat st;
        ASSERT_EQ(lstat(dir().file(name).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
    // An answer of dispatch itself says so on the console as well.
    RunResult r = runQv({"/c5", "show", "logfile"});
    EXPECT_NE(r.out.find("Controller = 5\n" + kNoLogFile + kIsLink), std::string::npos) << r.out;
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(e2e::readFile(target), "keep\n");
}

TEST_F(OutputFile, AFifoOrADeviceFailsAtOnce)
{
    ASSERT_TRUE(sim({"init"}));
    ASSERT_EQ(mkfifo(dir().file("pipe").c_str(), 0600), 0);
    for (const std::string& option : {std::string("logfile=pipe"), std::string("logfile=/dev/null")}) {
        RunResult r = runQv({"/c0", "show", option});  // a FIFO without a reader would block here
        EXPECT_NE(r.out.find(kNoLogFile + kNotRegular), std::string::npos) << option << "\n" << r.out;
        EXPECT_EQ(r.exitCode, 255);
    }
    // A regular file still receives the document.
    RunResult r = runQv({"/c0", "show", "logfile=out.txt"});
    EXPECT_NE(e2e::readFile(dir().file("out.txt")).find("Description = None"), std::string::npos);
}

// A document that cannot reach its output file fails the command, whichever
// road printed it: the console shows the failure with its reason and the
// exit status follows it.
TEST_F(OutputFile, AFailedFileFailsEveryCommand)
{
    ASSERT_TRUE(sim({"init"}));
    const std::string option = "logfile=/nonexistent/f";
    const std::string reason = kNoLogFile + "The folder of the file does not exist.\n";
    const std::vector<std::vector<std::string>> commands = {
        {"/c0", "show"},         {"/c0/v0", "show"}, {"/c0/vall", "show"},   {"/c0/p0", "show"},
        {"/c0/pall", "show"},    {"/c0", "show", "events"}, {"show"},        {"show", "ctrlcount"},
    };
    for (std::vector<std::string> args : commands) {
        const std::string name = e2e::commandLine("quorvex2", args);
        args.push_back(option);
        RunResult r = runQv(args);
        EXPECT_NE(r.out.find(reason), std::string::npos) << name << "\n" << r.out;
        EXPECT_EQ(r.exitCode, 255) << name;
    }
    // The system show's status record says the same in its code.
    RunResult r = runQv({"show", option});
    EXPECT_NE(r.out.find("Status Code = 255\n" + reason), std::string::npos) << r.out;
    // A file that is written leaves the console empty and the command succeeds.
    for (const std::vector<std::string>& args : commands) {
        std::vector<std::string> withFile = args;
        withFile.push_back("logfile=out.txt");
        RunResult ok = runQv(withFile);
        EXPECT_EQ(ok.exitCode, 0) << e2e::commandLine("quorvex2", args) << "\n" << ok.out;
        EXPECT_NE(e2e::readFile(dir().file("out.txt")).find("Status = Success"), std::string::npos);
    }
}

} // namespace

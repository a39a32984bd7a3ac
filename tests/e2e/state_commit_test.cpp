// A change the simulator cannot keep (its state on a full file system) is
// answered as a failure with its reason, exits non-zero and leaves the
// state as it was; reads go on answering.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "tests/lib/fwpkg_builder.h"

using namespace e2e;

namespace {

class StateCommit : public Quorvex2Test {
protected:
    void SetUp() override
    {
        mountPoint_ = dir().file("small");
        ASSERT_EQ(mkdir(mountPoint_.c_str(), 0700), 0);
        if (mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, "size=2m") != 0)
            GTEST_SKIP() << "no small file system can be mounted here: " << std::strerror(errno);
        mounted_ = true;
    }
    void TearDown() override
    {
        if (mounted_)
            umount2(mountPoint_.c_str(), MNT_DETACH);
    }
    EnvList env() const { return e2e::baseEnv(mountPoint_ + "/st.json"); }
    RunResult qvsim(const std::vector<std::string>& args) const
    {
        return run(qvsimPath(), args, env(), dir().path());
    }
    // Fills the file system to its last byte.
    void fill() const
    {
        FILE* f = std::fopen((mountPoint_ + "/filler").c_str(), "w");
        ASSERT_NE(f, nullptr);
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
        }
        std::fclose(f);
        const std::string bytes(1, 'x');
        f = std::fopen((mountPoint_ + "/filler2").c_str(), "w");
        while (f && std::fwrite(bytes.data(), 1, 1, f) == 1 && std::fflush(f) == 0) {
        }
        if (f)
            std::fclose(f);
    }
    std::string mountPoint_;
    bool mounted_ = false;
};

TEST_F(StateCommit, AChangeOnAFullDiskFailsWithItsReasonAndChangesNothing)
{
    std::vector<fwpkg::Component> cs = fwpkg::typical();
    cs.back().ver = fwpkg::version(0, 52, 27, 0, 0, 5100);
    cs.back().packageVersion = "52.27.0-5100";
    const fwpkg::Bytes rom = fwpkg::sequence(cs);
    e2e::writeFile(dir().file("ctrl.rom"), std::string(rom.begin(), rom.end()));
    // The controller's answer to a change it cannot keep in its
    // configuration store.
    const char* const kFlash = "The requested operation is not possible because of a flash error.";
    struct Case {
        std::vector<std::string> words;
        std::string text;  // in its answer
    };
    const std::vector<Case> cases = {
        {{"/c0", "add", "vd", "r1", "drives=252:6,7"}, std::string("Description = ") + kFlash},
        {{"/c0", "set", "rebuildrate=50"}, std::string("Rebuild Rate(%) Failed DCMD      0x7 ") + kFlash},
        {{"/c0/e252/s5", "delete", "hotspare"}, std::string("252:5     5 Failed DCMD      0x7 ") + kFlash},
        {{"/c0/e252/s0", "set", "offline"}, std::string("252:0     0 Failed DCMD      0x7 ") + kFlash},
        {{"/c0", "download", "file=" + dir().file("ctrl.rom")},
         "Description = Component Image download failed -Communication failure"},
    };
    for (const Case& c : cases) {
        const std::string what = c.words[0] + " " + c.words[1];
        std::remove((mountPoint_ + "/filler").c_str());
        std::remove((mountPoint_ + "/filler2").c_str());
        ASSERT_EQ(qvsim({"init"}).exitCode, 0);
        const std::string before = qvsim({"show"}).out;
        ASSERT_NE(before, "");
        fill();
        RunResult r = run(quorvex2Path(), c.words, env(), dir().path());
        EXPECT_NE(r.out.find("Status = Failure"), std::string::npos) << what << "\n" << r.out;
        EXPECT_NE(r.out.find(c.text), std::string::npos) << what << "\n" << r.out;
        EXPECT_NE(r.exitCode, 0) << what;
        EXPECT_NE(r.err.find("quorvex2 simulator: cannot write the simulator state '" + mountPoint_ +
                             "/st.json': disk I/O error (No space left on device)"),
                  std::string::npos)
            << what << "\n" << r.err;
        EXPECT_EQ(qvsim({"show"}).out, before) << what << ": the state is as it was";
        RunResult shown = run(quorvex2Path(), {"/c0", "show"}, env(), dir().path());
        EXPECT_EQ(shown.exitCode, 0) << "reads still answer\n" << shown.out;
    }
}

} // namespace

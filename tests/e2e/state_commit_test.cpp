// A change the simulator cannot keep (its state on a full file system, or
// past the file size the run may write) is answered as a failure with its
// reason, exits non-zero and leaves the state as it was; reads go on
// answering.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "tests/lib/fwpkg_builder.h"

using namespace e2e;

namespace {

class StateCommit : public Quorvex2Test {
protected:
    void TearDown() override
    {
        if (!mounted_.empty())
            umount2(mounted_.c_str(), MNT_DETACH);
    }
    EnvList env() const { return e2e::baseEnv(state_); }
    RunResult qvsim(const std::vector<std::string>& args) const
    {
        return run(qvsimPath(), args, env(), dir().path());
    }
    // Runs a change of each state-changing family on a state that cannot
    // take it: prepare(false) before the state is made afresh, prepare(true)
    // after, leave it so; change(words) runs the tool. Each answers Failure
    // with its own text, exits non-zero, tells `reason` on standard error,
    // and the state is as it was.
    void expectChangesUnkept(const std::function<void(bool)>& prepare,
                             const std::function<RunResult(const std::vector<std::string>&)>& change,
                             const std::string& reason)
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
            prepare(false);
            ASSERT_EQ(qvsim({"init"}).exitCode, 0);
            const std::string before = qvsim({"show"}).out;
            ASSERT_NE(before, "");
            prepare(true);
            RunResult r = change(c.words);
            EXPECT_NE(r.out.find("Status = Failure"), std::string::npos) << what << "\n" << r.out;
            EXPECT_NE(r.out.find(c.text), std::string::npos) << what << "\n" << r.out;
            EXPECT_EQ(r.out.find("Persistent Id"), std::string::npos)
                << what << ": the store belongs to no drive\n" << r.out;
            EXPECT_NE(r.exitCode, 0) << what;
            EXPECT_NE(r.err.find("quorvex2 simulator: cannot write the simulator state '" + state_ + "': " + reason),
                      std::string::npos)
                << what << "\n" << r.err;
            EXPECT_EQ(qvsim({"show"}).out, before) << what << ": the state is as it was";
            RunResult shown = change({"/c0", "show"});
            EXPECT_EQ(shown.exitCode, 0) << "reads still answer\n" << shown.out;
        }
    }
    std::string state_;
    std::string mounted_;  // the small file system's mount point, when mounted
};

// A 2 MB file system filled to its last byte before each change. Mounting
// one takes the privilege to mount: without it this form is skipped, and
// the file size limit below stands for it.
TEST_F(StateCommit, AChangeOnAFullDiskFailsWithItsReasonAndChangesNothing)
{
    const std::string small = dir().file("small");
    ASSERT_EQ(mkdir(small.c_str(), 0700), 0);
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=2m") != 0)
        GTEST_SKIP() << "no small file system can be mounted here (" << std::strerror(errno)
                     << "); StateCommit.AChangeBeyondTheFileSizeLimitFailsWithItsReasonAndChangesNothing "
                        "runs the same changes";
    mounted_ = small;
    state_ = small + "/st.json";
    const auto fill = [&](bool full) {
        std::remove((small + "/filler").c_str());
        std::remove((small + "/filler2").c_str());
        if (!full)
            return;
        FILE* f = std::fopen((small + "/filler").c_str(), "w");
        ASSERT_NE(f, nullptr);
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
        }
        std::fclose(f);
        f = std::fopen((small + "/filler2").c_str(), "w");
        while (f && std::fputc('x', f) != EOF && std::fflush(f) == 0) {
        }
        if (f)
            std::fclose(f);
    };
    const auto change = [&](const std::vector<std::string>& words) {
        return run(quorvex2Path(), words, env(), dir().path());
    };
    expectChangesUnkept(fill, change, "disk I/O error (No space left on device)");
}

// The same changes in a run that may not grow any file (ulimit -f 0, the
// signal of a write past it ignored): its database log cannot take them.
// Needs no privilege.
TEST_F(StateCommit, AChangeBeyondTheFileSizeLimitFailsWithItsReasonAndChangesNothing)
{
    state_ = dir().file("st.json");
    const auto change = [&](const std::vector<std::string>& words) {
        std::vector<std::string> args = {"-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\" \"$@\"", quorvex2Path()};
        args.insert(args.end(), words.begin(), words.end());
        return run("/bin/sh", args, env(), dir().path());
    };
    expectChangesUnkept([](bool) {}, change, "disk I/O error (File too large)");
}

} // namespace

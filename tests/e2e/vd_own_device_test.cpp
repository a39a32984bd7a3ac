// A virtual drive and a drive of the same number are two devices: what the
// tool asks of a virtual drive through a drive-side request (its first
// blocks for the OS/FS guard, its serial number) reaches the virtual drive's
// own target, never the drive's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_util.h"

namespace {

using e2e::RunResult;
typedef std::vector<std::string> Words;

class VdOwnDevice : public e2e::Quorvex2Test {
protected:
    std::string show(const std::string& what)
    {
        return e2e::run(e2e::qvsimPath(), {"show", what}, baseEnv(), dir().path()).out;
    }
};

bool has(const RunResult& r, const std::string& text)
{
    return r.out.find(text) != std::string::npos;
}

// The first line of r's output that starts with `key`, or "".
std::string line(const RunResult& r, const std::string& key)
{
    const size_t at = r.out.find("\n" + key);
    return at == std::string::npos ? "" : r.out.substr(at + 1, r.out.find('\n', at + 1) - at - 1);
}

TEST_F(VdOwnDevice, TheOsGuardReadsTheVirtualDrivesOwnBlocks)
{
    const std::string refused = "VD has OS/FS. Use &apos;force&apos; option to";
    struct Case {
        Words setup;   // qvsim set commands, each "path value"
        Words words;   // the command
        bool refusedRow;
        int exitCode;
    } cases[] = {
        // VD 0 holds a partition table, drive 252:0 (persistent id 0) none.
        {{"c0/e252/s0/bootImage", "none"}, {"/c0/v0", "delete"}, true, 255},
        {{"c0/e252/s0/bootImage", "none"}, {"/c0/v0", "start", "init"}, true, 1},
        // Only drive 252:1 (persistent id 1) holds one: VD 1 is free to go.
        {{"c0/v0/bootImage", "none"}, {"/c0/v1", "delete"}, false, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sim({"init"}));
        ASSERT_TRUE(sim({"set", c.setup[0], c.setup[1]}));
        ASSERT_TRUE(sim({"set", "--new", "c0/e252/s1/bootImage", "mbr"}));
        const std::string before = show("c0/virtualDrives");
        RunResult r = runQv(c.words);
        const std::string where = c.words[0] + " " + c.words[1] + "\n" + r.out;
        EXPECT_EQ(has(r, refused), c.refusedRow) << where;
        EXPECT_EQ(has(r, "Status = Success\n"), !c.refusedRow) << where;
        if (!c.refusedRow)
            EXPECT_TRUE(has(r, "Description = Delete VD succeeded\n")) << where;
        EXPECT_EQ(r.exitCode, c.exitCode) << where;
        EXPECT_EQ(show("c0/virtualDrives") == before, c.refusedRow) << where;
    }
}

TEST_F(VdOwnDevice, AVirtualDrivesSerialNumberIsItsOwn)
{
    ASSERT_TRUE(sim({"init"}));
    const RunResult v0 = runQv({"/c0/v0", "show", "all"});
    const RunResult v1 = runQv({"/c0/v1", "show", "all"});
    EXPECT_EQ(line(v0, "Serial Number = "), "Serial Number = QVVD000000000000") << v0.out;
    EXPECT_EQ(line(v1, "Serial Number = "), "Serial Number = QVVD000000000001") << v1.out;
    for (const char* drive : {"/c0/e252/s0", "/c0/e252/s1"}) {
        const RunResult d = runQv({drive, "show", "all"});
        const std::string serial = line(d, "Serial Number = ");
        EXPECT_NE(serial, "") << d.out;
        EXPECT_NE(serial, line(v0, "Serial Number = ")) << drive;
        EXPECT_NE(serial, line(v1, "Serial Number = ")) << drive;
    }
}

}  // namespace

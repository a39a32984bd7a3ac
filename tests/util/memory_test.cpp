// Allocation: null frees are ignored, and running out of memory ends the run
// with the fixed message on standard output and exit status 1.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "libmods/KelUtil/Memory.h"

TEST(Memory, NullDeletesAreIgnored)
{
    int* p = nullptr;
    delete p;
    int* a = nullptr;
    delete[] a;
    __dodelete__(nullptr);
    void* block = __donew__(0);
    EXPECT_NE(block, nullptr);
    __dodelete__(block);
}

TEST(MemoryDeathTest, ExhaustionPrintsMessageAndExitsOne)
{
    // The child re-runs this binary, so it sees this environment: the
    // sanitizer allocator then answers null instead of aborting.
    // The child re-runs this test body too; it keeps the parent's path.
    char dir[] = "/tmp/qv_mem_XXXXXX";
    std::string out;
    if (const char* inherited = std::getenv("QV_OOM_STDOUT")) {
        out = inherited;
    } else {
        ASSERT_NE(mkdtemp(dir), nullptr);
        out = std::string(dir) + "/stdout.txt";
        setenv("QV_OOM_STDOUT", out.c_str(), 1);
    }
    const char* oldAsan = std::getenv("ASAN_OPTIONS");
    std::string savedAsan = oldAsan != nullptr ? oldAsan : "";
    setenv("ASAN_OPTIONS", "allocator_may_return_null=1", 1);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (std::freopen(std::getenv("QV_OOM_STDOUT"), "w", stdout) == nullptr) {
                std::_Exit(3);
            }
            __donew__(1ULL << 62);
            std::_Exit(4);
        },
        ::testing::ExitedWithCode(1), "");
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Not enough memory to continue.\n\n");
    std::remove(out.c_str());
    rmdir(dir);
    unsetenv("QV_OOM_STDOUT");
    if (oldAsan != nullptr) {
        setenv("ASAN_OPTIONS", savedAsan.c_str(), 1);
    } else {
        unsetenv("ASAN_OPTIONS");
    }
}

TEST(Memory, OverAlignedObjectsKeepTheirAlignment)
{
    struct alignas(64) Wide {
        char bytes[64];
    };
    Wide* w = new Wide[3];
    EXPECT_EQ(reinterpret_cast<uintptr_t>(w) % 64, 0u);
    delete[] w;
    Wide* one = new Wide;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(one) % 64, 0u);
    delete one;
}

// Replays files through a fuzz target's LLVMFuzzerTestOneInput: every
// regular file named, and every regular file in each folder named (in name
// order; a file whose name starts with a dot, such as the `.keep` that holds
// an empty folder in git, is no input). Exits 0 when every input ran to its
// end; 1 when a path named is neither a file nor a folder, an input cannot
// be read, or nothing at all was replayed (a renamed corpus replays
// nothing, which is no pass). A crash or a sanitizer report ends the
// program as it would end the fuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

bool replay(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A copy of exactly the input's size, so that a read past it is seen.
    std::vector<uint8_t> exact(bytes);
    LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    size_t ran = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        const std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p, ec)) {
            std::vector<std::filesystem::path> files;
            for (const auto& e : std::filesystem::directory_iterator(p, ec))
                if (e.is_regular_file() && e.path().filename().string().rfind('.', 0) != 0)
                    files.push_back(e.path());
            std::sort(files.begin(), files.end());
            for (const auto& f : files) {
                ok = replay(f) && ok;
                ++ran;
            }
        } else if (std::filesystem::is_regular_file(p, ec)) {
            ok = replay(p) && ok;
            ++ran;
        } else {
            std::fprintf(stderr, "no file or folder %s\n", p.c_str());
            ok = false;
        }
    }
    std::fprintf(stderr, "%zu inputs replayed\n", ran);
    if (ran == 0) {
        std::fprintf(stderr, "nothing to replay\n");
        return 1;
    }
    return ok ? 0 : 1;
}

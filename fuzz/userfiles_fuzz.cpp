// Fuzz target: the files a user names, each read by the command that reads
// it, in process against the simulator. Byte 0 of the input picks the
// command; the rest is the file's content (the key file, the controller
// firmware package, an enclosure or a drive image, a certificate chain, a
// certificate subject file, the enhanced-snapdump debug file, the foreign
// configuration's key file). The simulator's state stays read between
// inputs while no command changes it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "sim/fixtures/Systems.h"

namespace {

// {F} stands for the file the fuzzer wrote, {O} for a file the command may
// write.
const char* const kCommands[] = {
    "/c0 set security file={F}",
    "/c0 download file={F} noverchk",
    "verify file={F}",
    "show file={F}",
    "/c0/e252 download file={F} mode=5 chunksize=4096 bufferid=2",
    "/c0/e252/s1 download file={F} mode=7 chunksize=256",
    "/c0 import security spdm slotgroup=1 slot=2 file={F}",
    "/c0 export security spdm slotgroup=1 slot=2 subject={F} file={O}",
    "/c0 set snapdump faultcode=0x1f debugfile={F}",
    "/c0/fall show file={F}",
    "/c0/fall import preview file={F}",
};
constexpr size_t kCommandCount = sizeof kCommands / sizeof kCommands[0];

std::string expand(std::string s, const std::string& in, const std::string& out)
{
    for (size_t at; (at = s.find("{F}")) != std::string::npos;)
        s.replace(at, 3, in);
    for (size_t at; (at = s.find("{O}")) != std::string::npos;)
        s.replace(at, 3, out);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::silenceOutput();
    qvfuzz::startTool();
    // The default system's RAID controller alone: every command here names
    // it, and discovery then has one controller to find.
    qvsim::Json system = qvsim::buildDefaultSystem();
    system["controllers"].erase(1);
    qvfuzz::installState("userfiles-state.json", system);
    qvfuzz::holdState();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string in = qvfuzz::workFile("input.bin");
    const std::string out = qvfuzz::workFile("output.bin");
    if (!qvfuzz::writeFile(in, data + 1, size - 1))
        return 0;
    qvfuzz::runCommand(expand(kCommands[data[0] % kCommandCount], in, out));
    return 0;
}

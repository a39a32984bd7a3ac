// Fuzz target: a controller that answers garbage. One command of a table of
// commands of every family runs in process against the simulator, and the
// fuzzer's bytes stand in for one returned buffer of one firmware command it
// sends. Input: byte 0 picks the command, byte 1 the firmware command of the
// run (its place in the run's order), byte 2 the returned buffer of that
// command (among those it reads); the rest are the buffer's bytes, exactly
// as many as the controller transferred. Every other answer is the
// simulated firmware's own.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "sim/fw/FwCommand.h"
#include "sim/fw/Registry.h"
#include "sim/model/Systems.h"
#include "sim/mpi/ReplyOverride.h"

namespace {

// The commands, by family: controller, drives, virtual drives, enclosures,
// configuration, foreign configuration, energy pack, events, patrol read and
// consistency check, phys, security, maintenance.
const char* const kCommands[] = {
    "/c0 show",
    "/c0 show all",
    "/call show",
    "/c0/eall/sall show all",
    "/c0/e252/s0 show all",
    "/c0/dall show",
    "/c0/vall show all",
    "/c0/v0 show all",
    "/c0/eall show all",
    "/c0/fall show all",
    "/c0/ep show all",
    "/c0 show events type=latest=3",
    "/c0 show pr",
    "/c0 show cc",
    "/c0 show rebuildrate",
    "/c0/pall show",
    "/c0 show securitykey keyid",
    "/c0 add vd r1 drives=252:6,7",
    "/c0/v1 set wrcache=wt",
    "/c0/e252/s6 add hotspare",
    "/c0/e252/s0 start locate",
    "/c0/v1 start cc",
    "/c0 set rebuildrate=50",
    "/c0/v1 del",
    "/c0 show snapdump",
    "/c0 show personality",
    "/c0/e252/s0 show smart",
    "/c0/e252 show phyerrorcounters",
};
constexpr size_t kCommandCount = sizeof kCommands / sizeof kCommands[0];

struct Answer {
    uint32_t request = 0;  // which firmware command of the run
    uint32_t buffer = 0;   // which of its returned buffers
    const uint8_t* data = nullptr;
    size_t size = 0;
    uint32_t seen = 0;     // firmware commands of the run so far
};
Answer gAnswer;

// The simulated firmware answers; the chosen command's chosen returned
// buffer then holds the fuzzer's bytes instead.
bool answer(qvsim::FwCommand& cmd)
{
    qvsim::executeFirmwareCommand(qvsim::firmwareRegistry(), cmd);
    if (gAnswer.seen++ != gAnswer.request)
        return true;
    std::vector<uint32_t> reads;
    for (uint32_t k = 2; k <= cmd.buffers().size(); ++k)
        if (cmd.wantsRead(k))
            reads.push_back(k);
    if (reads.empty())
        return true;
    const uint32_t k = reads[gAnswer.buffer % reads.size()];
    qvsim::FwBuffer& b = cmd.buffers()[k - 1];
    std::memset(b.data, 0, b.length);
    b.transferred = 0;
    cmd.putRaw(k, gAnswer.data, static_cast<uint32_t>(gAnswer.size));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::silenceOutput();
    qvfuzz::startTool();
    qvfuzz::installState("controller-state.json", qvsim::buildDefaultSystem());
    qvsim::setReplyOverride(answer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    gAnswer.request = data[1];
    gAnswer.buffer = data[2];
    gAnswer.data = data + 3;
    gAnswer.size = size - 3;
    gAnswer.seen = 0;
    qvfuzz::resetState();
    qvfuzz::runCommand(std::string(kCommands[data[0] % kCommandCount]));
    return 0;
}

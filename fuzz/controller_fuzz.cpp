// Fuzz target: a controller that answers garbage. One command of a table of
// commands of every family runs in process against the simulator, and the
// fuzzer's bytes stand in for one answer of the run: a returned buffer of a
// firmware command, or the data a drive, an enclosure or an expander returns
// to a pass-through request. Input: byte 0 picks the command; byte 2 below
// 0x80 picks a firmware command's returned buffer (among those it reads)
// and byte 1 that firmware command (its place in the run's order); byte 2
// from 0x80 picks a pass-through answer instead, of SCSI IO (low two bits
// 0), encapsulated NVMe (1), SMP (2) or any of them (3), and byte 1 which of
// them (its place among those of the run). The rest are the answer's bytes:
// a firmware buffer's bytes exactly as many as the controller transferred,
// a pass-through answer's as many as the host's buffer holds. Every other
// answer is the simulated system's own.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "sim/fw/FwCommand.h"
#include "sim/fw/Registry.h"
#include "sim/fixtures/Systems.h"
#include "sim/mpi/ReplyOverride.h"
#include "wire/Mpi3.h"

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
    "/c0/e252/s6 show all",
    "/c0/e252/s10 show all",
    "/c0/e252/s6 show smart",
    "/c0/e252 show all",
};
constexpr size_t kCommandCount = sizeof kCommands / sizeof kCommands[0];

struct Answer {
    uint32_t request = 0;  // which firmware command or pass-through answer
    uint32_t buffer = 0;   // which of the firmware command's returned buffers
    bool data = false;     // a pass-through answer, not a firmware buffer
    uint8_t function = 0;  // its MPI function; 0 any
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    uint32_t seen = 0;     // firmware commands, or pass-through answers, so far
};
Answer gAnswer;

// The simulated firmware answers; the chosen command's chosen returned
// buffer then holds the fuzzer's bytes instead.
bool answer(qvsim::FwCommand& cmd)
{
    qvsim::executeFirmwareCommand(qvsim::firmwareRegistry(), cmd);
    if (gAnswer.data || gAnswer.seen++ != gAnswer.request)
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
    cmd.putRaw(k, gAnswer.bytes, static_cast<uint32_t>(gAnswer.size));
    return true;
}

// The device answered; the chosen pass-through answer is the fuzzer's bytes
// instead.
void answerData(uint8_t function, std::vector<uint8_t>& data)
{
    if (!gAnswer.data || (gAnswer.function && gAnswer.function != function) || gAnswer.seen++ != gAnswer.request)
        return;
    data.assign(gAnswer.bytes, gAnswer.bytes + gAnswer.size);
}

const uint8_t kDataFunctions[] = {MPI3_FUNCTION_SCSI_IO, MPI3_FUNCTION_NVME_ENCAPSULATED,
                                  MPI3_FUNCTION_SMP_PASSTHROUGH, 0};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::silenceOutput();
    qvfuzz::startTool();
    qvfuzz::installState("controller-state.json", qvsim::buildDefaultSystem());
    // Each command starts from the system held in memory; one that changes
    // nothing keeps it read for the next.
    qvfuzz::keepStateInMemory();
    qvfuzz::holdState();
    qvsim::setReplyOverride(answer);
    qvsim::setDataOverride(answerData);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    gAnswer.request = data[1];
    gAnswer.buffer = data[2];
    gAnswer.data = data[2] >= 0x80;
    gAnswer.function = kDataFunctions[data[2] & 3];
    gAnswer.bytes = data + 3;
    gAnswer.size = size - 3;
    gAnswer.seen = 0;
    qvfuzz::runCommand(std::string(kCommands[data[0] % kCommandCount]));
    return 0;
}

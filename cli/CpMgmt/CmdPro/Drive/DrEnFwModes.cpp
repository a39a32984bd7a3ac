// The firmware download modes table.
#include "cli/CpMgmt/CmdPro/Drive/DrEnFwModes.h"

namespace {

const FwDownloadMode kModes[] = {
    // code, typed, WRITE BUFFER mode, transfer, prepare, activatenow refused, complete needs it, fallback
    {FW_MODE_7, "7", 0x07, FwTransfer::Chunks, FwPrepareAt::BeforeLastChunk, false, false, 16401},
    {FW_MODE_5, "5", 0x05, FwTransfer::WholeFile, FwPrepareAt::BeforeTransfer, true, false, 16400},
    {FW_MODE_E, "E", 0x0E, FwTransfer::Chunks, FwPrepareAt::BeforeActivation, false, true, 16397},
    {FW_MODE_F, "F", 0x0F, FwTransfer::NoData, FwPrepareAt::BeforeTransfer, true, false, 16399},
};
static_assert(sizeof kModes / sizeof kModes[0] == FW_DOWNLOAD_MODE_COUNT, "one row per mode");

} // namespace

const FwDownloadMode* fwDownloadMode(U8 code)
{
    for (const FwDownloadMode& m : kModes)
        if (m.code == code)
            return &m;
    return nullptr;
}

const FwDownloadMode& fwDownloadModeRow(unsigned i)
{
    return kModes[i < FW_DOWNLOAD_MODE_COUNT ? i : 0];
}

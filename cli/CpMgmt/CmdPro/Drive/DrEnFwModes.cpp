// The firmware download modes table.
#include "cli/CpMgmt/CmdPro/Drive/DrEnFwModes.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"

namespace {

const FwDownloadMode kModes[] = {
    // code, typed, WRITE BUFFER mode, transfer, prepare, activatenow refused, complete needs it, fallback
    {FW_MODE_7, "7", 0x07, FwTransfer::Chunks, FwPrepareAt::BeforeLastChunk, false, false, CLI_MODE_7_PD_FW_DOWNLOAD_FAIL},
    {FW_MODE_5, "5", 0x05, FwTransfer::WholeFile, FwPrepareAt::BeforeTransfer, true, false, CLI_MODE_5_PD_FW_DOWNLOAD_FAIL},
    {FW_MODE_E, "E", 0x0E, FwTransfer::Chunks, FwPrepareAt::BeforeActivation, false, true, CLI_MODE_E_PD_FW_DOWNLOAD_FAIL},
    {FW_MODE_F, "F", 0x0F, FwTransfer::NoData, FwPrepareAt::BeforeTransfer, true, false, CLI_MODE_F_PD_FW_DOWNLOAD_FAIL},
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

// Locating the SMART switches in mode pages and IDENTIFY DEVICE data.
#include "cli/CpMgmt/CmdPro/Drive/DrvSmartPage.h"
#include "wire/ByteOrder.h"

namespace {

constexpr size_t kModeHeader6 = 4;

U16 ataWord(const U8* id, unsigned word)
{
    return wire::loadLe16(id + word * 2);
}

} // namespace

int modePageOffset(const U8* answer, size_t len)
{
    if (!answer || len < kModeHeader6)
        return -1;
    const size_t at = kModeHeader6 + answer[3];
    if (at + 3 > len)
        return -1;
    return static_cast<int>(at);
}

bool controlPageSelftestSeconds(const U8* answer, size_t len, U32* seconds)
{
    const int at = modePageOffset(answer, len);
    if (at < 0 || static_cast<size_t>(at) + 12 > len || answer[at + 1] < 10)
        return false;
    *seconds = wire::loadBe16(answer + at + 10);
    return true;
}

U32 controlPageSelftestSeconds(const U8* answer, size_t len)
{
    U32 seconds = 0;
    return controlPageSelftestSeconds(answer, len, &seconds) ? seconds : 0;
}

bool ataSmartEnabled(const U8* id)
{
    if (!id)
        return false;
    const U16 w82 = ataWord(id, 82), w83 = ataWord(id, 83), w85 = ataWord(id, 85), w87 = ataWord(id, 87);
    return (w83 & 0xC000) == 0x4000 && (w82 & 1) && (w87 & 0xC000) == 0x4000 && (w85 & 1);
}

// Helpers of the controller-settings families.
#include "libmods/DataManager/CtrlSettingsSupport.h"

#include <cstring>

#include "libmods/DataManager/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// Answers capability and limit questions from two parallel records of the manager: the populated
// copy says whether a field is reported, the static copy holds its value. Each helper first calls
// getZrCtrlInfo and reads the records only if that succeeds. fieldBits cuts a bit group out of
// either record, so the same field description serves for both.
U32 fieldBits(const void* record, const StaticField& f)
{
    U32 word = 0;
    std::memcpy(&word, static_cast<const U8*>(record) + f.offset, sizeof word);
    // A shift by 32 is undefined for a 32-bit value, so full width has its own mask; width 3 gives
    // 7.
    const U32 mask = f.width >= 32 ? 0xFFFFFFFFu : ((1u << f.width) - 1u);
    return (word >> f.shift) & mask;
}

// Enhanced scheduling: bit 31 of the word at byte 128.
const StaticField kEnhancedScheduling = {"isEnhancedSchedulingSupported", 128, 31, 1};

} // namespace

int staticFieldFlag(CtrlDataManager& mgr, const StaticField& field, bool* answer)
{
    DEBUG_LOG(3, "CtrlDataManager::%s Entering\n", field.name);
    const int status = mgr.getZrCtrlInfo(false);
    // An unreported field leaves *answer as it was while the status is still 0, so callers set
    // their default first.
    if (status == 0 && answer && fieldBits(mgr.m_zrPopulatedStaticCtrlInfo_.get(), field) != 0)
        *answer = fieldBits(mgr.m_zrStaticCtrlInfo_.get(), field) != 0;
    DEBUG_LOG(3, "CtrlDataManager::%s Exiting retCode:%d\n", field.name, status);
    return status;
}

int staticFieldU16(CtrlDataManager& mgr, const char* name, U16 offset, U16* answer)
{
    DEBUG_LOG(3, "CtrlDataManager::%s Entering\n", name);
    const int status = mgr.getZrCtrlInfo(false);
    if (status == 0 && answer) {
        U16 pop = 0, cur = 0;
        std::memcpy(&pop, reinterpret_cast<const U8*>(mgr.m_zrPopulatedStaticCtrlInfo_.get()) + offset, 2);
        std::memcpy(&cur, reinterpret_cast<const U8*>(mgr.m_zrStaticCtrlInfo_.get()) + offset, 2);
        if (pop != 0)
            *answer = cur;
    }
    DEBUG_LOG(3, "CtrlDataManager::%s Exiting retCode:%d\n", name, status);
    return status;
}

U32 driveBitmapBytes(CtrlDataManager& mgr)
{
    if (mgr.getZrCtrlInfo(false) != 0 || !mgr.m_zrPopulatedStaticCtrlInfo_->maxPersistentId)
        return 8;
    // Widened before adding 1, so that the largest 32-bit id does not wrap to 0.
    const U64 ids = static_cast<U64>(mgr.m_zrStaticCtrlInfo_->maxPersistentId) + 1;
    // For a highest id of 255 there are 256 ids: 8 words, plus one, times 4 gives 36 bytes.
    const U64 bytes = ((ids + 31) / 32 + 1) * 4;
    return bytes < 8 ? 8 : static_cast<U32>(bytes);
}

bool enhancedSchedulingSupported(CtrlDataManager& mgr)
{
    // This default is the answer when the load fails or the field is not reported.
    bool enhanced = false;
    staticFieldFlag(mgr, kEnhancedScheduling, &enhanced);
    return enhanced;
}

int cachedCtrlRef(CtrlDataManager& mgr, U32* ref)
{
    const int status = mgr.getZrCtrlInfo(false);
    if (status == 0 && ref)
        *ref = mgr.m_zrStaticCtrlInfo_->ref.ref;
    return status;
}

tm* localCalendarTime(time_t* instant)
{
    return instant ? std::localtime(instant) : nullptr;
}

// The drive's unit status as one text (the units' statuses, or "Various"
// when they differ) and whether the drive has more than one unit.
#include <string>

#include "libmods/DataManager/DataStore/PdDataZfi.h"

namespace {

const char* const kLunStatusTexts[] = {"Unknown", "Unusable", "Missing", "Good",    "Bad",
                                       "Rebuild", "Replace",  "Offline", "Failed", "Online"};

}  // namespace

std::string PdDataZfi::getLUNStatus(U16 lunStatus)
{
    return lunStatus < sizeof kLunStatusTexts / sizeof kLunStatusTexts[0] ? kLunStatusTexts[lunStatus] : "Unknown";
}

int PdDataZfi::getShortLUNStatus(std::string* lunStatusStr, U8* lunStatus)
{
    int status = getZrPdInfo(kPdAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    if (!zrPdAUInfoArray_ || !zrPdAUInfoPopulatedArray_) {
        if (lunStatusStr)
            *lunStatusStr = "Unknown";
        if (lunStatus)
            *lunStatus = 255;
        return 0;
    }
    const U16 n = unitWalkCount();
    bool any = false, differ = false;
    U8 first = 0, previous = 0;
    for (U16 i = 0; i < n; ++i) {
        if (unitTwinAt(i)->auStatus == 0)
            continue;
        const U8 s = static_cast<U8>(unitAt(i)->auStatus);
        if (!any)
            first = s;
        else if (s != previous)
            differ = true;
        previous = s;
        any = true;
    }
    if (!any)
        return 0;
    if (lunStatusStr)
        *lunStatusStr = differ ? "Various" : getLUNStatus(first);
    if (lunStatus)
        *lunStatus = differ ? 255 : first;
    return 0;
}

int PdDataZfi::isDriveMultiLUN(bool* multiLun)
{
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status == 0 && multiLun)
        *multiLun = zrPdDynamicInfoPopulatedPtr_->auCount != 0 && zrPdDynamicInfoPtr_->auCount > 1;
    return status;
}

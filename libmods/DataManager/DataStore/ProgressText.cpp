// Texts of the progress rows.
#include "libmods/DataManager/DataStore/ProgressText.h"

#include <cstdio>

// Turns a 16-bit progress word, with 65535 as complete, into a whole percentage and an estimate of
// the time left. Both functions work from their arguments alone and keep no state.
std::string progressPercentText(U16 progress)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(progress) * 100 / 65535);
    return text;
}

std::string remainingTimeText(U16 progress, U32 elapsedSecs)
{
    // Nothing done yet: the time left cannot be told from the time spent.
    if (progress == 0)
        return "-";
    // The estimate assumes a constant rate: 600 seconds spent at progress 13107 is p = 20, so 600
    // / 20 * 80 = 2400 seconds are left, shown as "40 Minutes".
    const float p = 100.0f * static_cast<float>(progress) / 65535.0f;
    const float left = static_cast<float>(elapsedSecs) / p * (100.0f - p);
    // The limit is tested on the float, because converting a value beyond the int range is
    // undefined.
    const int estimate = left >= 2147483647.0f ? 2147483647 : static_cast<int>(left);
    char text[64];
    if (estimate <= 59) {
        std::snprintf(text, sizeof text, "%d Seconds", estimate);
        return text;
    }
    const int m = estimate / 60;
    if (m <= 59)
        std::snprintf(text, sizeof text, "%d Minutes", m);
    else if (m <= 1439)
        std::snprintf(text, sizeof text, "%d Hours %d Minutes", m / 60, m % 60);
    else
        std::snprintf(text, sizeof text, "%d Days %d Hours %d Minutes", m / 1440, (m % 1440) / 60, (m % 1440) % 60);
    return text;
}

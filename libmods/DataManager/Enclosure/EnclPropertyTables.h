// Texts of the enclosure properties block: enclosure type, subtype and
// location, receptacle location, and the SES connector type names.
#pragma once

#include <cstddef>

#include "libmods/KelUtil/Types.h"

// One code and its text.
struct EnclCodeText {
    U8 code;
    const char* text;
};

constexpr size_t ENCL_TYPE_TEXT_COUNT = 3;
extern const EnclCodeText kEnclTypeTexts[ENCL_TYPE_TEXT_COUNT];         // else "Unknown"
constexpr size_t ENCL_SUBTYPE_TEXT_COUNT = 7;
extern const EnclCodeText kEnclSubtypeTexts[ENCL_SUBTYPE_TEXT_COUNT];   // else "Unknown"; 1 has none
constexpr size_t ENCL_LOCATION_TEXT_COUNT = 3;
extern const EnclCodeText kEnclLocationTexts[ENCL_LOCATION_TEXT_COUNT]; // else "Unknown"
constexpr size_t RECEPTACLE_LOCATION_TEXT_COUNT = 4;
extern const EnclCodeText kReceptacleLocationTexts[RECEPTACLE_LOCATION_TEXT_COUNT];  // else "Unknown"
constexpr size_t CONNECTOR_TYPE_TEXT_COUNT = 20;
extern const EnclCodeText kConnectorTypeTexts[CONNECTOR_TYPE_TEXT_COUNT];  // else "0x%x(Unknown)"

// The text of `code` in a table, or `fallback`.
template <size_t N>
const char* enclCodeText(const EnclCodeText (&rows)[N], U8 code, const char* fallback)
{
    for (const EnclCodeText& r : rows)
        if (r.code == code)
            return r.text;
    return fallback;
}

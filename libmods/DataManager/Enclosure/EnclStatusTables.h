// The tables of the enclosure element status output: the sections in their
// fixed order, the SES element status texts, and the condition bits of
// voltage sensors and power supplies in the order they are tested.
#pragma once

#include <cstddef>

#include "libmods/KelUtil/Types.h"
#include "libmods/DataManager/Enclosure/SesPages.h"

// One section of the output: section key, SES element type, row key.
struct EnclStatusSection {
    const char* key;
    U8 type;
    const char* rowKey;
};
constexpr size_t ENCL_STATUS_SECTION_COUNT = 9;
extern const EnclStatusSection kEnclStatusSections[ENCL_STATUS_SECTION_COUNT];

// Element status code (bits 3-0 of byte 0) -> text; codes 9-15 "Unknown".
constexpr size_t ENCL_ELEMENT_STATUS_COUNT = 16;
extern const char* const kEnclElementStatusTexts[ENCL_ELEMENT_STATUS_COUNT];

// One condition bit: status element byte, bit, the "State" text.
struct EnclCondition {
    U8 byte;
    U8 bit;
    const char* text;
};
constexpr size_t ENCL_VOLTAGE_CONDITION_COUNT = 4;
extern const EnclCondition kEnclVoltageConditions[ENCL_VOLTAGE_CONDITION_COUNT];
constexpr size_t ENCL_POWER_SUPPLY_CONDITION_COUNT = 7;
extern const EnclCondition kEnclPowerSupplyConditions[ENCL_POWER_SUPPLY_CONDITION_COUNT];

// Element types whose entries the status page fills, in fill order.
constexpr size_t ENCL_FILLED_TYPE_COUNT = 10;
extern const U8 kEnclFilledTypes[ENCL_FILLED_TYPE_COUNT];

// The text of a cooling element's ACTUAL SPEED CODE, or null for a code
// that adds no "Fan Speed".
const char* enclFanSpeedText(U8 code);

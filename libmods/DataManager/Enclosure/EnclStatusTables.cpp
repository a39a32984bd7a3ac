// Rows of the enclosure element status output (SES-3 element status codes
// and element-specific bits).
#include "libmods/DataManager/Enclosure/EnclStatusTables.h"

const EnclStatusSection kEnclStatusSections[ENCL_STATUS_SECTION_COUNT] = {
    {"Voltage Sensor Info", SES_ELMT_VOLTAGE_SENSOR, "Voltage Sensor"},
    {"Power Supply Info", SES_ELMT_POWER_SUPPLY, "Power Supply"},
    {"Fan Info", SES_ELMT_COOLING, "Fan"},
    {"Temperature Sensor Info", SES_ELMT_TEMPERATURE_SENSOR, "Temperature Sensor"},
    {"Chassis Info", SES_ELMT_ENCLOSURE, "Chassis"},
    {"Door Lock Info", SES_ELMT_DOOR_LOCK, "Door Lock"},
    {"Alarm Info", SES_ELMT_AUDIBLE_ALARM, "Alarm "},  // the row key keeps its blank
    {"SES Ctrl Elec Info", SES_ELMT_SES_CONTROLLER_ELECTRONICS, "SES Ctrl Elec"},
    {"SCC Ctrl Elec Info", SES_ELMT_SCC_CONTROLLER_ELECTRONICS, "SCC Ctrl Elec"},
};

const char* const kEnclElementStatusTexts[ENCL_ELEMENT_STATUS_COUNT] = {
    "Unsupported", "OK",      "Critical", "Non Critical", "Unrecoverable", "Missing", "Unknown", "Not Available",
    "No access allowed", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown",
};

// Byte 1: bit 1 CRIT OVER, bit 0 CRIT UNDER, bit 3 WARN OVER, bit 2 WARN UNDER.
const EnclCondition kEnclVoltageConditions[ENCL_VOLTAGE_CONDITION_COUNT] = {
    {1, 1, "Crit Over"},
    {1, 0, "Crit Under"},
    {1, 3, "Warn Over"},
    {1, 2, "Warn Under"},
};

// Byte 3: bit 0 DC FAIL, bit 1 AC FAIL, bit 4 OFF, bit 3 OVERTMP FAIL; byte 2:
// bit 1 DC OVER CURRENT, bit 2 DC UNDER VOLTAGE, bit 3 DC OVER VOLTAGE.
const EnclCondition kEnclPowerSupplyConditions[ENCL_POWER_SUPPLY_CONDITION_COUNT] = {
    {3, 0, "DC Failed"},
    {3, 1, "AC Failed"},
    {3, 4, "Device is Off"},
    {3, 3, "Over Temperature Failed"},
    {2, 1, "DC Over Current"},
    {2, 2, "DC Under Voltage"},
    {2, 3, "DC Over Voltage"},
};

const U8 kEnclFilledTypes[ENCL_FILLED_TYPE_COUNT] = {
    SES_ELMT_POWER_SUPPLY,     SES_ELMT_COOLING,        SES_ELMT_TEMPERATURE_SENSOR,
    SES_ELMT_VOLTAGE_SENSOR,   SES_ELMT_ENCLOSURE,      SES_ELMT_DOOR_LOCK,
    SES_ELMT_AUDIBLE_ALARM,    SES_ELMT_SES_CONTROLLER_ELECTRONICS,
    SES_ELMT_SCC_CONTROLLER_ELECTRONICS, SES_ELMT_SAS_CONNECTOR,
};

const char* enclFanSpeedText(U8 code)
{
    switch (code) {
    case 1:
        return "Low Speed";
    case 4:
        return "Medium Speed";
    case 7:
        return "High Speed";
    default:
        return nullptr;
    }
}

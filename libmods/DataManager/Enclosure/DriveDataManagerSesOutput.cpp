// The enclosure element status output: one table per SES element type
// (SES-3 element status codes and element-specific fields).
#include <cstdio>

#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/Enclosure/EnclStatusTables.h"
#include "wire/ByteOrder.h"

namespace {

// The text of the last condition set, in table order; null when none is.
template <size_t N>
const char* lastCondition(const U8* element, const EnclCondition (&rows)[N])
{
    const char* text = nullptr;
    for (const EnclCondition& c : rows)
        if (element[c.byte] & (1u << c.bit))
            text = c.text;
    return text;
}

// The members of a row after its index, by element type.
void fillRow(U8 type, const ENCL_STATUS_ENTRY& e, json::Object& row)
{
    const U8* b = e.element;
    switch (type) {
    case SES_ELMT_VOLTAGE_SENSOR: {
        if (const char* s = lastCondition(b, kEnclVoltageConditions))
            row["State"] = json::String(s);
        DriveDataManager::populateEnclElementStatus(static_cast<int>(e.status), row);
        // VOLTAGE: signed 16 bits, big-endian, in 10 mV.
        const int mv = static_cast<S16>(wire::loadBe16(b + 2)) * 10;
        char text[16];
        std::snprintf(text, sizeof text, "%d", mv);
        row["Voltage (mV)"] = json::String(text);
        return;
    }
    case SES_ELMT_POWER_SUPPLY:
        if (const char* s = lastCondition(b, kEnclPowerSupplyConditions))
            row["State"] = json::String(s);
        break;
    case SES_ELMT_COOLING:
        if (const char* s = enclFanSpeedText(b[3] & 0x07))
            row["Fan Speed"] = json::String(s);
        break;
    case SES_ELMT_TEMPERATURE_SENSOR:
        // TEMPERATURE is degrees Celsius + 20; 0 is reserved (no reading).
        if (b[2] != 0)
            row["Temperature(C)"] = json::Number(static_cast<int64_t>(b[2]) - 20, json::SignedReading);
        break;
    default:
        break;
    }
    DriveDataManager::populateEnclElementStatus(static_cast<int>(e.status), row);
}

} // namespace

void DriveDataManager::populateEnclElementStatus(int status, json::Object& objEnclStatus)
{
    const size_t code = static_cast<size_t>(status) & 0x0F;
    objEnclStatus["Status"] = json::String(kEnclElementStatusTexts[code]);
}

int DriveDataManager::populateEnclStatus(const _ENCL_STATUS_EX_T* enclStatus, json::Object& objEnclStatus)
{
    for (const EnclStatusSection& sec : kEnclStatusSections) {
        const U32 count = enclStatus->count[sec.type - 1];
        if (count == 0)
            continue;
        json::Array rows;
        for (U32 i = 0; i < count; ++i) {
            json::Object row;
            row[sec.rowKey] = json::Number(static_cast<int64_t>(i));
            const int index = enclStatusEntryIndex(*enclStatus, sec.type, i);
            const ENCL_STATUS_ENTRY none = {{0, 0, 0, 0}, 0};
            fillRow(sec.type, index >= 0 ? enclStatus->entry[index] : none, row);
            rows.Insert(row);
        }
        objEnclStatus[sec.key] = rows;
    }
    return 0;
}

// The row-table engine of the controller show sections: a row names its
// key (a format whose %s is a vocabulary word), the record and place of
// its value, how the value is shown and when the row is written. A
// section is a table of such rows walked in order (key order is output
// order); rows whose value is composed elsewhere are written by the
// section's own named overrides.
#pragma once

#include <string>

#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"

class CtrlDataManager;

// The cached record a row reads, each with its populated copy.
enum class ShowRecord : U8 {
    StaticInfo,   // ZR8_CTRL_STATIC_INFO
    DynamicInfo,  // ZR8_CTRL_DYNAMIC_INFO
    Properties,   // ZR8_CTRL_PROPERTIES
};

// The vocabulary word that fills the key's %s.
// JbodPd and PdJbod fill a key with two %s, in that order.
enum class ShowWord : U8 { None, Vd, Pd, Jbod, HotSpare, JbodPd, PdJbod };

// A place in a record: a whole 1-, 2- or 4-byte field, or bits [bit,
// bit + bits) of such a word.
struct ShowField {
    U16 offset;
    U8 bytes;
    U8 bit;
    U8 bits;
};

// When a row is written.
enum class ShowGate : U8 {
    Always,
    Populated,       // the value's field is non-zero in the populated copy
    CapabilityBoth,  // the gate field is set in both the value and the populated copy
    BothSet,         // the value's field is non-zero in both copies (a "Yes" only row)
};

// How a value is shown.
enum class ShowKind : U8 {
    Number,  // a number leaf
    YesNo,   // "Yes" when non-zero
    NoYes,   // "No" when non-zero (a "not supported" or "disable" bit)
    Enum,    // the text of the value in the row's table, else its default
             // (no default: the row is not written)
    Both,    // "Yes" when non-zero in both the value and the populated copy
    Present,       // "Present" when non-zero in both copies, else "Absent"
    ReportedOrZero,  // the value as a number when supplied, else the number 0
    OnOff,     // "On" when non-zero
    Composed,  // the row's compose function writes the member
};

// One value of an enumeration.
struct ShowEnumText {
    U32 value;
    const char* text;
};

struct ShowRow {
    const char* key;
    ShowWord word;
    ShowRecord record;
    ShowField field;
    ShowKind kind;
    ShowGate gate;
    ShowRecord gateRecord;           // CapabilityBoth only
    ShowField gateField;
    const ShowEnumText* enumTexts;   // Enum only
    U8 enumCount;
    const char* enumDefault;
    // Composed only: writes the member `key` for the value.
    void (*compose)(U32 value, const std::string& key, json::Object& obj) = nullptr;
};

// The key of a row: its format with the word of the current vocabulary.
std::string showRowKey(const ShowRow& row);
// Writes the row into obj when its gate holds; the records of dm must be
// loaded (getZrCtrlInfo). Answers whether it was written.
bool writeShowRow(const CtrlDataManager& dm, const ShowRow& row, json::Object& obj);
// The field's value in the value copy (populated false) or the populated copy.
U32 showFieldValue(const CtrlDataManager& dm, ShowRecord record, const ShowField& field, bool populated);

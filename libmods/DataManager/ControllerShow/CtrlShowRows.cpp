// The row-table engine of the controller show sections.
#include "libmods/DataManager/ControllerShow/CtrlShowRows.h"

#include <cstdio>

#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "wire/RecordField.h"

namespace {

// Takes the word from the global resource table if it is set, else from the shared instance, and
// falls back to the built-in English word if neither exists.
const char* wordOf(ShowWord w)
{
    const Resource* r = gResStr ? gResStr : Resource::getInstance();
    switch (w) {
    case ShowWord::Vd:
        return r ? r->STR_VD_OBJ : "VD";
    case ShowWord::Pd:
        return r ? r->STR_PD_OBJ : "PD";
    case ShowWord::Jbod:
        return r ? r->STR_JBOD_OBJ : "JBOD";
    case ShowWord::HotSpare:
        return r ? r->STR_OBJ_HOTSPARE : "HotSpare";
    case ShowWord::None:
    case ShowWord::JbodPd:
    case ShowWord::PdJbod:
        break;
    }
    // Reached for no word and for the two-word values. The key formatter deals with those itself
    // and asks here only for single words.
    return "";
}

// Hands out a borrowed pointer, still owned by the data manager and null when that copy has not
// been loaded. A record that is neither of the two tested ones is the dynamic information.
const void* recordOf(const CtrlDataManager& dm, ShowRecord record, bool populated)
{
    if (record == ShowRecord::Properties)
        return populated ? static_cast<const void*>(dm.m_zrPopualtedCtrlProperties_.get())
                         : static_cast<const void*>(dm.m_zrCtrlProperties_.get());
    if (record == ShowRecord::StaticInfo)
        return populated ? static_cast<const void*>(dm.m_zrPopulatedStaticCtrlInfo_.get())
                         : static_cast<const void*>(dm.m_zrStaticCtrlInfo_.get());
    return populated ? static_cast<const void*>(dm.m_zrPopulatedDynamicCtrlInfo_.get())
                     : static_cast<const void*>(dm.m_zrDynamicCtrlInfo_.get());
}

} // namespace

// Without a word the key is returned untouched, so "Rebuild Rate(%)" may hold a bare percent sign.
// With a word the key is a printf format: it needs one %s, or two for the paired words, and a
// literal percent would have to be doubled. With the built-in words, "SmartPoll - %s %ss" becomes
// "SmartPoll - JBOD PDs".
std::string showRowKey(const ShowRow& row)
{
    if (row.word == ShowWord::None)
        return row.key;
    // A longer key would be cut to 199 characters.
    char buf[200];
    if (row.word == ShowWord::JbodPd)
        std::snprintf(buf, sizeof buf, row.key, wordOf(ShowWord::Jbod), wordOf(ShowWord::Pd));
    else if (row.word == ShowWord::PdJbod)
        std::snprintf(buf, sizeof buf, row.key, wordOf(ShowWord::Pd), wordOf(ShowWord::Jbod));
    else
        std::snprintf(buf, sizeof buf, row.key, wordOf(row.word));
    return buf;
}

U32 showFieldValue(const CtrlDataManager& dm, ShowRecord record, const ShowField& field, bool populated)
{
    const void* rec = recordOf(dm, record, populated);
    // An absent record reads as 0, which closes the populated gate instead of causing a crash.
    if (!rec)
        return 0;
    return recordFieldGet(rec, field.offset, field.bytes, field.bit, field.bits);
}

// Tests the gate first, then formats the key and stores the value. Besides a closed gate, an
// enumeration value with no text and a composed row with no function also answer false and leave
// the object unchanged.
bool writeShowRow(const CtrlDataManager& dm, const ShowRow& row, json::Object& obj)
{
    switch (row.gate) {
    case ShowGate::Always:
        break;
    case ShowGate::Populated:
        if (showFieldValue(dm, row.record, row.field, true) == 0)
            return false;
        break;
    case ShowGate::BothSet:
        if (showFieldValue(dm, row.record, row.field, false) == 0 ||
            showFieldValue(dm, row.record, row.field, true) == 0)
            return false;
        break;
    // The gate has its own record and field, so a capability in one record can control a value
    // kept in another.
    case ShowGate::CapabilityBoth:
        if (showFieldValue(dm, row.gateRecord, row.gateField, false) == 0 ||
            showFieldValue(dm, row.gateRecord, row.gateField, true) == 0)
            return false;
        break;
    }
    const U32 v = showFieldValue(dm, row.record, row.field, false);
    const std::string key = showRowKey(row);
    switch (row.kind) {
    case ShowKind::Number:
        // Widening to 64 bits keeps large values positive: 0xFFFFFFFF is written as 4294967295.
        obj[key] = json::Number(static_cast<int64_t>(v));
        break;
    case ShowKind::YesNo:
        obj[key] = json::String(v ? "Yes" : "No");
        break;
    case ShowKind::NoYes:
        obj[key] = json::String(v ? "No" : "Yes");
        break;
    case ShowKind::Enum: {
        const char* text = row.enumDefault;
        // The loop does not stop at a match, so if a value were listed twice the later text would
        // win.
        for (U8 i = 0; i < row.enumCount; ++i)
            if (row.enumTexts[i].value == v)
                text = row.enumTexts[i].text;
        if (!text)
            return false;
        obj[key] = json::String(text);
        break;
    }
    case ShowKind::Both:
        // Unlike a gate on both copies, this still writes the key, with "No", when either copy is
        // 0.
        obj[key] = json::String(v && showFieldValue(dm, row.record, row.field, true) ? "Yes" : "No");
        break;
    case ShowKind::Present:
        obj[key] = json::String(v && showFieldValue(dm, row.record, row.field, true) ? "Present" : "Absent");
        break;
    case ShowKind::OnOff:
        obj[key] = json::String(v ? "On" : "Off");
        break;
    case ShowKind::Composed:
        if (!row.compose)
            return false;
        row.compose(v, key, obj);
        break;
    case ShowKind::ReportedOrZero:
        // Shows 0 for an unreported value, which takes effect only under a gate that lets such a
        // row through.
        obj[key] = json::Number(static_cast<int64_t>(showFieldValue(dm, row.record, row.field, true) ? v : 0));
        break;
    }
    return true;
}

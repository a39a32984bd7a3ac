// CtrlDataManager: the controller properties that differ from their factory
// defaults, as up to five tables of {"Ctrl Prop", "Current Value", "Default
// Value"} rows, walked from the row tables of CtrlCompareRows.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/DataManager/Controller/CtrlCompareRows.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "wire/RecordField.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"

namespace {

using cmp::Kind;
using cmp::Row;
using cmp::Words;

constexpr size_t kNameBytes = sizeof(ZR8_CTRL_PROPERTIES::name);
const char kSsdDiskDefault[] = "Disk's Default";

U32 bits(U32 v, U8 shift, U8 width)
{
    // Shifting a 32-bit value by 32 is undefined, hence the separate full mask. For example,
    // bits(0xB4, 4, 3) shifts to 0xB and keeps 3.
    const U32 mask = width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u);
    return (v >> shift) & mask;
}

const char* word(const char* w, const char* fallback) { return w ? w : fallback; }

// The row's label is a format string, and `words` names the object words it takes and their order.
// The two must agree in the row table, because snprintf cannot check the arguments. A label
// without words is returned as it stands, so a percent sign in it is not interpreted.
std::string label(const Row& r)
{
    const char* pd = gResStr ? word(gResStr->STR_PD_OBJ, "PD") : "PD";
    const char* jbod = gResStr ? word(gResStr->STR_JBOD_OBJ, "JBOD") : "JBOD";
    const char* hs = gResStr ? word(gResStr->STR_OBJ_HOTSPARE, "HotSpare") : "HotSpare";
    char buf[100];
    switch (r.words) {
    case Words::Pd:
        std::snprintf(buf, sizeof buf, r.label, pd);
        break;
    case Words::Jbod:
        std::snprintf(buf, sizeof buf, r.label, jbod);
        break;
    case Words::HotSpare:
        std::snprintf(buf, sizeof buf, r.label, hs);
        break;
    case Words::JbodPd:
        std::snprintf(buf, sizeof buf, r.label, jbod, pd);
        break;
    case Words::PdJbod:
        std::snprintf(buf, sizeof buf, r.label, pd, jbod);
        break;
    case Words::None:
    default:
        return r.label;
    }
    return buf;
}

// A value text; a text with a "%s" takes the JBOD word.
std::string valueText(const char* t)
{
    if (!t)
        return "";
    if (!std::strstr(t, "%s"))
        return t;
    char buf[100];
    std::snprintf(buf, sizeof buf, t, gResStr ? word(gResStr->STR_JBOD_OBJ, "JBOD") : "JBOD");
    return buf;
}

// Strip-size code n: 512 bytes for 0, else 2^(n-1) KiB in the size units.
std::string stripText(U32 code, U8 baseUnits)
{
    if (code == 0)
        return "512Bytes";
    // Code 64 shifts by 63, the furthest a 64-bit value allows. Code 7 gives 1 << 6, which is 64
    // KiB.
    if (code > 64)
        return "-";
    char buf[100];
    std::memset(buf, 0, sizeof buf);
    ConvertSizetoUnits(1ull << (code - 1), buf, baseUnits);
    return buf;
}

// The text of one column's value of a row.
std::string columnText(const Row& r, U32 field, const U8* record, bool defaultColumn, U8 baseUnits)
{
    // Tries the special value first, then the text table, then the row's `other` text, and last
    // the plain number. Strip sizes and names bypass this order.
    switch (r.kind) {
    case Kind::Strip:
        return stripText(field, baseUnits);
    case Kind::Name: {
        // The name is taken from the record itself, so `field` plays no part for this kind.
        char out[50];
        std::memset(out, 0, sizeof out);
        handleUT8CharArray(reinterpret_cast<const char*>(record + r.offset), kNameBytes, out, 0);
        return out;
    }
    default:
        break;
    }
    // Only the shown bits are turned into text, though the comparison used the whole group. Two
    // differing values can therefore show the same text.
    const U32 v = r.showWidth ? bits(field, r.showShift, r.showWidth) : field;
    if (r.hasSpecial && v == r.specialValue)
        return r.specialText;
    const char* const* texts = defaultColumn && r.defaultTexts ? r.defaultTexts : r.texts;
    // The count bounds both text tables, so a row's defaultTexts needs at least as many entries as
    // its texts.
    if (texts && v < r.count)
        return valueText(texts[v]);
    if (r.other)
        return r.other;
    return std::to_string(v);
}

// The compared bit group of a row in one copy.
U32 fieldOf(const Row& r, const U8* record, U16 base)
{
    // A group as wide as its field is passed as 0 bits: with one byte, a width of 8 becomes 0 and
    // a width of 3 stays 3.
    return recordFieldGet(record, static_cast<U16>(base + r.offset), r.bytes, r.shift, r.width >= 8 * r.bytes ? 0 : r.width);
}

// True when a row is reported and differs from its default.
bool differs(const Row& r, const U8* cur, const U8* pop, const U8* def, U16 base)
{
    if (r.kind == Kind::Name) {
        // The first byte of the populated copy stands for the whole name. `base` is not added, as
        // names are not part of the policy groups.
        if (pop[r.offset] == 0)
            return false;
        return std::strncmp(reinterpret_cast<const char*>(cur + r.offset), reinterpret_cast<const char*>(def + r.offset),
                            kNameBytes) != 0;
    }
    // A field that is not populated is not reported, even if its current and default values
    // differ.
    if (fieldOf(r, pop, base) == 0)
        return false;
    return fieldOf(r, cur, base) != fieldOf(r, def, base);
}

} // namespace

int CtrlDataManager::compDefaultCtrlProps(json::Object& ctrlProp)
{
    DEBUG_LOG(3, "CtrlDataManager::getDefaultCtrlProps Entering");
    const int status = getZrCtrlProp();
    if (status != 0)
        return status;
    // The result of the query below is not checked, so 1 remains in use if nothing is written.
    U8 baseUnits = 1;
    getSupportedSizeBaseUnits(&baseUnits);
    const U8* cur = reinterpret_cast<const U8*>(m_zrCtrlProperties_.get());
    const U8* pop = reinterpret_cast<const U8*>(m_zrPopualtedCtrlProperties_.get());
    const U8* def = reinterpret_cast<const U8*>(m_zrFactoryDefaultProperties_.get());
    json::Object objStat;

    // Walks rows into an array; a row of kind Number uses the number form.
    auto walk = [&](const Row* rows, size_t n, U16 base, bool ssd, json::Array& arr) {
        for (size_t i = 0; i < n; ++i) {
            const Row& r = rows[i];
            if (!differs(r, cur, pop, def, base))
                continue;
            const U32 c = fieldOf(r, cur, base), d = fieldOf(r, def, base);
            std::string ct = columnText(r, c, cur, false, baseUnits);
            std::string dt = columnText(r, d, def, true, baseUnits);
            // The test goes by row index, so it holds only for kPolicyRows, and
            // kPolicyDiskCacheRow must follow any reordering of that table. The default column
            // keeps its own text.
            if (ssd && i == cmp::kPolicyDiskCacheRow && c == 0)
                ct = kSsdDiskDefault;
            formCompareOpStat(r.kind == Kind::Number, objStat, label(r), c, d, ct, dt, false);
            arr.Insert(objStat);
        }
    };

    json::Array diffPropArr, diffPdFailArr;
    walk(cmp::kControllerRows, cmp::kControllerRowCount, 0, false, diffPropArr);
    // Empty tables are left out, so a controller still at its defaults adds no key to ctrlProp.
    if (!diffPropArr.Empty())
        ctrlProp["Controller properties"] = diffPropArr;
    walk(cmp::kDriveFailureRows, cmp::kDriveFailureRowCount, 0, false, diffPdFailArr);
    if (!diffPdFailArr.Empty())
        ctrlProp["Drive Failure event options"] = diffPdFailArr;

    struct Group {
        const char* name;
        const char* table;
        U16 offset;
        const ZR8_CTRL_PROPERTIES::ldDefault_t& dflt;
    };
    const ZR8_CTRL_PROPERTIES* d = m_zrFactoryDefaultProperties_.get();
    // The offsets are written by hand and must match the places of the three groups in
    // ZR8_CTRL_PROPERTIES, 16 bytes apart. The walk reads through the offset; `dflt` serves the
    // log line only.
    const Group groups[3] = {{"ldDefaultHDD", "HDD Policies", 44, d->ldDefaultHDD},
                             {"ldDefaultSSD", "SSD Policies", 60, d->ldDefaultSSD},
                             {"ldDefaultNVMe", "NVMe Policies", 76, d->ldDefaultNVMe}};
    for (const Group& g : groups) {
        DEBUG_LOG(3, "CtrlDataManager::getDefaultCtrlProps %s strip=%d dskCac=%d cachepol=%d ", g.name,
                  g.dflt.stripSize, g.dflt.diskCachePolicy, g.dflt.cachePolicy);
        json::Array arr;
        // The same rows serve all three groups, with the offset as base. The value 60 also marks
        // the SSD group here, so a change of that offset has to be made in both places.
        walk(cmp::kPolicyRows, cmp::kPolicyRowCount, g.offset, g.offset == 60, arr);
        if (!arr.Empty())
            ctrlProp[g.table] = arr;
    }
    DEBUG_LOG(3, "CtrlDataManager::compDefaultCtrlProps Exiting retCode=%d", 0);
    return 0;
}

// The rows of the comparison of controller properties with their factory
// defaults: one row per property of ZR8_CTRL_PROPERTIES that is compared,
// with its label, its field (byte offset, width, bit group), its kind and
// the texts of its values. The walker (CtrlDataManagerCompare.cpp) reads
// them; nothing here reads a record.
#pragma once

#include <cstddef>

#include "libmods/KelUtil/Types.h"

namespace cmp {

// N: a number shown as decimal text; F: one bit with two texts; C: a choice
// among texts; Name: the controller name; Strip: a strip-size code.
enum class Kind : U8 { Number, Flag, Choice, Name, Strip };

// Vocabulary words a label takes, in argument order.
enum class Words : U8 { None, Pd, Jbod, HotSpare, JbodPd, PdJbod };

struct Row {
    const char* label;
    Words words;
    U16 offset;     // byte offset in the record (of the group, for policy rows)
    U8 bytes;       // bytes read little-endian at offset (1, 2 or 4)
    U8 shift;       // the bit group compared: width bits from shift
    U8 width;
    Kind kind;
    // The bit group whose value names the text (width 0: the compared one).
    U8 showShift;
    U8 showWidth;
    // Texts by value (value < count), the text of any other value (null:
    // the decimal text), and one special value with its own text.
    const char* const* texts;
    U8 count;
    const char* other;
    bool hasSpecial;
    U32 specialValue;
    const char* specialText;
    // The default column's texts when they differ (null: the same texts).
    const char* const* defaultTexts;
};

// The table "Controller properties" (rows 1 to 58).
extern const Row kControllerRows[];
extern const size_t kControllerRowCount;
// The table "Drive Failure event options" (rows 59 to 61).
extern const Row kDriveFailureRows[];
extern const size_t kDriveFailureRowCount;
// The six policy rows, offsets within a 16-byte default block.
extern const Row kPolicyRows[];
extern const size_t kPolicyRowCount;
// Index of the drive write-cache row among the policy rows.
constexpr size_t kPolicyDiskCacheRow = 1;

} // namespace cmp

// One test of a help capability copy: which copy of which record, and the
// field or bit read from it (a test holds when the value is non-zero).
#pragma once

#include "libmods/KelUtil/Types.h"

class HelpCp;

namespace help_caps {

enum class Copy : U8 {
    None,        // no test
    PropPop,     // controller properties, populated copy
    PropMod,     // controller properties, modifiable copy
    PropValue,   // controller properties, value copy
    Static,      // static information, set in both the populated and the value copy
    StaticValue, // static information, value copy alone
    Snapdump,    // snapdump properties, value copy
    Psec,        // platform-security information
    AutoCfgMod,  // auto-configuration properties, modifiable copy
};

typedef U32 (*Field)(const void* record);

struct Term {
    Copy copy;
    Field field;
};

enum class Join : U8 { And, Or };

// Up to three terms joined by one operator.
struct Test {
    Term a;
    Term b;
    Term c;
    Join join;
};

// Whether a term, or a test, holds for the help processor's copies.
bool holds(const HelpCp& help, const Term& term);
bool holds(const HelpCp& help, const Test& test);

} // namespace help_caps

// Field readers of the copies, for the tables.
#define HC_PROP(expr) [](const void* r) -> U32 { return static_cast<const ZR8_CTRL_PROPERTIES*>(r)->expr; }
#define HC_FLAG(bit) [](const void* r) -> U32 { return static_cast<const ZR8_CTRL_PROPERTIES*>(r)->OnOffProperties.flags.bit(); }
#define HC_STAT(expr) [](const void* r) -> U32 { return static_cast<const ZR8_CTRL_STATIC_INFO*>(r)->expr; }
#define HC_OPS(bit) HC_STAT(adapterOperations.bit())
#define HC_SNAP(bit) [](const void* r) -> U32 { return static_cast<const ZR8_SNAPDUMP_PROPERTIES*>(r)->capabilities.bit(); }
#define HC_PSEC(bit) [](const void* r) -> U32 { return static_cast<const ZR8_CTRL_PSEC_INFO*>(r)->capabilities.bit(); }
#define HC_ACFG(field) [](const void* r) -> U32 { return static_cast<const ZR8_AUTOCFG_PROPERTIES*>(r)->field; }

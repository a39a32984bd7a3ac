// Fixed tables of the expander diagnostics: the chip families by component
// id, the product names, the configuration page names, the flash region
// type names and the link rate names.
#pragma once

#include "libmods/KelUtil/Types.h"

namespace expander {

// Component ids of each family (bits 16-31 of the id register).
extern const U32 kTavrinIds[4];
extern const U32 kKoraxIds[12];
extern const U32 kKoraxGen35Ids[6];

// One product name by component id and revision.
struct ExpanderDevice {
    U32 componentId;
    U32 revision;
    const char* name;
};
constexpr U32 EXPANDER_DEVICE_ROWS = 12;
extern const ExpanderDevice sExpanderDeviceTable[EXPANDER_DEVICE_ROWS];
// The product name of (id, revision), null when no row matches.
const char* expanderProductName(U32 componentId, U32 revision);

// {id, name} pairs ended by a row without name.
struct ConstString {
    U32 type;
    const char* name;
};
constexpr U32 EXPANDER_CONFIG_PAGE_ROWS = 100;  // 99 pages and the end row
extern const ConstString sExpanderConfigPages[EXPANDER_CONFIG_PAGE_ROWS];
// The name of the first row of `table` whose id is `type`, else `fallback`.
const char* getConstSting(const ConstString* table, U32 type, const char* fallback);

// Name of a flash region type ("Unknown" past the table).
const char* koriGetRegionTypeAsString(U32 regionType);
// Name of a link rate code ("Unknown" for any other code).
const char* korGetHardwareLinkRate(U32 rate);

} // namespace expander

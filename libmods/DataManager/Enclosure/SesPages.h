// The SES-3 Configuration (page code 1) and Enclosure Status (page code 2)
// diagnostic pages as the drive data manager holds them: the held
// Configuration page with the offsets worked out from it, and the status
// summary of one enclosure (a count per element type and one entry per
// element).
#pragma once

#include <cstddef>

#include "libmods/KelUtil/Types.h"
#include "wire/SesPages.h"

// SES diagnostic page codes.
constexpr U8 SES_DPO_CONFIG_DP = ses::PAGE_CONFIGURATION;
constexpr U8 SES_DPO_STS_DP = ses::PAGE_ENCLOSURE_STATUS;

// Bytes of the Configuration page held.
constexpr U16 SES_CONFIG_PAGE_BYTES = 1008;
// Allocation length of the Enclosure Status page at the least.
constexpr U16 SES_STATUS_PAGE_MIN_BYTES = 2048;

// SES element type codes (ENCL_ELEM_TYPE).
enum ENCL_ELEM_TYPE : U8 {
    SES_ELMT_DEVICE = 1,
    SES_ELMT_POWER_SUPPLY = 2,
    SES_ELMT_COOLING = 3,
    SES_ELMT_TEMPERATURE_SENSOR = 4,
    SES_ELMT_DOOR_LOCK = 5,
    SES_ELMT_AUDIBLE_ALARM = 6,
    SES_ELMT_SES_CONTROLLER_ELECTRONICS = 7,
    SES_ELMT_SCC_CONTROLLER_ELECTRONICS = 8,
    SES_ELMT_NONVOLATILE_CACHE = 9,
    SES_ELMT_INVALID_OPERATION_REASON = 10,
    SES_ELMT_UNINTERRUPTABLE_POWER_SUPPLY = 11,
    SES_ELMT_DISPLAY = 12,
    SES_ELMT_KEY_PAD_ENTRY = 13,
    SES_ELMT_ENCLOSURE = 14,
    SES_ELMT_SCSI_TRANSCEIVER_PORT = 15,
    SES_ELMT_LANGUAGE = 16,
    SES_ELMT_COMMUNICATION_PORT = 17,
    SES_ELMT_VOLTAGE_SENSOR = 18,
    SES_ELMT_CURRENT_SENSOR = 19,
    SES_ELMT_SCSI_TARGET_PORT = 20,
    SES_ELMT_SCSI_INITIATOR_PORT = 21,
    SES_ELMT_SIMPLE_SUB_ENCLOSURE = 22,
    SES_ELMT_ARRAY_DEVICE = 23,
    SES_ELMT_SAS_EXPANDER = 24,
    SES_ELMT_SAS_CONNECTOR = 25,
};
// Element types counted in the status summary: codes 1 to 25.
constexpr U8 SES_ELMT_TYPE_COUNT = 25;

// The held Configuration page.
struct _ENCL_CONFIG_T {
    U32 size;                      // not used
    U32 typeDsrptHdrOffset;        // bytes of the enclosure descriptor list; headers at page byte this + 8
    U32 typeDsrptHdrLen;           // 4 x the primary subenclosure's number of type descriptor headers
    U32 typeDsrptTxtLen;           // sum of the primary subenclosure's type descriptor text lengths
    U32 totalElemTypeCnt;          // type descriptor headers of all subenclosures
    U8 page[SES_CONFIG_PAGE_BYTES];  // the page as received (SES byte order)
};

// One element of the status summary: its 4-byte status element as read,
// then its ELEMENT STATUS CODE.
struct ENCL_STATUS_ENTRY {
    U8 element[4];  // 0
    U32 status;     // 4: bits 3-0 of element[0]
};
static_assert(sizeof(ENCL_STATUS_ENTRY) == 8, "status entry");

// Entries one status summary holds.
constexpr U16 ENCL_STATUS_MAX_ENTRIES = 239;

// The status summary of one enclosure. Element i of type t is entry (sum of
// the counts of types 1 to t - 1) + i; an entry past the table is neither
// written nor read.
struct _ENCL_STATUS_EX_T {
    U32 size;                               // allocation length computed for the status page
    U8 count[SES_ELMT_TYPE_COUNT];          // count[t - 1]: possible elements of type t
    U8 pad[3];
    ENCL_STATUS_ENTRY entry[ENCL_STATUS_MAX_ENTRIES];
};
static_assert(sizeof(_ENCL_STATUS_EX_T) <= 2048, "the status summary fits the caller's 2,048 bytes");
static_assert(offsetof(_ENCL_STATUS_EX_T, entry) == 32, "entries after the counts");

// Index of element i of type t in the summary's entry table, or -1 when it
// lies past the table (or t is not a counted type).
int enclStatusEntryIndex(const _ENCL_STATUS_EX_T& st, U8 type, U32 i);

// The SAS expanders behind a controller as the drive data manager's
// topology walk records them, and the visit list of the walk.
#pragma once

#include "libmods/KelUtil/Types.h"

// Entries of each expander table and of the visit list.
constexpr U16 EXPANDER_MAP_MAX_ENTRIES = 128;
// Phys of one expander the walk examines.
constexpr U16 EXPANDER_MAX_PHYS = 128;

// One SAS expander behind the controller.
struct SAS_ADDRESS_ENCLID_MAP {
    U64 sasAddr;              // SAS address of the expander
    U64 enclLogID;            // enclosure logical identifier of REPORT GENERAL, host order
    U16 enclSesId;            // persistent id of the enclosure's SES device (enclosure map only)
    U16 enclId;               // persistent id of the enclosure (enclosure map only)
    U16 numPhys;              // NUMBER OF PHYS of REPORT GENERAL
    U16 IOUnitPortNum;        // controller IO unit port through which it was reached
    U16 offsetToArrayHeader;  // its phy list in the topology buffer
    U8 zoningEnabled;         // ZONING ENABLED of REPORT GENERAL
};

// One visit-list entry, keyed by SAS address and IO unit port.
struct EXPANDER_VISITED_T {
    U64 sasAddrVisited;
    U8 phyVisited[EXPANDER_MAX_PHYS];  // 1: that phy record examined
    U32 visitedFlag;                   // 1: the expander was registered a second time
    U16 IOUnitPortNum;
};

// SMP REPORT GENERAL response as the walk reads it (SAS-2, raw byte order).
constexpr U32 SMP_REPORT_GENERAL_RESPONSE_BYTES = 80;
struct _SMP_RESPONSE_REPORT_GENERAL_T {
    U8 bytes[SMP_REPORT_GENERAL_RESPONSE_BYTES];  // 9 NUMBER OF PHYS, 12-19 logical id (BE), 36 bit 0 zoning
};

// SMP REPORT PHY ERROR LOG response (SAS-2, raw byte order): bytes 12-27 the
// four counters, big-endian.
constexpr U32 SMP_REPORT_PHY_ERROR_LOG_RESPONSE_BYTES = 32;
struct _SMP_RESPONSE_REPORT_PHY_ERROR_LOG_T {
    U8 bytes[SMP_REPORT_PHY_ERROR_LOG_RESPONSE_BYTES];
};

// SMP responses of the phy and route tables, each as received (SAS byte
// order; multi-byte fields are read big-endian at their SAS offsets).
struct _SMP_DISCOVER_RESPONSE {
    U8 bytes[120];
};
struct _SMP_REPORT_EDFB_SETTINGS_RESPONSE {
    U8 bytes[104];
};
struct _SMP_REPORT_GENERAL_RESPONSE {
    U8 bytes[72];
};
struct _SMP_REPORT_EXP_ROUTE_TABLE_LIST_RESPONSE {
    U8 bytes[1024];
};

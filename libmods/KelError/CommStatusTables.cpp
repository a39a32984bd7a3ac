// Texts of the library statuses that mean the driver could not be reached
// or the library itself refused the command, and of the operating-system
// error numbers a failed driver call reports.
#include "libmods/KelError/StatusTables.h"

#include <cstring>

// Turns status codes, error numbers and offsets into texts by walking plain arrays from the top.
// Each array in these tables ends with a row of 0 and an empty text, and that row is what stops
// the searches and the row counts. A search returns null for a value it does not find, so the
// caller can tell an unknown code from a text. The returned pointers lead into the tables and must
// not be freed.
const char* lookupErrorDescription(const ERROR_CODE_TO_DESCRIPTION_MAPS* table, int code)
{
    for (const ERROR_CODE_TO_DESCRIPTION_MAPS* row = table; row && row->description; ++row) {
        // Both parts are needed: a row for code 0 with a real text is an ordinary row. Without
        // this check, looking up 0 would return the empty text of the end row instead of null.
        if (row->enumValue == 0 && row->description[0] == '\0')
            break;
        // The first match wins, so a second row with the same code would never be seen.
        if (row->enumValue == code)
            return row->description;
    }
    return nullptr;
}

// Finds a name only for the exact offset at which a row starts. With rows at 0 and 4, offset 2
// gives null.
const char* lookupVarName(const OFFSET_VARNAME_MAPS* table, U32 offset)
{
    for (const OFFSET_VARNAME_MAPS* row = table; row && row->varname; ++row) {
        // Offset 0 can be a real first variable, so only the empty name marks the end.
        if (row->offset == 0 && row->varname[0] == '\0')
            break;
        if (row->offset == offset)
            return row->varname;
    }
    return nullptr;
}

// Counts the rows before the end row: 2 for linux_comm_error_maps and 4 for linux_os_error_maps.
// The table must not be null and must have its end row, since nothing else stops the loop.
unsigned errorTableRows(const ERROR_CODE_TO_DESCRIPTION_MAPS* table)
{
    unsigned n = 0;
    while (!(table[n].enumValue == 0 && table[n].description[0] == '\0'))
        ++n;
    return n;
}

// The same count for name tables, with the same demands on the table.
unsigned varNameTableRows(const OFFSET_VARNAME_MAPS* table)
{
    unsigned n = 0;
    while (!(table[n].offset == 0 && table[n].varname[0] == '\0'))
        ++n;
    return n;
}

// New rows go before the closing row; anything after it is not reached.
const ERROR_CODE_TO_DESCRIPTION_MAPS linux_comm_error_maps[] = {
    {0x1041, "Linux IOCTL Failed"},
    {0x1042, "Get driver handle failed"},
    {0, ""},
};

// These are Linux errno values as positive numbers, so a negated value such as -11 finds nothing.
// Looking up 14 passes the row for 11 and returns "Bad address"; 15 runs to the end row and gives
// null.
const ERROR_CODE_TO_DESCRIPTION_MAPS linux_os_error_maps[] = {
    {11, "Try again"},
    {14, "Bad address"},
    {16, "Device or resource busy"},
    {61, "No data available"},
    {0, ""},
};

// The rows are not in numeric order: 0x10000017 stands before 0x10000013, and 0x10000036 after
// 0x1000003D. The search from top to bottom copes with that, a binary search would not. Some
// numbers in the range have no row, such as 0x1000003F, and give null. The text of 0x10000003
// holds the marker [STR_CTRL_OBJ], which the look-up returns as it stands.
const ERROR_CODE_TO_DESCRIPTION_MAPS zl8internal_status_maps[] = {
    {0x10000001, "Initialization failed"},
    {0x10000002, "Initialization not completed."},
    {0x10000003, "Incorrect [STR_CTRL_OBJ] ID"},
    {0x10000004, "Invalid command type"},
    {0x10000005, "Invalid command"},
    {0x10000006, "Null pointer"},
    {0x10000007, "Null library command paramter"},
    {0x10000008, "Mutex initialize failed"},
    {0x10000009, "Invalid data buffer length"},
    {0x1000000A, "Invalid input parameter"},
    {0x1000000B, "Insufficient buffer"},
    {0x1000000C, "Memory allocation failed"},
    {0x1000000D, "Memory free failed"},
    {0x1000000E, "AEN Registration limit has reached"},
    {0x1000000F, "Component image validation failed"},
    {0x10000010, "Unknown Reply Type"},
    {0x10000011, "Acquire Mutex Failed"},
    {0x10000012, "Release Mutex Failed"},
    {0x10000017, "AEN Callback function is invalid"},
    {0x10000013, "Data buffer count is zero"},
    {0x10000014, "Invalid data buffer elements"},
    {0x10000019, "Unsupported MPI Message"},
    {0x1000001A, "Device not found"},
    {0x1000001B, "Destroy mutex failed"},
    {0x1000001C, "NVDATA Image Validation Failed"},
    {0x1000001D, "Failed to get boot device info. Partition may not exist. "},
    {0x1000001E, "Invalid AEN registration Id. "},
    {0x1000001F, "AEN unregistration failed. "},
    {0x10000020, "Lib Command Parameters not set. "},
    {0x10000021, "The direction set is not supported for this command. "},
    {0x10000022, "Invalid Sequence number "},
    {0x10000023, "PEL print string map table is not ready. "},
    {0x10000024, "Not a PLDM FW image. "},
    {0x10000025, "PLDM FW image validation failed. "},
    {0x10000026, "PLDM FW header checksum validation failed. "},
    {0x10000027, "PLDM Device Record not found. "},
    {0x10000028, "Due to FMC version mismatch, FMC is not be updated. "},
    {0x10000029, "Component Image Download failed because Incoming FMC's DeviceKeyBasis uses CDI and active FMC's DeviceKeyBasis uses DI or vice versa."},
    {0x1000002A, "Invalid data buffer flag."},
    {0x1000002B, "Component Image checksum validation failed."},
    {0x1000002C, "Failed to get IOC Change count."},
    {0x1000002D, "Controller reset is unsupported."},
    {0x1000002E, "The requested operation cannot be performed because the data buffer count is invalid."},
    {0x1000002F, "The requested operation cannot be performed because the controller is not recoverable."},
    {0x10000030, "The requested operation cannot be performed because a hardware or controller firmware reset is in progress."},
    {0x10000031, "The requested operation cannot be performed because the controller firmware is in a fault state."},
    {0x10030001, "The controller is not supported."},
    {0x10030002, "An unknown controller error has occurred."},
    {0x10030005, "The set factory default operation has failed."},
    {0x10000032, "The requested operation cannot be performed because updating the command timeout value has failed."},
    {0x10000033, "The requested operation cannot be performed because updating the event print string table has failed."},
    {0x10000034, "The requested operation cannot be performed because updating the IOC Facts has failed."},
    {0x10000035, "Base part number not found in the PSOC Image component."},
    {0x10000037, "Validation failed due to an unknown component image found in the firmware package."},
    {0x10000038, "Failed to read PSOC info from the current firmware."},
    {0x10000039, "Failed to read PNP ID from the current firmware."},
    {0x1000003A, "PLDM Image PNP ID validation failed."},
    {0x1000003B, "FMC Image is not found in the input FW package."},
    {0x1000003C, "The required component image is not found in the input FW package."},
    {0x1000003D, "PSOC image is present in current firmware and in the input firmware package but PNP ID validation failed."},
    {0x10000036, "Image PNP ID validation failed."},
    {0x1000003E, "Host Diagnostic Buffer Type is not supported"},
    {0x10000040, "The requested operation cannot be performed because the host keeps the state of the controller read-only; nothing was changed."},
    {0, ""},
};


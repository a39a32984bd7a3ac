// Field names of the firmware records by byte offset, used to name the field
// that the controller reported as an invalid parameter.
#include "libmods/KelError/StatusTables.h"

// Tables here share one layout: byte offset, then field name, closed by a row with an empty name.
// Offset 0 cannot mark the end, because it is also the offset of a real first field such as
// "Info". A scan must therefore stop on the empty name, and a table without that row would let it
// run past the array.
const OFFSET_VARNAME_MAPS zr8_api_header_offset_name[] = {
    {0, "Info"},
    {2, "Reserved"},
    {4, "AvailableSizeInBytes"},
    {0, ""},
};

// Four fields two bytes apart fill offsets 0 to 7. That is why the tables that begin with an
// ArrayHeader at 0 place their array at offset 8.
const OFFSET_VARNAME_MAPS zr8_array_header_offset_name[] = {
    {0, "Info"},
    {2, "AvailableNumberOfElements"},
    {4, "NumberOfArrayElements"},
    {6, "SizeOfEachElementInBytes"},
    {0, ""},
};

const OFFSET_VARNAME_MAPS zr8_ref_ctrl_offset_name[] = {
    {0, "Reserved"},
    {2, "SeqNum"},
    {0, ""},
};

const OFFSET_VARNAME_MAPS zr8_ref_dev_offset_name[] = {
    {0, "PersistentId"},
    {2, "SeqNum"},
    {0, ""},
};

const OFFSET_VARNAME_MAPS zr8_ref_ld_offset_name[] = {
    {0, "Index"},
    {2, "Reserved"},
    {0, ""},
};

const OFFSET_VARNAME_MAPS zr8_ref_ctrl_func_offset_name[] = {
    {0, "CtrlFuncId"},
    {2, "SeqNum"},
    {0, ""},
};

// The array row marks where the first element begins. An offset inside a later element, or inside
// the header, has no row of its own here, so only 0 and 8 match exactly.
const OFFSET_VARNAME_MAPS zr8_ref_array_offset_name[] = {
    {0, "ArrayHeader"},
    {8, "RefArray"},
    {0, ""},
};

const OFFSET_VARNAME_MAPS zr8_pd_ref_array_offset_name[] = {
    {0, "ArrayHeader"},
    {8, "PdRefArray"},
    {0, ""},
};

const OFFSET_VARNAME_MAPS zr8_pd_ref_offset_name[] = {
    {0, "ref"},
    {4, "ns"},
    {8, "lun"},
    {0, ""},
};

// The first row is at offset 8, not 0, so bytes 0 to 7 have no name in this table. An exact search
// for offset 0 must reach the closing row and still be treated as not found, although that row's
// offset is also 0.
const OFFSET_VARNAME_MAPS zr8_zrarray_offset_name[] = {
    {8, "Ref"},
    {12, "StripSize"},
    {13, "State"},
    {14, "UserDataBlockSize"},
    {16, "SizeInBlocksPerAu"},
    {0, ""},
};

const OFFSET_VARNAME_MAPS zr8_zrarray_pd_map_offset_name[] = {
    {0, "ArrayRef"},
    {4, "PdRef"},
    {8, "EnclPersistentId"},
    {10, "Slot"},
    {12, "PdState"},
    {14, "Pad"},
    {0, ""},
};

const OFFSET_VARNAME_MAPS zr8_ld_info_offset_name[] = {
    {0, "Header"},
    {8, "Ref"},
    {12, "Pad"},
    {13, "PositionInArray"},
    {14, "UserDataBlockSize"},
    {16, "SizeInBlocks"},
    {0, ""},
};

// Each offset is where a field starts. Name covers 12 to 27, since CachePolicy follows at 28, so
// an offset such as 20 matches no row exactly. From 28 to 31 the policies take one byte each.
const OFFSET_VARNAME_MAPS zr8_ld_properties_offset_name[] = {
    {0, "Header"},
    {8, "Ref"},
    {12, "Name"},
    {28, "CachePolicy"},
    {29, "DiskCachePolicy"},
    {30, "PsPolicy"},
    {31, "NoBGI"},
    {32, "Pad"},
    {0, ""},
};

const OFFSET_VARNAME_MAPS zr8_ld_parameters_offset_name[] = {
    {0, "Header"},
    {8, "Ref"},
    {12, "PRL"},
    {13, "RLQ"},
    {14, "SRL"},
    {15, "StripSize"},
    {16, "StartBlock"},
    {24, "NumBlocks"},
    {32, "NumDrivesPerSpan"},
    {34, "SpanDepth"},
    {35, "State"},
    {36, "EncryptionType"},
    {37, "PowerSavingOptions"},
    {38, "PiType"},
    {39, "CurrentCachePolicy"},
    {40, "CurrentPSPolicy"},
    {44, "Status"},
    {48, "Characteristics"},
    {60, "Reserved"},
    {0, ""},
};

const OFFSET_VARNAME_MAPS zr8_spare_offset_name[] = {
    {8, "PdRef"},
    {12, "SpareType"},
    {14, "Pad"},
    {0, ""},
};

const OFFSET_VARNAME_MAPS zr8_spare_zrarray_map_array_offset_name[] = {
    {0, "ArrayHeader"},
    {8, "SpareMapArray"},
    {0, ""},
};

// StripSize to Pad appears three times with the same names, in blocks that start at 44, 60 and 76.
// The blocks are 16 bytes apart, and 76 + 16 = 92 is where PdDegradedMedia begins. A name alone
// does not tell which block was meant; only the offset does. Offset 26 is listed before 24, so a
// search has to compare each row and cannot rely on ascending order.
const OFFSET_VARNAME_MAPS zr8_ctrl_properties_offset_name[] = {
    {0, "Header"},
    {8, "Ref"},
    {12, "Flags"},
    {26, "SmartPollIntervalInternal"},
    {24, "SmartPollIntervalExternal"},
    {28, "RebuildRate"},
    {29, "PatrolReadRate"},
    {30, "BgiRate"},
    {31, "CcRate"},
    {32, "OceRate"},
    {33, "CoercionMode"},
    {34, "EccBucketLeakRate"},
    {36, "EccBucketSize"},
    {37, "RebuildOperatingMode"},
    {38, "SpinDownTimeInMinutes"},
    {40, "SpinupDriveCount"},
    {41, "SpinupDelay"},
    {42, "SpinupEnclDriveCount"},
    {43, "SpinupEnclDelay"},
    {44, "StripSize"},
    {45, "DiskCachePolicy"},
    {46, "CachePolicy"},
    {47, "CacheBypassIOSize"},
    {48, "CacheBypassMode"},
    {49, "Pad"},
    {60, "StripSize"},
    {61, "DiskCachePolicy"},
    {62, "CachePolicy"},
    {63, "CacheBypassIOSize"},
    {64, "CacheBypassMode"},
    {65, "Pad"},
    {76, "StripSize"},
    {77, "DiskCachePolicy"},
    {78, "CachePolicy"},
    {79, "CacheBypassIOSize"},
    {80, "CacheBypassMode"},
    {81, "Pad"},
    {92, "PdDegradedMedia"},
    {93, "BootMode"},
    {94, "Name"},
    {130, "PcieRefClkOverride"},
    {131, "PciePERSTOverride"},
    {134, "EIDRetentionInSec"},
    {142, "enableSpinDownConfiguredAtShutdown"},
    {0, ""},
};

const OFFSET_VARNAME_MAPS zr8_pr_properties_offset_name[] = {
    {0, "Header"},
    {8, "Ref"},
    {12, "Mode"},
    {13, "Options"},
    {14, "Max Concurrent PD"},
    {16, "StartTime"},
    {24, "Execution Frequency"},
    {28, "Clear Frequency"},
    {0, ""},
};

const OFFSET_VARNAME_MAPS zr8_cc_schedule_properties_offset_name[] = {
    {0, "Header"},
    {8, "Ref"},
    {12, "Mode"},
    {13, "Pad"},
    {14, "MaxVD"},
    {16, "StartTime"},
    {24, "Execution Frequency"},
    {28, "Clear Frequency"},
    {0, ""},
};

const OFFSET_VARNAME_MAPS zr8_bitmap_offset_name[] = {
    {0, "NumberOfValidBits"},
    {2, "Pad"},
    {4, "W"},
    {0, ""},
};

// Offset 12 has no row: the names go from Ref at 8 straight to PercentExpansion at 13.
const OFFSET_VARNAME_MAPS zr8_oce_offset_name[] = {
    {0, "Header"},
    {8, "Ref"},
    {13, "PercentExpansion"},
    {14, "Pad"},
    {0, ""},
};

const OFFSET_VARNAME_MAPS zr8_security_str_offset_name[] = {
    {0, "Length"},
    {2, "KeyString"},
    {0, ""},
};

const OFFSET_VARNAME_MAPS zr8_lock_key_offset_name[] = {
    {0, "LockKeyBinding"},
    {1, "IsPortable"},
    {2, "Pad"},
    {8, "Key"},
    {0, ""},
};

// The two key fields lie far apart: KeyId at 16 runs to LockKey at 528, a span of 512 bytes, and
// LockKey runs to SecretKey at 1048, a span of 520 bytes. A change to the size of an earlier field
// moves the later rows too.
const OFFSET_VARNAME_MAPS zr8_ctrl_lock_key_name[] = {
    {0, "Header"},
    {8, "Ref"},
    {16, "KeyId"},
    {528, "LockKey"},
    {1048, "SecretKey"},
    {0, ""},
};

const OFFSET_VARNAME_MAPS zr8_autocfg_parameter_offset_name[] = {
    {0, "Header"},
    {8, "Ref"},
    {12, "PrimaryAutoCfgOption"},
    {16, "SecondaryAutoCfgOption"},
    {0, ""},
};

const OFFSET_VARNAME_MAPS zr8_autocfg_imm_parameter_offset_name[] = {
    {0, "Header"},
    {8, "Ref"},
    {12, "ImmediateAutoCfgOption"},
    {0, ""},
};

// Unlike most records with a Header here, this one has no Ref at offset 8; its own fields start
// there directly.
const OFFSET_VARNAME_MAPS zr8_dpm_properties_offset_name[] = {
    {0, "Header"},
    {8, "tUnits"},
    {12, "commandType"},
    {16, "maxPD"},
    {18, "maxConcurrentPD"},
    {20, "cmdCount"},
    {22, "longCmds"},
    {24, "raFactor"},
    {26, "duration"},
    {0, ""},
};

const OFFSET_VARNAME_MAPS zr8_pd_nvme_forrmat_info_name[] = {
    {0, "NS"},
    {4, "Pad0"},
    {8, "sizeIn512Blocks"},
    {16, "configuration"},
    {17, "metadataType"},
    {0, ""},
};

const OFFSET_VARNAME_MAPS zr8_ctrl_func_properties_offset_name[] = {
    {0, "Header"},
    {8, "Ref"},
    {16, "status"},
    {20, "name"},
    {52, "First Device PersistentId"},
    {0, ""},
};


// Constant text tables of the status translation: code-to-text tables for
// library, operating-system, firmware, IOC and SCSI statuses, and the
// offset-to-field-name tables that name a rejected firmware record field.
// Every table ends with a row of code (offset) 0 and an empty text; look-ups
// scan from the first row and the first match wins.
#pragma once

#include "libmods/KelUtil/Types.h"

struct __ERROR_CODE_TO_DESCRIPTION_MAPS {
    int enumValue;
    const char* description;
};
typedef __ERROR_CODE_TO_DESCRIPTION_MAPS ERROR_CODE_TO_DESCRIPTION_MAPS;

struct __OFFSET_VARNAME_MAPS {
    U32 offset;
    const char* varname;
};
typedef __OFFSET_VARNAME_MAPS OFFSET_VARNAME_MAPS;

// The text of the first row whose code equals `code`, or null when no row has it.
const char* lookupErrorDescription(const ERROR_CODE_TO_DESCRIPTION_MAPS* table, int code);

// The name of the first row whose offset equals `offset`, or null when no row has it.
const char* lookupVarName(const OFFSET_VARNAME_MAPS* table, U32 offset);

// Number of rows before the end row.
unsigned errorTableRows(const ERROR_CODE_TO_DESCRIPTION_MAPS* table);
unsigned varNameTableRows(const OFFSET_VARNAME_MAPS* table);

// Library statuses of the driver channel and operating-system error numbers.
extern const ERROR_CODE_TO_DESCRIPTION_MAPS linux_comm_error_maps[];
extern const ERROR_CODE_TO_DESCRIPTION_MAPS linux_os_error_maps[];
// Library-internal statuses (0x10000000 to 0x1FFFFFFF).
extern const ERROR_CODE_TO_DESCRIPTION_MAPS zl8internal_status_maps[];

// Firmware extended statuses, IOC statuses, IOC log information (type 3),
// SCSI statuses and SCSI state bits.
extern const ERROR_CODE_TO_DESCRIPTION_MAPS fw_zr8_dcmd_stat_ext_maps[];
extern const ERROR_CODE_TO_DESCRIPTION_MAPS mpi3_iocstatus_maps[];
extern const ERROR_CODE_TO_DESCRIPTION_MAPS mpi3_iocloginfo_status_maps[];
extern const ERROR_CODE_TO_DESCRIPTION_MAPS mpi3_scsiStatus_maps[];
extern const ERROR_CODE_TO_DESCRIPTION_MAPS mpi3_scsiState_maps[];

// Field names of the firmware records, by byte offset.
extern const OFFSET_VARNAME_MAPS zr8_api_header_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_array_header_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_ref_ctrl_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_ref_dev_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_ref_ld_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_ref_ctrl_func_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_ref_array_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_pd_ref_array_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_pd_ref_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_zrarray_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_zrarray_pd_map_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_ld_info_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_ld_properties_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_ld_parameters_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_spare_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_spare_zrarray_map_array_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_ctrl_properties_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_pr_properties_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_cc_schedule_properties_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_bitmap_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_oce_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_security_str_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_lock_key_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_ctrl_lock_key_name[];
extern const OFFSET_VARNAME_MAPS zr8_autocfg_parameter_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_autocfg_imm_parameter_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_dpm_properties_offset_name[];
extern const OFFSET_VARNAME_MAPS zr8_pd_nvme_forrmat_info_name[];
extern const OFFSET_VARNAME_MAPS zr8_ctrl_func_properties_offset_name[];

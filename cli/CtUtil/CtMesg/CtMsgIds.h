// Named status codes and message ids used by more than one module.
#pragma once

// General results.
const int CLI_STAT_OK = 2305;
const int CLI_STAT_UNSUPPORTED_CMD = 2306;
const int CLI_STAT_MEM_ALLOC_FAIL = 2307;
const int CLI_STAT_FILE_NOT_GIVEN = 2308;
const int CLI_STAT_FILE_OPTION_MISSING = 2309;
const int CLI_STAT_FILE_READ_FAIL = 2310;
const int CLI_STAT_EMPTY_FILE = 2311;
const int CLI_STAT_CTRL_SAFE_MODE = 2312;
const int CLI_STAT_ANY_CTRL_SAFE_MODE = 2313;
const int CLI_STAT_CTRL_COMM_FAIL = 2314;
const int CLI_STAT_CONFIG_INSTANCE_FAIL = 2315;
const int CLI_STAT_CONFIG_READ_FAIL = 2316;
const int CLI_STAT_PD_DM_FAIL = 2317;
const int CLI_STAT_CTRL_INFO_FAIL = 2318;
const int CLI_STAT_NON_MODIFIABLE = 2319;
// A drive or enclosure image beyond the 24-bit offsets of WRITE BUFFER.
const int CLI_MSG_IMAGE_TOO_LARGE = 0x80030;
// The "show all" report's external key management section failed.
const int CLI_MSG_EKMS_DETAILS_FAIL = 0x80040;

// Controller firmware flash.
const int CLI_CTRL_FLSH_DNLD_WAIT = 4133;
const int CLI_CTRL_FLSH_DONE_OCR_FAIL = 4134;
const int CLI_CTRL_FLSH_DONE_OFCR_FAIL = 4135;
const int CLI_CTRL_FLSH_DONE_REQ_ACTIVATION = 4136;
const int CLI_CTRL_FLSH_DONE_ONLINE_ACTIVATION_PROG = 4137;
const int CLI_CTRL_FLSH_DONE_RESET_NEEDED = 4139;
const int CLI_CTRL_FLSH_DONE = 4140;
const int CLI_CTRL_FLSH_FAILED = 4141;
const int CLI_CTRL_FLSH_FAILED_NEED_OFFLINE = 4142;
const int CLI_CTRL_FW_DOWNGRADE = 4143;

// Snapdump copies and energy-pack texts.
const int CLI_SNAPDUMP_FILE_CREATE_FAIL = 20676;
const int CLI_SNAPDUMP_FILE_WRITE_FAIL = 20677;
const int CLI_SNAPDUMP_CHUNK_INVALID = 20678;
const int CLI_EPACK_TEMPERATURE_HIGH = 20679;

// Preserved cache, key files and events.
const int CLI_STAT_PRSV_CACHE_PRESENT = 12306;
const int CLI_STAT_KEY_FILE_NOT_FOUND = 12320;
const int CLI_CTRL_EVT_WITH_VD = 20612;

// First and last status codes of the table.
const int CLI_STAT_FIRST = 2305;
const int CLI_STAT_LAST = 20932;

// Numbered formats of the message table.
const unsigned MSGID_APP_SUCCESS = 0x0;
const unsigned MSGID_STRING = 0x1;          // "%s": prints a text unchanged
const unsigned MSGID_NEWLINE = 0x2;
const unsigned MSGID_HEX4 = 0x4;
const unsigned MSGID_CTRL_DIAG_WAIT = 0x31601;
const unsigned MSGID_MAX_VD_RANGE = 0x31602;
const unsigned MSGID_ENCL_NO_SES = 0x31603;
const unsigned MSGID_DIAG_SIZE_INVALID = 0x31604;
const unsigned MSGID_TERMLOG_FILE = 0x31605;
const unsigned MSGID_BOTH_ON = 0x31606;     // "%s and %s cannot both be turned on."
const unsigned MSGID_RECONFIG_BLOCKSIZE = 0x31640;
const unsigned MSGID_RECONFIG_METADATA = 0x31641;
const unsigned MSGID_DPM_CONCURRENCY_RANGE = 0x31642;
const unsigned MSGID_SPINUP_LIST_FAILED = 0x31643;
const unsigned MSGID_DPM_START_FAILED = 0x31644;
const unsigned MSGID_DPM_STOP_FAILED = 0x31645;
const unsigned MSGID_DPM_DELETE_FAILED = 0x31646;
const unsigned MSGID_DPM_STATUS_FAILED = 0x31647;
const unsigned MSGID_DPM_SET_FAILED = 0x31648;
const unsigned MSGID_DPM_HIST_FAILED = 0x31649;
const unsigned MSGID_DPM_LCT_FAILED = 0x3164A;
const unsigned MSGID_DPM_RA_FAILED = 0x3164B;
const unsigned MSGID_DPM_EXT_FAILED = 0x3164C;
// Platform security slots, vital product data, personality and controller
// function texts.
const unsigned MSGID_PSEC_INVALID_SLOTGROUP = 0x31680;
const unsigned MSGID_PSEC_INVALID_SLOT = 0x31681;
const unsigned MSGID_PSEC_CSR_FILE = 0x31682;
const unsigned MSGID_PSEC_CSR_WRITE = 0x31683;
const unsigned MSGID_PSEC_OPEN_FILE = 0x31684;
const unsigned MSGID_PSEC_FILE_SIZE = 0x31685;  // "File size is more than %u bytes"
const unsigned MSGID_PSEC_INVALIDATE_FORCE = 0x31686;
const unsigned MSGID_PSEC_NO_SUBJECT_FILE = 0x31687;
const unsigned MSGID_VPD_NOT_PROGRAMMED = 0x31688;
const unsigned MSGID_INVALID_PARAMETER = 0x31689;
const unsigned MSGID_FUNC_FIRST_DEVICE_RANGE = 0x3168A;
const unsigned MSGID_KEK_REKEY_FAILED = 0x3168B;
const unsigned MSGID_FUNC_PROFILE_CHANGED = 0x3168C;
const unsigned MSGID_CP_WARN_SELF_TEST = 0x37240;
const unsigned MSGID_PARSE_FAILED = 0x80001;
const unsigned MSGID_EXIT_CODE = 0x80002;
// Controller discovery that passed over driver instances.
const unsigned MSGID_DISCOVERY_FAILED = 0x80010;
const unsigned MSGID_INSTANCE_NOT_CONNECTED = 0x80011;
const unsigned MSGID_INSTANCE_NOT_BEGUN = 0x80012;
const unsigned MSGID_INSTANCE_INFO_STATUS = 0x80013;
const unsigned MSGID_INSTANCE_INFO_UNDELIVERED = 0x80014;
const unsigned MSGID_CHANGE_REFUSED_SKIPPED = 0x80015;
// A command line with more tokens than one parse holds.
const unsigned MSGID_TOO_MANY_TOKENS = 0x80016;
// Files a user names: the refusals of the one reader and writer, and a
// command that ended by an unexpected failure.
const unsigned MSGID_FILE_NOT_FOUND = 0x80050;
const unsigned MSGID_FILE_NOT_REGULAR = 0x80051;
const unsigned MSGID_FILE_TOO_LARGE = 0x80052;   // "%llu": the largest size
const unsigned MSGID_FILE_UNREADABLE = 0x80053;  // "%s": the system's reason
const unsigned MSGID_FILE_NAME_TOO_LONG = 0x80054;
const unsigned MSGID_FILE_IS_LINK = 0x80055;
const unsigned MSGID_FILE_NO_FOLDER = 0x80056;
const unsigned MSGID_FILE_CANNOT_CREATE = 0x80057;  // "%s": the system's reason
const unsigned MSGID_FILE_WRITE_FAILED = 0x80058;   // "%s": the system's reason
const unsigned MSGID_COMMAND_ABORTED = 0x80059;     // "%s": what went wrong
const unsigned MSGID_FOLDER_CANNOT_CREATE = 0x8005A;  // "%s": the system's reason
// Output files that were created but could not be written whole.
const unsigned MSGID_RTT_FILE_WRITE_FAILED = 0x8005B;
const unsigned MSGID_DIAG_FILE_WRITE_FAILED = 0x8005C;

// SCSI numbers by name (SPC-4, SBC-3, SAT-3 and the translations SAT and
// the SCSI/NVMe translation define): operation codes and the service
// actions under them, VPD pages, log pages and their page control, mode
// pages, peripheral device types and the sense triples (key, additional
// sense code and qualifier) the tool and the simulated devices use. The
// SES diagnostic pages are in wire/SesPages.h, the ATA commands ATA
// PASS-THROUGH carries in wire/AtaOps.h.
#pragma once

#include "wire/IntTypes.h"

namespace scsi {

// Operation codes (CDB byte 0).
constexpr U8 OP_TEST_UNIT_READY = 0x00;
constexpr U8 OP_REQUEST_SENSE = 0x03;
constexpr U8 OP_INQUIRY = 0x12;
constexpr U8 OP_MODE_SELECT_6 = 0x15;
constexpr U8 OP_MODE_SENSE_6 = 0x1A;
constexpr U8 OP_RECEIVE_DIAGNOSTIC_RESULTS = 0x1C;
constexpr U8 OP_SEND_DIAGNOSTIC = 0x1D;
constexpr U8 OP_READ_CAPACITY_10 = 0x25;
constexpr U8 OP_READ_10 = 0x28;
constexpr U8 OP_WRITE_BUFFER = 0x3B;
constexpr U8 OP_READ_BUFFER = 0x3C;
constexpr U8 OP_LOG_SELECT = 0x4C;
constexpr U8 OP_LOG_SENSE = 0x4D;
constexpr U8 OP_MODE_SENSE_10 = 0x5A;
constexpr U8 OP_ATA_PASS_THROUGH_16 = 0x85;
constexpr U8 OP_READ_16 = 0x88;
constexpr U8 OP_SERVICE_ACTION_IN_16 = 0x9E;
constexpr U8 OP_REPORT_LUNS = 0xA0;
constexpr U8 OP_SECURITY_PROTOCOL_IN = 0xA2;
constexpr U8 OP_MAINTENANCE_OUT = 0xA4;

// Service actions (CDB byte 1, bits 4-0).
constexpr U8 SA_MASK = 0x1F;
constexpr U8 SA_READ_CAPACITY_16 = 0x10;  // under SERVICE ACTION IN (16)
constexpr U8 SA_SET_TIMESTAMP = 0x0F;     // under MAINTENANCE OUT

// WRITE BUFFER modes (CDB byte 1, bits 4-0): download microcode and save,
// with offsets and save, with offsets, save and defer activation, and
// activate deferred microcode.
constexpr U8 WRITE_BUFFER_MODE_MASK = 0x1F;
constexpr U8 WRITE_BUFFER_DOWNLOAD_SAVE = 0x05;
constexpr U8 WRITE_BUFFER_OFFSETS_SAVE = 0x07;
constexpr U8 WRITE_BUFFER_OFFSETS_DEFER = 0x0E;
constexpr U8 WRITE_BUFFER_ACTIVATE_DEFERRED = 0x0F;

// INQUIRY: EVPD (CDB byte 1, bit 0).
constexpr U8 INQUIRY_EVPD = 0x01;
// VPD page codes (INQUIRY CDB byte 2 with EVPD).
constexpr U8 VPD_SUPPORTED_PAGES = 0x00;
constexpr U8 VPD_UNIT_SERIAL_NUMBER = 0x80;
constexpr U8 VPD_DEVICE_IDENTIFICATION = 0x83;
constexpr U8 VPD_ATA_INFORMATION = 0x89;  // SAT: the ATA device behind the translation
constexpr U8 VPD_BLOCK_DEVICE_CHARACTERISTICS = 0xB1;
constexpr U8 VPD_VENDOR_FIRMWARE = 0xC0;  // the simulated drives' firmware revision page

// Peripheral device types (INQUIRY byte 0, bits 4-0).
constexpr U8 DEVICE_DIRECT_ACCESS = 0x00;
constexpr U8 DEVICE_ENCLOSURE_SERVICES = 0x0D;
constexpr U8 DEVICE_HOST_MANAGED_ZONED = 0x14;
constexpr U8 DEVICE_NO_LOGICAL_UNIT = 0x7F;  // qualifier 3, type 1Fh: no unit at this LUN

// Log pages (LOG SENSE CDB byte 2, bits 5-0) and the page control that
// asks for cumulative values (bits 7-6 = 01b).
constexpr U8 LOG_PAGE_MASK = 0x3F;
constexpr U8 LOG_PC_CUMULATIVE = 0x40;
constexpr U8 LOG_SUPPORTED_PAGES = 0x00;
constexpr U8 LOG_WRITE_ERROR_COUNTER = 0x02;
constexpr U8 LOG_READ_ERROR_COUNTER = 0x03;
constexpr U8 LOG_VERIFY_ERROR_COUNTER = 0x05;
constexpr U8 LOG_NON_MEDIUM_ERROR = 0x06;
constexpr U8 LOG_TEMPERATURE = 0x0D;
constexpr U8 LOG_START_STOP_CYCLE_COUNTER = 0x0E;
constexpr U8 LOG_SELF_TEST_RESULTS = 0x10;
constexpr U8 LOG_BACKGROUND_SCAN_RESULTS = 0x15;  // power-on minutes (accumulated power)
constexpr U8 LOG_PROTOCOL_SPECIFIC_PORT = 0x18;
constexpr U8 LOG_INFORMATIONAL_EXCEPTIONS = 0x2F;
// LOG SELECT CDB byte 1, bit 1: parameter code reset.
constexpr U8 LOG_SELECT_PCR = 0x02;

// Mode pages (MODE SENSE CDB byte 2, bits 5-0; page control in bits 7-6).
constexpr U8 MODE_PAGE_MASK = 0x3F;
constexpr U8 MODE_PC_MASK = 0xC0;
constexpr U8 MODE_PC_CURRENT = 0x00;
constexpr U8 MODE_PC_CHANGEABLE = 0x40;
constexpr U8 MODE_PC_DEFAULT = 0x80;
constexpr U8 MODE_PC_SAVED = 0xC0;
constexpr U8 MODE_READ_WRITE_ERROR_RECOVERY = 0x01;
constexpr U8 MODE_DISCONNECT_RECONNECT = 0x02;
constexpr U8 MODE_CACHING = 0x08;
constexpr U8 MODE_CONTROL = 0x0A;
// Protocol identifier of SAS (SPC-4), in the protocol-specific mode pages.
constexpr U8 PROTOCOL_ID_SAS = 0x06;
constexpr U8 MODE_PROTOCOL_SPECIFIC_LU = 0x18;
constexpr U8 MODE_PROTOCOL_SPECIFIC_PORT = 0x19;
constexpr U8 MODE_POWER_CONDITION = 0x1A;
constexpr U8 MODE_INFORMATIONAL_EXCEPTIONS_CONTROL = 0x1C;
constexpr U8 MODE_ALL_PAGES = 0x3F;
constexpr U8 MODE_ALL_SUBPAGES = 0xFF;
// Page byte 0, bit 7: parameters savable (PS).
constexpr U8 MODE_PAGE_SAVABLE = 0x80;
// MODE SELECT CDB byte 1, bit 4: page format (PF).
constexpr U8 MODE_SELECT_PF = 0x10;
// MODE SENSE CDB byte 1: disable block descriptors (DBD), long LBA
// accepted (LLBAA, MODE SENSE (10) only).
constexpr U8 MODE_SENSE_DBD = 0x08;
constexpr U8 MODE_SENSE_LLBAA = 0x10;

// SEND DIAGNOSTIC self-test codes (CDB byte 1, bits 7-5).
constexpr U8 SELF_TEST_SHIFT = 5;
constexpr U8 SELF_TEST_DEFAULT = 0;
constexpr U8 SELF_TEST_BACKGROUND_SHORT = 1;
constexpr U8 SELF_TEST_BACKGROUND_EXTENDED = 2;
constexpr U8 SELF_TEST_ABORT_BACKGROUND = 4;
constexpr U8 SELF_TEST_FOREGROUND_SHORT = 5;
constexpr U8 SELF_TEST_FOREGROUND_EXTENDED = 6;

// SECURITY PROTOCOL IN: protocol 01h (TCG), specific 0001h (level 0
// discovery).
constexpr U8 SECURITY_PROTOCOL_TCG = 0x01;
constexpr U16 SECURITY_TCG_LEVEL0_DISCOVERY = 0x0001;
// CDB byte 4, bit 7: the allocation length counts 512-byte units (INC_512).
constexpr U8 SECURITY_INC_512 = 0x80;

// SCSI status codes.
constexpr U8 STATUS_GOOD = 0x00;
constexpr U8 STATUS_CHECK_CONDITION = 0x02;

// Sense data response codes (byte 0, bits 6-0).
constexpr U8 SENSE_FIXED_CURRENT = 0x70;
constexpr U8 SENSE_FIXED_DEFERRED = 0x71;
constexpr U8 SENSE_DESCRIPTOR_CURRENT = 0x72;
constexpr U8 SENSE_DESCRIPTOR_DEFERRED = 0x73;

// Sense keys.
constexpr U8 KEY_NO_SENSE = 0x0;
constexpr U8 KEY_RECOVERED_ERROR = 0x1;
constexpr U8 KEY_NOT_READY = 0x2;
constexpr U8 KEY_MEDIUM_ERROR = 0x3;
constexpr U8 KEY_HARDWARE_ERROR = 0x4;
constexpr U8 KEY_ILLEGAL_REQUEST = 0x5;
constexpr U8 KEY_UNIT_ATTENTION = 0x6;
constexpr U8 KEY_DATA_PROTECT = 0x7;
constexpr U8 KEY_BLANK_CHECK = 0x8;
constexpr U8 KEY_COPY_ABORTED = 0xA;
constexpr U8 KEY_ABORTED_COMMAND = 0xB;
constexpr U8 KEY_MISCOMPARE = 0xE;
constexpr U8 KEY_COMPLETED = 0xF;

// Additional sense codes the tool classifies by.
constexpr U8 ASC_LOGICAL_UNIT_NOT_READY = 0x04;
constexpr U8 ASC_ID_CRC_OR_ECC_ERROR = 0x10;       // ASCQ 01h-03h: protection information check
constexpr U8 ASC_INVALID_COMMAND_OPERATION_CODE = 0x20;
constexpr U8 ASC_ACCESS_DENIED = 0x20;  // under DATA PROTECT (ASCQ 01h-0Bh)
constexpr U8 ASC_INVALID_FIELD_IN_CDB = 0x24;
constexpr U8 ASC_POWER_ON_OR_RESET = 0x29;
constexpr U8 ASC_OUT_OF_DEFECT_SPACE = 0x32;
constexpr U8 ASC_SCSI_PARITY_ERROR = 0x47;
constexpr U8 ASC_FAILURE_PREDICTION_THRESHOLD = 0x5D;

// One sense triple: key, additional sense code, qualifier.
struct SenseTriple {
  U8 key;
  U8 asc;
  U8 ascq;
};

constexpr SenseTriple SENSE_NONE{KEY_NO_SENSE, 0x00, 0x00};
// WARNING - SPECIFIED TEMPERATURE EXCEEDED (an informational exception).
constexpr SenseTriple SENSE_WARNING_TEMPERATURE_EXCEEDED{KEY_RECOVERED_ERROR, 0x0B, 0x01};
constexpr SenseTriple SENSE_FAILURE_PREDICTED{KEY_RECOVERED_ERROR, ASC_FAILURE_PREDICTION_THRESHOLD, 0x10};
constexpr SenseTriple SENSE_BECOMING_READY{KEY_NOT_READY, ASC_LOGICAL_UNIT_NOT_READY, 0x01};
constexpr SenseTriple SENSE_START_UNIT_REQUIRED{KEY_NOT_READY, ASC_LOGICAL_UNIT_NOT_READY, 0x02};
constexpr SenseTriple SENSE_SELF_TEST_IN_PROGRESS{KEY_NOT_READY, ASC_LOGICAL_UNIT_NOT_READY, 0x09};
constexpr SenseTriple SENSE_INTERNAL_TARGET_FAILURE{KEY_HARDWARE_ERROR, 0x44, 0x00};
constexpr SenseTriple SENSE_PARAMETER_LIST_LENGTH{KEY_ILLEGAL_REQUEST, 0x1A, 0x00};
constexpr SenseTriple SENSE_INVALID_OPCODE{KEY_ILLEGAL_REQUEST, ASC_INVALID_COMMAND_OPERATION_CODE, 0x00};
constexpr SenseTriple SENSE_LBA_OUT_OF_RANGE{KEY_ILLEGAL_REQUEST, 0x21, 0x00};
constexpr SenseTriple SENSE_INVALID_FIELD_IN_CDB{KEY_ILLEGAL_REQUEST, ASC_INVALID_FIELD_IN_CDB, 0x00};
constexpr SenseTriple SENSE_LUN_NOT_SUPPORTED{KEY_ILLEGAL_REQUEST, 0x25, 0x00};
constexpr SenseTriple SENSE_INVALID_FIELD_IN_PARAMETERS{KEY_ILLEGAL_REQUEST, 0x26, 0x00};
constexpr SenseTriple SENSE_COMMAND_SEQUENCE_ERROR{KEY_ILLEGAL_REQUEST, 0x2C, 0x00};
constexpr SenseTriple SENSE_UNSUPPORTED_ENCLOSURE_FUNCTION{KEY_ILLEGAL_REQUEST, 0x35, 0x01};
constexpr SenseTriple SENSE_GUARD_CHECK_FAILED{KEY_ABORTED_COMMAND, ASC_ID_CRC_OR_ECC_ERROR, 0x01};
constexpr SenseTriple SENSE_PARITY_ERROR{KEY_ABORTED_COMMAND, ASC_SCSI_PARITY_ERROR, 0x00};
constexpr SenseTriple SENSE_MISCOMPARE{KEY_MISCOMPARE, 0x1D, 0x00};
// ATA PASS THROUGH INFORMATION AVAILABLE: the ATA status return descriptor
// carries the ATA device's registers.
constexpr SenseTriple SENSE_ATA_PASS_THROUGH_INFORMATION{KEY_ABORTED_COMMAND, 0x00, 0x1D};

// Sense data descriptor types (descriptor format).
constexpr U8 SENSE_DESCRIPTOR_ATA_STATUS_RETURN = 0x09;

}  // namespace scsi

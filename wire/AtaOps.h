// ATA numbers by name (ATA/ACS-3, SAT-3): the commands the tool and the
// simulated SATA drives carry in SCSI ATA PASS-THROUGH (16), the SMART
// feature set's subcommands, signature and log addresses, and the fields
// of the pass-through CDB that say how data moves.
#pragma once

#include "wire/IntTypes.h"

namespace ata {

// Command codes (ATA PASS-THROUGH (16) CDB byte 14).
constexpr U8 CMD_READ_LOG_EXT = 0x2F;
constexpr U8 CMD_SMART = 0xB0;
constexpr U8 CMD_IDENTIFY_DEVICE = 0xEC;

// SMART subcommands (FEATURE, CDB byte 4).
constexpr U8 SMART_READ_DATA = 0xD0;
constexpr U8 SMART_EXECUTE_OFFLINE_IMMEDIATE = 0xD4;
constexpr U8 SMART_READ_LOG = 0xD5;
constexpr U8 SMART_ENABLE_OPERATIONS = 0xD8;
constexpr U8 SMART_DISABLE_OPERATIONS = 0xD9;
constexpr U8 SMART_RETURN_STATUS = 0xDA;
// The signature every SMART command carries in LBA mid and LBA high
// (CDB bytes 10 and 12).
constexpr U8 SMART_LBA_MID = 0x4F;
constexpr U8 SMART_LBA_HIGH = 0xC2;

// SMART EXECUTE OFF-LINE IMMEDIATE subroutines (LBA low, CDB byte 8).
constexpr U8 OFFLINE_SHORT_SELF_TEST = 0x01;
constexpr U8 OFFLINE_EXTENDED_SELF_TEST = 0x02;
constexpr U8 OFFLINE_ABORT_SELF_TEST = 0x7F;
constexpr U8 OFFLINE_CAPTIVE = 0x80;  // with 01h or 02h: the captive form

// Log addresses (LBA low, CDB byte 8).
constexpr U8 LOG_DIRECTORY = 0x00;  // general purpose or SMART log directory
constexpr U8 LOG_SMART_SELF_TEST = 0x06;
constexpr U8 LOG_EXTENDED_SELF_TEST = 0x07;  // read by READ LOG EXT
constexpr U8 LOG_SELECTIVE_SELF_TEST = 0x09;
constexpr U8 LOG_SATA_PHY_EVENT_COUNTERS = 0x11;
// READ LOG EXT of the phy event counters: FEATURE bit 0 resets them.
constexpr U8 PHY_EVENT_COUNTERS_RESET = 0x01;

// Status and error register bits: DRDY and ERR in the status, ABRT in the
// error of an aborted command.
constexpr U8 STATUS_DEVICE_READY = 0x40;
constexpr U8 STATUS_ERROR = 0x01;
constexpr U8 ERROR_ABORT = 0x04;

// ATA PASS-THROUGH (16) CDB byte 1: protocol in bits 4-1, EXTEND bit 0.
constexpr U8 PROTOCOL_NON_DATA = 3 << 1;
constexpr U8 PROTOCOL_PIO_DATA_IN = 4 << 1;
// CDB byte 2: T_DIR (from the device), BYT_BLOK (length in blocks),
// T_LENGTH 2 (the length is in the sector count field).
constexpr U8 T_DIR_IN = 0x08;
constexpr U8 BYT_BLOK = 0x04;
constexpr U8 T_LENGTH_SECTOR_COUNT = 0x02;
// The byte-2 forms the tool sends: data in by sectors of the sector count,
// and no data.
constexpr U8 FLAGS_IN_SECTORS = T_DIR_IN | BYT_BLOK | T_LENGTH_SECTOR_COUNT;
constexpr U8 FLAGS_NO_DATA = T_DIR_IN | BYT_BLOK;

}  // namespace ata

// The SMART and log-page commands sent to a drive: one row per operation and
// drive interface, {operation, interface, CDB, argument positions, data
// length, direction}. CDBs follow SPC/SBC (SCSI) and SAT ATA PASS-THROUGH(16)
// carrying the ATA/ACS SMART feature set (signature 4Fh/C2h in LBA mid and
// high). An interface without a row for an operation sends nothing and
// answers -1: a request without a command could come back as a success
// with a buffer the drive never filled, which the caller would decode.
#pragma once

#include "wire/AtaOps.h"
#include "wire/ScsiOps.h"
#include "wire/ZrDrive.h"

enum class PdSmartOp : U8 {
    AtaSmartReadValues, DataInfo, SelfTest, Temperature, AccumulatePower, StartStopCycle,
    SelfTestLog, ErrorCounterLog, SetState, ParamsCompliance, FormFactor, TransportProtocol,
};

// Descriptor directions (CLI_PT_DATA_BUF_T flags).
constexpr U32 kPtNoData = 0, kPtDataOut = 1, kPtDataIn = 2;
// Data length taken from the caller's dataLength argument.
constexpr U32 kPtCallerLength = 0xFFFFFFFFu;
// No argument byte.
constexpr U8 kPtNoArg = 0xFF;

struct PdSmartRow {
    PdSmartOp op;
    U8 iface;        // ZR8_PD_INTERFACE_TYPE
    U8 cdbLength;
    U8 cdb[16];
    U8 argAt[2];     // CDB byte receiving argument 0 and 1, kPtNoArg for none
    U32 dataLength;  // bytes; kPtCallerLength for the caller's length
    U32 flags;       // kPtNoData, kPtDataOut, kPtDataIn
};

constexpr U8 kSas = ZR8_PD_INTERFACE_TYPE_SAS, kSata = ZR8_PD_INTERFACE_TYPE_SATA, kNvme = ZR8_PD_INTERFACE_TYPE_NVME;

constexpr PdSmartRow kPdSmartRows[] = {
    // SMART READ DATA (B0h/D0h), PIO data-in, 1 sector
    {PdSmartOp::AtaSmartReadValues, kSata, 16,
     {scsi::OP_ATA_PASS_THROUGH_16, ata::PROTOCOL_PIO_DATA_IN, ata::FLAGS_IN_SECTORS, 0x00, ata::SMART_READ_DATA, 0x00, 0x01, 0x00, 0x00, 0x00,
      ata::SMART_LBA_MID, 0x00, ata::SMART_LBA_HIGH, 0x00, ata::CMD_SMART, 0x00},
     {kPtNoArg, kPtNoArg}, 512, kPtDataIn},
    // MODE SENSE(6), page control and page code from the caller, 64 bytes
    {PdSmartOp::DataInfo, kSas, 6, {scsi::OP_MODE_SENSE_6, 0x00, 0x00, 0x00, 0x40, 0x00}, {2, kPtNoArg}, 64, kPtDataIn},
    // IDENTIFY DEVICE (ECh), PIO data-in, 1 sector
    {PdSmartOp::DataInfo, kSata, 16,
     {scsi::OP_ATA_PASS_THROUGH_16, ata::PROTOCOL_PIO_DATA_IN, ata::FLAGS_IN_SECTORS, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, ata::CMD_IDENTIFY_DEVICE, 0x00},
     {kPtNoArg, kPtNoArg}, 512, kPtDataIn},
    // SEND DIAGNOSTIC(6), self-test code byte from the caller
    {PdSmartOp::SelfTest, kSas, 6, {scsi::OP_SEND_DIAGNOSTIC, 0x00, 0x00, 0x00, 0x00, 0x00}, {1, kPtNoArg}, 0, kPtNoData},
    {PdSmartOp::SelfTest, kNvme, 6, {scsi::OP_SEND_DIAGNOSTIC, 0x00, 0x00, 0x00, 0x00, 0x00}, {1, kPtNoArg}, 0, kPtNoData},
    // SMART EXECUTE OFF-LINE IMMEDIATE (B0h/D4h), non-data, subcommand in LBA low
    {PdSmartOp::SelfTest, kSata, 16,
     {scsi::OP_ATA_PASS_THROUGH_16, ata::PROTOCOL_NON_DATA, ata::FLAGS_NO_DATA, 0x00, ata::SMART_EXECUTE_OFFLINE_IMMEDIATE, 0x00, 0x00, 0x00, 0x00,
      0x00, ata::SMART_LBA_MID, 0x00, ata::SMART_LBA_HIGH, 0x00, ata::CMD_SMART, 0x00},
     {8, kPtNoArg}, 0, kPtNoData},
    // LOG SENSE(10), cumulative values: Temperature (0Dh), 16 bytes
    {PdSmartOp::Temperature, kSas, 10, {scsi::OP_LOG_SENSE, 0x00, scsi::LOG_PC_CUMULATIVE | scsi::LOG_TEMPERATURE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00},
     {kPtNoArg, kPtNoArg}, 252, kPtDataIn},
    // Background Scan Results (15h), 20 bytes
    {PdSmartOp::AccumulatePower, kSas, 10, {scsi::OP_LOG_SENSE, 0x00, scsi::LOG_PC_CUMULATIVE | scsi::LOG_BACKGROUND_SCAN_RESULTS, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x00},
     {kPtNoArg, kPtNoArg}, 252, kPtDataIn},
    // Start-Stop Cycle Counter (0Eh), 56 bytes
    {PdSmartOp::StartStopCycle, kSas, 10, {scsi::OP_LOG_SENSE, 0x00, scsi::LOG_PC_CUMULATIVE | scsi::LOG_START_STOP_CYCLE_COUNTER, 0x00, 0x00, 0x00, 0x00, 0x00, 0x38, 0x00},
     {kPtNoArg, kPtNoArg}, 252, kPtDataIn},
    // SMART READ LOG (B0h/D5h), log address from the caller, 1 sector
    {PdSmartOp::SelfTestLog, kSata, 16,
     {scsi::OP_ATA_PASS_THROUGH_16, ata::PROTOCOL_PIO_DATA_IN, ata::FLAGS_IN_SECTORS, 0x00, ata::SMART_READ_LOG, 0x00, 0x01, 0x00, 0x00, 0x00,
      ata::SMART_LBA_MID, 0x00, ata::SMART_LBA_HIGH, 0x00, ata::CMD_SMART, 0x00},
     {8, kPtNoArg}, 512, kPtDataIn},
    // Self-Test Results (10h), 404 bytes: header and 20 parameters of 20
    {PdSmartOp::SelfTestLog, kSas, 10, {scsi::OP_LOG_SENSE, 0x00, scsi::LOG_PC_CUMULATIVE | scsi::LOG_SELF_TEST_RESULTS, 0x00, 0x00, 0x00, 0x00, 0x01, 0x94, 0x00},
     {kPtNoArg, kPtNoArg}, 512, kPtDataIn},
    // LOG SENSE(10), page byte and allocation length from the caller
    {PdSmartOp::ErrorCounterLog, kSas, 10, {scsi::OP_LOG_SENSE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {2, 8},
     kPtCallerLength, kPtDataIn},
    // SMART (B0h), feature from the caller, non-data, sector count 1
    {PdSmartOp::SetState, kSata, 16,
     {scsi::OP_ATA_PASS_THROUGH_16, ata::PROTOCOL_NON_DATA, ata::FLAGS_NO_DATA, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
      ata::SMART_LBA_MID, 0x00, ata::SMART_LBA_HIGH, 0x00, ata::CMD_SMART, 0x00},
     {4, kPtNoArg}, 0, kPtNoData},
    // MODE SELECT(6), PF, 24-byte parameter list from the caller
    {PdSmartOp::SetState, kSas, 6, {scsi::OP_MODE_SELECT_6, scsi::MODE_SELECT_PF, 0x00, 0x00, 0x18, 0x00}, {kPtNoArg, kPtNoArg}, 24, kPtDataOut},
    // standard INQUIRY, 36 bytes
    {PdSmartOp::ParamsCompliance, kSas, 6, {scsi::OP_INQUIRY, 0x00, 0x00, 0x00, 0x24, 0x00}, {kPtNoArg, kPtNoArg}, 64,
     kPtDataIn},
    // INQUIRY VPD B1h (Block Device Characteristics), 64 bytes
    {PdSmartOp::FormFactor, kSas, 6, {scsi::OP_INQUIRY, scsi::INQUIRY_EVPD, scsi::VPD_BLOCK_DEVICE_CHARACTERISTICS, 0x00, 0x40, 0x00}, {kPtNoArg, kPtNoArg}, 64, kPtDataIn},
    // INQUIRY VPD 83h (Device Identification), 252 bytes
    {PdSmartOp::TransportProtocol, kSas, 6, {scsi::OP_INQUIRY, scsi::INQUIRY_EVPD, scsi::VPD_DEVICE_IDENTIFICATION, 0x00, 0xFC, 0x00}, {kPtNoArg, kPtNoArg}, 252,
     kPtDataIn},
};
static_assert(sizeof kPdSmartRows / sizeof kPdSmartRows[0] == 17, "one row per operation and interface");

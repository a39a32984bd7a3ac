// The frame the per-drive commands share: reading the configuration,
// selecting the drives with their failure rows first, each drive's identity,
// its "Detailed Status" row and the command's one-byte status.
#pragma once

#include <string>

#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/Types.h"

class CLIHelper;
class CmdObject;
class CpController;
class PhysicalDevice;

// A drive as the rows name it.
struct DriveIds {
    U16 encl = 0;
    U16 slot = 0;
    U16 devId = 0;
    char text[64] = "";  // "%d:%d" of enclosure and slot
};

// The command status a drive's status leaves: 0 for 0, else its low 8 bits,
// and 255 for a failing status whose low 8 bits are 0 (never a success).
U8 drvStatusByte(int status);

// Brings the drive list up to date. On failure adds the "PhysicalDrive" row,
// ends the command with "Failed to retrieve configuration." and answers false
// with *result the result of handleOutput.
bool drvReadConfig(CLIHelper& out, CpController* controller, int* result);

// Selects the drives the command's path names (ascending enclosure, slot).
// When nothing can be acted on the failure rows are shown, the command ends
// with "No PD found." and the answer is false (*result from handleOutput).
// Otherwise the failure rows stand in "Detailed Status" and *cmdStatus is
// 255 with such rows, else 0.
bool drvSelect(CLIHelper& out, CpController* controller, CmdObject* cmd, ArrayList<PhysicalDevice*>& drives,
               U8* cmdStatus, int* result);

// Reads enclosure, slot and persistent id; false when one cannot be read
// (the drive is passed over without a row).
bool drvIds(PhysicalDevice* pd, DriveIds* ids);

// The row of a drive call: a success row for 0, else a failure row with the
// last response's description and error type, and *cmdStatus takes the
// status.
void drvResultRow(CLIHelper& out, const DriveIds& ids, int status, U8* cmdStatus);

// A failure found by the command itself: "CLI", -1 and the text; *cmdStatus
// becomes 255.
void drvCliRow(CLIHelper& out, const DriveIds& ids, const std::string& text, U8* cmdStatus);

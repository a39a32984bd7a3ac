// The drive operations that are one firmware command naming the drive by its
// reference (or, for locate, its persistent id) and nothing else: one row
// each, {operation, adapter call, opcode, mailbox form, b[4]}.
#pragma once

#include "wire/Opcodes.h"
#include "wire/ZrDrive.h"

enum class PdOp : U8 {
    StartRebuild, AbortRebuild, StartClear, AbortClear, StopLocate, MarkMissing,
    PrepareForRemoval, UndoPrepareForRemoval, AbortCopyBack,
    SuspendRebuild, ResumeRebuild, SuspendCopyback, ResumeCopyback, SuspendCurrent, ResumeCurrent,
    SetJbodSecure, StopSecureErase, StartDriveRecovery, StopDriveRecovery, StopDriveReconfig,
};

// Which adapter call carries the command.
enum class PdOpCall : U8 {
    DriveOperation,   // ZorLIBFacadeZR::issueDriveOperation, no PSID
    SuspendResume,    // ZorLIBFacadeZR::suspendResumePdOps
    AbortSecureErase, // ZorLIBFacadeZR::abortDriveSecureErase
};

// What the mailbox holds besides b[4].
enum class PdOpMbox : U8 {
    RefW0,  // w[0] the drive reference
    PidS0,  // s[0] the persistent id
};

struct PdOpRow {
    PdOp op;
    const char* name;
    PdOpCall call;
    U32 opcode;
    PdOpMbox mbox;
    U8 b4;
};

constexpr PdOpRow kPdOpRows[] = {
    {PdOp::StartRebuild, "startRebuild", PdOpCall::DriveOperation, ZR8_OPC_PD_START_REBUILD, PdOpMbox::RefW0, 0},
    {PdOp::AbortRebuild, "abortRebuild", PdOpCall::DriveOperation, ZR8_OPC_PD_ABORT_REBUILD, PdOpMbox::RefW0, 0},
    {PdOp::StartClear, "startClear", PdOpCall::DriveOperation, ZR8_OPC_PD_START_CLEAR, PdOpMbox::RefW0, 0},
    {PdOp::AbortClear, "abortClear", PdOpCall::DriveOperation, ZR8_OPC_PD_ABORT_CLEAR, PdOpMbox::RefW0, 0},
    {PdOp::StopLocate, "stopLocate", PdOpCall::DriveOperation, ZR8_OPC_PD_STOP_LOCATE, PdOpMbox::PidS0, 0},
    {PdOp::MarkMissing, "markMissing", PdOpCall::DriveOperation, ZR8_OPC_PD_MARK_MISSING, PdOpMbox::RefW0, 0},
    {PdOp::PrepareForRemoval, "prepareForRemoval", PdOpCall::DriveOperation, ZR8_OPC_PD_PREPARE_REMOVAL,
     PdOpMbox::RefW0, 0},
    {PdOp::UndoPrepareForRemoval, "undoPrepareForRemoval", PdOpCall::DriveOperation,
     ZR8_OPC_PD_UNDO_PREPARE_REMOVAL, PdOpMbox::RefW0, 0},
    {PdOp::AbortCopyBack, "abortCopyBack", PdOpCall::DriveOperation, ZR8_OPC_PD_ABORT_COPYBACK, PdOpMbox::RefW0, 0},
    {PdOp::SuspendRebuild, "suspendRebuild", PdOpCall::SuspendResume, ZR8_OPC_PD_SUSPEND_OP, PdOpMbox::RefW0,
     ZR8_PD_OP_SUSPEND_RESUME_REBUILD},
    {PdOp::ResumeRebuild, "resumeRebuild", PdOpCall::SuspendResume, ZR8_OPC_PD_RESUME_OP, PdOpMbox::RefW0,
     ZR8_PD_OP_SUSPEND_RESUME_REBUILD},
    {PdOp::SuspendCopyback, "suspendCopyback", PdOpCall::SuspendResume, ZR8_OPC_PD_SUSPEND_OP, PdOpMbox::RefW0,
     ZR8_PD_OP_SUSPEND_RESUME_COPYBACK},
    {PdOp::ResumeCopyback, "resumeCopyback", PdOpCall::SuspendResume, ZR8_OPC_PD_RESUME_OP, PdOpMbox::RefW0,
     ZR8_PD_OP_SUSPEND_RESUME_COPYBACK},
    {PdOp::SuspendCurrent, "suspendCurrent", PdOpCall::SuspendResume, ZR8_OPC_PD_SUSPEND_OP, PdOpMbox::RefW0,
     ZR8_PD_OP_SUSPEND_RESUME_CURRENT},
    {PdOp::ResumeCurrent, "resumeCurrent", PdOpCall::SuspendResume, ZR8_OPC_PD_RESUME_OP, PdOpMbox::RefW0,
     ZR8_PD_OP_SUSPEND_RESUME_CURRENT},
    {PdOp::SetJbodSecure, "setJBODSecure", PdOpCall::DriveOperation, ZR8_OPC_PD_SECURE_JBOD, PdOpMbox::RefW0, 0},
    {PdOp::StopSecureErase, "stopSecureErase", PdOpCall::AbortSecureErase, ZR8_OPC_PD_ABORT_SECURE_ERASE,
     PdOpMbox::RefW0, 0},
    {PdOp::StartDriveRecovery, "startDriveRecovery", PdOpCall::DriveOperation, ZR8_OPC_PD_START_RECOVERY,
     PdOpMbox::RefW0, 0},
    {PdOp::StopDriveRecovery, "stopDriveRecovery", PdOpCall::DriveOperation, ZR8_OPC_PD_STOP_RECOVERY,
     PdOpMbox::RefW0, 0},
    {PdOp::StopDriveReconfig, "stopDriveReconfig", PdOpCall::DriveOperation, ZR8_OPC_PD_STOP_RECONFIG,
     PdOpMbox::RefW0, 0},
};
static_assert(sizeof(kPdOpRows) / sizeof(kPdOpRows[0]) == 20, "one row per simple drive operation");

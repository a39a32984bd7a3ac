// Seams and helpers of the adapter's shared issue path (ZorLIBFacade's
// issueZorlibCmd, fireZorlibCommand, fillZLDataBuf, isSCSIRetryNeeded and
// isAllocatedBufferLengthEnough are defined with it): where reset-needed
// answers are reported, the pause between SCSI retries, and the repeat of a
// firmware command whose drive failed a SCSI command.
#pragma once

#include <string>

#include "libmods/KelUtil/ArList.h"
#include "libmods/ZorLibAdapter/LibEntry.h"
#include "wire/ZlCmdPacket.h"

class ZorLIBFacade;

// Size of the first-guess buffer of a variable-length answer.
constexpr U32 ZL_FIRST_GUESS_BUFFER_BYTES = 1024;
// Retries of a SCSI pass-through answered with a retryable CHECK CONDITION.
constexpr U32 ZL_SCSI_MAX_RETRIES = 30;

namespace ZlIssuePath {

// Where an answer that is OK with information and needs a host reboot (2)
// or a controller reset (3) is reported: the shared output state installs
// its reset-needed status setter here.
typedef void (*ResetStatusSink)(U32 resetStatus);
void setResetStatusSink(ResetStatusSink sink);
// The reset-needed status last reported (0 when none), whatever sink is installed.
U32 lastResetStatus();
void clearLastResetStatus();
// The extended status of the last firmware command answer when that answer
// was OK with information (0 for any other answer, also one that failed
// with the same extended status): callers that count a reset-needed
// extended status as success tell the two apart with it.
U32 lastOkWithInfoExtStatus();

// The text naming the first controller answer the library did not believe
// since the last call (empty when none), which the command's answer then
// reports as a failed read; the call forgets it. *byReader (when given) tells
// whether a reader of the tool refused it (refuseAnswer) rather than the
// library.
std::string takeUnreadableAnswer(bool* byReader = nullptr);
// A record of an answer that a reader of the tool cannot believe (a count
// it claims that its elements and the bytes received belie): named as the
// library names an answer it did not believe, in the same text; returns the
// library's status for it (0x10000009), the reader's failed read.
int refuseAnswer(const void* record);
// Returned buffer `buffer` of firmware command `opcode` received `received`
// bytes, fewer than the fixed part of the record it must hold: named as
// refuseAnswer names a record; returns the same failed read's status.
int refuseShortAnswer(U32 opcode, U32 buffer, U32 received);

// The pause between SCSI retries, one second by default; tests replace it
// (null restores the default).
typedef void (*RetryPause)(unsigned seconds);
void setRetryPause(RetryPause pause);

// A firmware command whose drive may fail a SCSI command of its own
// (extended status 53): issues it, repeats it at most twice while the answer
// carries extended status 53 with reason code 8, and returns
//   - the first attempt's status when it did not carry extended status 53;
//   - 0 when the first answer carried 53 and it was not repeated, or the
//     last repetition still carried 53 (the partial answer is used);
//   - otherwise the last repetition's own status, so that a later failure
//     is never taken for success.
// With `clearReasonOnRecovery` the stored SCSI failure reason is cleared
// when a repetition no longer carries extended status 53. `opName` names the
// operation in the debug log.
int issueWithScsiFailRepeat(ZorLIBFacade* facade, U32 ctrlId, ZL8_RSP_STATUS_T& zlResponse,
                            ArrayList<ZL8_DATA_BUF_T>* dataBufList, CMD_PARAM_0 cmdParam0,
                            bool clearReasonOnRecovery, const char* opName);

}  // namespace ZlIssuePath

// The reset-needed seam under the adapter's class-style name, for callers
// that install their sink through it.
struct ZorLIBIssuePath {
    typedef ZlIssuePath::ResetStatusSink ResetStatusSink;
    static void setResetStatusSink(ResetStatusSink sink) { ZlIssuePath::setResetStatusSink(sink); }
};

// Shared building blocks of the adapter operations: one library command under
// construction (frame, mailbox, parameter, payload descriptors), zeroed answer
// buffers, header stamping and the size rules of variable-length answers.
// Building a command does no I/O; only Cmd::send talks to the library.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "libmods/KelUtil/ArList.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace zla {

// First-guess size of a variable-length answer.
constexpr U32 kFirstGuess = 1024;
// Largest answer the adapter allocates on a size the device announced; a
// larger announcement is refused rather than trusted.
constexpr size_t kMaxAnswerBytes = 16u * 1024u * 1024u;
// Status of an operation refused locally (bad size, missing argument).
constexpr int kLocalFailure = -1;

// Mailbox byte masks: bit i copies mailbox byte i.
constexpr U32 kMboxNone = 0;
constexpr U32 kMboxB0 = 0x1;
constexpr U32 kMboxS0 = 0x3;
constexpr U32 kMboxS0B2 = 0x7;
constexpr U32 kMboxW0 = 0xF;
constexpr U32 kMboxW0B4 = 0x1F;
constexpr U32 kMboxW0W1 = 0xFF;
constexpr U32 kMboxW0W1B8 = 0x1FF;
constexpr U32 kMboxAll = 0xFFFFFFFFu;

// Zeroed block of n bytes (at least 1), released with release().
U8* allocZeroed(size_t n);
void release(void* p);
// Releases *p and stores null.
template <typename T>
void releaseOut(T** p) {
    if (p) {
        release(*p);
        *p = nullptr;
    }
}

void copyMbox(DCMD_MBOX& dst, const DCMD_MBOX& src, U32 byteMask);
// A zeroed mailbox whose s[0] is id (a persistent id).
DCMD_MBOX persistentIdMbox(U16 id);
// Header of a regular record: type 1 and its size.
void stampRecord(void* rec, U32 size);
// Header type only (other header bits and the size stay).
void stampType(void* rec, U16 type);

// Array header fields of an answer (0 for a null buffer).
U16 arrayAvail(const void* arr);
U16 arrayPlaced(const void* arr);
U16 arrayStride(const void* arr);
// Exact bytes of an array answer: stride x count + 8, where count is the
// available (or, with placed, the placed) number of elements. False when the
// size exceeds kMaxAnswerBytes.
bool exactArrayBytes(const void* arr, size_t& out, bool placed = false);
// (count + 2) x 4: a reference array of count references.
U32 refArrayBytes(const ZR8_REF_ARRAY* arr);
// numberOfValidBits of a bitmap (0 for null).
U16 bitmapBits(const void* bm);
// (ceil(bits / 32) + 1) x 4.
U32 bitmapBytes(U32 bits);
// The fixed part of a bitmap answer: its 4-byte count and its first word.
constexpr U32 kBitmapFixedBytes = static_cast<U32>(offsetof(ZR8_BITMAP, w) + sizeof(U32));
// Low 16 bits of fwExtStatus[0] of a firmware answer.
U16 extStatusOf(const ZL8_RSP_STATUS_T& rsp);

// One library command. A firmware command gets the 112-byte frame as
// descriptor 0 and an empty write descriptor 1 ahead of its payloads; any
// other command has only its payloads.
class Cmd {
public:
    // Firmware direct command with opcode.
    explicit Cmd(U32 opcode);
    // Library command of type and code, no frame.
    Cmd(U8 cmdType, U16 cmd);

    ZL8_DCMD_PASSTHRU_T& frame() { return frame_; }
    DCMD_MBOX& mbox() { return frame_.mbox; }
    CMD_PARAM_0& param() { return param_; }
    ZL8_RSP_STATUS_T& rsp() { return rsp_; }
    bool isDcmd() const { return dcmd_; }
    U32 opcode() const { return frame_.opCode; }

    // Adds a payload; a returned buffer with `fixed` non-zero must hold at
    // least that many bytes (the fixed part of the record it answers in).
    void add(const void* buf, U32 length, U32 flags, U32 fixed = 0);
    void addEmpty(U32 flags) { add(nullptr, 0, flags); }
    // Drops the payloads; frame, mailbox and parameter stay.
    void clearPayloads() {
        payloads_.clear();
        fixed_.clear();
    }
    // Drops the last payload (none: nothing).
    void dropLastPayload() {
        if (!payloads_.empty()) payloads_.pop_back();
        if (!fixed_.empty()) fixed_.pop_back();
    }
    size_t payloadCount() const { return payloads_.size(); }
    const ZL8_DATA_BUF_T& payload(size_t i) const { return payloads_[i]; }
    // Zeroes parameter, response status and the frame, then refills the
    // frame's header and opcode; the mailbox is kept when keepMbox.
    void refresh(bool keepMbox = true);

    // The descriptor list in packet order.
    void buildList(ArrayList<ZL8_DATA_BUF_T>& list) const;
    // Sends the command to controller ctrlId through the issue path. A
    // command that succeeded with a returned buffer shorter than its fixed
    // part fails as an answer that could not be read (0x10000009).
    int send(U32 ctrlId);
    // Sends a firmware command whose drive may fail a SCSI command of its
    // own, with the repeat rule of the issue path for extended status 53.
    int sendRepeat(U32 ctrlId, bool clearReasonOnRecovery, const char* opName);
    // After a successful send: every array answer fitted its first guess.
    bool fitted();

private:
    // status, or the failed read of the first returned buffer that received
    // fewer bytes than its fixed part when status is 0.
    int checkFixedParts(int status);

    bool dcmd_;
    U8 type_;
    U16 code_;
    ZL8_DCMD_PASSTHRU_T frame_;
    CMD_PARAM_0 param_;
    ZL8_RSP_STATUS_T rsp_;
    std::vector<ZL8_DATA_BUF_T> payloads_;
    std::vector<U32> fixed_;  // per payload: bytes a returned buffer must hold (0: no rule)
    std::unique_ptr<ArrayList<ZL8_DATA_BUF_T>> lastList_;
};

// Where an operation puts the controller reference it reads first.
enum RefUse : U8 {
    kNoRef = 0,   // no reference read
    kRefW0 = 1,   // into w[0]
    kRefW1 = 2,   // into w[1]
    kRefGate = 3, // read as a gate only; the mailbox is the caller's
};

// A firmware command whose only logic is opcode, mailbox copy, an optional
// controller-reference read and a fixed list of payloads.
struct SimpleOp {
    const char* name;  // class and operation, for the opcode line
    U32 opcode;
    U32 mboxMask;
    RefUse ref;
};

struct Payload {
    const void* buf;
    U32 length;
    U32 flags;
};

int runSimple(U32 ctrlId, const SimpleOp& op, const DCMD_MBOX* callerMbox, std::initializer_list<Payload> payloads);

// Reads one array answer with c, after the payloads c already holds: a
// 1,024-byte first guess, then once more at the exact size when the answer
// did not fit (the other payloads sent again). The answer goes to *out; on
// failure *out is set to null (nullOnFailure) or left as it was.
int readOneArray(U32 ctrlId, Cmd& c, void** out, bool nullOnFailure);

// How a SimpleOp row reads its one array answer.
enum class ArrayRead : U8 {
    FirstGuess,  // one send into a 1,024-byte first guess
    Exact,       // and once more at the exact size when it did not fit
};
// What *out holds after a failed read.
enum class OnFailure : U8 {
    Null,    // null
    Keep,    // what it held before
    Buffer,  // the operation's zeroed answer buffer, the caller's to release
};

// A SimpleOp row that reads one array answer, the last descriptor, after
// the fixed payloads. The answer goes to *out (released when out is null);
// after a failure *out is as `onFailure` says.
int readSimpleArray(U32 ctrlId, const SimpleOp& op, const DCMD_MBOX* callerMbox, std::initializer_list<Payload> fixed,
                    void** out, ArrayRead how, OnFailure onFailure = OnFailure::Null);

// Schedule properties with three bitmaps (patrol read, consistency check):
// a probe with internal 40-byte records and 8-byte bitmaps; with no valid
// bits the probe's buffers are the answer; otherwise a second read into the
// caller's records and bitmaps of the exact sizes.
int readScheduleWithBitmaps(U32 ctrlId, const char* name, U32 opcode, void** cur, ZR8_BITMAP** const (&bitmaps)[3],
                            void** const (&records)[3]);

// Several allocated array answers read at 1,024 bytes with fixed caller
// buffers around them, and re-read once at their exact sizes when one did
// not fit. Slot order is descriptor order.
struct Slot {
    void** out;      // allocated answer when set
    void* caller;    // caller's buffer otherwise
    U32 len;         // caller's buffer length
    bool zeroAgain;  // zero the caller's buffer before the second read
    U8* buf = nullptr;
    U32 bufLen = 0;
};

enum class SizeFrom { Available, Placed };

// Reads the slots with c (which holds no payloads yet). `sizeFrom` picks
// the element count of the exact size per allocated slot (null: available).
// `needAgain` decides the second read (null: some answer did not fit).
// Allocated answers are stored before the first send; a failure releases
// them and stores null. At most 16 slots.
int readArrays(U32 ctrlId, Cmd& c, Slot* slots, int n, const SizeFrom* sizeFrom = nullptr,
               bool (*needAgain)(Cmd&, Slot*, int) = nullptr);
Slot alloc(void* out);
Slot caller(void* buf, U32 len, bool zeroAgain = false);
// A SimpleOp row whose payloads are the slots, read as readArrays reads them.
int readSimpleArrays(U32 ctrlId, const SimpleOp& op, const DCMD_MBOX* callerMbox, Slot* slots, int n,
                     const SizeFrom* sizeFrom = nullptr, bool (*needAgain)(Cmd&, Slot*, int) = nullptr);

// Reads the controller reference (fails with the read's status).
int readCtrlRef(U32 ctrlId, U32& ref);

// The in-process wait between drive mirror I/O passes (one second each);
// tests replace it, null restores the default.
typedef void (*PauseFn)(unsigned seconds);
void setRetryPause(PauseFn pause);
void retryPause(unsigned seconds);

// Entry and exit lines of an operation.
class OpLog {
public:
    OpLog(const char* cls, const char* name, U32 ctrlId);
    ~OpLog();
    int ret(int status) {
        status_ = status;
        return status;
    }

private:
    const char* cls_;
    const char* name_;
    int status_;
};

void logOpcode(const char* cls, const char* name, U32 opcode);

}  // namespace zla

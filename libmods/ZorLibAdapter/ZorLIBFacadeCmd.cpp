// Shared building blocks of the adapter operations.
#include "libmods/ZorLibAdapter/ZorLIBFacadeCmd.h"

#include <time.h>

#include <cstring>

#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/AnswerLengths.h"
#include "libmods/ZorLibAdapter/IssuePath.h"
#include "wire/ArrayWalk.h"
#include "source/common/inc/zldrives.h"
#include "source/common/inc/zlos.h"

namespace zla {

U8* allocZeroed(size_t n) {
    if (n == 0) n = 1;
    U8* p = new U8[n]();
    noteAnswer(p, n);
    return p;
}

void release(void* p) {
    forgetAnswer(p);
    delete[] static_cast<U8*>(p);
}

void copyMbox(DCMD_MBOX& dst, const DCMD_MBOX& src, U32 byteMask) {
    for (unsigned i = 0; i < 32; ++i) {
        if (byteMask & (1u << i)) dst.b[i] = src.b[i];
    }
}

DCMD_MBOX persistentIdMbox(U16 id) {
    DCMD_MBOX m;
    std::memset(&m, 0, sizeof(m));
    m.s[0] = id;
    return m;
}

void stampRecord(void* rec, U32 size) {
    if (!rec) return;
    ZR8_API_HEADER h;
    std::memcpy(&h, rec, sizeof(h));
    h.info.setType(ZR8_API_HEADER_TYPE_REGULAR);
    h.availableSizeInBytes = size;
    std::memcpy(rec, &h, sizeof(h));
}

void stampType(void* rec, U16 type) {
    if (!rec) return;
    ZR8_API_HEADER_INFO info;
    std::memcpy(&info, rec, sizeof(info));
    info.setType(type);
    std::memcpy(rec, &info, sizeof(info));
}

static ZR8_ARRAY_HEADER arrayHeader(const void* arr) {
    ZR8_ARRAY_HEADER h;
    if (arr) {
        std::memcpy(&h, arr, sizeof(h));
    } else {
        std::memset(&h, 0, sizeof(h));
    }
    return h;
}

U16 arrayAvail(const void* arr) { return arrayHeader(arr).availableNumberOfElements; }
U16 arrayPlaced(const void* arr) { return arrayHeader(arr).numberOfArrayElements; }
U16 arrayStride(const void* arr) { return arrayHeader(arr).sizeOfEachElementInBytes; }

bool exactArrayBytes(const void* arr, size_t& out, bool placed) {
    ZR8_ARRAY_HEADER h = arrayHeader(arr);
    U32 count = placed ? h.numberOfArrayElements : h.availableNumberOfElements;
    out = zrArrayBufferBytes(count, h.sizeOfEachElementInBytes);
    if (out > kMaxAnswerBytes) {
        DEBUG_LOG(INFO, "CLI8 : adapter refuses an answer of %zu bytes (count:%u stride:%u)", out, count,
                  static_cast<U32>(h.sizeOfEachElementInBytes));
        return false;
    }
    return true;
}

U32 refArrayBytes(const ZR8_REF_ARRAY* arr) { return static_cast<U32>(zrArrayBufferBytes(arrayAvail(arr), sizeof(ZR8_REF))); }

U16 bitmapBits(const void* bm) {
    if (!bm) return 0;
    U16 bits;
    std::memcpy(&bits, bm, sizeof(bits));
    return bits;
}

U32 bitmapBytes(U32 bits) { return static_cast<U32>(zrBitmapBytes(bits)); }

U16 extStatusOf(const ZL8_RSP_STATUS_T& rsp) {
    return static_cast<U16>(rsp.status.fwStatus.extStatus.dcmdStat.fwExtStatus[0] & 0xFFFFu);
}

Cmd::Cmd(U32 opcode) : dcmd_(true), type_(ZL8_PASSTHRU_CMD_TYPE), code_(ZL8_DCMD_PASSTHRU) {
    std::memset(&frame_, 0, sizeof(frame_));
    std::memset(&param_, 0, sizeof(param_));
    std::memset(&rsp_, 0, sizeof(rsp_));
    frame_.opCode = opcode;
    stampRecord(&frame_, sizeof(frame_));
}

Cmd::Cmd(U8 cmdType, U16 cmd) : dcmd_(false), type_(cmdType), code_(cmd) {
    std::memset(&frame_, 0, sizeof(frame_));
    std::memset(&param_, 0, sizeof(param_));
    std::memset(&rsp_, 0, sizeof(rsp_));
}

void Cmd::add(const void* buf, U32 length, U32 flags, U32 fixed) {
    fixed_.push_back(fixed);
    ZL8_DATA_BUF_T d;
    std::memset(&d, 0, sizeof(d));
    d.address = reinterpret_cast<U64>(buf);
    d.length = buf ? length : 0;
    d.flags = flags;
    payloads_.push_back(d);
}

void Cmd::refresh(bool keepMbox) {
    DCMD_MBOX m = frame_.mbox;
    U32 op = frame_.opCode;
    std::memset(&param_, 0, sizeof(param_));
    std::memset(&rsp_, 0, sizeof(rsp_));
    if (dcmd_) {
        std::memset(&frame_, 0, sizeof(frame_));
        frame_.opCode = op;
        stampRecord(&frame_, sizeof(frame_));
        if (keepMbox) frame_.mbox = m;
    }
}

void Cmd::buildList(ArrayList<ZL8_DATA_BUF_T>& list) const {
    if (dcmd_) {
        ZL8_DATA_BUF_T d;
        std::memset(&d, 0, sizeof(d));
        d.address = reinterpret_cast<U64>(&frame_);
        d.length = sizeof(frame_);
        d.flags = ZL8_DIR_WRITE;
        list.add(d);
        std::memset(&d, 0, sizeof(d));
        d.flags = ZL8_DIR_WRITE;
        list.add(d);
    }
    for (const ZL8_DATA_BUF_T& d : payloads_) list.add(d);
}

int Cmd::send(U32 ctrlId) {
    lastList_.reset(new ArrayList<ZL8_DATA_BUF_T>(4));
    buildList(*lastList_);
    std::memset(&rsp_, 0, sizeof(rsp_));
    return checkFixedParts(ZorLIBFacade::getInstance()->issueZorlibCmd(ctrlId, lastList_->getCount(), type_, code_,
                                                                       rsp_, lastList_.get(), param_));
}

int Cmd::checkFixedParts(int status) {
    if (status != 0) return status;
    const size_t first = dcmd_ ? 2 : 0;
    for (size_t i = 0; i < payloads_.size() && i < fixed_.size(); ++i) {
        const ZL8_DATA_BUF_T& d = payloads_[i];
        const size_t k = first + i;
        if (fixed_[i] == 0 || d.flags != ZL8_DIR_READ || d.address == 0 || k >= ZL8_MAX_DATA_BUFFER_STATUS) continue;
        const ZL8_DATA_BUFFER_STATUS& st = rsp_.dataBufStatus.dataBufStat.bufferStatus[k];
        const U32 got = st.info.status() == ZL8_API_BUFFER_STATUS_SUCCESS ? st.bufferLength : 0;
        if (got < fixed_[i] && got < d.length)
            return ZlIssuePath::refuseShortAnswer(frame_.opCode, static_cast<U32>(k), got);
    }
    return 0;
}

int Cmd::sendRepeat(U32 ctrlId, bool clearReasonOnRecovery, const char* opName) {
    lastList_.reset(new ArrayList<ZL8_DATA_BUF_T>(4));
    buildList(*lastList_);
    std::memset(&rsp_, 0, sizeof(rsp_));
    return checkFixedParts(ZlIssuePath::issueWithScsiFailRepeat(ZorLIBFacade::getInstance(), ctrlId, rsp_,
                                                                lastList_.get(), param_, clearReasonOnRecovery, opName));
}

bool Cmd::fitted() {
    if (!lastList_) return true;
    return ZorLIBFacade::getInstance()->isAllocatedBufferLengthEnough(lastList_.get());
}

int readCtrlRef(U32 ctrlId, U32& ref) {
    ref = 0;
    return ZorLIBFacade::getInstance()->getUpdatedCtrlRef(static_cast<int>(ctrlId), &ref);
}

namespace {

// The command of a SimpleOp row: mailbox copy, the controller reference
// where the row names one, the opcode line and the payloads. Fails with the
// reference read's status.
int buildSimple(U32 ctrlId, Cmd& c, const SimpleOp& op, const DCMD_MBOX* callerMbox,
                std::initializer_list<Payload> payloads) {
    if (callerMbox) copyMbox(c.mbox(), *callerMbox, op.mboxMask);
    if (op.ref != kNoRef) {
        U32 ref = 0;
        int st = readCtrlRef(ctrlId, ref);
        if (st != 0) return st;
        if (op.ref == kRefW0) c.mbox().w[0] = ref;
        if (op.ref == kRefW1) c.mbox().w[1] = ref;
    }
    DEBUG_LOG(INFO, "%s DCMD OpCode: 0x%X", op.name, op.opcode);
    for (const Payload& p : payloads) c.add(p.buf, p.length, p.flags);
    return 0;
}

}  // namespace

int runSimple(U32 ctrlId, const SimpleOp& op, const DCMD_MBOX* callerMbox, std::initializer_list<Payload> payloads) {
    Cmd c(op.opcode);
    const int st = buildSimple(ctrlId, c, op, callerMbox, payloads);
    return st != 0 ? st : c.send(ctrlId);
}

int readSimpleArray(U32 ctrlId, const SimpleOp& op, const DCMD_MBOX* callerMbox, std::initializer_list<Payload> fixed,
                    void** out, ArrayRead how, OnFailure onFailure) {
    Cmd c(op.opcode);
    int st = buildSimple(ctrlId, c, op, callerMbox, fixed);
    if (st != 0) return st;
    if (how == ArrayRead::Exact) return readOneArray(ctrlId, c, out, onFailure == OnFailure::Null);
    U8* buf = allocZeroed(kFirstGuess);
    c.add(buf, kFirstGuess, ZL8_DIR_READ);
    st = c.send(ctrlId);
    if (out && (st == 0 || onFailure == OnFailure::Buffer)) {
        *out = buf;
        return st;
    }
    release(buf);
    if (out && onFailure == OnFailure::Null) *out = nullptr;
    return st;
}

// One array answer read into a 1,024-byte first guess after c's payloads
// and, when it did not fit, once more at its exact size. On failure the
// out-parameter is set to null (nullOnFailure) or left as it was.
int readOneArray(U32 ctrlId, Cmd& c, void** out, bool nullOnFailure) {
    U8* buf = allocZeroed(kFirstGuess);
    c.add(buf, kFirstGuess, ZL8_DIR_READ);
    int st = c.send(ctrlId);
    if (st != 0) {
        release(buf);
        if (nullOnFailure && out) *out = nullptr;
        return st;
    }
    if (c.fitted()) {
        if (out) {
            *out = buf;
        } else {
            release(buf);
        }
        return 0;
    }
    size_t n = 0;
    if (!exactArrayBytes(buf, n)) {
        release(buf);
        if (nullOnFailure && out) *out = nullptr;
        return kLocalFailure;
    }
    U8* exact = allocZeroed(n);
    release(buf);
    c.refresh();
    c.dropLastPayload();
    c.add(exact, static_cast<U32>(n), ZL8_DIR_READ);
    st = c.send(ctrlId);
    if (st != 0) {
        release(exact);
        if (nullOnFailure && out) *out = nullptr;
        return st;
    }
    if (out) {
        *out = exact;
    } else {
        release(exact);
    }
    return 0;
}

int readScheduleWithBitmaps(U32 ctrlId, const char* name, U32 opcode, void** cur, ZR8_BITMAP** const (&bitmaps)[3],
                            void** const (&records)[3]) {
    // The patrol read and consistency check schedules share one record size.
    static_assert(sizeof(ZR8_PR_PROPERTIES) == sizeof(ZR8_CC_SCHEDULE_PROPERTIES), "schedule records");
    constexpr U32 kRec = sizeof(ZR8_PR_PROPERTIES);
    constexpr U32 kProbeBitmap = sizeof(ZR8_BITMAP);
    U8* probeRec[4];
    U8* probeBm[3];
    for (U8*& r : probeRec) r = allocZeroed(kRec);
    for (U8*& b : probeBm) b = allocZeroed(kProbeBitmap);
    auto releaseProbe = [&]() {
        for (U8* r : probeRec) release(r);
        for (U8* b : probeBm) release(b);
    };
    Cmd c(opcode);
    DEBUG_LOG(INFO, "%s DCMD OpCode: 0x%X", name, opcode);
    c.add(probeRec[0], kRec, ZL8_DIR_READ);
    for (U8* b : probeBm) c.add(b, kProbeBitmap, ZL8_DIR_READ, kBitmapFixedBytes);
    for (int i = 1; i < 4; ++i) c.add(probeRec[i], kRec, ZL8_DIR_READ);
    int st = c.send(ctrlId);
    if (st != 0) {
        releaseProbe();
        return st;
    }
    U16 bits[3];
    for (int i = 0; i < 3; ++i) bits[i] = bitmapBits(probeBm[i]);
    DEBUG_LOG(EVERYTHING, "%s - validBits:%u %u %u", name, static_cast<U32>(bits[0]), static_cast<U32>(bits[1]),
              static_cast<U32>(bits[2]));
    if (bits[0] == 0 && bits[1] == 0 && bits[2] == 0) {
        void** recOuts[4] = {cur, records[0], records[1], records[2]};
        for (int i = 0; i < 4; ++i) {
            if (recOuts[i]) {
                *recOuts[i] = probeRec[i];
            } else {
                release(probeRec[i]);
            }
        }
        for (int i = 0; i < 3; ++i) {
            if (bitmaps[i]) {
                *bitmaps[i] = reinterpret_cast<ZR8_BITMAP*>(probeBm[i]);
            } else {
                release(probeBm[i]);
            }
        }
        return 0;
    }
    U32 len[3];
    U8* bm[3];
    for (int i = 0; i < 3; ++i) {
        len[i] = bitmapBytes(bits[i]);
        bm[i] = allocZeroed(len[i]);
    }
    DEBUG_LOG(EVERYTHING, "%s - bitmap words:%u %u %u", name, zrBitmapWords(bits[0]), zrBitmapWords(bits[1]),
              zrBitmapWords(bits[2]));
    c.refresh();
    c.clearPayloads();
    c.add(cur ? *cur : nullptr, kRec, ZL8_DIR_READ);
    for (int i = 0; i < 3; ++i) c.add(bm[i], len[i], ZL8_DIR_READ, kBitmapFixedBytes);
    for (int i = 0; i < 3; ++i) c.add(records[i] ? *records[i] : nullptr, kRec, ZL8_DIR_READ);
    st = c.send(ctrlId);
    releaseProbe();
    if (st != 0) {
        for (U8* b : bm) release(b);
        return st;
    }
    for (int i = 0; i < 3; ++i) {
        if (bitmaps[i]) {
            *bitmaps[i] = reinterpret_cast<ZR8_BITMAP*>(bm[i]);
        } else {
            release(bm[i]);
        }
    }
    return 0;
}

int readArrays(U32 ctrlId, Cmd& c, Slot* slots, int n, const SizeFrom* sizeFrom,
               bool (*needAgain)(Cmd&, Slot*, int)) {
    if (n > 16) return kLocalFailure;
    auto addAll = [&]() {
        for (int i = 0; i < n; ++i) {
            if (slots[i].out) {
                c.add(slots[i].buf, slots[i].bufLen, ZL8_DIR_READ);
            } else {
                c.add(slots[i].caller, slots[i].len, ZL8_DIR_READ);
            }
        }
    };
    auto dropAll = [&]() {
        for (int i = 0; i < n; ++i) {
            if (slots[i].out) {
                release(slots[i].buf);
                slots[i].buf = nullptr;
                *slots[i].out = nullptr;
            }
        }
    };
    for (int i = 0; i < n; ++i) {
        if (slots[i].out) {
            slots[i].bufLen = kFirstGuess;
            slots[i].buf = allocZeroed(kFirstGuess);
            *slots[i].out = slots[i].buf;
        }
    }
    addAll();
    int st = c.send(ctrlId);
    if (st != 0) {
        dropAll();
        return st;
    }
    const bool again = needAgain ? needAgain(c, slots, n) : !c.fitted();
    if (!again) return 0;
    size_t sizes[16] = {};
    for (int i = 0; i < n; ++i) {
        if (!slots[i].out) continue;
        const bool placed = sizeFrom && sizeFrom[i] == SizeFrom::Placed;
        if (!exactArrayBytes(slots[i].buf, sizes[i], placed)) {
            dropAll();
            return kLocalFailure;
        }
    }
    for (int i = 0; i < n; ++i) {
        if (slots[i].out) {
            release(slots[i].buf);
            slots[i].bufLen = static_cast<U32>(sizes[i]);
            slots[i].buf = allocZeroed(sizes[i]);
            *slots[i].out = slots[i].buf;
        } else if (slots[i].zeroAgain && slots[i].caller) {
            std::memset(slots[i].caller, 0, slots[i].len);
        }
    }
    c.refresh();
    c.clearPayloads();
    addAll();
    st = c.send(ctrlId);
    if (st != 0) dropAll();
    return st;
}

int readSimpleArrays(U32 ctrlId, const SimpleOp& op, const DCMD_MBOX* callerMbox, Slot* slots, int n,
                     const SizeFrom* sizeFrom, bool (*needAgain)(Cmd&, Slot*, int)) {
    Cmd c(op.opcode);
    const int st = buildSimple(ctrlId, c, op, callerMbox, {});
    return st != 0 ? st : readArrays(ctrlId, c, slots, n, sizeFrom, needAgain);
}

Slot alloc(void* out) {
    Slot s;
    s.out = static_cast<void**>(out);
    s.caller = nullptr;
    s.len = 0;
    s.zeroAgain = false;
    return s;
}
Slot caller(void* buf, U32 len, bool zeroAgain) {
    Slot s;
    s.out = nullptr;
    s.caller = buf;
    s.len = len;
    s.zeroAgain = zeroAgain;
    return s;
}

namespace {
void sleepSeconds(unsigned seconds) { pauseInMs(seconds * 1000u); }
PauseFn gPause = nullptr;
}  // namespace

void setRetryPause(PauseFn pause) { gPause = pause; }
void retryPause(unsigned seconds) { (gPause ? gPause : sleepSeconds)(seconds); }

OpLog::OpLog(const char* cls, const char* name, U32 ctrlId) : cls_(cls), name_(name), status_(0) {
    DEBUG_LOG(INFO, "CLI8 : %s::%s Entering ctrlId=%u", cls_, name_, ctrlId);
}

OpLog::~OpLog() { DEBUG_LOG(INFO, "CLI8 : %s::%s Exiting with retCode:0x%x", cls_, name_, static_cast<U32>(status_)); }

void logOpcode(const char* cls, const char* name, U32 opcode) {
    DEBUG_LOG(INFO, "%s::%s DCMD OpCode: 0x%X", cls, name, opcode);
}

}  // namespace zla

ZorLIBFacadeZR* ZorLIBFacadeZR::getInstance() {
    static ZorLIBFacadeZR instance;
    return &instance;
}

void ZorLIBFacade::releaseAnswer(void* answer) { zla::release(answer); }
void ZorLIBFacade::forgetKeptAnswers(U32 ctrlId) { zlKeptAnswersDropController(ctrlId); }

ZorLIBFacade* ZorLIBFacade::getInstance() {
    static ZorLIBFacade instance;
    return &instance;
}

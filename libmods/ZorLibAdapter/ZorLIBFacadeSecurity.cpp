// Controller and drive security keys, patrol read, consistency check and the
// controller's self-diagnostics. Key material travels only inside the records
// the caller built; nothing here writes a key, pass phrase or key id to the
// debug log.
#include <cstring>

#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacadeCmd.h"
#include "wire/ArrayWalk.h"
#include "wire/Opcodes.h"

using namespace zla;

namespace {
// Each method here wraps one controller command in an OpLog entry and returns its status through
// log.ret. Fixed-shape commands describe themselves in a SimpleOp and go through runSimple, while
// those that allocate answer buffers or vary their payloads build a Cmd by hand: mailbox, payloads
// in order, then send. Where a method allocates the answer itself, the buffer passes to the caller
// only on success and only if an output pointer was given; otherwise it is released here.
// startAdapterDiag alone may send its command twice, to fit the answer.
const char kCls[] = "ZorLIBFacadeZR";
constexpr U32 kCtrlLockKeyBytes = sizeof(ZR8_CTRL_LOCK_KEY);
constexpr U32 kPdLockKeyBytes = sizeof(ZR8_PD_LOCK_KEY);
constexpr U32 kLockKeyBytes = sizeof(ZR8_LOCK_KEY);
constexpr U32 kSecStrBytes = sizeof(ZR8_SECURITY_STR);
// 200 KiB (200 * 1024), used only by startAdapterDiag, which sends this much zeroed memory as its
// first payload and never hands it to the caller.
constexpr U32 kDiagScratchBytes = 204800;

// Length of a bitmap that the tool writes: 8 bytes for no valid bits.
U32 writeBitmapBytes(const ZR8_BITMAP* bm) {
    // Zero valid bits takes the fixed 8 and does not reach bitmapBytes, so an empty exclusion list
    // still goes out as a payload with a length.
    const U16 bits = bitmapBits(bm);
    return bits == 0 ? 8u : bitmapBytes(bits);
}
}  // namespace

U32 ZorLIBFacadeZR::createCtrlLockKey(U32 ctrlId, ZR8_CTRL_LOCK_KEY* lockKey) {
    OpLog log(kCls, "createCtrlLockKey", ctrlId);
    if (lockKey) {
        // Only the three validity flags are logged; the key id, lock key and secret key values
        // must stay out of this line.
        DEBUG_LOG(INFO, "ZorLIBFacadeZR::createCtrlLockKey - keyId:%u lockKey:%u secretKey:%u",
                  static_cast<U32>(lockKey->validValues.keyId()), static_cast<U32>(lockKey->validValues.lockKey()),
                  static_cast<U32>(lockKey->validValues.secretKey()));
    }
    stampRecord(lockKey, kCtrlLockKeyBytes);
    static const SimpleOp op = {"ZorLIBFacadeZR::createCtrlLockKey", ZR8_OPC_CTRL_CREATE_LOCK_KEY, kMboxNone, kNoRef};
    return log.ret(runSimple(ctrlId, op, nullptr, {{lockKey, kCtrlLockKeyBytes, ZL8_DIR_WRITE}}));
}

// The new key is the first payload and the current key the second, the reverse of setDriveLockKey.
// Only newKey is stamped here; currentKey goes out as the caller filled it.
U32 ZorLIBFacadeZR::rekeyController(U32 ctrlId, ZR8_LOCK_KEY* currentKey, ZR8_CTRL_LOCK_KEY* newKey) {
    OpLog log(kCls, "rekeyController", ctrlId);
    stampRecord(newKey, kCtrlLockKeyBytes);
    static const SimpleOp op = {"ZorLIBFacadeZR::rekeyController", ZR8_OPC_CTRL_REKEY, kMboxNone, kNoRef};
    return log.ret(runSimple(ctrlId, op, nullptr,
                             {{newKey, kCtrlLockKeyBytes, ZL8_DIR_WRITE}, {currentKey, kLockKeyBytes, ZL8_DIR_WRITE}}));
}

// The pass phrase travels as the single write payload and is not stamped, while the caller's
// mailbox carries the other parameters.
U32 ZorLIBFacadeZR::setControllerSecretKey(U32 ctrlId, DCMD_MBOX mbox, ZR8_SECURITY_STR* unlockKey) {
    OpLog log(kCls, "setControllerSecretKey", ctrlId);
    static const SimpleOp op = {"ZorLIBFacadeZR::setControllerSecretKey", ZR8_OPC_CTRL_SET_SECRET_KEY, kMboxNone, kRefW0};
    return log.ret(runSimple(ctrlId, op, &mbox, {{unlockKey, kSecStrBytes, ZL8_DIR_WRITE}}));
}

U32 ZorLIBFacadeZR::destroyCtrlLockKey(U32 ctrlId, DCMD_MBOX mbox) {
    OpLog log(kCls, "destroyCtrlLockKey", ctrlId);
    static const SimpleOp op = {"ZorLIBFacadeZR::destroyCtrlLockKey", ZR8_OPC_CTRL_DESTROY_LOCK_KEY, kMboxNone, kRefW0};
    // The payload list is empty, so whatever the command needs beyond the controller must come in
    // the caller's mailbox.
    return log.ret(runSimple(ctrlId, op, &mbox, {}));
}

U32 ZorLIBFacadeZR::clearCtrlEscrowKey(U32 ctrlId, DCMD_MBOX mbox) {
    OpLog log(kCls, "clearCtrlEscrowKey", ctrlId);
    static const SimpleOp op = {"ZorLIBFacadeZR::clearCtrlEscrowKey", ZR8_OPC_CTRL_CLEAR_ESCROW_KEY, kMboxNone, kRefW0};
    return log.ret(runSimple(ctrlId, op, &mbox, {}));
}

U32 ZorLIBFacadeZR::getControllerKeyID(U32 ctrlId, ZR8_SECURITY_STR** keyId) {
    OpLog log(kCls, "getControllerKeyID", ctrlId);
    U8* rec = allocZeroed(kSecStrBytes);
    // The key-id read is the one opcode whose low byte is not 0.
    Cmd c(ZR8_OPC_CTRL_KEY_ID);
    logOpcode(kCls, "getControllerKeyID", c.opcode());
    c.add(rec, kSecStrBytes, ZL8_DIR_READ);
    int st = c.send(ctrlId);
    // Success with a non-null keyId makes the caller the owner of rec. In the other cases it is
    // released here, and after a failure *keyId keeps the value it had before the call.
    if (st == 0 && keyId) {
        *keyId = reinterpret_cast<ZR8_SECURITY_STR*>(rec);
    } else {
        release(rec);
    }
    return log.ret(st);
}

U32 ZorLIBFacadeZR::getDriveKeyID(U32 ctrlId, DCMD_MBOX mbox, ZR8_SECURITY_STR** keyId, ZR8_REF_ARRAY** pdRefs) {
    OpLog log(kCls, "getDriveKeyID", ctrlId);
    U8* refs = allocZeroed(kFirstGuess);
    // The caller's pointer is set before the command runs, so the failure path has to undo it.
    if (pdRefs) *pdRefs = reinterpret_cast<ZR8_REF_ARRAY*>(refs);
    U8* rec = allocZeroed(kSecStrBytes);
    Cmd c(ZR8_OPC_PD_KEY_ID);
    c.mbox() = mbox;
    logOpcode(kCls, "getDriveKeyID", c.opcode());
    c.add(rec, kSecStrBytes, ZL8_DIR_READ);
    c.add(refs, kFirstGuess, ZL8_DIR_READ);
    int st = c.send(ctrlId);
    if (st != 0) {
        release(rec);
        release(refs);
        // refs has just been released, so the pointer published earlier is reset to null to keep
        // the caller from using or freeing it again. *keyId needs no reset because it is written
        // only after success.
        if (pdRefs) *pdRefs = nullptr;
        return log.ret(st);
    }
    if (keyId) {
        *keyId = reinterpret_cast<ZR8_SECURITY_STR*>(rec);
    } else {
        release(rec);
    }
    if (!pdRefs) release(refs);
    return log.ret(0);
}

// Sends the ZR8_OPC_PD_UNLOCK opcode with four payloads in fixed order: drive references, current
// key, new key, result bitmap. The result buffer belongs to the caller, who states its size in
// resultSize; nothing is allocated here.
U32 ZorLIBFacadeZR::setDriveLockKey(U32 ctrlId, ZR8_REF_ARRAY* pdRefs, ZR8_PD_LOCK_KEY* currentKey,
                                    ZR8_PD_LOCK_KEY* newKey, ZR8_BITMAP** result, U32 resultSize) {
    OpLog log(kCls, "setDriveLockKey", ctrlId);
    Cmd c(ZR8_OPC_PD_UNLOCK);
    logOpcode(kCls, "setDriveLockKey", c.opcode());
    stampType(pdRefs, ZR8_API_HEADER_TYPE_ARRAY);
    stampRecord(currentKey, kPdLockKeyBytes);
    c.add(pdRefs, pdRefs ? refArrayBytes(pdRefs) : 0, ZL8_DIR_WRITE);
    c.add(currentKey, kPdLockKeyBytes, ZL8_DIR_WRITE);
    if (newKey) {
        stampRecord(newKey, kPdLockKeyBytes);
        c.add(newKey, kPdLockKeyBytes, ZL8_DIR_WRITE);
    } else {
        // Without a new key an empty entry takes its place, so the result bitmap stays the fourth
        // payload in both cases.
        c.addEmpty(ZL8_DIR_WRITE);
    }
    c.add(result ? *result : nullptr, resultSize, ZL8_DIR_READ, kBitmapFixedBytes);
    return log.ret(c.send(ctrlId));
}

// ---- patrol read, consistency check, self-diagnostics ----

U32 ZorLIBFacadeZR::issuePROperation(U32 ctrlId, U32 opcode, DCMD_MBOX mbox) {
    OpLog log(kCls, "issuePROperation", ctrlId);
    // Unlike the other SimpleOp records this one is not static, because the opcode is an argument:
    // a static record would keep the opcode of the first call for every later one.
    const SimpleOp op = {"ZorLIBFacadeZR::issuePROperation", opcode, 0x10, kRefW0};
    return log.ret(runSimple(ctrlId, op, &mbox, {}));
}

// Despite the double pointer no buffer is allocated: *prStatus must already point to at least
// sizeof(ZR8_PR_STATUS) bytes, which the answer fills. getCcStatus works the same way with its own
// record.
U32 ZorLIBFacadeZR::getPrStatus(U32 ctrlId, ZR8_PR_STATUS** prStatus) {
    OpLog log(kCls, "getPrStatus", ctrlId);
    static const SimpleOp op = {"ZorLIBFacadeZR::getPrStatus", ZR8_OPC_CTRL_PR_STATUS, kMboxNone, kNoRef};
    return log.ret(runSimple(ctrlId, op, nullptr, {{prStatus ? *prStatus : nullptr, sizeof(ZR8_PR_STATUS), ZL8_DIR_READ}}));
}

U32 ZorLIBFacadeZR::setPrProperties(U32 ctrlId, ZR8_PR_PROPERTIES* prProps, ZR8_BITMAP* excludedLds) {
    OpLog log(kCls, "setPrProperties", ctrlId);
    if (prProps) {
        DEBUG_LOG(EVERYTHING, "ZorLIBFacadeZR::setPrProperties - opMode:%u validBits:%u",
                  static_cast<U32>(prProps->opMode), static_cast<U32>(bitmapBits(excludedLds)));
    }
    // Stamping changes the caller's record in place, and must come before runSimple sends it.
    stampRecord(prProps, sizeof(ZR8_PR_PROPERTIES));
    static const SimpleOp op = {"ZorLIBFacadeZR::setPrProperties", ZR8_OPC_CTRL_SET_PR_PROPS, kMboxNone, kNoRef};
    return log.ret(runSimple(ctrlId, op, nullptr,
                             {{prProps, sizeof(ZR8_PR_PROPERTIES), ZL8_DIR_WRITE}, {excludedLds, writeBitmapBytes(excludedLds), ZL8_DIR_WRITE}}));
}

U32 ZorLIBFacadeZR::setCcProperties(U32 ctrlId, ZR8_CC_SCHEDULE_PROPERTIES* ccProps, ZR8_BITMAP* excludedLds) {
    OpLog log(kCls, "setCcProperties", ctrlId);
    if (ccProps) {
        DEBUG_LOG(EVERYTHING, "ZorLIBFacadeZR::setCcProperties - opMode:%u validBits:%u",
                  static_cast<U32>(ccProps->opMode), static_cast<U32>(bitmapBits(excludedLds)));
    }
    stampRecord(ccProps, sizeof(ZR8_CC_SCHEDULE_PROPERTIES));
    static const SimpleOp op = {"ZorLIBFacadeZR::setCcProperties", ZR8_OPC_CTRL_SET_CC_PROPS, kMboxNone, kNoRef};
    return log.ret(runSimple(ctrlId, op, nullptr,
                             {{ccProps, sizeof(ZR8_CC_SCHEDULE_PROPERTIES), ZL8_DIR_WRITE}, {excludedLds, writeBitmapBytes(excludedLds), ZL8_DIR_WRITE}}));
}

U32 ZorLIBFacadeZR::getCcStatus(U32 ctrlId, ZR8_CC_SCHEDULE_STATUS** ccStatus) {
    OpLog log(kCls, "getCcStatus", ctrlId);
    static const SimpleOp op = {"ZorLIBFacadeZR::getCcStatus", ZR8_OPC_CTRL_CC_STATUS, kMboxNone, kNoRef};
    return log.ret(runSimple(ctrlId, op, nullptr, {{ccStatus ? *ccStatus : nullptr, sizeof(ZR8_CC_SCHEDULE_STATUS), ZL8_DIR_READ}}));
}

U32 ZorLIBFacadeZR::getCcProperties(U32 ctrlId, ZR8_CC_SCHEDULE_PROPERTIES** ccProps, ZR8_BITMAP** excludedLdMap,
                                    ZR8_BITMAP** curPdMap, ZR8_BITMAP** lastPdMap,
                                    ZR8_CC_SCHEDULE_PROPERTIES** populatedCcProps,
                                    ZR8_CC_SCHEDULE_PROPERTIES** modifiableCcProps,
                                    ZR8_CC_SCHEDULE_PROPERTIES** defaultCcProps) {
    OpLog log(kCls, "getCcProperties", ctrlId);
    // The casts to void** drop the record types, so the compiler will not notice swapped
    // arguments. Keep the bitmaps as excluded, current, last and the property records as
    // populated, modifiable, default.
    int st = readScheduleWithBitmaps(ctrlId, "ZorLIBFacadeZR::getCcProperties", ZR8_OPC_CTRL_CC_PROPS,
                                     reinterpret_cast<void**>(ccProps), {excludedLdMap, curPdMap, lastPdMap},
                                     {reinterpret_cast<void**>(populatedCcProps),
                                      reinterpret_cast<void**>(modifiableCcProps),
                                      reinterpret_cast<void**>(defaultCcProps)});
    return log.ret(st);
}

// Runs the diagnostics with first-guess buffers and, if the answer does not fit, sizes new ones
// from the returned array headers and sends the command again. From the caller's mailbox only w[1]
// is used; w[0] is replaced by the controller reference read here. The outputs are written only
// after success, and each may be null.
U32 ZorLIBFacadeZR::startAdapterDiag(U32 ctrlId, DCMD_MBOX mbox, ZR8_DIAG_INFO_ARRAY** diagResults,
                                     ZR8_GENERIC_DATA_ARRAY** diagNames) {
    OpLog log(kCls, "startAdapterDiag", ctrlId);
    U8* scratch = allocZeroed(kDiagScratchBytes);
    U8* res = allocZeroed(kFirstGuess);
    U8* names = allocZeroed(kFirstGuess);
    U32 ref = 0;
    // The three buffers already exist at this point, so every early return from here on must
    // release those still held.
    int st = readCtrlRef(ctrlId, ref);
    if (st != 0) {
        release(scratch);
        release(res);
        release(names);
        return log.ret(st);
    }
    Cmd c(ZR8_OPC_CTRL_SELF_DIAGNOSTICS);
    c.mbox().w[0] = ref;
    c.mbox().w[1] = mbox.w[1];
    logOpcode(kCls, "startAdapterDiag", c.opcode());
    c.add(scratch, kDiagScratchBytes, ZL8_DIR_WRITE);
    c.add(res, kFirstGuess, ZL8_DIR_READ);
    c.add(names, kFirstGuess, ZL8_DIR_READ);
    st = c.send(ctrlId);
    if (st != 0) {
        release(scratch);
        release(res);
        release(names);
        return log.ret(st);
    }
    if (c.fitted()) {
        release(scratch);
        if (diagResults) {
            *diagResults = reinterpret_cast<ZR8_DIAG_INFO_ARRAY*>(res);
        } else {
            release(res);
        }
        if (diagNames) {
            *diagNames = reinterpret_cast<ZR8_GENERIC_DATA_ARRAY*>(names);
        } else {
            release(names);
        }
        return log.ret(0);
    }
    // Both sizes come from the headers of the first answer, so they must be computed before res
    // and names are released. For example, a stride of 16 with 10 elements available gives 16 * 10
    // * 12 = 1920 bytes plus the array header. The cast to size_t makes the multiplication run in
    // that type.
    size_t resBytes = 0;
    // Each name takes twelve times the announced element size.
    const size_t nameBytes =
        static_cast<size_t>(arrayStride(names)) * arrayAvail(names) * 12u + ZR8_ARRAY_HEADER_BYTES;
    st = readCtrlRef(ctrlId, ref);
    // An error from readCtrlRef is kept as it is. Only when that read succeeded can a result size
    // that cannot be determined, or a name size above kMaxAnswerBytes, turn into kLocalFailure,
    // which stops before anything is allocated.
    if (st == 0 && (!exactArrayBytes(res, resBytes) || nameBytes > kMaxAnswerBytes)) st = kLocalFailure;
    release(res);
    release(names);
    if (st != 0) {
        release(scratch);
        return log.ret(st);
    }
    U8* nres = allocZeroed(resBytes);
    U8* nnames = allocZeroed(nameBytes);
    // The scratch area is reused, so it is cleared again to send the second pass the same zeroed
    // payload as the first.
    std::memset(scratch, 0, kDiagScratchBytes);
    c.refresh(false);
    c.mbox().w[0] = ref;
    c.mbox().w[1] = mbox.w[1];
    // The command still lists the first-pass payloads, two of which point to released memory, so
    // they are dropped before the new buffers are added in the same order: scratch, results,
    // names.
    c.clearPayloads();
    c.add(scratch, kDiagScratchBytes, ZL8_DIR_WRITE);
    c.add(nres, static_cast<U32>(resBytes), ZL8_DIR_READ);
    c.add(nnames, static_cast<U32>(nameBytes), ZL8_DIR_READ);
    st = c.send(ctrlId);
    // Scratch is not needed after the second send whatever its status, so releasing it here leaves
    // only the two answer buffers to the branches below.
    release(scratch);
    if (st != 0) {
        release(nres);
        release(nnames);
        return log.ret(st);
    }
    if (diagResults) {
        *diagResults = reinterpret_cast<ZR8_DIAG_INFO_ARRAY*>(nres);
    } else {
        release(nres);
    }
    if (diagNames) {
        *diagNames = reinterpret_cast<ZR8_GENERIC_DATA_ARRAY*>(nnames);
    } else {
        release(nnames);
    }
    return log.ret(0);
}

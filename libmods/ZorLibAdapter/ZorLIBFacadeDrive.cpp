// Operations on one drive and on one virtual drive: the generic operations,
// suspend and resume, state, allowed operations, properties, bad-block table
// and secure erase.
#include <cstring>

#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacadeCmd.h"
#include "wire/Opcodes.h"

using namespace zla;

namespace {
const char kCls[] = "ZorLIBFacadeZR";
constexpr U32 kOpStartLocate = ZR8_OPC_PD_START_LOCATE;
constexpr U32 kOpStopLocate = ZR8_OPC_PD_STOP_LOCATE;
}  // namespace

U32 ZorLIBFacadeZR::issueDriveOperation(U32 ctrlId, U32 opcode, DCMD_MBOX mbox, ZR8_SECURITY_STR* psid) {
    OpLog log(kCls, "issueDriveOperation", ctrlId);
    DEBUG_LOG(INFO, "ZorLIBFacadeZR::issueDriveOperation DCMD OpCode: 0x%X w[0]=0x%X w[1]=0x%X s[0]=%u s[1]=%u",
              opcode, mbox.w[0], mbox.w[1], static_cast<U32>(mbox.s[0]), static_cast<U32>(mbox.s[1]));
    Cmd c(opcode);
    // Locate names the drive by persistent id and duration (two 16-bit
    // words); every other operation by two 32-bit words.
    const bool locate = (opcode == kOpStartLocate || opcode == kOpStopLocate);
    copyMbox(c.mbox(), mbox, locate ? 0x0Fu : kMboxW0W1);
    if (locate) {
        // s[0], s[1] are bytes 0-3; bytes 4-7 stay zero.
        c.mbox().w[1] = 0;
    }
    if (psid) {
        // Only the length: the PSID characters never reach the log.
        DEBUG_LOG(INFO, "ZorLIBFacadeZR::issueDriveOperation - PSID length:%u", static_cast<U32>(psid->length));
        if (psid->length != 0) c.add(psid, sizeof(ZR8_SECURITY_STR), ZL8_DIR_WRITE);
    }
    return log.ret(c.send(ctrlId));
}

U32 ZorLIBFacadeZR::suspendResumePdOps(U32 ctrlId, U32 opcode, DCMD_MBOX mbox) {
    OpLog log(kCls, "suspendResumePdOps", ctrlId);
    const SimpleOp op = {"ZorLIBFacadeZR::suspendResumePdOps", opcode, kMboxW0B4, kNoRef};
    return log.ret(runSimple(ctrlId, op, &mbox, {}));
}

U32 ZorLIBFacadeZR::setDriveState(U32 ctrlId, DCMD_MBOX mbox) {
    OpLog log(kCls, "setDriveState", ctrlId);
    static const SimpleOp op = {"ZorLIBFacadeZR::setDriveState", ZR8_OPC_PD_SET_STATE, kMboxAll, kNoRef};
    return log.ret(runSimple(ctrlId, op, &mbox, {}));
}

U32 ZorLIBFacadeZR::getPDAllowedOps(U32 ctrlId, DCMD_MBOX mbox, ZR8_PD_ALLOWED_OPS** allowedOps) {
    OpLog log(kCls, "getPDAllowedOps", ctrlId);
    static const SimpleOp op = {"ZorLIBFacadeZR::getPDAllowedOps", ZR8_OPC_PD_ALLOWED_OPS, kMboxS0, kNoRef};
    return log.ret(runSimple(ctrlId, op, &mbox, {{allowedOps ? *allowedOps : nullptr, sizeof(ZR8_PD_ALLOWED_OPS), ZL8_DIR_READ}}));
}

U32 ZorLIBFacadeZR::startDriveSecureErase(U32 ctrlId, ZR8_SECURE_ERASE_INFO* eraseInfo) {
    OpLog log(kCls, "startDriveSecureErase", ctrlId);
    if (eraseInfo) {
        DEBUG_LOG(INFO,
                  "ZorLIBFacadeZR::startDriveSecureErase - eraseType:%u patternA:0x%02X patternB:0x%02X "
                  "uninterrupted:%u ref:0x%X persistentId:%u",
                  static_cast<U32>(eraseInfo->eraseType), static_cast<U32>(eraseInfo->first.patternA),
                  static_cast<U32>(eraseInfo->second.patternB), static_cast<U32>(eraseInfo->uninterruptedErase),
                  eraseInfo->ref.ref, static_cast<U32>(eraseInfo->ref.zrDevRef.persistentId));
    }
    stampRecord(eraseInfo, sizeof(ZR8_SECURE_ERASE_INFO));
    static const SimpleOp op = {"ZorLIBFacadeZR::startDriveSecureErase", ZR8_OPC_PD_START_SECURE_ERASE, kMboxNone, kNoRef};
    return log.ret(runSimple(ctrlId, op, nullptr, {{eraseInfo, sizeof(ZR8_SECURE_ERASE_INFO), ZL8_DIR_WRITE}}));
}

U32 ZorLIBFacadeZR::getDriveSecureEraseInfo(U32 ctrlId, U16 persistentId, ZR8_SECURE_ERASE_INFO_ARRAY** eraseInfoArray) {
    OpLog log(kCls, "getDriveSecureEraseInfo", ctrlId);
    static const SimpleOp op = {"ZorLIBFacadeZR::getDriveSecureEraseInfo", ZR8_OPC_PD_SECURE_ERASE_INFO, kMboxS0, kNoRef};
    const DCMD_MBOX mbox = persistentIdMbox(persistentId);
    return log.ret(readSimpleArray(ctrlId, op, &mbox, {},
                                   reinterpret_cast<void**>(eraseInfoArray), ArrayRead::Exact, OnFailure::Keep));
}

U32 ZorLIBFacadeZR::abortDriveSecureErase(U32 ctrlId, DCMD_MBOX mbox) {
    OpLog log(kCls, "abortDriveSecureErase", ctrlId);
    static const SimpleOp op = {"ZorLIBFacadeZR::abortDriveSecureErase", ZR8_OPC_PD_ABORT_SECURE_ERASE, kMboxW0, kNoRef};
    return log.ret(runSimple(ctrlId, op, &mbox, {}));
}

// ---- virtual drives ----

U32 ZorLIBFacadeZR::issueVirtualDiskOperation(U32 ctrlId, U32 opcode, DCMD_MBOX mbox) {
    OpLog log(kCls, "issueVirtualDiskOperation", ctrlId);
    DEBUG_LOG(INFO, "ZorLIBFacadeZR::issueVirtualDiskOperation DCMD OpCode: 0x%X w[0]=0x%X b[4]=%u", opcode,
              mbox.w[0], static_cast<U32>(mbox.b[4]));
    Cmd c(opcode);
    c.mbox() = mbox;
    return log.ret(c.send(ctrlId));
}

U32 ZorLIBFacadeZR::getLDAllowedOps(U32 ctrlId, DCMD_MBOX mbox, ZR8_LD_ALLOWED_OPS** allowedOps) {
    OpLog log(kCls, "getLDAllowedOps", ctrlId);
    static const SimpleOp op = {"ZorLIBFacadeZR::getLDAllowedOps", ZR8_OPC_LD_ALLOWED_OPS, kMboxS0, kNoRef};
    return log.ret(runSimple(ctrlId, op, &mbox, {{allowedOps ? *allowedOps : nullptr, sizeof(ZR8_LD_ALLOWED_OPS), ZL8_DIR_READ}}));
}

U32 ZorLIBFacadeZR::setLDProperties(U32 ctrlId, ZR8_LD_PROPERTIES* ldProps) {
    OpLog log(kCls, "setLDProperties", ctrlId);
    stampRecord(ldProps, sizeof(ZR8_LD_PROPERTIES));
    static const SimpleOp op = {"ZorLIBFacadeZR::setLDProperties", ZR8_OPC_LD_SET_PROPS, kMboxNone, kNoRef};
    return log.ret(runSimple(ctrlId, op, nullptr, {{ldProps, sizeof(ZR8_LD_PROPERTIES), ZL8_DIR_WRITE}}));
}

U32 ZorLIBFacadeZR::clearLdBBMT(U32 ctrlId, DCMD_MBOX mbox) {
    OpLog log(kCls, "clearLdBBMT", ctrlId);
    static const SimpleOp op = {"ZorLIBFacadeZR::clearLdBBMT", ZR8_OPC_LD_CLEAR_BBM, kMboxW0, kNoRef};
    return log.ret(runSimple(ctrlId, op, &mbox, {}));
}

U32 ZorLIBFacadeZR::startLDSecureErase(U32 ctrlId, ZR8_SECURE_ERASE_INFO* eraseInfo) {
    OpLog log(kCls, "startLDSecureErase", ctrlId);
    if (eraseInfo) {
        DEBUG_LOG(EVERYTHING, "ZorLIBFacadeZR::startLDSecureErase - eraseType:%u",
                  static_cast<U32>(eraseInfo->eraseType));
    }
    stampRecord(eraseInfo, sizeof(ZR8_SECURE_ERASE_INFO));
    static const SimpleOp op = {"ZorLIBFacadeZR::startLDSecureErase", ZR8_OPC_LD_START_SECURE_ERASE, kMboxNone, kNoRef};
    return log.ret(runSimple(ctrlId, op, nullptr, {{eraseInfo, sizeof(ZR8_SECURE_ERASE_INFO), ZL8_DIR_WRITE}}));
}

U32 ZorLIBFacadeZR::getVDSecureEraseInfo(U32 ctrlId, U16 persistentId, ZR8_SECURE_ERASE_INFO_ARRAY** eraseInfoArray) {
    OpLog log(kCls, "getVDSecureEraseInfo", ctrlId);
    static const SimpleOp op = {"ZorLIBFacadeZR::getVDSecureEraseInfo", ZR8_OPC_LD_SECURE_ERASE_INFO, kMboxS0, kNoRef};
    const DCMD_MBOX mbox = persistentIdMbox(persistentId);
    return log.ret(readSimpleArray(ctrlId, op, &mbox, {},
                                   reinterpret_cast<void**>(eraseInfoArray), ArrayRead::Exact, OnFailure::Keep));
}

U32 ZorLIBFacadeZR::abortLDSecureErase(U32 ctrlId, DCMD_MBOX mbox) {
    OpLog log(kCls, "abortLDSecureErase", ctrlId);
    static const SimpleOp op = {"ZorLIBFacadeZR::abortLDSecureErase", ZR8_OPC_LD_ABORT_SECURE_ERASE, kMboxW0, kNoRef};
    return log.ret(runSimple(ctrlId, op, &mbox, {}));
}

// The virtual-drive data object's operations: one firmware command each,
// none touching the cached records.
#include <cstddef>
#include <cstring>

#include "libmods/DataManager/DataStore/VdDataZfi.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/Opcodes.h"

namespace {

// Operation parameter of the reference form (suspend and resume selectors).
constexpr U32 kSelCurrent = 0;
constexpr U32 kSelCc = 1;
constexpr U32 kSelBgi = 2;
constexpr U32 kSelInit = 3;

// The operations sent with the reference mailbox: {opcode, parameter}.
struct VdOperation {
    U32 opcode;
    U32 param;
};

const VdOperation kStartCc = {ZR8_OPC_LD_START_CC, 0};
const VdOperation kAbortCc = {ZR8_OPC_LD_ABORT_CC, 0};
const VdOperation kAbortBgi = {ZR8_OPC_LD_ABORT_BGI, 0};
const VdOperation kFastInit = {ZR8_OPC_LD_START_INIT, 0};
const VdOperation kFullInit = {ZR8_OPC_LD_START_INIT, 1};
const VdOperation kAbortInit = {ZR8_OPC_LD_ABORT_INIT, 0};
const VdOperation kSuspendCurrent = {ZR8_OPC_LD_SUSPEND_OP, kSelCurrent};
const VdOperation kResumeCurrent = {ZR8_OPC_LD_RESUME_OP, kSelCurrent};
const VdOperation kSuspendCc = {ZR8_OPC_LD_SUSPEND_OP, kSelCc};
const VdOperation kResumeCc = {ZR8_OPC_LD_RESUME_OP, kSelCc};
const VdOperation kSuspendBgi = {ZR8_OPC_LD_SUSPEND_OP, kSelBgi};
const VdOperation kResumeBgi = {ZR8_OPC_LD_RESUME_OP, kSelBgi};
const VdOperation kSuspendInit = {ZR8_OPC_LD_SUSPEND_OP, kSelInit};
const VdOperation kResumeInit = {ZR8_OPC_LD_RESUME_OP, kSelInit};
const VdOperation kMakeSecure = {ZR8_OPC_LD_MAKE_SECURE, 1};
constexpr U32 kLocateStart = ZR8_OPC_LD_START_LOCATE;
constexpr U32 kLocateStop = ZR8_OPC_LD_STOP_LOCATE;

// Default erase patterns for a pattern given as 0.
constexpr U8 kErasePatternA = 0xAA;
constexpr U8 kErasePatternB = 0x55;

}  // namespace

int VdDataZfi::startVdOperations(U32 ldDcmdOpCode, U32 param)
{
    U32 ctrl = 0;
    if (!vdIdZfiPtr_ || !ctrlId(&ctrl))
        return -1;
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.s[0] = vdIdZfiPtr_->getTargetId();
    mbox.s[1] = vdIdZfiPtr_->getSeqNumber();
    mbox.b[4] = static_cast<U8>(param & 0xFF);
    DEBUG_LOG(3, "VdDataZfi startVdOperations - opcode 0x%08x param %u", ldDcmdOpCode, param & 0xFF);
    int status = static_cast<int>(ZorLIBFacadeZR::getInstance()->issueVirtualDiskOperation(ctrl, ldDcmdOpCode, mbox));
    DEBUG_LOG(3, "VdDataZfi startVdOperations - Exiting with %d", status);
    return status;
}

int VdDataZfi::targetIdMbox(U32 opcode)
{
    U32 ctrl = 0;
    if (!vdIdZfiPtr_ || !ctrlId(&ctrl))
        return -1;
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.s[0] = vdIdZfiPtr_->getTargetId();
    return static_cast<int>(ZorLIBFacadeZR::getInstance()->issueVirtualDiskOperation(ctrl, opcode, mbox));
}

int VdDataZfi::refWordMbox(DCMD_MBOX* mbox)
{
    getZrLdParameters();
    if (!zrLdParametersPtr_)
        return -1;
    std::memset(mbox, 0, sizeof *mbox);
    mbox->w[0] = zrLdParametersPtr_->ref.ref;
    return 0;
}

#define QV_VD_REF_OPERATION(NAME, ROW) \
    int VdDataZfi::NAME() { return startVdOperations(ROW.opcode, ROW.param); }
QV_VD_REF_OPERATION(startCc, kStartCc)
QV_VD_REF_OPERATION(abortCc, kAbortCc)
QV_VD_REF_OPERATION(abortBgi, kAbortBgi)
QV_VD_REF_OPERATION(startFastInit, kFastInit)
QV_VD_REF_OPERATION(startFullInit, kFullInit)
QV_VD_REF_OPERATION(abortInit, kAbortInit)
QV_VD_REF_OPERATION(suspendCurrent, kSuspendCurrent)
QV_VD_REF_OPERATION(resumeCurrent, kResumeCurrent)
QV_VD_REF_OPERATION(suspendCC, kSuspendCc)
QV_VD_REF_OPERATION(resumeCC, kResumeCc)
QV_VD_REF_OPERATION(suspendBGI, kSuspendBgi)
QV_VD_REF_OPERATION(resumeBGI, kResumeBgi)
QV_VD_REF_OPERATION(suspendInit, kSuspendInit)
QV_VD_REF_OPERATION(resumeInit, kResumeInit)
QV_VD_REF_OPERATION(LdMakeSecure, kMakeSecure)
#undef QV_VD_REF_OPERATION

int VdDataZfi::startLocate()
{
    return targetIdMbox(kLocateStart);
}

int VdDataZfi::abortLocate()
{
    return targetIdMbox(kLocateStop);
}

int VdDataZfi::clearVdBadBlock()
{
    U32 ctrl = 0;
    DCMD_MBOX mbox;
    if (refWordMbox(&mbox) != 0 || !ctrlId(&ctrl))
        return -1;
    return static_cast<int>(ZorLIBFacadeZR::getInstance()->clearLdBBMT(ctrl, mbox));
}

int VdDataZfi::stopSecureErase()
{
    U32 ctrl = 0;
    DCMD_MBOX mbox;
    if (refWordMbox(&mbox) != 0 || !ctrlId(&ctrl))
        return -1;
    return static_cast<int>(ZorLIBFacadeZR::getInstance()->abortLDSecureErase(ctrl, mbox));
}

int VdDataZfi::startSecureErase(U8 eraseType, U8 LdDel, U8 erasePatternA, U8 erasePatternB)
{
    U32 ctrl = 0;
    if (!vdIdZfiPtr_ || !ctrlId(&ctrl))
        return -1;
    OwnedRecord<ZR8_SECURE_ERASE_INFO> info;
    ZR8_SECURE_ERASE_INFO* e = info.create();
    e->ref.zrDevRef.persistentId = vdIdZfiPtr_->getTargetId();
    e->ref.zrDevRef.seqNum = vdIdZfiPtr_->getSeqNumber();
    e->eraseType = eraseType;
    e->first.patternA = erasePatternA ? erasePatternA : kErasePatternA;
    e->second.patternB = erasePatternB ? erasePatternB : kErasePatternB;
    e->ldErase.deleteLDAfterErase = LdDel;
    return static_cast<int>(ZorLIBFacadeZR::getInstance()->startLDSecureErase(ctrl, e));
}

int VdDataZfi::startOCE(U8, U8 addRem, ArrayList<PhysicalDevice*>* pdListPtr, U8 percentage)
{
    U32 ctrl = 0;
    getZrLdParameters();
    if (!zrLdParametersPtr_ || !ctrlId(&ctrl))
        return -1;
    OwnedRecord<ZR8_OCE> oce;
    ZR8_OCE* o = oce.create();
    o->ref = zrLdParametersPtr_->ref;
    o->opMode = addRem == 2 ? 0 : addRem;
    o->percentExpansion = addRem == 0 ? percentage : 0;
    OwnedRecord<ZR8_REF_ARRAY> list;
    if (addRem == 1 || addRem == 2) {
        const U16 n = pdListPtr ? pdListPtr->getCount() : 0;
        ZR8_REF_ARRAY* refs = list.create((static_cast<size_t>(n) + 2) * 4);
        refs->arrayHeader.availableNumberOfElements = n;
        refs->arrayHeader.numberOfArrayElements = n;
        refs->arrayHeader.sizeOfEachElementInBytes = 4;
        for (U16 i = 0; i < n; ++i) {
            U16 id = 0, seq = 0;
            PhysicalDevice* pd = pdListPtr->get(i);
            if (pd) {
                pd->getDeviceId(&id);
                pd->getSeqNum(&seq);
            }
            ZR8_REF ref;
            ref.zrDevRef.persistentId = id;
            ref.zrDevRef.seqNum = seq;
            std::memcpy(reinterpret_cast<U8*>(refs) + offsetof(ZR8_REF_ARRAY, refArray) + 4u * i, &ref, sizeof ref);
        }
    }
    return static_cast<int>(ZorLIBFacadeZR::getInstance()->issueStartOCE(ctrl, o, list.get()));
}

// The drive operations: each is one firmware command built from the drive's
// reference and the caller's arguments, sent through the adapter; the
// status is returned as the adapter gives it and nothing of the reply is
// interpreted (only a state change updates the cached drive state).
#include <cstdlib>
#include <cstring>
#include <memory>

#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/DataManager/DataStore/PdOperationTable.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// Characters a PSID record holds before its terminating NUL.
constexpr size_t kPsidMaxChars = sizeof(ZR8_SECURITY_STR::keyString) - 1;
// Element size of the spare-to-array map.
constexpr U16 kSpareMapElementBytes = sizeof(ZR8_SPARE_ZRARRAY_MAP);
// Format-list bytes sent with a reconfiguration: header and one entry.
constexpr U32 kReconfigStart = 1;

// Commands start from a cleared mailbox, so a field that an operation does not set reaches the
// firmware as 0.
DCMD_MBOX zeroMbox()
{
    DCMD_MBOX m;
    std::memset(&m, 0, sizeof m);
    return m;
}

// Linear search by operation, so the order of the rows does not matter. The result is null for an
// operation without a row.
const PdOpRow* rowOf(PdOp op)
{
    for (const auto& r : kPdOpRows)
        if (r.op == op)
            return &r;
    return nullptr;
}

// The distance from the start of the table is the row number: the third row gives 2. The operation
// must have a row, and the U8 result limits the table to 256 rows.
U8 rowIndex(PdOp op)
{
    return static_cast<U8>(rowOf(op) - kPdOpRows);
}

} // namespace

// Common start of the operations. It hands out the adapter and the controller id and makes sure
// the drive information is loaded. Callers must return on a nonzero status before they use
// zrPdStaticInfoPtr_, from which the commands take the drive's reference.
int PdDataZfi::beginOperation(const char* name, ZorLIBFacadeZR** zr, U32* ctrlId)
{
    DEBUG_LOG(3, "PdDataZfi %s - entry", name);
    // Done before anything can fail; at worst this costs one extra progress read.
    progressKept_.clear();  // the operation may start, stop or move one
    *ctrlId = libraryCtrlId();
    *zr = ZorLIBFacadeZR::getInstance();
    if (!*zr) {
        DEBUG_LOG(1, "PdDataZfi %s - no controller-access adapter", name);
        return -1;
    }
    // Only the drive's own information is wanted, and a cached copy will do, so a run of
    // operations need not read it anew each time.
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        DEBUG_LOG(1, "PdDataZfi %s - drive information: status 0x%x", name, static_cast<unsigned>(status));
    return status;
}

// Hands the status through unchanged, so a single return statement can send the command and trace
// its outcome.
int PdDataZfi::endOperation(const char* name, int status)
{
    DEBUG_LOG(3, "PdDataZfi %s - status 0x%x", name, static_cast<unsigned>(status));
    return status;
}

// Carries out the operations that need no argument beyond the drive itself. The row supplies the
// trace name, the form of the drive reference, mailbox byte 4, the opcode and the adapter call.
// Another operation of this kind takes a new row and a one-line wrapper.
int PdDataZfi::runTableOperation(U8 row)
{
    const PdOpRow& r = kPdOpRows[row];
    ZorLIBFacadeZR* zr = nullptr;
    U32 ctrlId = 0;
    int status = beginOperation(r.name, &zr, &ctrlId);
    if (status != 0)
        return status;
    DCMD_MBOX m = zeroMbox();
    const ZR8_REF ref = zrPdStaticInfoPtr_->ref;
    // Some commands name the drive by its persistent id alone in s[0]; the others take the whole
    // reference in w[0].
    if (r.mbox == PdOpMbox::PidS0)
        m.s[0] = ref.zrDevRef.persistentId;
    else
        m.w[0] = ref.ref;
    m.b[4] = r.b4;
    // A new PdOpCall value needs its own case here: without one nothing is sent and status stays 0
    // from beginOperation. The AbortSecureErase call takes no opcode, so the row's opcode plays no
    // part there.
    switch (r.call) {
    case PdOpCall::DriveOperation:
        status = static_cast<int>(zr->issueDriveOperation(ctrlId, r.opcode, m, nullptr));
        break;
    case PdOpCall::SuspendResume:
        status = static_cast<int>(zr->suspendResumePdOps(ctrlId, r.opcode, m));
        break;
    case PdOpCall::AbortSecureErase:
        status = static_cast<int>(zr->abortDriveSecureErase(ctrlId, m));
        break;
    }
    return endOperation(r.name, status);
}

// The wrappers name their operation by its PdOp value and not by row number, so rows can be moved
// in the table without touching them.
int PdDataZfi::startRebuild() { return runTableOperation(rowIndex(PdOp::StartRebuild)); }
int PdDataZfi::abortRebuild() { return runTableOperation(rowIndex(PdOp::AbortRebuild)); }
int PdDataZfi::startClear() { return runTableOperation(rowIndex(PdOp::StartClear)); }
int PdDataZfi::abortClear() { return runTableOperation(rowIndex(PdOp::AbortClear)); }
int PdDataZfi::stopLocate() { return runTableOperation(rowIndex(PdOp::StopLocate)); }
int PdDataZfi::markMissing() { return runTableOperation(rowIndex(PdOp::MarkMissing)); }
int PdDataZfi::prepareForRemoval() { return runTableOperation(rowIndex(PdOp::PrepareForRemoval)); }
int PdDataZfi::undoPrepareForRemoval() { return runTableOperation(rowIndex(PdOp::UndoPrepareForRemoval)); }
int PdDataZfi::abortCopyBack() { return runTableOperation(rowIndex(PdOp::AbortCopyBack)); }
int PdDataZfi::suspendRebuild() { return runTableOperation(rowIndex(PdOp::SuspendRebuild)); }
int PdDataZfi::resumeRebuild() { return runTableOperation(rowIndex(PdOp::ResumeRebuild)); }
int PdDataZfi::suspendCopyback() { return runTableOperation(rowIndex(PdOp::SuspendCopyback)); }
int PdDataZfi::resumeCopyback() { return runTableOperation(rowIndex(PdOp::ResumeCopyback)); }
int PdDataZfi::suspendCurrent() { return runTableOperation(rowIndex(PdOp::SuspendCurrent)); }
int PdDataZfi::resumeCurrent() { return runTableOperation(rowIndex(PdOp::ResumeCurrent)); }
int PdDataZfi::setJBODSecure() { return runTableOperation(rowIndex(PdOp::SetJbodSecure)); }
int PdDataZfi::stopSecureErase() { return runTableOperation(rowIndex(PdOp::StopSecureErase)); }
int PdDataZfi::startDriveRecovery() { return runTableOperation(rowIndex(PdOp::StartDriveRecovery)); }
int PdDataZfi::stopDriveRecovery() { return runTableOperation(rowIndex(PdOp::StopDriveRecovery)); }
int PdDataZfi::stopDriveReconfig() { return runTableOperation(rowIndex(PdOp::StopDriveReconfig)); }

// The duration is an argument, which a fixed table row cannot carry, so the mailbox is filled
// here; stopLocate needs none and is a row.
int PdDataZfi::startLocate(U16 noOfSeconds)
{
    ZorLIBFacadeZR* zr = nullptr;
    U32 ctrlId = 0;
    int status = beginOperation("startLocate", &zr, &ctrlId);
    if (status != 0)
        return status;
    DCMD_MBOX m = zeroMbox();
    m.s[0] = zrPdStaticInfoPtr_->ref.zrDevRef.persistentId;
    // The duration follows the persistent id and is passed on as given, 0 included.
    m.s[1] = noOfSeconds;
    return endOperation("startLocate",
                        static_cast<int>(zr->issueDriveOperation(ctrlId, ZR8_OPC_PD_START_LOCATE, m, nullptr)));
}

// Copies from this drive to pdPtr.
int PdDataZfi::startCopyBack(PhysicalDevice* pdPtr)
{
    ZorLIBFacadeZR* zr = nullptr;
    U32 ctrlId = 0;
    int status = beginOperation("startCopyBack", &zr, &ctrlId);
    if (status != 0)
        return status;
    // Tested after beginOperation, so a null target is still traced with its status of -1, but no
    // command is sent.
    if (!pdPtr)
        return endOperation("startCopyBack", -1);
    U32 targetRef = 0;
    status = pdPtr->getZrPdRef(&targetRef);
    if (status != 0)
        return endOperation("startCopyBack", status);
    DCMD_MBOX m = zeroMbox();
    // The target goes first and this drive, the source, second. Swapping the two would exchange
    // their roles in the copy.
    m.w[0] = targetRef;
    m.w[1] = zrPdStaticInfoPtr_->ref.ref;
    return endOperation("startCopyBack",
                        static_cast<int>(zr->issueDriveOperation(ctrlId, ZR8_OPC_PD_START_COPYBACK, m, nullptr)));
}

// Puts this drive in the place of a missing one, which is named by the array reference and the row
// within that array.
int PdDataZfi::replaceMissingDrive(U32 arrayRef, U8 row)
{
    ZorLIBFacadeZR* zr = nullptr;
    U32 ctrlId = 0;
    int status = beginOperation("replaceMissingDrive", &zr, &ctrlId);
    if (status != 0)
        return status;
    U16 persistentId = 0;
    // Serves as a check only: a failure stops the operation, but the id does not go into the
    // mailbox, which carries the full reference instead.
    status = getDeviceId(&persistentId);
    if (status != 0)
        return endOperation("replaceMissingDrive", status);
    DCMD_MBOX m = zeroMbox();
    m.w[0] = zrPdStaticInfoPtr_->ref.ref;
    m.w[1] = arrayRef;
    m.b[8] = row;
    return endOperation("replaceMissingDrive", static_cast<int>(zr->issueReplaceMissingDrive(ctrlId, m)));
}

// The PSID travels in a separate record beside the mailbox. An empty PSID is not refused: the
// record is still sent, with length 0 and cleared text.
int PdDataZfi::pdReprovision(std::string& PSIDString)
{
    ZorLIBFacadeZR* zr = nullptr;
    U32 ctrlId = 0;
    int status = beginOperation("pdReprovision", &zr, &ctrlId);
    if (status != 0)
        return status;
    // A PSID the record cannot hold whole is refused rather than cut: a cut
    // PSID would be a different one.
    if (PSIDString.size() > kPsidMaxChars) {
        // The trace gives the limit and never the PSID itself.
        DEBUG_LOG(1, "PdDataZfi pdReprovision - PSID longer than %u characters",
                  static_cast<unsigned>(kPsidMaxChars));
        return endOperation("pdReprovision", -1);
    }
    std::unique_ptr<ZR8_SECURITY_STR> psid(new ZR8_SECURITY_STR());
    std::memset(psid.get(), 0, sizeof *psid);
    if (!PSIDString.empty()) {
        psid->length = static_cast<U16>(PSIDString.size());
        // The size test above keeps this copy inside keyString and leaves at least one zero byte
        // after it.
        std::memcpy(psid->keyString, PSIDString.data(), PSIDString.size());
    }
    DCMD_MBOX m = zeroMbox();
    m.w[0] = zrPdStaticInfoPtr_->ref.ref;
    status = static_cast<int>(zr->issueDriveOperation(ctrlId, ZR8_OPC_PD_REPROVISION, m, psid.get()));
    // The record is wiped whatever the status, before the unique_ptr frees it. The caller's own
    // string is left as it is.
    std::memset(psid.get(), 0, sizeof *psid);
    return endOperation("pdReprovision", status);
}

// optCrypto goes unchanged into mailbox byte 4, the byte that table operations fill from their
// row, which is why this one is not a row.
int PdDataZfi::setUGoodSecure(U8 optCrypto)
{
    ZorLIBFacadeZR* zr = nullptr;
    U32 ctrlId = 0;
    int status = beginOperation("setUGoodSecure", &zr, &ctrlId);
    if (status != 0)
        return status;
    DCMD_MBOX m = zeroMbox();
    m.w[0] = zrPdStaticInfoPtr_->ref.ref;
    m.b[4] = optCrypto;
    return endOperation("setUGoodSecure",
                        static_cast<int>(zr->issueDriveOperation(ctrlId, ZR8_OPC_PD_SECURE_UGOOD, m, nullptr)));
}

// The caller fills in the erase settings and keeps ownership of the record. Its ref field is
// overwritten with this drive's reference, so the command addresses this drive whatever the caller
// had put there.
int PdDataZfi::startSecureErase(ZR8_SECURE_ERASE_INFO** secureEraseInfo)
{
    ZorLIBFacadeZR* zr = nullptr;
    U32 ctrlId = 0;
    int status = beginOperation("startSecureErase", &zr, &ctrlId);
    if (status != 0)
        return status;
    // Both pointer levels are tested, and a null at either gives -1 without a command.
    if (!secureEraseInfo || !*secureEraseInfo)
        return endOperation("startSecureErase", -1);
    (*secureEraseInfo)->ref = zrPdStaticInfoPtr_->ref;
    return endOperation("startSecureErase", static_cast<int>(zr->startDriveSecureErase(ctrlId, *secureEraseInfo)));
}

// The format list goes to the adapter as the caller gave it; the mailbox carries only the drive's
// reference and the start value.
int PdDataZfi::startDriveReconfig(ZR8_PD_NVME_FORMAT_INFO_ARRAY* fmtInfo)
{
    ZorLIBFacadeZR* zr = nullptr;
    U32 ctrlId = 0;
    int status = beginOperation("startDriveReconfig", &zr, &ctrlId);
    if (status != 0)
        return status;
    DCMD_MBOX m = zeroMbox();
    m.w[0] = zrPdStaticInfoPtr_->ref.ref;
    // The value 1 in byte 4 asks for a start; stopDriveReconfig is a table row.
    m.b[4] = kReconfigStart;
    return endOperation("startDriveReconfig", static_cast<int>(zr->issueDriveReconfigure(ctrlId, m, fmtInfo)));
}

// The three arguments are passed on without a range check, so the firmware decides whether the
// change is allowed.
int PdDataZfi::setState(U8 pdState, U8 auStatus, U8 forceOption)
{
    ZorLIBFacadeZR* zr = nullptr;
    U32 ctrlId = 0;
    int status = beginOperation("setState", &zr, &ctrlId);
    if (status != 0)
        return status;
    DCMD_MBOX m = zeroMbox();
    m.w[0] = zrPdStaticInfoPtr_->ref.ref;
    // The state and the unit status are 8-bit arguments widened into 16-bit slots, while the force
    // option takes a single byte.
    m.s[2] = pdState;
    m.s[3] = auStatus;
    m.b[8] = forceOption;
    status = static_cast<int>(zr->setDriveState(ctrlId, m));
    // The cached state follows only after the firmware has accepted the change, so a failed call
    // leaves the old state in place. The unit status is not updated here.
    if (status == 0)
        zrPdDynamicInfoPtr_->pdState = pdState;
    return endOperation("setState", status);
}

int PdDataZfi::removeHotSpare()
{
    ZorLIBFacadeZR* zr = nullptr;
    U32 ctrlId = 0;
    int status = beginOperation("removeHotSpare", &zr, &ctrlId);
    if (status != 0)
        return status;
    // This adapter call takes the drive reference directly, so no mailbox is built.
    return endOperation("removeHotSpare", static_cast<int>(zr->removeHotSpare(ctrlId, zrPdStaticInfoPtr_->ref.ref)));
}

// A null list asks for a global spare, and a list with entries asks for a spare dedicated to those
// arrays. A list without entries is refused, because the pointer alone already marks the spare as
// dedicated.
int PdDataZfi::makeSpare(ArrayList<Array*>* reArrLstPtr, bool isEnclAffinity)
{
    DEBUG_LOG(3, "PdDataZfi makeSpare - entry");
    // Only the presence of the manager is tested; it is not used further on.
    if (!ConfigDataManager::getInstance(controllerPtr_)) {
        DEBUG_LOG(1, "PdDataZfi makeSpare - no configuration data manager");
        return -1;
    }
    ZorLIBFacadeZR* zr = nullptr;
    U32 ctrlId = 0;
    int status = beginOperation("makeSpare", &zr, &ctrlId);
    if (status != 0)
        return status;
    const bool dedicated = reArrLstPtr != nullptr;
    const U16 n = dedicated ? reArrLstPtr->getCount() : 0;
    // A dedicated spare without arrays would reach the firmware as a
    // dedicated spare of nothing.
    if (dedicated && n == 0) {
        DEBUG_LOG(1, "PdDataZfi makeSpare - dedicated spare without arrays");
        return endOperation("makeSpare", -1);
    }
    const ZR8_REF pdRef = zrPdStaticInfoPtr_->ref;
    ZR8_SPARE spare;
    std::memset(&spare, 0, sizeof spare);
    spare.pdRef = pdRef;
    spare.spareType.zrSpareType.setIsDedicated(dedicated ? 1 : 0);
    spare.spareType.zrSpareType.setIsEnclAffinity(isEnclAffinity ? 1 : 0);

    // One slot more than there are arrays makes room for the header in front of the elements. Two
    // arrays reserve three slots, and a global spare with n = 0 still has a map to send. The
    // buffer starts zeroed.
    const size_t mapBytes = (static_cast<size_t>(n) + 1) * kSpareMapElementBytes;
    std::unique_ptr<U8[]> mapBuf(new U8[mapBytes]());
    auto* map = reinterpret_cast<ZR8_SPARE_ZRARRAY_MAP_ARRAY*>(mapBuf.get());
    map->arrayHeader.availableNumberOfElements = n;
    map->arrayHeader.numberOfArrayElements = n;
    map->arrayHeader.sizeOfEachElementInBytes = kSpareMapElementBytes;
    // The elements begin directly behind the header, in the same buffer.
    auto* elements = reinterpret_cast<ZR8_SPARE_ZRARRAY_MAP*>(mapBuf.get() + sizeof(ZR8_ARRAY_HEADER));
    for (U16 i = 0; i < n; ++i) {
        // Both start at 0 on each turn, so that the numbers of one array cannot carry over to the
        // next.
        U16 arrRef = 0, arrSeq = 0;
        if (Array* a = reArrLstPtr->get(i)) {
            a->getArrRef(&arrRef);
            a->getArrSeqNum(&arrSeq);
        }
        // Each element pairs this same drive with one array, which is named by its index and
        // sequence number together.
        elements[i].pdRef = pdRef;
        elements[i].associatedArrayRef.zrArrRef.index = arrRef;
        elements[i].associatedArrayRef.zrArrRef.seqNum = arrSeq;
    }
    // The spare record and the map are local to this function, so they must not be needed after
    // the call returns.
    return endOperation("makeSpare", static_cast<int>(zr->createHotSpare(ctrlId, &spare, map)));
}

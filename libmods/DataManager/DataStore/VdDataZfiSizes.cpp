// The virtual-drive data object's sizes and capability answers.
#include <cstring>

#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/DataStore/VdDataZfi.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// Operations of the progress record (ZR8_LD_OPERATION).
constexpr U8 kOpCc = 1;
constexpr U8 kOpBgi = 2;
constexpr U8 kOpFgi = 3;
constexpr U8 kOpOce = 4;
constexpr U8 kOpErase = 5;

// A VD's share of one span's blocks by primary RAID level; false for a
// level outside the table.
bool spanShare(U8 prl, U64 blocks, U64 drives, U64* share)
{
    switch (prl) {
    case 0: *share = blocks * drives; return true;
    case 1:
    case 0x11: *share = (blocks * drives) >> 1; return true;
    case 5: *share = blocks * (drives - 1); return true;
    case 6: *share = blocks * (drives - 2); return true;
    default: return false;
    }
}

}  // namespace

int VdDataZfi::getZrLdAllowedOps()
{
    U32 ctrl = 0;
    if (!vdIdZfiPtr_ || !ctrlId(&ctrl))
        return -1;
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.s[0] = vdIdZfiPtr_->getTargetId();
    ZR8_LD_ALLOWED_OPS* ops = ldAllowedOps_.create();
    return static_cast<int>(ZorLIBFacadeZR::getInstance()->getLDAllowedOps(ctrl, mbox, &ops));
}

int VdDataZfi::isVdValidToStartOCE(bool* valid)
{
    int status = getZrLdAllowedOps();
    if (status == 0 && ldAllowedOps_->startOCEWithinArray())
        *valid = true;
    return status;
}

int VdDataZfi::isVdValidToDelete(bool* valid)
{
    int status = getZrLdAllowedOps();
    if (status == 0 && ldAllowedOps_->deleteLD())
        *valid = true;
    return status;
}

int VdDataZfi::getSize(U64* sizePtr)
{
    U8 drives = 0, depth = 0, prl = 0;
    int status = getNumDrivesPerSpan(&drives);
    if (status == 0)
        status = getSpanDepth(&depth);
    if (status == 0)
        status = getPrl(&prl);
    if (status != 0)
        return status;
    // Without the array's block size there is no size: answering success
    // would hand the caller's unset value out as the virtual drive's size.
    U16 blockSize = 0;
    if (getArrayBlockSize(&blockSize) != 0 || blockSize == 0)
        return -1;
    U64 size = 0;
    for (U16 i = 0; i < depth; ++i) {
        U64 n = 0;
        getNumOfBlocks(&n, i);
        // Blocks of the array in 4 KiB units.
        if (blockSize == 512)
            n >>= 3;
        else if (blockSize != 4096)
            n = n * blockSize / 4096;
        U64 share = 0;
        if (!spanShare(prl, n, drives, &share)) {
            *sizePtr = size;
            return -1;
        }
        size += share;
    }
    *sizePtr = size;
    return 0;
}

int VdDataZfi::getSize(U64& DataSize, U64& ParitySize)
{
    U8 drives = 0, depth = 0, prl = 0;
    int status = getNumDrivesPerSpan(&drives);
    if (status == 0)
        status = getSpanDepth(&depth);
    if (status == 0)
        status = getPrl(&prl);
    if (status != 0)
        return status;
    DataSize = 0;
    ParitySize = 0;
    for (U16 i = 0; i < depth; ++i) {
        U64 n = 0;
        getNumOfBlocks(&n, i);
        const U64 all = n * drives;
        switch (prl) {
        case 0: DataSize += all; break;
        case 1: DataSize += all / 2; ParitySize += all / 2; break;
        case 5: DataSize += n * (drives - 1); ParitySize += n; break;
        case 6: DataSize += n * (drives - 2); ParitySize += 2 * n; break;
        case 0x11: DataSize += all / 2; break;
        default: return -1;
        }
    }
    return 0;
}

int VdDataZfi::getArrayBlockSize(U16* driveBlockSize)
{
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    if (!cfg)
        return -1;
    ZR8_SPAN_ARRAY* spans = cfg->getSpanInfo();
    ReArrayList* arrays = cfg->getArrayList();
    if (!arrays || arrays->getCount() == 0 || !vdIdZfiPtr_)
        return -1;
    if (!spans)
        return 0;
    const U16 target = vdIdZfiPtr_->getTargetId();
    const ZrArrayView view = recordView(spans);
    for (U32 i = 0; i < view.count(); ++i) {
        ZR8_SPAN span;
        view.read(i, span);
        if (span.ldRef.zrDevRef.persistentId != target)
            continue;
        for (U16 a = 0; a < arrays->getCount(); ++a) {
            U16 ref = 0;
            Array* array = arrays->get(a);
            if (array && array->getArrRef(&ref) == 0 && ref == span.arrayRef.zrArrRef.index) {
                U16 size = 0;
                if (array->getArrBlockSize(&size) == 0)
                    *driveBlockSize = size;
                return 0;
            }
        }
        return 0;
    }
    return 0;
}

int VdDataZfi::isVdEmulated(U16* Vdemulated)
{
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    if (!cfg)
        return 0;
    if (!vdIdZfiPtr_)
        return -1;
    PdList drives(32);
    cfg->getPdListInLd(&drives, vdIdZfiPtr_->getTargetId());
    U16 e = 0;
    for (U16 i = 0; i < drives.getCount() && e == 0; ++i) {
        PhysicalDevice* pd = drives.get(i);
        bool missing = true;
        if (!pd || pd->isPdMissing(&missing) != 0 || missing)
            continue;
        U16 emulated = 0;
        if (pd->getEmulatedBlockSize(&emulated) == 0)
            e = emulated;
    }
    *Vdemulated = e;
    return 0;
}

int VdDataZfi::getNumberOfDrives(U8* noOfDrives)
{
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    if (!cfg || !vdIdZfiPtr_)
        return -1;
    PdList drives(32);
    int status = cfg->getPdListInLd(&drives, vdIdZfiPtr_->getTargetId());
    if (status != 0)
        return status;
    *noOfDrives = static_cast<U8>(drives.getCount() & 0xFF);
    return 0;
}

int VdDataZfi::inProgress(U8 operation, bool* prog)
{
    ZR8_LD_PROGRESS* p = nullptr;
    int status = getProgress(&p);
    if (status != 0)
        return status;
    *prog = p && !p->progress.zrProgress.info.suspended() && p->operation == operation;
    return 0;
}

int VdDataZfi::isFGIInProgress(bool* prog) { return inProgress(kOpFgi, prog); }
int VdDataZfi::isCCInProgress(bool* prog) { return inProgress(kOpCc, prog); }
int VdDataZfi::isBGIInProgress(bool* prog) { return inProgress(kOpBgi, prog); }
int VdDataZfi::isERASEInProgress(bool* prog) { return inProgress(kOpErase, prog); }
int VdDataZfi::isReconInProgress(bool* prog) { return inProgress(kOpOce, prog); }

int VdDataZfi::getSecureEraseInfo(ZR8_SECURE_ERASE_INFO_ARRAY** PtrSecureEraseInfoArray)
{
    U32 ctrl = 0;
    if (!vdIdZfiPtr_ || !ctrlId(&ctrl))
        return -1;
    ZR8_SECURE_ERASE_INFO_ARRAY* array = nullptr;
    int status = static_cast<int>(
        ZorLIBFacadeZR::getInstance()->getVDSecureEraseInfo(ctrl, vdIdZfiPtr_->getTargetId(), &array));
    if (status != 0) {
        ZorLIBFacade::releaseAnswer(array);
        return status;
    }
    *PtrSecureEraseInfoArray = array;
    return 0;
}

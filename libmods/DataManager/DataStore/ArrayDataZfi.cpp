// The array data object.
#include "libmods/DataManager/DataStore/ArrayDataZfi.h"

#include <cstdio>
#include <cstring>

#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

// Gives access to one firmware array record that stays in a buffer owned elsewhere. Until
// setZrArray attaches a record, the field getters and reSizeArray answer -1 and isArrMissing
// reports true; the record must outlive its use here. The identifier text and the virtual-drive
// limit do not need the record.
ArrayDataZfi::ArrayDataZfi(Controller* controller, ArrayIdZfi* id)
    : ArrayData(controller, id), zrArrayPtr_(nullptr), arrayIdZfiPtr_(id)
{
}

std::string ArrayDataZfi::toString()
{
    if (!arrayIdZfiPtr_)
        return std::string();
    char text[40];
    // At least two hex digits are printed: reference 5 gives 0x05. Even eight digits fit the 40
    // bytes.
    std::snprintf(text, sizeof text, "Span Reference: 0x%.2x\n", static_cast<unsigned>(arrayIdZfiPtr_->getArrayRef()));
    return text;
}

int ArrayDataZfi::getSize(U64* size)
{
    if (!zrArrayPtr_)
        return -1;
    *size = zrArrayPtr_->sizeInBlocksPerAu;
    return 0;
}

int ArrayDataZfi::getArrRef(U16* ref)
{
    if (!zrArrayPtr_)
        return -1;
    *ref = zrArrayPtr_->ref.zrArrRef.index;
    return 0;
}

int ArrayDataZfi::getArrSeqNum(U16* seq)
{
    if (!zrArrayPtr_)
        return -1;
    *seq = zrArrayPtr_->ref.zrArrRef.seqNum;
    return 0;
}

int ArrayDataZfi::getArrBlockSize(U16* blockSize)
{
    if (!zrArrayPtr_)
        return -1;
    *blockSize = zrArrayPtr_->userDataBlockSize;
    return 0;
}

int ArrayDataZfi::getMaxVdAllowedOnArray(U8* max)
{
    // The limit belongs to the controller, not to the array, so it is asked of the controller's
    // data manager, which caps it at 255.
    CtrlDataManager* cdm = controllerPtr_ ? CtrlDataManager::getInstance(controllerPtr_) : nullptr;
    if (!cdm)
        return -1;
    return cdm->getMaxLdPerArray(max);
}

int ArrayDataZfi::isArrMissing(bool* missing)
{
    *missing = zrArrayPtr_ == nullptr;
    return 0;
}

int ArrayDataZfi::reSizeArray(U64* size)
{
    DEBUG_LOG(3, "ArrayDataZfi reSizeArray - Entering");
    // The cast also gives null for a null identifier, so the one test below covers both a missing
    // and a different kind of controller id.
    QuellonCtrlId* ctrlId = dynamic_cast<QuellonCtrlId*>(controllerIdPtr_);
    if (!zrArrayPtr_ || !ctrlId || !size)
        return -1;
    // The command carries a copy: the cached record changes only once the
    // controller has taken the new size.
    ZR8_ZRARRAY request;
    std::memcpy(&request, zrArrayPtr_, sizeof request);
    request.sizeInBlocksPerAu = *size;
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.w[0] = zrArrayPtr_->ref.ref;
    int status = static_cast<int>(ZorLIBFacadeZR::getInstance()->reSizeArray(ctrlId->getCtrlId(), mbox, &request));
    // The record is shared with its buffer, so getSize and other readers of that buffer see the
    // new size without another read.
    if (status == 0)
        zrArrayPtr_->sizeInBlocksPerAu = *size;
    DEBUG_LOG(3, "ArrayDataZfi reSizeArray - Exiting with %d", status);
    return status;
}

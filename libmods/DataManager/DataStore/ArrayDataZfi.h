// The array data object over the firmware array record (borrowed from the
// configuration buffers): size per drive, reference, block size, the
// controller's virtual-drive limit and the resize command.
#pragma once

#include <string>

#include "libmods/DataManager/RaidElem/ArrayData.h"
#include "wire/ZrConfig.h"

class ArrayDataZfi : public ArrayData {
public:
    ArrayDataZfi(Controller* controller, ArrayIdZfi* id);
    ~ArrayDataZfi() override {}

    // "Span Reference: 0x%.2x\n" with the array reference; empty without an identifier.
    std::string toString() override;
    // Attaches the array record (not copied, not owned).
    void setZrArray(ZR8_ZRARRAY* zrArrayPtr) { zrArrayPtr_ = zrArrayPtr; }
    ZR8_ZRARRAY* getZrArray() const { return zrArrayPtr_; }

    // The record's fields; -1 without a record.
    int getSize(U64* size) override;
    int getArrRef(U16* ref) override;
    int getArrSeqNum(U16* seq) override;
    int getArrBlockSize(U16* blockSize) override;
    // The controller's limit of virtual drives per array; -1 without a data
    // manager, else the query's status.
    int getMaxVdAllowedOnArray(U8* max) override;
    // Missing exactly when there is no record; 0.
    int isArrMissing(bool* missing) override;
    // Sends the record with the new size per drive (resize array, w[0] the
    // record's ref); the cached record takes the size only when the command
    // succeeds. -1 without a record or controller id; else the command's status.
    int reSizeArray(U64* size) override;

private:
    ZR8_ZRARRAY* zrArrayPtr_;      // not owned
    ArrayIdZfi* arrayIdZfiPtr_;    // same object as idPtr_
};

// The array's data kind: its size per drive, reference, sequence number,
// virtual-drive limit, record presence, resize and block size.
#pragma once

#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/DataManager/RaidElem/RaidElement.h"

class ArrayData : public RaidElementData {
public:
    ArrayData(Controller* controller, ArrayId* id) : RaidElementData(controller, id) {}
    ~ArrayData() override {}

    // Size of the array on each drive, in blocks of the array's block size.
    virtual int getSize(U64* size) = 0;
    // The array reference (index).
    virtual int getArrRef(U16* ref) = 0;
    virtual int getArrSeqNum(U16* seq) = 0;
    // How many virtual drives one array may hold.
    virtual int getMaxVdAllowedOnArray(U8* max) = 0;
    // Whether the firmware record is absent.
    virtual int isArrMissing(bool* missing) = 0;
    // Sets the size per drive and writes it to the controller.
    virtual int reSizeArray(U64* sizePerDrive) = 0;
    // The user-data block size of the record.
    virtual int getArrBlockSize(U16* blockSize) = 0;
};

// The new virtual-drive request: fields, name and identity, the strip mask
// and the two size helpers of the add-VD command.
#include "libmods/DataManager/DataStore/UnCfgdVd.h"

#include <cstring>

#include "libmods/DataManager/DataStore/RequestLevels.h"

UnConfiguredVd::UnConfiguredVd(Controller* controller, U8 strpSz, U8 cachePolicy, U8 wrPolicy, U8 rdPolicy)
    : controllerPtr_(controller), vdSizeToConfigure_(0), raidLevel_(REQ_RAID_NONE), strpSz_(strpSz), blockSize_(0),
      nameList_(nullptr), cachePolicy_(cachePolicy), rdPolicy_(rdPolicy), wrPolicy_(wrPolicy), dcPolicy_(0),
      cbsizeType_(0), cbmodeType_(0), vdIdPtr_(nullptr), encryptionType_(0), powerSavingPolicy_(2), unmap_(0),
      wsUnmap_(0), initState_(0), noAutoBGI_(0), reusePersistentId_(0)
{
    std::memset(vdName_, 0, sizeof vdName_);
}

int UnConfiguredVd::setName(const char* name)
{
    if (!name || std::strlen(name) > sizeof vdName_ - 1)
        return -1;
    std::memset(vdName_, 0, sizeof vdName_);
    std::memcpy(vdName_, name, std::strlen(name));
    return 0;
}

int UnConfiguredVd::setVdId(VdId* id)
{
    if (!id)
        return -1;
    vdIdPtr_ = id;
    return 0;
}

int UnConfiguredVd::getPdBlkSzMask(U64* pdBlkSzMask)
{
    *pdBlkSzMask = ~0ull << (strpSz_ % 64);
    return 0;
}

int UnConfiguredVd::getStripeSize(U32 inputStripeSizeEnum, U32* PtrOutputStripeSizeInKB)
{
    if (inputStripeSizeEnum == 0)
        *PtrOutputStripeSizeInKB = 0;
    else if (inputStripeSizeEnum <= 13)
        *PtrOutputStripeSizeInKB = 1u << (inputStripeSizeEnum - 1);
    else
        *PtrOutputStripeSizeInKB = 0xFFFFFFFFu;
    return 0;
}

U32 UnConfiguredVd::isGreaterThanMinVdSize(U64 sizeInKB, U16 numDrives, U8 nRaidLevel, U32 stripeSizeInKB,
                                           U8 spanDepth)
{
    U32 k = 0;
    getStripeSize(stripeSizeInKB, &k);
    if (k == 0xFFFFFFFFu)
        return 1;
    U64 size = sizeInKB;
    if (k == 0) {
        size *= 2;  // counted in 512-byte units from here on
        k = 1;
    }
    U32 n = numDrives;
    const RequestLevelRow* row = requestLevelRow(nRaidLevel);
    if (row) {
        const U32 depth = spanDepth ? spanDepth : 1;
        // Fewer drives than the level needs leave no data drive, and the
        // parity drives taken off would wrap below zero into a huge count:
        // no size is large enough then.
        if (numDrives < static_cast<U32>(row->minDrivesPerSpan) * depth)
            return 1;
        n = (numDrives - static_cast<U32>(row->share.parityDrives) * depth) * row->share.dataNum / row->share.dataDen;
    }
    const U32 row32 = k * n;
    return size < row32 ? 1 : 0;
}

U64 stripBlocks(U8 strpSz, U16 blockSize)
{
    if (strpSz >= 64)
        return 0;
    const U64 s = 1ull << strpSz;
    if (blockSize == 512 || blockSize < 512)
        return s;
    return s / (blockSize / 512);
}

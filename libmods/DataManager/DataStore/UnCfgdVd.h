// A virtual drive that is to be created: its RAID level, strip, policies,
// size, name and creation options. The add-VD command fills it, the planners
// derived from it choose the space and work out the sizes, and the
// configuration manager's commit reads it back and stores the new identity.
// The request owns nothing it is handed.
#pragma once

#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/Types.h"

class Controller;

class UnConfiguredVd {
public:
    // Level none (255), size 0, power-save policy 2 (controller default),
    // an empty name, no identity.
    UnConfiguredVd(Controller* controller, U8 strpSz, U8 cachePolicy, U8 wrPolicy, U8 rdPolicy);
    virtual ~UnConfiguredVd() {}

    UnConfiguredVd(const UnConfiguredVd&) = delete;
    UnConfiguredVd& operator=(const UnConfiguredVd&) = delete;

    // The size the firmware will lay out for the request's own size; a
    // status, the output written only on success.
    virtual int getValidVdSizeForUsrGvnSize(U64* valVdSize) = 0;
    // Whether the request may be committed as it stands; a status.
    virtual int configValidtoCommit(bool* valid) = 0;

    // Accessors; each answers 0.
    int getRaidLevel(U8* v) { *v = raidLevel_; return 0; }
    int setRaidLevel(U8 v) { raidLevel_ = v; return 0; }
    int getStrpSz(U8* v) { *v = strpSz_; return 0; }
    int setStrpSz(U8 v) { strpSz_ = v; return 0; }
    int getEncryptionType(U8* v) { *v = encryptionType_; return 0; }
    int setEncryptionType(U8 v) { encryptionType_ = v; return 0; }
    int getCachePolicy(U8* v) { *v = cachePolicy_; return 0; }
    int setCachePolicy(U8 v) { cachePolicy_ = v; return 0; }
    int getRdPolicy(U8* v) { *v = rdPolicy_; return 0; }
    int setRdPolicy(U8 v) { rdPolicy_ = v; return 0; }
    int getWrPolicy(U8* v) { *v = wrPolicy_; return 0; }
    int setWrPolicy(U8 v) { wrPolicy_ = v; return 0; }
    int getDcPolicy(U8* v) { *v = dcPolicy_; return 0; }
    int setDcPolicy(U8 v) { dcPolicy_ = v; return 0; }
    int getCachebypassType(U8* cbsize, U8* cbmode) { *cbsize = cbsizeType_; *cbmode = cbmodeType_; return 0; }
    int setCbbypass(U8 cbsize, U8 cbmode) { cbsizeType_ = cbsize; cbmodeType_ = cbmode; return 0; }
    // Requested size (0: none given). The fresh-drive planner counts drive
    // blocks, the free-space planner 4 KiB units; the commit reads 4 KiB
    // units (the add-VD command converts before it commits).
    int getSize(U64* v) { *v = vdSizeToConfigure_; return 0; }
    int setSize(U64 v) { vdSizeToConfigure_ = v; return 0; }
    // Logical block size of the new VD's drives (the caller sets it).
    int getBlockSize(U16* v) { *v = blockSize_; return 0; }
    int setBlocKSize(U16 v) { blockSize_ = v; return 0; }
    int getPowerSavingPolicy(U8* v) { *v = powerSavingPolicy_; return 0; }
    int setPowerSavingPolicy(U8 v) { powerSavingPolicy_ = v; return 0; }
    int getUnmap(U8* v) { *v = unmap_; return 0; }
    int setUnmap(U8 v) { unmap_ = v; return 0; }
    int getWSUnmap(U8* v) { *v = wsUnmap_; return 0; }
    int setWSUnmap(U8 v) { wsUnmap_ = v; return 0; }
    int getInitState(U8* v) { *v = initState_; return 0; }
    int setInitState(U8 v) { initState_ = v; return 0; }
    int getNoAutoBgi(U8* v) { *v = noAutoBGI_; return 0; }
    int setNoAutoBgi(U8 v) { noAutoBGI_ = v; return 0; }
    // These two answer false (0) after doing their work.
    bool getReusePersistentId(U8* v) { *v = reusePersistentId_; return false; }
    bool setReusePersistentId(U8 v) { reusePersistentId_ = v; return false; }
    // Hands out the name field itself.
    int getName(char** name) { *name = vdName_; return 0; }
    // -1 and the name unchanged for a null text or one of more than 15 characters.
    int setName(const char* name);
    int getVdId(VdId** id) { *id = vdIdPtr_; return 0; }
    // -1 and the old identity kept for null.
    int setVdId(VdId* id);
    // Names of the VDs of a one-RAID 0-per-drive creation (borrowed).
    const ArrayList<char*>* getR0EachNameList() const { return nameList_; }
    int setR0EachNameList(const ArrayList<char*>* list) { nameList_ = list; return 0; }

    // All ones shifted left by the strip code (modulo 64); 0. Clears the
    // block-number bits below one strip.
    int getPdBlkSzMask(U64* pdBlkSzMask);

    // KiB of a strip code: 0 for 0, 2^(code-1) for 1 to 13, 0xFFFFFFFF for
    // any other; always 0.
    static int getStripeSize(U32 inputStripeSizeEnum, U32* PtrOutputStripeSizeInKB);
    // The planners set no lower bound of their own (no 100 MiB floor): a
    // size below one stripe row is the add-VD command's to refuse with this.
    // 0 when sizeInKB holds one strip (the fourth argument is the strip
    // code) on every data drive of numDrives at the level over spanDepth
    // spans; 1 when it does not, for an unknown strip code, and for a span
    // with fewer drives than the level needs (RAID 5 and 50: 3, RAID 6 and 60: 4).
    static U32 isGreaterThanMinVdSize(U64 sizeInKB, U16 numDrives, U8 nRaidLevel, U32 stripeSizeInKB, U8 spanDepth);

protected:
    Controller* controllerPtr_;
    U64 vdSizeToConfigure_;
    U8 raidLevel_;
    U8 strpSz_;
    U16 blockSize_;
    const ArrayList<char*>* nameList_;
    U8 cachePolicy_;
    U8 rdPolicy_;
    U8 wrPolicy_;
    U8 dcPolicy_;
    U8 cbsizeType_;
    U8 cbmodeType_;
    char vdName_[16];
    VdId* vdIdPtr_;
    U8 encryptionType_;
    U8 powerSavingPolicy_;
    U8 unmap_;
    U8 wsUnmap_;
    U8 initState_;
    U8 noAutoBGI_;
    U8 reusePersistentId_;
};

// Strip length, in blocks of `blockSize` bytes, of a strip code (2^code
// blocks of 512 bytes): 2^code for 512 or 0, else 2^code / (blockSize / 512);
// 0 for a code of 64 or more.
U64 stripBlocks(U8 strpSz, U16 blockSize);

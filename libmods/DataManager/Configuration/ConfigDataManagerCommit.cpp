// Creating virtual drives: the records of the three creation roads (fresh
// drives, free space of a drive group, one RAID 0 per drive), the create
// command, and the shared cache-policy byte and strip alignment.
#include <algorithm>
#include <cstring>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/Configuration/AddVdEachProps.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Configuration/ConfigLevelRules.h"
#include "libmods/DataManager/Configuration/ConfigRecords.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/UcvFreSp.h"
#include "libmods/DataManager/DataStore/UcvNewPd.h"
#include "libmods/DataManager/DataStore/VdIdZfi.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// The create command of the six records; the references of the new LDs in
// *refs (null when none came back).
int sendCreate(int ctrlId, ConfigRecords& r, ZR8_REF_ARRAY** refs, const DCMD_MBOX& mbox)
{
    ZorLIBFacadeZR* zr = ZorLIBFacadeZR::getInstance();
    if (!zr)
        return -1;
    // The records stay the caller's; only the references come back through refs, and the caller
    // has to release them.
    return static_cast<int>(zr->createVirtualDisk(static_cast<U32>(ctrlId), r.arrays(), r.map(), r.ldInfo(),
                                                  r.ldProps(), r.ldParams(), r.spans(), refs, mbox));
}

void copyName(ZR8_LD_PROPERTIES* p, const char* name)
{
    if (!name)
        return;
    // At most 15 characters are kept, with the terminator after them: a name of 20 characters
    // fills bytes 0 to 14 and byte 15 becomes the zero. A null name leaves the field as it was.
    const size_t n = std::min<size_t>(std::strlen(name), 15);
    std::memcpy(p->name, name, n);
    p->name[n] = '\0';
}

// The properties the request carries that every road copies: drive cache
// policy, cache bypass, unmap flags, no-auto-BGI, power saving; the name.
int fillCommonProps(UnConfiguredVd& r, ZR8_LD_PROPERTIES* p)
{
    // All values start at 0, which is what the record gets for a query whose status is not looked
    // at below.
    U8 cbSize = 0, cbMode = 0, unmap = 0, wsUnmap = 0, dc = 0, noBgi = 0, ps = 0;
    int st = r.getCachebypassType(&cbSize, &cbMode);
    if (st == 0)
        st = r.getUnmap(&unmap);
    if (st == 0)
        st = r.getWSUnmap(&wsUnmap);
    if (st == 0)
        st = r.getDcPolicy(&dc);
    // Nothing has been written to the record up to here, so a failure of one of these four queries
    // leaves it unchanged.
    if (st != 0)
        return st;
    // These three are optional: their status is ignored and the defaults of 0 and no name stand.
    r.getNoAutoBgi(&noBgi);
    r.getPowerSavingPolicy(&ps);
    char* name = nullptr;
    r.getName(&name);
    copyName(p, name);
    p->diskCachePolicy = dc;
    p->noBGI = noBgi;
    p->psPolicy = ps;
    p->setUnmapEnabled(unmap ? 1 : 0);
    p->setWsUnmapEnabled(wsUnmap ? 1 : 0);
    p->setCacheBypassIOSize(cbSize);
    p->setCacheBypassMode(cbMode);
    return 0;
}

// The drive's identity for a map entry; a failing query is the answer.
int drivePdRef(PhysicalDevice* pd, ZR8_REF* ref)
{
    if (!pd)
        return -1;
    U16 pid = 0, seq = 0;
    int st = pd->getDeviceId(&pid);
    if (st != 0) {
        DEBUG_LOG(1, "CLI8 : ConfigDataManager::fillConfigStructs - Failed to get drive device id");
        return st;
    }
    st = pd->getSeqNum(&seq);
    if (st != 0)
        return st;
    // Written only once both queries have succeeded, so a failure never leaves a half-filled
    // reference.
    ref->zrDevRef.persistentId = pid;
    ref->zrDevRef.seqNum = seq;
    return 0;
}

// Index of the controller's per-kind defaults: 0 rotational, 1 flash on SAS
// or SATA, 2 anything on NVMe.
U8 driveKind(PhysicalDevice* pd)
{
    // The queries' status is ignored; a drive that cannot answer keeps 0 for both values and ends
    // up as kind 0.
    U8 type = 0, intf = 0;
    pd->getPhyDeviceType(&type);
    pd->getDeviceInterface(&intf);
    // The interface is tested before the type, so a drive of type 2 on interface 3 gives 2 and not
    // 1.
    if (intf == 3)
        return 2;
    if (type == 2 && (intf == 1 || intf == 2))
        return 1;
    return 0;
}

}  // namespace

// ---- shared pieces ----

U64 ConfigDataManager::getStripeAlignedSize(U16 blockSize, U8 strip, U64 size)
{
    const U64 unit = stripBlocks(strip, blockSize);
    // A size already on a strip boundary must stay as it is, since the formula below would add a
    // whole strip to it. The zero test also keeps the modulo from dividing by zero.
    if (unit == 0 || size % unit == 0)
        return size;
    // With a unit of 128 blocks, a size of 1000 gives 1000 / 128 = 7, then 8 * 128 = 1024.
    return (size / unit + 1) * unit;
}

U64 ConfigDataManager::getStripeAlignedSizeDown(U16 blockSize, U8 strip, U64 size)
{
    const U64 unit = stripBlocks(strip, blockSize);
    // Integer division drops the remainder: with a unit of 128, 1000 becomes 7 * 128 = 896 and
    // 1024 stays 1024. A size below one unit becomes 0.
    return unit == 0 ? size : size / unit * unit;
}

// Starts from an empty byte and sets bits by the request's codes, so codes not handled here add
// nothing. For example, read code 0 with write code 3 gives read-ahead, write-back and
// write-cache-always together.
int ConfigDataManager::getCachePolicy(UnConfiguredVd& request, U8* out)
{
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(controllerPtr_);
    if (!ctrl)
        return -1;
    U8 rd = 0, wr = 0, v = 0;
    request.getRdPolicy(&rd);
    request.getWrPolicy(&wr);
    if (rd == 0)
        v |= ZR8_LD_CACHE_READ_AHEAD;
    else if (rd == 2)
        v &= static_cast<U8>(~ZR8_LD_CACHE_READ_AHEAD);
    if (wr == 3) {
        v |= ZR8_LD_CACHE_WRITE_BACK | ZR8_LD_CACHE_WRITE_CACHE_ALWAYS;
    } else if (wr == 0) {
        // Write code 0 depends on the controller: write-back is set only when it reports cache
        // memory. This is the one query that can fail, and it returns before the output is
        // touched.
        bool memory = false;
        const int st = ctrl->isMemoryHardwarePresent(&memory);
        if (st != 0)
            return st;
        if (memory)
            v |= ZR8_LD_CACHE_WRITE_BACK;
        else
            v &= static_cast<U8>(~ZR8_LD_CACHE_WRITE_BACK);
    } else if (wr == 1) {
        v &= static_cast<U8>(~ZR8_LD_CACHE_WRITE_BACK);
    }
    *out = v;
    return 0;
}

// Only the status of the read matters to the creation roads. The records are not handed to the
// model, so the cached set and the elements pointing into it stay as they are.
int ConfigDataManager::readConfigOnce()
{
    // A configuration read in this run and still current answers the
    // precondition: the command reads the records once.
    if (m_isConfigUpdated && m_arrayInfoPtr && m_ldInfoPtr)
        return 0;
    ZR8_ZRARRAY_ARRAY* arrays = nullptr;
    ZR8_ZRARRAY_PD_MAP_ARRAY* map = nullptr;
    ZR8_LD_INFO_ARRAY* info = nullptr;
    ZR8_LD_PROPERTIES_ARRAY* props = nullptr;
    ZR8_LD_PARAMETERS_ARRAY* params = nullptr;
    ZR8_SPAN_ARRAY* spans = nullptr;
    ZR8_SPARE_ARRAY* spares = nullptr;
    ZR8_SPARE_ZRARRAY_MAP_ARRAY* spareMap = nullptr;
    ZR8_ZRARRAY_PD_AU_MAP_ARRAY* pdAu = nullptr;
    ZR8_SPARE_AU_ZRARRAY_MAP_ARRAY* spareAu = nullptr;
    ZR8_GENERIC_DATA_ARRAY* vpd = nullptr;
    ZorLIBFacadeZR* zr = ZorLIBFacadeZR::getInstance();
    if (!zr)
        return -1;
    const int st = static_cast<int>(zr->getConfigInfo(static_cast<U32>(m_QuellonCtrlId), &arrays, &map, &info,
                                                      &props, &params, &spans, &spares, &spareMap, &pdAu, &spareAu,
                                                      &vpd, nullptr, false));
    // Each record set is released whatever the status, since a failing read may have delivered
    // some of them.
    void* all[] = {arrays, map, info, props, params, spans, spares, spareMap, pdAu, spareAu, vpd};
    for (void* p : all)
        ZorLIBFacade::releaseAnswer(p);
    return st;
}

// Has to run before the caller releases refs, as the id and sequence number are read from there.
void ConfigDataManager::storeNewId(UnConfiguredVd& request, const ZR8_REF_ARRAY* refs)
{
    if (!refs || refs->arrayHeader.numberOfArrayElements == 0)
        return;
    const ZR8_REF& ref = refs->refArray[0];
    // The request gets a bare pointer, so the identity is kept in createdIds_. Growing that vector
    // moves the owning pointers but not the identities, and ids handed to earlier requests stay
    // valid.
    createdIds_.emplace_back(new VdIdZfi(0, ref.zrDevRef.persistentId, ref.zrDevRef.seqNum));
    request.setVdId(createdIds_.back().get());
}

// ---- fresh drives ----

int ConfigDataManager::fillConfigStructsForFreshPds(UnCfgdVdOnFreshPd& r, std::unique_ptr<ConfigRecords>* out,
                                                    DCMD_MBOX* mbox)
{
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(controllerPtr_);
    if (!ctrl)
        return -1;
    bool srl03 = false;
    int st = ctrl->isSRL03Supported(&srl03);
    if (st != 0)
        return st;
    // The road goes no further unless the configuration can be read.
    st = readConfigOnce();
    if (st != 0)
        return st;
    U8 reuse = 0;
    r.getReusePersistentId(&reuse);
    if (reuse)
        mbox->b[0] = 1;

    PdListList* lists = *r.getPdListList();
    if (!lists || lists->getCount() == 0 || !lists->get(0)) {
        DEBUG_LOG(1, "CLI8 : ConfigDataManager::fillConfigStructsForFreshPds - pdLstLstPtrP is NULL");
        return -1;
    }
    const U16 spans = lists->getCount();
    // Summed in 32 bits so that a total too large for the 16-bit record count is seen further down
    // and not wrapped away.
    U32 total = 0;
    for (U16 i = 0; i < spans; ++i) {
        if (!lists->get(i))
            return -1;
        total += lists->get(i)->getCount();
    }
    // The first list sets the drives per span for the whole virtual drive.
    const U16 n = lists->get(0)->getCount();
    U8 level = 0, strip = 0;
    U16 blockSize = 0;
    if ((st = r.getRaidLevel(&level)) != 0 || (st = r.getStrpSz(&strip)) != 0)
        return st;
    r.getBlockSize(&blockSize);
    // A level missing from the table for fresh drives is refused, as is a total that the 16-bit
    // map count of ConfigRecords could not hold.
    const LevelRule* rule = findLevelRule(kFreshDriveLevels, level);
    if (!rule || total > 0xFFFF)
        return -1;

    U64 planned = 0, available = 0, smallest = 0;
    r.getSize(&planned);
    if ((st = r.getAvailableVdSize(&available)) != 0)
        return st;
    // The planned size counts 4096-byte blocks, so the available size has to be brought to the
    // same unit before the two are compared: 8000 blocks of 512 bytes become 1000.
    if (blockSize != 4096)
        available /= 8;
    // Tells the size calculation below whether the virtual drive leaves room on the drives. With
    // 1000 available, a plan of 600 is partial and one of 1000 is not.
    const bool partial = planned < available;
    if ((st = r.getMinPdSzInAllLsts(lists, &smallest)) != 0)
        return st;

    // One array and one span per drive list, one map entry per drive and a single virtual drive.
    // The caller owns the records from here on, so the error returns below need no clean-up.
    out->reset(new ConfigRecords(spans, static_cast<U16>(total), 1, spans));
    ConfigRecords& rec = **out;

    // Per-drive sizes taken from capacity round down to the strip, so that
    // none passes a drive's coerced size.
    const U64 allMin = getStripeAlignedSizeDown(blockSize, strip, smallest);
    std::vector<U64> full(spans);
    U16 m = 0;
    for (U16 i = 0; i < spans; ++i) {
        PdList* list = lists->get(i);
        U64 own = 0;
        if ((st = r.getMinPdSzIntheLst(list, &own)) != 0)
            return st;
        // With the controller's support each array keeps the size of its own smallest drive;
        // without it every array is held to the smallest drive of all lists.
        full[i] = srl03 ? getStripeAlignedSizeDown(blockSize, strip, own) : allMin;
        ZR8_ZRARRAY* a = rec.array(i);
        // The arrays do not exist yet, so the position in the request serves as their index; the
        // map entries and spans below must use the same number to refer to them.
        a->ref.zrArrRef.index = i;
        a->state = 3;
        a->userDataBlockSize = blockSize;
        a->sizeInBlocksPerAu = full[i];
        // m runs on across the lists while k restarts: lists of 2 and 3 drives fill map entries 0
        // to 1 for array 0 and 2 to 4 for array 1.
        for (U16 k = 0; k < list->getCount(); ++k, ++m) {
            ZR8_ZRARRAY_PD_MAP* e = rec.mapEntry(m);
            e->arrayRef.zrArrRef.index = i;
            if ((st = drivePdRef(list->get(k), &e->pdRef)) != 0)
                return st;
        }
    }

    ZR8_LD_INFO* info = rec.info(0);
    // The virtual drive is described in 4096-byte blocks whatever the drives use; the array record
    // above keeps the drives' own block size.
    info->userDataBlockSize = 4096;
    info->sizeInBlocks = planned;
    ZR8_LD_PROPERTIES* props = rec.props(0);
    if ((st = getCachePolicy(r, &props->cachePolicy)) != 0)
        return st;
    if ((st = fillCommonProps(r, props)) != 0)
        return st;
    ZR8_LD_PARAMETERS* params = rec.params(0);
    U8 enc = 0, init = 0;
    r.getEncryptionType(&enc);
    r.getInitState(&init);
    params->PRL = primaryLevelFor(*rule, level, total, n, false);
    // Depends on PRL, so it has to be set after it: 3 for a PRL of 5 or 6, otherwise 0.
    params->RLQ = (params->PRL == 5 || params->PRL == 6) ? 3 : 0;
    params->stripSize = strip;
    params->numDrivesPerSpan = n;
    params->spanDepth = static_cast<U8>(spans);
    params->state = 3;
    params->encryptionType = enc;
    params->status.setInitState(init);

    // Per-drive blocks are counted in the drives' unit, so a plan of 1000 blocks of 4096 bytes
    // becomes 8000 on 512-byte drives.
    const U64 size = blockSize == 512 ? planned * 8 : planned;
    for (U16 i = 0; i < spans; ++i) {
        rec.span(i)->arrayRef.zrArrRef.index = i;
        U64 blocks = 0;
        if (!blocksPerDriveFresh(*rule, level, size, spans, n, total, partial, full[i], allMin, blockSize, strip,
                                 &blocks))
            return -1;
        // The cap keeps the result within the usable size of this span's drives, should the
        // calculation come out above it.
        params->numBlocks = std::min(blocks, full[i]);
    }
    return 0;
}

int ConfigDataManager::commitConfig(UnCfgdVdOnFreshPd& request)
{
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    std::unique_ptr<ConfigRecords> rec;
    int st = fillConfigStructsForFreshPds(request, &rec, &mbox);
    if (st != 0)
        return st;
    ZR8_REF_ARRAY* refs = nullptr;
    st = sendCreate(m_QuellonCtrlId, *rec, &refs, mbox);
    // The new id is taken only after a successful create; the references are released on both
    // outcomes, after the id has been copied out.
    if (st == 0)
        storeNewId(request, refs);
    ZorLIBFacade::releaseAnswer(refs);
    return st;
}

// ---- free space of a drive group ----

int ConfigDataManager::fillConfigStructsForFreeSpaceOnDrives(UnCfgdVdOnFreeSpOnPd& r,
                                                             std::unique_ptr<ConfigRecords>* out, DCMD_MBOX* mbox)
{
    DiskGroup* dg = nullptr;
    int st = r.getDgPtr(&dg);
    if (st != 0)
        return st;
    if (!dg)
        return -1;
    // The arrays already exist on this road, and their own references go into the records instead
    // of positions in the request.
    ReArrayList* arrays = nullptr;
    if (dg->getArrayList(&arrays) != 0 || !arrays || arrays->getCount() == 0)
        return -1;
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(controllerPtr_);
    if (!ctrl)
        return -1;
    if ((st = readConfigOnce()) != 0)
        return st;
    const U16 count = arrays->getCount();
    U16 blockSize = 0;
    r.getBlockSize(&blockSize);
    U8 reuse = 0;
    r.getReusePersistentId(&reuse);
    if (reuse)
        mbox->b[0] = 1;

    U32 total = 0;
    // A first pass only counts the drives, because the record set has to be sized before it is
    // filled; it also refuses an array without a drive list.
    for (U16 i = 0; i < count; ++i) {
        PdList* pds = nullptr;
        if (!arrays->get(i) || arrays->get(i)->getPdList(&pds) != 0 || !pds)
            return -1;
        total += pds->getCount();
    }
    if (total > 0xFFFF)
        return -1;
    out->reset(new ConfigRecords(count, static_cast<U16>(total), 1, count));
    ConfigRecords& rec = **out;

    // Kept beyond the array loop, because the span loop at the end needs the same references
    // again.
    std::vector<ZR8_REF> refs(count);
    bool unequal = false;
    U16 firstCount = 0;
    U16 m = 0;
    for (U16 i = 0; i < count; ++i) {
        Array* a = arrays->get(i);
        U16 ref = 0, seq = 0;
        if ((st = a->getArrRef(&ref)) != 0 || (st = a->getArrSeqNum(&seq)) != 0)
            return st;
        // Index and sequence number are the array's current ones as the model knows them, so the
        // model must not be out of date when this runs.
        refs[i].zrArrRef.index = ref;
        refs[i].zrArrRef.seqNum = seq;
        VdList* vds = nullptr;
        if (a->getVdList(&vds) != 0 || !vds)
            return -1;
        PdList* pds = nullptr;
        // The status needs no second look: the counting pass has already turned away arrays that
        // give no drive list.
        a->getPdList(&pds);
        U64 size = 0;
        if ((st = a->getSize(&size)) != 0)
            return st;
        ZR8_ZRARRAY* e = rec.array(i);
        e->ref = refs[i];
        e->state = 3;
        e->userDataBlockSize = blockSize;
        e->sizeInBlocksPerAu = size;
        if (i == 0)
            firstCount = pds->getCount();
        // Only the second array is compared with the first. Arrays of 2 and 4 drives set the flag.
        if (i == 1 && pds->getCount() != firstCount)
            unequal = true;
        for (U16 k = 0; k < pds->getCount(); ++k, ++m) {
            ZR8_ZRARRAY_PD_MAP* me = rec.mapEntry(m);
            me->arrayRef = refs[i];
            if ((st = drivePdRef(pds->get(k), &me->pdRef)) != 0)
                return st;
            // The drive is not null here, since drivePdRef has just refused a null one. Existing
            // arrays carry the drives' present state, which the road for fresh drives does not
            // fill in.
            if ((st = pds->get(k)->getFwState(&me->pdState)) != 0)
                return st;
        }
    }
    if (!m_vdListPtr_)
        return -1;

    U8 level = 0, strip = 0, enc = 0, init = 0;
    U64 planned = 0;
    r.getRaidLevel(&level);
    r.getStrpSz(&strip);
    r.getSize(&planned);
    r.getEncryptionType(&enc);
    r.getInitState(&init);
    // This road has its own table of levels; one that is not in it is refused.
    const LevelRule* rule = findLevelRule(kFreeSpaceLevels, level);
    if (!rule)
        return -1;
    ZR8_LD_INFO* info = rec.info(0);
    info->sizeInBlocks = planned;
    info->userDataBlockSize = 4096;
    ZR8_LD_PROPERTIES* props = rec.props(0);
    if ((st = fillCommonProps(r, props)) != 0)
        return st;
    if ((st = getCachePolicy(r, &props->cachePolicy)) != 0)
        return st;
    ZR8_LD_PARAMETERS* params = rec.params(0);
    params->state = 3;
    params->status.setInitState(init);
    params->numDrivesPerSpan = firstCount;
    // Worked out from the first array's drive count, before that count may be replaced by 0 in the
    // next step.
    params->PRL = primaryLevelFor(*rule, level, total, firstCount, true);
    // For such a level over arrays of unequal width no single number of drives per span holds, so
    // 0 is stored. Arrays of 2 and 4 drives, 6 in total, end up here.
    if (rule->mirror == 2 && total >= 3 && unequal)
        params->numDrivesPerSpan = 0;
    params->RLQ = (params->PRL == 5 || params->PRL == 6) ? 3 : 0;
    params->spanDepth = static_cast<U8>(count);
    params->encryptionType = enc;
    params->stripSize = strip;
    // Read back from the record, so the size calculation gets the 0 of the unequal case and not
    // the first array's count.
    const U16 n = params->numDrivesPerSpan;

    ArraySpaceInfo* extent = nullptr;
    if (r.getArrSpaceInfo(&extent) != 0 || !extent)
        return -1;
    // Brings the planned size and the extent's start to the drives' block size: on 512-byte drives
    // a start at block 1000 becomes 8000, on others it stays 1000.
    const U64 scale = blockSize == 512 ? 8 : 1;
    const U64 size = planned * scale;
    for (U16 i = 0; i < count; ++i) {
        rec.span(i)->arrayRef = refs[i];
        U64 blocks = 0;
        if (!blocksPerDriveFreeSpace(*rule, size, count, n, total, strip, &blocks))
            return -1;
        // The record holds one start block for all spans, taken from one extent, which is why the
        // group's arrays need free extents that match.
        params->startBlock = extent->getStartBlock() * scale;
        params->numBlocks = blocks;
    }
    return 0;
}

int ConfigDataManager::commitConfig(UnCfgdVdOnFreeSpOnPd& request)
{
    // The request checks itself first, so an invalid plan ends before records are built or a
    // command is sent.
    bool valid = false;
    int st = request.configValidtoCommit(&valid);
    if (st != 0)
        return st;
    if (!valid)
        return -1;
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    std::unique_ptr<ConfigRecords> rec;
    if ((st = fillConfigStructsForFreeSpaceOnDrives(request, &rec, &mbox)) != 0)
        return st;
    ZR8_REF_ARRAY* refs = nullptr;
    st = sendCreate(m_QuellonCtrlId, *rec, &refs, mbox);
    // As on the other road, the id is copied into the request before the references are released.
    if (st == 0)
        storeNewId(request, refs);
    ZorLIBFacade::releaseAnswer(refs);
    return st;
}

// ---- one RAID 0 per drive ----

int ConfigDataManager::commitR0EachConfig(UnCfgdVdOnFreshPd& r, ADD_VD_EACH_PROPS& o, ZR8_REF_ARRAY** refs)
{
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(controllerPtr_);
    if (!ctrl || !ZorLIBFacadeZR::getInstance())
        return -1;
    PdListList* lists = *r.getPdListList();
    if (!lists || lists->getCount() == 0 || !lists->get(0)) {
        DEBUG_LOG(1, "CLI8 : ConfigDataManager::commitR0EachConfig - pdLstLstPtrP is NULL");
        return -1;
    }
    // Only the first list is used; each of its drives becomes an array, a span and a virtual drive
    // of its own.
    PdList* pds = lists->get(0);
    const U16 count = pds->getCount();
    U8 init = 0, enc = 0, reuse = 0;
    r.getInitState(&init);
    r.getEncryptionType(&enc);
    r.getReusePersistentId(&reuse);
    const ArrayList<char*>* names = r.getR0EachNameList();
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    if (reuse)
        mbox.b[0] = 1;

    // All record counts equal the number of drives, so the loop index i addresses the matching
    // entry in each record.
    ConfigRecords rec(count, count, count, count);
    U8 strip = 0, pdCache = 0, cbSize = 0, cbMode = 0;
    for (U16 i = 0; i < count; ++i) {
        PhysicalDevice* pd = pds->get(i);
        ZR8_REF pdRef;
        pdRef.ref = 0;
        // One drive that cannot be identified or sized ends the whole run before the command, so
        // no virtual drive is created for the others either.
        int st = drivePdRef(pd, &pdRef);
        U64 coerced = 0;
        U16 blockSize = 0;
        if (st == 0)
            st = pd->getCoercedSize(&coerced);
        if (st == 0)
            st = pd->getBlockSize(&blockSize);
        if (st != 0)
            return st;
        const U8 kind = driveKind(pd);
        // A default goes straight into o, so it is asked for again for each drive and the caller
        // finds the value of the last drive there. A mix of kinds therefore gets its own policy
        // per drive.
        if (!o.isWrPolicyGiven)
            ctrl->getDefaultWriteCachePol(kind, o.wrPolicy);
        // getCachePolicy reads the policies from the request, so both have to be stored there
        // before it is called.
        r.setWrPolicy(o.wrPolicy);
        if (!o.isRdPolicyGiven)
            ctrl->getDefaultReadCachePol(kind, o.rdPolicy);
        r.setRdPolicy(o.rdPolicy);
        U8 cache = 0;
        // A failure here does not stop the run: the drive goes on with an empty cache-policy byte.
        if (getCachePolicy(r, &cache) != 0)
            cache = 0;
        if (o.isStrpSzGiven)
            strip = o.strpSz;
        else
            ctrl->getDefaultStripSize(kind, strip);
        // The drive's capacity rounded down to the strip: never past the drive.
        const U64 z = getStripeAlignedSizeDown(blockSize, strip, coerced);
        if (o.isPdCacheGiven)
            pdCache = o.pdCache;
        else
            ctrl->getDefaultPDCache(kind, pdCache);
        if (o.isCbGiven) {
            cbSize = o.cbsizevalue;
            cbMode = o.cbmodevalue;
        } else {
            ctrl->getDefaultCacheBypassSize(kind, cbSize);
            ctrl->getDefaultCacheBypassMode(kind, cbMode);
        }

        ZR8_ZRARRAY* a = rec.array(i);
        a->ref.zrArrRef.index = i;
        a->state = 3;
        a->userDataBlockSize = blockSize;
        a->sizeInBlocksPerAu = z;
        ZR8_ZRARRAY_PD_MAP* e = rec.mapEntry(i);
        e->arrayRef.zrArrRef.index = i;
        e->pdRef = pdRef;
        ZR8_LD_INFO* info = rec.info(i);
        // The new virtual drives have no ids yet; the same creation index in the info, properties,
        // parameters and span entries ties the four together.
        info->ref.zrCreateIndex.index = i;
        // The size of the virtual drive is in 4096-byte blocks, while numBlocks below stays in the
        // drive's own: for a 512-byte drive with z = 8000 these are 1000 and 8000.
        info->sizeInBlocks = blockSize != 4096 ? z / 8 : z;
        info->userDataBlockSize = 4096;
        ZR8_LD_PROPERTIES* p = rec.props(i);
        p->ref.zrCreateIndex.index = i;
        U8 unmap = 0, wsUnmap = 0, noBgi = 0, ps = 0;
        r.getUnmap(&unmap);
        r.getWSUnmap(&wsUnmap);
        r.getNoAutoBgi(&noBgi);
        r.getPowerSavingPolicy(&ps);
        // The name list may be absent or shorter than the drive list; drives beyond its end are
        // created without a name from here.
        if (names && names->getCount() > i)
            copyName(p, names->get(i));
        p->cachePolicy = cache;
        p->diskCachePolicy = pdCache;
        p->psPolicy = ps;
        p->noBGI = noBgi;
        p->setUnmapEnabled(unmap ? 1 : 0);
        p->setWsUnmapEnabled(wsUnmap ? 1 : 0);
        p->setCacheBypassIOSize(cbSize);
        p->setCacheBypassMode(cbMode);
        ZR8_LD_PARAMETERS* q = rec.params(i);
        q->ref.zrCreateIndex.index = i;
        q->stripSize = strip;
        q->numBlocks = z;
        q->numDrivesPerSpan = 1;
        q->spanDepth = 1;
        q->state = 3;
        q->encryptionType = enc;
        q->status.setInitState(init);
        ZR8_SPAN* s = rec.span(i);
        s->arrayRef.zrArrRef.index = i;
        s->ldRef.zrCreateIndex.index = i;
    }
    // The references go to the caller unreleased, and no id is stored in the request, as there can
    // be many.
    return sendCreate(m_QuellonCtrlId, rec, refs, mbox);
}

// ---- checks over the cached model ----

int ConfigDataManager::compArraysForMatchingFreeSlots(Array* first, Array* second)
{
    if (!first || !second)
        return CLI_NO_FREESPACE_AVAILABLE_CREATE_VD;
    ArraySpaceInfoList* a = nullptr;
    ArraySpaceInfoList* b = nullptr;
    const int sa = first->getFreeSpaceInfo(&a);
    const int sb = second->getFreeSpaceInfo(&b);
    // Both guards stand before the status test, so a list delivered by one array is released even
    // when the other array fails.
    std::unique_ptr<ArraySpaceInfoList, void (*)(ArraySpaceInfoList*)> ownA(a, &freeArraySpaceInfoList);
    std::unique_ptr<ArraySpaceInfoList, void (*)(ArraySpaceInfoList*)> ownB(b, &freeArraySpaceInfoList);
    // Arrays without free extents do not count as alike: two full arrays are refused as well.
    if (sa != 0 || sb != 0 || !a || !b || a->getCount() == 0 || a->getCount() != b->getCount())
        return CLI_NO_FREESPACE_AVAILABLE_CREATE_VD;
    for (U16 i = 0; i < a->getCount(); ++i) {
        bool found = false;
        // The order of the extents does not matter: the second array may list equal extents the
        // other way round.
        for (U16 k = 0; k < b->getCount() && !found; ++k)
            found = a->get(i) && b->get(k) && *a->get(i) == *b->get(k);
        if (!found)
            return CLI_NO_FREESPACE_AVAILABLE_CREATE_VD;
    }
    return 0;
}

// Looks only at the cached list and never refreshes it; without a list every id counts as unused.
bool ConfigDataManager::isTargetIdAlreadyUsed(U8 targetId, bool /*update*/)
{
    if (!m_vdListPtr_)
        return false;
    for (U16 i = 0; i < m_vdListPtr_->getCount(); ++i) {
        VirtualDisk* vd = m_vdListPtr_->get(i);
        VdIdZfi* id = vd ? dynamic_cast<VdIdZfi*>(vd->getId()) : nullptr;
        if (id && id->getTargetId() == targetId)
            return true;
    }
    return false;
}

int ConfigDataManager::getAvailableTargetId(U8* out)
{
    if (!m_vdListPtr_)
        return 0;
    // Tries the ids upwards and takes the first gap: with 0, 1 and 3 in use the answer is 2. The
    // id is not reserved, so a second call before the model changes gives the same one.
    for (U16 id = 0; id < 240; ++id)
        if (!isTargetIdAlreadyUsed(static_cast<U8>(id), false)) {
            *out = static_cast<U8>(id);
            return 0;
        }
    *out = 240;
    return -1;
}

// The model is touched only after the firmware has accepted the command; after a failure the lists
// and their current flag stay as they were.
int ConfigDataManager::clearConfiguration(bool force)
{
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(controllerPtr_);
    ZorLIBFacadeZR* zr = ZorLIBFacadeZR::getInstance();
    if (!ctrl || !zr)
        return -1;
    U32 ref = 0;
    if (ctrl->getCtrlRef(&ref) != 0)
        return -1;
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.w[0] = ref;
    mbox.b[4] = force ? 1 : 0;
    const int st = static_cast<int>(zr->clearConfiguration(static_cast<U32>(m_QuellonCtrlId), mbox));
    if (st == 0) {
        // Only the configuration lists are dropped, the drive list stays. Clearing the flag as
        // well makes the next updateConfig, and readConfigOnce, read the records again instead of
        // relying on the old ones.
        initLists(false, true);
        m_isConfigUpdated = false;
    }
    return st;
}

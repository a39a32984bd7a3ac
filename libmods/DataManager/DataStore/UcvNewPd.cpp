// Planning a virtual drive on unconfigured drives.
#include "libmods/DataManager/DataStore/UcvNewPd.h"

#include <set>

#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/RequestLevels.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// Drive interface codes.
constexpr U8 kInterfaceSas = 1;
constexpr U8 kInterfaceSata = 2;

U64 roundDown(U64 v, U64 s)
{
    // A strip of 0 leaves the value unchanged and avoids a division by zero; otherwise 1000 with
    // strips of 128 becomes 896.
    return s ? v - v % s : v;
}

// A drive share q rounded up to a whole number of strips s, or down where
// rounding up would pass `limit` blocks per drive.
U64 alignShare(U64 q, U64 s, U64 limit)
{
    if (s == 0 || q % s == 0)
        return q;
    const U64 up = q + (s - q % s);
    // Unlike the free-space planner, a limit of 0 is a real bound here and not an unknown one: a
    // share that needs rounding then ends at 0.
    if (up <= limit)
        return up;
    // With q = 1000, s = 128 and a limit of 960, rounding up gives 1024, which does not fit, so
    // 960 is cut to 896.
    return roundDown(q < limit ? q : limit, s);
}

// The configurable drives of `from` with that interface, in a new list
// handed out when not empty.
int drivesByInterface(PdList* from, U8 wanted, PdList** out)
{
    // The smart pointer frees the new list on every path that does not hand it out.
    std::unique_ptr<PdList> list(new PdList(4));
    if (!from)
        return -1;
    for (U16 i = 0; i < from->getCount(); ++i) {
        PhysicalDevice* pd = from->get(i);
        U8 intf = 0;
        // A drive whose interface cannot be read is left out rather than failing the whole call.
        if (pd && pd->getDeviceInterface(&intf) == 0 && intf == wanted)
            list->add(pd);
    }
    // With no match the output stays untouched and the status is still 0, so callers must set
    // their pointer to null beforehand. A list that is handed out belongs to the caller.
    if (list->getCount() != 0)
        *out = list.release();
    return 0;
}

}  // namespace

UnCfgdVdOnFreshPd* UnCfgdVdOnFreshPd::create(Controller* controllerPtr)
{
    // Creation is refused when the controller has no data manager, which validatePdLst and
    // getAvailableVdSize need later.
    if (!CtrlDataManager::getInstance(controllerPtr))
        return nullptr;
    return new UnCfgdVdOnFreshPd(controllerPtr, 9, 0, 0, 0);
}

UnCfgdVdOnFreshPd::UnCfgdVdOnFreshPd(Controller* controller, U8 strip, U8 cachePolicy, U8 wrPolicy, U8 rdPolicy)
    : UnConfiguredVd(controller, strip, cachePolicy, wrPolicy, rdPolicy), pdPerSpan_(0), pdListListPtr_(nullptr)
{
}

UnCfgdVdOnFreshPd::~UnCfgdVdOnFreshPd() {}

// Filters the unconfigured drives down to the configurable ones and keeps the result in this
// object. The caller gets a borrowed pointer, which the next call invalidates because it replaces
// the list.
int UnCfgdVdOnFreshPd::getConfigurablePdList(PdList** pdListPtrP)
{
    DEBUG_LOG(3, "UnCfgdVdOnFreshPd::getConfigurablePdList Entering");
    DriveDataManager* drives = DriveDataManager::getInstance(controllerPtr_);
    if (!ConfigDataManager::getInstance(controllerPtr_) || !drives)
        return -1;
    PdList* uncfg = nullptr;
    int status = drives->getUncfgPdList(&uncfg);
    if (status != 0)
        return status;
    if (!uncfg)
        return -1;
    // Takes ownership of the list just read, so it is released on every return below.
    std::unique_ptr<PdList> unconfigured(uncfg);
    configurablePdListPtr_.reset(new PdList(4));
    for (U16 i = 0; i < unconfigured->getCount(); ++i) {
        PhysicalDevice* pd = unconfigured->get(i);
        // A null entry makes the whole read fail, and the half-built list is dropped so that later
        // calls do not see it.
        if (!pd) {
            configurablePdListPtr_.reset();
            return -1;
        }
        bool configurable = false;
        // A drive whose check fails is skipped here, whereas validatePdLst returns that status as
        // an error.
        if (pd->isConfigurable(&configurable, nullptr) == 0 && configurable)
            configurablePdListPtr_->add(pd);
    }
    // Having no configurable drive is reported as -1, not as an empty list, and the member goes
    // back to null.
    if (configurablePdListPtr_->getCount() == 0) {
        configurablePdListPtr_.reset();
        return -1;
    }
    *pdListPtrP = configurablePdListPtr_.get();
    DEBUG_LOG(3, "UnCfgdVdOnFreshPd::getConfigurablePdList %u drives Exiting retCode:0",
              configurablePdListPtr_->getCount());
    return 0;
}

int UnCfgdVdOnFreshPd::getSasPdList(PdList** sasPdListPtrP)
{
    // Works on the list kept by getConfigurablePdList, so it returns -1 until that call has
    // succeeded.
    return drivesByInterface(configurablePdListPtr_.get(), kInterfaceSas, sasPdListPtrP);
}

int UnCfgdVdOnFreshPd::getSataPdList(PdList** sataPdListPtrP)
{
    return drivesByInterface(configurablePdListPtr_.get(), kInterfaceSata, sataPdListPtrP);
}

bool UnCfgdVdOnFreshPd::isPdValid(PhysicalDevice* pdPtr)
{
    return configurablePdListPtr_ && pdPtr;
}

bool UnCfgdVdOnFreshPd::isPdValidToAddToTheList(PhysicalDevice* pdPtr)
{
    if (!pdPtr)
        return false;
    // Looks through every span, since a drive may serve only once in the whole virtual drive.
    // Drives are compared by pointer, and without any span lists every non-null drive is accepted.
    for (U16 i = 0; pdListListPtr_ && i < pdListListPtr_->getCount(); ++i) {
        PdList* span = pdListListPtr_->get(i);
        for (U16 j = 0; span && j < span->getCount(); ++j)
            if (span->get(j) == pdPtr)
                return false;
    }
    return true;
}

int UnCfgdVdOnFreshPd::setPdPerSpan(U8 pdPerSpan)
{
    // Mirrored levels need an even count, so 5 becomes 4 and 1 becomes 0, which getPdPerSpan
    // reports as not set. The level has to be chosen before this call, because the rounding
    // depends on it.
    if (raidLevel_ == REQ_RAID1 || raidLevel_ == REQ_RAID10)
        pdPerSpan &= static_cast<U8>(~1u);
    pdPerSpan_ = pdPerSpan;
    return 0;
}

int UnCfgdVdOnFreshPd::getPdPerSpan(U8* pdPerSpan)
{
    if (pdPerSpan_ == 0)
        return -1;
    *pdPerSpan = pdPerSpan_;
    return 0;
}

// Null entries are skipped, and a list without drives gives 0 with a status of 0. The first read
// error ends the search.
int UnCfgdVdOnFreshPd::getMinPdSzIntheLst(PdList* pdListPtr, U64* minPdSz)
{
    if (!pdListPtr)
        return -1;
    U64 smallest = 0;
    bool any = false;
    for (U16 i = 0; i < pdListPtr->getCount(); ++i) {
        PhysicalDevice* pd = pdListPtr->get(i);
        if (!pd)
            continue;
        U64 size = 0;
        const int status = pd->getCoercedSize(&size);
        if (status != 0)
            return status;
        // The flag marks the first drive instead of a size of 0, so a drive that really reports 0
        // still counts as the smallest.
        if (!any || size < smallest)
            smallest = size;
        any = true;
    }
    *minPdSz = smallest;
    return 0;
}

int UnCfgdVdOnFreshPd::getMinPdSzInAllLsts(PdListList* pdListListPtr, U64* minPdSz)
{
    if (!pdListListPtr)
        return -1;
    U64 smallest = 0;
    for (U16 i = 0; i < pdListListPtr->getCount(); ++i) {
        PdList* span = pdListListPtr->get(i);
        // A null span is an error here, while an empty span contributes 0 and so pulls the overall
        // minimum down to 0.
        if (!span)
            return -1;
        U64 m = 0;
        const int status = getMinPdSzIntheLst(span, &m);
        if (status != 0)
            return status;
        if (i == 0 || m < smallest)
            smallest = m;
    }
    *minPdSz = smallest;
    return 0;
}

// Checks the span lists against the controller's limits, the level table and the state of each
// drive. The output becomes true only after the last drive has passed, so every early return
// leaves it false.
int UnCfgdVdOnFreshPd::validatePdLst(bool* valid)
{
    DEBUG_LOG(3, "UnCfgdVdOnFreshPd::validatePdLst Entering level 0x%02X", raidLevel_);
    *valid = false;
    if (!pdListListPtr_ || raidLevel_ == REQ_RAID_NONE)
        return -1;
    const RequestLevelRow* row = requestLevelRow(raidLevel_);
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(controllerPtr_);
    if (!row || !ctrl)
        return -1;
    const U16 spans = pdListListPtr_->getCount();
    bool spanned = CtrlDataManager::isMultiSpanRaidLevel(raidLevel_);
    // RAID 10 in a single span is handled as a plain mirror, so no drives-per-span value has to be
    // set for it.
    if (raidLevel_ == REQ_RAID10 && spans == 1)
        spanned = false;
    if (spanned && pdPerSpan_ == 0) {
        DEBUG_LOG(3, "UnCfgdVdOnFreshPd::validatePdLst - spanned without drives per span");
        return -1;
    }
    U8 minPd = 0, maxPd = 0, maxSpans = 0, minSpans = 0;
    // The reads are chained so that the first failing status is the one returned.
    int status = ctrl->getMinPdPerSpan(&minPd, raidLevel_);
    if (status == 0)
        status = ctrl->getMaxPdPerSpan(&maxPd, raidLevel_);
    if (status == 0)
        status = ctrl->getMaxSpanCount(&maxSpans, raidLevel_);
    if (status == 0)
        status = ctrl->getMinSpanCount(&minSpans, raidLevel_);
    if (status != 0)
        return status;
    // Replaces the controller's minimum so that the single-span RAID 10 accepted above also passes
    // the span count check.
    if (raidLevel_ == REQ_RAID10)
        minSpans = 1;
    DEBUG_LOG(4, "UnCfgdVdOnFreshPd::validatePdLst spans %u [%u, %u] drives per span [%u, %u]", spans, minSpans,
              maxSpans, minPd, maxPd);
    if (spans < minSpans || spans > maxSpans)
        return -1;
    // The firmware takes only unconfigured drives, each once, and one block
    // size throughout.
    std::set<PhysicalDevice*> seen;
    bool first = true;
    U16 blockSize = 0;
    for (U16 i = 0; i < spans; ++i) {
        PdList* span = pdListListPtr_->get(i);
        if (!span)
            return -1;
        const U16 n = span->getCount();
        if ((raidLevel_ == REQ_RAID1 || raidLevel_ == REQ_RAID10) && n % 2 != 0)
            return -1;
        if (spanned && n != pdPerSpan_)
            return -1;
        // RAID 00 is exempt from the controller's drives-per-span limits; the minimum of its table
        // row still applies below.
        if (raidLevel_ != REQ_RAID00 && (n > maxPd || n < minPd))
            return -1;
        // The table's minimum holds even when the controller reports a lower one: a RAID 5 span of
        // 2 drives fails here.
        if (n < row->minDrivesPerSpan)
            return -1;
        for (U16 j = 0; j < n; ++j) {
            PhysicalDevice* pd = span->get(j);
            // The set covers all spans, so a drive listed twice fails whether the repeat is in the
            // same span or in another.
            if (!pd || !seen.insert(pd).second)
                return -1;
            bool configurable = false;
            status = pd->isConfigurable(&configurable, nullptr);
            if (status != 0)
                return status;
            if (!configurable)
                return -1;
            U16 bs = 0;
            status = pd->getBlockSize(&bs);
            if (status != 0)
                return status;
            // The first drive sets the block size that all later ones must match.
            if (!first && bs != blockSize)
                return -1;
            blockSize = bs;
            first = false;
        }
    }
    *valid = true;
    DEBUG_LOG(3, "UnCfgdVdOnFreshPd::validatePdLst valid Exiting retCode:0");
    return 0;
}

// Adds up the spans' data in drive blocks, with each drive's share cut to whole strips. It does
// not call validatePdLst, so callers that need valid lists must check them separately.
int UnCfgdVdOnFreshPd::getAvailableVdSize(U64* vdSize)
{
    if (!ConfigDataManager::getInstance(controllerPtr_))
        return -1;
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(controllerPtr_);
    if (!ctrl)
        return -1;
    U64 m = 0;
    int status = getMinPdSzInAllLsts(pdListListPtr_, &m);
    if (status != 0)
        return status;
    bool srl03 = true;
    status = ctrl->isSRL03Supported(&srl03);
    if (status != 0)
        return status;
    if (!pdListListPtr_)
        return -1;
    // This lookup also accepts 0x11 and 0x23, which validatePdLst and getValidVdSizeForGvnSize
    // refuse.
    const RequestLevelRow* row = freshAvailableLevelRow(raidLevel_);
    U64 sum = 0;
    for (U16 i = 0; i < pdListListPtr_->getCount(); ++i) {
        PdList* span = pdListListPtr_->get(i);
        if (!span)
            return -1;
        U64 c = 0;
        status = getMinPdSzIntheLst(span, &c);
        if (status != 0)
            return status;
        U16 bs = 0;
        if (span->getCount() != 0 && span->get(0))
            span->get(0)->getBlockSize(&bs);
        const U64 s = stripBlocks(strpSz_, bs);
        // When supported, each span uses its own smallest drive; otherwise all use the smallest of
        // the whole set. Spans with minimums of 1000 and 800 blocks and strips of 128 give 896 and
        // 768 per drive in the first case, 768 for both in the second.
        if (!srl03)
            c = m;
        c = roundDown(c, s);
        U64 share = 0;
        if (requestSpanData(row, span->getCount(), c, &share) != 0)
            return -1;
        sum += share;
    }
    *vdSize = sum;
    DEBUG_LOG(4, "UnCfgdVdOnFreshPd::getAvailableVdSize level 0x%02X available %llu blocks", raidLevel_,
              static_cast<unsigned long long>(sum));
    return 0;
}

int UnCfgdVdOnFreshPd::getValidVdSizeForGvnSize(U64* valVdSize, U64 gvnVdSize)
{
    if (!pdListListPtr_ || raidLevel_ == REQ_RAID_NONE || pdListListPtr_->getCount() == 0)
        return -1;
    PdList* firstSpan = pdListListPtr_->get(0);
    if (!firstSpan || firstSpan->getCount() == 0 || !firstSpan->get(0))
        return -1;
    U16 bs = 0;
    firstSpan->get(0)->getBlockSize(&bs);
    bool valid = false;
    // The lists are validated before any arithmetic, so the level has a table row and each span
    // has enough drives for it.
    int status = validatePdLst(&valid);
    // A failed validation that carries no status of its own is reported as -1.
    if (!valid)
        return status != 0 ? status : -1;
    // Only the low byte of the span count is used, and zero is refused because it is the divisor
    // below.
    const U8 k = static_cast<U8>(pdListListPtr_->getCount() & 0xFF);
    if (k == 0)
        return -1;
    const U64 p = gvnVdSize / k;
    const U64 s = stripBlocks(strpSz_, bs);
    const U16 n = firstSpan->getCount();
    // One layout for every span: the smallest drive of all, in whole strips.
    U64 m = 0;
    status = getMinPdSzInAllLsts(pdListListPtr_, &m);
    if (status != 0)
        return status;
    const RequestLevelRow* row = requestLevelRow(raidLevel_);
    U64 q = 0;
    if (requestDriveShare(row, n, p, &q) != 0)
        return -1;
    // The smallest drive is cut to whole strips before it serves as the limit, so a share that
    // fits by rounding up stays within every drive.
    q = alignShare(q, s, roundDown(m, s));
    U64 span = 0;
    if (requestSpanData(row, n, q, &span) != 0)
        return -1;
    *valVdSize = static_cast<U64>(k) * span;
    return 0;
}

int UnCfgdVdOnFreshPd::getValidVdSizeForUsrGvnSize(U64* valVdSize)
{
    if (raidLevel_ == REQ_RAID_NONE)
        return -1;
    U64 available = 0;
    const int status = getAvailableVdSize(&available);
    if (status != 0)
        return status;
    // The full available size is passed through unchanged. When spans use different minimums, the
    // even split in getValidVdSizeForGvnSize would not arrive at the same total.
    if (vdSizeToConfigure_ == available) {
        *valVdSize = available;
        return 0;
    }
    return getValidVdSizeForGvnSize(valVdSize, vdSizeToConfigure_);
}

int UnCfgdVdOnFreshPd::configValidtoCommit(bool* valid)
{
    *valid = false;
    bool listsValid = false;
    // Must come first: it establishes that the list of spans exists and that no span in it is
    // null, which the code below relies on.
    int status = validatePdLst(&listsValid);
    if (status != 0)
        return status;
    if (!listsValid)
        return -1;
    U64 available = 0;
    status = getAvailableVdSize(&available);
    if (status != 0)
        return status;
    PdList* firstSpan = pdListListPtr_->get(0);
    // The stored block size takes precedence; the first drive is asked only when that is 0.
    U16 bs = blockSize_;
    if (bs == 0 && firstSpan->getCount() != 0)
        firstSpan->get(0)->getBlockSize(&bs);
    // The commit reads the size in 4 KiB units: 8 blocks of 512 bytes.
    const U64 blocks = vdSizeToConfigure_ * (bs == 4096 ? 1 : 8);
    // Both sides are now in drive blocks: a size of 1000 units on 512-byte drives is compared as
    // 8000.
    if (blocks == 0 || blocks > available)
        return -1;
    // Taking all the space skips the stripe test, because spans of different sizes need not add up
    // to a multiple of a common stripe.
    if (blocks != available) {
        // A partial size gives every drive of every span the same whole strips.
        U64 dataDrives = 0;
        const RequestLevelRow* row = requestLevelRow(raidLevel_);
        if (!row || raidDataDrives(&row->share, firstSpan->getCount(), &dataDrives) != 0)
            return -1;
        // Two RAID 5 spans of 4 drives with strips of 128 blocks give 2 * 3 * 128 = 768, so 7680
        // blocks pass and 7700 do not.
        const U64 stripe = static_cast<U64>(pdListListPtr_->getCount()) * dataDrives * stripBlocks(strpSz_, bs);
        // The zero test comes first to keep the modulo from dividing by zero.
        if (stripe == 0 || blocks % stripe != 0)
            return -1;
    }
    *valid = true;
    return 0;
}

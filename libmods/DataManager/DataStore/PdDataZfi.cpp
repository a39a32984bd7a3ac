// The drive data object: construction, the two-stage fetch of the drive's
// records with its cache rules, and the size record built from the units.
#include "libmods/DataManager/DataStore/PdDataZfi.h"

#include <cstring>

#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

// Keeps one drive's firmware records and fetches them in two stages. getZrPdInfo is the entry: it
// reads the drive records if some are absent or a new read is forced, then uses their unit count
// to decide whether fetchUnits may run. fetchUnits takes over the unit and inquiry arrays, and
// rebuildSizeRecord then sums the units into the size record. Values and their populated twins are
// walked in step, and a value counts only where its twin is not 0.
PdDataZfi::PdDataZfi(Controller* controller, PdIdZfi* id)
    : PdData(controller, id),
      frnFwState_(0xFFFF),
      isStale_(false),
      pdIdZfiPtr_(id),
      driveScsiInquiryData_(nullptr),
      driveInquiryData_(nullptr),
      drivePage83Data_(nullptr)
{
}

PdDataZfi::~PdDataZfi() {}

std::string PdDataZfi::toString() { return std::string(); }

// Answers 0 when the controller identifier is not of the expected type.
U32 PdDataZfi::libraryCtrlId() const
{
    QuellonCtrlId* q = dynamic_cast<QuellonCtrlId*>(controllerIdPtr_);
    return q ? q->getCtrlId() : 0;
}

// The eight records come from one command and count as a set: if one is absent, getZrPdInfo reads
// them all again.
bool PdDataZfi::driveRecordsPresent() const
{
    return zrPdStaticInfoPtr_ && zrPdStaticInfoPopulatedPtr_ && zrPdDynamicInfoPtr_ && zrPdDynamicInfoPopulatedPtr_ &&
           zrPdDdfType_ && zrPdOemInfo_ && zrPdPathInfoArray_ && zrPdFipsComp_;
}

// The size record is part of the set because it is derived from the unit arrays and must exist
// whenever they are held.
bool PdDataZfi::unitRecordsPresent() const
{
    return zrPdAURefArray_ && zrPdAUInfoArray_ && zrPdAUInfoPopulatedArray_ && pdInfoSize_;
}

bool PdDataZfi::inquiryBuffersPresent() const
{
    return driveScsiInquiryDataArray_ && driveInquiryDataArray_ && drivePage83DataArray_;
}

// Drops the drive records only; the unit arrays, inquiry buffers and size record stay.
void PdDataZfi::releaseDriveRecords()
{
    zrPdStaticInfoPtr_.reset();
    zrPdStaticInfoPopulatedPtr_.reset();
    zrPdDynamicInfoPtr_.reset();
    zrPdDynamicInfoPopulatedPtr_.reset();
    zrPdDdfType_.reset();
    zrPdOemInfo_.reset();
    zrPdPathInfoArray_.reset();
    zrPdFipsComp_.reset();
}

int PdDataZfi::fetchDriveRecords(U32 ctrlId, U16 persistentId)
{
    releaseDriveRecords();
    // These raw pointers only lend the records to the command; the members keep ownership. The
    // path array is the exception: it starts as null and is adopted after success.
    ZR8_PD_STATIC_INFO* st = zrPdStaticInfoPtr_.create();
    ZR8_PD_STATIC_INFO* stPop = zrPdStaticInfoPopulatedPtr_.create();
    ZR8_PD_DYNAMIC_INFO* dyn = zrPdDynamicInfoPtr_.create();
    ZR8_PD_DYNAMIC_INFO* dynPop = zrPdDynamicInfoPopulatedPtr_.create();
    ZR8_PD_DDF_TYPE* ddf = zrPdDdfType_.create();
    ZR8_PD_OEM_INFO* oem = zrPdOemInfo_.create();
    ZR8_PD_FIPS_COMPLIANCE_DESCRIPTORS* fips = zrPdFipsComp_.create();
    ZR8_PD_PATH_INFO_ARRAY* paths = nullptr;
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.s[0] = persistentId;
    DEBUG_LOG(3, "PdDataZfi getZrPdInfo - drive information of device %u", static_cast<unsigned>(persistentId));
    U32 status = ZorLIBFacade::getInstance()->getDriveInfo(ctrlId, mbox, &st, &ddf, &dyn, &oem, &paths, &stPop,
                                                           &dynPop, &fips);
    DEBUG_LOG(3, "PdDataZfi getZrPdInfo - drive information of device %u: status 0x%x",
              static_cast<unsigned>(persistentId), status);
    // After a failure the empty records must go, or driveRecordsPresent would take them for a
    // finished read and later calls would answer from them.
    if (status != 0) {
        releaseDriveRecords();
        return static_cast<int>(status);
    }
    zrPdPathInfoArray_.adopt(paths);
    // driveRecordsPresent needs a path array too, so without this a drive with no paths would be
    // read again on each call.
    if (!zrPdPathInfoArray_)
        zrPdPathInfoArray_.create();  // an answer without paths holds an empty list
    return 0;
}

int PdDataZfi::fetchUnits(U32 ctrlId, U16 persistentId, bool wantUnits, bool wantInquiry)
{
    const bool unitsHeld = unitRecordsPresent();
    const bool inquiryHeld = inquiryBuffersPresent();
    if (wantUnits && !wantInquiry && unitsHeld)
        return 0;
    if (wantInquiry && !wantUnits && inquiryHeld)
        return 0;
    if (wantUnits && wantInquiry && unitsHeld && inquiryHeld)
        return 0;
    // With both wanted and one set held, only the other is asked for. Held inquiry buffers leave a
    // read of the units alone; held units leave the inquiry buffers, and the step further down
    // then adds the units again.
    if (wantUnits && wantInquiry) {
        if (unitsHeld)
            wantUnits = false;
        else if (inquiryHeld)
            wantInquiry = false;
    }
    // The element size of each inquiry array: SCSI INQUIRY, identify data,
    // device identification page.
    struct {
        // The command takes this block through a cast as a number array, so the three numbers must
        // directly follow the header, and the header's counts and element size must describe them.
        ZR8_ARRAY_HEADER arrayHeader;
        U32 number[3];
    } numbers;
    std::memset(&numbers, 0, sizeof numbers);
    numbers.arrayHeader.info.setType(2);  // an array record
    numbers.arrayHeader.availableNumberOfElements = 3;
    numbers.arrayHeader.numberOfArrayElements = 3;
    numbers.arrayHeader.sizeOfEachElementInBytes = 4;
    for (U32& n : numbers.number)
        n = PD_INQUIRY_ELEMENT_BYTES;
    if (wantInquiry)
        wantUnits = true;  // inquiry buffers always come with the units

    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.s[0] = persistentId;
    ZR8_PD_AU_REF_ARRAY* refs = nullptr;
    ZR8_PD_AU_INFO_ARRAY* info = nullptr;
    ZR8_PD_AU_INFO_ARRAY* infoPop = nullptr;
    ZR8_GENERIC_DATA_ARRAY* scsi = nullptr;
    ZR8_GENERIC_DATA_ARRAY* inq = nullptr;
    ZR8_GENERIC_DATA_ARRAY* vpd = nullptr;
    DEBUG_LOG(3, "PdDataZfi getZrPdInfo - unit information of device %u", static_cast<unsigned>(persistentId));
    U32 status = ZorLIBFacade::getInstance()->getDriveAUInfo(
        ctrlId, mbox, &refs, &info, reinterpret_cast<ZR8_GENERIC_NUMBER_ARRAY*>(&numbers), &scsi, &inq, &vpd,
        &infoPop, wantUnits, wantInquiry);
    DEBUG_LOG(3, "PdDataZfi getZrPdInfo - unit information of device %u: status 0x%x",
              static_cast<unsigned>(persistentId), status);
    // Nothing is adopted on failure, so arrays held from an earlier read stay usable.
    if (status != 0)
        return static_cast<int>(status);
    if (wantUnits) {
        zrPdAURefArray_.adopt(refs);
        zrPdAUInfoArray_.adopt(info);
        zrPdAUInfoPopulatedArray_.adopt(infoPop);
        // Must follow the three adoptions, because it walks the arrays just taken over.
        rebuildSizeRecord();
    }
    if (wantInquiry) {
        driveScsiInquiryDataArray_.adopt(scsi);
        driveInquiryDataArray_.adopt(inq);
        drivePage83DataArray_.adopt(vpd);
        // The first element of an array; its data length is kept within the
        // element, so that no reader goes past the buffer.
        auto first = [](ZR8_GENERIC_DATA_ARRAY* a) -> ZR8_GENERIC_DATA* {
            if (!a || a->arrayHeader.availableNumberOfElements == 0 || a->arrayHeader.numberOfArrayElements == 0 ||
                a->arrayHeader.sizeOfEachElementInBytes < sizeof(ZR8_API_HEADER))
                return nullptr;
            // With a 256-byte element and an 8-byte header, a claimed length above 248 is cut to
            // 248.
            const U32 room = a->arrayHeader.sizeOfEachElementInBytes - sizeof(ZR8_API_HEADER);
            if (a->_data.header.availableSizeInBytes > room)
                a->_data.header.availableSizeInBytes = room;
            return &a->_data;
        };
        // These point into the arrays adopted above, so they have to be set again after each
        // adoption; null means that the array has no usable element.
        driveScsiInquiryData_ = first(driveScsiInquiryDataArray_.get());
        driveInquiryData_ = first(driveInquiryDataArray_.get());
        drivePage83Data_ = first(drivePage83DataArray_.get());
    }
    return 0;
}

// Returns 0 also for a drive without units, so callers that asked for units or inquiry buffers
// must still check that they are there. Forcing renews the drive records only; units already held
// are not read again.
int PdDataZfi::getZrPdInfo(bool getAUInfo, bool getAUInquiryBuffers, bool forceDriveInfoGet)
{
    if (!pdIdZfiPtr_) {
        DEBUG_LOG(1, "PdDataZfi getZrPdInfo - no drive identifier");
        return -1;
    }
    // Most calls find the records read already and ask for no units.
    const bool fetchRecords = !driveRecordsPresent() || forceDriveInfoGet;
    if (!fetchRecords && !getAUInfo && !getAUInquiryBuffers)
        return 0;
    const U32 ctrlId = libraryCtrlId();
    const U16 persistentId = pdIdZfiPtr_->getDeviceId();
    // A member the configuration lists without a drive has no records: its
    // id, 0xFFFF, would ask the firmware for the contract bitmaps of a
    // reduced-information type, whose all-ones fields are no drive's values
    // (a block size of 65535 bytes).
    if (persistentId == PD_DEVICE_ID_NONE) {
        DEBUG_LOG(3, "PdDataZfi getZrPdInfo - a missing member has no records to read");
        return -1;
    }
    if (fetchRecords) {
        int status = fetchDriveRecords(ctrlId, persistentId);
        if (status != 0)
            return status;
    }
    // The count must be both reported and not 0. This reads the drive records without a null
    // check, which holds because they were either present on entry or fetched just above.
    const bool haveUnits = zrPdDynamicInfoPopulatedPtr_->auCount != 0 && zrPdDynamicInfoPtr_->auCount != 0;
    if (!haveUnits || (!getAUInfo && !getAUInquiryBuffers))
        return 0;
    return fetchUnits(ctrlId, persistentId, getAUInfo, getAUInquiryBuffers);
}

// Gives the number of units that can be read from both arrays. Each array has an available and a
// used count, and the smallest of the four wins: 4, 4, 4 and 3 give 3. An absent array, or
// elements smaller than the unit structure, gives 0.
U16 PdDataZfi::unitWalkCount() const
{
    const ZR8_PD_AU_INFO_ARRAY* a = zrPdAUInfoArray_.get();
    const ZR8_PD_AU_INFO_ARRAY* p = zrPdAUInfoPopulatedArray_.get();
    if (!a || !p || a->arrayHeader.sizeOfEachElementInBytes < sizeof(ZR8_PD_AU_INFO) ||
        p->arrayHeader.sizeOfEachElementInBytes < sizeof(ZR8_PD_AU_INFO))
        return 0;
    U16 n = a->arrayHeader.availableNumberOfElements;
    const U16 counts[] = {a->arrayHeader.numberOfArrayElements, p->arrayHeader.availableNumberOfElements,
                          p->arrayHeader.numberOfArrayElements};
    for (U16 c : counts)
        if (c < n)
            n = c;
    return n;
}

// Steps by the element size stated in the header, not by the size of the structure, so longer
// elements are walked correctly. The index is not checked: it must be below unitWalkCount, which
// also rules out a null array.
const ZR8_PD_AU_INFO* PdDataZfi::unitAt(U16 i) const
{
    const ZR8_PD_AU_INFO_ARRAY* a = zrPdAUInfoArray_.get();
    return reinterpret_cast<const ZR8_PD_AU_INFO*>(reinterpret_cast<const U8*>(&a->_pdAuInfoArray) +
                                                   static_cast<size_t>(i) * a->arrayHeader.sizeOfEachElementInBytes);
}

// The twin array has its own element size, so its step is taken from its own header.
const ZR8_PD_AU_INFO* PdDataZfi::unitTwinAt(U16 i) const
{
    const ZR8_PD_AU_INFO_ARRAY* p = zrPdAUInfoPopulatedArray_.get();
    return reinterpret_cast<const ZR8_PD_AU_INFO*>(reinterpret_cast<const U8*>(&p->_pdAuInfoArray) +
                                                   static_cast<size_t>(i) * p->arrayHeader.sizeOfEachElementInBytes);
}

// Starts a new record, so that totals of an earlier read are not added to again.
void PdDataZfi::rebuildSizeRecord()
{
    PD_INFO_SIZE* size = pdInfoSize_.create();
    const U16 n = unitWalkCount();
    for (U16 i = 0; i < n; ++i) {
        const ZR8_PD_AU_INFO* v = unitAt(i);
        const ZR8_PD_AU_INFO* t = unitTwinAt(i);
        if (t->rawSize != 0) {
            size->rawSize += v->rawSize;
            size->rawSizePopulated = true;
        }
        // The drive's block size is that of its first unit that reports one.
        if (t->userDataBlockSize != 0 && !size->userDataBlockSizePopulated) {
            size->userDataBlockSize = v->userDataBlockSize;
            size->userDataBlockSizePopulated = true;
        }
        if (t->emulatedBlockSizeRatio != 0) {
            // Ratios are combined by bits, not added: two units with ratio 3 still give 3.
            size->emulatedBlockSize = static_cast<U16>(size->emulatedBlockSize | v->emulatedBlockSizeRatio);
            size->emulatedBlockSizePopulated = true;
        }
    }
    // Stays 0 when there are no units, since the computation then leaves its output alone.
    U64 coerced = 0;
    computeCoercedSizeFromLun(&coerced);
    size->coercedSize = coerced;
    DEBUG_LOG(3, "PdDataZfi getZrPdInfo - %u units, raw %llu, coerced %llu blocks", static_cast<unsigned>(n),
              static_cast<unsigned long long>(size->rawSize), static_cast<unsigned long long>(size->coercedSize));
}

// Writes the size to the caller's variable and only the populated flag to the size record;
// rebuildSizeRecord stores the value itself, and must create the record before this call.
void PdDataZfi::computeCoercedSizeFromLun(U64* coercedSize)
{
    PD_INFO_SIZE* size = pdInfoSize_.get();
    const U16 n = unitWalkCount();
    if (n == 0)
        return;
    bool any = false, all = true;
    U64 smallest = 0;
    for (U16 i = 0; i < n; ++i) {
        // One unit without a reported size makes the whole answer 0 and unpopulated, whatever the
        // other units report.
        if (unitTwinAt(i)->coercedSize == 0) {
            all = false;
            continue;
        }
        const U64 c = unitAt(i)->coercedSize;
        // The first reported size is taken whatever it is, so smallest needs no special start
        // value. Units of 1000 and 900 blocks then give 900 x 2 = 1800, as each unit counts only
        // with the smallest size.
        if (!any || c < smallest)
            smallest = c;
        any = true;
    }
    if (!all) {
        *coercedSize = 0;
        if (size)
            size->coercedSizePopulated = false;
        return;
    }
    *coercedSize = n >= 2 ? smallest * n : smallest;
    if (size)
        size->coercedSizePopulated = true;
}

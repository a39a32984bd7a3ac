// The drive's queries over its cached records: simple fields, sizes, inquiry
// data, presence, locks, paths and configurability.
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/DataManager/DataStore/PdFieldQueries.h"
#include "libmods/KelError/KelError.h"

namespace {

// Firmware status of a device the firmware does not know.
constexpr int kFwDeviceNotFound = 8;

// Path code of the primary and of an alternate path.
constexpr U8 kPathPrimary = 1;
constexpr U8 kPathAlternate = 2;

template <typename T>
void store(T* out, U64 value)
{
    if (out) {
        if (std::is_same<T, bool>::value)
            *out = value != 0;
        else
            *out = static_cast<T>(value);
    }
}

}  // namespace

// One row of the field table: fetch (no units, no inquiry), then the field
// when its twin is set, else the row's default or nothing.
template <typename T>
static int runFieldQuery(PdDataZfi& pd, PdFieldQueryId id, T* out)
{
    int status = pd.getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    const PdFieldQuery& q = kPdFieldQueries[id];
    const void* rec = q.record == PdRecord::Static ? static_cast<const void*>(pd.staticInfo())
                                                   : static_cast<const void*>(pd.dynamicInfo());
    const void* twin = q.record == PdRecord::Static ? static_cast<const void*>(pd.staticPopulated())
                                                    : static_cast<const void*>(pd.dynamicPopulated());
    if (q.read(twin) != 0)
        store(out, q.read(rec));
    else if (q.writesDefault)
        store(out, q.defaultValue);
    return 0;
}

int PdDataZfi::getFwState(U16* fwStatePtr) { return runFieldQuery(*this, PDQ_FW_STATE, fwStatePtr); }
int PdDataZfi::getSeqNum(U16* seqNumberPtr) { return runFieldQuery(*this, PDQ_SEQ_NUM, seqNumberPtr); }
int PdDataZfi::getDeviceId(U16* devIdPtr)
{
    // A member the configuration lists without a drive has no records to
    // read: its id is the one it was listed with.
    if (pdIdZfiPtr_ && pdIdZfiPtr_->getDeviceId() == PD_DEVICE_ID_NONE) {
        if (devIdPtr)
            *devIdPtr = PD_DEVICE_ID_NONE;
        return 0;
    }
    return runFieldQuery(*this, PDQ_DEVICE_ID, devIdPtr);
}
int PdDataZfi::getSlotNumber(U16* slotNumberPtr)
{
    if (slotNumberPtr)
        *slotNumberPtr = 0xFFFF;
    return runFieldQuery(*this, PDQ_SLOT_NUMBER, slotNumberPtr);
}
int PdDataZfi::getDeviceInterface(U8* phyDrvTyp) { return runFieldQuery(*this, PDQ_INTERFACE, phyDrvTyp); }
int PdDataZfi::getPhyDeviceType(U8* phyDiskType) { return runFieldQuery(*this, PDQ_MEDIA, phyDiskType); }
int PdDataZfi::isPDISECapable(U8* phyDiskIseCapable) { return runFieldQuery(*this, PDQ_ISE, phyDiskIseCapable); }
int PdDataZfi::getMaxWidth(U8* maxWidth) { return runFieldQuery(*this, PDQ_MAX_WIDTH, maxWidth); }
int PdDataZfi::getNegotiatedWidth(U8* negWidth) { return runFieldQuery(*this, PDQ_NEG_WIDTH, negWidth); }
int PdDataZfi::isDriveSupported(bool* isSupported) { return runFieldQuery(*this, PDQ_SUPPORTED, isSupported); }
bool PdDataZfi::isLockedByForeignKey(bool* ForeignLocked)
{
    return runFieldQuery(*this, PDQ_FOREIGN_KEY, ForeignLocked) != 0;
}

int PdDataZfi::getZrPdRef(U32* zrpdRef)
{
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status == 0 && zrpdRef)
        *zrpdRef = zrPdStaticInfoPtr_->ref.ref;
    return status;
}

int PdDataZfi::getDeviceType(U8* devType)
{
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    if (devType)
        *devType = zrPdStaticInfoPopulatedPtr_->scsiDevType != 0 ? zrPdStaticInfoPtr_->scsiDevType : 255;
    return 0;
}

// The role bits are read after a drive records fetch; a drive whose records
// could not be read is no spare and not foreign.
bool PdDataZfi::isGlobalHSP()
{
    if (getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead) != 0 || !zrPdDdfType_)
        return false;
    return zrPdDdfType_->ddf.disk.info.pdType.isGlobalSpare() != 0;
}

bool PdDataZfi::isDedicatedHSP()
{
    if (!zrPdDdfType_)
        return false;
    return zrPdDdfType_->ddf.disk.info.pdType.isSpare() != 0;
}

int PdDataZfi::doesPdContainFrnCfg(bool* frnCfg)
{
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    if (frnCfg)
        *frnCfg = zrPdDdfType_ && zrPdDdfType_->ddf.disk.info.pdType.isForeign() != 0;
    return 0;
}

int PdDataZfi::getCoercedSize(U64* coercedSizePtr)
{
    int status = getZrPdInfo(kPdAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    if (pdInfoSize_ && pdInfoSize_->coercedSizePopulated && coercedSizePtr)
        *coercedSizePtr = pdInfoSize_->coercedSize;
    return 0;
}

int PdDataZfi::getBlockSize(U16* userDataBlockSize)
{
    int status = getZrPdInfo(kPdAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    if (!pdInfoSize_)
        return -1;
    if (userDataBlockSize)
        *userDataBlockSize = pdInfoSize_->userDataBlockSizePopulated && pdInfoSize_->userDataBlockSize != 0
                                 ? pdInfoSize_->userDataBlockSize
                                 : 512;
    return 0;
}

int PdDataZfi::getEmulatedBlockSize(U16* emulatedBlockSize)
{
    int status = getZrPdInfo(kPdAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    if (pdInfoSize_ && pdInfoSize_->emulatedBlockSizePopulated && emulatedBlockSize)
        *emulatedBlockSize = pdInfoSize_->emulatedBlockSize;
    return 0;
}

int PdDataZfi::getInquiryData(U8** inquiryDataPtr)
{
    int status = getZrPdInfo(kPdNoAuInfo, kPdAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    if (inquiryDataPtr)
        *inquiryDataPtr = driveScsiInquiryData_ && driveScsiInquiryData_->header.availableSizeInBytes != 0
                              ? genericBytes(driveScsiInquiryData_)
                              : nullptr;
    return 0;
}

// The vendor identification of the standard INQUIRY data (bytes 8 to 15).
int PdDataZfi::getPDVendorName(char* vendName)
{
    int status = getZrPdInfo(kPdNoAuInfo, kPdAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    if (!vendName || !driveScsiInquiryData_)
        return 0;
    const U32 avail = driveScsiInquiryData_->header.availableSizeInBytes;
    size_t n = 0;
    for (U32 i = 8; i < 16 && i < avail; ++i) {
        const U8 c = genericBytes(driveScsiInquiryData_)[i];
        if (c == 0)
            break;
        vendName[n++] = static_cast<char>(c);
    }
    vendName[n] = '\0';
    return 0;
}

int PdDataZfi::getFrnFwState(U16* frnFwState)
{
    if (frnFwState)
        *frnFwState = frnFwState_;
    return 0;
}

void PdDataZfi::setFrnFwState(U16 frnFwState) { frnFwState_ = frnFwState; }
void PdDataZfi::markStale() { isStale_ = true; }

int PdDataZfi::isPdEpd(U32* pdEPDPtr)
{
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status == 0 && pdEPDPtr)
        *pdEPDPtr = 0;
    return status;
}

int PdDataZfi::isPDPIEligibile(U16*) { return 0; }

int PdDataZfi::isPdMissing(bool* pdMissing)
{
    // A position without a drive identifier, a member the configuration
    // lists without a drive (persistent id 0xFFFF: that id names no drive
    // to read), or a drive the firmware no longer knows, is reported
    // missing; it does not fail the command. Any other failed read is that
    // failure: a drive that could not be read is not called missing, which
    // would invite replacing a healthy drive.
    if (!pdIdZfiPtr_ || pdIdZfiPtr_->getDeviceId() == PD_DEVICE_ID_NONE) {
        if (pdMissing)
            *pdMissing = true;
        return 0;
    }
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (pdMissing)
        *pdMissing = status == kFwDeviceNotFound;
    if (status == kFwDeviceNotFound) {
        KelError::setErrorNumber(0);
        return 0;
    }
    return status;
}

U8 PdDataZfi::isPDdisabledForRemoval() { return getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead) != 0 ? 1 : 0; }

bool PdDataZfi::isLocked(bool* Locked)
{
    if (getZrPdInfo(kPdAuInfo, kPdNoAuInquiry, kPdCachedRead) != 0)
        return true;
    bool locked = true;
    const U16 n = unitWalkCount();
    for (U16 i = 0; i < n; ++i) {
        if (unitTwinAt(i)->security.locked() != 0 && unitAt(i)->security.locked() == 0) {
            locked = false;
            break;
        }
    }
    if (Locked)
        *Locked = locked;
    return false;
}

int PdDataZfi::isDatabandNotLocked(bool* dataBandNotLocked)
{
    int status = getZrPdInfo(kPdAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    const U16 n = unitWalkCount();
    for (U16 i = 0; i < n; ++i) {
        const ZR8_PD_AU_INFO* v = unitAt(i);
        const ZR8_PD_AU_INFO* t = unitTwinAt(i);
        if (t->security.locked() && v->security.locked() && t->security.databandNotLocked() &&
            v->security.databandNotLocked()) {
            if (dataBandNotLocked)
                *dataBandNotLocked = true;
            break;
        }
    }
    return 0;
}

void PdDataZfi::getSATAPDRevision(U8* pSataPDRev)
{
    if (!pSataPDRev)
        return;
    std::memset(pSataPDRev, 0, 68);
    if (!driveInquiryData_)
        return;
    const U32 avail = driveInquiryData_->header.availableSizeInBytes;
    const U8* d = genericBytes(driveInquiryData_);
    // {first data byte, bytes}: serial number, model number, firmware revision.
    static const struct {
        U32 from;
        U32 bytes;
    } kFields[] = {{20, 20}, {54, 40}, {46, 8}};
    U32 out = 0;
    for (const auto& f : kFields) {
        for (U32 i = 0; i < f.bytes; i += 2) {
            const U32 at = f.from + i;
            if (at + 1 < avail) {
                pSataPDRev[out + i] = d[at + 1];
                pSataPDRev[out + i + 1] = d[at];
            }
        }
        out += f.bytes;
    }
}

U16 PdDataZfi::pathCount() const
{
    const ZR8_PD_PATH_INFO_ARRAY* a = zrPdPathInfoArray_.get();
    if (!a || a->arrayHeader.sizeOfEachElementInBytes < sizeof(ZR8_PD_PATH_INFO))
        return 0;
    const U16 avail = a->arrayHeader.availableNumberOfElements;
    const U16 held = a->arrayHeader.numberOfArrayElements;
    return avail < held ? avail : held;
}

const ZR8_PD_PATH_INFO* PdDataZfi::pathAt(U16 i) const
{
    const ZR8_PD_PATH_INFO_ARRAY* a = zrPdPathInfoArray_.get();
    return reinterpret_cast<const ZR8_PD_PATH_INFO*>(reinterpret_cast<const U8*>(&a->_pathInfoArray) +
                                                     static_cast<size_t>(i) * a->arrayHeader.sizeOfEachElementInBytes);
}

int PdDataZfi::getEnclDeviceId(U16* enclDevIdPtr)
{
    if (enclDevIdPtr)
        *enclDevIdPtr = 0xFFFF;
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    U16 found = 0;
    const U16 n = pathCount();
    for (U16 i = 0; i < n; ++i) {
        const ZR8_PD_PATH_INFO* p = pathAt(i);
        if (p->isPathInfoValid() && p->isPrimaryPath() == kPathPrimary && p->enclPersistentId < 0xFFFF) {
            found = p->enclPersistentId;
            break;
        }
    }
    if (enclDevIdPtr)
        *enclDevIdPtr = found;
    return 0;
}

int PdDataZfi::getAtlpathDriveId(char* altPath, U16& portCnt)
{
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    std::string text;
    U16 count = 0;
    const U16 n = pathCount();
    for (U16 i = 0; i < n; ++i) {
        const ZR8_PD_PATH_INFO* p = pathAt(i);
        if (!p->isPathInfoValid() || p->enclPersistentId >= 0xFFFF)
            continue;
        ++count;
        if (p->isPrimaryPath() == kPathAlternate) {
            if (!text.empty())
                text += ',';
            text += std::to_string(p->enclPersistentId);
        }
    }
    portCnt = count;
    if (altPath)
        std::strcpy(altPath, text.empty() ? "-" : text.c_str());
    return 0;
}

int PdDataZfi::getMultiportDriveId(char* multiportDriveID)
{
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    U16 slot = 0xFFFF;
    getSlotNumber(&slot);
    const U16 n = pathCount();
    bool first = true, differ = false;
    U64 address = 0;
    for (U16 i = 0; i < n; ++i) {
        const ZR8_PD_PATH_INFO* p = pathAt(i);
        if (!p->isPathInfoValid())
            continue;
        if (first)
            address = p->uid;
        else if (p->uid != address)
            differ = true;
        first = false;
    }
    std::string text;
    if (differ) {
        for (U16 i = 0; i < n; ++i) {
            const ZR8_PD_PATH_INFO* p = pathAt(i);
            if (!p->isPathInfoValid() || p->isPrimaryPath() != kPathAlternate || p->enclPersistentId >= 0xFFFF)
                continue;
            if (!text.empty())
                text += ',';
            text += std::to_string(p->enclPersistentId) + ':' + std::to_string(slot);
        }
    }
    if (multiportDriveID)
        std::strcpy(multiportDriveID, text.empty() ? "-" : text.c_str());
    return 0;
}

int PdDataZfi::isConfigurable(bool* isConfigurablePtr, bool* isOnline)
{
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    U16 fwState = 0;
    getFwState(&fwState);
    const auto& role = zrPdDdfType_->ddf.disk.info.pdType;
    if (isOnline && role.inLD())
        *isOnline = true;
    const bool notBlockDevice = zrPdStaticInfoPopulatedPtr_->scsiDevType != 0 && zrPdStaticInfoPtr_->scsiDevType != 0;
    const bool readyForRemoval =
        zrPdDynamicInfoPopulatedPtr_->status.isReadyForRemoval() && zrPdDynamicInfoPtr_->status.isReadyForRemoval();
    const bool configurable = fwState == 1 && !role.inLD() && !role.isGlobalSpare() && !role.isSpare() &&
                              !role.isForeign() && !notBlockDevice && !readyForRemoval;
    if (isConfigurablePtr)
        *isConfigurablePtr = configurable;
    return 0;
}

PdIdZfi* PdDataZfi::getPdIdZfiObject() { return pdIdZfiPtr_; }

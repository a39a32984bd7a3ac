// The virtual-drive data object: construction, loads, getters and the
// property transaction.
#include "libmods/DataManager/DataStore/VdDataZfi.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ByteOrder.h"
#include "wire/ScsiOps.h"

namespace {

// Bits of the property word at byte 36: unmap, write-same unmap, cache
// bypass size (3-6) and mode (7-10).
constexpr U32 kUnmapBit = 1u << 0;
constexpr U32 kWsUnmapBit = 1u << 1;
constexpr U32 kCbSizeBits = 0xFu << 3;
constexpr U32 kCbModeBits = 0xFu << 7;

}  // namespace

VdDataZfi::VdDataZfi(Controller* controller, VdIdZfi* vdId)
    : VdData(controller, vdId), vdForeign(false), zrLdPropertiesChanged_(false), vdIdZfiPtr_(vdId)
{
}

VdDataZfi::VdDataZfi(Controller* controller, VdIdZfi* vdId, U8 prl, U8 stripSize, U8 currentCachePolicy,
                     U8 cachePolicy, U8 encryptionType, U8)
    : VdDataZfi(controller, vdId)
{
    ZR8_LD_PARAMETERS* params = zrLdParametersPtr_.create();
    params->PRL = prl;
    params->stripSize = stripSize;
    params->currentCachePolicy = currentCachePolicy;
    params->encryptionType = encryptionType;
    zrLdPropertiesPtr_.create()->cachePolicy = cachePolicy;
}

VdDataZfi::~VdDataZfi()
{
    if (spanListPtr_) {
        for (U16 i = 0; i < spanListPtr_->getCount(); ++i)
            delete spanListPtr_->get(i);
    }
}

bool VdDataZfi::ctrlId(U32* id) const
{
    QuellonCtrlId* qid = dynamic_cast<QuellonCtrlId*>(controllerIdPtr_);
    if (!qid)
        return false;
    *id = qid->getCtrlId();
    return true;
}

int VdDataZfi::markVdForeign()
{
    vdForeign = true;
    return 0;
}

int VdDataZfi::assignSpan(Span* span)
{
    if (!spanListPtr_)
        spanListPtr_.reset(new ArrayList<Span*>(4));
    spanListPtr_->add(span);
    return 0;
}

int VdDataZfi::getSpanList(ArrayList<Span*>** list)
{
    if (!spanListPtr_)
        return -1;
    *list = spanListPtr_.get();
    return 0;
}

// ---------------------------------------------------------------- loads

int VdDataZfi::getZrLdProperties()
{
    if (zrLdPropertiesPtr_ && vdForeign)
        return 0;
    if (zrLdPropertiesPtr_ && zrLdPopulatedPropertiesPtr_ && zrLdModifiablePropertiesPtr_)
        return 0;
    U32 ctrl = 0;
    if (!vdIdZfiPtr_ || !ctrlId(&ctrl))
        return 0;
    DEBUG_LOG(3, "VdDataZfi getZrLdProperties - Entering");
    ZR8_LD_PROPERTIES* cur = zrLdPropertiesPtr_.create();
    ZR8_LD_PROPERTIES* pop = zrLdPopulatedPropertiesPtr_.create();
    ZR8_LD_PROPERTIES* mod = zrLdModifiablePropertiesPtr_.create();
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.s[0] = vdIdZfiPtr_->getTargetId();
    int status = static_cast<int>(ZorLIBFacadeZR::getInstance()->getZrLdProperties(ctrl, mbox, &cur, &pop, &mod));
    if (status != 0) {
        zrLdPropertiesPtr_.clear();
        zrLdPopulatedPropertiesPtr_.clear();
        zrLdModifiablePropertiesPtr_.clear();
        DEBUG_LOG(3, "VdDataZfi getZrLdProperties - failed with %d", status);
        return status;
    }
    DEBUG_LOG(3, "VdDataZfi getZrLdProperties - Exiting with 0");
    return 0;
}

int VdDataZfi::issueGetLDProperties(ZR8_LD_PROPERTIES** current, ZR8_LD_PROPERTIES** populated,
                                    ZR8_LD_PROPERTIES** modifiable)
{
    U32 ctrl = 0;
    if (!vdIdZfiPtr_ || !ctrlId(&ctrl))
        return -1;
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.s[0] = vdIdZfiPtr_->getTargetId();
    OwnedRecord<ZR8_LD_PROPERTIES> c, p, m;
    ZR8_LD_PROPERTIES* cur = c.create();
    ZR8_LD_PROPERTIES* pop = p.create();
    ZR8_LD_PROPERTIES* mod = m.create();
    int status = static_cast<int>(ZorLIBFacadeZR::getInstance()->getZrLdProperties(ctrl, mbox, &cur, &pop, &mod));
    if (status != 0)
        return status;
    *current = c.release();
    *populated = p.release();
    *modifiable = m.release();
    return 0;
}

int VdDataZfi::getZrLdInfo()
{
    if (vdForeign && zrLdInfoPtr_ && zrLdPropertiesPtr_ && zrLdParametersPtr_ && pdAUArrayMapPtr_)
        return 0;
    if (ldInfoRead_ && zrLdInfoPtr_ && zrLdParametersPtr_)
        return 0;
    return readZrLdInfo();
}

int VdDataZfi::readZrLdInfo()
{
    U32 ctrl = 0;
    if (!vdIdZfiPtr_ || !ctrlId(&ctrl))
        return -1;
    DEBUG_LOG(3, "VdDataZfi getZrLdInfo - Entering");
    ZR8_LD_INFO* info = nullptr;
    ZR8_LD_PROPERTIES* props = nullptr;
    ZR8_LD_PARAMETERS* params = nullptr;
    ZR8_SPAN_ARRAY* spans = nullptr;
    ZR8_ZRARRAY_PD_AU_MAP_ARRAY* auMap = nullptr;
    ZR8_GENERIC_DATA* vpd = nullptr;
    int status = static_cast<int>(ZorLIBFacadeZR::getInstance()->getVolumeInfo(
        ctrl, vdIdZfiPtr_->getTargetId(), &info, &props, &params, &spans, &auMap, &vpd));
    if (status != 0) {
        DEBUG_LOG(3, "VdDataZfi getZrLdInfo - failed with %d", status);
        if (vdForeign)
            return 0;
        zrLdInfoPtr_.clear();
        zrLdParametersPtr_.clear();
        zrLdPropertiesPtr_.clear();
        zrSpanArray_.clear();
        ldInfoRead_ = false;
        return status;
    }
    ldInfoRead_ = true;
    zrLdInfoPtr_.adopt(info);
    zrLdParametersPtr_.adopt(params);
    zrSpanArray_.adopt(spans);
    pdAUArrayMapPtr_.adopt(auMap);
    zrLdVpdInfoPtr_.adopt(vpd);
    if (zrLdPropertiesChanged_ && zrLdPropertiesPtr_) {
        // A transaction is open: its pending copy stays, so the change made
        // by a setter is still written by endUpdate.
        ZorLIBFacade::releaseAnswer(props);
    } else {
        zrLdPropertiesPtr_.adopt(props);
    }
    DEBUG_LOG(3, "VdDataZfi getZrLdInfo - Exiting with 0");
    return 0;
}

// ------------------------------------------------------- property getters

int VdDataZfi::prepareProperty(bool foreignKeepsOutputs)
{
    if (!zrLdPropertiesPtr_ || !zrLdPopulatedPropertiesPtr_ || !zrLdModifiablePropertiesPtr_) {
        int status = getZrLdProperties();
        if (status != 0)
            return status;
    }
    if (foreignKeepsOutputs && zrLdPropertiesPtr_ && vdForeign)
        return 1;
    if (!zrLdPropertiesPtr_ || !zrLdPopulatedPropertiesPtr_ || !zrLdModifiablePropertiesPtr_)
        return -1;
    return 0;
}

namespace {

// One row of the property getters: the byte of a field, or a mask of the
// bit word at byte 36.
struct PropertyField {
    size_t offset;  // byte offset of a U8 field; 0 for a bit field
    U32 mask;       // bits of word 36; 0 for a byte field
    int shift;
};

U8 readField(const ZR8_LD_PROPERTIES* p, const PropertyField& f)
{
    if (f.mask == 0)
        return reinterpret_cast<const U8*>(p)[f.offset];
    return static_cast<U8>((p->raw & f.mask) >> f.shift);
}

const PropertyField kDefaultCache = {offsetof(ZR8_LD_PROPERTIES, cachePolicy), 0, 0};
const PropertyField kDiskCache = {offsetof(ZR8_LD_PROPERTIES, diskCachePolicy), 0, 0};
const PropertyField kNoBgi = {offsetof(ZR8_LD_PROPERTIES, noBGI), 0, 0};
const PropertyField kPsPolicy = {offsetof(ZR8_LD_PROPERTIES, psPolicy), 0, 0};
const PropertyField kUnmap = {0, kUnmapBit, 0};
const PropertyField kWsUnmap = {0, kWsUnmapBit, 1};
const PropertyField kCbSize = {0, kCbSizeBits, 3};
const PropertyField kCbMode = {0, kCbModeBits, 7};

}  // namespace

#define QV_VD_PROPERTY_GETTER(NAME, FIELD, FOREIGN_KEEPS)                                   \
    int VdDataZfi::NAME(U8* value, bool* isPopulated, bool* isModifiable)                   \
    {                                                                                       \
        int status = prepareProperty(FOREIGN_KEEPS);                                        \
        if (status != 0)                                                                    \
            return status == 1 ? 0 : status;                                                \
        *value = readField(zrLdPropertiesPtr_.get(), FIELD);                                \
        *isPopulated = readField(zrLdPopulatedPropertiesPtr_.get(), FIELD) != 0;            \
        *isModifiable = readField(zrLdModifiablePropertiesPtr_.get(), FIELD) != 0;          \
        return 0;                                                                           \
    }

QV_VD_PROPERTY_GETTER(getDefaultCachePolicy, kDefaultCache, false)
QV_VD_PROPERTY_GETTER(getDiskCachePolicy, kDiskCache, true)
QV_VD_PROPERTY_GETTER(getNoBgi, kNoBgi, false)
QV_VD_PROPERTY_GETTER(getPowerPolicy, kPsPolicy, false)
QV_VD_PROPERTY_GETTER(getScsiUnmap, kUnmap, false)
QV_VD_PROPERTY_GETTER(getWSUnmap, kWsUnmap, false)
QV_VD_PROPERTY_GETTER(getCachebypassSize, kCbSize, false)
QV_VD_PROPERTY_GETTER(getCachebypassMode, kCbMode, false)
#undef QV_VD_PROPERTY_GETTER

int VdDataZfi::getName(char** name, bool* isPopulated, bool* isModifiable)
{
    int status = prepareProperty(true);
    if (status != 0)
        return status == 1 ? 0 : status;
    *name = zrLdPropertiesPtr_->name;
    *isPopulated = zrLdPopulatedPropertiesPtr_->name[0] != 0;
    *isModifiable = zrLdModifiablePropertiesPtr_->name[0] != 0;
    return 0;
}

// ------------------------------------------------------ parameter getters

#define QV_VD_PARAM_GETTER(NAME, TYPE, EXPR)     \
    int VdDataZfi::NAME(TYPE* value)             \
    {                                            \
        if (!zrLdParametersPtr_)                 \
            getZrLdParameters();                 \
        if (!zrLdParametersPtr_)                 \
            return -1;                           \
        const ZR8_LD_PARAMETERS& p = *zrLdParametersPtr_.get(); \
        *value = static_cast<TYPE>(EXPR);        \
        return 0;                                \
    }

QV_VD_PARAM_GETTER(getCurrentCachePolicy, U8, p.currentCachePolicy)
QV_VD_PARAM_GETTER(getPrl, U8, p.PRL)
QV_VD_PARAM_GETTER(getRlq, U8, p.RLQ)
QV_VD_PARAM_GETTER(getSrl, U8, p.SRL)
QV_VD_PARAM_GETTER(getStripeSize, U8, p.stripSize)
QV_VD_PARAM_GETTER(getNumDrivesPerSpan, U8, p.numDrivesPerSpan & 0xFF)
QV_VD_PARAM_GETTER(getSpanDepth, U8, p.spanDepth)
QV_VD_PARAM_GETTER(getState, U8, p.state)
QV_VD_PARAM_GETTER(getConsistentState, U8, p.status.isConsistent())
QV_VD_PARAM_GETTER(getStartBlock, U64, p.startBlock)
QV_VD_PARAM_GETTER(getEncryptionType, U8, p.encryptionType)
QV_VD_PARAM_GETTER(getBadBlockStatus, U8, p.status.badBlocksExist())
QV_VD_PARAM_GETTER(getCurrentAccessPolicy, U8, p.currentAccessPolicy)
QV_VD_PARAM_GETTER(getAccessPolicyStatus, U8, p.accessPolicyStatus & 0xFF)
QV_VD_PARAM_GETTER(getPowerSavingsOptions, U8, p.powerSavingOptions)
#undef QV_VD_PARAM_GETTER

int VdDataZfi::getNumOfBlocks(U64* numOfBlocksPtr, U16)
{
    if (!zrLdParametersPtr_)
        getZrLdParameters();
    if (!zrLdParametersPtr_)
        return -1;
    *numOfBlocksPtr = zrLdParametersPtr_->numBlocks;
    return 0;
}

int VdDataZfi::getBlockSizeOfVd(U16* blockSize)
{
    *blockSize = zrLdInfoPtr_ ? zrLdInfoPtr_->userDataBlockSize : 4096;
    return 0;
}

int VdDataZfi::getUpdatedCachePolicy(U8* value)
{
    // The policy in effect after a change: always read again.
    int status = readZrLdInfo();
    if (status != 0)
        return status;
    return getCurrentCachePolicy(value);
}

// ------------------------------------------------------------ transaction

int VdDataZfi::beginUpdate()
{
    const int status = getZrLdProperties();
    if (status == 0 && !zrLdPropertiesChanged_ && zrLdPropertiesPtr_) {
        std::memcpy(&committedProperties_, zrLdPropertiesPtr_.get(), sizeof committedProperties_);
        hasCommittedProperties_ = true;
    }
    return status;
}

int VdDataZfi::cancelUpdate()
{
    if (!zrLdPropertiesChanged_)
        return 0;
    zrLdPropertiesChanged_ = false;
    if (!zrLdPropertiesPtr_ || !hasCommittedProperties_)
        return -1;
    std::memcpy(zrLdPropertiesPtr_.get(), &committedProperties_, sizeof committedProperties_);
    return 0;
}

#define QV_VD_SETTER(NAME, STMT)               \
    int VdDataZfi::NAME(U8 value)              \
    {                                          \
        zrLdPropertiesChanged_ = true;         \
        if (!zrLdPropertiesPtr_)               \
            return -1;                         \
        ZR8_LD_PROPERTIES& p = *zrLdPropertiesPtr_.get(); \
        STMT;                                  \
        return 0;                              \
    }

QV_VD_SETTER(setdefaultCachePolicy, p.cachePolicy = value)
// The firmware derives the current policy from the written cache policy.
QV_VD_SETTER(setCurrentCachePolicy, p.cachePolicy = value)
QV_VD_SETTER(setDiskCachePolicy, p.diskCachePolicy = value)
QV_VD_SETTER(setNoBgi, p.noBGI = value)
QV_VD_SETTER(setPowerPolicy, p.psPolicy = value)
QV_VD_SETTER(setScsiUnmap, p.raw = (p.raw & ~kUnmapBit) | (value & 1u))
QV_VD_SETTER(setWSUnmap, p.raw = (p.raw & ~kWsUnmapBit) | ((value & 1u) << 1))
#undef QV_VD_SETTER

int VdDataZfi::setCbbypass(U8 cbsize, U8 cbmode)
{
    zrLdPropertiesChanged_ = true;
    if (!zrLdPropertiesPtr_)
        return -1;
    U32& raw = zrLdPropertiesPtr_->raw;
    raw = (raw & ~(kCbSizeBits | kCbModeBits)) | ((cbsize & 15u) << 3) | ((cbmode & 15u) << 7);
    return 0;
}

int VdDataZfi::setName(const char* name)
{
    if (!zrLdPropertiesPtr_ || !name)
        return -1;
    char* dst = zrLdPropertiesPtr_->name;
    std::memset(dst, 0, sizeof zrLdPropertiesPtr_->name);
    std::strncpy(dst, name, sizeof zrLdPropertiesPtr_->name - 1);
    zrLdPropertiesChanged_ = true;
    return 0;
}

int VdDataZfi::endUpdate()
{
    if (!zrLdPropertiesChanged_)
        return 0;
    zrLdPropertiesChanged_ = false;
    if (!zrLdPropertiesPtr_)
        return -1;
    U32 ctrl = 0;
    if (!ctrlId(&ctrl))
        return -1;
    DEBUG_LOG(3, "VdDataZfi endUpdate - Entering");
    int status = static_cast<int>(ZorLIBFacadeZR::getInstance()->setLDProperties(ctrl, zrLdPropertiesPtr_.get()));
    if (status == 0) {
        std::memcpy(&committedProperties_, zrLdPropertiesPtr_.get(), sizeof committedProperties_);
        hasCommittedProperties_ = true;
    } else {
        hasCommittedProperties_ = false;
        // The refused values must not stay as if they were the drive's: the
        // copies are read again on the next request.
        zrLdPropertiesPtr_.clear();
        zrLdPopulatedPropertiesPtr_.clear();
        zrLdModifiablePropertiesPtr_.clear();
        if (!vdForeign)
            getZrLdProperties();
    }
    DEBUG_LOG(3, "VdDataZfi endUpdate - Exiting with %d", status);
    return status;
}

// --------------------------------------------------------- derived values

int VdDataZfi::getRAIDLvl(char* text)
{
    U8 prl = 0, depth = 0;
    int status = getPrl(&prl);
    if (status != 0)
        return status;
    status = getSpanDepth(&depth);
    if (status != 0)
        return status;
    const char* level = nullptr;
    if (depth <= 1) {
        switch (prl) {
        case 0: level = "0"; break;
        case 1: level = "1"; break;
        case 5: level = "5"; break;
        case 6: level = "6"; break;
        case 0x11: level = "10"; break;
        default: break;
        }
    } else {
        switch (prl) {
        case 0: level = "00"; break;
        // Mirrors over several spans: the RAID 10 the tool itself creates
        // on whole drives (primary level 1, a span per drive pair).
        case 1: level = "10"; break;
        case 5: level = "50"; break;
        case 6: level = "60"; break;
        case 0x11: level = "10"; break;
        default: break;
        }
    }
    if (level)
        std::strcpy(text, level);
    return 0;
}

void VdDataZfi::getCachePolicyStr(U8 cachePolicy, char* text)
{
    const char* read = (cachePolicy & 4) ? "R" : "NR";
    const char* write = (cachePolicy & 3) == 3 ? "AWB" : (cachePolicy & 1) ? "WB" : "WT";
    std::sprintf(text, "%s,%s", read, write);
}

int VdDataZfi::getVdCreatedDateTime(char* dateTime)
{
    int status = getZrLdInfo();
    if (status != 0)
        return status;
    U8 data[256];
    std::memset(data, 0, sizeof data);
    if (zrLdVpdInfoPtr_) {
        U32 n = recordGenericDataBytes(zrLdVpdInfoPtr_.get());
        if (n > sizeof data)
            n = sizeof data;
        std::memcpy(data, zrLdVpdInfoPtr_->data, n);
    }
    // Bytes 16-19 of the identification data (inside the NAA identifier the
    // firmware builds) carry the creation time.
    const U32 t = (U32(data[16]) << 24) | (U32(data[17]) << 16) | (U32(data[18]) << 8) | U32(data[19]);
    if ((t >> 24) == 0xFF) {
        std::strcpy(dateTime, "N/A");
        return 0;
    }
    if (t == 0)
        return -1;
    time_t when = static_cast<time_t>(t);
    struct tm* tmp = CtrlDataManager::getDstAdjustedLocalTime(&when);
    if (!tmp) {
        std::strcpy(dateTime, "Unknown");
        return 0;
    }
    std::sprintf(dateTime, "%04d/%02d/%02d %02d:%02d:%02d", tmp->tm_year + 1900, tmp->tm_mon + 1, tmp->tm_mday,
                 tmp->tm_hour, tmp->tm_min, tmp->tm_sec);
    return 0;
}

int VdDataZfi::scsiInquirySerial(U32 length, U8* buffer, U32 ctrl)
{
    ZL8_SCSI_PASSTHRU_T req;
    std::memset(&req, 0, sizeof req);
    req.lun = 0;
    req.persistentId = vdIdZfiPtr_->getTargetId();
    req.cdbLength = 6;
    req.cdb[0] = scsi::OP_INQUIRY;
    req.cdb[1] = scsi::INQUIRY_EVPD;
    req.cdb[2] = scsi::VPD_UNIT_SERIAL_NUMBER;
    req.cdb[3] = static_cast<U8>(length >> 8);
    req.cdb[4] = static_cast<U8>(length);
    CLI_PT_DATA_BUF_T buf;
    std::memset(&buf, 0, sizeof buf);
    buf.address = reinterpret_cast<uintptr_t>(buffer);
    buf.length = length;
    buf.flags = 2;
    // Addressed to the virtual drive's own target: a drive of the same
    // number answers with its own serial.
    return ZorLIBFacade::getInstance()->issueSCSIPassthru(static_cast<int>(ctrl), &req, &buf, true);
}

int VdDataZfi::getVDSerialNo(char* ldSerialNo)
{
    int status = getZrLdInfo();
    if (status != 0)
        return status;
    U32 ctrl = 0;
    if (!vdIdZfiPtr_ || !ctrlId(&ctrl))
        return -1;
    std::vector<U8> page(64, 0);
    status = scsiInquirySerial(64, page.data(), ctrl);
    if (status != 0)
        return status;
    if (page[1] != 0x80)
        return 0;
    U32 len = (U32(page[2]) << 8) | page[3];
    if (len + 4 > 64) {
        // The allocation length field holds 16 bits: a longer page is read
        // as far as it reaches.
        const U32 want = len + 4 > 0xFFFF ? 0xFFFF : len + 4;
        page.assign(want, 0);
        status = scsiInquirySerial(want, page.data(), ctrl);
        if (status != 0)
            return status;
        if (len + 4 > want)
            len = want - 4;
    }
    size_t have = std::strlen(ldSerialNo);
    for (U32 i = 4; i < len + 4 && have < 1023; ++i) {
        if (std::isprint(page[i])) {
            ldSerialNo[have++] = static_cast<char>(page[i]);
            ldSerialNo[have] = '\0';
        }
    }
    return 0;
}

int VdDataZfi::getProgress(ZR8_LD_PROGRESS** progPtr)
{
    U32 ctrl = 0;
    if (!vdIdZfiPtr_ || !ctrlId(&ctrl))
        return -1;
    // The progress read once answers every section of the command.
    if (!ldProgress_.empty()) {
        ZR8_LD_PROGRESS_ARRAY* kept = ldProgress_.back().get();
        *progPtr = kept && kept->arrayHeader.availableNumberOfElements != 0 ? &kept->_ldProgressArray : nullptr;
        return 0;
    }
    ZR8_LD_PROGRESS_ARRAY* array = nullptr;
    int status = static_cast<int>(
        ZorLIBFacadeZR::getInstance()->getZRLdProgress(ctrl, vdIdZfiPtr_->getTargetId(), &array));
    if (status != 0) {
        ZorLIBFacade::releaseAnswer(array);
        return status;
    }
    ldProgress_.emplace_back();
    ldProgress_.back().adopt(array);
    *progPtr = (array && array->arrayHeader.availableNumberOfElements != 0) ? &array->_ldProgressArray : nullptr;
    return 0;
}

int VdDataZfi::getOpProgress(U8 operation, ZR8_LD_PROGRESS** progPtr)
{
    *progPtr = nullptr;
    ZR8_LD_PROGRESS* first = nullptr;
    const int status = getProgress(&first);
    if (status != 0 || !first)
        return status;
    // The answer holds one record per running operation, in the firmware's
    // order: take the one of this operation wherever it stands.
    const ZR8_LD_PROGRESS_ARRAY* array = ldProgress_.back().get();
    const U32 count = recordCount(array);
    for (U32 i = 0; i < count; ++i) {
        ZR8_LD_PROGRESS* rec = recordElement<ZR8_LD_PROGRESS>(array, i);
        if (rec && rec->operation == operation) {
            *progPtr = rec;
            break;
        }
    }
    return 0;
}

int VdDataZfi::getsCCmode(bool* supported)
{
    CtrlDataManager* cdm = controllerPtr_ ? CtrlDataManager::getInstance(controllerPtr_) : nullptr;
    if (!cdm)
        return -1;
    U8 mode = 0, isPopulated = 0, isModifiable = 0;
    int status = cdm->getCcSchedMode(&mode, &isPopulated, &isModifiable);
    if (status != 0)
        return status & 0xFF;
    *supported = isPopulated != 0 && mode != 0;
    return 0;
}

int VdDataZfi::getDgIndex(U16 targetId, U8* dgNum)
{
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    DgList* dgs = cfg ? cfg->getDgList() : nullptr;
    if (!dgs)
        return -1;
    for (U16 g = 0; g < dgs->getCount(); ++g) {
        DiskGroup* dg = dgs->get(g);
        ReArrayList* arrays = nullptr;
        if (!dg || dg->getArrayList(&arrays) != 0 || !arrays)
            continue;
        for (U16 a = 0; a < arrays->getCount(); ++a) {
            VdList* vds = nullptr;
            Array* array = arrays->get(a);
            if (!array || array->getVdList(&vds) != 0 || !vds)
                continue;
            for (U16 v = 0; v < vds->getCount(); ++v) {
                VirtualDisk* vd = vds->get(v);
                VdId* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
                if (id && id->getTargetId() == targetId) {
                    *dgNum = static_cast<U8>(g & 0xFF);
                    break;
                }
            }
        }
    }
    return 0;
}

// The drive data object: reads one drive's firmware records (drive records,
// then on request its addressable units and inquiry buffers) once per
// command, keeps them, and answers every drive query from them.
#pragma once

#include <string>
#include <vector>

#include "libmods/DataManager/DataStore/PdIdZfi.h"
#include "libmods/ZorLibAdapter/OwnedRecord.h"
#include "libmods/DataManager/RaidElem/PdData.h"
#include "wire/Records.h"

class ZorLIBFacadeZR;
struct PdUnitView;
enum class PdSmartOp : U8;
struct PdDetailContext;

// Sizes aggregated over a drive's addressable units; rebuilt whenever the
// unit records are read.
struct PD_INFO_SIZE {
    U64 rawSize;            // blocks: sum of the populated unit raw sizes
    U64 coercedSize;        // blocks: see computeCoercedSizeFromLun
    U16 userDataBlockSize;  // bytes: the first populated unit's block size
    U16 emulatedBlockSize;  // OR of the populated emulated block size ratios
    bool rawSizePopulated;
    bool coercedSizePopulated;
    bool userDataBlockSizePopulated;
    bool emulatedBlockSizePopulated;
};

// The data bytes of a generic record (availableSizeInBytes of them after
// its header).
inline const U8* genericBytes(const ZR8_GENERIC_DATA* g) { return reinterpret_cast<const U8*>(g) + 8; }
inline U8* genericBytes(ZR8_GENERIC_DATA* g) { return reinterpret_cast<U8*>(g) + 8; }

// Element size (header and data) asked for in each of the three inquiry
// arrays of the unit command.
constexpr U32 PD_INQUIRY_ELEMENT_BYTES = 256;

class PdDataZfi : public PdData {
public:
    // Reads nothing; `id` is owned by the base.
    PdDataZfi(Controller* controller, PdIdZfi* id);
    ~PdDataZfi() override;

    // The empty text.
    std::string toString() override;

#define QV_PD_DATA_OVERRIDE(R, NAME, PARAMS, ARGS) R NAME PARAMS override;
    QV_PD_DATA_SLOTS(QV_PD_DATA_OVERRIDE)
#undef QV_PD_DATA_OVERRIDE

    // The drive's coerced size from its unit records into *coercedSize and
    // the size record's coercedSizePopulated; no units leave it unchanged.
    void computeCoercedSizeFromLun(U64* coercedSize);
    // Alternate-path enclosures ("%d" then ",%d", "-" for none) and the count
    // of valid paths with an enclosure; the fetch status or 0.
    int getAtlpathDriveId(char* altPath, U16& portCnt);
    // Position of the drive in the configuration (drive group, array, drive);
    // 255 when the drive is in none.
    U8 getPdConfigInfo(U8* dskGrp, U8* span, U8* arm, bool* displayData);
    // The position the drive lists and details show: its own, or for a
    // copyback target (in no array until its copy is done) the position of
    // the drive it copies, which its units name as their copy partner; 255
    // when it has neither.
    U8 getShownPlace(U8* dskGrp, U8* span, U8* arm, bool* displayData);
    // 68 bytes of ATA serial, model and firmware revision text from the
    // identify data (no terminating zero); zeros when the data was not read.
    void getSATAPDRevision(U8* pSataPDRev);
    // Reads the allowed operations anew into the store's record; the fetch
    // or the firmware status (the record all zero after a failure).
    int getZrPdAllowedOps();
    // The world wide name as upper-case hexadecimal text, cut to
    // `wwnBufferSize` bytes with its terminating zero; the length byte of the
    // designator the walk stopped at. Nothing is written without page data.
    U8 getWWN(U8* wwnBuffer, size_t wwnBufferSize);
    // The NAND maker named by the letter after the model's first '-'; false
    // when the model has no '-'.
    static bool getPdNandVendor(std::string& pdNandVendor, const std::string& modelStr);
    // The 32-bit value of a hexadecimal text (other characters count their
    // low four bits; only the last eight digits remain).
    static U32 hex2int(const char* hex);
    // Whether the drive lists pageCode among its VPD pages (SCSI INQUIRY
    // with EVPD, page 0x00, read once per run); false when it cannot be read,
    // and then *unreadable (when given) is true.
    bool isDrivePageSupported(U8 pageCode, bool* unreadable = nullptr);
    int getFirmwareReleaseNumber(char* releaseNum);
    // Appends the printable bytes of the unit serial number page, cut to
    // `serialNumSize` bytes with the terminating zero.
    int getVPDPage80(char* serialNum, size_t serialNumSize);
    // Trims in place (null for null): rtrim keeps the first character of a
    // text of blanks, trim leaves it empty.
    static char* rtrim(char* stringPtr);
    static char* ltrim(char* str);
    static char* trim(char* str);

    // Power-on hours helpers. REQUEST SENSE: 0 with key, ASC and ASCQ, or
    // the adapter's status with errMsg set and the outputs untouched.
    int requestSenseData(int deviceId, int& nSense, int& nASQ, int& nASCQ, std::string& errMsg);
    // Whether the drive lists the log page (false also when the read fails).
    bool isDriveLogPageSupported(U8 pageCode);
    // 32 bytes of the Self-Test Results log page; the fetch or adapter status.
    int getSASPdPOH(U8* pPdDataBuff);
    // The big-endian 16-bit value at `offset`.
    static U64 extractPOHFromInquiryData(U8* inquiryData, int offset);
    // Waits 3 seconds through the installed pause.
    static void issueDelay();
    // The pause of issueDelay (seconds), a sleep by default; tests replace
    // it (null restores the default).
    typedef void (*DelayPause)(unsigned seconds);
    static void setDelayPause(DelayPause pause);

    // Cached records for the report builders; null when not read.
    const ZR8_PD_STATIC_INFO* staticInfo() const { return zrPdStaticInfoPtr_.get(); }
    const ZR8_PD_STATIC_INFO* staticPopulated() const { return zrPdStaticInfoPopulatedPtr_.get(); }
    const ZR8_PD_DYNAMIC_INFO* dynamicInfo() const { return zrPdDynamicInfoPtr_.get(); }
    const ZR8_PD_DYNAMIC_INFO* dynamicPopulated() const { return zrPdDynamicInfoPopulatedPtr_.get(); }
    const ZR8_PD_DDF_TYPE* ddfType() const { return zrPdDdfType_.get(); }
    const ZR8_PD_PATH_INFO_ARRAY* pathInfo() const { return zrPdPathInfoArray_.get(); }
    const ZR8_PD_AU_INFO_ARRAY* auInfo() const { return zrPdAUInfoArray_.get(); }
    const ZR8_PD_AU_INFO_ARRAY* auInfoPopulated() const { return zrPdAUInfoPopulatedArray_.get(); }
    const PD_INFO_SIZE* infoSize() const { return pdInfoSize_.get(); }
    bool isStale() const { return isStale_; }

    // The text of a unit status code ("Unknown" for codes it does not know).
    static std::string getLUNStatus(U16 lunStatus);
    // A size of `blocks` blocks of `sectorSize` bytes in the units chosen.
    static std::string sizeText(U64 blocks, U16 sectorSize, U8 baseUnits);
    // The progress row of a drive from the first element of its progress
    // record: nothing for operation 0. `pid` < 0 shows "-".
    static void fillProgressRow(json::Object& row, const std::string& eidSlot, int pid, const ZR8_PD_AU_PROGRESS& prog);

    // The text of an unusable drive's error code (for a namespace failure,
    // of its recovery reason): "Unknown" for a code without a text.
    static std::string unusableErrorText(U8 errorCode, U8 reason);

    // Texts of the detail report: device bytes with each unprintable byte
    // as a blank (full width); a sector size below 1 KiB in bytes ("520B"),
    // larger ones in the chosen units; a size followed by
    // " [0x%llx Sectors]"; a link speed ("Unknown" outside the table).
    static std::string filteredText(const U8* data, size_t bytes);
    static std::string sectorSizeText(U32 bytes, U8 baseUnits);
    static std::string sizeWithSectors(U64 blocks, U16 sectorSize, U8 baseUnits);
    static std::string speedText(U8 code);

    // Empties the key-id cache of the run (the entries and their arrays).
    static void releaseKeyIdCache();

private:
    bool driveRecordsPresent() const;
    bool unitRecordsPresent() const;
    bool inquiryBuffersPresent() const;
    void releaseDriveRecords();
    int fetchDriveRecords(U32 ctrlId, U16 persistentId);
    int fetchUnits(U32 ctrlId, U16 persistentId, bool wantUnits, bool wantInquiry);
    void rebuildSizeRecord();
    // Units walked in step over the info array and its twin: the smallest
    // element count of the two.
    U16 unitWalkCount() const;
    const ZR8_PD_AU_INFO* unitAt(U16 i) const;
    const ZR8_PD_AU_INFO* unitTwinAt(U16 i) const;
    // Units walked over the reference array beside the info array and its
    // twin: the smallest element count of the three.
    U16 unitRefWalkCount() const;
    const ZR8_PD_AU_REF* unitRefAt(U16 i) const;
    // Base units and the support bit for the unit reports; 0.
    int unitView(PdUnitView* view);
    // Valid entries of the path array, bounded by its element count.
    U16 pathCount() const;
    const ZR8_PD_PATH_INFO* pathAt(U16 i) const;
    U32 libraryCtrlId() const;
    // Common steps of a drive operation: the entry line, the adapter and
    // the drive records. 0 with *zr and *ctrlId set, or the status to
    // return without sending anything.
    int beginOperation(const char* name, ZorLIBFacadeZR** zr, U32* ctrlId);
    // Writes the status line of `name` and returns the status.
    int endOperation(const char* name, int status);
    // The three member groups of the detail report's properties object; the
    // last also fills the per-unit summary.
    void detailIdentity(json::Object& propObj, const PdDetailContext& cx);
    void detailCapabilities(json::Object& propObj, const PdDetailContext& cx);
    void detailConnections(json::Object& propObj, const PdDetailContext& cx, json::Array& arrLunObjShort);
    // Sends the SMART command of `op` for the drive's interface with the
    // argument bytes filled in; -1 with nothing sent for an interface
    // without one, else the adapter's status.
    int sendSmartCommand(PdSmartOp op, const char* name, U8* buffer, U8 arg0, U8 arg1, U32 dataLength);
    // Sends the operation of one table row.
    int runTableOperation(U8 row);

    // Key-id cache of the run, one entry per key id read: the references of
    // the drives sharing it, its text ("-" when not shown) and the library
    // id of the controller it was read from.
    static std::vector<ZR8_REF_ARRAY*>* matchingKeyIdRefList_;
    static std::vector<std::string>* matchingKeyIdList_;
    static std::vector<U32>* matchingKeyIdCtrlList_;

    U16 frnFwState_;
    bool isStale_;
    PdIdZfi* pdIdZfiPtr_;  // same object as the base's identifier
    OwnedRecord<ZR8_PD_STATIC_INFO> zrPdStaticInfoPtr_, zrPdStaticInfoPopulatedPtr_;
    OwnedRecord<ZR8_PD_DYNAMIC_INFO> zrPdDynamicInfoPtr_, zrPdDynamicInfoPopulatedPtr_;
    OwnedRecord<ZR8_PD_DDF_TYPE> zrPdDdfType_;
    OwnedRecord<ZR8_PD_OEM_INFO> zrPdOemInfo_;
    OwnedRecord<ZR8_PD_PATH_INFO_ARRAY> zrPdPathInfoArray_;
    OwnedRecord<ZR8_PD_FIPS_COMPLIANCE_DESCRIPTORS> zrPdFipsComp_;
    OwnedRecord<ZR8_PD_AU_REF_ARRAY> zrPdAURefArray_;
    OwnedRecord<ZR8_PD_AU_INFO_ARRAY> zrPdAUInfoArray_, zrPdAUInfoPopulatedArray_;
    OwnedRecord<ZR8_GENERIC_DATA_ARRAY> driveScsiInquiryDataArray_, driveInquiryDataArray_, drivePage83DataArray_;
    ZR8_GENERIC_DATA* driveScsiInquiryData_;  // into driveScsiInquiryDataArray_
    ZR8_GENERIC_DATA* driveInquiryData_;      // into driveInquiryDataArray_
    ZR8_GENERIC_DATA* drivePage83Data_;       // into drivePage83DataArray_
    OwnedRecord<PD_INFO_SIZE> pdInfoSize_;
    OwnedRecord<ZR8_PD_ALLOWED_OPS> zrPdAllowedOps_;
    // Supported VPD page list (INQUIRY page 0x00): 0 not read, 1 read, -1 its
    // read failed; kept for the run.
    int vpdPagesRead_ = 0;
    std::vector<U8> vpdPages_;
    // The progress record as first read (empty: not read, or its read
    // failed); dropped by an operation on the drive.
    std::vector<U8> progressKept_;
};

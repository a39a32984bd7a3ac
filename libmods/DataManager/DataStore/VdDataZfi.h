// The virtual-drive data object: the firmware records of one virtual drive
// (borrowed from the configuration buffers or read and owned here), their
// getters, the property transaction, the operations sent to the drive, its
// sizes and capability answers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "libmods/DataManager/DataStore/VdIdZfi.h"
#include "libmods/ZorLibAdapter/OwnedRecord.h"
#include "libmods/DataManager/RaidElem/Span.h"
#include "libmods/DataManager/RaidElem/VdData.h"
#include "wire/Records.h"

// A record pointer that is either borrowed (not released here) or owned.
template <typename T>
class HeldRecord {
public:
    // Points at a record of someone else; an owned predecessor is released.
    void borrow(T* record)
    {
        owned_.reset();
        ptr_ = record;
    }
    // Takes over a record allocated by the adapter or by create().
    void adopt(T* record)
    {
        if (record != owned_.get())
            owned_.reset();
        owned_.adopt(record);
        ptr_ = record;
    }
    // A new zeroed owned record of `bytes` bytes.
    T* create(size_t bytes = sizeof(T))
    {
        ptr_ = owned_.create(bytes);
        return ptr_;
    }
    void clear()
    {
        owned_.reset();
        ptr_ = nullptr;
    }
    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    bool isOwned() const { return ptr_ && ptr_ == owned_.get(); }

private:
    T* ptr_ = nullptr;
    OwnedRecord<T> owned_;
};

class VdDataZfi : public VdData {
public:
    VdDataZfi(Controller* controller, VdIdZfi* vdId);
    // A virtual drive not yet created: owned parameters and current property
    // records carrying the given layout and policies; the last argument is
    // not used.
    VdDataZfi(Controller* controller, VdIdZfi* vdId, U8 prl, U8 stripSize, U8 currentCachePolicy, U8 cachePolicy,
              U8 encryptionType, U8 unused);
    ~VdDataZfi() override;

    std::string toString() override { return std::string(); }

    // Borrowed records from the configuration buffers.
    void setZrLdInfo(ZR8_LD_INFO* info) { zrLdInfoPtr_.borrow(info); }
    void setZrLdParameters(ZR8_LD_PARAMETERS* params) { zrLdParametersPtr_.borrow(params); }
    void setZrLdProperties(ZR8_LD_PROPERTIES* props) { zrLdPropertiesPtr_.borrow(props); }

    // Loads.
    int getZrLdProperties();
    int issueGetLDProperties(ZR8_LD_PROPERTIES** current, ZR8_LD_PROPERTIES** populated,
                             ZR8_LD_PROPERTIES** modifiable);
    int getZrLdParameters() { return 0; }
    // The virtual drive's information (0x03020000), read once per run: a
    // later call answers 0 with what was read.
    int getZrLdInfo();
    // Reads the information again whatever is held.
    int readZrLdInfo();
    int getZrLdAllowedOps();

    // Derived values.
    int getRAIDLvl(char* text);
    static void getCachePolicyStr(U8 cachePolicy, char* text);
    int getDgIndex(U16 targetId, U8* dgNum);
    int getVDSerialNo(char* ldSerialNo);
    int getsCCmode(bool* supported);
    int getArrayBlockSize(U16* driveBlockSize);
    int getNumberOfDrives(U8* noOfDrives);
    // The members of a progress row ("DG/VD", "Operation", "Progress%",
    // "Status", "Estimated Time Left"); nothing for operation 0.
    static void fillProgressRow(json::Object& row, U8 dgIndex, U16 targetId, const ZR8_LD_PROGRESS& prog);

    // The VD's records as held (null when absent); for the show rows.
    ZR8_LD_INFO* ldInfo() const { return zrLdInfoPtr_.get(); }
    ZR8_LD_PARAMETERS* ldParameters() const { return zrLdParametersPtr_.get(); }
    ZR8_LD_PROPERTIES* ldProperties() const { return zrLdPropertiesPtr_.get(); }
    ZR8_GENERIC_DATA* ldVpd() const { return zrLdVpdInfoPtr_.get(); }
    ZR8_ZRARRAY_PD_AU_MAP_ARRAY* auMap() const { return pdAUArrayMapPtr_.get(); }
    bool isForeign() const { return vdForeign; }
    VdIdZfi* vdId() const { return vdIdZfiPtr_; }

#define QV_VD_DATA_OVERRIDE(R, NAME, PARAMS, ARGS) R NAME PARAMS override;
    QV_VD_DATA_SLOTS(QV_VD_DATA_OVERRIDE)
#undef QV_VD_DATA_OVERRIDE

private:
    // Which copy a property getter reads its flags from.
    enum class Twin { Populated, Modifiable };
    // The common steps of the property getters: the load, the foreign rule
    // (for name and disk cache policy) and the missing-copy test. Answers 1
    // when the getter should answer 0 and write nothing.
    int prepareProperty(bool foreignKeepsOutputs);
    // "%d/%d" of the drive-group index and target id, "-/%d" without a match.
    std::string dgVdText(U16 targetId);
    // The properties object of the detail view (the parameters record is held).
    // osDriveName adds the operating system's name of the virtual drive.
    void addDetailProperties(json::Object& props, bool osDriveName = false);
    int startVdOperations(U32 ldDcmdOpCode, U32 param);
    int targetIdMbox(U32 opcode);
    int refWordMbox(DCMD_MBOX* mbox);
    bool ctrlId(U32* id) const;
    int inProgress(U8 operation, bool* prog);
    int scsiInquirySerial(U32 length, U8* buffer, U32 ctrl);

    bool vdForeign;
    bool zrLdPropertiesChanged_;
    // The properties as the firmware last held them (taken when a
    // transaction begins without pending changes and after each write), so
    // that cancelUpdate can drop a change that was not written.
    ZR8_LD_PROPERTIES committedProperties_;
    bool hasCommittedProperties_ = false;
    bool ldInfoRead_ = false;  // readZrLdInfo succeeded in this run
    HeldRecord<ZR8_LD_PROPERTIES> zrLdPropertiesPtr_;
    HeldRecord<ZR8_LD_PROPERTIES> zrLdPopulatedPropertiesPtr_;
    HeldRecord<ZR8_LD_PROPERTIES> zrLdModifiablePropertiesPtr_;
    HeldRecord<ZR8_LD_PARAMETERS> zrLdParametersPtr_;
    HeldRecord<ZR8_LD_INFO> zrLdInfoPtr_;
    HeldRecord<ZR8_SPAN_ARRAY> zrSpanArray_;
    HeldRecord<ZR8_ZRARRAY_PD_AU_MAP_ARRAY> pdAUArrayMapPtr_;
    HeldRecord<ZR8_GENERIC_DATA> zrLdVpdInfoPtr_;
    HeldRecord<ZR8_LD_ALLOWED_OPS> ldAllowedOps_;
    // The progress arrays read in this run: kept with the store, so a row
    // that points at an element never frees it.
    std::vector<OwnedRecord<ZR8_LD_PROGRESS_ARRAY>> ldProgress_;
    std::unique_ptr<ArrayList<Span*>> spanListPtr_;
    VdIdZfi* vdIdZfiPtr_;  // same object as idPtr_
};

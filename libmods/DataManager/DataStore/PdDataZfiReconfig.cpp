// Reconfiguration information of an NVMe drive: the drive's capability row,
// one row per namespace with the formats it can take, one row per current
// namespace format.
#include <cstring>
#include <string>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/DataManager/DataStore/PdReconfigTable.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// getEnclDeviceId() leaving this value means the drive has no enclosure, and the EID:Slt text then
// starts with a blank in place of a number.
constexpr U16 kNoEnclosure = 0xFFFF;

// Compares the whole value, not single bits, so a value that combines several types has a name
// only if the table lists that combination. On nullptr the callers leave the MetaDataType column
// out of the row.
const char* metadataName(U16 value)
{
    for (const PdReconfigName& n : kMetadataTypeNames)
        if (n.value == value)
            return n.name;
    return nullptr;
}

// Halving the count of 512-byte blocks gives KiB, the unit handed to ConvertSizetoUnits(): 2097152
// blocks become 1048576 KiB, which is 1 GiB. An odd count loses its last half KiB. The converted
// text must fit in 32 characters with its terminator.
std::string kibText(U64 blocks512, U8 baseUnits)
{
    char text[32] = "";
    ConvertSizetoUnits(blocks512 / 2, text, baseUnits);
    return text;
}

// Elements of `elementBytes` held by an answer: its full count, bounded by
// the count it holds; none when its elements are shorter than the record.
template <typename Array>
U16 heldCount(const Array* a, size_t elementBytes)
{
    // Elements longer than the record are accepted, because elementAt() steps by the answer's own
    // element size. Shorter ones would make a read of the record run into the next element or past
    // the end, so such an answer counts as empty.
    if (!a || a->arrayHeader.sizeOfEachElementInBytes < elementBytes)
        return 0;
    const U16 n = a->arrayHeader.availableNumberOfElements;
    // The smaller of the two counts wins: 20 elements reported with room for 16 gives 16, and 4
    // reported with room for 16 gives 4.
    return a->arrayHeader.numberOfArrayElements < n ? a->arrayHeader.numberOfArrayElements : n;
}

// Steps by the element size in the header instead of sizeof(Elem). With a 16-byte record in
// 24-byte elements, element 2 starts at byte 48, not 32. There is no bounds check here, so i must
// stay below heldCount().
template <typename Array, typename Elem>
const Elem* elementAt(const Array* a, const Elem* first, U16 i)
{
    return reinterpret_cast<const Elem*>(reinterpret_cast<const U8*>(first) +
                                         static_cast<size_t>(i) * a->arrayHeader.sizeOfEachElementInBytes);
}

}  // namespace

// The rows are inserted only after the last call that can end the method early, so an error return
// leaves all three arrays as the caller passed them.
int PdDataZfi::showDriveReconfigInfo(U8 pdType, json::Array& arrReconInfo, json::Array& arrCurrFmtInfo,
                                     json::Array& arrSuppFmtInfo)
{
    DEBUG_LOG(3, "PdDataZfi::showDriveReconfigInfo Entering");
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    // Stays 1 when there is no controller pointer or no data manager for it.
    U8 baseUnits = 1;
    if (CtrlDataManager* cdm = controllerPtr_ ? CtrlDataManager::getInstance(controllerPtr_) : nullptr)
        cdm->getSupportedSizeBaseUnits(&baseUnits);
    U16 pid = 0, encl = 0;
    getDeviceId(&pid);
    getEnclDeviceId(&encl);
    const U32 ctrlId = libraryCtrlId();
    ZorLIBFacadeZR* zr = ZorLIBFacadeZR::getInstance();
    if (!zr)
        return -1;
    status = getZrPdInfo(kPdAuInfo, kPdAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;

    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    // The device ID is split by hand, low byte first, so the layout does not depend on the host:
    // 0x0123 gives b[0] = 0x23 and b[1] = 0x01.
    mbox.b[0] = static_cast<U8>(pid & 0xFF);
    mbox.b[1] = static_cast<U8>(pid >> 8);
    mbox.b[2] = pdType;
    // The two structures are twins: a non-zero field in populated says that the same field in
    // values was really reported. Both start at zero, so a field left unfilled reads as not
    // reported.
    ZR8_PD_NVME_RECONFIGURE_INFO values, populated;
    std::memset(&values, 0, sizeof values);
    std::memset(&populated, 0, sizeof populated);
    ZR8_PD_NVME_RECONFIGURE_FORMAT_INFO_ARRAY* options = nullptr;
    ZR8_PD_NVME_FORMAT_INFO_ARRAY* formats = nullptr;
    status = static_cast<int>(zr->getReconfigurInfo(ctrlId, mbox, &values, &options, &formats, &populated));
    if (status != 0) {
        // Both arrays are handed back on this exit too, since the call received the address of
        // each pointer and may have set either before it failed.
        ZorLIBFacade::releaseAnswer(options);
        ZorLIBFacade::releaseAnswer(formats);
        return status;
    }

    // Enclosure 252 with slot 3 gives "252:3". Without an enclosure it is " :3", and a slot number
    // that was not reported shows as "-".
    std::string eidSlt = encl == kNoEnclosure ? " " : std::to_string(encl);
    U16 slot = 0;
    getSlotNumber(&slot);
    eidSlt += zrPdStaticInfoPopulatedPtr_->slotNumber != 0 ? ":" + std::to_string(slot) : std::string(":-");

    json::Object row;
    // This check covers the capability row alone; the two format loops below run whatever the
    // header status is. Unreported sizes show as "-", while unreported namespace options leave
    // their column out.
    if (values.header.info.status() == 7) {
        row["EID:Slt"] = json::String(eidSlt);
        row["PID"] = json::Number(pid);
        row["TotalCapacity"] =
            json::String(populated.sizeIn512Blocks != 0 ? kibText(values.sizeIn512Blocks, baseUnits) : "-");
        row["RemainingSize"] = json::String(
            populated.unallocatedSizeIn512Blocks != 0 ? kibText(values.unallocatedSizeIn512Blocks, baseUnits) : "-");
        if (populated.nsOptions.supportMgmt())
            row["MgmtSupported"] = json::String(values.nsOptions.supportMgmt() ? "Yes" : "No");
        if (populated.nsOptions.maxCount())
            row["MaxSupNS"] = json::Number(values.nsOptions.maxCount());
        if (populated.nsOptions.uniformFormatReq())
            row["UnfrmFmtReq"] = json::String(values.nsOptions.uniformFormatReq() ? "Yes" : "No");
        arrReconInfo.Insert(row);
    }

    const U16 optionCount = heldCount(options, sizeof(ZR8_PD_NVME_RECONFIGURE_FORMAT_INFO));
    DEBUG_LOG(4, "PdDataZfi::showDriveReconfigInfo Reconf noOfElemCnt=%d", optionCount);
    for (U16 i = 0; i < optionCount; ++i) {
        const ZR8_PD_NVME_RECONFIGURE_FORMAT_INFO* e = elementAt(options, &options->_reconfigOptionsArray, i);
        DEBUG_LOG(4, "PdDataZfi::showDriveReconfigInfo i=%d PDID=%d NS=%d reconfigureOptions=%ld MetaType=%d", i,
                  pid, static_cast<int>(e->ns), static_cast<long>(e->reconfigureOptions), e->metadataTypeOptions);
        // The row object is reused from entry to entry. MetaDataType is set only when a name is
        // found, so without the clearing an entry could show the type of the one before it.
        row.Clear();
        row["PID"] = json::Number(pid);
        row["NSID"] = json::Number(e->ns);
        std::string names;
        // The options are a bit mask, so each matching name is added in table order, separated by
        // commas. With no known bit set the column is still present but empty.
        for (const PdReconfigName& n : kReconfigOptionNames)
            if (e->reconfigureOptions & n.value)
                names += (names.empty() ? "" : ",") + std::string(n.name);
        row["ReconfigOptions"] = json::String(names);
        if (const char* meta = metadataName(e->metadataTypeOptions))
            row["MetaDataType"] = json::String(meta);
        arrSuppFmtInfo.Insert(row);
    }

    const U16 formatCount = heldCount(formats, sizeof(ZR8_PD_NVME_FORMAT_INFO));
    DEBUG_LOG(4, "PdDataZfi::showDriveReconfigInfo Supported FmtInfo noOfElemCnt=%d", formatCount);
    for (U16 i = 0; i < formatCount; ++i) {
        const ZR8_PD_NVME_FORMAT_INFO* e = elementAt(formats, &formats->_formatInfoArray, i);
        DEBUG_LOG(4, "PdDataZfi::showDriveReconfigInfo i=%d PDID=%d ns=%ld sizein512Blks=%ld configuration=%d", i,
                  pid, static_cast<long>(e->ns), static_cast<long>(e->sizeIn512Blocks), e->configuration);
        row.Clear();
        row["PID"] = json::Number(pid);
        row["NSID"] = json::Number(e->ns);
        row["Size"] = json::String(kibText(e->sizeIn512Blocks, baseUnits));
        // Only the first matching name is taken, so the order of kCurrentFormatNames decides when
        // several bits are set. With no match the Config column is absent.
        for (const PdReconfigName& n : kCurrentFormatNames)
            if (e->configuration & n.value) {
                row["Config"] = json::String(n.name);
                break;
            }
        if (const char* meta = metadataName(e->metadataType))
            row["MetaDataType"] = json::String(meta);
        arrCurrFmtInfo.Insert(row);
    }

    // The entries read in the loops point into these arrays, so they can be released only once
    // both loops are done.
    ZorLIBFacade::releaseAnswer(options);
    ZorLIBFacade::releaseAnswer(formats);
    DEBUG_LOG(3, "PdDataZfi::showDriveReconfigInfo Exiting with retCode:%d", 0);
    return 0;
}

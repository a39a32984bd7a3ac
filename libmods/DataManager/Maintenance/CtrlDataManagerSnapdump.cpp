// CtrlDataManager snapdumps: the property records and their capability
// bits, the list of stored snapdumps as rows, and the copy of each stored
// snapdump into a file named after the controller, the id and the time.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/CtUtil/CtMesg/UserFileMessage.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Maintenance/SnapdumpRowStatus.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/KelUtil/FileIO.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/FileIO/UserFileReader.h"
#include "libmods/KelUtil/FileIO/UserFileWriter.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "libmods/ZorLibAdapter/IssuePath.h"
#include "wire/ArrayWalk.h"
#include "wire/RecordField.h"

namespace {

// Bytes asked for per chunk, and the largest chunk the answer buffer holds.
constexpr U32 kChunkBytes = 32768;
// Byte offset of the capability word in ZR8_SNAPDUMP_PROPERTIES.
constexpr U16 kCapabilitiesOffset = 14;
// One stored snapdump as the list gives it.
struct StoredSnapdump {
    U8 id;
    U8 trigger;
    U32 size;
    U64 time;
};

// The stored snapdumps of a list answer, in list order.
std::vector<StoredSnapdump> snapdumpsOf(const ZR8_SNAPDUMP_INFO_ARRAY* arr)
{
    std::vector<StoredSnapdump> out;
    if (!arr)
        return out;
    const ZR8_ARRAY_HEADER& h = arr->arrayHeader;
    // The adapter's first buffer holds one element; a list of two or more
    // comes in a buffer of the exact size.
    const size_t len = h.availableNumberOfElements < 2 ? 32 : zrArrayNeededBytes(h);
    const ZrArrayView view(arr, len);
    for (U32 i = 0; i < view.count(); ++i) {
        ZR8_SNAPDUMP_INFO e;
        std::memset(&e, 0, sizeof e);
        std::memcpy(&e, view.element(i), std::min<size_t>(view.stride(), sizeof e));
        out.push_back(StoredSnapdump{e.snapDumpId, e.snapDumpTrigger, e.snapDumpSizeInBytes, e.snapDumpTime});
    }
    return out;
}

std::string cliText(int code)
{
    const char* t = Resource::findCliText(code);
    return t ? t : "";
}

} // namespace

int CtrlDataManager::getSnapdumpProp()
{
    const int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    return getSnapdumpProperties(nullptr, nullptr, nullptr);
}

// The capability bits of the current snapdump property copy.
#define QV_SNAPDUMP_CAPABILITIES(X)                 \
    X(isFWTriggeredSnapdumpSupported, bool, 0)      \
    X(isOndemandSnapdumpSupported, bool, 1)         \
    X(isClearAllSnapdumpSupported, bool, 2)         \
    X(isEnhanceDebugSnapdumpSupported, bool, 3)     \
    X(isFuncSpecificSnapdumpSupported, U8, 4)       \
    X(isExtTTYSnapdumpSupported, U8, 5)

#define QV_SNAPDUMP_CAPABILITY_DEF(Name, OutT, bit)                                                     \
    int CtrlDataManager::Name(OutT* supported)                                                          \
    {                                                                                                   \
        const int status = getSnapdumpProp();                                                           \
        if (status != 0)                                                                                \
            return status;                                                                              \
        const U32 v = recordFieldGet(m_snapdumpProperties.get(), kCapabilitiesOffset, 2, bit, 1);       \
        if (supported)                                                                                  \
            *supported = static_cast<OutT>(v);                                                          \
        return 0;                                                                                       \
    }
QV_SNAPDUMP_CAPABILITIES(QV_SNAPDUMP_CAPABILITY_DEF)
#undef QV_SNAPDUMP_CAPABILITY_DEF
#undef QV_SNAPDUMP_CAPABILITIES

int CtrlDataManager::readSnapdumpProp(json::Array* arrInfo)
{
    const int status = getSnapdumpProp();
    if (status != 0)
        return status;
    if (arrInfo && m_snapdumpPopulatedProperties->maxPowerCyclePersistent != 0) {
        json::Object row;
        row["Property"] = json::String("Save Count across power cycle");
        row["Value"] = json::Number(static_cast<int64_t>(m_snapdumpProperties->maxPowerCyclePersistent));
        arrInfo->Insert(row);
    }
    return 0;
}

int CtrlDataManager::getSnapdumpInfo(json::Array* arrInfo, U32* snapdumpCountInt)
{
    DEBUG_LOG(3, "CtrlDataManager::getSnapdumpInfo Entering");
    int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    ZR8_SNAPDUMP_INFO_ARRAY* arr = nullptr;
    status = static_cast<int>(ZorLIBFacade::getInstance()->getSnapdumpInfo(static_cast<U32>(getQuellonCtrlId()), &arr));
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::getSnapdumpInfo Exiting status:0x%X", static_cast<U32>(status));
        return status;
    }
    // The count the controller claims, as far as its own list bears it out.
    if (!recordAvailableBelievable(arr)) {
        status = ZlIssuePath::refuseAnswer(arr);
        ZorLIBFacade::releaseAnswer(arr);
        return status;
    }
    if (snapdumpCountInt)
        *snapdumpCountInt = arr->arrayHeader.availableNumberOfElements;
    for (const StoredSnapdump& d : snapdumpsOf(arr)) {
        std::string when;
        const bool afterBoot = firmwareTimeText(d.time, FwTimeForm::Display, when);
        json::Object row;
        formSnapdumpInfoOpStat(when.c_str(), d.size, d.id, d.trigger, row, afterBoot);
        if (arrInfo)
            arrInfo->Insert(row);
    }
    ZorLIBFacade::releaseAnswer(arr);
    DEBUG_LOG(3, "CtrlDataManager::getSnapdumpInfo Exiting status:0");
    return 0;
}

int CtrlDataManager::getAllSnapdumps(json::Array* arrInfo, char* folderName)
{
    DEBUG_LOG(3, "CtrlDataManager::getAllSnapdumps Entering");
    int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    ZR8_SNAPDUMP_INFO_ARRAY* arr = nullptr;
    status = static_cast<int>(ZorLIBFacade::getInstance()->getSnapdumpInfo(static_cast<U32>(getQuellonCtrlId()), &arr));
    if (status != 0)
        return status;
    const std::vector<StoredSnapdump> dumps = snapdumpsOf(arr);
    ZorLIBFacade::releaseAnswer(arr);
    int result = 0;
    for (const StoredSnapdump& d : dumps) {
        std::string msg = "-";
        std::string type;
        const int st = getSnapdumpData(d.id, d.size, d.time, &msg, &type, folderName);
        if (st != 0)
            result = st;
        json::Object row;
        formSnapdumpOpStat(d.id, snapdumpRowStatus(st), msg, row, type);
        if (arrInfo)
            arrInfo->Insert(row);
    }
    DEBUG_LOG(3, "CtrlDataManager::getAllSnapdumps Exiting status:0x%X", static_cast<U32>(result));
    return result;
}

std::string CtrlDataManager::snapdumpFileName(const char* folderName, const std::string& sasText, U8 snapDumpId,
                                              U64 snapdumpTime)
{
    std::string when;
    firmwareTimeText(snapdumpTime, FwTimeForm::FileName, when);
    std::string name = folderName ? folderName : "";
    name += "snapdump_" + sasText + "_id" + std::to_string(static_cast<unsigned>(snapDumpId)) + "_" + when + ".zip";
    return name;
}

int CtrlDataManager::getSnapdumpData(U8 snapDumpId, U32 snapDumpSizeInBytes, U64 snapdumpTime, std::string* errMsg,
                                     std::string* errType, char* folderName)
{
    DEBUG_LOG(3, "CtrlDataManager::getSnapdumpData Entering id:%u size:%u", static_cast<U32>(snapDumpId),
              snapDumpSizeInBytes);
    int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    std::string sasText;
    U64 sas = 0;
    if (getCtrlSASAddress(&sas) == 0) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "0X%llX", static_cast<unsigned long long>(sas));
        sasText = buf;
    }
    const std::string fileName = snapdumpFileName(folderName, sasText, snapDumpId, snapdumpTime);
    auto fail = [&](int code, int st, const UserFileStatus& why = UserFileStatus()) {
        if (errMsg)
            *errMsg = withUserFileReason(cliText(code), why);
        if (errType)
            *errType = "CLI";
        return st;
    };

    // The archive takes its name once it is whole: a failed read leaves no
    // partial archive.
    UserFileWriter file;
    bool created = false;
    U32 offset = 0;
    int result = 0;
    while (offset < snapDumpSizeInBytes) {
        ZR8_SNAPDUMP_DATA_REQUEST req;
        std::memset(&req, 0, sizeof req);
        req.header.info.setType(1);
        req.header.info.setStatus(7);
        req.header.availableSizeInBytes = sizeof req;
        req.requestedOffset = offset;
        req.requestedByteCount = kChunkBytes;
        req.snapDumpId = snapDumpId;
        OwnedRecord<ZR8_GENERIC_DATA> chunk;
        ZR8_GENERIC_DATA* data = chunk.create(kChunkBytes + 8);
        status = static_cast<int>(
            ZorLIBFacade::getInstance()->getSnapdumpData(static_cast<U32>(getQuellonCtrlId()), &req, &data));
        if (status != 0) {
            std::string msg, type;
            getfwerrordescription(status, msg, type);
            if (errMsg)
                *errMsg = msg;
            if (errType)
                *errType = type;
            result = status;
            break;
        }
        const U32 avail = chunk->header.availableSizeInBytes;
        const U32 count = avail >= 8 ? avail - 8 : 0;
        if (count == 0 || count > kChunkBytes) {
            // Neither stall on one offset nor read past the answer buffer.
            DEBUG_LOG(1, "CtrlDataManager::getSnapdumpData - chunk of %u bytes at offset %u", count, offset);
            result = fail(CLI_SNAPDUMP_CHUNK_INVALID, -1);
            break;
        }
        if (!created) {
            const UserFileStatus opened = file.create(fileName);
            if (!opened.ok()) {
                result = fail(CLI_SNAPDUMP_FILE_CREATE_FAIL, -1, opened);
                break;
            }
            created = true;
        }
        const U8* bytes = reinterpret_cast<const U8*>(chunk.get()) + 8;
        if (!file.write(bytes, count)) {
            result = fail(CLI_SNAPDUMP_FILE_WRITE_FAIL, -1, file.status());
            break;
        }
        offset += count;
    }
    if (created && result == 0) {
        const UserFileStatus written = file.commit();
        if (!written.ok())
            result = fail(CLI_SNAPDUMP_FILE_WRITE_FAIL, -1, written);
    }
    DEBUG_LOG(3, "CtrlDataManager::getSnapdumpData Exiting status:0x%X", static_cast<U32>(result));
    return result;
}

int CtrlDataManager::getFileLength(std::string fileName, U64* fLength)
{
    U64 length = 0;
    if (!userFileLength(fileName, &length).ok())
        return -1;
    if (fLength)
        *fLength = length;
    return 0;
}

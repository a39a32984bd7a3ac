// CtrlDataManager NV cache: the flash capacity of the non-volatile cache,
// the capacity lost to bad blocks and the share of the allowed bad blocks
// already used.
#include <cstdint>
#include <cstring>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// A capacity in MiB: units 0 and 1 are MiB, n is 2^(n-1) MiB. False when
// the MiB value does not fit the signed 64 bits a number is shown in: a
// unit of 2^63 MiB or more, or a raw value too large for its unit.
bool capacityInMiB(U64 raw, U8 units, int64_t* mib)
{
    const unsigned shift = units <= 1 ? 0u : units - 1u;
    if (shift >= 64 || raw > (static_cast<U64>(INT64_MAX) >> shift))
        return false;
    *mib = static_cast<int64_t>(raw << shift);
    return true;
}

} // namespace

int CtrlDataManager::getBadBlockCount(json::Object& objResp)
{
    DEBUG_LOG(3, "CtrlDataManager::getBadBlockCount Entering");
    ZR8_NVCACHE_INFO info;
    std::memset(&info, 0, sizeof info);
    const int status =
        static_cast<int>(ZorLIBFacade::getInstance()->getNVCacheInfo(static_cast<U32>(getQuellonCtrlId()), &info));
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::getBadBlockCount Exiting status:0x%X", static_cast<U32>(status));
        return status;
    }
    int64_t total = 0, bad = 0;
    if (capacityInMiB(info.totalCapacity, info.capacityUnits, &total) &&
        capacityInMiB(info.badBlockCapacity, info.capacityUnits, &bad)) {
        objResp["NVCache Flash Capacity(MiB)"] = json::Number(total);
        objResp["Bad Block Capacity(MiB)"] = json::Number(bad);
    } else {
        DEBUG_LOG(1, "CtrlDataManager::getBadBlockCount - capacity unit %u out of range",
                  static_cast<U32>(info.capacityUnits));
    }
    objResp["Allowable bad blocks consumed(%)"] =
        json::Number(static_cast<int64_t>(info.badBlockConsumptionPercentage));
    DEBUG_LOG(3, "CtrlDataManager::getBadBlockCount Exiting status:0");
    return 0;
}

namespace {

json::Object propertyRow(const char* name, int64_t value)
{
    json::Object row;
    row["Property"] = json::String(name);
    row["Value"] = json::Number(value);
    return row;
}

} // namespace

int CtrlDataManager::startFlashErase(json::Array& rows)
{
    DEBUG_LOG(3, "CtrlDataManager::startFlashErase Entering");
    ZR8_NVCACHE_INFO info;
    std::memset(&info, 0, sizeof info);
    const int status = static_cast<int>(
        ZorLIBFacade::getInstance()->issueFlashEraseOperation(static_cast<U32>(getQuellonCtrlId()), &info));
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::startFlashErase Exiting status:0x%X", static_cast<U32>(status));
        return status;
    }
    int64_t total = 0, bad = 0;
    // The rule of the controller show: capacities that cannot be given in
    // MiB are left out (logged), never shown as raw counts under a MiB name.
    if (capacityInMiB(info.totalCapacity, info.capacityUnits, &total) &&
        capacityInMiB(info.badBlockCapacity, info.capacityUnits, &bad)) {
        rows.Insert(propertyRow("NVCache Flash Capacity(MiB)", total));
        rows.Insert(propertyRow("Bad Block Capacity(MiB)", bad));
    } else {
        DEBUG_LOG(1, "CtrlDataManager::startFlashErase - capacity unit %u out of range",
                  static_cast<U32>(info.capacityUnits));
    }
    rows.Insert(propertyRow("Allowable bad blocks consumed(%)",
                            static_cast<int64_t>(info.badBlockConsumptionPercentage)));
    DEBUG_LOG(3, "CtrlDataManager::startFlashErase Exiting status:0");
    return 0;
}

int CtrlDataManager::setFlashRekey()
{
    DEBUG_LOG(3, "CtrlDataManager::setFlashRekey Entering");
    int status = getZrCtrlInfo(false);
    if (status == 0)
        status = static_cast<int>(ZorLIBFacade::getInstance()->setNVCacheRekey(static_cast<U32>(getQuellonCtrlId())));
    DEBUG_LOG(3, "CtrlDataManager::setFlashRekey Exiting status:0x%X", static_cast<U32>(status));
    return status;
}

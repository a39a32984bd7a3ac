// CtrlDataManager component images: download and activation through the
// library's component-image command, the status queries, the parse of a
// package held in memory and the flash manifest with the driver and library
// versions.
#include <cstring>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// Component-image action codes.
constexpr U8 kActionStatusQuery = 4;
// Library status: the download succeeded except for the FMC component.
constexpr int kFmcNotUpdated = 0x10000028;

// One component-image command; the status record of the answer goes to *stat.
int componentImageCommand(int ctrlId, U8 action, U8* image, U32 length, U8 flushRate, ZL8_CI_DOWNLOAD_STAT* stat)
{
    ZL8_RSP_STATUS_T rsp;
    std::memset(&rsp, 0, sizeof rsp);
    const int status = ZorLIBFacade::getInstance()->downloadComponentImage(ctrlId, action, image, length,
                                                                         flushRate, rsp);
    std::memcpy(stat, &rsp.status.fwStatus.extStatus.cImageDownload, sizeof *stat);
    return status;
}

} // namespace

int CtrlDataManager::downloadComponentImage(U8 action, U8* imageBuf, U32 totalImageSize, U8 writeCacheFlushRate,
                                            ZL8_CI_DOWNLOAD_STAT& componentImageDownloadResp)
{
    DEBUG_LOG(3, "CtrlDataManager::downloadComponentImage Entering action:%u", static_cast<U32>(action));
    ZL8_CI_DOWNLOAD_STAT stat;
    const bool withImage = action == 1;
    const int status = componentImageCommand(getQuellonCtrlId(), action, withImage ? imageBuf : nullptr,
                                             withImage ? totalImageSize : 0, writeCacheFlushRate, &stat);
    if (status == 0 || status == kFmcNotUpdated)
        componentImageDownloadResp = stat;
    DEBUG_LOG(3, "CtrlDataManager::downloadComponentImage Exiting status:0x%X", static_cast<U32>(status));
    return status;
}

int CtrlDataManager::activateComponentImage(U8 action, ZL8_CI_DOWNLOAD_STAT& componentImageDownloadResp)
{
    DEBUG_LOG(3, "CtrlDataManager::activateComponentImage Entering action:%u", static_cast<U32>(action));
    ZL8_CI_DOWNLOAD_STAT stat;
    const int status = componentImageCommand(getQuellonCtrlId(), action, nullptr, 0, 0, &stat);
    if (status == 0)
        componentImageDownloadResp = stat;
    DEBUG_LOG(3, "CtrlDataManager::activateComponentImage Exiting status:0x%X", static_cast<U32>(status));
    return status;
}

int CtrlDataManager::isDownloadInProgress(U8* downloadInProgress)
{
    ZL8_CI_DOWNLOAD_STAT stat;
    const int status = componentImageCommand(getQuellonCtrlId(), kActionStatusQuery, nullptr, 0, 0, &stat);
    if (downloadInProgress)
        *downloadInProgress = status != 0 ? 1 : stat.flags.downloadInProgress();
    return status;
}

int CtrlDataManager::isActivationRequired(U8* activationRequired)
{
    ZL8_CI_DOWNLOAD_STAT stat;
    const int status = componentImageCommand(getQuellonCtrlId(), kActionStatusQuery, nullptr, 0, 0, &stat);
    if (activationRequired)
        *activationRequired = status != 0 ? 1 : stat.flags.activationStatus();
    return status;
}

int CtrlDataManager::readComponentPackage(U8* fileBufferPtr, U64 fileLength,
                                          ZL8_FLASH_COMPONENT_INFO_LIST_T** flashComponentInfoList,
                                          ZL8_CI_MANIFEST_DETAILS_T** packageManifestDetails)
{
    ZL8_FLASH_COMPONENT_INFO_LIST_T* list = nullptr;
    ZL8_CI_MANIFEST_DETAILS_T* manifest = nullptr;
    const int status =
        ZorLIBFacade::getInstance()->readFileComponentImageDetails(fileBufferPtr, fileLength, &list, &manifest);
    if (status != 0) {
        DEBUG_LOG(4, "CtrlDataManager::readComponentPackage - parse failed:0x%X", static_cast<U32>(status));
        return status;
    }
    if (flashComponentInfoList)
        *flashComponentInfoList = list;
    else
        ZorLIBFacade::releaseAnswer(list);
    if (packageManifestDetails)
        *packageManifestDetails = manifest;
    else
        ZorLIBFacade::releaseAnswer(manifest);
    return 0;
}

int CtrlDataManager::getFlashComponentVersionInfo()
{
    DEBUG_LOG(3, "CtrlDataManager::getFlashComponentVersionInfo Entering");
    compPackageManifestInfo.reset();
    ZL8_DRIVER_VERSION_T* drv = driverVersion.create();
    ZL8_LIBRARY_VER_T* lib = libVersion.create();
    ZL8_CI_MANIFEST_DETAILS_T* manifest = nullptr;
    const int status =
        ZorLIBFacade::getInstance()->readFlashComponentVersionInfo(getQuellonCtrlId(), &manifest, &drv, &lib, false);
    if (status != 0) {
        driverVersion.reset();
        libVersion.reset();
        if (manifest)
            ZorLIBFacade::releaseAnswer(manifest);
    } else {
        compPackageManifestInfo.adopt(manifest);
    }
    DEBUG_LOG(3, "CtrlDataManager::getFlashComponentVersionInfo Exiting status:0x%X", static_cast<U32>(status));
    return status;
}

int CtrlDataManager::getControllerFlashInfo(ZL8_CI_MANIFEST_DETAILS_T** ctrlPackageManifestDetails)
{
    const int status = getFlashComponentVersionInfo();
    if (status != 0)
        return status;
    if (ctrlPackageManifestDetails)
        *ctrlPackageManifestDetails = compPackageManifestInfo.get();
    return 0;
}

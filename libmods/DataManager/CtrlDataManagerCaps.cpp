// CtrlDataManager capability and limit queries on the cached controller
// information: a query loads the information (its failure is the answer)
// and writes its out-parameter only when the populated copy marks the field,
// unless the query says otherwise.
#include <algorithm>

#include "libmods/DataManager/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

int CtrlDataManager::getSupportedSizeBaseUnits(U8* baseUnits)
{
    DEBUG_LOG(3, "CtrlDataManager::getSupportedSizeBaseUnits Entering\n");
    const int status = getZrCtrlInfo(false);
    if (status == 0 && baseUnits && m_zrPopulatedStaticCtrlInfo_->adapterPresentation.sizeInBase10units())
        *baseUnits = static_cast<U8>(m_zrStaticCtrlInfo_->adapterPresentation.sizeInBase10units());
    DEBUG_LOG(3, "CtrlDataManager::getSupportedSizeBaseUnits Exiting retCode:%d\n", status);
    return status;
}

int CtrlDataManager::getMaxLdPerArray(U8* maxLdperArrayAllowed)
{
    DEBUG_LOG(3, "CtrlDataManager::getMaxLdPerArray Entering\n");
    const int status = getZrCtrlInfo(false);
    if (status == 0 && maxLdperArrayAllowed) {
        const U16 v = m_zrStaticCtrlInfo_->supportedFWConfig.maxLdsPerArray;
        *maxLdperArrayAllowed = static_cast<U8>(std::min<U16>(v, 255));
    }
    DEBUG_LOG(3, "CtrlDataManager::getMaxLdPerArray Exiting retCode:%d\n", status);
    return status;
}

int CtrlDataManager::isSRL03Supported(bool* supported)
{
    DEBUG_LOG(3, "CtrlDataManager::isSRL03Supported Entering\n");
    const int status = getZrCtrlInfo(false);
    // The firmware's SRL 03 bit is not honoured: sizes are always planned as
    // for a controller without it.
    if (status == 0 && supported)
        *supported = false;
    DEBUG_LOG(3, "CtrlDataManager::isSRL03Supported Exiting retCode:%d\n", status);
    return status;
}

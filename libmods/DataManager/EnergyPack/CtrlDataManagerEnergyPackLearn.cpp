// CtrlDataManager energy-pack learn and auto-learn mode: the pack type and
// manual-learn capability of the cached status, the auto-learn mode of the
// cached properties (changed in the cache, written by setEPackProperties),
// and the start of a learn cycle.
#include <cstring>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

constexpr U8 kEPackTypeBattery = 2;

} // namespace

int CtrlDataManager::getEnergyPackType(U8* ePackType)
{
    const int status = getEPackStatus();
    if (status != 0)
        return status;
    if (ePackType)
        *ePackType = ePackStatus->energyPackType;
    return 0;
}

int CtrlDataManager::isManuaEPackLearnSupported(bool* isSupported)
{
    const int status = getEPackStatus();
    if (status != 0)
        return status;
    if (isSupported)
        *isSupported = ePackStatus->capabilities.manualLearn() != 0;
    return 0;
}

int CtrlDataManager::getEPackAutoLearnMode(U8* autoLearnMode, bool* isPopulated, bool* isModifiable)
{
    const int status = getEPackProperties();
    if (status != 0)
        return status;
    if (autoLearnMode)
        *autoLearnMode = ePackProperties->batteryProp.autoLearnMode;
    if (isPopulated)
        *isPopulated = ePackPopulatedProperties && ePackPopulatedProperties->batteryProp.autoLearnMode != 0;
    if (isModifiable)
        *isModifiable = ePackModifiableProperties && ePackModifiableProperties->batteryProp.autoLearnMode != 0;
    return 0;
}

int CtrlDataManager::setEPackAutoLearnMode(U8 autoLearnMode, U8 ePackType)
{
    int status = getEPackStatus();
    if (status == 0)
        status = getEPackProperties();
    if (status != 0)
        return status;
    if (ePackType == kEPackTypeBattery) {
        ePackProperties->batteryProp.autoLearnMode = autoLearnMode;
        m_ePackPropertiesChanged = true;
    }
    return 0;
}

int CtrlDataManager::startEnergyPackLearn()
{
    DEBUG_LOG(3, "CtrlDataManager::startEnergyPackLearn Entering");
    const int load = getZrCtrlInfo(false);
    if (load != 0)
        return load;
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof(mbox));
    mbox.w[0] = m_zrStaticCtrlInfo_->ref.ref;
    const int status =
        static_cast<int>(ZorLIBFacade::getInstance()->startEPackLearn(static_cast<U32>(getQuellonCtrlId()), mbox));
    DEBUG_LOG(3, "CtrlDataManager::startEnergyPackLearn Exiting retCode:%d", status);
    return status;
}

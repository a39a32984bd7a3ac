// The capability reads of help: copies of the cached controller information
// and properties, and the snapdump properties, auto-configuration
// properties and platform-security information, each read once per run.
#include <cstring>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

int CtrlDataManager::copyCtrlInfo(ZR8_CTRL_STATIC_INFO* ctrlStat, ZR8_CTRL_DYNAMIC_INFO* ctrlDyn,
                                  ZR8_CTRL_STATIC_INFO* populatedStat, ZR8_CTRL_DYNAMIC_INFO* populatedDyn)
{
    const int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    if (ctrlStat)
        std::memcpy(ctrlStat, m_zrStaticCtrlInfo_.get(), sizeof(*ctrlStat));
    if (ctrlDyn)
        std::memcpy(ctrlDyn, m_zrDynamicCtrlInfo_.get(), sizeof(*ctrlDyn));
    if (populatedStat && m_zrPopulatedStaticCtrlInfo_)
        std::memcpy(populatedStat, m_zrPopulatedStaticCtrlInfo_.get(), sizeof(*populatedStat));
    if (populatedDyn && m_zrPopulatedDynamicCtrlInfo_)
        std::memcpy(populatedDyn, m_zrPopulatedDynamicCtrlInfo_.get(), sizeof(*populatedDyn));
    return 0;
}

int CtrlDataManager::copyCtrlProp(ZR8_CTRL_PROPERTIES* ctrlProp, ZR8_CTRL_PROPERTIES* ctrlPopProp,
                                  ZR8_CTRL_PROPERTIES* ctrlModProp)
{
    const int status = getZrCtrlProp();
    if (status != 0)
        return status;
    if (ctrlProp)
        std::memcpy(ctrlProp, m_zrCtrlProperties_.get(), sizeof(*ctrlProp));
    if (ctrlPopProp)
        std::memcpy(ctrlPopProp, m_zrPopualtedCtrlProperties_.get(), sizeof(*ctrlPopProp));
    if (ctrlModProp)
        std::memcpy(ctrlModProp, m_zrModifiableCtrlProperties_.get(), sizeof(*ctrlModProp));
    return 0;
}

int CtrlDataManager::getSnapdumpProperties(ZR8_SNAPDUMP_PROPERTIES* value, ZR8_SNAPDUMP_PROPERTIES* populated,
                                           ZR8_SNAPDUMP_PROPERTIES* modifiable)
{
    if (!m_snapdumpProperties || !m_snapdumpPopulatedProperties || !m_snapdumpModifyProperties) {
        ZR8_SNAPDUMP_PROPERTIES* cur = m_snapdumpProperties.create();
        ZR8_SNAPDUMP_PROPERTIES* pop = m_snapdumpPopulatedProperties.create();
        ZR8_SNAPDUMP_PROPERTIES* mod = m_snapdumpModifyProperties.create();
        const int status = static_cast<int>(
            ZorLIBFacade::getInstance()->getSnapdumPropInfo(static_cast<U32>(getQuellonCtrlId()), &cur, &pop, &mod));
        if (status != 0) {
            m_snapdumpProperties.reset();
            m_snapdumpPopulatedProperties.reset();
            m_snapdumpModifyProperties.reset();
            DEBUG_LOG(4, "CtrlDataManager getSnapdumpProperties - read failed:0x%X", static_cast<U32>(status));
            return status;
        }
    }
    if (value)
        std::memcpy(value, m_snapdumpProperties.get(), sizeof(*value));
    if (populated)
        std::memcpy(populated, m_snapdumpPopulatedProperties.get(), sizeof(*populated));
    if (modifiable)
        std::memcpy(modifiable, m_snapdumpModifyProperties.get(), sizeof(*modifiable));
    return 0;
}

int CtrlDataManager::getAutoCfgProperties(ZR8_AUTOCFG_PROPERTIES* value, ZR8_AUTOCFG_PROPERTIES* populated,
                                          ZR8_AUTOCFG_PROPERTIES* modifiable, ZR8_AUTOCFG_PROPERTIES* defaults)
{
    if (!m_autoCfgCopies) {
        ZR8_AUTOCFG_PROPERTIES* c = m_autoCfgCopies.create(4 * sizeof(ZR8_AUTOCFG_PROPERTIES));
        ZR8_AUTOCFG_SUPPORT_ARRAY* supported = nullptr;
        ZR8_AUTOCFG_SUPPORT_ARRAY* immediate = nullptr;
        const int status = static_cast<int>(ZorLIBFacade::getInstance()->getAutoConfigurationInfo(
            static_cast<U32>(getQuellonCtrlId()), &c[0], &c[1], &c[2], &supported, &immediate, &c[3]));
        if (supported)
            ZorLIBFacade::releaseAnswer(supported);
        if (immediate)
            ZorLIBFacade::releaseAnswer(immediate);
        if (status != 0) {
            m_autoCfgCopies.reset();
            DEBUG_LOG(4, "CtrlDataManager getAutoCfgProperties - read failed:0x%X", static_cast<U32>(status));
            return status;
        }
    }
    const ZR8_AUTOCFG_PROPERTIES* c = m_autoCfgCopies.get();
    ZR8_AUTOCFG_PROPERTIES* out[4] = {value, populated, modifiable, defaults};
    for (int i = 0; i < 4; ++i)
        if (out[i])
            std::memcpy(out[i], &c[i], sizeof(ZR8_AUTOCFG_PROPERTIES));
    return 0;
}

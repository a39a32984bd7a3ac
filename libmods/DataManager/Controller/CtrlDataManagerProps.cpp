// CtrlDataManager controller-property accessors and the property
// transaction: the getters and setters of the property table, the written-out
// accessors (name, spin-down mask, endpoint-id retention, the exclusive
// drive-security switches, all copybacks) and the commits.
#include <cstring>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "wire/RecordField.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

constexpr size_t kCtrlPropertiesBytes = sizeof(ZR8_CTRL_PROPERTIES);
constexpr size_t kNameBytes = sizeof(ZR8_CTRL_PROPERTIES::name);

U32 fieldOf(const ZR8_CTRL_PROPERTIES* rec, const CtrlPropField& f)
{
    return recordFieldGet(rec, f.offset, f.bytes, f.bit, f.bits);
}

void storeField(ZR8_CTRL_PROPERTIES* rec, const CtrlPropField& f, U32 value)
{
    recordFieldSet(rec, f.offset, f.bytes, f.bit, f.bits, value);
}

void logLoadFailure(const char* name, int status)
{
    DEBUG_LOG(3, "CtrlDataManager::%s - Failed to get controller properties retCode = %d", name, status);
}

} // namespace

int CtrlDataManager::getPropertyField(const CtrlPropField& field, U32* value, bool* isPopulated, bool* isModifiable,
                                      const char* name)
{
    DEBUG_LOG(3, "CtrlDataManager::%s Entering", name);
    const int status = getZrCtrlProp();
    if (status != 0) {
        logLoadFailure(name, status);
        return status;
    }
    *value = fieldOf(m_zrCtrlProperties_.get(), field);
    if (isPopulated)
        *isPopulated = fieldOf(m_zrPopualtedCtrlProperties_.get(), field) != 0;
    if (isModifiable)
        *isModifiable = fieldOf(m_zrModifiableCtrlProperties_.get(), field) != 0;
    DEBUG_LOG(3, "CtrlDataManager::%s value:%u Exiting retCode:%d", name, *value, status);
    return status;
}

int CtrlDataManager::setPropertyField(const CtrlPropField& field, U32 value, const char* name)
{
    DEBUG_LOG(3, "CtrlDataManager::%s Entering", name);
    const int status = getZrCtrlProp();
    if (status != 0) {
        logLoadFailure(name, status);
        return status;
    }
    storeField(m_zrCtrlProperties_.get(), field, value);
    m_zrCtrlPropertiesChanged = true;
    DEBUG_LOG(3, "CtrlDataManager::%s Exiting retCode:%d", name, status);
    return status;
}

#define QV_CTRL_PROPERTY_GETTER_DEF(Name, GetT, SetT, member, bit, bits)                                  \
    int CtrlDataManager::get##Name(GetT* value, bool* isPopulated, bool* isModifiable)            \
    {                                                                                            \
        U32 v = 0;                                                                               \
        const int status = getPropertyField(ctrlprop::k##Name, &v, isPopulated, isModifiable,    \
                                            "get" #Name);                                        \
        if (status == 0 && value)                                                                \
            *value = static_cast<GetT>(v);                                                       \
        return status;                                                                           \
    }
#define QV_CTRL_PROPERTY_SETTER_DEF(Name, GetT, SetT, member, bit, bits)                                  \
    int CtrlDataManager::set##Name(SetT* value)                                                  \
    {                                                                                            \
        if (!value)                                                                              \
            return -1;                                                                           \
        return setPropertyField(ctrlprop::k##Name, static_cast<U32>(*value), "set" #Name);       \
    }
QV_CTRL_PROPERTY_PAIRS(QV_CTRL_PROPERTY_GETTER_DEF)
QV_CTRL_PROPERTY_PAIRS(QV_CTRL_PROPERTY_SETTER_DEF)
QV_CTRL_PROPERTY_GETTERS(QV_CTRL_PROPERTY_GETTER_DEF)
QV_CTRL_PROPERTY_SETTERS(QV_CTRL_PROPERTY_SETTER_DEF)
#undef QV_CTRL_PROPERTY_GETTER_DEF
#undef QV_CTRL_PROPERTY_SETTER_DEF

// ---- transaction ----

int CtrlDataManager::beginCtrlPropUpdate()
{
    return getZrCtrlProp();
}

int CtrlDataManager::endCtrlPropUpdate()
{
    DEBUG_LOG(3, "CtrlDataManager::endCtrlPropUpdate Entering");
    if (!m_zrCtrlPropertiesChanged) {
        DEBUG_LOG(3, "CtrlDataManager::endCtrlPropUpdate - nothing changed");
        return 0;
    }
    m_zrCtrlPropertiesChanged = false;
    if (!m_zrCtrlProperties_) {
        DEBUG_LOG(3, "CtrlDataManager::endCtrlPropUpdate Exiting retCode:%d", -1);
        return -1;
    }
    const int status = ZorLIBFacade::getInstance()->setControllerProperties(getQuellonCtrlId(), m_zrCtrlProperties_.get());
    if (status == 0) {
        if (!m_zrLastGoodCtrlProperties_)
            m_zrLastGoodCtrlProperties_.create();
        std::memcpy(m_zrLastGoodCtrlProperties_.get(), m_zrCtrlProperties_.get(), kCtrlPropertiesBytes);
    } else if (m_zrLastGoodCtrlProperties_) {
        // The firmware kept its values: so does the cache.
        std::memcpy(m_zrCtrlProperties_.get(), m_zrLastGoodCtrlProperties_.get(), kCtrlPropertiesBytes);
        DEBUG_LOG(3, "CtrlDataManager::endCtrlPropUpdate - refused; the accepted properties are restored");
    }
    DEBUG_LOG(3, "CtrlDataManager::endCtrlPropUpdate Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::endEPackPropUpdate()
{
    DEBUG_LOG(3, "CtrlDataManager::endEPackPropUpdate Entering");
    if (!m_ePackPropertiesChanged)
        return 0;
    m_ePackPropertiesChanged = false;
    if (!ePackProperties) {
        DEBUG_LOG(3, "CtrlDataManager::endEPackPropUpdate Exiting retCode:%d", -1);
        return -1;
    }
    const int status = static_cast<int>(
        ZorLIBFacade::getInstance()->setEnergyPackProperties(static_cast<U32>(getQuellonCtrlId()), ePackProperties.get()));
    DEBUG_LOG(3, "CtrlDataManager::endEPackPropUpdate Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::setEPackProperties()
{
    return endEPackPropUpdate();
}

// ---- written-out accessors ----

namespace {

// Sets one switch to bit 0 of value and, when that turns it on, clears the
// other switch. A value whose bit 0 is clear (2 as well as 0) turns the switch
// off and leaves the other as it is: turning one off never changes another.
int setExclusiveSwitch(CtrlDataManager& mgr, const CtrlPropField& own, const CtrlPropField& other, const U8* value,
                       const char* name)
{
    if (!value)
        return -1;
    const int status = mgr.getZrCtrlProp();
    if (status != 0) {
        logLoadFailure(name, status);
        return status;
    }
    const U32 on = *value & 1u;
    storeField(mgr.m_zrCtrlProperties_.get(), own, on);
    if (on)
        storeField(mgr.m_zrCtrlProperties_.get(), other, 0);
    mgr.m_zrCtrlPropertiesChanged = true;
    DEBUG_LOG(3, "CtrlDataManager::%s value:%u Exiting retCode:0", name, on);
    return 0;
}

} // namespace

int CtrlDataManager::setLockmerOnAdvHostPD(U8* value)
{
    return setExclusiveSwitch(*this, ctrlprop::kLockmerOnAdvHostPD, ctrlprop::kHostSecurityOnAdvHostPD, value,
                              "setLockmerOnAdvHostPD");
}

int CtrlDataManager::setHostSecurityOnAdvHostPD(U8* value)
{
    return setExclusiveSwitch(*this, ctrlprop::kHostSecurityOnAdvHostPD, ctrlprop::kLockmerOnAdvHostPD, value,
                              "setHostSecurityOnAdvHostPD");
}

int CtrlDataManager::setLockmerOnUnconfiguredPD(U8* value)
{
    return setExclusiveSwitch(*this, ctrlprop::kLockmerOnUnconfiguredPD, ctrlprop::kHostSecurityOnAdvHostPD, value,
                              "setLockmerOnUnconfiguredPD");
}

int CtrlDataManager::getName(char* namePtrP, bool* isPopulated, bool* isModifiable)
{
    DEBUG_LOG(3, "CtrlDataManager::getName Entering");
    const int status = getZrCtrlProp();
    if (status != 0) {
        logLoadFailure("getName", status);
        return status;
    }
    const bool populated = m_zrPopualtedCtrlProperties_->name[0] != 0;
    if (populated && namePtrP) {
        char name[kNameBytes + 1] = {};
        std::memcpy(name, m_zrCtrlProperties_->name, kNameBytes);
        handleUT8CharArray(name, static_cast<U32>(kNameBytes), namePtrP, 0);
    }
    if (isPopulated)
        *isPopulated = populated;
    if (isModifiable)
        *isModifiable = m_zrModifiableCtrlProperties_->name[0] != 0;
    DEBUG_LOG(3, "CtrlDataManager::getName Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::setName(const char* namePtr)
{
    DEBUG_LOG(3, "CtrlDataManager::setName Entering");
    if (!namePtr || std::strlen(namePtr) >= kNameBytes) {
        DEBUG_LOG(3, "CtrlDataManager::setName - no name or a name of more than %u characters",
                  static_cast<unsigned>(kNameBytes - 1));
        return -1;
    }
    const int status = getZrCtrlProp();
    if (status != 0) {
        logLoadFailure("setName", status);
        return status;
    }
    std::memset(m_zrCtrlProperties_->name, 0, kNameBytes);
    std::memcpy(m_zrCtrlProperties_->name, namePtr, std::strlen(namePtr));
    m_zrCtrlPropertiesChanged = true;
    DEBUG_LOG(3, "CtrlDataManager::setName Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::getEnableSpinDownConfiguredAtShutdown(U16* configuredValue, U16* zrPopulatedValue,
                                                           U16* zrModifiableValue)
{
    const int status = getZrCtrlProp();
    if (status != 0) {
        logLoadFailure("getEnableSpinDownConfiguredAtShutdown", status);
        return status;
    }
    if (configuredValue)
        *configuredValue = m_zrCtrlProperties_->enableSpinDownConfiguredAtShutdown;
    if (zrPopulatedValue)
        *zrPopulatedValue = m_zrPopualtedCtrlProperties_->enableSpinDownConfiguredAtShutdown;
    if (zrModifiableValue)
        *zrModifiableValue = m_zrModifiableCtrlProperties_->enableSpinDownConfiguredAtShutdown;
    return status;
}

int CtrlDataManager::setEnableSpinDownConfiguredAtShutdown(U16 setValue)
{
    const int status = getZrCtrlProp();
    if (status != 0) {
        logLoadFailure("setEnableSpinDownConfiguredAtShutdown", status);
        return status;
    }
    m_zrCtrlProperties_->enableSpinDownConfiguredAtShutdown = setValue;
    m_zrCtrlPropertiesChanged = true;
    return status;
}

int CtrlDataManager::getEIDRetentionInSec(U8* i2cTransport, U8* pcieTransport, U8* i2cTransportModifiable,
                                          U8* pcieTransportModifiable, U8* populatedi2cTransport,
                                          U8* populatedpcieTransport)
{
    const int status = getZrCtrlProp();
    if (status != 0) {
        logLoadFailure("getEIDRetentionInSec", status);
        return status;
    }
    auto put = [](U8* out, U8 v) {
        if (out)
            *out = v;
    };
    put(i2cTransport, m_zrCtrlProperties_->EIDRetentionInSec.i2cTransport);
    put(pcieTransport, m_zrCtrlProperties_->EIDRetentionInSec.pcieTransport);
    put(i2cTransportModifiable, m_zrModifiableCtrlProperties_->EIDRetentionInSec.i2cTransport);
    put(pcieTransportModifiable, m_zrModifiableCtrlProperties_->EIDRetentionInSec.pcieTransport);
    put(populatedi2cTransport, m_zrPopualtedCtrlProperties_->EIDRetentionInSec.i2cTransport);
    put(populatedpcieTransport, m_zrPopualtedCtrlProperties_->EIDRetentionInSec.pcieTransport);
    return status;
}

int CtrlDataManager::setEIDRetentionInSec(U8 i2cTransport, U8 pcieTransport)
{
    const int status = getZrCtrlProp();
    if (status != 0) {
        logLoadFailure("setEIDRetentionInSec", status);
        return status;
    }
    m_zrCtrlProperties_->EIDRetentionInSec.i2cTransport = i2cTransport;
    m_zrCtrlProperties_->EIDRetentionInSec.pcieTransport = pcieTransport;
    m_zrCtrlPropertiesChanged = true;
    return status;
}

int CtrlDataManager::setAllCopyback(U32* enable, U8* copyback, U8* hddSmart, U8* ssdSmart)
{
    DEBUG_LOG(3, "CtrlDataManager::setAllCopyback Entering");
    if (!enable)
        return -1;
    const int status = getZrCtrlProp();
    if (status != 0) {
        logLoadFailure("setAllCopyback", status);
        return status;
    }
    struct Item {
        const CtrlPropField& field;
        U8* out;
    };
    const Item items[] = {{ctrlprop::kCopyBack, copyback},
                          {ctrlprop::kHddSmartCopyBack, hddSmart},
                          {ctrlprop::kSsdSmartCopyBack, ssdSmart}};
    for (const Item& it : items) {
        if (fieldOf(m_zrModifiableCtrlProperties_.get(), it.field) == 0)
            continue;
        storeField(m_zrCtrlProperties_.get(), it.field, *enable != 0 ? 1u : 0u);
        if (it.out)
            *it.out = 1;
    }
    m_zrCtrlPropertiesChanged = true;
    DEBUG_LOG(3, "CtrlDataManager::setAllCopyback Exiting retCode:%d", status);
    return status;
}

bool CtrlDataManager::isControllerPropertyNonModifiable(bool typeDirect, U16 typeDirectOffset, bool typeNonDirect,
                                                        U16 typeNonDirectOffset, U16 controllerModifiableBits)
{
    const bool directLocked = (typeDirectOffset & controllerModifiableBits) == 0;
    const bool nonDirectLocked = (typeNonDirectOffset & controllerModifiableBits) == 0;
    if (typeDirect && directLocked)
        return true;
    if (typeNonDirect && nonDirectLocked)
        return true;
    if (!typeDirect && !typeNonDirect)
        return directLocked || nonDirectLocked;
    return false;
}

// CtrlDataManager: patrol read. The schedule record, its copies and bitmaps
// are read once per run; setters stage changes that setPrProperties writes
// in one command; the status is read afresh on every call; patrol read is
// started, stopped, paused and resumed by firmware command.
#include <cstring>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/PatrolRead/ScheduleEngine.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/Opcodes.h"

namespace {

const sched::Rules kPatrolRules = {"patrol read", CLI_PATROL_READ_UNIT_UNSUPPORTED, sched::kUnitNone};

// Patrol-read states: 2 active.
constexpr U8 kPrActive = 2;

// Control commands: opcode and mailbox byte 4.
constexpr U32 kOpStart = ZR8_OPC_CTRL_START_PR, kOpStop = ZR8_OPC_CTRL_STOP_PR, kOpPause = ZR8_OPC_CTRL_SUSPEND_BG_OP,
             kOpResume = ZR8_OPC_CTRL_RESUME_BG_OP;

sched::Cache<ZR8_PR_PROPERTIES> cacheOf(CtrlDataManager& m)
{
    return sched::Cache<ZR8_PR_PROPERTIES>{m.m_prProperties,     m.m_populatedPrProperties,
                                           m.m_modifiablePrProperties, m.m_defaultPrProperties,
                                           m.m_excludedLdMap,    m.m_curPdMap,
                                           m.m_lastPdMap,        m.m_ctrlPRPropertiesChanged,
                                           kPatrolRules};
}

int control(CtrlDataManager& m, const char* name, U32 opcode, U8 byte4)
{
    DEBUG_LOG(3, "CtrlDataManager::%s Entering", name);
    U32 ref = 0;
    int status = m.getCtrlRef(&ref);
    if (status == 0) {
        DCMD_MBOX mbox;
        std::memset(&mbox, 0, sizeof mbox);
        mbox.w[0] = ref;
        mbox.b[4] = byte4;
        status = static_cast<int>(
            ZorLIBFacadeZR::getInstance()->issuePROperation(static_cast<U32>(m.getQuellonCtrlId()), opcode, mbox));
    }
    DEBUG_LOG(3, "CtrlDataManager::%s Exiting retCode:%d", name, status);
    return status;
}

// A fresh status read into a record of the caller.
int readStatus(CtrlDataManager& m, ZR8_PR_STATUS* st)
{
    std::memset(st, 0, sizeof *st);
    ZR8_PR_STATUS* p = st;
    return static_cast<int>(ZorLIBFacadeZR::getInstance()->getPrStatus(static_cast<U32>(m.getQuellonCtrlId()), &p));
}

} // namespace

int CtrlDataManager::getPrProperties()
{
    auto c = cacheOf(*this);
    const U32 ctrlId = static_cast<U32>(getQuellonCtrlId());
    return sched::load(c, [ctrlId](ZR8_PR_PROPERTIES** cur, ZR8_BITMAP** ex, ZR8_BITMAP** run, ZR8_BITMAP** last,
                                   ZR8_PR_PROPERTIES** pop, ZR8_PR_PROPERTIES** mod, ZR8_PR_PROPERTIES** def) {
        return ZorLIBFacade::getInstance()->getPrProperties(static_cast<int>(ctrlId), cur, ex, run, last, pop, mod,
                                                            def);
    });
}

int CtrlDataManager::getPrMode(U8* mode, U8* isPopulated, U8* isModifiable)
{
    const int status = getPrProperties();
    return sched::fieldOut(cacheOf(*this), status, &ZR8_PR_PROPERTIES::opMode, mode, isPopulated, isModifiable);
}

int CtrlDataManager::getPrMaxPD(U16* maxPD, U8* isPopulated, U8* isModifiable)
{
    const int status = getPrProperties();
    return sched::fieldOut(cacheOf(*this), status, &ZR8_PR_PROPERTIES::maxPD, maxPD, isPopulated, isModifiable);
}

int CtrlDataManager::getSSDPrStatus(U8* prSSDStat, U8* isPopulated, U8* isModifiable)
{
    const int status = getPrProperties();
    return sched::fieldOut(cacheOf(*this), status, &ZR8_PR_PROPERTIES::options, prSSDStat, isPopulated,
                           isModifiable);
}

int CtrlDataManager::getPrExecDelay(U16* execDelay, U8* unitValue, U8* isExecFreqPopulated, U8* isExecFreqModifiable,
                                    U8* isUnitPopulated, U8* isUnitModifiable, U16* factoryDefaultExecDelay)
{
    const int status = getPrProperties();
    if (status != 0)
        return status;
    if (cacheOf(*this).copies()) {
        if (execDelay)
            *execDelay = m_prProperties->execFreq.value;
        if (unitValue)
            *unitValue = m_prProperties->execFreq.unit;
        if (isExecFreqPopulated)
            *isExecFreqPopulated = sched::mark(m_populatedPrProperties->execFreq.value);
        if (isExecFreqModifiable)
            *isExecFreqModifiable = sched::mark(m_modifiablePrProperties->execFreq.value);
        if (isUnitPopulated)
            *isUnitPopulated = m_populatedPrProperties->execFreq.unit;
        if (isUnitModifiable)
            *isUnitModifiable = m_modifiablePrProperties->execFreq.unit;
    }
    if (m_defaultPrProperties && factoryDefaultExecDelay)
        *factoryDefaultExecDelay = m_defaultPrProperties->execFreq.value;
    return status;
}

int CtrlDataManager::getPRClearFreq(U16* clearFreq, U8* unit, U8* isPopulated, U8* isModifiable,
                                    U8* isClearFreqPopulated, U8* isClearFreqModifiable)
{
    const int status = getPrProperties();
    if (status == 0 && cacheOf(*this).copies()) {
        if (clearFreq)
            *clearFreq = m_prProperties->clearFreq.value;
        if (unit)
            *unit = m_prProperties->clearFreq.unit;
        if (isPopulated)
            *isPopulated = sched::mark(m_populatedPrProperties->clearFreq.value);
        if (isModifiable)
            *isModifiable = sched::mark(m_modifiablePrProperties->clearFreq.value);
        if (isClearFreqPopulated)
            *isClearFreqPopulated = m_populatedPrProperties->clearFreq.unit;
        if (isClearFreqModifiable)
            *isClearFreqModifiable = m_modifiablePrProperties->clearFreq.unit;
    }
    return status;
}

int CtrlDataManager::getPRMaxFreq(U16* maxFreq, U8* unit, U8* isPopulated, U8* isModifiable, U8* isUnitPopulated,
                                  U8* isUnitModifiable)
{
    const int status = getPrProperties();
    if (status == 0 && cacheOf(*this).copies()) {
        if (maxFreq)
            *maxFreq = m_prProperties->maxFreq.value;
        if (unit)
            *unit = m_prProperties->maxFreq.unit;
        if (isPopulated)
            *isPopulated = sched::mark(m_populatedPrProperties->maxFreq.value);
        if (isModifiable)
            *isModifiable = sched::mark(m_modifiablePrProperties->maxFreq.value);
        if (isUnitPopulated)
            *isUnitPopulated = m_populatedPrProperties->maxFreq.unit;
        if (isUnitModifiable)
            *isUnitModifiable = m_modifiablePrProperties->maxFreq.unit;
    }
    return status;
}

int CtrlDataManager::getPRSupportedUnits(U8* supportedUnits, U8* isPopulated)
{
    const int status = getPrProperties();
    if (status == 0 && m_prProperties) {
        if (supportedUnits)
            *supportedUnits = m_prProperties->execFreq.supportedUnits;
        if (isPopulated && m_populatedPrProperties)
            *isPopulated = m_populatedPrProperties->execFreq.supportedUnits;
    }
    return status;
}

int CtrlDataManager::getPatrolReadSchedStartTime(char* startTimeStr, U8* isPopulated, U8* isModifiable,
                                                 bool* isMsAfterBoot)
{
    const int status = getPrProperties();
    if (status != 0 || !cacheOf(*this).copies())
        return status;
    const U64 next = m_prProperties->nextExec;
    if (isPopulated)
        *isPopulated = next ? sched::mark(m_populatedPrProperties->nextExec) : 0;
    if (isModifiable)
        *isModifiable = sched::mark(m_modifiablePrProperties->nextExec);
    if (next != 0 && startTimeStr)
        sched::startTimeText(next, startTimeStr, 100, isMsAfterBoot);
    return status;
}

int CtrlDataManager::getPRSchedExcludedLdList(ArrayList<unsigned short>* ldIdListP)
{
    return sched::listOf(getPrProperties(), m_excludedLdMap, ldIdListP);
}

int CtrlDataManager::getPRCurrentPDList(ArrayList<unsigned short>* pdidList)
{
    return sched::listOf(getPrProperties(), m_curPdMap, pdidList);
}

int CtrlDataManager::getPRLastPDList(ArrayList<unsigned short>* pdidList)
{
    return sched::listOf(getPrProperties(), m_lastPdMap, pdidList);
}

int CtrlDataManager::getSSDPatrolReadState(U8* ssdPatrolReadState, bool* isPopulated, bool* isModifiable)
{
    const int status = getZrCtrlProp();
    if (status != 0)
        return status;
    if (ssdPatrolReadState)
        *ssdPatrolReadState = static_cast<U8>(m_zrCtrlProperties_->OnOffProperties.flags.enableSSDPatrolRead());
    if (isPopulated)
        *isPopulated = m_zrPopualtedCtrlProperties_->OnOffProperties.flags.enableSSDPatrolRead() != 0;
    if (isModifiable)
        *isModifiable = m_zrModifiableCtrlProperties_->OnOffProperties.flags.enableSSDPatrolRead() != 0;
    return 0;
}

int CtrlDataManager::setPrMode(U8 mode)
{
    if (getPrProperties() != 0)
        return -1;
    bool enhanced = false;
    isEnhancedSchedulingSupported(&enhanced);
    if (m_prProperties) {
        m_prProperties->opMode = mode;
        auto c = cacheOf(*this);
        if (mode == 0 && !enhanced)
            sched::resetSchedule(c);
        m_ctrlPRPropertiesChanged = true;
    }
    return 0;
}

int CtrlDataManager::setPRSchedExcludedLdList(const ArrayList<unsigned short>* ldIdListP)
{
    const int status = getPrProperties();
    if (status != 0)
        return status;
    return sched::setExclusions(m_excludedLdMap.get(), ldIdListP, m_ctrlPRPropertiesChanged);
}

int CtrlDataManager::setPrExecDelay(U64 execFreq, U8 userUnit, std::string* errMsg)
{
    const int status = getPrProperties();
    if (status != 0)
        return status;
    auto c = cacheOf(*this);
    return sched::setExecDelay(c, execFreq, userUnit, errMsg, errTypeStr);
}

int CtrlDataManager::setPrStartTime(const tm* timeP)
{
    if (getPrProperties() != 0 || !timeP)
        return -1;
    // A time without day and year is no time: nothing changes.
    if (timeP->tm_mday == 0 && timeP->tm_year == 0)
        return 0;
    // A time the local clock cannot convert is refused and changes nothing.
    U64 ms = 0;
    if (!sched::localToMs(timeP, &ms))
        return -1;
    if (m_prProperties)
        m_prProperties->nextExec = ms;
    m_ctrlPRPropertiesChanged = true;
    return 0;
}

int CtrlDataManager::setMaxConcurrentPD(U16 Value)
{
    if (getPrProperties() != 0)
        return -1;
    if (m_prProperties) {
        m_prProperties->maxPD = Value;
        m_ctrlPRPropertiesChanged = true;
    }
    return 0;
}

int CtrlDataManager::setSSDPrStatus(U8 prSSDStat)
{
    int status = getZrCtrlProp();
    if (status == 0)
        status = getPrProperties();
    if (status != 0)
        return status;
    if (!m_zrCtrlProperties_->OnOffProperties.flags.enableSSDPatrolRead())
        return -1;
    if (m_prProperties) {
        m_prProperties->options = prSSDStat;
        m_ctrlPRPropertiesChanged = true;
    }
    return 0;
}

int CtrlDataManager::setPRFactoryDefaults()
{
    const int status = getPrProperties();
    if (status != 0)
        return status;
    auto c = cacheOf(*this);
    sched::copyDefaults(c, &ZR8_PR_PROPERTIES::maxPD, &ZR8_PR_PROPERTIES::options);
    return 0;
}

int CtrlDataManager::setPrProperties()
{
    if (!m_ctrlPRPropertiesChanged)
        return 0;
    if (!m_prProperties || !m_excludedLdMap)
        return -1;
    const int status = static_cast<int>(ZorLIBFacadeZR::getInstance()->setPrProperties(
        static_cast<U32>(getQuellonCtrlId()), m_prProperties.get(), m_excludedLdMap.get()));
    DEBUG_LOG(3, "CtrlDataManager::setPrProperties Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::getPrStatus(ZR8_PR_STATUS* prStat)
{
    if (!prStat)
        return -1;
    ZR8_PR_STATUS* p = prStat;
    return static_cast<int>(ZorLIBFacadeZR::getInstance()->getPrStatus(static_cast<U32>(getQuellonCtrlId()), &p));
}

int CtrlDataManager::getPrState(U8* prState)
{
    ZR8_PR_STATUS st;
    const int status = readStatus(*this, &st);
    if (status == 0 && prState)
        *prState = st.state;
    return status;
}

int CtrlDataManager::getPrNumIteration(U32* numIteration)
{
    ZR8_PR_STATUS st;
    const int status = readStatus(*this, &st);
    if (status == 0 && numIteration)
        *numIteration = st.numIteration;
    return status;
}

int CtrlDataManager::getPrNumPdComplete(U16* numPdComplete)
{
    ZR8_PR_STATUS st;
    const int status = readStatus(*this, &st);
    if (status == 0 && st.state == kPrActive && numPdComplete)
        *numPdComplete = st.numPdDone;
    return status;
}

int CtrlDataManager::startPr() { return control(*this, "startPr", kOpStart, 0); }
int CtrlDataManager::stopPr() { return control(*this, "stopPr", kOpStop, 0); }
int CtrlDataManager::pausePr() { return control(*this, "pausePr", kOpPause, 1); }
int CtrlDataManager::resumePr() { return control(*this, "resumePr", kOpResume, 1); }

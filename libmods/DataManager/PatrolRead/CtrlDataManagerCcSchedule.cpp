// CtrlDataManager: the consistency-check schedule, on the patrol read's
// schedule engine with its own copies and bitmaps. Its differences: the
// reset writes unit 0, one setter takes the mode and the exclusions
// together (mode 255 leaves the mode alone), a failed load is returned by
// every setter, the start time converts every given time and marks the
// change only when it converts, and the status is read once per run.
#include <cstring>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/PatrolRead/ScheduleEngine.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// cacheOf puts these rules into each Cache it builds, which is how the shared engine learns that
// it is working on the consistency check.
const sched::Rules kCcRules = {"consistency check", CLI_CONSISTENCY_CHECK_UNIT_UNSUPPORTED, 0};
// setCcSchedMode stages modes 0 to 254; with 255 it goes straight on to the exclusions.
constexpr U8 kModeUnchanged = 255;

// Bundles the members that make up this schedule for the engine. They are matched by position, and
// several have the same type: swapping two of the property copies or two of the bitmaps would
// still compile, but would mix up their roles.
sched::Cache<ZR8_CC_SCHEDULE_PROPERTIES> cacheOf(CtrlDataManager& m)
{
    return sched::Cache<ZR8_CC_SCHEDULE_PROPERTIES>{m.m_ccProperties,     m.m_populatedCCProperties,
                                                    m.m_modifiableCCProperties, m.m_defaultCCProperties,
                                                    m.m_ccExcludedLdMap,  m.m_ccCurVdMap,
                                                    m.m_ccLastVdMap,      m.m_ctrlCCPropertiesChanged,
                                                    kCcRules};
}

// Value and flags of one frequency field, as U32.
template <typename F>
void freqOut(const F& cur, const F& pop, const F& mod, U32* value, U8* unit, U8* isPopulated, U8* isModifiable,
             U8* isUnitPopulated, U8* isUnitModifiable)
{
    // Every output is optional and a null one is skipped. The value's two marks are as wide as the
    // value itself and go through sched::mark, whereas the unit's marks are copied as they are.
    if (value)
        *value = cur.value;
    if (unit)
        *unit = cur.unit;
    if (isPopulated)
        *isPopulated = sched::mark(pop.value);
    if (isModifiable)
        *isModifiable = sched::mark(mod.value);
    if (isUnitPopulated)
        *isUnitPopulated = pop.unit;
    if (isUnitModifiable)
        *isUnitModifiable = mod.unit;
}

} // namespace

// Loads the schedule copies and bitmaps; the getters and staging setters below call it first and
// give up on a non-zero status. The lambda's parameters must keep this order, as pointers of equal
// type could be exchanged unnoticed.
int CtrlDataManager::getCcScProperties()
{
    auto c = cacheOf(*this);
    const U32 ctrlId = static_cast<U32>(getQuellonCtrlId());
    return sched::load(c, [ctrlId](ZR8_CC_SCHEDULE_PROPERTIES** cur, ZR8_BITMAP** ex, ZR8_BITMAP** run,
                                   ZR8_BITMAP** last, ZR8_CC_SCHEDULE_PROPERTIES** pop,
                                   ZR8_CC_SCHEDULE_PROPERTIES** mod, ZR8_CC_SCHEDULE_PROPERTIES** def) {
        return ZorLIBFacadeZR::getInstance()->getCcProperties(ctrlId, cur, ex, run, last, pop, mod, def);
    });
}

// The status is handed on to fieldOut instead of being tested here. The member pointer selects the
// field, so one engine function serves this getter and getCCMaxVD.
int CtrlDataManager::getCcSchedMode(U8* modeP, U8* isPopulated, U8* isModifiable)
{
    const int status = getCcScProperties();
    return sched::fieldOut(cacheOf(*this), status, &ZR8_CC_SCHEDULE_PROPERTIES::opMode, modeP, isPopulated,
                           isModifiable);
}

int CtrlDataManager::getCCMaxVD(U16* maxVd, U8* isPopulated, U8* isModifiable)
{
    const int status = getCcScProperties();
    return sched::fieldOut(cacheOf(*this), status, &ZR8_CC_SCHEDULE_PROPERTIES::maxLD, maxVd, isPopulated,
                           isModifiable);
}

int CtrlDataManager::getCcSchedExecDelay(U32* delayP, U8* unit, U8* isPopulated, U8* isModifiable,
                                         U8* isUnitPopulated, U8* isUnitModifiable, U32* factoryCcExecDelay)
{
    const int status = getCcScProperties();
    if (status != 0)
        return status;
    // copies() guards the three dereferences that follow. When it is false the outputs stay as the
    // caller set them, although the status is 0.
    if (cacheOf(*this).copies())
        freqOut(m_ccProperties->execFreq, m_populatedCCProperties->execFreq, m_modifiableCCProperties->execFreq, delayP,
                unit, isPopulated, isModifiable, isUnitPopulated, isUnitModifiable);
    // The factory value comes from a separate copy, so it has its own test and can be written even
    // when the block above was skipped.
    if (m_defaultCCProperties && factoryCcExecDelay)
        *factoryCcExecDelay = m_defaultCCProperties->execFreq.value;
    return status;
}

int CtrlDataManager::getCcClearFrequency(U32* clearFreq, U8* unit, U8* isPopulated, U8* isModifiable,
                                         U8* isUnitPopulated, U8* isUnitModifiable)
{
    const int status = getCcScProperties();
    if (status == 0 && cacheOf(*this).copies())
        freqOut(m_ccProperties->clearFreq, m_populatedCCProperties->clearFreq, m_modifiableCCProperties->clearFreq,
                clearFreq, unit, isPopulated, isModifiable, isUnitPopulated, isUnitModifiable);
    return status;
}

int CtrlDataManager::getCcMaxFrequency(U32* maxFreq, U8* unit, U8* isPopulated, U8* isModifiable,
                                       U8* isUnitPopulated, U8* isUnitModifiable)
{
    const int status = getCcScProperties();
    if (status == 0 && cacheOf(*this).copies())
        freqOut(m_ccProperties->maxFreq, m_populatedCCProperties->maxFreq, m_modifiableCCProperties->maxFreq, maxFreq,
                unit, isPopulated, isModifiable, isUnitPopulated, isUnitModifiable);
    return status;
}

// Tests its pointers one by one instead of using copies(), so the units are returned even if the
// populated copy is absent.
int CtrlDataManager::getCCSupportedUnits(U8* supportedUnits, U8* isPopulated)
{
    const int status = getCcScProperties();
    if (status == 0 && m_ccProperties) {
        if (supportedUnits)
            *supportedUnits = m_ccProperties->execFreq.supportedUnits;
        if (isPopulated && m_populatedCCProperties)
            *isPopulated = m_populatedCCProperties->execFreq.supportedUnits;
    }
    return status;
}

int CtrlDataManager::getCcSchedStartTime(char* startTimeStr, U8* isPopulated, U8* isModifiable, bool* isMsAfterBoot)
{
    const int status = getCcScProperties();
    if (status != 0)
        return status;
    const bool copies = cacheOf(*this).copies();
    // 0 stands for no next run, and also for missing copies.
    const U64 next = copies ? m_ccProperties->nextExec : 0;
    if (copies) {
        // With no next run the time is reported as not populated whatever the controller's mark
        // says. The modifiable mark does not depend on a time being set.
        if (isPopulated)
            *isPopulated = next ? sched::mark(m_populatedCCProperties->nextExec) : 0;
        if (isModifiable)
            *isModifiable = sched::mark(m_modifiableCCProperties->nextExec);
    }
    // The text is written only for a populated, non-zero time; otherwise startTimeStr and
    // isMsAfterBoot are left alone, so callers should preset both. startTimeStr must have room for
    // 100 bytes, the size passed here.
    if (m_populatedCCProperties && m_populatedCCProperties->nextExec != 0 && next != 0 && startTimeStr)
        sched::startTimeText(next, startTimeStr, 100, isMsAfterBoot);
    return status;
}

// This getter and the two after it differ only in the bitmap they pass: excluded, current or last
// drives.
int CtrlDataManager::getCcSchedExcludedLdList(ArrayList<unsigned short>* ldIdListP)
{
    return sched::listOf(getCcScProperties(), m_ccExcludedLdMap, ldIdListP);
}

int CtrlDataManager::getCCCurrentVDList(ArrayList<unsigned short>* ldidList)
{
    return sched::listOf(getCcScProperties(), m_ccCurVdMap, ldidList);
}

int CtrlDataManager::getCCLastVDList(ArrayList<unsigned short>* pdidList)
{
    return sched::listOf(getCcScProperties(), m_ccLastVdMap, pdidList);
}

// Stages the mode and the exclusions in memory; setCcScProperties sends them. The checks run
// before the first change, so a failed load, failed controller information or a bad id leaves the
// mode untouched.
int CtrlDataManager::setCcSchedMode(U8 mode, const ArrayList<unsigned short>* ldIdListP)
{
    int status = getCcScProperties();
    if (status == 0)
        status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    // Exclusions first: an id past the bitmap stages nothing at all.
    if (ldIdListP && m_ccExcludedLdMap) {
        // The cast is there to call getCount and get on a const list; this loop only reads. Ids
        // count from 0, so with 64 valid bits 63 passes and 64 is refused.
        ArrayList<unsigned short>& list = const_cast<ArrayList<unsigned short>&>(*ldIdListP);
        for (U16 i = 0; i < list.getCount(); ++i)
            if (list.get(i) >= m_ccExcludedLdMap->numberOfValidBits)
                return -1;
    }
    bool enhanced = false;
    isEnhancedSchedulingSupported(&enhanced);
    // A change to mode 0 also resets the schedule, but only where enhanced scheduling is not
    // reported. `enhanced` starts as false, so the reset applies unless the call above sets it.
    if (mode < kModeUnchanged && m_ccProperties) {
        m_ccProperties->opMode = mode;
        m_ctrlCCPropertiesChanged = true;
        auto c = cacheOf(*this);
        if (mode == 0 && !enhanced)
            sched::resetSchedule(c);
    }
    if (ldIdListP)
        return sched::setExclusions(m_ccExcludedLdMap.get(), ldIdListP, m_ctrlCCPropertiesChanged);
    return 0;
}

// Range and unit checks are left to the engine, which receives errMsg and errTypeStr for its error
// text.
int CtrlDataManager::setCcScExecDelay(U64 execFreq, U8 userUnit, std::string* errMsg)
{
    const int status = getCcScProperties();
    if (status != 0)
        return status;
    auto c = cacheOf(*this);
    return sched::setExecDelay(c, execFreq, userUnit, errMsg, errTypeStr);
}

// Results: -1 for a null or unconvertible time, 0 for a staged time and also for an empty one,
// which stages nothing. The load comes first, so its error wins over a null timeP.
int CtrlDataManager::setCcScStartTime(const tm* timeP)
{
    const int status = getCcScProperties();
    if (status != 0)
        return status;
    if (!timeP)
        return -1;
    // A time without day and year is no time (as for patrol read): without
    // this it would convert to a date in 1899.
    if (timeP->tm_mday == 0 && timeP->tm_year == 0)
        return 0;
    // A time the local clock cannot convert is refused and changes nothing.
    U64 ms = 0;
    if (!sched::localToMs(timeP, &ms))
        return -1;
    // The change flag is set together with the value; without it setCcScProperties would return 0
    // and send nothing.
    if (m_ccProperties) {
        m_ccProperties->nextExec = ms;
        m_ctrlCCPropertiesChanged = true;
    }
    return 0;
}

int CtrlDataManager::setCCMaxVD(U16 maxVd)
{
    const int status = getCcScProperties();
    if (status != 0)
        return status;
    if (m_ccProperties) {
        m_ccProperties->maxLD = maxVd;
        m_ctrlCCPropertiesChanged = true;
    }
    return 0;
}

int CtrlDataManager::setCcScFactoryDefaults()
{
    const int status = getCcScProperties();
    if (status != 0)
        return status;
    auto c = cacheOf(*this);
    // Of the two member pointers only maxLD names a field. The null one needs its cast, since a
    // bare nullptr has no member type from which a template argument could be deduced.
    sched::copyDefaults(c, &ZR8_CC_SCHEDULE_PROPERTIES::maxLD, static_cast<U8 ZR8_CC_SCHEDULE_PROPERTIES::*>(nullptr));
    return 0;
}

int CtrlDataManager::setCcScProperties()
{
    // Nothing staged counts as success, and the controller is not contacted. Otherwise the
    // properties and the exclusion bitmap go out in one call, so both must be there.
    if (!m_ctrlCCPropertiesChanged)
        return 0;
    if (!m_ccProperties || !m_ccExcludedLdMap)
        return -1;
    const int status = static_cast<int>(ZorLIBFacadeZR::getInstance()->setCcProperties(
        static_cast<U32>(getQuellonCtrlId()), m_ccProperties.get(), m_ccExcludedLdMap.get()));
    DEBUG_LOG(3, "CtrlDataManager::setCcScProperties Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::getCcScStatus()
{
    // A status already held is reused, so the three getters below describe the same moment and
    // cost one controller call between them.
    if (m_ccStatus)
        return 0;
    ZR8_CC_SCHEDULE_STATUS* st = m_ccStatus.create();
    const int status =
        static_cast<int>(ZorLIBFacadeZR::getInstance()->getCcStatus(static_cast<U32>(getQuellonCtrlId()), &st));
    // Dropping the record on failure lets the next call try again; kept, it would pass the test
    // above and be taken for a valid status.
    if (status != 0)
        m_ccStatus.reset();
    return status;
}

int CtrlDataManager::getCCScheduledState(U8* ccState)
{
    const int status = getCcScStatus();
    // m_ccStatus may be dereferenced only after status 0, as a failed read leaves it empty. The
    // two getters below follow the same rule.
    if (status == 0 && ccState)
        *ccState = m_ccStatus->state;
    return status;
}

int CtrlDataManager::getCCScheduledNumIteration(U32* ccNumIteration)
{
    const int status = getCcScStatus();
    if (status == 0 && ccNumIteration)
        *ccNumIteration = m_ccStatus->numIteration;
    return status;
}

int CtrlDataManager::getCCScheduledNumLdDone(U16* ccNumLdDone)
{
    const int status = getCcScStatus();
    if (status == 0 && ccNumLdDone)
        *ccNumLdDone = m_ccStatus->numLdDone;
    return status;
}

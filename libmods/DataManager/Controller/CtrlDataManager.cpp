// CtrlDataManager instances and the cached controller records: the table of
// instances by controller, the controller information and properties caches,
// the fresh reads for callers with their own records, the restart.
#include "libmods/DataManager/Controller/CtrlDataManager.h"

#include <cstring>

#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

// Keeps one manager object per controller in a fixed table and serves that controller's records
// through it. Callers reach a manager through getInstance, which also refreshes the library id
// that the reads and the restart then pass to ZorLIBFacade. Two loaders fill the cached records
// and return early while these are present; two others read afresh into the caller's own records.
// Statuses from the facade go back unchanged. The table and its count are static and used here
// without a lock, so calls to getInstance and releaseInstances must not overlap.
CtrlDataManager* CtrlDataManager::m_CtrlDataMgrList[CTRL_DATA_MGR_MAX_INSTANCES];
U8 CtrlDataManager::m_CtrlDataMgrCount = 0;
bool CtrlDataManager::m_initialized = false;

namespace {

// The library controller id the controller's identity holds now (0 without one).
int libraryCtrlId(Controller* ctrl)
{
    // A null controller, a null identity and an identity of another type all end as 0, because
    // dynamic_cast of a null pointer also gives null.
    ControllerId* id = ctrl ? ctrl->getControllerId() : nullptr;
    QuellonCtrlId* q = dynamic_cast<QuellonCtrlId*>(id);
    return q ? static_cast<int>(q->getCtrlId()) : 0;
}

} // namespace

CtrlDataManager::CtrlDataManager(Controller* ctrl) : CLIHelper(), controllerPtr_(ctrl), m_QuellonCtrlId(0) {}

CtrlDataManager::~CtrlDataManager() {}

CtrlDataManager* CtrlDataManager::getInstance(Controller* controllerPtr)
{
    // Runs ahead of the null check, so even a call with a null controller prepares the table.
    if (!m_initialized) {
        for (U8 i = 0; i < CTRL_DATA_MGR_MAX_INSTANCES; ++i)
            m_CtrlDataMgrList[i] = nullptr;
        m_CtrlDataMgrCount = 0;
        m_initialized = true;
    }
    if (!controllerPtr)
        return nullptr;
    // Slots fill from 0 without gaps, so the count bounds the search. The match is by controller
    // address, not by id.
    for (U8 i = 0; i < m_CtrlDataMgrCount; ++i) {
        CtrlDataManager* mgr = m_CtrlDataMgrList[i];
        if (mgr && mgr->getController() == controllerPtr) {
            // The id is refreshed on a hit too, so a manager kept from earlier follows a changed
            // controller identity.
            mgr->m_QuellonCtrlId = libraryCtrlId(controllerPtr);
            DEBUG_LOG(4, "CtrlDataManager getInstance - returning the instance of slot %u", i);
            return mgr;
        }
    }
    // With 64 slots, the 64th controller takes slot 63 and raises the count to 64; the next new
    // one gets null, while known controllers are still found above.
    if (m_CtrlDataMgrCount >= CTRL_DATA_MGR_MAX_INSTANCES) {
        DEBUG_LOG(1, "CtrlDataManager getInstance - no free slot for another controller");
        return nullptr;
    }
    CtrlDataManager* mgr = new CtrlDataManager(controllerPtr);
    mgr->m_QuellonCtrlId = libraryCtrlId(controllerPtr);
    m_CtrlDataMgrList[m_CtrlDataMgrCount] = mgr;
    DEBUG_LOG(4, "CtrlDataManager getInstance - created the instance of slot %u", m_CtrlDataMgrCount);
    ++m_CtrlDataMgrCount;
    return mgr;
}

// Pointers handed out earlier dangle after this. The initialized flag stays set, and with the
// count at 0 the next getInstance starts again at slot 0.
void CtrlDataManager::releaseInstances()
{
    if (!m_initialized)
        return;
    for (U8 i = 0; i < m_CtrlDataMgrCount; ++i) {
        delete m_CtrlDataMgrList[i];
        m_CtrlDataMgrList[i] = nullptr;
    }
    m_CtrlDataMgrCount = 0;
}

int CtrlDataManager::getZrCtrlInfo(bool forceFlag)
{
    DEBUG_LOG(3, "CtrlDataManager getZrCtrlInfo - Entering\n");
    // Two records stand for a completed load, since a failed one resets both and the next call
    // therefore reads again.
    if (m_zrStaticCtrlInfo_ && m_zrDynamicCtrlInfo_ && !forceFlag) {
        DEBUG_LOG(3, "CtrlDataManager getZrCtrlInfo - returning the cached controller information");
        return 0;
    }
    // The old records are given up before the read, so a forced read that fails leaves nothing
    // cached rather than the earlier values.
    m_zrCtrlReceptacleInfoArray_.reset();
    m_zrStaticCtrlInfo_.create();
    m_zrDynamicCtrlInfo_.create();
    m_zrOemCtrlInfo_.create();
    m_zrPopulatedStaticCtrlInfo_.create();
    m_zrPopulatedDynamicCtrlInfo_.create();

    ZR8_CTRL_STATIC_INFO* st = m_zrStaticCtrlInfo_.get();
    ZR8_CTRL_DYNAMIC_INFO* dyn = m_zrDynamicCtrlInfo_.get();
    // Starts null because the receptacle array comes back from the call, whereas the other five
    // records are supplied by this method.
    ZR8_CTRL_RECEPTACLE_INFO_ARRAY* rec = nullptr;
    ZR8_CTRL_OEM_INFO* oem = m_zrOemCtrlInfo_.get();
    ZR8_CTRL_STATIC_INFO* popSt = m_zrPopulatedStaticCtrlInfo_.get();
    ZR8_CTRL_DYNAMIC_INFO* popDyn = m_zrPopulatedDynamicCtrlInfo_.get();
    const int status = static_cast<int>(ZorLIBFacade::getInstance()->getControllerInfo(
        static_cast<U32>(getQuellonCtrlId()), &st, &dyn, &rec, &oem, &popSt, &popDyn));
    // Taken over before the status is tested, so an array delivered along with a failure is owned
    // and dropped by the reset below.
    m_zrCtrlReceptacleInfoArray_.adopt(rec);
    if (status != 0) {
        m_zrStaticCtrlInfo_.reset();
        m_zrDynamicCtrlInfo_.reset();
        m_zrOemCtrlInfo_.reset();
        m_zrPopulatedStaticCtrlInfo_.reset();
        m_zrPopulatedDynamicCtrlInfo_.reset();
        m_zrCtrlReceptacleInfoArray_.reset();
        DEBUG_LOG(3, "CtrlDataManager getZrCtrlInfo - failed to read the controller information");
    }
    DEBUG_LOG(3, "CtrlDataManager getZrCtrlInfo - Exiting with retCode:%d\n", status);
    return status;
}

int CtrlDataManager::getZrCtrlProp()
{
    DEBUG_LOG(3, "CtrlDataManager getZrCtrlProp - Entering");
    // All four copies must be present, and there is no force option, so edits staged in the
    // current copy are not overwritten by a later call.
    if (m_zrCtrlProperties_ && m_zrPopualtedCtrlProperties_ && m_zrModifiableCtrlProperties_ &&
        m_zrFactoryDefaultProperties_) {
        DEBUG_LOG(3, "CtrlDataManager getZrCtrlProp - returning the cached controller properties");
        return 0;
    }
    ZR8_CTRL_PROPERTIES* cur = m_zrCtrlProperties_.create();
    ZR8_CTRL_PROPERTIES* pop = m_zrPopualtedCtrlProperties_.create();
    ZR8_CTRL_PROPERTIES* mod = m_zrModifiableCtrlProperties_.create();
    ZR8_CTRL_PROPERTIES* def = m_zrFactoryDefaultProperties_.create();
    const int status = static_cast<int>(ZorLIBFacade::getInstance()->getCtrlProperties(
        static_cast<U32>(getQuellonCtrlId()), &cur, &pop, &mod, &def));
    if (status != 0) {
        m_zrCtrlProperties_.reset();
        m_zrPopualtedCtrlProperties_.reset();
        m_zrModifiableCtrlProperties_.reset();
        m_zrFactoryDefaultProperties_.reset();
        // The fallback copy goes as well, so it cannot outlive the properties it belongs to.
        m_zrLastGoodCtrlProperties_.reset();
        DEBUG_LOG(3, "CtrlDataManager getZrCtrlProp - failed to read the controller properties");
    } else {
        // Setters edit the current copy in place, so this separate snapshot preserves the values
        // as loaded for restoring after a refused write.
        std::memcpy(m_zrLastGoodCtrlProperties_.create(), cur, sizeof(ZR8_CTRL_PROPERTIES));
    }
    DEBUG_LOG(3, "CtrlDataManager getZrCtrlProp - Exiting with retCode:%d", status);
    return status;
}

int CtrlDataManager::getCtrlInfo(ZR8_CTRL_STATIC_INFO* ctrlStat, ZR8_CTRL_DYNAMIC_INFO* ctrlDyn,
                                 ZR8_CTRL_STATIC_INFO* populatedStaticCtrlInfo,
                                 ZR8_CTRL_DYNAMIC_INFO* populatedDynamicCtrlInfo)
{
    DEBUG_LOG(3, "CtrlDataManager getCtrlInfo - Entering");
    if (!ctrlStat || !ctrlDyn || !populatedStaticCtrlInfo || !populatedDynamicCtrlInfo) {
        DEBUG_LOG(3, "CtrlDataManager getCtrlInfo - Exiting with retCode:%d", -1);
        return -1;
    }
    // The facade call also takes an OEM record, which this method's callers do not ask for; the
    // scratch one is discarded on return.
    OwnedRecord<ZR8_CTRL_OEM_INFO> scratchOem;
    ZR8_CTRL_OEM_INFO* oem = scratchOem.create();
    ZR8_CTRL_RECEPTACLE_INFO_ARRAY* rec = nullptr;
    // Comes after the argument check, so a call refused with -1 leaves the held receptacle array
    // in place.
    m_zrCtrlReceptacleInfoArray_.reset();
    const int status = static_cast<int>(ZorLIBFacade::getInstance()->getControllerInfo(
        static_cast<U32>(getQuellonCtrlId()), &ctrlStat, &ctrlDyn, &rec, &oem, &populatedStaticCtrlInfo,
        &populatedDynamicCtrlInfo));
    // Exactly one side owns the array: the member after a success, or the explicit release below
    // when a failed read still delivered one.
    m_zrCtrlReceptacleInfoArray_.adopt(status == 0 ? rec : nullptr);
    if (status != 0 && rec)
        ZorLIBFacade::releaseAnswer(rec);
    DEBUG_LOG(3, "CtrlDataManager getCtrlInfo - Exiting with retCode:%d", status);
    return status;
}

int CtrlDataManager::getCtrlProp(ZR8_CTRL_PROPERTIES* ctrlProp, ZR8_CTRL_PROPERTIES* ctrlPopProp,
                                 ZR8_CTRL_PROPERTIES* ctrlModProp)
{
    DEBUG_LOG(3, "CtrlDataManager getCtrlProp - Entering");
    if (!ctrlProp || !ctrlPopProp || !ctrlModProp) {
        DEBUG_LOG(3, "CtrlDataManager getCtrlProp - Exiting with retCode:%d", -1);
        return -1;
    }
    // Receives the factory defaults that the call returns but the caller did not request. The
    // cached current copy and any staged edits stay as they were.
    OwnedRecord<ZR8_CTRL_PROPERTIES> scratchDefault;
    ZR8_CTRL_PROPERTIES* def = scratchDefault.create();
    const int status = static_cast<int>(ZorLIBFacade::getInstance()->getCtrlProperties(
        static_cast<U32>(getQuellonCtrlId()), &ctrlProp, &ctrlPopProp, &ctrlModProp, &def));
    DEBUG_LOG(3, "CtrlDataManager getCtrlProp - Exiting with retCode:%d", status);
    return status;
}

// Records cached before the restart keep being served afterwards; getZrCtrlInfo with forceFlag set
// reads the controller information anew.
int CtrlDataManager::issueCtrlRestart()
{
    DEBUG_LOG(3, "CtrlDataManager issueCtrlRestart - Entering");
    const int status = ZorLIBFacade::getInstance()->issueCtrlRestart(static_cast<U32>(getQuellonCtrlId()));
    DEBUG_LOG(3, "CtrlDataManager issueCtrlRestart - Exiting with retCode:%d", status);
    return status;
}

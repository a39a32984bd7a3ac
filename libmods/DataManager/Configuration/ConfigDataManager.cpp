// The configuration data manager's instances, accessors, flags and release.
#include "libmods/DataManager/Configuration/ConfigDataManager.h"

#include <algorithm>

#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/DataStore/VdIdZfi.h"
#include "libmods/DataManager/InstanceTable.h"
#include "libmods/DataManager/RaidElem/RaidElementFactory.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

InstanceTable<ConfigDataManager>& instances()
{
    static InstanceTable<ConfigDataManager> all;
    return all;
}

// Registers `list` once in `owned` (null is skipped).
template <class L>
void own(std::vector<L*>& owned, L* list)
{
    if (list && std::find(owned.begin(), owned.end(), list) == owned.end())
        owned.push_back(list);
}

template <class L>
void deleteAll(std::vector<L*>& owned)
{
    for (L* l : owned)
        delete l;
    owned.clear();
}

}  // namespace

ConfigDataManager::ConfigDataManager(Controller* controller) : controllerPtr_(controller) {}

ConfigDataManager* ConfigDataManager::getInstance(Controller* controller)
{
    initManager();
    return instances().get(
        controller, [controller] { return new ConfigDataManager(controller); },
        [](ConfigDataManager& m) { m.refreshIdentity(); });
}

void ConfigDataManager::refreshIdentity()
{
    QuellonCtrlId* q = controllerPtr_ ? dynamic_cast<QuellonCtrlId*>(controllerPtr_->getControllerId()) : nullptr;
    if (!q)
        return;
    m_QuellonCtrlId = static_cast<int>(q->getCtrlId());
    m_ctrlPersonality = q->getCtrlMode();
}

void ConfigDataManager::release(Controller* controller)
{
    instances().erase(controller);
}

size_t ConfigDataManager::instanceCount()
{
    return instances().size();
}

void ConfigDataManager::freeList()
{
    instances().clear();
}

ConfigDataManager::~ConfigDataManager()
{
    // The elements go first (drives, drive groups, arrays, virtual drives
    // with their spans, spares), then the containers that listed them, then
    // the records the elements pointed into.
    DEBUG_LOG(4, "ConfigDataManager::freeList - Deleting PD List");
    DEBUG_LOG(4, "ConfigDataManager::freeList - Deleting DG List");
    DEBUG_LOG(4, "ConfigDataManager::freeList - Deleting Array List");
    DEBUG_LOG(4, "ConfigDataManager::freeList - Deleting VD List");
    freeRaidElementGraph(elements_);
    deleteAll(pdLists_);
    deleteAll(dgLists_);
    deleteAll(arrayLists_);
    deleteAll(vdLists_);
    deleteAll(spareLists_);
    for (void* r : records_)
        ZorLIBFacade::releaseAnswer(r);
    records_.clear();
}

void ConfigDataManager::attach(ZR8_SPAN_ARRAY* spans, RaidElementGraph* graph)
{
    attached_ = graph;
    places_ = DrivePlaces();
    m_spanInfoPtr = spans;
    m_pdListPtr_ = graph ? graph->pds : nullptr;
    m_dgListPtr_ = graph ? graph->dgs : nullptr;
    m_arrayListPtr_ = graph ? graph->arrays : nullptr;
    m_vdListPtr_ = graph ? graph->vds : nullptr;
    m_gHsListPtr_ = graph ? graph->spares : nullptr;
}

// ---------------------------------------------------------------- lists

bool ConfigDataManager::isAttached(const void* list) const
{
    return attached_ && list &&
           (list == attached_->pds || list == attached_->dgs || list == attached_->arrays || list == attached_->vds ||
            list == attached_->spares);
}

int ConfigDataManager::setPdList(PdList* list)
{
    if (!isAttached(list))
        own(pdLists_, list);
    m_pdListPtr_ = list;
    return 0;
}

int ConfigDataManager::setDgList(DgList* list)
{
    if (!isAttached(list))
        own(dgLists_, list);
    m_dgListPtr_ = list;
    places_ = DrivePlaces();
    return 0;
}

int ConfigDataManager::setArrayList(ReArrayList* list)
{
    if (!isAttached(list))
        own(arrayLists_, list);
    m_arrayListPtr_ = list;
    return 0;
}

int ConfigDataManager::setVdList(VdList* list)
{
    if (!isAttached(list))
        own(vdLists_, list);
    m_vdListPtr_ = list;
    return 0;
}

int ConfigDataManager::setGhsList(SpareList* list)
{
    if (!isAttached(list))
        own(spareLists_, list);
    m_gHsListPtr_ = list;
    return 0;
}

int ConfigDataManager::addToVdList(VirtualDisk* vd)
{
    if (!m_vdListPtr_) {
        m_vdListPtr_ = new VdList(4);
        own(vdLists_, m_vdListPtr_);
    }
    m_vdListPtr_->add(vd);
    return 0;
}

int ConfigDataManager::addToArrayList(Array* array)
{
    if (!m_arrayListPtr_) {
        m_arrayListPtr_ = new ReArrayList(4);
        own(arrayLists_, m_arrayListPtr_);
    }
    m_arrayListPtr_->add(array);
    return 0;
}

void ConfigDataManager::initLists(bool initDriveLists, bool initConfigLists)
{
    // The containers stay registered (a caller may still hold one); they go
    // with the manager.
    if (initDriveLists)
        m_pdListPtr_ = nullptr;
    if (initConfigLists) {
        places_ = DrivePlaces();
        m_dgListPtr_ = nullptr;
        m_arrayListPtr_ = nullptr;
        m_vdListPtr_ = nullptr;
        m_gHsListPtr_ = nullptr;
    }
}

// ---------------------------------------------------------------- records

void ConfigDataManager::keepRecord(void* record)
{
    if (record && std::find(records_.begin(), records_.end(), record) == records_.end())
        records_.push_back(record);
}

#define QV_CFG_RECORD_SETTER(NAME, TYPE, MEMBER) \
    int ConfigDataManager::NAME(TYPE* p)         \
    {                                            \
        keepRecord(p);                           \
        MEMBER = p;                              \
        return 0;                                \
    }
QV_CFG_RECORD_SETTER(setArrayInfo, ZR8_ZRARRAY_ARRAY, m_arrayInfoPtr)
QV_CFG_RECORD_SETTER(setArrayPdMapInfo, ZR8_ZRARRAY_PD_MAP_ARRAY, m_arrayPdMapInfoPtr)
QV_CFG_RECORD_SETTER(setLdInfo, ZR8_LD_INFO_ARRAY, m_ldInfoPtr)
QV_CFG_RECORD_SETTER(setLdPropInfo, ZR8_LD_PROPERTIES_ARRAY, m_ldPropInfoPtr)
QV_CFG_RECORD_SETTER(setLdParamInfo, ZR8_LD_PARAMETERS_ARRAY, m_ldParamInfoPtr)
QV_CFG_RECORD_SETTER(setSpanInfo, ZR8_SPAN_ARRAY, m_spanInfoPtr)
QV_CFG_RECORD_SETTER(setSpareInfo, ZR8_SPARE_ARRAY, m_spareInfoPtr)
QV_CFG_RECORD_SETTER(setSpareArrayInfo, ZR8_SPARE_ZRARRAY_MAP_ARRAY, m_spareArrayMapInfoPtr)
QV_CFG_RECORD_SETTER(setPDAUArrayMapInfo, ZR8_ZRARRAY_PD_AU_MAP_ARRAY, m_pdAUArrayMapInfoPtr)
QV_CFG_RECORD_SETTER(setSpareAUArrayMapInfo, ZR8_SPARE_AU_ZRARRAY_MAP_ARRAY, m_spareAUArrayMapInfoPtr)
QV_CFG_RECORD_SETTER(setLdVpdArrayInfo, ZR8_GENERIC_DATA_ARRAY, m_ldVpdInfoArrayInfoPtr)
QV_CFG_RECORD_SETTER(setNonImportableDriveBufferBitmap, ZR8_BITMAP_BUFFER, m_nonImportableDriveBitmapBuffer)
#undef QV_CFG_RECORD_SETTER

// ---------------------------------------------------------------- flags

bool ConfigDataManager::getisConfigAlreadyUpdated() const
{
    DEBUG_LOG(4, "ConfigDataManager::getisConfigAlreadyUpdated - m_isConfigUpdated:%d", m_isConfigUpdated ? 1 : 0);
    return m_isConfigUpdated;
}

void ConfigDataManager::setisConfigAlreadyUpdated(bool value)
{
    DEBUG_LOG(4, "ConfigDataManager::setisConfigAlreadyUpdated - Before updation m_isConfigUpdated:%d",
              m_isConfigUpdated ? 1 : 0);
    m_isConfigUpdated = value;
    DEBUG_LOG(4, "ConfigDataManager::setisConfigAlreadyUpdated - After updation m_isConfigUpdated:%d",
              m_isConfigUpdated ? 1 : 0);
}

bool ConfigDataManager::getisDriveAlreadyUpdated() const
{
    DEBUG_LOG(4, "ConfigDataManager::getisDriveAlreadyUpdated - m_isDriveUpdated:%d", m_isDriveUpdated ? 1 : 0);
    return m_isDriveUpdated;
}

void ConfigDataManager::setisDriveAlreadyUpdated(bool value)
{
    DEBUG_LOG(4, "ConfigDataManager::setisDriveAlreadyUpdated - Before updation m_isDriveUpdated:%d",
              m_isDriveUpdated ? 1 : 0);
    m_isDriveUpdated = value;
    DEBUG_LOG(4, "ConfigDataManager::setisDriveAlreadyUpdated - After updation m_isDriveUpdated:%d",
              m_isDriveUpdated ? 1 : 0);
}

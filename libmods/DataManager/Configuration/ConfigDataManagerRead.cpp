// Making the configuration data manager's model current: the drive stage
// (from the enclosures' slot maps, or drive by drive from the drive list)
// and the configuration stage (the eleven configuration records).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/DataStore/PdIdZfi.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ZrEnclosure.h"
#include "wire/ZrStatus.h"

namespace {

// Enclosure states of the enclosure record.
constexpr U8 kEnclStateUnknown = 0;
constexpr U8 kEnclStateFaulty = 2;

bool isFaulty(const ZR8_ENCL_INFO& e)
{
    return e.enclState == kEnclStateFaulty || (e.enclState == kEnclStateUnknown && e.isFault != 0);
}

// The enclosure and slot the slot map gives drive `pid` (both left as they
// are when no entry names it).
void slotOfDrive(const ZrArrayView& slotMap, U16 pid, U16* encl, U16* slot)
{
    for (U32 i = 0; i < slotMap.count(); ++i) {
        ZR8_ENCL_SLOT_MAP m;
        slotMap.read(i, m);
        if (m.pdPersistentId == pid) {
            *encl = m.enclPersistentId;
            *slot = m.slot;
            return;
        }
    }
}

}  // namespace

bool ConfigDataManager::addDrive(PdList* list, U16 enclId, U16 slot, U16 pid)
{
    PhysicalDevice* pd = createPd(new PdIdZfi(enclId, slot, pid, enclId));
    if (!pd)
        return false;
    list->add(pd);
    return true;
}

int ConfigDataManager::readDrives(bool reloadEnclosures)
{
    const U32 ctrlId = static_cast<U32>(m_QuellonCtrlId);
    // The enclosure records the drive data manager keeps for the run.
    DriveDataManager* ddm = DriveDataManager::getInstance(controllerPtr_);
    if (!ddm)
        return -1;
    if (reloadEnclosures)
        ddm->reloadEnclosureInfo();
    int status = ddm->getEnclosureInfo();
    if (status != 0)
        return status;

    // The enclosures before the first faulty one whose drives are listed: a
    // secondary path of a multipath enclosure is left out.
    std::vector<U16> listed;
    bool faulty = false;
    ZrArrayView ev = recordView(ddm->enclInfo());
    for (U32 i = 0; i < ev.count() && !faulty; ++i) {
        ZR8_ENCL_INFO e;
        ev.read(i, e);
        if (isFaulty(e)) {
            faulty = true;
            break;
        }
        bool displayable = true;
        std::string partners = "-";
        ddm->checkEnclPartnerPersistentIdTable(e.enclPersistentId, &displayable, partners);
        if (displayable)
            listed.push_back(e.enclPersistentId);
    }

    PdList* list = nullptr;
    const ZR8_ENCL_SLOT_MAP_ARRAY* slotMap = ddm->enclSlotMap();
    ZrArrayView sv = recordView(slotMap);
    if (!faulty && slotMap && sv.header().info.status() == ZR8_API_BUFFER_STATUS_SUCCESS) {
        // Slot-map road.
        if (sv.count())
            list = new PdList(static_cast<U16>(sv.count()));
        for (U32 i = 0; i < sv.count(); ++i) {
            ZR8_ENCL_SLOT_MAP m;
            sv.read(i, m);
            if (m.pdPersistentId == 0xFFFF ||
                std::find(listed.begin(), listed.end(), m.enclPersistentId) == listed.end())
                continue;
            if (!addDrive(list, m.enclPersistentId, m.slot, m.pdPersistentId)) {
                delete list;
                return -1;
            }
        }
    } else {
        // Drive-list road: every drive the firmware lists, read one by one.
        DCMD_MBOX q;
        std::memset(&q, 0, sizeof q);
        q.b[0] = ZR8_QUERY_TYPE_DRIVE_LIST;
        ZR8_BITMAP* bm = nullptr;
        status = static_cast<int>(ZorLIBFacade::getInstance()->getQueryList(ctrlId, q, &bm));
        if (status != 0 || !bm) {
            ZorLIBFacade::releaseAnswer(bm);
            return status != 0 ? status : -1;
        }
        std::vector<U16> ids;
        const U32 words = recordBitmapWords(bm);
        const U8* bytes = reinterpret_cast<const U8*>(bm->w);
        for (U32 b = 0; b < words * 4; ++b) {
            for (U32 bit = 0; bit < 8; ++bit) {
                const U32 n = b * 8 + bit;
                if ((bytes[b] & (1u << bit)) && n < bm->numberOfValidBits)
                    ids.push_back(static_cast<U16>(n));
            }
        }
        ZorLIBFacade::releaseAnswer(bm);
        if (!ids.empty())
            list = new PdList(static_cast<U16>(ids.size()));
        for (U16 id : ids) {
            DCMD_MBOX dm;
            std::memset(&dm, 0, sizeof dm);
            dm.s[0] = id;
            // The static record goes into a buffer of ours; the adapter
            // allocates the path array.
            ZR8_PD_STATIC_INFO staticInfo;
            std::memset(&staticInfo, 0, sizeof staticInfo);
            ZR8_PD_STATIC_INFO* info = &staticInfo;
            ZR8_PD_PATH_INFO_ARRAY* paths = nullptr;
            const U32 ds = ZorLIBFacade::getInstance()->getDriveInfo(ctrlId, dm, &info, nullptr, nullptr, nullptr,
                                                                      &paths, nullptr, nullptr, nullptr);
            if (ds != 0 || !paths) {
                if (ds == 0)
                    DEBUG_LOG(1, "ConfigDataManager::updateConfig - pdStaticInfo OR pdPathInfoArray is NULL");
                ZorLIBFacade::releaseAnswer(paths);
                if (ds == ZR8_DCMD_STAT_DEVICE_NOT_FOUND)
                    continue;  // gone since the list was read
                // A drive the firmware lists but whose information could not
                // be read stays in the list, where the slot map places it, so
                // that the commands that read it fail naming it instead of
                // answering without it.
                U16 mappedEncl = 0xFFFF, mappedSlot = 0xFFFF;
                slotOfDrive(sv, id, &mappedEncl, &mappedSlot);
                if (!addDrive(list, mappedEncl, mappedSlot, id)) {
                    delete list;
                    return -1;
                }
                continue;
            }
            U16 encl = 0xFFFF;
            ZrArrayView pv = recordView(paths);
            for (U32 p = 0; p < pv.count() && encl == 0xFFFF; ++p) {
                ZR8_PD_PATH_INFO path;
                pv.read(p, path);
                if (path.isPathInfoValid() == 1 && path.isPrimaryPath() == 1 && path.enclPersistentId != 0xFFFF)
                    encl = path.enclPersistentId;
            }
            const U16 slot = staticInfo.slotNumber;
            ZorLIBFacade::releaseAnswer(paths);
            if (!addDrive(list, encl, slot, id)) {
                delete list;
                return -1;
            }
        }
    }
    if (list) {
        setPdList(list);
        m_isDriveUpdated = true;
    }
    return 0;
}

int ConfigDataManager::readConfiguration()
{
    ZR8_ZRARRAY_ARRAY* arrays = nullptr;
    ZR8_ZRARRAY_PD_MAP_ARRAY* map = nullptr;
    ZR8_LD_INFO_ARRAY* info = nullptr;
    ZR8_LD_PROPERTIES_ARRAY* props = nullptr;
    ZR8_LD_PARAMETERS_ARRAY* params = nullptr;
    ZR8_SPAN_ARRAY* spans = nullptr;
    ZR8_SPARE_ARRAY* spares = nullptr;
    ZR8_SPARE_ZRARRAY_MAP_ARRAY* spareMap = nullptr;
    ZR8_ZRARRAY_PD_AU_MAP_ARRAY* pdAu = nullptr;
    ZR8_SPARE_AU_ZRARRAY_MAP_ARRAY* spareAu = nullptr;
    ZR8_GENERIC_DATA_ARRAY* vpd = nullptr;
    const int status = static_cast<int>(ZorLIBFacadeZR::getInstance()->getConfigInfo(
        static_cast<U32>(m_QuellonCtrlId), &arrays, &map, &info, &props, &params, &spans, &spares, &spareMap, &pdAu,
        &spareAu, &vpd, nullptr, false));
    if (status != 0)
        return status;
    return saveConfig(controllerPtr_, arrays, map, info, props, params, spans, spares, spareMap, pdAu, spareAu, vpd,
                      nullptr, false);
}

int ConfigDataManager::updateConfig(Controller* controller, bool updateConfig, bool updateDrives, bool updateAll,
                                    bool forceUpdateDrives, bool forceUpdateConfig)
{
    ConfigDataManager* m = getInstance(controller);
    if (!m)
        return -1;
    if (forceUpdateDrives || forceUpdateConfig) {
        m->initLists(forceUpdateDrives, forceUpdateConfig);
        if (forceUpdateDrives)
            m->m_isDriveUpdated = false;
        if (forceUpdateConfig)
            m->m_isConfigUpdated = false;
    }
    // Each stage runs when it is asked for and its own list is not current
    // (a drive-only read leaves the configuration to be read when asked).
    int status = 0;
    const bool wantDrives = updateDrives || updateAll || forceUpdateDrives;
    if (wantDrives && !m->m_isDriveUpdated) {
        status = m->readDrives(forceUpdateDrives);
        if (status != 0)
            return status;
    }
    const bool wantConfig = updateConfig || updateAll || forceUpdateConfig;
    if (m->m_ctrlPersonality == 2 && wantConfig && !m->m_isConfigUpdated)
        status = m->readConfiguration();
    return status;
}

int ConfigDataManager::readConfig()
{
    updateConfig(controllerPtr_);
    return 0;
}

// CtrlDataManager: the drives and virtual drives mapped to each PCI function
// of the controller, their show and their change. Entries the firmware keeps
// for management only are never shown and never unmapped.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ArrayWalk.h"

namespace {

constexpr U16 kNoDrive = 0xFFFF;
constexpr size_t kSummaryBytes = 5000;

const char* word(const char* w, const char* fallback) { return w && *w ? w : fallback; }
const char* pdWord() { return gResStr ? word(gResStr->STR_PD_OBJ, "PD") : "PD"; }
const char* vdWord() { return gResStr ? word(gResStr->STR_VD_OBJ, "VD") : "VD"; }

template <typename A>
ZrArrayView viewOf(const A* arr)
{
    if (!arr)
        return ZrArrayView(nullptr, 0);
    return recordView(arr);
}

// Makes the configuration current without forcing a read; false on failure.
bool configRead(Controller* ctrl)
{
    return ConfigDataManager::getInstance(ctrl) &&
           ConfigDataManager::updateConfig(ctrl) == 0;
}

// The map and reference answers of function funcID, read by `read` into
// the owned records, then the configuration of ctrl. False when the caller
// is done, with *status its answer: the read's status, 0 without a map, -1
// when the configuration cannot be read.
template <typename Map, typename Refs>
bool readFuncMap(U32 ctrlId, U32 (ZorLIBFacade::*read)(U32, U8, Map**, Refs**), U8 funcID, Controller* ctrl,
                 OwnedRecord<Map>& ownMap, OwnedRecord<Refs>& ownRefs, int* status)
{
    Map* map = nullptr;
    Refs* refs = nullptr;
    *status = static_cast<int>((ZorLIBFacade::getInstance()->*read)(ctrlId, funcID, &map, &refs));
    ownMap.adopt(map);
    ownRefs.adopt(refs);
    if (*status != 0 || !ownMap)
        return false;
    if (!configRead(ctrl)) {
        *status = -1;
        return false;
    }
    return true;
}

// The "EID:Slt" text and state of the drive with that device id; false when
// the model has no such drive.
bool driveText(Controller* ctrl, U16 deviceId, std::string& eidSlt, std::string& state)
{
    if (deviceId == kNoDrive) {
        eidSlt = "-:-";
        state.clear();
        return true;
    }
    ConfigDataManager* cdm = ConfigDataManager::getInstance(ctrl);
    PhysicalDevice* pd = cdm ? cdm->searchPd(deviceId, 0xFFFF) : nullptr;
    if (!pd)
        return false;
    U16 encl = 0, slot = 0, fwState = 0;
    pd->getEnclDeviceId(&encl);
    pd->getSlotNumber(&slot);
    pd->getFwState(&fwState);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%d", encl, slot);
    eidSlt = buf;
    bool host = false;
    state = pd->getDriveState(fwState, true, &host);
    return true;
}

// The state text of a virtual drive's state code.
std::string vdStateText(U8 code)
{
    static const char* const kStates[] = {"OfLn", "Pdgd", "Dgrd", "Optl"};
    return code < 4 ? kStates[code] : "Unknown";
}

// The virtual drive of that display id in the configuration, or null.
VirtualDisk* findVd(Controller* ctrl, U16 id)
{
    ConfigDataManager* cdm = ConfigDataManager::getInstance(ctrl);
    VdList* list = cdm ? cdm->getVdList() : nullptr;
    if (!list)
        return nullptr;
    for (U16 i = 0; i < list->getCount(); ++i) {
        VirtualDisk* vd = (*list)[i];
        VdId* vid = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
        if (vid && vid->getDisplayId() == id)
            return vd;
    }
    return nullptr;
}

// A summary text that never grows past its limit: an entry that does not
// fit is left out.
class Summary {
public:
    explicit Summary(std::string prefix) : prefix_(std::move(prefix)) {}
    void add(const std::string& entry)
    {
        const std::string piece = (text_.empty() ? prefix_ : std::string(", ")) + entry;
        if (text_.size() + piece.size() <= kSummaryBytes)
            text_ += piece;
    }
    const std::string& text() const { return text_; }

private:
    std::string prefix_;
    std::string text_;
};

// A drive request list of 16-byte references.
OwnedRecord<ZR8_PD_AU_REF_ARRAY> pdRequest(const std::vector<ZR8_PD_AU_REF>& refs)
{
    OwnedRecord<ZR8_PD_AU_REF_ARRAY> arr;
    ZR8_PD_AU_REF_ARRAY* a = arr.create(refs.size() * sizeof(ZR8_PD_AU_REF) + ZR8_ARRAY_HEADER_BYTES);
    a->arrayHeader.availableNumberOfElements = static_cast<U16>(refs.size());
    a->arrayHeader.numberOfArrayElements = static_cast<U16>(refs.size());
    a->arrayHeader.sizeOfEachElementInBytes = sizeof(ZR8_PD_AU_REF);
    if (!refs.empty())
        std::memcpy(reinterpret_cast<U8*>(a) + ZR8_ARRAY_HEADER_BYTES, refs.data(), refs.size() * sizeof(ZR8_PD_AU_REF));
    return arr;
}

// A virtual-drive request list of 4-byte references.
OwnedRecord<ZR8_REF_ARRAY> ldRequest(const std::vector<ZR8_REF>& refs)
{
    OwnedRecord<ZR8_REF_ARRAY> arr;
    ZR8_REF_ARRAY* a = arr.create((refs.size() + 2) * sizeof(ZR8_REF));
    a->arrayHeader.availableNumberOfElements = static_cast<U16>(refs.size());
    a->arrayHeader.numberOfArrayElements = static_cast<U16>(refs.size());
    a->arrayHeader.sizeOfEachElementInBytes = sizeof(ZR8_REF);
    if (!refs.empty())
        std::memcpy(a->refArray, refs.data(), refs.size() * sizeof(ZR8_REF));
    return arr;
}

} // namespace

int CtrlDataManager::getCtrlFunctionPdMap(U8 funcID, json::Array& funcMap, bool fillRefMap, json::Array& funcRefMap,
                                          bool* funcMapFound)
{
    OwnedRecord<ZR8_CTRL_FUNC_PD_AU_MAP_ARRAY> ownMap;
    OwnedRecord<ZR8_PD_AU_REF_ARRAY> ownRefs;
    int status = 0;
    if (!readFuncMap(static_cast<U32>(getQuellonCtrlId()), &ZorLIBFacade::getControllerFuncPDMapInfo, funcID,
                     controllerPtr_, ownMap, ownRefs, &status))
        return status;
    ZrArrayView v = viewOf(ownMap.get());
    for (U32 i = 0; i < v.count(); ++i) {
        ZR8_CTRL_FUNC_PD_AU_MAP e;
        v.read(i, e);
        // An entry exposed for management only is listed too, "Mapped" "No":
        // the function sees the drive, though it cannot use it, so it makes
        // no map of the function ("Function Map not found." when it is the
        // function's only entry).
        if (e.ctrlFuncRef.zrCtrlFuncRef.ctrlFuncId != funcID)
            continue;
        std::string eidSlt, state;
        const U16 id = e.pdRef.zrDevRef.persistentId;
        if (!driveText(controllerPtr_, id, eidSlt, state))
            continue;
        json::Object row;
        formPDFuncMapOpStat(row, funcID, isCtrlFunctionEnabled(funcID), eidSlt, id, state, e.exposure.managementOnly());
        funcMap.Insert(row);
        if (funcMapFound && !e.exposure.managementOnly())
            *funcMapFound = true;
    }
    if (fillRefMap && ownRefs) {
        ZrArrayView r = viewOf(ownRefs.get());
        for (U32 i = 0; i < r.count(); ++i) {
            ZR8_PD_AU_REF e;
            r.read(i, e);
            std::string eidSlt, state;
            const U16 id = e.ref.zrDevRef.persistentId;
            if (!driveText(controllerPtr_, id, eidSlt, state))
                continue;
            json::Object row;
            formPDFuncRefOpStat(row, eidSlt, id, state);
            funcRefMap.Insert(row);
        }
    }
    return 0;
}

int CtrlDataManager::getCtrlFunctionLdMap(U8 funcID, json::Array& funcMap, bool fillRefMap, json::Array& funcRefMap,
                                          bool* funcMapFound)
{
    OwnedRecord<ZR8_CTRL_FUNC_LD_MAP_ARRAY> ownMap;
    OwnedRecord<ZR8_REF_ARRAY> ownRefs;
    int status = 0;
    if (!readFuncMap(static_cast<U32>(getQuellonCtrlId()), &ZorLIBFacade::getControllerFuncLDMapInfo, funcID,
                     controllerPtr_, ownMap, ownRefs, &status))
        return status;
    int last = 0;
    auto stateOf = [&](U16 id) {
        VirtualDisk* vd = findVd(controllerPtr_, id);
        if (!vd)
            return std::string();
        U8 code = 0;
        last = vd->getState(&code);
        return last == 0 ? vdStateText(code) : std::string("-");
    };
    ZrArrayView v = viewOf(ownMap.get());
    for (U32 i = 0; i < v.count(); ++i) {
        ZR8_CTRL_FUNC_LD_MAP e;
        v.read(i, e);
        if (e.ctrlFuncRef.zrCtrlFuncRef.ctrlFuncId != funcID)
            continue;
        const U16 id = e.ldRef.zrDevRef.persistentId;
        json::Object row;
        formLDFuncMapOpStat(row, funcID, isCtrlFunctionEnabled(funcID), id, stateOf(id), e.exposure.managementOnly());
        funcMap.Insert(row);
        if (funcMapFound && !e.exposure.managementOnly())
            *funcMapFound = true;
    }
    if (fillRefMap && ownRefs) {
        ZrArrayView r = viewOf(ownRefs.get());
        for (U32 i = 0; i < r.count(); ++i) {
            ZR8_REF e;
            r.read(i, e);
            const U16 id = e.zrDevRef.persistentId;
            json::Object row;
            formVDFuncRefOpStat(row, id, id == kNoDrive ? std::string("-") : stateOf(id));
            funcRefMap.Insert(row);
        }
    }
    return last;
}

int CtrlDataManager::getCtrlFunctionMapInfo(KeyValueAdapter& attributes, json::Array& funcErr, int& mapCount)
{
    int status = getZrCtrlFuncInfo();
    if (status != 0)
        return status;
    const bool all = attributes.count(TOKEN_OBJ_FUNC_ALL) > 0;
    int result = 0;
    ZrArrayView values = viewOf(m_ctrlFuncArray.get());
    auto listed = [&](U8 id) {
        for (U32 i = 0; i < values.count(); ++i) {
            ZR8_CTRL_FUNC_INFO e;
            values.read(i, e);
            if (e.ref.zrCtrlFuncRef.ctrlFuncId == id)
                return true;
        }
        return false;
    };
    const unsigned n = attributes.count(TOKEN_OBJ_FUNC);
    for (unsigned k = 0; k < n; ++k) {
        KeyValue* kv = attributes.get(TOKEN_OBJ_FUNC, k);
        const U8 id = kv ? static_cast<unsigned char>(*kv) : 0;
        if (kv && !listed(id)) {
            json::Object err;
            formFuncStat(id, -1, "Function Map", cliMessageText(CLI_FUNCTION_ID_NOT_FOUND), err, "CLI");
            funcErr.Insert(err);
            result = -1;
        }
    }
    if (!configRead(controllerPtr_))
        return -1;
    json::Array pdRows, pdRefs, ldRows, ldRefs;
    bool first = true;
    for (U32 i = 0; i < values.count(); ++i) {
        ZR8_CTRL_FUNC_INFO e;
        values.read(i, e);
        const U8 id = e.ref.zrCtrlFuncRef.ctrlFuncId;
        if (!all && !isUsrReqFuncPresent(attributes, id))
            continue;
        bool found = false;
        getCtrlFunctionPdMap(id, pdRows, first, pdRefs, &found);
        getCtrlFunctionLdMap(id, ldRows, first, ldRefs, &found);
        first = false;
        if (found) {
            ++mapCount;
        } else if (!all) {
            json::Object err;
            formFuncStat(id, -1, "Function Map", cliMessageText(CLI_FUNCTION_MAP_NOT_FOUND), err, "CLI");
            funcErr.Insert(err);
            result = -1;
        }
    }
    char title[96];
    if (!ldRows.Empty()) {
        std::snprintf(title, sizeof title, "Controller Function %s Information", vdWord());
        objObj[title] = ldRows;
    }
    if (!ldRefs.Empty()) {
        std::snprintf(title, sizeof title, "%s allowed map Information", vdWord());
        objObj[title] = ldRefs;
    }
    if (!pdRows.Empty()) {
        std::snprintf(title, sizeof title, "Controller Function %s Information", pdWord());
        objObj[title] = pdRows;
    }
    if (!pdRefs.Empty()) {
        std::snprintf(title, sizeof title, "%s allowed map Information", pdWord());
        objObj[title] = pdRefs;
    }
    return result;
}

int CtrlDataManager::setCtrlFunctionMapInfo(U8 ctrlFuncID, KeyValueAdapter& attributes, std::string& mesg)
{
    unsigned drives = attributes.count(TOKEN_DG);
    if (KeyValue* dg = attributes.get(TOKEN_DG, 0))
        drives = static_cast<unsigned short>(*dg);
    const unsigned vds = attributes.count(TOKEN_OBJ_VD);
    int status = getZrCtrlFuncInfo();
    if (status != 0)
        return status;
    ZR8_REF funcRef;
    funcRef.ref = 0;
    bool known = false;
    ZrArrayView values = viewOf(m_ctrlFuncArray.get());
    for (U32 i = 0; i < values.count() && !known; ++i) {
        ZR8_CTRL_FUNC_INFO e;
        values.read(i, e);
        if (e.ref.zrCtrlFuncRef.ctrlFuncId == ctrlFuncID) {
            funcRef = e.ref;
            known = true;
        }
    }
    if (!known) {
        handleOutput(-1, CtMessage(MSGID_FUNC_NOT_FOUND).getMessageString());
        return -1;
    }
    if (!configRead(controllerPtr_))
        return -1;
    const bool remove = attributes.count(TOKEN_REMOVE) > 0;
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.w[0] = funcRef.ref;
    mbox.b[4] = remove ? 1 : 0;
    ZorLIBFacade* lib = ZorLIBFacade::getInstance();
    const U32 ctrlId = static_cast<U32>(getQuellonCtrlId());
    char prefix[32];

    if (vds > 0) {
        std::snprintf(prefix, sizeof prefix, "%ss - ", vdWord());
        Summary summary(prefix);
        KeyValue* firstVd = attributes.get(TOKEN_OBJ_VD, 0);
        std::vector<ZR8_REF> refs;
        if (firstVd && static_cast<unsigned short>(*firstVd) == TOKEN_OBJ_ALL) {
            ZR8_CTRL_FUNC_LD_MAP_ARRAY* map = nullptr;
            ZR8_REF_ARRAY* allowed = nullptr;
            status = static_cast<int>(lib->getControllerFuncLDMapInfo(ctrlId, ctrlFuncID, &map, &allowed));
            OwnedRecord<ZR8_CTRL_FUNC_LD_MAP_ARRAY> ownMap;
            OwnedRecord<ZR8_REF_ARRAY> ownAllowed;
            ownMap.adopt(map);
            ownAllowed.adopt(allowed);
            if (status != 0 || !ownMap || !ownAllowed)
                return status;
            if (remove) {
                ZrArrayView v = viewOf(ownMap.get());
                for (U32 i = 0; i < v.count(); ++i) {
                    ZR8_CTRL_FUNC_LD_MAP e;
                    v.read(i, e);
                    if (e.ctrlFuncRef.zrCtrlFuncRef.ctrlFuncId != ctrlFuncID || e.exposure.managementOnly())
                        continue;
                    refs.push_back(e.ldRef);
                    summary.add(std::to_string(e.ldRef.zrDevRef.persistentId));
                }
                if (refs.empty()) {
                    char text[128];
                    std::snprintf(text, sizeof text, CtMessage(MSGID_FUNC_NO_MAPPED_VDS).getMessageString().c_str(),
                                  vdWord());
                    handleOutput(-1, text);
                    return -1;
                }
            } else {
                ZrArrayView r = viewOf(ownAllowed.get());
                for (U32 i = 0; i < r.count(); ++i) {
                    ZR8_REF e;
                    r.read(i, e);
                    refs.push_back(e);
                }
                if (refs.empty()) {
                    handleOutput(-1, std::string("No ") + vdWord() + "s present to map this function");
                    return -1;
                }
            }
        } else {
            VolumeDataManager* vol = VolumeDataManager::getInstance(controllerPtr_);
            ZR8_BITMAP* bitmap = nullptr;
            status = vol ? vol->getLDIDBitmap(&bitmap) : -1;
            OwnedRecord<ZR8_BITMAP> ownBitmap;
            ownBitmap.adopt(bitmap);
            if (status != 0)
                return status;
            char mapProp[32];
            std::snprintf(mapProp, sizeof mapProp, "%s Map", vdWord());
            for (unsigned k = 0; k < vds; ++k) {
                KeyValue* kv = attributes.get(TOKEN_OBJ_VD, k);
                if (!kv)
                    continue;
                const U16 id = static_cast<unsigned short>(*kv);
                const bool present = ownBitmap && id < ownBitmap->numberOfValidBits &&
                                     ((ownBitmap->w[id / 32] >> (id % 32)) & 1u);
                json::Object row;
                if (!present) {
                    formFuncMapStat(-1, mapProp, cliMessageText(CLI_INVALID_VD_NUMBER), row, "CLI", "", id);
                    arrStat.Insert(row);
                    continue;
                }
                ZR8_LD_INFO* info = nullptr;
                ZR8_LD_PROPERTIES* props = nullptr;
                const int st = static_cast<int>(ZorLIBFacadeZR::getInstance()->getVolumeInfo(ctrlId, id, &info, &props, nullptr, nullptr,
                                                                   nullptr, nullptr));
                OwnedRecord<ZR8_LD_INFO> ownInfo;
                OwnedRecord<ZR8_LD_PROPERTIES> ownProps;
                ownInfo.adopt(info);
                ownProps.adopt(props);
                if (st != 0 || !ownProps) {
                    addFailureRow(st != 0 ? st : -1, mapProp);
                    continue;
                }
                refs.push_back(ownProps->ref);
                summary.add(std::to_string(id));
            }
            if (refs.empty())
                return -1;
        }
        OwnedRecord<ZR8_REF_ARRAY> request = ldRequest(refs);
        status = static_cast<int>(lib->setControllerFuncLDMap(ctrlId, mbox, request.get()));
        mesg = summary.text();
        return status;
    }

    Summary summary("Drives - ");
    std::vector<ZR8_PD_AU_REF> refs;
    KeyValue* firstPd = attributes.get(TOKEN_OBJ_PD, 0);
    ConfigDataManager* cdm = ConfigDataManager::getInstance(controllerPtr_);
    if (firstPd && static_cast<unsigned short>(*firstPd) == TOKEN_OBJ_ALL) {
        ZR8_CTRL_FUNC_PD_AU_MAP_ARRAY* map = nullptr;
        ZR8_PD_AU_REF_ARRAY* allowed = nullptr;
        status = static_cast<int>(lib->getControllerFuncPDMapInfo(ctrlId, ctrlFuncID, &map, &allowed));
        OwnedRecord<ZR8_CTRL_FUNC_PD_AU_MAP_ARRAY> ownMap;
        OwnedRecord<ZR8_PD_AU_REF_ARRAY> ownAllowed;
        ownMap.adopt(map);
        ownAllowed.adopt(allowed);
        if (status != 0)
            return status;
        if ((remove && !ownMap) || (!remove && !ownAllowed))
            return -1;
        if (remove) {
            ZrArrayView v = viewOf(ownMap.get());
            for (U32 i = 0; i < v.count(); ++i) {
                ZR8_CTRL_FUNC_PD_AU_MAP e;
                v.read(i, e);
                const U16 id = e.pdRef.zrDevRef.persistentId;
                if (e.ctrlFuncRef.zrCtrlFuncRef.ctrlFuncId != ctrlFuncID || e.exposure.managementOnly() ||
                    id == kNoDrive)
                    continue;
                PhysicalDevice* pd = cdm ? cdm->searchPd(id, 0xFFFF) : nullptr;
                if (!pd)
                    continue;
                ZR8_PD_AU_REF ref;
                std::memset(&ref, 0, sizeof ref);
                U16 seq = 0, encl = 0, slot = 0;
                pd->getSeqNum(&seq);
                pd->getEnclDeviceId(&encl);
                pd->getSlotNumber(&slot);
                ref.ref.zrDevRef.persistentId = id;
                ref.ref.zrDevRef.seqNum = seq;
                refs.push_back(ref);
                summary.add(std::to_string(encl) + ":" + std::to_string(slot));
            }
            if (refs.empty()) {
                handleOutput(-1, CtMessage(MSGID_FUNC_NO_MAPPED_DRIVES).getMessageString());
                return -1;
            }
        } else {
            ZrArrayView r = viewOf(ownAllowed.get());
            for (U32 i = 0; i < r.count(); ++i) {
                ZR8_PD_AU_REF e;
                r.read(i, e);
                refs.push_back(e);
            }
            if (refs.empty()) {
                handleOutput(-1, "No Drives present to map this function");
                return -1;
            }
            summary = Summary("Drives - ");
        }
    } else {
        char mapProp[32];
        std::snprintf(mapProp, sizeof mapProp, "%s Map", pdWord());
        const unsigned given = attributes.count(TOKEN_OBJ_PD);
        const unsigned count = drives < given ? drives : given;
        for (unsigned k = 0; k < count; ++k) {
            KeyValue* slotKv = attributes.get(TOKEN_OBJ_PD, k);
            KeyValue* enclKv = attributes.get(TOKEN_OBJ_ENCLOSURE, k);
            const U16 slot = slotKv ? static_cast<unsigned short>(*slotKv) : 0;
            const U16 encl = enclKv ? static_cast<unsigned short>(*enclKv) : 0;
            const std::string text = std::to_string(encl) + ":" + std::to_string(slot);
            PhysicalDevice* pd = cdm ? cdm->getPd(EnclSlotId(encl, slot)) : nullptr;
            if (!pd) {
                json::Object row;
                formFuncMapStat(-1, mapProp, cliMessageText(CLI_FAIL_ACCESS_PD), row, "CLI", text, CLI_NO_PID);
                arrStat.Insert(row);
                continue;
            }
            ZR8_PD_AU_REF ref;
            std::memset(&ref, 0, sizeof ref);
            U16 id = 0, seq = 0;
            pd->getDeviceId(&id);
            pd->getSeqNum(&seq);
            ref.ref.zrDevRef.persistentId = id;
            ref.ref.zrDevRef.seqNum = seq;
            refs.push_back(ref);
            summary.add(text);
        }
        if (refs.empty())
            return -1;
    }
    OwnedRecord<ZR8_PD_AU_REF_ARRAY> request = pdRequest(refs);
    status = static_cast<int>(lib->setControllerFuncPDMap(ctrlId, mbox, request.get()));
    mesg = summary.text();
    return status;
}

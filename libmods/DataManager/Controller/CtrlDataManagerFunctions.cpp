// CtrlDataManager: the controller's PCI functions and function profiles.
// The function list is read once per run and kept; properties and profiles
// are read afresh by every call.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/json/writer.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "libmods/ZorLibAdapter/IssuePath.h"
#include "wire/ArrayWalk.h"

namespace {

constexpr U8 kAllFunctions = 255;
constexpr size_t kProfileAnswerBytes = 1024;

// Capability bits answered as a plain yes or no: both the populated and the
// value bit set.
constexpr CtrlCapField kMultiFunction = {CtrlCapRecord::Static, QV_CAP_FIELD("adapterOperations", "supportMultiFunction"),
                                         CtrlCapWrite::Populated};
constexpr CtrlCapField kFipsDescriptor = {
    CtrlCapRecord::Static, QV_CAP_FIELD("pdOperations", "supportPdFIPSComplianceDescriptor"), CtrlCapWrite::Populated};

const char* word(const char* w, const char* fallback) { return w && *w ? w : fallback; }
const char* pdWord() { return gResStr ? word(gResStr->STR_PD_OBJ, "PD") : "PD"; }
const char* vdWord() { return gResStr ? word(gResStr->STR_VD_OBJ, "VD") : "VD"; }

ZrArrayView viewOf(const ZR8_CTRL_FUNC_INFO_ARRAY* arr)
{
    if (!arr)
        return ZrArrayView(nullptr, 0);
    return recordView(arr);
}

// Appends the rows of `from` to `to`.
void append(json::Array& to, const json::Array& from)
{
    for (json::Array::iterator it = from.Begin(); it != from.End(); ++it)
        to.Insert(*it);
}

} // namespace

bool CtrlDataManager::isMultiFunctionSupported()
{
    bool answer = false;
    return answerCapability(kMultiFunction, &answer, "isMultiFunctionSupported") == 0 && answer;
}

bool CtrlDataManager::isFIPSComplianceDescriptorSupported()
{
    bool answer = false;
    return answerCapability(kFipsDescriptor, &answer, "isFIPSComplianceDescriptorSupported") == 0 && answer;
}

int CtrlDataManager::getZrCtrlFuncInfo()
{
    if (m_ctrlFuncArray)
        return 0;
    ZR8_CTRL_FUNC_INFO_ARRAY* values = nullptr;
    ZR8_CTRL_FUNC_INFO_ARRAY* populated = nullptr;
    const int status = static_cast<int>(ZorLIBFacade::getInstance()->getControllerFunctionInfo(
        static_cast<U32>(getQuellonCtrlId()), &values, &populated));
    if (status == 0 && values && populated) {
        m_ctrlFuncArray.adopt(values);
        m_ctrlFuncPopuArray.adopt(populated);
    } else {
        if (values)
            ZorLIBFacade::releaseAnswer(values);
        if (populated)
            ZorLIBFacade::releaseAnswer(populated);
    }
    DEBUG_LOG(3, "CtrlDataManager::getZrCtrlFuncInfo Exiting retCode:%d", status);
    return status != 0 ? status : (m_ctrlFuncArray ? 0 : -1);
}

int CtrlDataManager::getCtrlFunctionCount(U16* count)
{
    const int status = getZrCtrlFuncInfo();
    if (status != 0)
        return status;
    // The count the controller claims, as far as its own list bears it out.
    if (!recordAvailableBelievable(m_ctrlFuncArray.get()))
        return ZlIssuePath::refuseAnswer(m_ctrlFuncArray.get());
    if (count)
        *count = m_ctrlFuncArray->arrayHeader.availableNumberOfElements;
    return status;
}

int CtrlDataManager::getCtrlFunctionIDByIndex(U8 index, U8* funcId)
{
    const int status = getZrCtrlFuncInfo();
    if (status != 0)
        return status;
    ZR8_CTRL_FUNC_INFO e;
    if (viewOf(m_ctrlFuncArray.get()).read(index, e) && funcId)
        *funcId = e.ref.zrCtrlFuncRef.ctrlFuncId;
    return 0;
}

bool CtrlDataManager::isCtrlFunctionReportedAt(U32 index)
{
    if (getZrCtrlFuncInfo() != 0)
        return false;
    ZR8_CTRL_FUNC_INFO pop;
    return viewOf(m_ctrlFuncPopuArray.get()).read(index, pop) && pop.ref.zrCtrlFuncRef.ctrlFuncId != 0;
}

bool CtrlDataManager::isCtrlFunctionEnabled(U8 funcId)
{
    if (getZrCtrlFuncInfo() != 0)
        return false;
    ZrArrayView v = viewOf(m_ctrlFuncArray.get());
    for (U32 i = 0; i < v.count(); ++i) {
        ZR8_CTRL_FUNC_INFO e;
        v.read(i, e);
        if (e.ref.zrCtrlFuncRef.ctrlFuncId == funcId)
            return e.status.isEnabled() != 0;
    }
    return false;
}

bool CtrlDataManager::isUsrReqFuncPresent(KeyValueAdapter& attributes, U8 funcId)
{
    const unsigned n = attributes.count(TOKEN_OBJ_FUNC);
    for (unsigned i = 0; i < n; ++i)
        if (KeyValue* kv = attributes.get(TOKEN_OBJ_FUNC, i))
            if (static_cast<unsigned char>(*kv) == funcId)
                return true;
    return false;
}

int CtrlDataManager::getCtrlFunctionProperty(U8 funcId, ZR8_CTRL_FUNC_PROPERTIES* value,
                                             ZR8_CTRL_FUNC_PROPERTIES* populated, ZR8_CTRL_FUNC_PROPERTIES* modifiable)
{
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.s[0] = funcId;
    // The adapter reads into the caller's three records.
    ZR8_CTRL_FUNC_PROPERTIES scratch[3];
    std::memset(scratch, 0, sizeof scratch);
    ZR8_CTRL_FUNC_PROPERTIES* v = value ? value : &scratch[0];
    ZR8_CTRL_FUNC_PROPERTIES* p = populated ? populated : &scratch[1];
    ZR8_CTRL_FUNC_PROPERTIES* m = modifiable ? modifiable : &scratch[2];
    const int status = static_cast<int>(
        ZorLIBFacade::getInstance()->getControllerFuncProperties(static_cast<U32>(getQuellonCtrlId()), mbox, &v, &p, &m));
    return status;
}

int CtrlDataManager::setCtrlFunctionProperty(ZR8_CTRL_FUNC_PROPERTIES* props)
{
    if (!props)
        return -1;
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.w[0] = props->ref.ref;
    return static_cast<int>(
        ZorLIBFacade::getInstance()->setControllerFuncProperties(static_cast<U32>(getQuellonCtrlId()), mbox, props));
}

int CtrlDataManager::getCtrlFunctionInfo(KeyValueAdapter& attributes, U8 ctrlFuncID, json::Array& funcErr,
                                         bool isDetailed)
{
    int status = getZrCtrlFuncInfo();
    if (status != 0)
        return status;
    const bool text = json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter;
    json::Array functionList;
    json::Array pdMapRows, ldMapRows;  // every shown function's rows (JSON)
    int last = 0;
    ZrArrayView values = viewOf(m_ctrlFuncArray.get());
    // The populated twin of entry i, as far as its own answer holds it.
    const ZrArrayView twins = viewOf(m_ctrlFuncPopuArray.get());
    auto populatedOf = [&](U32 i, ZR8_CTRL_FUNC_INFO& p) { twins.read(i, p); };
    auto show = [&](const ZR8_CTRL_FUNC_INFO& cur, const ZR8_CTRL_FUNC_INFO& pop) {
        json::Object row;
        formFuncInfoOpStat(row, &cur, &pop);
        if (!isDetailed) {
            functionList.Insert(row);
            return;
        }
        const U8 id = cur.ref.zrCtrlFuncRef.ctrlFuncId;
        char member[64], props[64], pdTitle[64], vdTitle[64];
        std::snprintf(member, sizeof member, "/%s/pf%d", getCtrlIDorSasAddr(), id);
        std::snprintf(props, sizeof props, "Function %d Properties", id);
        std::snprintf(pdTitle, sizeof pdTitle, "Function %d %s Map Info", id, pdWord());
        std::snprintf(vdTitle, sizeof vdTitle, "Function %d %s Map Info", id, vdWord());
        ZR8_CTRL_FUNC_PROPERTIES v, p, m;
        std::memset(&v, 0, sizeof v);
        std::memset(&p, 0, sizeof p);
        std::memset(&m, 0, sizeof m);
        getCtrlFunctionProperty(id, &v, &p, &m);
        json::Object detail;
        formFuncDetInfoOpStat(detail, &cur, &pop, v, p, m);
        json::Array pdRows, ldRows, unusedRef;
        bool found = false;
        getCtrlFunctionPdMap(id, pdRows, false, unusedRef, &found);
        last = getCtrlFunctionLdMap(id, ldRows, false, unusedRef, &found);
        if (text) {
            json::Array one;
            one.Insert(row);
            objObj[member] = one;
            objObj[props] = detail;
            if (!pdRows.Empty())
                objObj[pdTitle] = pdRows;
            if (!ldRows.Empty())
                objObj[vdTitle] = ldRows;
        } else {
            json::Object both;
            both["Function Info"] = row;
            both["Function Properties"] = detail;
            functionList.Insert(both);
            // The map members are not numbered by function: they gather the
            // rows of every function shown (each row names its function).
            append(pdMapRows, pdRows);
            append(ldMapRows, ldRows);
        }
    };
    if (ctrlFuncID == kAllFunctions) {
        for (U32 i = 0; i < values.count(); ++i) {
            ZR8_CTRL_FUNC_INFO cur, pop;
            if (!isCtrlFunctionReportedAt(i))
                continue;
            values.read(i, cur);
            populatedOf(i, pop);
            show(cur, pop);
        }
    } else {
        const unsigned n = attributes.count(TOKEN_OBJ_FUNC);
        for (unsigned k = 0; k < n; ++k) {
            KeyValue* kv = attributes.get(TOKEN_OBJ_FUNC, k);
            if (!kv)
                continue;
            const U8 id = static_cast<unsigned char>(*kv);
            bool taken = false;
            for (U32 i = 0; i < values.count(); ++i) {
                ZR8_CTRL_FUNC_INFO cur, pop;
                values.read(i, cur);
                if (cur.ref.zrCtrlFuncRef.ctrlFuncId != id)
                    continue;
                populatedOf(i, pop);
                if (pop.ref.zrCtrlFuncRef.ctrlFuncId != 0) {
                    show(cur, pop);
                    taken = true;
                }
                break;
            }
            if (!taken) {
                json::Object err;
                formFuncStat(id, -1, "Function Info", cliMessageText(CLI_FUNCTION_ID_NOT_FOUND), err, "CLI");
                funcErr.Insert(err);
            }
        }
    }
    if (!text) {
        if (!pdMapRows.Empty())
            objObj["PD Map Information"] = pdMapRows;
        if (!ldMapRows.Empty())
            objObj["LD Map Information"] = ldMapRows;
    }
    if (!functionList.Empty())
        objObj["Controller Function Information"] = functionList;
    if (!funcErr.Empty())
        return -1;
    return isDetailed ? last : 0;
}

namespace {

// The profiles of an answer: each record is reached by the previous one's
// own size, within the answer's bytes; a size below the record header ends
// the walk.
template <typename Fn>
void walkProfiles(const ZR8_CTRL_FUNC_PROFILE_INFO_ARRAY* arr, Fn fn)
{
    if (!arr)
        return;
    size_t at = ZR8_ARRAY_HEADER_BYTES;
    const U8* base = reinterpret_cast<const U8*>(arr);
    for (U32 i = 0; i < arr->arrayHeader.availableNumberOfElements; ++i) {
        if (at + sizeof(ZR8_API_HEADER) > kProfileAnswerBytes)
            return;
        ZR8_CTRL_FUNC_PROFILE_INFO p;
        std::memset(&p, 0, sizeof p);
        const size_t room = kProfileAnswerBytes - at;
        std::memcpy(&p, base + at, room < sizeof p ? room : sizeof p);
        const U32 size = p.header.availableSizeInBytes;
        if (size < sizeof(ZR8_API_HEADER))
            return;
        if (size < sizeof p)
            std::memset(reinterpret_cast<U8*>(&p) + size, 0, sizeof p - size);
        fn(p);
        at += size;
    }
}

// Reads the profile list into a buffer of the answer's full size.
int readProfiles(int ctrlId, OwnedRecord<ZR8_CTRL_FUNC_PROFILE_INFO_ARRAY>& out)
{
    ZR8_CTRL_FUNC_PROFILE_INFO_ARRAY* arr = nullptr;
    const int status =
        static_cast<int>(ZorLIBFacade::getInstance()->getControllerFuncProfileInfo(static_cast<U32>(ctrlId), &arr));
    if (status != 0) {
        if (arr)
            ZorLIBFacade::releaseAnswer(arr);
        return status;
    }
    // The walk reads up to 1,024 bytes: keep a copy of that size.
    ZR8_CTRL_FUNC_PROFILE_INFO_ARRAY* copy = out.create(kProfileAnswerBytes);
    if (arr) {
        const size_t have = zrArrayBufferBytes(arr->arrayHeader.numberOfArrayElements,
                                               arr->arrayHeader.sizeOfEachElementInBytes);
        std::memcpy(copy, arr, have < kProfileAnswerBytes ? have : kProfileAnswerBytes);
        ZorLIBFacade::releaseAnswer(arr);
    } else {
        out.reset();
    }
    return 0;
}

} // namespace

int CtrlDataManager::getCtrlFunctionProfileInfo()
{
    OwnedRecord<ZR8_CTRL_FUNC_PROFILE_INFO_ARRAY> arr;
    const int status = readProfiles(getQuellonCtrlId(), arr);
    if (status != 0)
        return status;
    json::Array table;
    walkProfiles(arr.get(), [&](const ZR8_CTRL_FUNC_PROFILE_INFO& p) {
        for (int k = 0; k < 2; ++k) {
            if (k == 1 && p.params[1].ctrlFuncType == 0)
                break;
            json::Object row;
            const auto& set = p.params[k];
            formProfInfoOpStat(p.profile, p.flags.currentProfile(), p.flags.requestedProfile(),
                               p.flags.isSelectable(), p.flags.isSelectableWithForce(), p.dmhi, set.ctrlFuncType,
                               set.minCtrlFunc, set.maxCtrlFunc, set.queue, set.startCtrlFuncId, row);
            table.Insert(row);
        }
    });
    if (table.Empty())
        return CLI_CTRL_NO_PROFILES;
    objObj["Function Profile Information"] = table;
    return 0;
}

int CtrlDataManager::setCtrlFunctionProfileInfo(KeyValueAdapter& attributes)
{
    KeyValue* kv = attributes.get(TOKEN_FUNC_PROFILE, 0);
    const unsigned long long requested = kv ? static_cast<unsigned long long>(*kv) : 0;
    const bool force = attributes.count(TOKEN_FORCE) > 0;
    OwnedRecord<ZR8_CTRL_FUNC_PROFILE_INFO_ARRAY> arr;
    const int status = readProfiles(getQuellonCtrlId(), arr);
    if (status != 0)
        return status;
    bool offered = false;
    if (kv && requested <= 0xFF)
        walkProfiles(arr.get(), [&](const ZR8_CTRL_FUNC_PROFILE_INFO& p) {
            if (p.profile == requested)
                offered = true;
        });
    if (!offered)
        return CLI_CTRL_NO_REQUESTED_PROFILE;
    return static_cast<int>(ZorLIBFacade::getInstance()->setControllerFuncProfileInfo(
        static_cast<U32>(getQuellonCtrlId()), static_cast<U8>(requested), force));
}

// Online capacity expansion of virtual drives: the dispatch, the shared
// helpers and the four handlers.
#include "cli/CpMgmt/CmdPro/Configuration/ExpandVdCp.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/VirtualDrive/VdTargets.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/VdIdZfi.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/ArrayHmg.h"
#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/Span.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"
#include "libmods/KelUtil/json/writer.h"

namespace {

constexpr U8 kOemLongLegends = 3;
constexpr U8 kOceByPercent = 0;
constexpr U8 kOceAddDrives = 1;
// The extents of an array count 4 KiB units.
constexpr U64 kKiBPerUnit = 4;

const char* const kResultLegendOem =
    "VD - Volume|Virtual Drive - Volume|Size - Current Volume size|FreSpc - Freespace available before expansion\n"
    "ReqPerecnt - Requested expansion in % of available free space\n"
    "AbsUsrSz - User size rounded to nearest %|NoArrExp - No Array expansion\n";
const char* const kResultLegend =
    "Size - Current VD size|FreSpc - Freespace available before expansion\n"
    "ReqPerecnt - Requested expansion in % of available free space\n"
    "AbsUsrSz - User size rounded to nearest %|NoArrExp - No Array expansion\n";
const char* const kVolumeLegend = "VD - Volume | Virtual Drive - Volume\n";
const char* const kShowLegendOem =
    "FSpace-Freespace | VD - Volume | Virtual Drive - Volume | WithArrExp - With Array Expansion \n"
    "NoArrExp - Without Array Expansion\n";
const char* const kShowLegend = "FSpace-Freespace | WithArrExp - With Array Expansion \nNoArrExp - Without Array Expansion\n";

U16 targetOf(VirtualDisk* vd)
{
    VdIdZfi* id = vd ? dynamic_cast<VdIdZfi*>(vd->getId()) : nullptr;
    return id ? id->getTargetId() : 0xFFFF;
}

// Data drives of a span of n drives at a primary RAID level; false for a
// level without a rule.
bool dataDrives(U8 prl, U64 n, U64* data)
{
    switch (prl) {
    case 0: *data = n; return true;
    case 1: case 0x11: *data = n / 2; return true;
    case 5: *data = n > 1 ? n - 1 : 0; return true;
    case 6: *data = n > 2 ? n - 2 : 0; return true;
    default: return false;
    }
}

// Blocks of an array's block size in 4 KiB units (0 counts as 512).
U64 toUnits(U64 blocks, U16 blockSize)
{
    const U64 bs = blockSize ? blockSize : 512;
    return blocks * bs / 4096;
}

// The member "Size" of a virtual drive's summary row, "-" when absent.
json::UnknownElement sizeOf(const json::Object& info)
{
    json::Object::iterator it = info.Find("Size");
    return it == info.End() ? json::UnknownElement(json::String("-")) : it->element;
}

std::vector<ArraySpaceInfo*> extentsOf(ArraySpaceInfoList* list)
{
    std::vector<ArraySpaceInfo*> out;
    for (U16 i = 0; list && i < list->getCount(); ++i)
        out.push_back(list->get(i));
    return out;
}

} // namespace

ExpandVdCp* ExpandVdCp::create(U16 controllerType)
{
    static ArrayList<U16> types(2);
    return createForTypes<ExpandVdCp>(types, {CP_CTRL_TYPE_RAID}, controllerType);
}

TokenIdList* ExpandVdCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_VD_EXPANSION);
}

void registerExpandVdCp()
{
    CpRegistration<ExpandVdCp> registration;
}

// ---------------------------------------------------------------- helpers

int ExpandVdCp::returnStatus(int status, std::string message)
{
    if (message.empty())
        message = cliMessageText(status != 0 ? CLI_EXPANSION_OP_FAIL : CLI_EXPANSION_OP_SUCCEEDED);
    setError(status, message);
    return status;
}

void ExpandVdCp::crtDtldStatus(U16 targetId, int status, std::string errMsg, json::Object& row, std::string errType)
{
    CLIHelper::formIdStatusRow("VD", targetId, status, errMsg, errType, row);
}

bool ExpandVdCp::isVdInUsrList(VirtualDisk* vd, KeyValueAdapter& keyValues)
{
    const U16 tid = targetOf(vd);
    for (unsigned i = 0; i < keyValues.count(TOKEN_OBJ_VD); ++i) {
        KeyValue* kv = keyValues.get(TOKEN_OBJ_VD, i);
        if (kv && std::strtoul(kv->getValue().c_str(), nullptr, 10) == tid)
            return true;
    }
    return false;
}

int ExpandVdCp::deleteArrSpInfoList(ArraySpaceInfoList* list)
{
    freeArraySpaceInfoList(list);
    return 0;
}

bool ExpandVdCp::isSelected(VirtualDisk* vd, KeyValueAdapter& keyValues, bool all)
{
    return vd && (all || isVdInUsrList(vd, keyValues));
}

std::string ExpandVdCp::sizeText(U64 kib, bool dashForZero)
{
    if (kib == 0 && dashForZero)
        return "-";
    char text[64] = "";
    ConvertSizetoUnits(kib, text, sizeBase_);
    return text;
}

std::string ExpandVdCp::description(int status, int fallback, std::string* errType)
{
    std::string text, type;
    getfwerrordescription(status, text, type);
    if (errType)
        *errType = type;
    if (text.empty() && fallback)
        text = cliMessageText(fallback);
    return text;
}

bool ExpandVdCp::openHandler(KeyValueAdapter& keyValues, bool isShow, int* result)
{
    VolumeDataManager* vdm = VolumeDataManager::getInstance(controllerPtr);
    int count = 0;
    const int st = vdm ? vdm->getVDCount(&count) : -1;
    if (st != 0) {
        *result = handleOutput(isShow ? st : -1, description(st, CLI_FAIL_GET_VD_COUNT, nullptr));
        return false;
    }
    (void)keyValues;
    if (count == 0) {
        *result = returnStatus(-1, cliMessageText(CLI_NO_VDS_BEEN_CONFIGURED));
        return false;
    }
    return true;
}

int ExpandVdCp::finishTable(KeyValueAdapter& keyValues, bool failed, const json::Array& table, const char* name,
                            const char* legend, const char* description)
{
    failed = checkNamedIds(keyValues, false) || failed;
    if (!table.Empty()) {
        objObj[name] = table;
        if (legend)
            objObj["Legacy Message"] = json::String(legend);
    }
    return returnStatus(failed ? -1 : 0, description);
}

bool ExpandVdCp::checkNamedIds(KeyValueAdapter& keyValues, bool vdRows)
{
    if (vdTargetsNameAll(keyValues))
        return false;
    VolumeDataManager* vdm = VolumeDataManager::getInstance(controllerPtr);
    bool failed = false;
    for (unsigned i = 0; i < keyValues.count(TOKEN_OBJ_VD); ++i) {
        KeyValue* kv = keyValues.get(TOKEN_OBJ_VD, i);
        const U16 id = static_cast<U16>(std::strtoul(kv ? kv->getValue().c_str() : "", nullptr, 10));
        if (vdm && vdm->isTargetIdValid(id, false))
            continue;
        json::Object row;
        if (vdRows)
            crtDtldStatus(id, -1, cliMessageText(CLI_INVALID_VD_NUMBER), row, "CLI");
        else
            crtDtldStatusForLdOp(id, "OCE", -1, cliMessageText(CLI_INVALID_VD_NUMBER), row, "CLI");
        arrStat.Insert(row);
        failed = true;
    }
    return failed;
}

bool ExpandVdCp::growthRoom(VirtualDisk* vd, Array* array, U64* behind, bool* atEnd)
{
    *behind = 0;
    *atEnd = false;
    ArrayHmg* hmg = dynamic_cast<ArrayHmg*>(array);
    ArraySpaceInfoList* usage = nullptr;
    if (!hmg || array->getSpaceUsageInfo(&usage) != 0 || !usage) {
        deleteArrSpInfoList(usage);
        return true;  // no room known
    }
    // The extents in array order, the virtual drives' and the free ones.
    const std::vector<ArraySpaceInfo*> extents = extentsOf(usage);
    bool ok = true;
    for (size_t i = 0; i < extents.size(); ++i) {
        if (!extents[i] || extents[i]->getVd() != vd)
            continue;
        ArraySpaceInfo* next = i + 1 < extents.size() ? extents[i + 1] : nullptr;
        if (next && !next->getVd()) {
            ok = hmg->getFullSpaceInElement(next, behind) == 0;
            *atEnd = i + 2 == extents.size();
        } else {
            *atEnd = !next;
        }
        break;
    }
    deleteArrSpInfoList(usage);
    return ok;
}

bool ExpandVdCp::resizeGain(VirtualDisk* vd, Array* array, U64* gain)
{
    *gain = 0;
    U64 arraySize = 0, smallest = 0;
    U16 blockSize = 0;
    if (array->getSize(&arraySize) != 0 || array->getMinPdSzInArr(&smallest) != 0 ||
        array->getArrBlockSize(&blockSize) != 0)
        return true;
    if (arraySize >= smallest)
        return true;
    U8 prl = 0, perSpan = 0;
    vd->getPrl(&prl);
    vd->getNumDrivesPerSpan(&perSpan);
    U64 data = 0;
    if (!dataDrives(prl, perSpan, &data))
        return false;
    // The span grows by what the resize adds to each drive; counted this
    // way the value never falls below zero, also for a virtual drive of
    // several spans or an array shared by several virtual drives.
    *gain = (toUnits(smallest, blockSize) - toUnits(arraySize, blockSize)) * data;
    return true;
}

// ---------------------------------------------------------------- dispatch

int ExpandVdCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "ExpandVdCp::process Entering");
    controllerPtr = controller ? controller->getController() : nullptr;
    QuellonCtrlId* qid = controllerPtr ? dynamic_cast<QuellonCtrlId*>(controllerPtr->getControllerId()) : nullptr;
    ctrlOEM = qid ? qid->getCtrlOEM() : 0;
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    CtrlDataManager* ctrlDm = controllerPtr ? CtrlDataManager::getInstance(controllerPtr) : nullptr;
    if (!ctrlDm || !cmd || !cmd->getAttributeList())
        return -1;
    KeyValueAdapter keyValues(cmd->getAttributeList());

    bool supported = false;
    const int st = ctrlDm->isOCESupported(&supported);
    if (st != 0)
        return handleOutput(st, cliMessageText(CLI_FAIL_RETRIEVE_CTRL_OCE_PD_EXPANSION));
    if (!supported)
        return returnStatus(-1, cliMessageText(CLI_ONLINE_CAPACITY_EXPANSION_UNSUPPORTED));
    U8 base = 1;
    if (ctrlDm->getSupportedSizeBaseUnits(&base) == 0)
        sizeBase_ = base;

    if (keyValues.count(TOKEN_OCE_DRIVE_INFO) > 0)
        return process_oce_driveInfo_show(keyValues);
    if (keyValues.count(TOKEN_SHOW) > 0)
        return process_show(keyValues);
    if (keyValues.count(TOKEN_DG) > 0)
        return process_add_drives(keyValues);
    if (keyValues.count(TOKEN_EXPAND) > 0 || keyValues.count(TOKEN_PERCENT) > 0)
        return process_percent_expand(keyValues);
    return 0;
}

// ------------------------------------------------------ drive information

int ExpandVdCp::process_oce_driveInfo_show(KeyValueAdapter& keyValues)
{
    DEBUG_LOG(3, "ExpandVdCp::process_oce_driveInfo_show Entering");
    SplFlag = true;
    CtrlDataManager* ctrlDm = CtrlDataManager::getInstance(controllerPtr);
    ConfigDataManager* cdm = ConfigDataManager::getInstance(controllerPtr);
    VolumeDataManager* vdm = VolumeDataManager::getInstance(controllerPtr);
    if (!cdm || !vdm)
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_INSTANCE_FAIL));
    bool supported = false;
    const int st = ctrlDm->isOCESupportedWithDriveAdditionAndExpansion(&supported);
    if (st != 0)
        return handleOutput(st, cliMessageText(CLI_FAIL_RETRIEVE_CTRL_OCE_PD_EXPANSION));
    if (!supported)
        return returnStatus(-1, cliMessageText(CLI_ONLINE_CAPACITY_EXPANSION_PD_ADDITION_UNSUPPORTED));
    int result = 0;
    if (!openHandler(keyValues, true, &result))
        return result;
    VdList* vds = cdm->getVdList();
    if (!vds)
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_READ_FAIL));

    const bool all = vdTargetsNameAll(keyValues);
    const bool text = json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter;
    bool failed = false;
    json::Array tables;
    for (U32 i = 0; i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        if (!isSelected(vd, keyValues, all))
            continue;
        const U16 tid = targetOf(vd);
        int ds = 0;
        if (text) {
            ds = vdm->displayOCEInformation(tid, objObj);
        } else {
            json::Object one;
            ds = vdm->displayOCEInformation(tid, one);
            tables.Insert(one);
        }
        if (ds != 0) {
            std::string type;
            const std::string msg = description(ds, 0, &type);
            json::Object row;
            crtDtldStatus(tid, ds, msg, row, type);
            arrStat.Insert(row);
            failed = true;
        }
    }
    failed = checkNamedIds(keyValues, true) || failed;
    if (!text && !tables.Empty()) {
        Resource* res = Resource::getInstance();
        const std::string word = (res && res->STR_VD_DET_OBJ) ? res->STR_VD_DET_OBJ : "Virtual Drive";
        objObj[word + "s"] = tables;
    }
    if (ctrlOEM == kOemLongLegends)
        objObj["Legacy Message"] = json::String(kVolumeLegend);
    handleOutput(failed ? 1 : 0, "");
    return returnStatus(failed ? -1 : 0, "None");
}

// ------------------------------------------------------------ show

int ExpandVdCp::process_show(KeyValueAdapter& keyValues)
{
    DEBUG_LOG(3, "ExpandVdCp::process_show Entering");
    SplFlag = true;
    ConfigDataManager* cdm = ConfigDataManager::getInstance(controllerPtr);
    if (!cdm)
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_INSTANCE_FAIL));
    int result = 0;
    if (!openHandler(keyValues, true, &result))
        return result;
    if (ConfigDataManager::updateConfig(controllerPtr) != 0 || !cdm->getVdList())
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_READ_FAIL));
    VdList* vds = cdm->getVdList();

    const bool all = vdTargetsNameAll(keyValues);
    bool failed = false;
    json::Array table;
    for (U32 i = 0; i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        if (!isSelected(vd, keyValues, all))
            continue;
        json::Object info;
        if (vd->getVdInfo(info) != 0)
            continue;
        json::Object row;
        row["VD"] = json::Number(targetOf(vd));
        row["Size"] = sizeOf(info);
        row["FSpace"] = json::String("-");
        row["NoArrExp"] = json::String("-");
        row["WithArrExp"] = json::String("-");
        row["Status"] = json::String("-");
        bool reconPossible = false;
        vd->isVdValidToStartOCE(&reconPossible);
        if (!reconPossible)
            row["FSpace"] = json::String("N");
        ArrayList<Span*>* spans = nullptr;
        if (vd->getSpanList(&spans) != 0 || !spans)
            continue;
        bool unknownLevel = false;
        for (U16 s = 0; s < spans->getCount(); ++s) {
            Array* array = nullptr;
            if (!spans->get(s) || spans->get(s)->getArray(&array) != 0 || !array)
                continue;
            bool missing = true;
            if (array->isArrMissing(&missing) != 0 || missing)
                continue;
            // Offered is only what an expansion of this drive can take: the
            // free space directly behind it (a free extent behind another
            // virtual drive is not its to grow into), and the array's growth
            // only when nothing but that space lies behind it.
            U64 after = 0;
            bool atEnd = false;
            if (!growthRoom(vd, array, &after, &atEnd))
                continue;
            if (after == 0)
                row["FSpace"] = json::String("N");
            else if (reconPossible) {
                row["FSpace"] = json::String("Y");
                row["NoArrExp"] = json::String(sizeText(after * kKiBPerUnit, true));
            }
            U64 gain = 0;
            if (!resizeGain(vd, array, &gain)) {
                // A level without a size rule: this virtual drive fails, the
                // others are still shown.
                unknownLevel = true;
                break;
            }
            if (gain != 0 && atEnd) {
                row["WithArrExp"] = json::String(sizeText((gain + after) * kKiBPerUnit, true));
                row["FSpace"] = json::String("Y");
            }
        }
        if (unknownLevel) {
            json::Object status;
            crtDtldStatus(targetOf(vd), -1, cliMessageText(CLI_EXPANSION_OP_FAIL), status, "CLI");
            arrStat.Insert(status);
            failed = true;
            continue;
        }
        table.Insert(row);
    }
    return finishTable(keyValues, failed, table, "EXPANSION INFORMATION",
                       ctrlOEM == kOemLongLegends ? kShowLegendOem : kShowLegend, "None");
}

// ------------------------------------------------------ percentage

int ExpandVdCp::process_percent_expand(KeyValueAdapter& keyValues)
{
    DEBUG_LOG(3, "ExpandVdCp::process_percent_expand Entering");
    U32 sizeInPercent = 0;
    if (keyValues.count(TOKEN_PERCENT) > 0) {
        KeyValue* kv = keyValues.get(TOKEN_PERCENT, 0);
        const std::string text = kv ? kv->getValue() : "";
        char* end = nullptr;
        const unsigned long p = std::strtoul(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || p < 1 || p > 100)
            return returnStatus(-1, cliMessageText(CLI_ONLINE_CAPACITY_EXPANSION_SHOULD_BETWEEN_1));
        sizeInPercent = static_cast<U32>(p);
    }
    ConfigDataManager* cdm = ConfigDataManager::getInstance(controllerPtr);
    if (!cdm)
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_INSTANCE_FAIL));
    CtrlDataManager* ctrlDm = CtrlDataManager::getInstance(controllerPtr);
    bool supported = false;
    if (ctrlDm->isOCESupportedWithVDExpansion(&supported) != 0)
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_READ_FAIL));
    if (!supported)
        return returnStatus(-1, cliMessageText(CLI_ONLINE_CAPACITY_EXPANSION_VD_EXPANSION_UNSUPPORTED));
    const int st = ConfigDataManager::updateConfig(controllerPtr);
    if (st != 0)
        return configReadFailed(st, "Expand VD", st);
    int result = 0;
    if (!openHandler(keyValues, false, &result))
        return result;
    VdList* vds = cdm->getVdList();
    if (!vds)
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_READ_FAIL));

    const bool all = vdTargetsNameAll(keyValues);
    const bool resizeArrays = keyValues.count(TOKEN_EXPANDVDANDARRAY) > 0;
    std::vector<U16> resized;  // arrays resized by this command
    bool failed = false;
    json::Array table;
    for (U32 i = 0; i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        if (!isSelected(vd, keyValues, all))
            continue;
        const U16 tid = targetOf(vd);
        json::Object info;
        vd->getVdInfo(info);
        ArrayList<Span*>* spans = nullptr;
        if (vd->getSpanList(&spans) != 0 || !spans)
            continue;
        U8 prl = 0;
        vd->getPrl(&prl);

        // One request for the virtual drive, its sizes summed over its spans.
        U64 avail = 0, noArrExp = 0;
        bool anySpan = false, anyResize = false, vdFailed = false;
        Array* firstArray = nullptr;
        for (U16 s = 0; s < spans->getCount() && !vdFailed; ++s) {
            Array* array = nullptr;
            if (!spans->get(s) || spans->get(s)->getArray(&array) != 0 || !array)
                continue;
            bool missing = true;
            if (array->isArrMissing(&missing) != 0 || missing)
                continue;
            U64 last = 0;
            bool atEnd = false;
            if (!growthRoom(vd, array, &last, &atEnd))
                continue;
            noArrExp += last;
            U64 gain = 0;
            if (!resizeGain(vd, array, &gain)) {
                json::Object row;
                crtDtldStatus(tid, -1, cliMessageText(CLI_EXPANSION_OP_FAIL), row, "CLI");
                arrStat.Insert(row);
                vdFailed = true;
                break;
            }
            U16 ref = 0xFFFF;
            array->getArrRef(&ref);
            bool already = false;
            for (U16 r : resized)
                already = already || r == ref;
            if (resizeArrays && !already) {
                const int rs = array->reSizeArray();
                if (rs != 0) {
                    std::string type;
                    const std::string msg = description(rs, CLI_EXPANSION_OP_FAIL, &type);
                    json::Object row;
                    crtDtldStatus(tid, rs, msg, row, type);
                    arrStat.Insert(row);
                    vdFailed = true;
                    break;
                }
                resized.push_back(ref);
                anyResize = true;
                avail += (atEnd ? gain : 0) + last;
            } else {
                avail += last;
            }
            if (!firstArray)
                firstArray = array;
            anySpan = true;
        }
        if (vdFailed) {
            failed = true;
            continue;
        }
        if (!anySpan)
            continue;
        PdList* pds = nullptr;
        if (firstArray->getPdList(&pds) != 0)
            continue;
        const int os = vd->startOCE(prl, kOceByPercent, pds, static_cast<U8>(sizeInPercent));
        if (os != 0) {
            std::string type;
            const std::string msg = description(os, CLI_EXPANSION_OP_FAIL, &type);
            json::Object row;
            crtDtldStatus(tid, os, msg, row, type);
            arrStat.Insert(row);
            failed = true;
            continue;
        }
        U64 current = 0;
        vd->getSize(&current);
        const U64 percent = sizeInPercent ? sizeInPercent : 100;
        const U64 user = percent * avail / 100;
        json::Object row;
        row["VD"] = json::Number(tid);
        row["Size"] = sizeOf(info);
        row["FreSpc"] = json::String(sizeText(avail * kKiBPerUnit, false));
        row["ReqPercent"] = json::Number(static_cast<int64_t>(percent));
        row["AbsUsrSz"] = json::String(sizeText(user * kKiBPerUnit, false));
        row["NewSize"] = json::String(sizeText((user + current) * kKiBPerUnit, false));
        row["NoArrExp"] = json::String(anyResize ? "-" : sizeText(noArrExp * kKiBPerUnit, true));
        table.Insert(row);
    }
    return finishTable(keyValues, failed, table, "EXPANSION RESULT",
                       ctrlOEM == kOemLongLegends ? kResultLegendOem : kResultLegend, "");
}

// ------------------------------------------------------ drive addition

int ExpandVdCp::process_add_drives(KeyValueAdapter& keyValues)
{
    DEBUG_LOG(3, "ExpandVdCp::process_add_drives Entering");
    ConfigDataManager* cdm = ConfigDataManager::getInstance(controllerPtr);
    if (!cdm)
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_INSTANCE_FAIL));
    const int st = ConfigDataManager::updateConfig(controllerPtr);
    if (st != 0)
        return configReadFailed(st, "Expand VD", st);
    CtrlDataManager* ctrlDm = CtrlDataManager::getInstance(controllerPtr);
    bool supported = false;
    const int cs = ctrlDm->isOCESupportedWithDriveAdditionAndExpansion(&supported);
    if (cs != 0)
        return handleOutput(cs, description(cs, 0, nullptr));
    if (!supported)
        return returnStatus(-1, cliMessageText(CLI_ONLINE_CAPACITY_EXPANSION_PD_ADDITION_UNSUPPORTED));
    VolumeDataManager* vdm = VolumeDataManager::getInstance(controllerPtr);
    int count = 0;
    const int vs = vdm ? vdm->getVDCount(&count) : -1;
    if (vs != 0)
        return handleOutput(-1, description(vs, CLI_FAIL_GET_VD_COUNT, nullptr));
    if (count == 0)
        return returnStatus(-1, cliMessageText(CLI_NO_VDS_BEEN_CONFIGURED));
    const bool all = vdTargetsNameAll(keyValues);
    if (count > 1 && (all || keyValues.count(TOKEN_OBJ_VD) > 1))
        return handleOutput(-1, cliMessageText(CLI_MULTIPLE_VDS_SPECIFIED_OCE_NOT_ALLOWED));
    VdList* vds = cdm->getVdList();
    if (!vds)
        return handleOutput(-1, cliMessageText(CLI_VD_INFO_FAILED));

    bool failed = false;
    json::Array table;
    for (U32 i = 0; i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        if (!isSelected(vd, keyValues, all))
            continue;
        KeyValue* nKv = keyValues.get(TOKEN_DG, 0);
        const unsigned n = nKv ? static_cast<unsigned>(std::strtoul(nKv->getValue().c_str(), nullptr, 10)) : 0;
        ArrayList<PhysicalDevice*> drives(4);
        for (unsigned d = 0; d < n; ++d) {
            KeyValue* slotKv = keyValues.get(TOKEN_OBJ_PD, d);
            KeyValue* enclKv = keyValues.get(TOKEN_OBJ_ENCLOSURE, d);
            PhysicalDevice* pd = nullptr;
            if (slotKv && enclKv) {
                const U16 slot = static_cast<U16>(std::strtoul(slotKv->getValue().c_str(), nullptr, 10));
                const U16 encl = static_cast<U16>(std::strtoul(enclKv->getValue().c_str(), nullptr, 10));
                pd = cdm->getPd(EnclSlotId(encl, slot));
            }
            if (!pd)
                return handleOutput(-1, cliMessageText(CLI_FAIL_ACCESS_PD));
            drives.add(pd);
        }
        U8 prl = 0;
        if (vd->getPrl(&prl) != 0)
            prl = 0;
        const U16 tid = targetOf(vd);
        const int os = vd->startOCE(prl, kOceAddDrives, &drives, 0);
        json::Object row;
        if (os != 0) {
            std::string type;
            const std::string msg = description(os, CLI_FAIL_ADD_PD, &type);
            crtDtldStatusForLdOp(tid, "OCE", os, msg, row, type);
            arrStat.Insert(row);
            failed = true;
        } else {
            crtDtldStatusForLdOp(tid, "OCE", 0, "", row, "");
            table.Insert(row);
        }
    }
    return finishTable(keyValues, failed, table, "EXPANSION RESULT",
                       ctrlOEM == kOemLongLegends ? kVolumeLegend : nullptr, "");
}

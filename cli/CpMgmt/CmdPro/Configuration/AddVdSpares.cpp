// Dedicated hot spares of the add virtual drive command: each drive of the
// "hotspare=" list becomes a dedicated spare of the new virtual drive's
// arrays, one result row per drive.
#include <cstdio>
#include <memory>
#include <string>

#include "cli/CpMgmt/CmdPro/Configuration/addvdcp.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/Span.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

std::string eidSid(U16 enclosure, U16 slot)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, ", Eid:Sid(%d:%d).", enclosure, slot);
    return buf;
}

void finishRow(json::Object& row, bool ok, const std::string& errType, int code, const std::string& msg)
{
    row["Status"] = json::String(ok ? "Success" : "Failed");
    row["ErrType"] = json::String(ok ? std::string("-") : errType);
    if (ok)
        row["ErrCd"] = json::String("-");
    else
        row["ErrCd"] = json::Number(code, json::HexDump);
    row["Msg"] = json::String(msg);
}

} // namespace

int AddVDCp::setHSP(CpController* ctrl, VdId* vdId, CmdObject* cmd, const std::string& sizeStr, json::Array& rows)
{
    KeyValueAdapter kv(cmd->getAttributeList());
    const int n = kv.count(TOKEN_HOTSPARE_DRIVE) > 0 ? kv.get(TOKEN_HOTSPARE_DRIVE, 0)->getIntValue() : 0;
    if (n <= 0)
        return 0;
    Controller* controller = ctrl->getController();
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controller);
    if (!cfg)
        return returnStatus(CLI_STAT_CONFIG_INSTANCE_FAIL, "");
    if (ConfigDataManager::forceUpdateAll(controller) != 0)
        return returnStatus(CLI_STAT_CONFIG_READ_FAIL, "");

    // Without a virtual drive no spare is made: a dedicated spare of nothing
    // would become a global spare.
    if (!vdId) {
        for (int i = 0; i < n; ++i) {
            json::Object row;
            row["VDID"] = json::String("-");
            row["VDSize"] = json::String(sizeStr);
            finishRow(row, false, "CLI", CLI_NEWLY_CREATED_VD_ID_NOT_FOUND, cliMessageText(CLI_NEWLY_CREATED_VD_ID_NOT_FOUND));
            rows.Insert(row);
        }
        return CLI_NEWLY_CREATED_VD_ID_NOT_FOUND;
    }

    VolumeDataManager* vdm = VolumeDataManager::getInstance(controller);
    VirtualDisk* vd = nullptr;
    int s = vdm ? vdm->getVd(vdId, &vd) : -1;
    if (s != 0)
        return returnStatus(s, "");
    if (!vd)
        return returnStatus(CLI_NEWLY_CREATED_VD_ID_NOT_FOUND, "");
    ArrayList<Span*>* spans = nullptr;
    s = vd->getSpanList(&spans);
    if (s != 0)
        return returnStatus(s, "");
    if (!spans)
        return returnStatus(CLI_NO_ARRAY_FOUND, "");
    std::unique_ptr<ArrayList<Array*>> arrays(new ArrayList<Array*>(4));
    for (U16 i = 0; i < spans->getCount(); ++i) {
        Array* array = nullptr;
        s = spans->get(i)->getArray(&array);
        if (s != 0)
            return returnStatus(s, "");
        if (!array)
            return returnStatus(CLI_NO_ARRAY_FOUND, "");
        arrays->add(array);
    }
    U16 blockSize = 0;
    vd->getBlockSizeOfVd(&blockSize);
    const U16 displayId = vdId->getDisplayId();
    DriveDataManager* ddm = DriveDataManager::getInstance(controller);

    int result = 0;
    for (int i = 0; i < n; ++i) {
        json::Object row;
        // The spare rows name the virtual drive as its own row does: by its
        // number, also when that is 0.
        row["VDID"] = json::Number(displayId);
        row["VDSize"] = json::String(sizeStr);
        KeyValue* slotKv = kv.get(TOKEN_OBJ_PD, static_cast<unsigned>(hsp_start_index + i));
        KeyValue* enclKv = kv.get(TOKEN_OBJ_ENCLOSURE, static_cast<unsigned>(hsp_start_index + i));
        const U16 slot = slotKv ? static_cast<U16>(slotKv->getIntValue()) : 0xFFFF;
        U16 enclosure = enclKv ? static_cast<U16>(enclKv->getIntValue()) : 0xFFFF;
        const U16 typed = enclosure;
        s = validateEnclId(ctrl, &enclosure);
        if (s != 0)
            return returnStatus(s, "");
        U16 primary = enclosure;
        if (ddm)
            ddm->getEnclPrimDevID(enclosure, &primary);
        PhysicalDevice* pd = cfg->getPd(EnclSlotId(primary, slot));
        if (!pd) {
            result = -1;
            char msg[64];
            std::snprintf(msg, sizeof msg, CtMessage(MSGID_ADD_VD_SPARE_UNREACHABLE).getMessageString().c_str(), typed, slot);
            finishRow(row, false, "CLI", -1, msg);
        } else {
            U16 fwState = 0;
            pd->getFwState(&fwState);
            s = pd->makeSpare(arrays.get(), false);
            if (s == 0) {
                finishRow(row, true, "", 0, cliMessageText(CLI_SPARE_ASSIGNMENT_SUCCESSFUL) + eidSid(typed, slot));
            } else {
                result = s;
                std::string d, e;
                getfwerrordescription(s, d, e);
                // The firmware's description is text, never a format.
                std::string msg = d.empty() ? std::string() : d + ", ";
                msg += cliMessageText(CLI_FAIL_ASSIGNING_SPARE) + eidSid(typed, slot);
                finishRow(row, false, e, s, msg);
            }
        }
        rows.Insert(row);
    }
    DEBUG_LOG(3, "AddVDCp::setHSP spares:%d result:%d", n, result);
    return result;
}

// The drive groups of the add virtual drive command: one drive list per
// group from the drive attributes, the span layout of RAID 10 and RAID 00
// from the firmware, the drive kinds, and the configured-or-not check.
#include <cstdio>
#include <memory>

#include "cli/CpMgmt/CmdPro/Configuration/AddVdOptionTables.h"
#include "cli/CpMgmt/CmdPro/Configuration/addvdcp.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ByteOrder.h"
#include "wire/ZrConfig.h"
#include "wire/ZrStatus.h"

namespace {

constexpr U8 kSpanKindRaid10 = 1;
constexpr U8 kSpanKindRaid00 = 2;

} // namespace

PhysicalDevice* AddVDCp::readDrive(CpController* ctrl, CmdObject* cmd, int k, int* status)
{
    *status = 0;
    KeyValueAdapter kv(cmd->getAttributeList());
    KeyValue* slotKv = kv.get(TOKEN_OBJ_PD, static_cast<unsigned>(k));
    KeyValue* enclKv = kv.get(TOKEN_OBJ_ENCLOSURE, static_cast<unsigned>(k));
    const U16 slot = slotKv ? static_cast<U16>(slotKv->getIntValue()) : 0xFFFF;
    U16 enclosure = enclKv ? static_cast<U16>(enclKv->getIntValue()) : 0xFFFF;
    *status = validateEnclId(ctrl, &enclosure);
    if (*status != 0)
        return nullptr;
    Controller* controller = ctrl->getController();
    U16 primary = enclosure;
    if (DriveDataManager* ddm = DriveDataManager::getInstance(controller))
        ddm->getEnclPrimDevID(enclosure, &primary);
    ConfigDataManager* cdm = ConfigDataManager::getInstance(controller);
    PhysicalDevice* pd = cdm ? cdm->getPd(EnclSlotId(primary, slot)) : nullptr;
    if (!pd)
        driveUnreachable(cmd, k);
    return pd;
}

int AddVDCp::driveUnreachable(CmdObject* cmd, int k, int readStatus)
{
    KeyValueAdapter kv(cmd->getAttributeList());
    KeyValue* slotKv = kv.get(TOKEN_OBJ_PD, static_cast<unsigned>(k));
    KeyValue* enclKv = kv.get(TOKEN_OBJ_ENCLOSURE, static_cast<unsigned>(k));
    const U16 slot = slotKv ? static_cast<U16>(slotKv->getIntValue()) : 0xFFFF;
    const U16 typed = enclKv ? static_cast<U16>(enclKv->getIntValue()) : 0xFFFF;
    if (readStatus != 0)
        addUnreadObjectRow(readStatus, HeldObject::Drive, typed, slot);
    char text[64];
    std::snprintf(text, sizeof text, CtMessage(MSGID_ADD_VD_DRIVE_UNREACHABLE).getMessageString().c_str(), typed, slot);
    return returnStatus(-1, text);
}

int AddVDCp::namedDrivesReadable(Controller* ctrl, CmdObject* cmd)
{
    KeyValueAdapter kv(cmd->getAttributeList());
    ConfigDataManager* cdm = ConfigDataManager::getInstance(ctrl);
    KeyValue* first = kv.get(TOKEN_OBJ_PD, 0);
    if (!cdm || (first && first->getIntValue() == TOKEN_OBJ_ALL))
        return 0;
    const unsigned named = kv.count(TOKEN_OBJ_PD);
    for (unsigned k = 0; k < named; ++k) {
        KeyValue* slotKv = kv.get(TOKEN_OBJ_PD, k);
        KeyValue* enclKv = kv.get(TOKEN_OBJ_ENCLOSURE, k);
        if (!slotKv || !enclKv)
            continue;
        PhysicalDevice* pd = cdm->getPd(
            EnclSlotId(static_cast<U16>(enclKv->getIntValue()), static_cast<U16>(slotKv->getIntValue())));
        U16 encl = 0;
        const int read = pd ? pd->getEnclDeviceId(&encl) : 0;
        if (read != 0 && read != ZR8_DCMD_STAT_DEVICE_NOT_FOUND)
            return driveUnreachable(cmd, static_cast<int>(k), read);
    }
    return 0;
}

int AddVDCp::readDriveKind(CmdObject* cmd, int k, PhysicalDevice* pd, U8* media, U8* iface)
{
    int read = pd->getPhyDeviceType(media);
    if (read == 0)
        read = pd->getDeviceInterface(iface);
    return read == 0 ? 0 : driveUnreachable(cmd, k, read);
}

int AddVDCp::createUserPdList(CpController* ctrl, CmdObject* cmd)
{
    KeyValueAdapter kv(cmd->getAttributeList());
    freeUserPdList();
    if (kv.count(TOKEN_DG) == 0)
        return -1;
    userPdListListPtr_ = new ArrayList<ArrayList<PhysicalDevice*>*>(4);
    int k = 0;
    int st = 0;

    if ((userRl_ == kRaid10 && pd_cnt > 2) || userRl_ == kRaid00) {
        for (int i = 0; i < pd_perarray; ++i) {
            PhysicalDevice* pd = readDrive(ctrl, cmd, k, &st);
            if (st != 0)
                return st;
            // A named drive that cannot be found or read fails the command
            // here, with its text: the span layout would otherwise be judged
            // on fewer drives than were named and refused as a wrong count.
            if (!pd)
                return -1;
            U8 media = 0, iface = 0;
            if (readDriveKind(cmd, k, pd, &media, &iface) != 0)
                return -1;
            ++k;
        }
        ZorLIBFacadeZR* zr = ZorLIBFacadeZR::getInstance();
        ConfigDataManager* cdm = ConfigDataManager::getInstance(ctrl->getController());
        if (!zr || !cdm)
            return -1;
        pd_perarray = pd_cnt;
        std::unique_ptr<ZR8_CONFIG_SPAN> answer(new ZR8_CONFIG_SPAN());
        DCMD_MBOX mbox = {};
        mbox.b[0] = userRl_ == kRaid10 ? kSpanKindRaid10 : kSpanKindRaid00;
        wire::storeLe16(&mbox.b[2], static_cast<U16>(pd_cnt));
        ZR8_CONFIG_SPAN* raw = answer.get();
        const int s = static_cast<int>(zr->getLDSpanList(static_cast<U32>(cdm->getQuellonCtrlId()), mbox, &raw));
        if (s != 0)
            return s;
        const U16 perSpan = wire::loadLe16(&answer->pdPerSpan);
        DEBUG_LOG(4, "AddVDCp::createUserPdList drives:%d readable:%d per span:%u", pd_cnt, k, perSpan);
        if (perSpan == 0 || k % perSpan != 0)
            return returnStatus(CLI_INVALID_NUMBER_PD_SPECIFIED_RAID_VOLUME, "");
        pd_perarray = perSpan;
        dg_cnt = pd_cnt / perSpan;
        k = 0;
    }

    for (int g = 0; g < dg_cnt; ++g) {
        std::unique_ptr<ArrayList<PhysicalDevice*>> list(new ArrayList<PhysicalDevice*>(4));
        KeyValue* first = kv.get(TOKEN_OBJ_PD, 0);
        if (first && first->getIntValue() == TOKEN_OBJ_ALL)
            return returnStatus(CLI_NO_SUPPORT_AUTO_PHYSICAL_PD_SELECTION, "");
        if (g > 0 && pd_perarray != userPdListListPtr_->get(static_cast<U16>(g - 1))->getCount()) {
            returnStatus(CLI_PD_PER_ARRAY_DOES_NOT_MATCH, "");
            return CLI_PD_PER_ARRAY_DOES_NOT_MATCH;
        }
        for (int i = 0; i < pd_perarray; ++i) {
            if (k >= pd_cnt)
                return returnStatus(CLI_INVALID_NUMBER_PD_SPECIFIED_RAID_VOLUME, "");
            PhysicalDevice* pd = readDrive(ctrl, cmd, k, &st);
            if (st != 0)
                return st;
            if (!pd)
                break;
            // A virtual drive is never built on other drives than those
            // named: a drive that cannot be read fails the command before
            // anything is created.
            U8 media = 0, iface = 0;
            if (readDriveKind(cmd, k, pd, &media, &iface) != 0)
                return -1;
            if (media == ZR8_PD_MEDIA_TYPE_ROTATIONAL)
                anyHDD = true;
            else if (media == ZR8_PD_MEDIA_TYPE_FLASH &&
                     (iface == ZR8_PD_INTERFACE_TYPE_SAS || iface == ZR8_PD_INTERFACE_TYPE_SATA))
                anySSD = true;
            if (iface == ZR8_PD_INTERFACE_TYPE_NVME)
                anyNVMe = true;
            U16 fwState = 0;
            const int state = pd->getFwState(&fwState);
            if (state != 0)
                return driveUnreachable(cmd, k, state);
            list->add(pd);
            ++k;
        }
        if (list->getCount() < pd_perarray)
            return -1;
        userPdListListPtr_->add(list.release());
    }
    // Every drive of the drive lists must find its group: a drive left over
    // would otherwise be left out of the virtual drive without a word.
    if (k != pd_cnt)
        return returnStatus(CLI_PD_PER_ARRAY_DOES_NOT_MATCH, "");
    return 0;
}

bool AddVDCp::validateCreatedUserPdList()
{
    if (!userPdListListPtr_)
        return false;
    int reference = -1;
    for (U16 g = 0; g < userPdListListPtr_->getCount(); ++g) {
        ArrayList<PhysicalDevice*>* list = userPdListListPtr_->get(g);
        for (U16 i = 0; i < list->getCount(); ++i) {
            bool configured = false;
            if (list->get(i)->isDrivePartofVD(&configured) != 0)
                continue;
            if (reference < 0)
                reference = configured ? 1 : 0;
            else if ((configured ? 1 : 0) != reference)
                return false;
        }
    }
    return true;
}

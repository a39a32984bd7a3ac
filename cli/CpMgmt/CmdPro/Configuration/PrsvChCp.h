// "/cx show preservedcache" and "/cx/vx delete preservedcache [force]":
// lists the missing and offline virtual drives whose cache the controller
// preserved, and discards it (with force also deleting offline drives).
#pragma once

#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/DataManager/RaidElem/RaidElement.h"
#include "libmods/KelUtil/Types.h"

class Controller;
class CpController;
class ParsedObject;
class VirtualDisk;
class VolumeDataManager;
class KeyValueAdapter;

class PreservedCacheCp : public CommandProcessor, public CLIHelper {
public:
    explicit PreservedCacheCp(U16 /*controllerType*/) {}
    ~PreservedCacheCp() override;

    // A new processor for RAID controllers (17), else null.
    static PreservedCacheCp* create(U16 controllerType);
    // A new list holding processor id 45.
    static TokenIdList* getSupportedTokenId();

    // 0, 1 when a virtual drive failed, -1 for the refusals.
    int process(CpController* controller, ParsedObject* command) override;

    // Reads the missing (selector 0) and pinned (1) bitmaps and their id
    // lists; answers the status of the pinned read.
    int getPrsrvdCacheBitmap(Controller* controller);
    // Fill the id lists from the bitmaps, once.
    void populateMissingLDIDList();
    void populatePinnedLDIDList();
    bool isLDinMissingBitMap(int targetId) const;
    bool isLDinPinnedBitMap(int targetId) const;
    // Fills the five members of one virtual drive's status row.
    void PartialOpStatus(U16 ldNumber, int retCode, std::string opStat, std::string errType, json::Object& objStat);

private:
    int showCache(VdList* vdList, U8 baseUnits);
    int discardCache(KeyValueAdapter& keyValues, VdList* vdList);
    // Discards one virtual drive's cache; with force deletes it when offline.
    void discardOne(U16 targetId, U16 seqNumber, VirtualDisk* vd, bool force);

    VolumeDataManager* vdm_ = nullptr;
    ZR8_BITMAP* ldMissingBitmap = nullptr;
    ZR8_BITMAP* ldPinnedBitmap = nullptr;
    bool missingListBuilt_ = false;
    bool pinnedListBuilt_ = false;
    std::vector<int> missingLdIdList;
    std::vector<int> pinnedLdIdList;
    // Discard results of one command.
    bool partialErr_ = false;
    int lastSuccessMsg_ = 0;
    int lastStatus_ = 0;
};

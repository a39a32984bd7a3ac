// "/cx/vx del|delete [discardcache] [force]" and "/cx delete config [force]":
// deletes the named virtual drives of a RAID controller one by one, or
// clears its whole configuration, refusing to destroy a virtual drive that
// may hold an operating system or boot partition unless forced.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/Types.h"
#include "wire/ZrCommon.h"

class Controller;
class CpController;
class KeyValueAdapter;
class ParsedObject;

class CpDelVD : public CommandProcessor, public CLIHelper {
public:
    explicit CpDelVD(U16 /*controllerType*/) {}
    ~CpDelVD() override;

    // A new processor for RAID controllers (17), else null.
    static CpDelVD* create(U16 controllerType);
    // A new list holding processor id 6.
    static TokenIdList* getSupportedTokenId();

    // 0 when every target was deleted (or "vall" found none), -1 when any
    // target was absent, refused or failed or a manager is missing, the
    // bitmap read status, or the result of deleteConfig.
    int process(CpController* controller, ParsedObject* command) override;
    // The "delete config" branch: -1 (refused, or no manager), else the
    // firmware's status of the clear.
    int deleteConfig(Controller* ctrl, KeyValueAdapter& keyValues);
    // Fills ldIdList and ldCount from ldIdBitmap (bits below
    // numberOfValidBits only); nothing when there is no bitmap or the list
    // is already made.
    void populateLDIDList();
    // Completes the description, records it and writes the output; status.
    int returnStatus(int status, std::string message);
    // One "Detailed Status" row; errMsg and errType are ignored for 0.
    void crtDtldStatus(U16 vdId, int status, std::string errMsg, json::Object& row, std::string errType);

    const int* getLdIdList() const { return ldIdList; }
    U16 getLdCount() const { return ldCount; }
    // Takes over a bitmap (released with the adapter's release).
    void adoptBitmap(ZR8_BITMAP* bitmap) { ldIdBitmap = bitmap; }

private:
    ZR8_BITMAP* ldIdBitmap = nullptr;
    int* ldIdList = nullptr;
    U16 ldCount = 0;
};

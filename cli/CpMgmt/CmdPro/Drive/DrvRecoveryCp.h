// The drive recovery command: "show unusabledriveinfo" on a controller and
// "start recovery [force]" / "stop recovery" on its drives.
#pragma once

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/json/elements.h"

class CpController;
class ParsedObject;
class PhysicalDevice;

class DrvRecoveryCp : public CommandProcessor, public CLIHelper {
public:
    explicit DrvRecoveryCp(U16 /*controllerType*/) {}
    ~DrvRecoveryCp() override {}

    // A new processor for RAID (17) and HBA (18) controllers, else null.
    static DrvRecoveryCp* create(U16 controllerType);
    // A new list holding processor id 77.
    static TokenIdList* getSupportedTokenId();

    // Lists the unusable drives (show) or starts or stops the recovery of
    // each named drive that needs one; the result of handleOutput.
    int process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr) override;

    // Fills objDriveDet with one entry per unusable id that names a drive of
    // the list whose enclosure and slot can be read: rows of "Drive
    // Information" in JSON, sections named by the drive path in text. The
    // list is sorted by enclosure and slot. Returns the last lookup status.
    int showUnusableDriveDetails(const int* unusblPdIdList, int pdCount, ArrayList<PhysicalDevice*>* pdListPtr,
                                 json::Object& objDriveDet);
};

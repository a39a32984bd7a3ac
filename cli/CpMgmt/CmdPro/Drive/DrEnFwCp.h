// "/cx/ex/sx download file=... mode=5|7|E [activatenow]|F [chunksize=...]
// [parallel] [noprepare]" and "/cx/ex download file=... mode=5|7|E|F
// [activatenow] [chunksize=...] [bufferid=...]": firmware written into
// drives (one after the other, or all at once over the controller's
// replicated drive IO) or into enclosure SES devices, with the controller
// told before ("prepare") and after ("complete").
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/ArList.h"
#include "wire/Records.h"

class CmdObject;
class Controller;
class CpController;
class ParsedObject;
class PhysicalDevice;

class DrvOrEncFWDwnldCp : public CommandProcessor, public CLIHelper {
public:
    explicit DrvOrEncFWDwnldCp(U16 controllerType);
    ~DrvOrEncFWDwnldCp() override {}

    // A new processor for RAID (17) and HBA (18) controllers, else null.
    static DrvOrEncFWDwnldCp* create(U16 controllerType);
    // A new list holding processor id 43.
    static TokenIdList* getSupportedTokenId();

    // One row per drive or enclosure; the result of handleOutput.
    int process(CpController* controller, ParsedObject* command) override;

    // Sends one mode's transfer to one drive (isEncl false: "%d:%d" rows
    // with the device id) or enclosure SES device ("%d" rows); a failure
    // adds its row here. 0 or the failing status.
    int issueDriveOrEnclosureFWDownload(Controller* controller, U8 downloadMode, U16 timeout,
                                        const std::string& fileName, U16 enclId, U16 slotId, U16 devicePid,
                                        U32 deviceRef, bool isEncl, U16 interfaceType, std::string& errorStr,
                                        bool activateNow, bool doPrepare, U8 bufferId);

    // Sends the transfer once to every drive of *refs over the replicated
    // drive IO and reports the per-drive table (the transfer may replace
    // *refs by the drives still in the download; the caller releases both).
    // 0, the last drive failure of the table, -1 or a failing status.
    int issueParallelDriveFWDownload(Controller* controller, ZR8_REF_ARRAY** refs, U8 downloadMode, bool doPrepare,
                                     const std::string& fileName, std::string errorStr, bool activateNow,
                                     U16 timeout);

    // The "Drive Firmware Download status" table of the per-drive statuses;
    // the last SCSI or IOC status of a failing drive, 0 when none failed.
    int displayParallelErrorTable(Controller* controller, ZR8_PD_IO_STATUS_ARRAY* status);

private:
    // The options of one run, read by process.
    struct Options {
        std::string fileName;
        U8 mode = 255;
        bool activateNow = false;
        bool doPrepare = true;
        U8 bufferId = 0;
    };

    int downloadDrivesSerially(Controller* controller, ArrayList<PhysicalDevice*>& drives, const Options& o,
                               U8 commandStatus);
    int downloadDrivesInParallel(Controller* controller, ArrayList<PhysicalDevice*>& drives, const Options& o,
                                 U8 commandStatus);
    int downloadEnclosures(Controller* controller, CmdObject* cmd, const Options& o);

    // A failure row of a drive ("%d:%d" with its device id) or enclosure
    // ("%d", no device id): the description of status, or fallback with
    // "CLI" when there is none.
    void targetFailureRow(const char* target, U16 pid, int status, int fallbackMessage);
    // The failure row of a download whose closing complete answered status:
    // the firmware's description and error type.
    void completeFailureRow(const char* target, U16 pid, int status);

    bool isPrepareDone;
    U32 chunkSize;
};

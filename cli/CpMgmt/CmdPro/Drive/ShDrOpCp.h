// The drive operation status command: per drive, the progress of its
// background operation, its key id, power-on hours, raw and decoded SMART
// data, or its phy error counters.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "libmods/KelUtil/json/elements.h"
#include "wire/Records.h"

class CpController;
class ParsedObject;
class PhysicalDevice;

// The drive one pass of the loop serves: its texts and its row object.
struct DrvOpTarget {
    PhysicalDevice* pd;
    U16 encl, slot, pid;
    char driveText[32];   // "%d:%d"
    char drivePath[96];   // "/%s/e%d/s%d"
    json::Object row;     // "EID:Slt", "PID"
};

class ShowDrvOpStatus : public CommandProcessor, public CLIHelper {
public:
    explicit ShowDrvOpStatus(U16 ctrlType);
    ~ShowDrvOpStatus() override {}

    // A new processor for RAID (17) and HBA (18) controllers, else null.
    static ShowDrvOpStatus* create(U16 ctrlType);
    // A new list holding processor id 19.
    static TokenIdList* getSupportedTokenId();

    // Runs the command on one controller; the result of handleOutput.
    int process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr) override;

    // One progress row of drive `drvStr` from `pdAUProgress` appended to
    // arrObjObj; type 0 shows the drive's progress, 1 its unit's. 0.
    int formProgressData(KeyValueAdapter& kValHelper, U8 type, const char* drvStr, U16 drivePid,
                         const ZR8_PD_AU_PROGRESS* pdAUProgress);
    // The elements of a progress answer: the 16-bit count the firmware
    // reports, bounded by the elements placed in the buffer.
    static U16 progressElementCount(const ZR8_PD_AU_PROGRESS_ARRAY* a);
    // The "LUN/NSID" text of a progress element.
    static std::string lunNsText(const ZR8_PD_AU_PROGRESS& e);

    // The phy error counter legend.
    static std::string getLegends();
    // The description of a SATA phy event counter by the low 12 bits of
    // `id`; null when it has none.
    static const char* find_phy_desc(U16 id);

private:
    // Outcome of one branch for one drive.
    enum class Next { Drive, EndCommand };

    Next keyIdBranch(DrvOpTarget& t, U8& overall, int* result);
    void pohBranch(DrvOpTarget& t, KeyValueAdapter& kva, U8& overall);
    void smartBranch(DrvOpTarget& t, U8& overall, json::Array& smartData);
    void smartInfoBranch(DrvOpTarget& t, U8& overall);
    Next phyBranch(DrvOpTarget& t, U8& overall, bool& legend, int* result);

    // The decoded SMART information of one drive by its interface; the
    // status of the path's last read, or 0 when the path already reported.
    int nvmeSmartInfo(DrvOpTarget& t, const std::string& title, U8& overall);
    int sasSmartInfo(DrvOpTarget& t, const std::string& title, U8& overall);
    int sataSmartInfo(DrvOpTarget& t, const std::string& title, U8& overall);

    // A failed drive row with the library's message (or `fallback` when
    // it has none) and the status as the overall status.
    void failRow(DrvOpTarget& t, int status, const char* fallback, U8& overall);
};

// A failing status whose low byte is 0 still fails: it is held as 255.
inline U8 drvOpStatusByte(int status)
{
    if (status == 0)
        return 0;
    const U8 low = static_cast<U8>(status & 0xFF);
    return low ? low : 255;
}

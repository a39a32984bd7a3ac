// The drive state text of a state code, from the state tables and, for a
// hot spare, the drive's role record.
#include <string>

#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/DataManager/DataStore/PdDriveStateTable.h"

const PdStateBase kPdStateBases[6] = {
    {1, "UConf", false, true}, {2, "Conf", false, true}, {3, nullptr, false, true},
    {4, "JBOD", true, true},   {5, "JBOD", true, true},  {6, "Unusbl", false, false},
};

const PdStateCondition kPdStateConditions[4] = {
    {0x1000, "Shld"}, {0x2000, "Sntz"}, {0x4000, "Dgrd"}, {0x8000, "Format"}};

std::string PdDataZfi::getDriveState(U16 driveState, bool isSupported, bool* isHostDrive)
{
    if (isHostDrive)
        *isHostDrive = false;
    const U16 base = driveState & 0x0FFF;
    const U16 condition = driveState & 0xF000;
    const PdStateCondition* cond = nullptr;
    for (const PdStateCondition& c : kPdStateConditions)
        if (c.bit == condition)
            cond = &c;
    if (condition != 0 && !cond)
        return "Unknown";
    for (const PdStateBase& b : kPdStateBases) {
        if (b.base != base)
            continue;
        if (cond && !b.takesCondition)
            return "Unknown";
        std::string text;
        if (b.text) {
            text = b.text;
        } else {
            const ZR8_PD_DDF_TYPE* ddf = zrPdDdfType_.get();
            text = ddf && ddf->ddf.disk.info.pdType.isGlobalSpare() ? "GHS"
                   : ddf && ddf->ddf.disk.info.pdType.isSpare()     ? "DHS"
                                                                     : "HSP";
        }
        if (cond)
            text += cond->suffix;
        else if (base == 1 && !isSupported)
            text += "Unsp";
        if (isHostDrive)
            *isHostDrive = b.hostDrive;
        return text;
    }
    return "Unknown";
}

// Working values shared by the parts of the drive detail report.
#pragma once

#include <string>

#include "libmods/KelUtil/Types.h"

class CtrlDataManager;

struct PdDetailContext {
    CtrlDataManager* ctrlDataMgr = nullptr;
    U32 ctrlId = 0;
    U8 ctrlOEM = 0;
    bool pdReproAllowed = false;
    bool isPSIDSupported = false;
    U8 baseUnits = 1;
    U16 enclId = 0, devID = 0, slotId = 0;
    U16 pdfwState = 0;
    U8 interfaceType = 0;
    U32 inquiryDataLength = 0;
    U16 driveScsiInquiryLength = 0;
    U32 vpd83DataLength = 0;
    bool textWriter = false;
    bool osDriveName = false;
    std::string ctrlText;  // the controller part of drive paths
    // "/%s/e%d/s%d" of the drive.
    std::string drivePath() const
    {
        return "/" + ctrlText + "/e" + std::to_string(enclId) + "/s" + std::to_string(slotId);
    }
};

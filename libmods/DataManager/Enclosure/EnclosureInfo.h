// CLI_ENCL_INFO: one enclosure as the enclosure commands see it, built by
// the drive data manager from the firmware's enclosure records.
#pragma once

#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/Types.h"

struct CLI_ENCL_INFO {
    U16 deviceId = 0;         // the enclosure's persistent id ("EID")
    U16 enclSesDeviceId = 0;  // device id of its SES device (0xFFFF none)
    U16 slotCount = 0;
    U8 index = 0;             // not filled
    U8 psCount = 0;
    U8 fanCount = 0;
    U8 tempSensorCount = 0;
    U8 alarmCount = 0;
    U8 SIMCount = 0;
    U8 isFault = 0;
    U8 type = 0;              // 0 unknown, 1 virtual, 2 SAS, 3 managed PCIe switch
    U8 pdCountSpinup60 = 0;   // not filled
    U8 enclLevel = 0;
    U8 enclConnectorIndex = 0;  // not filled
    U8 subtype = 0;
    U16 slotOffset = 0;       // not filled
    U16 pdCount = 0;          // drives in the enclosure's slot map
    U8 elemMgmtType = 0;
    U8 enclState = 0;         // 0 unknown, 1 optimal, 2 faulty, 3 needs attention
    U16 pdId[256] = {};       // not filled
};

// Owns the records DriveDataManager::getAllEnclosureList appends.
struct OwnedEnclList {
    ArrayList<CLI_ENCL_INFO*> list;
    OwnedEnclList() = default;
    OwnedEnclList(const OwnedEnclList&) = delete;
    OwnedEnclList& operator=(const OwnedEnclList&) = delete;
    ~OwnedEnclList()
    {
        for (unsigned i = 0; i < list.getCount(); ++i)
            delete list.get(i);
    }
    // The enclosure of that device id, or null.
    CLI_ENCL_INFO* find(U16 id) const
    {
        for (unsigned i = 0; i < list.getCount(); ++i)
            if (list.get(i) && list.get(i)->deviceId == id)
                return list.get(i);
        return nullptr;
    }
};

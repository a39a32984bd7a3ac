// The identity of a drive: the enclosure number and slot by which commands
// find it, its persistent device id by which firmware commands address it,
// and its enclosure's persistent id.
#pragma once

#include <string>

#include "libmods/DataManager/RaidElem/ElementIds.h"

// Enclosure persistent id of a drive whose enclosure is not known.
constexpr U16 PD_ENCL_DEVICE_ID_NONE = 0xFFFF;
// Persistent id of an array member the configuration lists without a drive.
constexpr U16 PD_DEVICE_ID_NONE = 0xFFFF;

class PdIdZfi : public PhysicalDeviceId {
public:
    PdIdZfi(U16 enclIndex, U16 slotNumber, U16 deviceId, U16 enclDeviceId)
        : enclIndex_(enclIndex), slotNumber_(slotNumber), deviceId_(deviceId), enclDeviceId_(enclDeviceId) {}
    ~PdIdZfi() override {}

    // "Encl %u Slot %u Device %u".
    std::string toString() override;

    U16 getDeviceId() const { return deviceId_; }
    U16 getEnclDeviceId() const { return enclDeviceId_; }
    U16 getEnclIndex() const { return enclIndex_; }
    U16 getSlotNumber() const { return slotNumber_; }

private:
    U16 enclIndex_;
    U16 slotNumber_;
    U16 deviceId_;
    U16 enclDeviceId_;
};

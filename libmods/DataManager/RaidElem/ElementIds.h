// Identifiers of the element model: the abstract virtual-drive, array and
// drive identifiers, the drive-group and array identifiers, and the
// enclosure-slot address by which commands name a drive.
#pragma once

#include <string>

#include "libmods/DataManager/RaidElem/RaidElement.h"
#include "libmods/KelUtil/Types.h"

// Display id of a virtual drive that does not exist yet.
constexpr U16 VD_DISPLAY_ID_NONE = 0xFFFF;

// A virtual drive's identity: the number the user sees, and the firmware's
// target id and equality that the firmware-side identifier supplies.
class VdId : public RaidElementId {
public:
    explicit VdId(U16 displayId) : displayId_(displayId) {}
    ~VdId() override {}

    // The firmware target id.
    virtual U16 getTargetId() const = 0;
    // Whether both identifiers name the same virtual drive.
    virtual bool operator==(const VdId& other) const = 0;

    U16 getDisplayId() const { return displayId_; }
    void setDisplayId(U16 displayId) { displayId_ = displayId; }

protected:
    U16 displayId_;
};

// A drive group's identity: its index.
class DiskGroupId : public RaidElementId {
public:
    explicit DiskGroupId(U8 displayId) : displayId_(displayId) {}
    ~DiskGroupId() override {}
    // The empty text.
    std::string toString() override { return std::string(); }
    U8 getDisplayId() const { return displayId_; }

private:
    U8 displayId_;
};

// Abstract array identifier.
class ArrayId : public RaidElementId {
public:
    ArrayId() {}
    ~ArrayId() override {}
};

// The firmware's array reference (index part of the array's reference).
class ArrayIdZfi : public ArrayId {
public:
    explicit ArrayIdZfi(U16 arrayRef) : arrayRef_(arrayRef) {}
    ~ArrayIdZfi() override {}
    // The empty text.
    std::string toString() override { return std::string(); }
    U16 getArrayRef() const { return arrayRef_; }

private:
    U16 arrayRef_;
};

// Abstract drive identifier.
class PhysicalDeviceId : public RaidElementId {
public:
    PhysicalDeviceId() {}
    ~PhysicalDeviceId() override {}
};

// An "e:s" drive address as the user typed it; a plain value, not an element
// identifier.
class EnclSlotId {
public:
    EnclSlotId(U16 enclId, U16 slotNumber) : enclId_(enclId), slotNumber_(slotNumber) {}
    virtual ~EnclSlotId() {}
    U16 getEnclId() const { return enclId_; }
    U16 getSlotNumber() const { return slotNumber_; }

private:
    U16 enclId_;
    U16 slotNumber_;
};

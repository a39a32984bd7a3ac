// Roots of the element model: the element, the data object behind it and the
// identifier the data object owns, with the element type numbers of the
// factory and the list types the elements link through.
#pragma once

#include <memory>
#include <string>

#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/Types.h"

class Controller;
class ControllerId;
class PhysicalDevice;
class VirtualDisk;
class Array;
class DiskGroup;
class Spare;
class Span;

// Element type numbers of the factory; 0 and 7 to 15 name no kind.
enum RaidElementType : U8 {
    RE_TYPE_PD = 1,
    RE_TYPE_VD = 2,
    RE_TYPE_ARRAY = 3,
    RE_TYPE_DG = 4,
    RE_TYPE_SPARE = 5,
    RE_TYPE_SPAN = 6,
};

// Lists between elements; they never own what they list.
typedef ArrayList<PhysicalDevice*> PdList;
typedef ArrayList<VirtualDisk*> VdList;
typedef ArrayList<Array*> ReArrayList;
typedef ArrayList<DiskGroup*> DgList;
typedef ArrayList<Spare*> SpareList;
typedef ArrayList<Span*> SpanList;
// One drive list per span (a new virtual drive's drives).
typedef ArrayList<PdList*> PdListList;

// Abstract root of every identifier.
class RaidElementId {
public:
    RaidElementId() {}
    virtual std::string toString() = 0;
    virtual ~RaidElementId() {}

    RaidElementId(const RaidElementId&) = delete;
    RaidElementId& operator=(const RaidElementId&) = delete;
};

// Abstract root of every data object: the controller, its identity (taken
// once at construction) and the identifier, which the data object owns.
class RaidElementData {
public:
    RaidElementData(Controller* controller, RaidElementId* id);
    virtual std::string toString() = 0;
    // Deletes the identifier when there is one.
    virtual ~RaidElementData();

    // The identifier as stored; null for spares and spans.
    RaidElementId* getId() const { return idPtr_.get(); }
    Controller* getController() const { return controllerPtr_; }
    ControllerId* getControllerId() const { return controllerIdPtr_; }

    RaidElementData(const RaidElementData&) = delete;
    RaidElementData& operator=(const RaidElementData&) = delete;

protected:
    Controller* controllerPtr_;             // not owned
    ControllerId* controllerIdPtr_;         // not owned
    std::unique_ptr<RaidElementId> idPtr_;  // may be null
};

// Abstract root of every element: its controller and its data object, which
// the element owns.
class RaidElement {
public:
    RaidElement(RaidElementData* data, Controller* controller);
    virtual std::string toString() = 0;
    // Deletes the data object when there is one.
    virtual ~RaidElement();

    // The identifier of the data object; null when it has none.
    RaidElementId* getId() const;
    RaidElementData* getData() const { return dataPtr_.get(); }
    Controller* getController() const { return controllerPtr_; }

    RaidElement(const RaidElement&) = delete;
    RaidElement& operator=(const RaidElement&) = delete;

protected:
    Controller* controllerPtr_;                // not owned
    std::unique_ptr<RaidElementData> dataPtr_;
};

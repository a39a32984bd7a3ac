// The controller's configuration data manager, as far as the data stores
// use it: one instance per controller, holding the configuration's span
// array and element graph that the configuration reader attaches, and the
// look-ups over them (spans, arrays, drive groups, the drives of a virtual
// drive).
#pragma once

#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/DataManager/RaidElem/ElementGraph.h"
#include "wire/Records.h"

class ConfigDataManager {
public:
    // The controller's manager, created on first use; null for a null
    // controller or a 65th one.
    static ConfigDataManager* getInstance(Controller* controller);
    // Drops every instance (the attached data is not owned).
    static void releaseInstances();

    // Attaches the configuration read by the configuration reader (not
    // owned; null detaches).
    void attach(ZR8_SPAN_ARRAY* spans, RaidElementGraph* graph)
    {
        spans_ = spans;
        graph_ = graph;
    }

    // Attaches the spare-to-array map read with the configuration (not
    // owned; null detaches).
    void attachSpareMap(ZR8_SPARE_ZRARRAY_MAP_ARRAY* map) { spareMap_ = map; }
    // The spare-to-array map; null when none is held.
    ZR8_SPARE_ZRARRAY_MAP_ARRAY* getSpareArrayInfo() const { return spareMap_; }

    // The configuration's spans (all virtual drives); null when none is held.
    ZR8_SPAN_ARRAY* getSpanInfo() const { return spans_; }
    // Every array of the configuration; null when none is held.
    ReArrayList* getArrayList() const { return graph_ ? graph_->arrays : nullptr; }
    // The configuration's drive elements (entries may be null); null when
    // no configuration is held.
    PdList* getPdList() const { return graph_ ? graph_->pds : nullptr; }
    // The drive groups in drive-group order; null when none was built.
    DgList* getDgList() const { return graph_ ? graph_->dgs : nullptr; }
    // Appends the drives of the virtual drive with that target id, array by
    // array in span order; -1 for a null list or without configuration data.
    int getPdListInLd(ArrayList<PhysicalDevice*>* list, U16 targetId);

private:
    ConfigDataManager() = default;
    ZR8_SPAN_ARRAY* spans_ = nullptr;
    RaidElementGraph* graph_ = nullptr;
    ZR8_SPARE_ZRARRAY_MAP_ARRAY* spareMap_ = nullptr;
};

// The spare element: one hot-spare drive and, for a dedicated spare, the
// arrays it protects; it writes the spare's part of a drive's detail output.
#pragma once

#include <memory>
#include <string>

#include "libmods/DataManager/RaidElem/RaidElement.h"
#include "libmods/DataManager/RaidElem/SpareData.h"
#include "libmods/KelUtil/json/elements.h"

class Spare : public RaidElement {
public:
    Spare(SpareData* data, Controller* controller);
    // "HotSpare Information: \nType: Global\n" and the like.
    std::string toString() override;
    // Frees the array list container; the drive and the arrays stay.
    ~Spare() override;

    // The factory's create method for spares: null for null data or data
    // that is not a SpareData.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    int assignPd(PhysicalDevice* pd);
    // Dedicates the spare to one more array (the list is made on first use).
    int assignArray(Array* array);
    // The drive; -1 and nothing written when there is none.
    int getPd(PhysicalDevice** pdPtrP);
    // The arrays; -1 for a global spare.
    int getArrayList(ReArrayList** arrayListPtrP);
    int isEnclAffinity(bool* enclAffinity) { return spareDataPtr_->isEnclAffinity(enclAffinity); }
    int isRevertible(bool* reVertible) { return spareDataPtr_->isRevertible(reVertible); }
    // Adds "Type", "Enclosure Affinity" and, dedicated, "Dedicated Array(s)"; 0.
    int SpareInfo(json::Object& spareData);

private:
    // The references of the spare's arrays in list order, joined by ", ".
    std::string arrayRefs();

    SpareData* spareDataPtr_;    // same object as dataPtr_
    PhysicalDevice* pdPtr_;      // not owned
    std::unique_ptr<ReArrayList> arrayListPtr_;  // null for a global spare
};

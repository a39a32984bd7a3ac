// The drive-group element ("/cx/dx"): the arrays one virtual drive spans,
// with the group's sizes, free space, foreign and optimal state and the
// legend of the drive-group tables.
#pragma once

#include <memory>
#include <string>

#include "libmods/DataManager/RaidElem/DgData.h"
#include "libmods/DataManager/RaidElem/RaidElement.h"
#include "libmods/KelUtil/json/elements.h"

class DiskGroup : public RaidElement {
public:
    DiskGroup(DgData* data, Controller* controller);
    // "Number of Spans: %d\n", or the empty text without arrays.
    std::string toString() override;
    // Frees the array list container, not the arrays.
    ~DiskGroup() override;

    // The factory's create method for drive groups: null for null data.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    int assignArray(Array* array);
    // The list; -1 and nothing written when there is none.
    int getArrayList(ReArrayList** list);
    int getTotalArray();

    // Sizes in blocks of the arrays' block size; 0 when the group or the
    // array cannot tell.
    // Smallest per-drive size among the arrays.
    U64 getMinPDSize();
    // Data capacity of the array at the position.
    U64 getArraySize(int arr_index);
    // Data capacity of the group: arrays times the smallest present capacity.
    U64 getTotalSize();
    // Free data capacity of the array at the position, in 4 KiB units.
    U64 getArrayFreeSpace(int arr_index);
    U64 getTotalFreeSpace();
    // Block size of the array at the position.
    U64 getArrayBlockSize(int arr_index);

    // Whether a present array of the group is foreign; -1 without arrays.
    int isDiskGrpForeign(bool* foreign);
    // Whether every array of the group is optimal; -1 without arrays.
    int isDskGrpOptimal(bool* optimal);
    // Appends the group's topology rows to `arr` (group, each array and its
    // drive positions, the dedicated spares), each with "DG" `dgindex`;
    // `isforeign` for a group of a foreign configuration. Nothing is
    // appended without the managers, the array list or a virtual drive.
    // Appends the group's topology rows; returns the status of the last drive
    // read that failed (that drive has no row), 0 when every drive was read.
    int getDgTopology(json::Array& arr, unsigned char dgindex, bool isforeign);
    // The legend printed under the drive-group tables.
    static std::string getlegend();

private:
    // The array at the position; null when out of range.
    Array* arrayAt(int arr_index);

    std::unique_ptr<ReArrayList> arrayListPtr_;
};

// The short legend word of a virtual drive's power-savings policy.
std::string getpowpolstr(U8 powpol);

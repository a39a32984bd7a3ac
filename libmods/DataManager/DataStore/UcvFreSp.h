// A new virtual drive on the free space of an existing drive group: every
// array of the group gives the same free extent (same start and count on
// each drive) to it. Sizes here are in the extents' unit, 4 KiB.
#pragma once

#include "libmods/DataManager/DataStore/UnCfgdVd.h"
#include "libmods/DataManager/RaidElem/ArraySpaceInfo.h"
#include "libmods/DataManager/RaidElem/RaidElement.h"

struct RequestLevelRow;

class DiskGroup;
class VirtualDisk;

class UnCfgdVdOnFreeSpOnPd : public UnConfiguredVd {
public:
    // Strip code 9 and policies 0 on the group; null when either is null.
    static UnCfgdVdOnFreeSpOnPd* create(Controller* controllerPtr, DiskGroup* dskGrpPtr);
    UnCfgdVdOnFreeSpOnPd(Controller* controller, U8 strip, U8 cachePolicy, U8 wrPolicy, U8 rdPolicy,
                         DiskGroup* dskGrpPtr);
    ~UnCfgdVdOnFreeSpOnPd() override {}

    // The drive group; 0.
    int getDgPtr(DiskGroup** dgPtrP) { *dgPtrP = dskGrpPtr_; return 0; }
    // Chooses the extent (borrowed); -1 and no change for null.
    int setArrSpaceInfo(ArraySpaceInfo* arrSpaceInfoPtr);
    // The chosen extent (null when none); -1 for a null output.
    int getArrSpaceInfo(ArraySpaceInfo** arrSpaceInfoPtrP);
    int isValidFreeSpace() { return 1; }

    // The free extents of the group's first array (the arrays share one
    // layout), each checked through ArrayHmg::getFullSpaceInElement; the
    // caller owns list and extents, also when a check fails. -1 for a null
    // output or no group, 10 when the array has no free extent, else the
    // failing status.
    int getConfigurableFreeSpaceList(ArrayList<ArraySpaceInfo*>** arrSpInfoLstPtrP);
    // The largest VD on the chosen extent: the data of every array's share,
    // 4 KiB units. -1 without extent, group or level, for a level outside
    // the table or too few drives for it.
    int getAvailableVdSize(U64* vdSize);
    // The size the firmware lays out for gvnVdSize: split evenly over the
    // arrays and their data drives, each drive's share rounded up to a whole
    // strip, or down where rounding up would pass the chosen extent.
    int getValidVdSizeForGvnSize(U64* valVdSize, U64 gvnVdSize);
    int getValidVdSizeForUsrGvnSize(U64* valVdSize) override;
    // Valid when 0 < size <= available and the size is already valid; the
    // output is false first.
    int configValidtoCommit(bool* valid) override;
    // Encryption type of the group's first VD, and that VD.
    int getDGEncryptionType(U8* dgEncryptionType);
    int getDGFirstVD(VirtualDisk** vdPtr);
    // Offers no level list here: 0, nothing written.
    int getConfigurableRaidLevelList(ArrayList<U8>** raidLevelListPtr, bool all);

private:
    // Whether every array of the list has as many drives as the first.
    static bool arraysOfOneSize(ReArrayList* arrays);
    // Data of all arrays when each drive gives perDrive units; -1 for an
    // array without drives or too few for the level.
    static int dataOfDriveShare(ReArrayList* arrays, const RequestLevelRow* row, U64 perDrive, U64* data);
    // The valid size on arrays of different drive counts: the same per-drive
    // count on every drive, whole strips.
    static int validSizeOnUnequalArrays(ReArrayList* arrays, const RequestLevelRow* row, U64 strip, U64 limit,
                                        U64 gvnVdSize, U64* valVdSize);

    DiskGroup* dskGrpPtr_;              // borrowed
    ArraySpaceInfo* arrSpaceInfoPtr_;   // borrowed; null until chosen
};

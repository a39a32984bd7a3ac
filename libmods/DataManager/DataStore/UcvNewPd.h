// A new virtual drive on unconfigured drives: one drive list per span,
// checked against the controller's level and span limits. Sizes here count
// the drives' logical blocks (the drives' coerced sizes are such counts).
#pragma once

#include <memory>

#include "libmods/DataManager/DataStore/UnCfgdVd.h"
#include "libmods/DataManager/RaidElem/RaidElement.h"

// One drive list per span, in span order.
typedef ArrayList<PdList*> PdListList;

class UnCfgdVdOnFreshPd : public UnConfiguredVd {
public:
    // Strip code 9 and policies 0; null when the controller has no
    // controller data manager.
    static UnCfgdVdOnFreshPd* create(Controller* controllerPtr);
    UnCfgdVdOnFreshPd(Controller* controller, U8 strip, U8 cachePolicy, U8 wrPolicy, U8 rdPolicy);
    // Releases the configurable drive list (not the drives, not the span lists).
    ~UnCfgdVdOnFreshPd() override;

    // The unconfigured drives that may take a new configuration, kept by
    // the planner; -1 without managers or when none is configurable.
    int getConfigurablePdList(PdList** pdListPtrP);
    // The configurable SAS (interface 1) and SATA (2) drives in a new list
    // the caller owns; -1 without a configurable list; 0 with the output
    // untouched when there is none.
    int getSasPdList(PdList** sasPdListPtrP);
    int getSataPdList(PdList** sataPdListPtrP);
    // True when a configurable list exists and the drive is not null.
    bool isPdValid(PhysicalDevice* pdPtr);
    // False for null and for a drive already in one of the span lists.
    bool isPdValidToAddToTheList(PhysicalDevice* pdPtr);
    // The span lists' holder, for the caller to fill (the caller owns them).
    PdListList** getPdListList() { return &pdListListPtr_; }
    // 0; rounded down to an even count for RAID 1 and 10 (set the level first).
    int setPdPerSpan(U8 pdPerSpan);
    // 0 and the value; -1 when none was given.
    int getPdPerSpan(U8* pdPerSpan);
    // Smallest coerced size (blocks) of the list, 0 for an empty one; -1
    // for null, else a drive's failing status.
    int getMinPdSzIntheLst(PdList* pdListPtr, U64* minPdSz);
    // Smallest over all span lists; -1 for a null holder or span list.
    int getMinPdSzInAllLsts(PdListList* pdListListPtr, U64* minPdSz);
    // Whether the span lists fit the controller's limits for the level and
    // hold what the firmware's create check takes (configurable drives, each
    // once, one block size, enough drives per span for the level); the
    // output is false first. -1 without lists or level, for a spanned
    // request without drives per span, and for any limit not met.
    int validatePdLst(bool* valid);
    // Largest VD on the listed drives, drive blocks: every span's data
    // drives times its usable per-drive size, rounded down to whole strips
    // (without secondary-level 03 support the smallest drive of all spans).
    int getAvailableVdSize(U64* vdSize);
    // The size the firmware lays out for gvnVdSize: split evenly over the
    // spans and their data drives, each drive's share rounded up to a whole
    // strip, or down where rounding up would pass the span's usable size.
    int getValidVdSizeForGvnSize(U64* valVdSize, U64 gvnVdSize);
    // The available size itself when asked for exactly that, else as above.
    int getValidVdSizeForUsrGvnSize(U64* valVdSize) override;
    // Valid when the lists pass validatePdLst and the request's size (4 KiB
    // units, as the commit reads it) is above 0, within the available size
    // and lays out whole strips; the output is false first.
    int configValidtoCommit(bool* valid) override;

private:
    // The usable per-drive size of every span: smallest drive (of the span,
    // or of all spans without secondary-level 03 support) rounded down to
    // whole strips; the first drive's block size of each span.
    int usableSizes(U64* perDrive, U16* blockSize, U16 count);

    U8 pdPerSpan_;
    PdListList* pdListListPtr_;                 // the caller's
    std::unique_ptr<PdList> configurablePdListPtr_;
};

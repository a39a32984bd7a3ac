// The rules of the controller health rating: 2 optimal, 1 needs
// attention, 0 critical, each with its fixed reason texts. The critical
// rules run first; when one holds, the attention rules do not run. The
// element rules (drives, virtual drives, enclosures) are free functions
// over the element model so that they can be exercised on their own.
#pragma once

#include <string>
#include <vector>

#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/Types.h"

class PhysicalDevice;
class VirtualDisk;

// Rating values and their texts.
constexpr U8 CTRL_RATING_CRITICAL = 0;
constexpr U8 CTRL_RATING_ATTENTION = 1;
constexpr U8 CTRL_RATING_OPTIMAL = 2;
// "Critical", "Need Attention", "Optimal"; null for another value.
const char* ctrlRatingText(U8 rating);

// The rating being built: each reason is appended once, at the end of the
// caller's list, and lowers the rating to the rule's level.
struct CtrlRating {
    explicit CtrlRating(ArrayList<std::string>* list) : reasons(list) {}
    void add(const char* text, U8 level);
    U8 rating = CTRL_RATING_OPTIMAL;
    ArrayList<std::string>* reasons;
    std::vector<const char*> added;
};

// One enclosure as the enclosure rule sees it: the fault flag and the
// state (0 not reported, 1 OK, 2 faulty, 3 needs attention).
struct CtrlEnclosureState {
    U8 isFault = 0;
    U8 enclState = 0;
};

// The drive rule: every test on every drive (a drive whose state query
// fails is skipped), each text once, in rule order.
void rateDrives(const ArrayList<PhysicalDevice*>* pds, CtrlRating& r);
// The first virtual drive not optimal adds its text.
void rateVirtualDrives(const ArrayList<VirtualDisk*>* vds, CtrlRating& r);
// The first enclosure in fault or needing attention adds its text.
void rateEnclosures(const std::vector<CtrlEnclosureState>& encls, CtrlRating& r);
// The first drive with a foreign configuration adds its text.
void rateForeignDrives(const ArrayList<PhysicalDevice*>* pds, CtrlRating& r);
// The first drive needing recovery adds its text.
void rateRecoveryDrives(const ArrayList<PhysicalDevice*>* pds, CtrlRating& r);

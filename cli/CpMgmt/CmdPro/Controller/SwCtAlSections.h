// The sections of the controller "show all" report as data: one row per
// section in output order, naming its call, when it runs, the member(s) it
// fills and the text a failure falls back to.
#pragma once

#include <cstddef>

#include "cli/CpMgmt/CmdPro/CtrlRunManagers.h"
#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"

class ForeignCp;

// What the sections of one report work with.
struct SwCtAlRun : CtrlRunManagers {
    U16 ctrlType = 0;
    json::Object* responseData = nullptr;  // the shared "Response Data" object
    json::Array* funcErr = nullptr;        // error rows of the function query
    ForeignCp* foreign = nullptr;          // made by section 19, deleted by the caller
};

// The vocabulary word of a member name "Supported %s operations".
enum class SwCtAlWord : U8 { None, Pd, Vd };

struct SwCtAlSection {
    int number;
    // The member the section's object is filed under when it is not empty;
    // null when the call writes into the response data itself.
    const char* member;
    const char* secondMember;  // the second object's member (the bus section)
    SwCtAlWord word;
    // Null: the section always runs. Else answers whether it runs; a
    // capability query stores its own status in *status (the running status).
    bool (*gate)(SwCtAlRun& run, int* status);
    // The section's call: its status; it fills `first` and `second`, or the
    // response data when `member` is null.
    int (*call)(SwCtAlRun& run, json::Object& first, json::Object& second);
    int fallbackStatusId;   // status text of the catalogue used when a failure has no description
    U32 fallbackMessageId;  // else a numbered message of the catalogue
    bool silent;            // a failure adds no row and does not fail the report
    bool addAfterSuccessOnly;
};

// The 28 sections in output order.
const SwCtAlSection* swCtAlSections(size_t* count);

// What the tool shows of controller 0's arrays, for the end-to-end tests of
// the controller's rules: a drive's row and a virtual drive's state.
#pragma once

#include <string>

#include "e2e_json_cmd.h"

namespace e2e {

class ArrayViewTest : public JsonCommandTest {
protected:
    // The drive row of /c0/eall/sall show for "EID:Slt": its "State" and
    // "Status" (as the text table shows them); empty when it is not listed.
    std::string driveRow(const std::string& eidSlot)
    {
        Json c = qvJson({"/c0/eall/sall", "show"});
        for (const Json& d : c["Response Data"]["Drive Information"])
            if (d["EID:Slt"] == eidSlot)
                return d["State"].get<std::string>() + " " + d["Status"].get<std::string>();
        return "";
    }
    // The state text of /c0/vN show.
    std::string vdState(int vd)
    {
        Json c = qvJson({"/c0/v" + std::to_string(vd), "show"});
        return c["Response Data"]["Virtual Drives"][0]["State"];
    }
};

}  // namespace e2e

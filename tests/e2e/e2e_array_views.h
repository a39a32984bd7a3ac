// What the tool shows of controller 0's arrays, for the end-to-end tests of
// the controller's rules: a drive's row, a virtual drive's state and the
// events logged since a moment.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace e2e {

class ArrayViewTest : public JsonCommandTest {
protected:
    // Runs quorvex2 and expects success.
    void ok(const std::vector<std::string>& words)
    {
        int rc = -1;
        nlohmann::json c = qvJson(words, &rc);
        ASSERT_EQ(rc, 0) << c.dump();
    }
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
    // The "DG" cell of the drive's row in /c0/eall/sall show.
    std::string driveGroup(const std::string& eidSlot)
    {
        Json c = qvJson({"/c0/eall/sall", "show"});
        for (const Json& d : c["Response Data"]["Drive Information"])
            if (d["EID:Slt"] == eidSlot)
                return d["DG"].is_number() ? std::to_string(d["DG"].get<int>()) : d["DG"].get<std::string>();
        return "";
    }
    // Checks that the newest n events of controller 0 hold the descriptions
    // `texts` in this order; their listing.
    std::string expectEvents(int n, const std::vector<std::string>& texts)
    {
        RunResult r = runQv({"/c0", "show", "events", "type=latest=" + std::to_string(n)});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        size_t at = 0;
        for (const std::string& t : texts) {
            const size_t found = r.out.find("Event Description: " + t + "\n", at);
            EXPECT_NE(found, std::string::npos) << t << "\n---\n" << r.out;
            if (found != std::string::npos)
                at = found + t.size();
        }
        return r.out;
    }
    // The state text of /c0/vN show.
    std::string vdState(int vd)
    {
        Json c = qvJson({"/c0/v" + std::to_string(vd), "show"});
        return c["Response Data"]["Virtual Drives"][0]["State"];
    }
    // The newest sequence number of controller 0's log.
    unsigned long newestEvent()
    {
        Json c = qvJson({"/c0", "show", "eventseqinfo"});
        return std::stoul(c["Response Data"]["Newest Sequence Number"].get<std::string>());
    }
    // The descriptions of the events numbered above `after`, oldest first.
    std::vector<std::string> eventsAfter(unsigned long after)
    {
        RunResult r = runQv({"/c0", "show", "events", "type=includedeleted"});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        std::vector<std::string> out;
        std::istringstream in(r.out);
        std::string line;
        unsigned long seq = 0;
        while (std::getline(in, line)) {
            if (line.rfind("Sequence Number: ", 0) == 0)
                seq = std::stoul(line.substr(17));
            else if (line.rfind("Event Description: ", 0) == 0 && seq > after)
                out.push_back(line.substr(19));
        }
        return out;
    }
};

}  // namespace e2e

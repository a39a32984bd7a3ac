// A self-encrypting drive stays one whatever its state: the controller
// knows a drive's self-encryption from when it found it, so a member that
// fails (and no longer answers its commands) or is set offline shows the
// SED type, the SED capability and the security it showed before, in the
// drive list and the drive's detail, text and J; a drive that is not
// self-encrypting still shows none.
#include "e2e_json_cmd.h"

#include <sstream>

namespace {

using e2e::RunResult;

class DriveSedType : public e2e::JsonCommandTest {
protected:
    // What the views say of the drive's self-encryption: the SED type of the
    // drive list (J), the SED type, SED capability and security of the
    // detail (J and text), and the SED type column of the text list.
    Json sedView(const std::string& slot)
    {
        Json view = Json::object();
        const std::string path = "/c0/e252/s" + slot;
        for (const Json& d : e2e::listAt(qvJson({"/c0/eall/sall", "show"}), {"Response Data", "Drive Information"}))
            if (d.value("EID:Slt", "") == "252:" + slot)
                view["list"] = d.value("SED_Type", "?");
        const Json all = qvJson({path, "show", "all"});
        collect(all, &view);
        std::istringstream text(runQv({path, "show", "all"}).out);
        for (std::string line; std::getline(text, line);)
            if (line.rfind("SED Capable = ", 0) == 0 || line.rfind("Secured = ", 0) == 0)
                view["text"].push_back(line);
        std::istringstream list(runQv({"/c0/eall/sall", "show"}).out);
        for (std::string line; std::getline(list, line);)
            if (line.rfind("252:" + slot + " ", 0) == 0) {
                std::istringstream words(line);
                std::string w;
                for (int i = 0; i < 10 && words >> w; ++i) {}
                view["textList"] = w;  // the tenth word: the SED_Type column (the size is two)
            }
        return view;
    }

    // Every "SED_Type", "SED Capable" and "Secured" member of an answer.
    static void collect(const Json& j, Json* view)
    {
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (it.key() == "SED_Type" || it.key() == "SED Capable" || it.key() == "Secured")
                    (*view)["detail"][it.key()].push_back(it.value());
                collect(it.value(), view);
            }
        } else if (j.is_array()) {
            for (const Json& e : j)
                collect(e, view);
        }
    }
};

TEST_F(DriveSedType, AFailedOrOfflineSelfEncryptingDriveKeepsItsType)
{
    // No spare takes a failed member's row: it stays in its row, failed.
    ASSERT_EQ(runQv({"/c0/e252/s5", "delete", "hotspare"}).exitCode, 0);
    for (const char* slot : {"2", "3", "4"})
        ASSERT_TRUE(sim({"set", std::string("c0/e252/s") + slot + "/sed", "opal", "--new"}));
    ASSERT_TRUE(sim({"set", "c0/e252/s0/sed", "enterprise", "--new"}));
    // The firmware supports the drives' encryption on these (their "SED Capable").
    for (const char* slot : {"0", "1", "3"})
        ASSERT_TRUE(sim({"set", std::string("c0/e252/s") + slot + "/flags", R"({"sedSupported": true})", "--new"}));
    ASSERT_EQ(runQv({"/c0", "set", "security", "securitykey=Abcdef1+", "keyid=k1"}).exitCode, 0);
    ASSERT_EQ(runQv({"/c0/d1", "set", "security=on"}).exitCode, 0);

    const struct Case {
        const char* slot;
        const char* sedType;
        const char* secured;
        const char* capable;  // null: not shown
    } cases[] = {
        {"3", "Opal", "Yes", "Yes"},       // failed below, a member of the secured group
        {"0", "Enterprise", "No", "Yes"},  // set offline below
        {"1", "-", "No", "No"},            // failed below, not self-encrypting
        {"2", "Opal", "Yes", nullptr},     // stays online
    };
    std::vector<Json> before;
    for (const Case& c : cases) {
        before.push_back(sedView(c.slot));
        EXPECT_EQ(before.back()["list"], c.sedType) << c.slot;
        EXPECT_EQ(before.back()["textList"], c.sedType) << c.slot;
        EXPECT_EQ(before.back()["detail"]["SED_Type"], Json::array({c.sedType})) << c.slot;
        EXPECT_EQ(before.back()["detail"]["Secured"], Json::array({c.secured})) << c.slot;
        EXPECT_EQ(before.back()["detail"].value("SED Capable", Json()), c.capable ? Json::array({c.capable}) : Json())
            << c.slot;
    }

    ASSERT_TRUE(sim({"set", "c0/e252/s3/state", "failed"}));
    ASSERT_TRUE(sim({"set", "c0/e252/s1/state", "failed"}));
    ASSERT_EQ(runQv({"/c0/e252/s0", "set", "offline"}).exitCode, 0);
    EXPECT_EQ(model("c0/e252/s3")["state"], "failed");
    EXPECT_EQ(model("c0/e252/s1")["state"], "failed");
    EXPECT_EQ(model("c0/e252/s0")["state"], "offline");
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(sedView(cases[i].slot), before[i]) << "252:" << cases[i].slot;
}

}  // namespace

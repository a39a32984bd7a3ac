// The controller function commands end to end on the "multifunction"
// system: the property set per function with its checks, the map show
// without maps, the KEK and HMAC salt rekey with the firmware's answers, and
// the refusals of a controller without the features.
#include "maint_e2e.h"

namespace {

using namespace maint_e2e;

// Each test starts from the "multifunction" system and compares whole arrays of rows, so an extra,
// missing or reordered row fails it. Written properties are looked up through props(c) and
// refusals through rows(c), because one command can produce both at once.
class CtrlFuncCmd : public MaintE2E {
protected:
    // A fatal failure in SetUp keeps gtest from running the test body, so a fixture that did not
    // load shows up as one clear failure.
    void SetUp() override { ASSERT_TRUE(sim({"init", "--fixture", "multifunction"})); }

    // The description is the written value as text, even for a number: 65535 is expected as
    // "65535".
    static Json successRow(int func, const char* prop, const std::string& text)
    {
        return Json{{"FunctionID", func}, {"Prop", prop}, {"Status", "Success"}, {"Description", text}};
    }
    // The type "CLI" and the code 255 are fixed here, since the refusals compared through this
    // helper share them and differ in function, property and message.
    static Json failedRow(int func, const char* prop, const std::string& text)
    {
        return Json{{"FunctionID", func}, {"Prop", prop}, {"Status", "Failed"}, {"ErrType", "CLI"},
                    {"ErrCd", 255}, {"ErrMsg", text}};
    }
    // Gives null when the answer has no response data. The key is tested first because operator[]
    // on a const Json must not be given a missing key.
    static Json props(const Json& c)
    {
        return c.contains("Response Data") ? c["Response Data"]["Controller Properties"] : Json();
    }
};

// The functions of "pfall" are the ones its show lists, in the controller's
// order: function 2, which the controller does not report, is neither shown
// nor changed.
TEST_F(CtrlFuncCmd, StateOffForAllFunctions)
{
    RunResult r;
    Json shown = qvJson({"/c0/pfall", "show"}, &r);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::vector<int> listed;
    for (const Json& f : shown["Response Data"]["Controller Function Information"])
        listed.push_back(f["FuncID"].get<int>());
    // Comparing the whole vector checks the order as well as the absence of function 2.
    EXPECT_EQ(listed, (std::vector<int>{0, 1}));

    // The supervisor function's state cannot be changed: one refusal, the
    // other is written.
    Json c = qvJson({"/c0/pfall", "set", "state=off"}, &r);
    // One refusal is enough for exit code 255, even though function 1 was written.
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(rows(c), Json::array({failedRow(0, "State", "Non-Modifiable property")}));
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(props(c), (Json::array({successRow(1, "State", "OFF")})));
    // One write went out, for function 1; the refusal of function 0 cost no firmware command.
    EXPECT_EQ(fwCount("0x06020200"), 1);

    // Without the supervisor flag function 0 can be changed too. Function 1 is enabled again
    // because the command above turned it off, and function 2 is enabled so that a stray write to
    // it would be noticed below.
    ASSERT_TRUE(sim({"set", "c0/functions/0/supervisor", "false"}));
    ASSERT_TRUE(sim({"set", "c0/functions/1/enabled", "true"}));
    ASSERT_TRUE(sim({"set", "c0/functions/2/enabled", "true"}));
    c = qvJson({"/c0/pfall", "set", "state=off"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // With nothing refused there are no error rows at all, and the exit code is 0.
    EXPECT_FALSE(hasRows(c));
    EXPECT_EQ(props(c), (Json::array({successRow(0, "State", "OFF"), successRow(1, "State", "OFF")})));
    EXPECT_EQ(model("c0/functions/0/enabled"), false);
    EXPECT_EQ(model("c0/functions/1/enabled"), false);
    EXPECT_EQ(model("c0/functions/2/enabled"), true);
    // Searched as text, so that a row for function 255 is caught wherever it stands in the answer.
    // The compact dump puts no space after the colon, which the pattern relies on.
    EXPECT_EQ(c.dump().find("\"FunctionID\":255"), std::string::npos);
}

// Tries each limit one step past it and exactly at it: 32 and 31 characters for the name, 65536
// and 65535 for the device id. A refused value must not reach the firmware.
TEST_F(CtrlFuncCmd, NameAndFirstDeviceChecks)
{
    struct Case {
        std::string option;
        const char* prop;
        std::string refusal;  // empty: written
        std::string shown;
    };
    // The longest name that is accepted; appending one "x" makes the 32 characters that are
    // refused.
    const std::string n31(31, 'n');
    const Case cases[] = {
        {"name=" + n31 + "x", "Name", "Controller function name cannot exceed 31 characters.", ""},
        {"name=" + n31, "Name", "", n31},
        {"firstDeviceId=65536", "First Reporting Device Persistent Id", "Valid range is from 0 to 65535.", ""},
        {"firstDeviceId=65535", "First Reporting Device Persistent Id", "", "65535"},
    };
    // The counts expected in turn are 0, 1, 0, 1, so fwCount has to stand for the latest command
    // and not for a running total.
    for (const Case& k : cases) {
        RunResult r;
        const Json c = qvJson({"/c0/pf1", "set", k.option}, &r);
        if (k.refusal.empty()) {
            EXPECT_EQ(r.exitCode, 0) << k.option << r.out;
            EXPECT_EQ(props(c), Json::array({successRow(1, k.prop, k.shown)})) << k.option;
            EXPECT_EQ(fwCount("0x06020200"), 1) << k.option;
        } else {
            EXPECT_EQ(r.exitCode, 255) << k.option;
            EXPECT_EQ(rows(c), Json::array({failedRow(1, k.prop, k.refusal)})) << k.option;
            EXPECT_EQ(fwCount("0x06020200"), 0) << k.option;
        }
    }
    // The model is read back as well, to show that the bounds were stored whole: 31 characters
    // uncut, and 65535 as a number although its row shows text.
    EXPECT_EQ(model("c0/functions/1/name"), n31);
    EXPECT_EQ(model("c0/functions/1/firstDevicePersistentId"), 65535);
    // The long name is also the command's description.
    RunResult r;
    const Json c = qvJson({"/c0/pf1", "set", "name=" + n31 + "x"}, &r);
    EXPECT_EQ(description(c), "Controller function name cannot exceed 31 characters.");
}

// The escape puts a real tab byte between the two letters, and the quotes are part of the
// argument. The name is refused before any firmware command is sent.
TEST_F(CtrlFuncCmd, NameWithAControlByte)
{
    RunResult r;
    const Json c = qvJson({"/c0/pf1", "set", "name=\"a\tb\""}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(description(c), "Invalid characters present in the Controller function name.");
    EXPECT_EQ(fwCount("0x06020200"), 0);
}

// A function maps nothing when it has no entry, and when its only entry is
// a drive exposed to it for management only (that entry is still listed).
TEST_F(CtrlFuncCmd, MapShowWithoutMaps)
{
    for (const char* pdMap : {"[]", "[{\"pid\":2,\"managementOnly\":true}]"}) {
        // The system is made anew for each map, so the second pass does not build on the first
        // one's changes.
        ASSERT_TRUE(sim({"init", "--fixture", "multifunction"}));
        ASSERT_TRUE(sim({"set", "c0/functions/1/pdMap", pdMap}));
        ASSERT_TRUE(sim({"set", "c0/functions/1/ldMap", "[]"}));
        RunResult r;
        Json c = qvJson({"/c0/pfall", "show", "map"}, &r);
        EXPECT_EQ(r.exitCode, 0) << pdMap << r.out;
        // For all functions, having no maps is a successful answer with a description; for one
        // named function, below, the same state is a failure with its own row.
        EXPECT_EQ(description(c), "Controller function map not present.") << pdMap;

        c = qvJson({"/c0/pf1", "show", "map"}, &r);
        EXPECT_EQ(r.exitCode, 255) << pdMap;
        ASSERT_TRUE(hasRows(c)) << c.dump();
        EXPECT_EQ(rows(c)[0]["Prop"], "Function Map") << pdMap;
        EXPECT_EQ(rows(c)[0]["ErrMsg"], "Function Map not found.") << pdMap;
        // The table can be missing altogether when there is nothing to list, so a missing key
        // counts as zero rows.
        const size_t listed = c["Response Data"].contains("Controller Function PD Information")
                                  ? c["Response Data"]["Controller Function PD Information"].size()
                                  : 0;
        // Both maps answer "not found", yet the management-only entry still gives one row where
        // the empty map gives none.
        EXPECT_EQ(listed, std::string(pdMap) == "[]" ? 0u : 1u) << pdMap;
    }
}

// Every map entry of a function has its row: the drive exposed for
// management only shows "Mapped" "No", in the function's show and its map.
TEST_F(CtrlFuncCmd, AManagementOnlyDriveIsListedNotMapped)
{
    // The row expected for the third map entry of function 1 in the fixture, used for both JSON
    // answers below.
    const Json rowOf2 = Json{{"FuncID", 1}, {"FuncState", "Enabled"}, {"EID:Slt", "252:2"}, {"PID", 2},
                             {"State", "Conf"}, {"Mapped", "No"}};
    RunResult r;
    Json c = qvJson({"/c0/pf1", "show", "all"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // This is a reference into c, so it must not be used after c is assigned the next answer.
    const Json& pds = c["Response Data"]["PD Map Information"];
    // Fatal, because the checks that follow index up to the third row.
    ASSERT_EQ(pds.size(), 3u) << pds.dump();
    EXPECT_EQ(pds[0]["Mapped"], "Yes");
    EXPECT_EQ(pds[1]["Mapped"], "Yes");
    EXPECT_EQ(pds[2], rowOf2);
    c = qvJson({"/c0/pf1", "show", "map"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const Json& mapped = c["Response Data"]["Controller Function PD Information"];
    ASSERT_EQ(mapped.size(), 3u) << mapped.dump();
    EXPECT_EQ(mapped[2], rowOf2);
    const RunResult text = runQv({"/c0/pf1", "show", "all"});
    // The text row is matched with its column padding and trailing spaces, so a change of column
    // width fails here too.
    EXPECT_NE(text.out.find("     1 Enabled   252:2     2 Conf  No     \n"), std::string::npos) << text.out;
}

// The steps build on one another: the second removal relies on the first having emptied the map of
// removable drives, so their order matters.
TEST_F(CtrlFuncCmd, MapChanges)
{
    const Json mapRow = Json{{"FunctionID", 1}, {"Prop", "Controller Function Map"}, {"Status", "Success"}};
    // Builds the single success row of a map change; only the description, which lists what was
    // changed, differs between the calls.
    auto summary = [&](const std::string& text) {
        Json row = mapRow;
        row["Description"] = text;
        return Json::array({row});
    };

    // Removing every drive leaves the management-only entry mapped.
    RunResult r;
    Json c = qvJson({"/c0/pf1", "remove", "map", "drives=all"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // Drives 0 and 1 are named and drive 2 is not, although "all" was asked for; both go in one
    // firmware command.
    EXPECT_EQ(props(c), summary("Drives - 252:0, 252:1"));
    EXPECT_EQ(fwCount("0x06030200"), 1);
    EXPECT_EQ(model("c0/functions/1/pdMap"), Json::parse(R"([{"managementOnly":true,"pid":2}])"));

    // Nothing left to remove: refused before anything is sent.
    c = qvJson({"/c0/pf1", "remove", "map", "drives=all"}, &r);
    // The management-only entry does not count as a mapped drive, so the map is treated as empty
    // here.
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(status(c), "Failure");
    EXPECT_EQ(description(c), "No mapped drives present for this function");
    EXPECT_EQ(fwCount("0x06030200"), 0);

    // A virtual drive that does not exist gets its own row; the existing
    // one is still mapped.
    c = qvJson({"/c0/pf1", "add", "map", "vd=1,9"}, &r);
    // The command fails as a whole because of drive 9, but drive 1 is sent in a single command and
    // is in the model afterwards.
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(rows(c), Json::array({Json{{"Prop", "VD Map"}, {"VD", 9}, {"Status", "Failed"}, {"ErrType", "CLI"},
                                         {"ErrCd", 255}, {"ErrMsg", "Invalid VD number"}}}));
    EXPECT_EQ(props(c), summary("VDs - 1"));
    EXPECT_EQ(fwCount("0x06030400"), 1);
    EXPECT_EQ(model("c0/functions/1/ldMap"), Json::array({0, 1}));

    // An unknown function is refused by its text.
    c = qvJson({"/c0/pf7", "add", "map", "vd=1"}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(description(c), "Function given is not found");
    EXPECT_EQ(fwCount("0x06030400"), 0);
}

TEST_F(CtrlFuncCmd, KekRekeyAnswers)
{
    RunResult r;
    Json c = qvJson({"/c0", "set", "kekrekey"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(c), "KEK and HMAC salt updated successfully.");
    // The model counts the rekeys made, which shows that the success text stands for a real
    // change.
    EXPECT_EQ(model("c0/kekRekeys"), 1);

    // Made, with a reset needed: the same text after the reset sentence.
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x01100200", "--fw-status", "1", "--ext",
                     "34,0"}));
    // Status 1 with the extended code 34 is a success with a note, so the exit code stays 0 and
    // both sentences are joined without a space.
    c = qvJson({"/c0", "set", "kekrekey"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(c),
              "Please reset the Controller for the changes to take effect.KEK and HMAC salt updated successfully.");
    // The fault is removed so that the next injected answer is the one the command meets.
    ASSERT_TRUE(sim({"fault", "clear"}));

    // A plain failure numbered like a reset-needed answer fails.
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x01100200", "--fw-status", "34"}));
    c = qvJson({"/c0", "set", "kekrekey"}, &r);
    // Here 34 is the status itself and not the extended code beside status 1, so it must not be
    // taken for the reset note.
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(description(c), "KEK and HMAC salt update failed.");
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["Prop"], "KEK HMAC Rekey");
    EXPECT_EQ(rows(c)[0]["Status"], "Failed");
}

// The number 34 appears once as an extended code and once as a plain status. The first is a
// success with its own description; the second fails, with 34 as the exit code and "None" as the
// description.
TEST_F(CtrlFuncCmd, ProfileSelectAnswers)
{
    struct Case {
        const char* what;
        Words fault;  // empty: none
        int exitCode;
        const char* description;
    };
    const Case cases[] = {
        {"selected", {}, 0, "Function profile change is successful"},
        {"made, reset needed", {"--fw-status", "1", "--ext", "34,0"}, 0, "The Controller firmware is halted"},
        {"plain failure numbered 34", {"--fw-status", "34"}, 34, "None"},
    };
    for (const Case& k : cases) {
        // Cleared on each pass, so the case without a fault gets the simulator's own answer and
        // injected ones do not pile up.
        ASSERT_TRUE(sim({"fault", "clear"}));
        if (!k.fault.empty()) {
            Words add = {"fault", "add", "--point", "opcode", "--value", "0x06040200"};
            add.insert(add.end(), k.fault.begin(), k.fault.end());
            ASSERT_TRUE(sim(add));
        }
        RunResult r;
        const Json c = qvJson({"/c0", "set", "functionprofile", "profileid=1", "force"}, &r);
        EXPECT_EQ(r.exitCode, k.exitCode) << k.what << r.out;
        EXPECT_EQ(description(c), k.description) << k.what;
        // Error rows are expected exactly when the command fails.
        EXPECT_EQ(hasRows(c), k.exitCode != 0) << k.what;
    }
    RunResult r;
    // A profile the controller does not offer is refused with a text of its own and an error row.
    const Json c = qvJson({"/c0", "set", "functionprofile", "profileid=300"}, &r);
    EXPECT_NE(r.exitCode, 0);
    ASSERT_TRUE(hasRows(c));
    EXPECT_EQ(rows(c)[0]["Prop"], "Function Profile");
    EXPECT_EQ(rows(c)[0]["ErrMsg"], "Controller does not support requested Profile.");
}

// Checks the key slot counts exactly, but for the profile table only that it is there.
TEST_F(CtrlFuncCmd, ShowsOnTheFixture)
{
    RunResult r;
    Json c = qvJson({"/c0", "show", "kekinfo"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(c["Response Data"]["KEK and HMAC salt management Details"],
              (Json{{"Total Number of Key Slots", 8}, {"Number of Key Slots Used", 3}}));
    c = qvJson({"/c0", "show", "functionprofile"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(c["Response Data"].contains("Function Profile Information")) << c.dump();
}

TEST_F(CtrlFuncCmd, ControllerWithoutTheFeatures)
{
    // Replaces the system made in SetUp by the default one, whose controllers lack these features.
    ASSERT_TRUE(sim({"init"}));
    struct Case {
        Words words;
        const char* text;
    };
    const Case cases[] = {
        {{"/c0/pfall", "show"}, "Controller function is not supported on this Controller."},
        {{"/c0/pf1", "set", "state=on"}, "Controller function is not supported on this Controller."},
        {{"/c0/pfall", "show", "map"}, "Controller function is not supported on this Controller."},
        {{"/c0", "show", "functionprofile"}, "Controller function Profile is not supported on this Controller."},
        {{"/c1", "show", "kekinfo"}, "KEK and HMAC salt management is not supported on this Controller."},
    };
    for (const Case& k : cases) {
        // The case is const, so its words are copied before "J" is added to ask for JSON.
        Words words = k.words;
        words.push_back("J");
        const RunResult r = qv(words);
        EXPECT_EQ(r.exitCode, 255) << k.words[0] << " " << k.words[1];
        // The raw output is searched, so the text may stand in any field of the answer.
        EXPECT_NE(r.out.find(k.text), std::string::npos) << r.out;
    }
}

} // namespace

// The drive selection of the drive commands against the simulator: the
// enclosure and slot values of "/cx/ex/sx" into drives of the model and one
// failure row per enclosure or slot that cannot be resolved; the check of a
// "drives=" list; the drive group that per-span drive lists denote.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "datamgr/config_support.h"

using namespace cfgtest;

namespace {

// A command object holding the given attributes, in order.
class Attributes {
public:
    // The command's list takes a raw pointer while values_ keeps the ownership. When the vector
    // grows it moves the unique_ptrs, not the KeyValue objects, so pointers already handed out
    // stay good.
    Attributes& add(int key, const std::string& value)
    {
        values_.emplace_back(new KeyValue(static_cast<unsigned short>(key), value));
        cmd_.getAttributeList()->add(values_.back().get());
        return *this;
    }
    // Adds one attribute per value under the same key, so several enclosures become several
    // entries in the list.
    Attributes& encl(const std::vector<std::string>& v)
    {
        for (const std::string& s : v)
            add(TOKEN_OBJ_ENCLOSURE, s);
        return *this;
    }
    Attributes& slots(const std::vector<std::string>& v)
    {
        for (const std::string& s : v)
            add(TOKEN_OBJ_SLOT, s);
        return *this;
    }
    CmdObject* cmd() { return &cmd_; }
    // The adapter is given a pointer to the list inside cmd_, so keep this object alive while the
    // adapter is in use.
    KeyValueAdapter adapter() { return KeyValueAdapter(cmd_.getAttributeList()); }

private:
    CmdObject cmd_;
    std::vector<std::unique_ptr<KeyValue>> values_;
};

// Attribute values are strings, so the token number meaning "all" is passed as its decimal text.
const std::string kAll = std::to_string(TOKEN_OBJ_ALL);

class DriveSelect : public ConfigTest {
protected:
    DriveDataManager* drives() { return DriveDataManager::getInstance(raid()); }

    // Plain strings in place of drive ids and JSON objects, so a case can be compared with
    // literals and a mismatch prints readably.
    struct Result {
        int status;
        std::vector<std::string> drives;  // "encl:slot" in list order
        std::vector<std::string> rows;    // "EID:Slt|ErrMsg"
    };
    // Runs one selection and flattens its output. The status, the drives found and the failure
    // rows are kept apart, because a selection can succeed and still report rows.
    Result select(Attributes& a)
    {
        Result r;
        PdList list;
        json::Array rows;
        // A leftover entry from an earlier command: the selection has to empty the array first, or
        // this string would turn up among the failure rows.
        rows.Insert(json::String("stale"));
        r.status = drives()->extractDriveList(nullptr, a.cmd(), &list, rows, false);
        for (U16 i = 0; i < list.getCount(); ++i) {
            PdIdZfi* id = pdId(list.get(i));
            r.drives.push_back(std::to_string(id->getEnclIndex()) + ":" + std::to_string(id->getSlotNumber()));
        }
        for (unsigned i = 0; i < rows.Size(); ++i) {
            json::Object& o = rows[i].ConvertTo<json::Object>();
            r.rows.push_back(o["EID:Slt"].ConvertTo<json::String>().Value() + "|" +
                             o["ErrMsg"].ConvertTo<json::String>().Value());
        }
        return r;
    }
    // Both ends are included: range("252", 0, 11) gives twelve entries.
    static std::vector<std::string> range(const char* encl, int from, int to)
    {
        std::vector<std::string> out;
        for (int s = from; s <= to; ++s)
            out.push_back(std::string(encl) + ":" + std::to_string(s));
        return out;
    }
    // Expected texts are looked up by message id, so the tests check which message was chosen
    // without repeating its wording.
    static std::string message(int id) { return Resource::getInstance()->getCliMessage(id, nullptr); }
    // Builds the drive list of one span from slots of enclosure 252. The list belongs to keep and
    // the caller gets a bare pointer, so keep must live as long as whatever the pointer is added
    // to. No slots give an empty list, which one case needs.
    PdList* span(std::vector<std::unique_ptr<PdList>>& keep, const std::vector<U16>& slots)
    {
        keep.emplace_back(new PdList(4));
        for (U16 s : slots)
            keep.back()->add(cfg()->getPd(EnclSlotId(252, s)));
        return keep.back().get();
    }
};

// Default fixture: enclosure 252, slots 0-11 each with a drive; 252:0,1 one
// array, 252:2-4 another, 252:5 a global spare, 252:6-11 unconfigured.
TEST_F(DriveSelect, PathsIntoDrivesAndFailureRows)
{
    struct Case {
        const char* name;
        std::vector<std::string> encl;
        std::vector<std::string> slots;
        int status;
        std::vector<std::string> drives;
        std::vector<std::string> rows;
    };
    // The status is 0 as soon as one drive is found, even if other slots or enclosures fail: slots
    // 0 and 12 give drive 252:0 plus a row for 252:12. An unknown enclosure yields a row for each
    // named slot, but a single row with "-" when all slots were asked for. Enclosure 65535 fails
    // without any row.
    const Case cases[] = {
        {"one drive", {"252"}, {"3"}, 0, {"252:3"}, {}},
        {"sorted, each once", {"252"}, {"9", "3", "9"}, 0, {"252:3", "252:9"}, {}},
        {"empty slot", {"252"}, {"0", "12"}, 0, {"252:0"}, {"252:12|Drive not found"}},
        {"unknown enclosure, slots",
         {"7"},
         {"1", "2", "3"},
         -1,
         {},
         {"7:1|Enclosure 7 not found", "7:2|Enclosure 7 not found", "7:3|Enclosure 7 not found"}},
        {"unknown enclosure, all slots", {"7"}, {kAll}, -1, {}, {"7:-|Enclosure 7 not found"}},
        {"one known, one unknown", {"7", "252"}, {"11"}, 0, {"252:11"}, {"7:11|Enclosure 7 not found"}},
        {"all slots", {"252"}, {kAll}, 0, range("252", 0, 11), {}},
        {"everything, any case", {"eALL"}, {kAll}, 0, range("252", 0, 11), {}},
        {"no enclosure value", {"65535"}, {"1"}, -1, {}, {}},
    };
    begin("default");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Attributes a;
        a.encl(c.encl).slots(c.slots);
        const Result r = select(a);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.drives, c.drives);
        EXPECT_EQ(r.rows, c.rows);
    }
}

TEST_F(DriveSelect, AFailureRowHoldsTheMembersInOrder)
{
    begin("default");
    Attributes a;
    a.encl({"252"}).slots({"12"});
    PdList list;
    json::Array rows;
    // With the empty slot as the sole target no drive is found, so the status is -1, unlike the
    // table case where slot 0 was named as well.
    EXPECT_EQ(drives()->extractDriveList(nullptr, a.cmd(), &list, rows, false), -1);
    ASSERT_EQ(rows.Size(), 1u);
    json::Object& row = rows[0].ConvertTo<json::Object>();
    std::vector<std::string> names;
    // Walks the object instead of looking names up, because the order of the members is part of
    // what is checked.
    for (json::Object::iterator it = row.Begin(); it != row.End(); ++it)
        names.push_back(it->name);
    EXPECT_EQ(names, (std::vector<std::string>{"EID:Slt", "PID", "Status", "ErrType", "ErrCd", "ErrMsg"}));
    EXPECT_EQ(row["PID"].ConvertTo<json::String>().Value(), "-");
    EXPECT_EQ(row["Status"].ConvertTo<json::String>().Value(), "Failure");
    EXPECT_EQ(row["ErrType"].ConvertTo<json::String>().Value(), "CLI");
    EXPECT_EQ(row["ErrCd"].ConvertTo<json::Number>().Value(), -1);
    // The flag belongs to the number and affects how it is printed, so comparing the value -1
    // alone would not notice its loss.
    EXPECT_EQ(row["ErrCd"].ConvertTo<json::Number>().getFlags(), json::HexDump);
    // The shared rows are those of the last selection.
    EXPECT_EQ(drives()->arrDriveStatus.Size(), 1u);

    // Emptied first so that index 0 below is the row just built and not the failure row of the
    // selection.
    drives()->arrDriveStatus.Clear();
    // Status 0 makes a "Success" row. Its PID is the number 17, whereas the failure row above
    // holds the string "-", so readers of these rows must expect both types.
    drives()->buildDrvManagerCmdStatus(252, 4, 17, "done", "CLI", 0);
    json::Object& ok = drives()->arrDriveStatus[0].ConvertTo<json::Object>();
    EXPECT_EQ(ok["EID:Slt"].ConvertTo<json::String>().Value(), "252:4");
    EXPECT_EQ(ok["PID"].ConvertTo<json::Number>().Value(), 17);
    EXPECT_EQ(ok["Status"].ConvertTo<json::String>().Value(), "Success");
}

TEST_F(DriveSelect, AControllerWithoutDrivesFailsUnlessEverythingWasNamed)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("default", &s));
    qvsim::Json& c = s["controllers"][0];
    c["drives"] = qvsim::Json::array();
    // Arrays, virtual drives and spares are built on drives, so they are emptied together with
    // them to keep the model consistent.
    c["arrays"] = qvsim::Json::array();
    c["virtualDrives"] = qvsim::Json::array();
    c["spares"] = qvsim::Json::array();
    beginWith(s);
    Attributes all;
    // Asking for everything on a controller with no drives is an empty success, with "EALL"
    // matched regardless of case.
    all.encl({"EALL"}).slots({kAll});
    EXPECT_EQ(select(all).status, 0);
    Attributes one;
    one.encl({"252"}).slots({"0"});
    // A named drive fails on the same controller, but with no failure row, so a caller has to look
    // at the status and not just at the rows.
    const Result r = select(one);
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(r.rows.empty());
}

TEST_F(DriveSelect, AllEnclosuresLeaveOutTheSecondPathOfAMultipathEnclosure)
{
    begin("multipath");
    Attributes a;
    a.encl({"eall"}).slots({kAll});
    const Result r = select(a);
    EXPECT_EQ(r.status, 0);
    // Enclosures come in numeric order, 2 before 252, with the slots ascending inside each one.
    // The comparison is exact, so a drive listed again through a second path would fail it.
    std::vector<std::string> want = range("2", 0, 3);
    want.push_back("252:0");
    want.push_back("252:1");
    EXPECT_EQ(r.drives, want);
    EXPECT_TRUE(r.rows.empty());
}

TEST_F(DriveSelect, DrivesListsAreValidWhenEveryDriveExists)
{
    begin("default");
    ASSERT_EQ(ConfigDataManager::updateConfig(raid(), true, true, false, false, false), 0);
    struct Case {
        const char* name;
        // A vector of pairs keeps repeated keys and their order. Both matter, because an enclosure
        // value is followed by the slot that belongs to it.
        std::vector<std::pair<int, std::string>> attrs;
        int valid;
    };
    // The TOKEN_DG value is the number of drives the list must supply: a count of 2 with just
    // 252:6 named is invalid although that drive exists. With "all" in place of a slot, no
    // enclosure is needed.
    const Case cases[] = {
        {"two drives", {{TOKEN_DG, "2"}, {TOKEN_OBJ_ENCLOSURE, "252"}, {TOKEN_OBJ_PD, "6"},
                        {TOKEN_OBJ_ENCLOSURE, "252"}, {TOKEN_OBJ_PD, "7"}}, 1},
        {"an empty slot", {{TOKEN_DG, "2"}, {TOKEN_OBJ_ENCLOSURE, "252"}, {TOKEN_OBJ_PD, "6"},
                           {TOKEN_OBJ_ENCLOSURE, "252"}, {TOKEN_OBJ_PD, "12"}}, 0},
        {"an unknown enclosure", {{TOKEN_DG, "1"}, {TOKEN_OBJ_ENCLOSURE, "9"}, {TOKEN_OBJ_PD, "6"}}, 0},
        {"fewer drives than counted", {{TOKEN_DG, "2"}, {TOKEN_OBJ_ENCLOSURE, "252"}, {TOKEN_OBJ_PD, "6"}}, 0},
        {"all drives", {{TOKEN_DG, "3"}, {TOKEN_OBJ_PD, kAll}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Attributes a;
        for (const auto& kv : c.attrs)
            a.add(kv.first, kv.second);
        KeyValueAdapter kv = a.adapter();
        EXPECT_EQ(drives()->GivenPdsValid(kv), c.valid);
    }
}

TEST_F(DriveSelect, DriveGroupOfTheNamedDrives)
{
    begin("default");
    // Loads the configuration before the drives are looked up, since span() takes its drives from
    // cfg() and the cases depend on which of them are already in an array.
    ASSERT_EQ(ConfigDataManager::updateConfig(raid(), true, true, false, false, false), 0);
    struct Case {
        const char* name;
        std::vector<std::vector<U16>> spans;
        U8 raidLvl;
        int status;
        int message;       // 0: none
        bool hasGroup;
    };
    // Unconfigured drives succeed without a group, and the complete array 252:2-4 yields its group
    // in any order of naming. Two of its three drives are refused, as is a mix of configured and
    // fresh drives whichever comes first. Spans of 3 and 2 drives fail at level value 0 but pass
    // at 1. In the mixed case the message id itself is the status, so callers cannot test for -1
    // alone.
    const Case cases[] = {
        {"fresh drives", {{6, 7}}, 0, 0, 0, false},
        {"fresh spans of 3 and 2", {{6, 7, 8}, {9, 10}}, 0, -1, CLI_INVALID_PARAMETERS_PROVIDED_CANNOT_RETRIEVE_DG, false},
        {"fresh spans of 3 and 2, mixed counts allowed", {{6, 7, 8}, {9, 10}}, 1, 0, 0, false},
        {"fresh and configured", {{6, 2}}, 0, CLI_SOME_SPECIFIED_PDS_CANNOT_USED_CONFIG, CLI_SOME_SPECIFIED_PDS_CANNOT_USED_CONFIG, false},
        {"configured and fresh", {{2, 6}}, 0, CLI_SOME_SPECIFIED_PDS_CANNOT_USED_CONFIG, CLI_SOME_SPECIFIED_PDS_CANNOT_USED_CONFIG, false},
        {"an array, complete", {{2, 3, 4}}, 0, 0, 0, true},
        {"an array, in another order", {{4, 2, 3}}, 0, 0, 0, true},
        {"an array, incomplete", {{2, 3}}, 0, -1, CLI_PD_NOT_CONSISTENT_CONFIGURED_ARRAY, false},
        {"an empty span", {{6}, {}}, 1, -1, CLI_PD_COUNT_ZERO_CANNOT_RETRIEVE_DG, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before lists and so destroyed after it: the drive lists outlive the container
        // that points to them.
        std::vector<std::unique_ptr<PdList>> keep;
        PdListList lists(4);
        for (const auto& s : c.spans)
            lists.add(span(keep, s));
        DiskGroup* dg = reinterpret_cast<DiskGroup*>(&lists);  // must be replaced or kept
        // The marker shows that a successful call leaves the caller's message alone.
        std::string msg = "untouched";
        EXPECT_EQ(drives()->getDgFromPds(&lists, &dg, c.raidLvl, msg), c.status);
        EXPECT_EQ(msg, c.message ? message(c.message) : "untouched");
        if (c.hasGroup) {
            ASSERT_NE(dg, nullptr);
            ReArrayList* arrays = nullptr;
            ASSERT_EQ(dg->getArrayList(&arrays), 0);
            ASSERT_EQ(arrays->getCount(), 1);
            // Reference 1 is the array of 252:2-4, so this proves that the right group was found
            // and not merely some group.
            EXPECT_EQ(arrayRefOf(arrays->get(0)), 1);
        } else if (c.status == 0) {
            // Success without a group must be reported as null. After a failure dg is not checked
            // at all and may still hold the bogus address, so do not dereference it there.
            EXPECT_EQ(dg, nullptr);
        }
    }
    std::string msg;
    // A missing list and a list without spans are told apart by their messages. Both calls pass no
    // place for the group, so these checks must come before anything is written to it.
    EXPECT_EQ(drives()->getDgFromPds(nullptr, nullptr, 0, msg), -1);
    EXPECT_EQ(msg, message(CLI_PD_LIST_NOT_FOUND_CANNOT_RETRIEVE));
    PdListList none(1);
    EXPECT_EQ(drives()->getDgFromPds(&none, nullptr, 0, msg), -1);
    EXPECT_EQ(msg, message(CLI_NO_SPANS_FOUND_CANNOT_RETRIEVE_DG));
}

TEST(EnclosureMembership, LinearSearchOverTheList)
{
    ArrayList<U16> list(4);
    list.add(252);
    list.add(2);
    // The match is the second element, so a search that stopped after the first would fail. A null
    // list counts as not containing the id.
    EXPECT_EQ(DriveDataManager::isEnclIdPartOfMasterEnclList(2, &list), 1);
    EXPECT_EQ(DriveDataManager::isEnclIdPartOfMasterEnclList(7, &list), 0);
    EXPECT_EQ(DriveDataManager::isEnclIdPartOfMasterEnclList(2, nullptr), 0);
}

}  // namespace

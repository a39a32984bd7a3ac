// Controller PCI functions through the controller data manager against the
// simulator's "multifunction" fixture: the function list and its details in
// both output layouts, properties, maps and their change, and profiles.
#include <cstring>
#include <memory>

#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/KelUtil/json/writer.h"
#include "maint/maint_support.h"

namespace {

using maint::flat;

// Drives the function commands as the command line would: Attributes holds the key and value pairs
// of a command, and its adapter hands them to the data manager. Functions starts the simulator and
// then puts a RAID controller object over the same controller id, which its own dm() uses. Results
// arrive in three places that the tests compare: the shared response object out(), the error rows,
// and the simulator's model. The writer type, the shared output and the manager instances are
// global, so setup and teardown have to reset them around each test.
class Attributes {
public:
    // Returns the object itself so that calls can be chained. Repeating a key adds another pair,
    // which is how several functions or drives are named in one command.
    Attributes& add(U16 key, const char* value)
    {
        kept_.emplace_back(new KeyValue(key, value));
        list_.push_back(kept_.back().get());
        return *this;
    }
    // Keep the Attributes object alive while its adapter is in use, as the list only points at
    // pairs that kept_ owns. A test that adds a pair later asks for a new adapter.
    KeyValueAdapter adapter() { return KeyValueAdapter(list_); }

private:
    // Declared before list_, so it is destroyed after it and the pointers in the list do not
    // outlive their pairs.
    std::vector<std::unique_ptr<KeyValue>> kept_;
    KeyValuePairList list_;
};

// A RAID-personality controller object over the library's first controller.
class RaidController : public QuellonController {
public:
    // Controller is a virtual base and has to be initialised here; both bases get null, and the id
    // given is what ties the object to the started controller.
    explicit RaidController(U32 id)
        : Controller(nullptr), QuellonController(nullptr),
          id_(new QuellonCtrlId(id, 0, 0, 0, 2, 0, 0, "SN", 0, 0, 0, 0, 0, ""))
    {
    }
    // Lends the id out; the caller must not delete it.
    ControllerId* getControllerId() const override { return id_.get(); }

private:
    std::unique_ptr<QuellonCtrlId> id_;
};

class Functions : public maint::MaintTest {
protected:
    void SetUp() override
    {
        MaintTest::SetUp();
        // Saved before a test can change it, because the layout tests switch the writer type for
        // the whole process.
        savedWriter_ = json::WriterFactory::getWriterType();
        CLIHelper::resetSharedOutput();
        // This name shows up in the output: the text layout builds the member "/c0/pf1" from it.
        std::strcpy(CLIHelper::strCtrlIDOrSasAddr_, "c0");
        startFixture("multifunction");
        // Read after the start, when the controller has its id, so that raid_ refers to the one
        // the simulator runs.
        const U32 id = dynamic_cast<QuellonCtrlId*>(ctrl()->getControllerId())->getCtrlId();
        raid_.reset(new RaidController(id));
    }
    void TearDown() override
    {
        json::WriterFactory::setWriterType(savedWriter_);
        CLIHelper::resetSharedOutput();
        ConfigDataManager::freeList();
        VolumeDataManager::releaseInstances();
        DriveDataManager::releaseInstances();
        // The managers are released before raid_, which they were obtained for, and before the
        // base takes the simulator down.
        CtrlDataManager::releaseInstances();
        raid_.reset();
        MaintTest::TearDown();
    }
    // The same object serves all calls of a test, so a second command would find the members of
    // the first still there unless they are reset.
    json::Object& out() { return dm()->objObj; }
    // Member names of the shared response data, in order.
    std::string members()
    {
        std::string s;
        for (json::Object::iterator it = out().Begin(); it != out().End(); ++it)
            s += it->name + "|";
        return s;
    }

    // Hides the dm() of the base, so the tests below reach the manager of the RAID object without
    // naming it.
    CtrlDataManager* dm() { return CtrlDataManager::getInstance(raid_.get()); }

private:
    std::unique_ptr<RaidController> raid_;
    json::WriterFactory::WriterType savedWriter_ = json::WriterFactory::UnKnownWriter;
};

TEST_F(Functions, ListLeavesOutUnreportedFunctions)
{
    Attributes none;
    KeyValueAdapter a = none.adapter();
    json::Array errs;
    EXPECT_EQ(dm()->getCtrlFunctionInfo(a, 255, errs, false), 0);
    const std::string f = flat(out());
    EXPECT_EQ(f.find("{Controller Function Information:[{FuncID:0,PCI-Info:\"0000:3b:00:0\""), 0u) << f;
    EXPECT_NE(f.find("{FuncID:1,"), std::string::npos);
    // Function 2 is left out of the listing, though the count further down includes it.
    EXPECT_EQ(f.find("FuncID:2"), std::string::npos);
    EXPECT_NE(f.find("Name:\"QV Host A\""), std::string::npos);
    EXPECT_TRUE(errs.Empty());
    U16 count = 0;
    EXPECT_EQ(dm()->getCtrlFunctionCount(&count), 0);
    // The count is 3 while two functions were listed, so it must not be used as the number of
    // rows.
    EXPECT_EQ(count, 3);
    // The start value is no valid answer, so the check for 1 proves that index 1 was written.
    U8 id = 77;
    EXPECT_EQ(dm()->getCtrlFunctionIDByIndex(1, &id), 0);
    EXPECT_EQ(id, 1);
    // An index past the end is no failure: the status is 0 and the id still reads 1, so a caller
    // has to check the index against the count itself.
    EXPECT_EQ(dm()->getCtrlFunctionIDByIndex(9, &id), 0);
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(dm()->isCtrlFunctionEnabled(1));
    EXPECT_FALSE(dm()->isCtrlFunctionEnabled(2));
    EXPECT_TRUE(dm()->isMultiFunctionSupported());
    // The listing, the count, the ids and the enabled checks above together sent one list request;
    // the later calls worked from what the first had read.
    EXPECT_EQ(sentCount(ZR8_OPC_FUNC_LIST), 1);
}

TEST_F(Functions, IdsNotFoundGiveErrorRows)
{
    Attributes ids;
    ids.add(TOKEN_OBJ_FUNC, "1").add(TOKEN_OBJ_FUNC, "9").add(TOKEN_OBJ_FUNC, "2");
    KeyValueAdapter a = ids.adapter();
    json::Array errs;
    // One missing id is enough for -1, but the functions that do exist are still shown, as the
    // last check of this test confirms.
    EXPECT_EQ(dm()->getCtrlFunctionInfo(a, 1, errs, false), -1);
    // The rows keep the order in which the ids were typed. Function 2, present but not reported,
    // gets the same message as 9, which is not there at all.
    EXPECT_EQ(flat(errs),
              "[{FunctionID:9,Prop:\"Function Info\",Status:\"Failed\",ErrType:\"CLI\",ErrCd:#-1,"
              "ErrMsg:\"Function ID not found.\"},"
              "{FunctionID:2,Prop:\"Function Info\",Status:\"Failed\",ErrType:\"CLI\",ErrCd:#-1,"
              "ErrMsg:\"Function ID not found.\"}]");
    EXPECT_NE(flat(out()).find("FuncID:1"), std::string::npos);
}

TEST_F(Functions, DetailedShowInTextLayout)
{
    // Has to be set before the call, as it decides which members the response gets.
    json::WriterFactory::setWriterType(json::WriterFactory::LegacyWriter);
    Attributes ids;
    ids.add(TOKEN_OBJ_FUNC, "1");
    KeyValueAdapter a = ids.adapter();
    json::Array errs;
    EXPECT_EQ(dm()->getCtrlFunctionInfo(a, 1, errs, true), 0);
    // In this layout each function has sections of its own, with its number in the title.
    EXPECT_EQ(members(), "/c0/pf1|Function 1 Properties|Function 1 PD Map Info|Function 1 VD Map Info|");
    const std::string f = flat(out());
    EXPECT_NE(f.find("Function 1 Properties:{IOCapable:\"Yes\",AUAssignCapable:\"No\",MaxQueues:\"128\","
                     "MaxMSIXVector:\"128\",First Reporting Device Persistent Id:\"4\"}"),
              std::string::npos)
        << f;
    // The management-only drive is listed, not mapped for use.
    EXPECT_NE(f.find("Function 1 PD Map Info:[{FuncID:1,FuncState:\"Enabled\",EID:Slt:\"252:0\",PID:0,"),
              std::string::npos)
        << f;
    // The closing bracket in the text shows that this drive is the last row of the table.
    EXPECT_NE(f.find("EID:Slt:\"252:2\",PID:2,State:\"Conf\",Mapped:\"No\"}]"), std::string::npos) << f;
    EXPECT_NE(f.find("Function 1 VD Map Info:[{FuncID:1,FuncState:\"Enabled\",VD-ID:0,State:\"Optl\",Mapped:\"Yes\"}]"),
              std::string::npos)
        << f;
}

TEST_F(Functions, DetailedShowInJsonGathersEveryFunctionsMapRows)
{
    json::WriterFactory::setWriterType(json::WriterFactory::JSONWriter);
    Attributes ids;
    ids.add(TOKEN_OBJ_FUNC, "0").add(TOKEN_OBJ_FUNC, "1");
    KeyValueAdapter a = ids.adapter();
    json::Array errs;
    EXPECT_EQ(dm()->getCtrlFunctionInfo(a, 0, errs, true), 0);
    // The map tables are shared by the functions asked for and come before the function
    // information, where the text layout has separate tables per function.
    EXPECT_EQ(members(), "PD Map Information|LD Map Information|Controller Function Information|");
    const std::string f = flat(out());
    EXPECT_NE(f.find("Controller Function Information:[{Function Info:{FuncID:0,"), std::string::npos) << f;
    EXPECT_NE(f.find("Function Properties:{"), std::string::npos);
    // Function 0 maps nothing, so the shared table begins with a row of function 1.
    EXPECT_NE(f.find("PD Map Information:[{FuncID:1,"), std::string::npos) << f;
}

TEST_F(Functions, PropertiesReadAndWrittenBack)
{
    ZR8_CTRL_FUNC_PROPERTIES v, p, m;
    ASSERT_EQ(dm()->getCtrlFunctionProperty(1, &v, &p, &m), 0);
    EXPECT_STREQ(v.name, "QV Host A");
    EXPECT_EQ(v.firstDevicePersistentId, 4);
    // The structure just read is changed and sent back whole, so the fields not touched here keep
    // their values.
    std::strcpy(v.name, "QV Renamed");
    // Clearing the lowest status bit disables the function, as the model shows after the write.
    v.status.raw &= ~1u;
    EXPECT_EQ(dm()->setCtrlFunctionProperty(&v), 0);
    const qvsim::Json c = controllerModel();
    EXPECT_EQ(c["functions"][1]["name"], "QV Renamed");
    EXPECT_EQ(c["functions"][1]["enabled"], false);
    // A function that does not exist fails the read; v must not be used from then on.
    EXPECT_NE(dm()->getCtrlFunctionProperty(9, &v, &p, &m), 0);
}

TEST_F(Functions, ShowMapWithAllowedListsOfTheFirstFunction)
{
    Attributes ids;
    ids.add(TOKEN_OBJ_FUNC, "0").add(TOKEN_OBJ_FUNC, "1").add(TOKEN_OBJ_FUNC, "8");
    KeyValueAdapter a = ids.adapter();
    json::Array errs;
    int maps = 0;
    // The status is -1 because two of the three functions failed, while maps counts the one that
    // had something to show.
    EXPECT_EQ(dm()->getCtrlFunctionMapInfo(a, errs, maps), -1);
    EXPECT_EQ(maps, 1);
    // Function 8 does not exist; function 0 maps nothing.
    const std::string e = flat(errs);
    EXPECT_NE(e.find("{FunctionID:8,Prop:\"Function Map\",Status:\"Failed\",ErrType:\"CLI\",ErrCd:#-1,"
                     "ErrMsg:\"Function ID not found.\"}"),
              std::string::npos)
        << e;
    EXPECT_NE(e.find("{FunctionID:0,Prop:\"Function Map\",Status:\"Failed\",ErrType:\"CLI\",ErrCd:#-1,"
                     "ErrMsg:\"Function Map not found.\"}"),
              std::string::npos)
        << e;
    // The drive tables appear despite the failed functions, virtual drives before physical ones,
    // each followed by its allowed list.
    EXPECT_EQ(members(), "Controller Function VD Information|VD allowed map Information|"
                         "Controller Function PD Information|PD allowed map Information|");
}

TEST_F(Functions, RemovingAllDrivesKeepsManagementOnlyEntries)
{
    Attributes attrs;
    attrs.add(TOKEN_OBJ_PD, "572").add(TOKEN_REMOVE, "remove");
    KeyValueAdapter a = attrs.adapter();
    std::string summary;
    EXPECT_EQ(dm()->setCtrlFunctionMapInfo(1, a, summary), 0);
    // The summary names the drives that were taken out, so the one that stays does not appear in
    // it.
    EXPECT_EQ(summary, "Drives - 252:0, 252:1");
    const qvsim::Json c = controllerModel();
    // Of the three drives mapped to function 1, PIDs 0 and 1 go and PID 2 remains.
    ASSERT_EQ(c["functions"][1]["pdMap"].size(), 1u);
    EXPECT_EQ(c["functions"][1]["pdMap"][0]["pid"], 2);
}

TEST_F(Functions, AddingListedVirtualDrivesSkipsUnknownOnes)
{
    Attributes attrs;
    attrs.add(TOKEN_OBJ_VD, "1").add(TOKEN_OBJ_VD, "9").add(TOKEN_ADD, "add");
    KeyValueAdapter a = attrs.adapter();
    std::string summary;
    // Success although drive 9 is unknown: the valid drive is mapped, and the other shows up as a
    // failed row in arrStat.
    EXPECT_EQ(dm()->setCtrlFunctionMapInfo(0, a, summary), 0);
    EXPECT_EQ(summary, "VDs - 1");
    const std::string rows = flat(dm()->arrStat);
    EXPECT_NE(rows.find("{Prop:\"VD Map\",VD:9,Status:\"Failed\",ErrType:\"CLI\",ErrCd:#-1,"
                        "ErrMsg:\"Invalid VD number\"}"),
              std::string::npos)
        << rows;
    EXPECT_EQ(controllerModel()["functions"][0]["ldMap"], qvsim::Json::array({1}));
    // Both drives are handled in one map request, not one for each.
    EXPECT_EQ(sentCount(ZR8_OPC_FUNC_SET_LD_MAP), 1);
}

TEST_F(Functions, ProfilesShownAndSelected)
{
    EXPECT_EQ(dm()->getCtrlFunctionProfileInfo(), 0);
    const std::string f = flat(out());
    // Profile 1 has two parameter sets: two rows.
    EXPECT_EQ(f,
              "{Function Profile Information:["
              "{ProfileID :0,IsCurrent:\"Yes\",IsRequested:\"No\",Selectable:\"Yes\",SelectableWithForce:\"No\","
              "DMHI:1,FuncType:\"MPI\",MinCtrlFuncs:1,MaxCtrlFuncs:1,StartFuncID:0,MaxQueues/Vector:128},"
              "{ProfileID :1,IsCurrent:\"No\",IsRequested:\"No\",Selectable:\"No\",SelectableWithForce:\"Yes\","
              "DMHI:0,FuncType:\"MPI\",MinCtrlFuncs:1,MaxCtrlFuncs:1,StartFuncID:0,MaxQueues/Vector:64},"
              "{ProfileID :1,IsCurrent:\"No\",IsRequested:\"No\",Selectable:\"No\",SelectableWithForce:\"Yes\","
              "DMHI:0,FuncType:\"NVMe\",MinCtrlFuncs:1,MaxCtrlFuncs:2,StartFuncID:1,MaxQueues/Vector:32}]}")
        << f;

    Attributes big;
    big.add(TOKEN_FUNC_PROFILE, "256");
    KeyValueAdapter b = big.adapter();
    // 256 is one more than a byte can hold. It ends in an error code of its own before any request
    // to select a profile is sent.
    EXPECT_EQ(dm()->setCtrlFunctionProfileInfo(b), 20669);
    EXPECT_EQ(sentCount(ZR8_OPC_FUNC_SELECT_PROFILE), 0);

    Attributes one;
    one.add(TOKEN_FUNC_PROFILE, "1");
    KeyValueAdapter o = one.adapter();
    EXPECT_NE(dm()->setCtrlFunctionProfileInfo(o), 0);  // needs force
    one.add(TOKEN_FORCE, "force");
    // A new adapter is made after the force pair is added; profile 1 is listed as selectable with
    // force only, which is why the first attempt failed.
    KeyValueAdapter of = one.adapter();
    EXPECT_EQ(dm()->setCtrlFunctionProfileInfo(of), 0);
    const qvsim::Json c = controllerModel();
    EXPECT_EQ(c["functionProfiles"][1]["requested"], true);
    // The profile is requested and the change is pending; the test does not expect the new profile
    // to be in use yet.
    EXPECT_EQ(c["functionProfileChangePending"], true);
}

} // namespace

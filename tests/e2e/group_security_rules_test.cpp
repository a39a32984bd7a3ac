// The controller's security rules end to end: a secured virtual drive is
// made only with the lock key and on self-encrypting drives, a drive group
// is secured whole, the key is assigned while it exists and cannot be
// destroyed while a drive is secured under it, and a secured group takes
// only a drive that encrypts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;

class GroupSecurity : public e2e::JsonCommandTest {
protected:
    void selfEncrypting(std::initializer_list<int> slots)
    {
        for (int s : slots)
            ASSERT_TRUE(sim({"set", "c0/e252/s" + std::to_string(s) + "/sed", "opal", "--new"}));
    }
    void createKey()
    {
        int rc = -1;
        const Json c = qvJson({"/c0", "set", "security", "securitykey=Abcdef1+", "keyid=k1"}, &rc);
        ASSERT_EQ(rc, 0) << c.dump();
    }
    // The "Security Key Assigned" line of /c0 show all.
    std::string keyAssigned()
    {
        const RunResult r = runQv({"/c0", "show", "all"});
        const size_t at = r.out.find("Security Key Assigned = ");
        return at == std::string::npos ? "" : r.out.substr(at, r.out.find('\n', at) - at);
    }
    bool secured(unsigned target)
    {
        const Json ctrl = model();
        for (const Json& v : ctrl["virtualDrives"])
            if (v.value("targetId", 0xFFFFu) == target)
                return v.value("secured", false);
        ADD_FAILURE() << "no target " << target;
        return false;
    }
    // The single row of an add vd answer.
    static Json vdRow(const Json& c) { return e2e::listAt(c, {"Response Data", "VD Information"}).at(0); }
};

// One rule for create and make-secure: no key, status 130; drives that
// cannot encrypt, the drive's status with the not-security-capable text.
TEST_F(GroupSecurity, ASecuredVirtualDriveNeedsTheKeyAndSelfEncryptingDrives)
{
    const std::vector<std::string> add = {"/c0", "add", "vd", "r1", "size=10GB", "drives=252:6-7", "secure"};
    int rc = -1;
    Json c = qvJson(add, &rc);
    EXPECT_EQ(rc, 130) << c.dump();
    EXPECT_EQ(vdRow(c)["Status"], "Failed");
    EXPECT_EQ(vdRow(c)["ErrCd"], 130);
    EXPECT_EQ(vdRow(c)["Msg"], "The requested operation cannot be completed because the Security key is not present.");
    EXPECT_EQ(model()["virtualDrives"].size(), 2u);

    createKey();
    c = qvJson(add, &rc);
    EXPECT_EQ(rc, 11) << c.dump();
    EXPECT_EQ(vdRow(c)["Status"], "Failed");
    EXPECT_EQ(vdRow(c)["Msg"], "The requested operation is not possible because the PD is not security capable. "
                               "Enclosure Persistent Id:252, Slot Number:6");
    EXPECT_EQ(model()["virtualDrives"].size(), 2u);
    EXPECT_EQ(model("c0/e252/s6")["state"], "ugood");

    // The make-secure request answers the same for a group that cannot
    // encrypt.
    c = qvJson({"/c0/d1", "set", "security=on"}, &rc);
    EXPECT_EQ(rc, 1) << c.dump();
    ASSERT_TRUE(hasRows(c)) << c.dump();
    EXPECT_EQ(rows(c)[0]["ErrCd"], 11);
    EXPECT_EQ(rows(c)[0]["ErrMsg"], "The requested operation is not possible because the PD is not security capable. "
                                    "Enclosure Persistent Id:252, Slot Number:2");

    selfEncrypting({6, 7});
    c = qvJson(add, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_TRUE(secured(2));
    for (const char* slot : {"c0/e252/s6", "c0/e252/s7"}) {
        EXPECT_EQ(model(slot)["securityEnabled"], true) << slot;
        EXPECT_EQ(model(slot)["keyId"], "k1") << slot;
    }
}

// Security belongs to the drive group: securing it through its first
// virtual drive secures every virtual drive on it, and a virtual drive made
// secure on its free space secures the ones made before; the topology's
// "Secured" column, taken from the group's first virtual drive, follows.
TEST_F(GroupSecurity, ADriveGroupIsSecuredWhole)
{
    selfEncrypting({6, 7});
    int rc = -1;
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ((qvJson({"/c0", "add", "vd", "r1", "size=100GB", "drives=252:6,7"}, &rc), rc), 0);
    createKey();
    Json c = qvJson({"/c0/d2", "set", "security=on"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_TRUE(secured(2));
    EXPECT_TRUE(secured(3));
    const RunResult v3 = runQv({"/c0/v3", "show", "all"});
    EXPECT_NE(v3.out.find("Secured = Yes"), std::string::npos) << v3.out;

    // A third virtual drive on the secured group's free space is secured
    // with it.
    ASSERT_EQ((qvJson({"/c0", "add", "vd", "r1", "size=10GB", "drives=252:6,7"}, &rc), rc), 0);
    EXPECT_TRUE(secured(4));

    // A group whose second virtual drive is made secure: the first is
    // secured as well, and the topology says so.
    selfEncrypting({8, 9});
    ASSERT_EQ((qvJson({"/c0", "add", "vd", "r1", "size=100GB", "drives=252:8,9"}, &rc), rc), 0);
    ASSERT_EQ((qvJson({"/c0", "add", "vd", "r1", "size=100GB", "drives=252:8,9", "secure"}, &rc), rc), 0);
    EXPECT_TRUE(secured(5));
    EXPECT_TRUE(secured(6));
    c = qvJson({"/c0/d3", "show"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    const Json& topology = c["Response Data"]["TOPOLOGY"];
    // The group's own rows (the global spare's row follows them).
    ASSERT_GE(topology.size(), 4u) << c.dump();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(topology[i]["Secured"], "Y") << topology[i].dump();
}

// The lock key is assigned from its creation until it is destroyed, and it
// cannot be destroyed while a drive is secured under it.
TEST_F(GroupSecurity, TheKeyStaysWhileADriveIsSecuredUnderIt)
{
    EXPECT_EQ(keyAssigned(), "Security Key Assigned = No");
    createKey();
    EXPECT_EQ(keyAssigned(), "Security Key Assigned = Yes");

    selfEncrypting({6, 7});
    int rc = -1;
    ASSERT_EQ((qvJson({"/c0", "add", "vd", "r1", "drives=252:6,7"}, &rc), rc), 0);
    ASSERT_EQ((qvJson({"/c0/d2", "set", "security=on"}, &rc), rc), 0);
    Json c = qvJson({"/c0", "delete", "security", "securitykey"}, &rc);
    EXPECT_EQ(rc, 24) << c.dump();
    EXPECT_EQ(rows(c), Json::parse(R"([{"Operation":"Delete security key","Result":"Failure","ErrType":"DCMD",
        "ErrCd":24,"ErrMsg":"The requested operation cannot be completed because there are one or more secure PD present on this Controller."}])"));
    EXPECT_EQ(model()["lockKey"]["binding"], 1);
    EXPECT_EQ(keyAssigned(), "Security Key Assigned = Yes");

    // Without a secured drive the key goes, and with it the assignment.
    ASSERT_EQ((qvJson({"/c0/v2", "del", "force"}, &rc), rc), 0);
    for (const char* slot : {"c0/e252/s6", "c0/e252/s7"})
        ASSERT_TRUE(sim({"set", std::string(slot) + "/securityEnabled", "false"}));
    c = qvJson({"/c0", "delete", "security", "securitykey"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(keyAssigned(), "Security Key Assigned = No");
}

// Only a drive that encrypts joins a secured group: a dedicated spare of
// another kind is refused with the drive-mix status, a global one does not
// take a failed member's row; a self-encrypting spare does, and is secured.
TEST_F(GroupSecurity, ASecuredGroupTakesOnlyASelfEncryptingDrive)
{
    selfEncrypting({6, 7});
    int rc = -1;
    ASSERT_EQ((qvJson({"/c0", "add", "vd", "r1", "drives=252:6,7"}, &rc), rc), 0);
    createKey();
    ASSERT_EQ((qvJson({"/c0/d2", "set", "security=on"}, &rc), rc), 0);

    Json c = qvJson({"/c0/e252/s8", "add", "hotspare", "dgs=2"}, &rc);
    EXPECT_EQ(rc, 16) << c.dump();
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_NE(rows(c)[0]["ErrMsg"].get<std::string>().find("SED and non-SED mixing for security enabled arrays"),
              std::string::npos)
        << c.dump();
    EXPECT_EQ(model("c0/e252/s8")["state"], "ugood");

    // A self-encrypting spare dedicated to the group takes a failed
    // member's row and is secured with the key once it holds it.
    selfEncrypting({9});
    ASSERT_EQ((qvJson({"/c0/e252/s9", "add", "hotspare", "dgs=2"}, &rc), rc), 0);
    ASSERT_EQ((qvJson({"/c0/e252/s8", "add", "hotspare"}, &rc), rc), 0);
    ASSERT_TRUE(sim({"set", "c0/e252/s6/state", "failed"}));
    EXPECT_EQ(model("c0/e252/s9")["state"], "rebuild");
    ASSERT_TRUE(sim({"clock", "advance", "12h"}));
    ASSERT_EQ(runQv({"/c0/vall", "show"}).exitCode, 0);
    EXPECT_EQ(model("c0/e252/s9")["state"], "online");
    EXPECT_EQ(model("c0/e252/s9")["securityEnabled"], true);
    EXPECT_EQ(model("c0/e252/s9")["keyId"], "k1");

    // The global spare that cannot encrypt never takes a row of it.
    ASSERT_TRUE(sim({"set", "c0/e252/s7/state", "failed"}));
    EXPECT_EQ(model("c0/e252/s8")["state"], "hotspare");
    EXPECT_EQ(model("c0/e252/s7")["state"], "failed");
    EXPECT_EQ(model()["virtualDrives"][2]["state"], "degraded");
}

// A drive added by expansion joins the secured group too: one that cannot
// encrypt is refused with the drive-mix status; the drives stay as they were.
TEST_F(GroupSecurity, ExpansionOfASecuredGroupTakesOnlyASelfEncryptingDrive)
{
    selfEncrypting({6, 7, 9});
    int rc = -1;
    ASSERT_EQ((qvJson({"/c0", "add", "vd", "r5", "drives=252:6,7,9"}, &rc), rc), 0);
    createKey();
    ASSERT_EQ((qvJson({"/c0/d2", "set", "security=on"}, &rc), rc), 0);
    ASSERT_TRUE(sim({"clock", "advance", "12h"}));
    Json c = qvJson({"/c0/v2", "expand", "drives=252:8"}, &rc);
    EXPECT_EQ(rc, 255) << c.dump();
    ASSERT_TRUE(hasRows(c)) << c.dump();
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["ErrCd"], 16) << c.dump();
    EXPECT_EQ(rows(c)[0]["ErrMsg"], "Mixing of the PD type is not supported. Add the same type of PD(s) to perform the "
                                    "operation. First PD Persistent Id : 8, Second PD Persistent Id : 6. SED and "
                                    "non-SED mixing for security enabled arrays");
    EXPECT_EQ(model("c0/e252/s8")["state"], "ugood");
    EXPECT_EQ(model()["arrays"][2]["drives"], Json::array({6, 7, 9}));
}

}  // namespace

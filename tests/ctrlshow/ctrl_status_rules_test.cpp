// The element rules of the controller rating over doubles of drives,
// virtual drives and enclosures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "elements/element_doubles.h"
#include "libmods/DataManager/ControllerShow/CtrlStatusRules.h"

namespace {

// A drive answering the rating's queries from plain fields; a LUN status
// text "" makes that query fail.
class RatedPd : public eltest::PdDataStub {
public:
    RatedPd() : PdDataStub(nullptr) {}
    // The query doubles return 0 for success and write their answer through the pointer; isLocked
    // differs in returning bool, where true is the success value.
    int isDriveSupported(bool* s) override { *s = supported; return 0; }
    int getDriveFormatCorruptStatus(bool* c) override { *c = corrupt; return 0; }
    bool isLocked(bool* l) override { *l = locked; return true; }
    // The caller's flag is written only when the field is true. When it is false the flag keeps
    // whatever value the rule gave it, so the rule has to initialise it before asking.
    int isDatabandNotLocked(bool* b) override { if (bandNotLocked) *b = true; return 0; }
    int getShortLUNStatus(std::string* text, U8* code) override
    {
        // The failure leaves before either output is written, so text and code keep the caller's
        // values.
        if (lun.empty())
            return -1;
        *text = lun;
        *code = 0;
        return 0;
    }
    // The flag is written even when foreignStatus reports a failure, so a test can offer a true
    // flag together with a failed query.
    int doesPdContainFrnCfg(bool* f) override { *f = foreign; return foreignStatus; }
    int isDriveRecoverRequired(bool* r) override { *r = recover; return 0; }

    // The defaults describe a healthy drive, so a test sets only the fields that should produce a
    // reason.
    bool supported = true, corrupt = false, locked = false, bandNotLocked = false, foreign = false, recover = false;
    int foreignStatus = 0;
    std::string lun = "Good";
};

class RatedVd : public eltest::VdDataStub {
public:
    explicit RatedVd(U8 s) : VdDataStub(nullptr), state(s) {}
    int getState(U8* s) override { *s = state; return 0; }
    U8 state;
};

// Drives built from their data (each drive owns its data), kept alive
// for one test.
struct Drives {
    // The list holds raw pointers to these devices. Each device is allocated on its own, so the
    // pointers stay valid when the vector grows.
    std::vector<std::unique_ptr<PhysicalDevice>> pds;
    ArrayList<PhysicalDevice*> list{4};
    // Returns the drive's data so that the test can change its fields after the drive is already
    // in the list. The reference stays good across later add() calls and ends with this struct.
    RatedPd& add()
    {
        RatedPd* data = new RatedPd;
        pds.emplace_back(new PhysicalDevice(data, nullptr));
        list.add(pds.back().get());
        return *data;
    }
};

// Copies the texts in list order, so one comparison checks their wording, number and order.
std::vector<std::string> reasons(const ArrayList<std::string>& l)
{
    std::vector<std::string> out;
    for (U16 i = 0; i < l.getCount(); ++i)
        out.push_back(l.get(i));
    return out;
}

} // namespace

TEST(CtrlStatusRules, DriveTestsRunOnEveryDrive)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each works only
        // on the Drives passed in.
        void (*build)(Drives& d);
        std::vector<std::string> expect;
    };
    const Case cases[] = {
        // A second drive that is format-corrupt like the first still
        // reports that it is offline.
        {"corrupt then corrupt and offline",
         [](Drives& d) {
             d.add().corrupt = true;
             RatedPd& second = d.add();
             second.corrupt = true;
             second.lun = "Offline";
         },
         {"Drive media format is corrupted for one or more drives", "One or more drives are in an offline state"}},
        {"two bad drives, one text",
         [](Drives& d) {
             d.add().lun = "Bad";
             d.add().lun = "Bad";
         },
         {"One or more drives are in a bad state"}},
        {"texts in rule order whatever the drive order",
         [](Drives& d) {
             // Built as unusable, unsupported, failed, not locked, but expected as failed,
             // unsupported, unusable, not locked.
             d.add().lun = "Unusable";
             d.add().supported = false;
             d.add().lun = "Failed";
             RatedPd& open = d.add();
             open.locked = true;
             open.bandNotLocked = true;
         },
         {"One or more drives are in a failed state", "One or more unsupported drives are present",
          "One or more drives are in a unusable state",
          "One or more drives were not locked because security key is not available. Drive media remains "
          "accessible."}},
        {"a drive whose state cannot be read is skipped",
         [](Drives& d) {
             // The drive is also format-corrupt, yet no reason is expected: the failed state query
             // drops the whole drive, not just its state text, and the rating stays optimal.
             RatedPd& p = d.add();
             p.corrupt = true;
             p.lun = "";
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drives d;
        c.build(d);
        // The rating adds its texts to this list, so each case needs a new pair or the reasons of
        // earlier cases would show up again.
        ArrayList<std::string> list(4);
        CtrlRating r(&list);
        rateDrives(&d.list, r);
        EXPECT_EQ(reasons(list), c.expect);
        EXPECT_EQ(r.rating, c.expect.empty() ? CTRL_RATING_OPTIMAL : CTRL_RATING_ATTENTION);
    }
}

TEST(CtrlStatusRules, VirtualDrivesEnclosuresForeignAndRecovery)
{
    ArrayList<std::string> list(4);
    CtrlRating r(&list);
    // State 3 is the one that counts as optimal here; 2 and 0 do not.
    VirtualDisk v1(new RatedVd(3), nullptr), v2(new RatedVd(2), nullptr), v3(new RatedVd(0), nullptr);
    ArrayList<VirtualDisk*> allOptimal(4);
    allOptimal.add(&v1);
    // Adds nothing, which lets the next call use the same list and rating.
    rateVirtualDrives(&allOptimal, r);
    EXPECT_TRUE(reasons(list).empty());
    ArrayList<VirtualDisk*> mixed(4);
    mixed.add(&v1);
    mixed.add(&v2);
    mixed.add(&v3);
    rateVirtualDrives(&mixed, r);
    EXPECT_EQ(reasons(list), std::vector<std::string>{"One or more virtual drives are not in an optimal state"});

    struct EnclCase {
        U8 isFault, state;
        bool counts;
    };
    // The state that adds no reason depends on isFault: it is 1 when isFault is 1, and 0 when
    // isFault is 0. So state 0 counts in the second row but not in the third.
    const EnclCase encls[] = {{1, 1, false}, {1, 0, true}, {0, 0, false}, {0, 2, true}, {0, 3, true}};
    for (const EnclCase& e : encls) {
        ArrayList<std::string> l(4);
        CtrlRating er(&l);
        CtrlEnclosureState s;
        s.isFault = e.isFault;
        s.enclState = e.state;
        // The same enclosure is passed twice, so a count of 1 also shows that two faulty
        // enclosures give a single text.
        rateEnclosures({s, s}, er);
        EXPECT_EQ(l.getCount(), e.counts ? 1 : 0) << "isFault " << int(e.isFault) << " state " << int(e.state);
    }

    // The unusable-state text of the drive rule and the recovery rule's
    // text are two texts.
    Drives d;
    d.add().lun = "Unusable";
    RatedPd& failing = d.add();
    // The flag is true but the query fails. A rule that gave up here without adding its text would
    // never reach the foreign drive that follows.
    failing.foreign = true;
    failing.foreignStatus = -1;
    RatedPd& foreign = d.add();
    foreign.foreign = true;
    d.add().recover = true;
    ArrayList<std::string> l(4);
    CtrlRating dr(&l);
    // The three rules share one rating, so their texts land in one list in the order of these
    // calls.
    rateDrives(&d.list, dr);
    rateForeignDrives(&d.list, dr);
    rateRecoveryDrives(&d.list, dr);
    EXPECT_EQ(reasons(l), (std::vector<std::string>{"One or more drives are in a unusable state",
                                                    "One or more drives are in a foreign state",
                                                    "One or more drives are in an unusable state"}));
}

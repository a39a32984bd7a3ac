// The controller rating and the identity, status, version, bus and
// secure-boot blocks of the controller data manager against the simulator.
#include <cstdlib>
#include <map>
#include <ctime>
#include <string>

#include "datamgr/config_support.h"
#include "libmods/DataManager/ControllerShow/CtrlStatusRules.h"
#include "libmods/KelUtil/json/writer.h"
#include "support/json_text.h"

using namespace ctrldm;

namespace {

// TZ=UTC for one test.
class UtcZone {
public:
    // Takes a copy of the old value before setenv, since that call may invalidate the pointer from
    // getenv.
    UtcZone()
    {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        setenv("TZ", "UTC", 1);
        // The C library reads TZ again here; without it a zone already in use could remain in
        // force.
        tzset();
    }
    // Restores the zone in the destructor, so it also happens when an ASSERT leaves the test
    // early.
    ~UtcZone()
    {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Tells an unset variable from one that was set to an empty text, which old_ alone could not.
    bool had_ = false;
    std::string old_;
};

using testjson::LeafText;

// The member's value ("<absent>" when there is none).
std::string text(const json::Object& o, const std::string& key)
{
    // Looks the key up directly. A missing key becomes a marker text, so tests can compare
    // presence and value in the same way.
    json::Object::iterator it = o.Find(key);
    if (it == o.End())
        return "<absent>";
    LeafText t;
    it->element.Accept(t);
    return t.out;
}

// The object held by a member (empty when absent).
json::Object member(const json::Object& o, const std::string& key)
{
    // Returns a copy, which stays usable after the outer object is gone. An absent key gives an
    // empty object, whose lookups then read "<absent>".
    json::Object::iterator it = o.Find(key);
    if (it == o.End())
        return json::Object();
    // The cast does not check the element's type, so the key must belong to a member that holds an
    // object.
    return static_cast<const json::Object&>(it->element);
}

json::Array arrayMember(const json::Object& o, const std::string& key)
{
    json::Object::iterator it = o.Find(key);
    if (it == o.End())
        return json::Array();
    // ConvertTo hands out a modifiable reference, and the object is const here, so it works on a
    // copy of the element.
    json::UnknownElement copy(it->element);
    return copy.ConvertTo<json::Array>();
}

// Keeps the output order, which the tests use to check first and last keys and whole rows.
std::vector<std::string> keysOf(const json::Object& o)
{
    std::vector<std::string> keys;
    for (json::Object::iterator it = o.Begin(); it != o.End(); ++it)
        keys.push_back(it->name);
    return keys;
}

// Turns the list into a vector, which can be compared in one step and is printed in full when a
// check fails.
std::vector<std::string> reasonsOf(const ArrayList<std::string>& l)
{
    std::vector<std::string> out;
    for (U16 i = 0; i < l.getCount(); ++i)
        out.push_back(l.get(i));
    return out;
}

// Controllers as discovery makes them: with the personality of the model,
// which the configuration data manager reads.
class CtrlShow : public CtrlDmTest {
protected:
    // Stops first, while the controllers made by this class still exist, and only then lets the
    // base class clean up. Tests may therefore end without stop(); for those that did call it,
    // stop() runs a second time and has to tolerate that.
    void TearDown() override
    {
        stop();
        CtrlDmTest::TearDown();
    }
    // Hides the start of the base class. The base brings up the simulator, then each controller of
    // the model gets a second object with the same id and its personality, and ctrl() and dm()
    // hand out those.
    void start(qvsim::Json state, const std::vector<qvsim::Json>& faults = {})
    {
        CtrlDmTest::start(state, faults);
        for (size_t i = 0; i < state["controllers"].size(); ++i) {
            const U32 id = dynamic_cast<QuellonCtrlId*>(CtrlDmTest::ctrl(i)->getControllerId())->getCtrlId();
            // The library lists the controllers in PCI order, as the model does.
            const U8 mode = static_cast<U8>(controllerModel(i).value("personality", 2));
            // Appended in model order, so index i means the same controller in the model, in the
            // base class and here. A model without a personality counts as 2.
            modes_.emplace_back(new cfgtest::ModeController(id, mode));
        }
        // Forgets the requests sent during the start, so that counts in a test cover only its own
        // calls.
        clearSent();
    }
    // Declared again here so that it goes through the start() of this class; without that modes_
    // would stay empty and ctrl() would throw.
    void startFixture(const char* name, const std::vector<qvsim::Json>& faults = {})
    {
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture(name, &s)) << name;
        start(s, faults);
    }
    // The order matters: the data managers were created from the controllers in modes_, so they
    // are released before those are destroyed, and the base class shuts down last.
    void stop()
    {
        CtrlDataManager::releaseInstances();
        ConfigDataManager::freeList();
        VolumeDataManager::releaseInstances();
        DriveDataManager::releaseInstances();
        modes_.clear();
        CtrlDmTest::stop();
    }
    // at() throws for an index beyond the model or when nothing has been started, instead of
    // returning a bad pointer.
    Controller* ctrl(size_t i = 0) { return modes_.at(i).get(); }
    // Asks for the instance on each call, so it also works after a stop and a new start within the
    // same test.
    CtrlDataManager* dm(size_t i = 0) { return CtrlDataManager::getInstance(ctrl(i)); }

    // The default system with controller 0 changed by `edit`.
    template <typename F>
    void startDefault(F edit)
    {
        // Edits a private copy before the start, so the library sees the changed model from its
        // first command on. Further controllers of the fixture stay untouched.
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture("default", &s));
        edit(s["controllers"][0]);
        start(s);
    }

private:
    // Held through pointers so that the addresses given to the data managers stay valid while the
    // vector grows.
    std::vector<std::unique_ptr<cfgtest::ModeController>> modes_;
};

} // namespace

TEST_F(CtrlShow, RatingOfTheFixtures)
{
    // The rating runs from worst to best: 0 is critical, 1 needs attention, 2 is optimal and comes
    // without reasons.
    struct Case {
        const char* fixture;
        U8 rating;
        std::vector<std::string> reasons;
    };
    const Case cases[] = {
        {"default", 2, {}},
        {"critical",
         0,
         {"One or more uncorrectable errors are detected in the DDR memory", "The controller is running in safe mode"}},
        {"attention",
         1,
         {"One or more virtual drives are not in an optimal state",
          "One or more enclosures are in a fault or needs attention state", "A system reboot is required"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        startFixture(c.fixture);
        ArrayList<std::string> reasons(4);
        // 255 is none of the expected ratings, so a call that returns 0 without setting the value
        // is caught.
        U8 rating = 255;
        ASSERT_EQ(dm()->getControllerStatus(&rating, &reasons), 0);
        EXPECT_EQ(rating, c.rating);
        // Checks the order of the reasons as well as their texts.
        EXPECT_EQ(reasonsOf(reasons), c.reasons);
        stop();
    }
}

TEST_F(CtrlShow, RatingRulesOfTheControllerRecords)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*edit)(qvsim::Json& c);
        U8 rating;
        std::vector<std::string> reasons;
    };
    // Each row changes one or two records of a healthy controller that would otherwise rate 2. An
    // energy pack status of 3 gives rating 0 and the error text alone; 4 gives rating 1 and the
    // warning text.
    const Case cases[] = {
        // Error and warning bits together: only the critical text.
        {"epack error and warning",
         [](qvsim::Json& c) { c["energyPack"]["fwStatus"] = 0x00000003; },
         0,
         {"The energy pack has one or more errors"}},
        {"epack warning",
         [](qvsim::Json& c) { c["energyPack"]["fwStatus"] = 0x00000004; },
         1,
         {"The energy pack has one or more warnings"}},
        {"flags in rule order",
         [](qvsim::Json& c) {
             // Named here in a different order from the expected reasons, which shows that the
             // reasons follow the rules and not the model.
             c["statusFlags"] = {{"lockKeyRekeyPending", true}, {"systemRebootRequired", true},
                                 {"systemShutdownRequired", true}};
         },
         1,
         {"A system reboot is required", "A system shutdown is required",
          "The security key change (alias re-key) is pending"}},
        {"secondary image and PCIe disabled",
         [](qvsim::Json& c) { c["iocExceptions"] = 0x0081; },
         1,
         {"The controller supports NVMe drives but the PCIe interface is disabled",
          "The controller is running a secondary firmware image"}},
        {"PCIe disabled without NVMe support",
         [](qvsim::Json& c) {
             // The same 0x80 bit that gives a reason in the row before. With NVMe support taken
             // away it gives none, and the rating stays at 2.
             c["iocExceptions"] = 0x0080;
             c["capabilityProfile"]["ctrlSupportsNVMe"] = 0;
         },
         2,
         {}},
        {"secure debug", [](qvsim::Json& c) { c["secureBoot"] = {{"mode", 0x05}}; }, 1,
         {"The controller has booted in a secure debug mode"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startDefault(c.edit);
        ArrayList<std::string> reasons(4);
        U8 rating = 255;
        ASSERT_EQ(dm()->getControllerStatus(&rating, &reasons), 0);
        EXPECT_EQ(rating, c.rating);
        EXPECT_EQ(reasonsOf(reasons), c.reasons);
        stop();
    }
}

TEST_F(CtrlShow, RatingFailsOnlyWithTheControllerRecords)
{
    startFixture("default", {firmwareFault(ZR8_OPC_CTRL_PROPS, 4)});
    ArrayList<std::string> reasons(4);
    // Filled beforehand, like the rating of 77 below: a failed call must leave both outputs
    // exactly as the caller had them.
    reasons.add("kept");
    U8 rating = 77;
    EXPECT_NE(dm()->getControllerStatus(&rating, &reasons), 0);
    EXPECT_EQ(rating, 77);
    EXPECT_EQ(reasonsOf(reasons), std::vector<std::string>{"kept"});
    stop();
    // A refused IOC facts request or page 8 read only leaves its rule out.
    startDefault([](qvsim::Json& c) {
        // Bit 0 would report the secondary firmware image and lower the rating to 1 if the facts
        // could be read.
        c["iocExceptions"] = 1;
        c["pageAnswers"] = {{"0:8", "refuse"}};
    });
    // Armed after the start, so that the requests of the start itself are still answered.
    arm(iocFault(MPI3_FUNCTION_IOC_FACTS, 0x0004));
    EXPECT_EQ(dm()->getControllerStatus(&rating, &reasons), 0);
    // Stays optimal because the refused request removes only its own rule and does not fail the
    // call.
    EXPECT_EQ(rating, 2);
}

TEST_F(CtrlShow, SummaryRowsAndSubstitutes)
{
    startFixture("default");
    json::Object row;
    ASSERT_EQ(dm()->getCtrlSummary(row), 0);
    // The row is printed as a table, so the key order is part of the contract.
    EXPECT_EQ(keysOf(row), (std::vector<std::string>{"Ctrl", "ProductName", "SASAddress", "Personality", "Status",
                                                     "PD(s)", "VD(s)", "VNOpt", "EPack", "SerialNumber"}));
    EXPECT_EQ(text(row, "ProductName"), "Quorvex QRX-R16");
    // The prefix is a capital "0X" in the summary, while the basic block prints the same address
    // with "0x".
    EXPECT_EQ(text(row, "SASAddress"), "0X5025156000000000");
    EXPECT_EQ(text(row, "Status"), "Optimal");
    EXPECT_EQ(text(row, "PD(s)"), "<number 12>");
    EXPECT_EQ(text(row, "VD(s)"), "<number 2>");
    EXPECT_EQ(text(row, "VNOpt"), "<number 0>");
    EXPECT_EQ(text(row, "EPack"), "Optimal");
    EXPECT_EQ(text(row, "SerialNumber"), "SKC0A1B2C00");
    // The second controller of the fixture shows what the energy pack column holds when there is
    // no state to report.
    json::Object hba;
    ASSERT_EQ(dm(1)->getCtrlSummary(hba), 0);
    EXPECT_EQ(text(hba, "EPack"), "Unavailable");
    stop();

    struct Case {
        const char* name;
        void (*edit)(qvsim::Json& c);
        const char* key;
        const char* value;
    };
    // Two substitutes are in use. A product name whose page is refused becomes "-", but one that
    // was read and is empty becomes "Unavailable"; an empty serial number is "-". An energy pack
    // with both error and warning shows the worse state.
    const Case cases[] = {
        {"page 0 refused", [](qvsim::Json& c) { c["pageAnswers"] = {{"1:0", "refuse"}}; }, "ProductName", "-"},
        {"empty product name", [](qvsim::Json& c) { c["board"] = {{"productName", ""}}; }, "ProductName",
         "Unavailable"},
        {"epack error and warning", [](qvsim::Json& c) { c["energyPack"]["fwStatus"] = 3; }, "EPack", "Critical"},
        {"epack warning", [](qvsim::Json& c) { c["energyPack"]["fwStatus"] = 4; }, "EPack", "Warning"},
        {"no serial number", [](qvsim::Json& c) { c["identity"]["serialNumber"] = ""; }, "SerialNumber", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startDefault(c.edit);
        json::Object r;
        ASSERT_EQ(dm()->getCtrlSummary(r), 0);
        EXPECT_EQ(text(r, c.key), c.value);
        stop();
    }
}

TEST_F(CtrlShow, PageFaultRefusesOnlyThatPage)
{
    // An MPI fault on manufacturing page 0 alone: page 2 still answers.
    const qvsim::Json fault = {{"match", {{"point", "mpi"}, {"value", MPI3_FUNCTION_CONFIG}, {"page", {{"type", 1}, {"number", 0}}}}},
                               {"action", {{"iocStatus", 0x0022}}},
                               {"remaining", -1}};
    // The custom serial number is put in the model so that an answer from page 2 can be
    // recognised.
    startDefault([](qvsim::Json& c) { c["board"] = {{"customSerial", "QV-OEM-77"}}; });
    arm(fault);
    json::Object row, basics;
    ASSERT_EQ(dm()->getCtrlSummary(row), 0);
    // The same refused page has two effects: the summary fills its column with "-", since a row
    // needs each column, while the basics section leaves the key out.
    EXPECT_EQ(text(row, "ProductName"), "-");
    dm()->getBasics(basics);
    EXPECT_EQ(text(basics, "Product Name"), "<absent>");
    EXPECT_EQ(text(basics, "Custom Serial Number"), "QV-OEM-77");
}

TEST_F(CtrlShow, ControllerTimeAroundTheBootLimit)
{
    // The calendar form is in local time, so the zone is fixed for the whole test.
    UtcZone utc;
    struct Case {
        U64 ms;
        const char* key;
        const char* value;
    };
    // The limit is 30 years of 365 days: 30 * 365 * 86400000 = 946080000000 ms. One millisecond
    // less is still time since boot and prints in hexadecimal; from the limit on it is a date,
    // which falls on 1999/12/25 because of the seven leap days since 1970.
    const Case cases[] = {
        {946079999999ull, "Controller Time(Milliseconds after boot)", "0xdc46c327ff"},
        {946080000000ull, "Controller Time(LocalTime yyyy/mm/dd hh:mm:sec)", "1999/12/25 00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        // Freezes the simulated clock, so the two calls below read the same time and can be
        // compared with a fixed text.
        startDefault([&](qvsim::Json& ctrl) { ctrl["fixedClockMs"] = c.ms; });
        json::Object basic, basics;
        EXPECT_EQ(dm()->readBasicCtrlInfo(basic), 0);
        EXPECT_EQ(dm()->getBasics(basics), 0);
        EXPECT_EQ(text(basic, c.key), c.value);
        EXPECT_EQ(text(basics, c.key), c.value);
        stop();
    }
}

TEST_F(CtrlShow, PciSlotForms)
{
    // The two blocks share their special values but not their number form, hence two expected
    // columns.
    struct Case {
        U64 slot;
        bool segments;
        const char* basic;
        const char* basics;
    };
    // Slot 0 and 0xFFFF are decided before the segment is looked at, as the second row shows with
    // segments on. For slot 5 in segment 1 only the basic block adds the segment, giving
    // "0001:0005".
    const Case cases[] = {
        {0, false, "Embedded", "Embedded"},
        {0xFFFF, true, "N/A", "N/A"},
        {5, true, "0001:0005", "<number 5>"},
        {3, false, "<number 3>", "<number 3>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // One controller, so that its segment does not move it behind another.
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture("single-raid", &s));
        s["controllers"][0]["hostInfo"] = {{"pciSlot", c.slot}, {"segmentSupport", c.segments}};
        // Set in each row, so that the last one proves a segment is ignored when segments are not
        // supported.
        s["controllers"][0]["pci"]["segment"] = 1;
        start(s);
        json::Object basic, basics;
        EXPECT_EQ(dm()->readBasicCtrlInfo(basic), 0);
        EXPECT_EQ(dm()->getBasics(basics), 0);
        EXPECT_EQ(text(basic, "PCI Slot Number"), c.basic);
        EXPECT_EQ(text(basics, "PCI Slot Number"), c.basics);
        stop();
    }
}

TEST_F(CtrlShow, BasicBlockOfTheDefaultController)
{
    UtcZone utc;
    startDefault([](qvsim::Json& c) { c["fixedClockMs"] = 5000; });
    json::Object o;
    ASSERT_EQ(dm()->readBasicCtrlInfo(o), 0);
    const std::vector<std::string> keys = keysOf(o);
    // Compares just the first eight keys; the rest are checked by value below, so a key added
    // later in the block does not break this.
    const std::vector<std::string> head(keys.begin(), keys.begin() + 8);
    EXPECT_EQ(head, (std::vector<std::string>{"Product Name", "Board Name", "Board Assembly", "Board Tracer Number",
                                              "Board Revision", "Chip Name", "Chip Revision", "Package Version"}));
    EXPECT_EQ(text(o, "Product Name"), "Quorvex QRX-R16");
    EXPECT_EQ(text(o, "NVDATA Version"), "05.26.00.52");
    EXPECT_EQ(text(o, "SAS Address"), "0x5025156000000000");
    // 5000 ms is 0x1388, far below the limit at which a date would be shown.
    EXPECT_EQ(text(o, "Controller Time(Milliseconds after boot)"), "0x1388");
    EXPECT_EQ(text(o, "Board Mfg Date(yyyy/mm/dd)"), "2026/06/15");
    EXPECT_EQ(text(o, "Controller Personality"), "RAID");
    // The bus keys follow the personality, host keys first.
    EXPECT_EQ(text(o, "Max PCIe Link Rate"), "0x08 (16GT/s)");
    EXPECT_EQ(text(o, "PCI Address"), "00:3b:00:0");
    EXPECT_EQ(text(o, "SAS/SATA"), "SAS/SATA-6G, SAS-12G");
    EXPECT_EQ(text(o, "PCIe"), "PCIE-2.5GT, PCIE-5GT, PCIE-8GT, PCIE-16GT");
    EXPECT_EQ(text(o, "PCI Device ID"), "0x0E10");
    // Segment 0 and slot 3; the default controller supports segments, so the longer form appears.
    EXPECT_EQ(text(o, "PCI Slot Number"), "0000:0003");
}

TEST_F(CtrlShow, BasicsSection)
{
    startDefault([](qvsim::Json& c) {
        // The name of 40 characters is longer than its field and has to come back cut to 32. The
        // empty revision must read "Unavailable", whereas a date of zeros is printed as it is.
        c["board"] = {{"revision", ""}, {"name", std::string(40, 'B')}, {"mfgDate", {0, 0, 0}},
                      {"reworkDate", {2026, 7, 2}}, {"customSerial", "QV-OEM-77"}};
        c["identity"]["oem"] = 3;
        c["identity"]["subOem"] = 9;
        // The literal is split because "\x071" would be read as one escape. The control character
        // must come out as a blank.
        c["identity"]["serialNumber"] = "SK\x07" "1";
    });
    json::Object o;
    ASSERT_EQ(dm()->getBasics(o), 0);
    EXPECT_EQ(text(o, "Board Revision"), "Unavailable");
    EXPECT_EQ(text(o, "Board Name"), std::string(32, 'B'));
    EXPECT_EQ(text(o, "Board Mfg Date(yyyy/mm/dd)"), "0000/00/00");
    EXPECT_EQ(text(o, "Board Rework Date(yyyy/mm/dd)"), "2026/07/02");
    EXPECT_EQ(text(o, "Custom Serial Number"), "QV-OEM-77");
    EXPECT_EQ(text(o, "Serial Number"), "SK 1");
    EXPECT_EQ(text(o, "OEM"), "Brightfen");
    EXPECT_EQ(text(o, "SubOEMID"), "<number 9>");
    stop();
    // Page 2 without a valid tracer number; page 0 and the time stamp
    // refused: their keys are missing, the section goes on.
    startDefault([](qvsim::Json& c) { c["pageAnswers"] = {{"1:0", "refuse"}}; });
    // Refuses the time stamp request in addition to product page 0, so that two sources fail
    // within one call.
    arm(iocFault(MPI3_FUNCTION_IO_UNIT_CONTROL, 0x0004));
    json::Object p;
    EXPECT_EQ(dm()->getBasics(p), 0);
    EXPECT_EQ(text(p, "Product Name"), "<absent>");
    EXPECT_EQ(text(p, "Custom Serial Number"), "Unavailable");
    // Without a time it cannot be decided which of the two forms applies, so both keys have to be
    // missing.
    EXPECT_EQ(text(p, "Controller Time(Milliseconds after boot)"), "<absent>");
    EXPECT_EQ(text(p, "Controller Time(LocalTime yyyy/mm/dd hh:mm:sec)"), "<absent>");
    EXPECT_EQ(text(p, "OEM"), "Unknown");
}

TEST_F(CtrlShow, StatusSection)
{
    startFixture("critical");
    json::Object o;
    ASSERT_EQ(dm()->getShowStatus(o), 0);
    EXPECT_EQ(text(o, "Controller Status"), "Critical");
    // The reasons are those of the rating, joined with ", " in the same order.
    EXPECT_EQ(text(o, "Status Reason"),
              "One or more uncorrectable errors are detected in the DDR memory, The controller is running in safe mode");
    EXPECT_EQ(text(o, "VD Count"), "<number 2>");
    EXPECT_EQ(text(o, "VD Degraded Count"), "<number 1>");
    EXPECT_EQ(text(o, "Memory Uncorrectable Errors"), "<number 2>");
    EXPECT_EQ(text(o, "ECC Bucket Count"), "<number 3>");
    EXPECT_EQ(text(o, "Controller has booted into safe mode"), "Yes");
    EXPECT_EQ(text(o, "EKM Key Provider"), "OOB,In-band");
    // A provider list with no entry keeps its key and shows an empty text, unlike the reason key,
    // which disappears when the controller is optimal.
    EXPECT_EQ(text(o, "Boot Time Secret Key Provider"), "");
    EXPECT_EQ(text(o, "Reconfigure types"), "NVMe reconfigure is not supported");
    EXPECT_EQ(text(o, "Controller Personality"), "RAID");
    // Guards the end of the section: the function keys must not appear for a controller that does
    // not offer them.
    EXPECT_EQ(keysOf(o).back(), "Controller Personality");
    stop();

    startDefault([](qvsim::Json& c) {
        // A binding without a text must read "Unknown"; the cache offload types value of 3 below
        // is treated alike.
        c["lockKey"]["binding"] = 7;
        c["capabilityProfile"]["reconfigureTypes"] = 0x0F;
        c["capabilityProfile"]["keyProvider.secretKey"] = 2;
        c["capabilityProfile"]["supportCacheOffloadEncryption"] = 1;
        c["capabilityProfile"]["cacheOffloadEncryptTypes"] = 3;
        c["capabilityProfile"]["supportFunctionProfileMgmt"] = 1;
        c["deviceMgmtFwOnly"] = true;
        c["statusFlags"] = {{"functionProfileChangePending", true}};
    });
    json::Object p;
    ASSERT_EQ(dm()->getShowStatus(p), 0);
    EXPECT_EQ(text(p, "Controller Status"), "Optimal");
    // No reason, no key, in contrast to the critical controller above.
    EXPECT_EQ(text(p, "Status Reason"), "<absent>");
    EXPECT_EQ(text(p, "Security Type"), "Unknown");
    EXPECT_EQ(text(p, "Boot Time Secret Key Provider"), "In-band");
    EXPECT_EQ(text(p, "CacheOffload Encrypt Types"), "Unknown");
    EXPECT_EQ(text(p, "Reconfigure types"),
              "Full list of NVMe configuration, All existing name-spaces will be deleted first., Change the format "
              "option only for existing name-spaces, Add to existing NVMe configuration, Delete selective name-spaces");
    EXPECT_EQ(text(p, "Profile Change Pending"), "Yes");
    EXPECT_EQ(text(p, "Support Controller Function Device assignment"), "No");
    // With function profile management supported, further keys follow the personality, so the last
    // key is a different one.
    EXPECT_EQ(keysOf(p).back(), "Support Controller Function Device assignment");
}

TEST_F(CtrlShow, VersionSection)
{
    startDefault([](qvsim::Json& c) {
        // Versions are major and minor, the minor padded to two digits: {1, 2} becomes "1.02" and
        // {0, 19} becomes "0.19". Flags 0x81 include bit 7, which the PSoC keys depend on.
        c["psoc"] = {{"flags", 0x81}, {"partNumber", ""}, {"hw", {1, 2}}, {"fw", {0, 19}}};
    });
    json::Object o;
    ASSERT_EQ(dm()->getVersion(o), 0);
    EXPECT_EQ(keysOf(o).front(), "Package Version");
    EXPECT_EQ(text(o, "Package Version"), "52.26.0-5014");
    EXPECT_EQ(text(o, "PSOC Hardware Version"), "1.02");
    EXPECT_EQ(text(o, "PSOC Firmware Version"), "0.19");
    EXPECT_EQ(text(o, "PSOC Part Number"), "Unavailable");
    EXPECT_EQ(text(o, "NVDATA Version"), "05.26.00.52");
    char v[32];
    // Six different numbers show where each field ends up: the sixth and fifth form "0201", the
    // fourth and third "0403", then the first gives "07" and the second "0012". The text takes 17
    // characters and its terminator.
    ZL8_FLASH_COMPONENT_VERSION_T cv = {7, 12, 3, 4, 1, 2};
    CtrlDataManager::formatComponentVersion(cv, v);
    EXPECT_STREQ(v, "0201.0403.07-0012");
    stop();
    // Page 10 without bit 7 of its flags: no PSoC keys.
    startDefault([](qvsim::Json& c) { c["psoc"] = {{"flags", 0x01}, {"partNumber", "QVPS-0400-A1"}}; });
    json::Object p;
    ASSERT_EQ(dm()->getVersion(p), 0);
    EXPECT_EQ(text(p, "PSOC Hardware Version"), "<absent>");
}

TEST_F(CtrlShow, BusKeysAndPciRow)
{
    startDefault([](qvsim::Json& c) {
        // Removes the two maximum PCIe keys only; the current width and speed are still expected
        // below.
        c["pci"]["pcie"] = false;
        c["capabilityProfile"]["ctrlSupportsSATA"] = 0;
        c["capabilityProfile"]["deviceInterface.sasSataSpeed"] = 8;
        // 0x2C has three bits set but only two speeds are listed, so a bit without a name must add
        // no text and no stray separator.
        c["capabilityProfile"]["deviceInterface.pciLinkSpeed"] = 0x2C;
    });
    json::Object host, dev;
    ASSERT_EQ(dm()->readCtrlBus(host, dev), 0);
    EXPECT_EQ(text(host, "Max PCIe Link Rate"), "<absent>");
    EXPECT_EQ(text(host, "Max PCIe Port Width"), "<absent>");
    EXPECT_EQ(text(host, "PCIe Link Width"), "X8 Lane(s)");
    EXPECT_EQ(text(host, "Current Max PCI Link Speed"), "16GT/s");
    // With SATA off and speed value 8 no speed is left to name, yet the key stays with an empty
    // text.
    EXPECT_EQ(text(dev, "SAS/SATA"), "");
    EXPECT_EQ(text(dev, "PCIe"), "PCIE-8GT, PCIE-16GT");
    EXPECT_EQ(text(dev, "PCI Vendor ID"), "0x5156");
    json::Array rows;
    ASSERT_EQ(dm()->getPCIInformation(&rows), 0);
    // ASSERT, because the next line dereferences the first element.
    ASSERT_EQ(rows.Size(), 1u);
    const json::Object row = static_cast<const json::Object&>(*rows.Begin());
    EXPECT_EQ(text(row, "Prop"), "PCI Address");
    EXPECT_EQ(text(row, "Description"), "00:3b:00:0");
}

TEST_F(CtrlShow, SecureBootDetails)
{
    struct Case {
        const char* name;
        qvsim::Json secureBoot;
        // Only the listed keys are compared, so a row names just what it changes.
        std::vector<std::pair<const char*, const char*>> expect;
    };
    const Case cases[] = {
        {"default", qvsim::Json::object(),
         {{"Secure Boot State", "Enabled"}, {"Secure Boot Mode", "Configurable Secure"},
          {"Key Hash Size", "SHA256"}, {"Key Hash Version", "SHA2"}, {"Key Hash Algorithm", "SHA2-256"},
          {"Current Key Encryption Algorithm", "RSA2048"}, {"Number Of Key Slots Used", "<number 1>"},
          {"Security Version Number", "01.00.00.00"}}},
        {"pending and hard debug",
         {{"state", 3}, {"mode", 6}, {"hashAlgo", 0}, {"svn", {1, 2, 0, 7}}},
         {{"Secure Boot State", "Enabled, Key Update Pending"}, {"Secure Boot Mode", "Hard Secure Debug"},
          {"Key Hash Algorithm", "None-Unused"}, {"Security Version Number", "01.02.00.07"}}},
        {"states and modes", {{"state", 6}, {"mode", 3}},
         {{"Secure Boot State", "Key Update Pending, SVN Update Pending"}, {"Secure Boot Mode", "Configurable Secure"}}},
        {"nothing known", {{"state", 8}, {"mode", 0}},
         {{"Secure Boot State", "Unknown"}, {"Secure Boot Mode", "Unknown"}}},
        // More free slots than slots: none used, not 255.
        {"free slots past the count", {{"slots", {{{"status", 3}}, {{"status", 0}}}}, {"slotsAvailable", 3}},
         {{"Total Number Of Key Slots", "<number 2>"}, {"Number Of Key Slots Used", "<number 0>"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the whole record; an empty object, as in the first row, leaves the simulator to
        // its defaults.
        startDefault([&](qvsim::Json& ctrl) { ctrl["secureBoot"] = c.secureBoot; });
        json::Object o;
        // false asks for the overview alone, so the key and the slot list must be missing
        // afterwards in each row.
        ASSERT_EQ(dm()->getSecureBootDetails(o, false), 0);
        for (const auto& e : c.expect)
            EXPECT_EQ(text(o, e.first), e.second) << e.first;
        EXPECT_EQ(text(o, "Current Key"), "<absent>");
        EXPECT_EQ(text(o, "Security Key Information"), "<absent>");
        stop();
    }
}

TEST_F(CtrlShow, SecureBootKeysAndSlots)
{
    startDefault([](qvsim::Json& c) {
        // 64 hexadecimal digits make a key of 32 bytes.
        c["secureBoot"] = {{"keyAlgo", 7}, {"key", std::string(64, 'a')},
                           {"slots", {{{"status", 5}, {"digest", std::string(64, 'c')}}, {{"status", 7}}}}};
    });
    json::Object o;
    ASSERT_EQ(dm()->getSecureBootDetails(o, true), 0);
    EXPECT_EQ(text(o, "Current Key Encryption Algorithm"), "ECDSA_P256");
    std::string key;
    // One "aa " for each byte, so the expected text ends with a blank, which the output has too.
    for (int i = 0; i < 32; ++i)
        key += "aa ";
    EXPECT_EQ(text(o, "Current Key"), key);
    const json::Array slots = arrayMember(o, "Security Key Information");
    ASSERT_EQ(slots.Size(), 2u);
    const json::Object first = static_cast<const json::Object&>(*slots.Begin());
    EXPECT_EQ(text(first, "Index"), "<number 0>");
    // The slot digest is printed as one run of digits, unlike the key above with its blanks
    // between bytes.
    EXPECT_EQ(text(first, "Key Digest"), std::string(64, 'c'));
    EXPECT_EQ(text(first, "Slot Status"), "Update In Progress");
    stop();

    // The key in page 17: one object per instance, key bytes only as far
    // as the page reaches.
    startDefault([](qvsim::Json& c) {
        // The second key claims 300 bytes but has only one in the model. The page ends long before
        // that, so the claimed length must not be trusted when the bytes are printed.
        c["secureBoot"] = {{"flags", 0x09},
                           {"keys", {{{"algo", 1}, {"key", "0102"}}, {{"algo", 2}, {"key", "ff"}, {"keyLength", 300}}}}};
    });
    json::Object p;
    ASSERT_EQ(dm()->getSecureBootDetails(p, true), 0);
    // The keys of the other layout must vanish, or the reader would see two places for the same
    // information.
    EXPECT_EQ(text(p, "Current Key Encryption Algorithm"), "<absent>");
    EXPECT_EQ(text(p, "Current Key"), "<absent>");
    EXPECT_EQ(text(member(p, "Encryption Key Details 0"), "Encryption Key"), "01 02 ");
    EXPECT_EQ(text(member(p, "Encryption Key Details 1"), "Encryption Algorithm"), "RSA512");
    // The one given byte, then zeros up to the end of the page: four bytes instead of the claimed
    // 300.
    EXPECT_EQ(text(member(p, "Encryption Key Details 1"), "Encryption Key"), "ff 00 00 00 ");
    // Two instances in the page give objects 0 and 1 and no more.
    EXPECT_EQ(text(p, "Encryption Key Details 2"), "<absent>");
}

TEST_F(CtrlShow, AllSectionsReadTheControllerRecordsOnce)
{
    startFixture("default");
    clearSent();
    // One manager serves all the calls, because the records it has loaded are what the later
    // sections should reuse.
    CtrlDataManager* m = dm();
    // Eight objects for seven calls, as readCtrlBus fills separate ones for the host and the
    // device side.
    json::Object a, b, c, d, e, f, g, h;
    m->readBasicCtrlInfo(a);
    m->getCtrlSummary(b);
    m->getBasics(c);
    m->getShowStatus(d);
    m->getVersion(e);
    m->readCtrlBus(f, g);
    m->getSecureBootDetails(h, true);
    // Seven sections need the controller information, but it may be requested from the firmware
    // just once; the same holds for the properties.
    EXPECT_EQ(sentCount(ZR8_OPC_CTRL_INFO), 1);
    EXPECT_EQ(sentCount(ZR8_OPC_CTRL_PROPS), 1);
    // Each configuration page is read once (header and page).
    std::map<std::pair<int, int>, int> reads;
    // Only actual page reads are counted. Reading a page takes a header request first, and
    // counting that too would give two for each page.
    for (const SentRequest& r : sentOf(MPI3_FUNCTION_CONFIG))
        if (r.pageAction == MPI3_CONFIG_ACTION_READ_CURRENT)
            ++reads[{r.pageType, r.pageNumber}];
    // Walks over the pages that were read at all, so it limits repeats but does not demand that a
    // particular page is read.
    for (const auto& e2 : reads)
        EXPECT_EQ(e2.second, 1) << "page type " << e2.first.first << " number " << e2.first.second;
}


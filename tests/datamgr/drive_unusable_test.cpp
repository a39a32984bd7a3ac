// Details of drives the controller cannot use (fixture "unusable") and the
// error-code texts.
#include <string>
#include <vector>

#include "ctrldm/ctrldm_support.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/DataManager/DataStore/PdUnusableTable.h"

using namespace ctrldm;

namespace {

// Checks what PdDataZfi answers about drives that cannot be used. The fixture class starts the
// simulated system, then details() builds a fresh PdDataZfi for one drive and gives back the JSON
// object together with the status. member() turns single members of that object into text, so
// numbers, strings and absent members compare in one way. The text lookup by code and reason is
// static and is tested without a controller.
std::string member(json::Object& o, const char* name)
{
    if (o.Find(name) == o.End())
        return "<none>";
    // Numbers shown as their decimal text.
    for (int n = 0; n < 8; ++n)
        if (o[name] == json::UnknownElement(json::Number(n)))
            return std::to_string(n);
    return json::UnknownElement(o[name]).ConvertTo<json::String>().Value();
}

class DriveUnusable : public CtrlDmTest {
protected:
    void SetUp() override
    {
        CtrlDmTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it is checked
        // before the fixture starts.
        if (!HasFatalFailure())
            startFixture("unusable");
    }
    // The object comes back even when the status is nonzero, so a test can see what a failed call
    // left in it.
    json::Object details(U16 pid, int* status)
    {
        PdDataZfi pd(ctrl(), new PdIdZfi(0, pid, pid, 252));
        json::Object o;
        *status = pd.getUnusableDriveDetails(o);
        return o;
    }
};

TEST_F(DriveUnusable, RowsOfTheFixture)
{
    struct Case {
        U16 pid;
        const char* id;
        const char* recoverable;
        const char* inProgress;
        const char* error;
    };
    const Case cases[] = {
        {0, "0", "Yes", "No", "Too many namespaces"},
        {1, "1", "No", "Yes", "Unknown"},
        {2, "-", "-", "-", "<none>"},
    };
    for (const Case& c : cases) {
        int status = -1;
        json::Object o = details(c.pid, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(member(o, "PID"), c.id) << c.pid;
        EXPECT_EQ(member(o, "Recoverable"), c.recoverable) << c.pid;
        EXPECT_EQ(member(o, "Recovery in Progress"), c.inProgress) << c.pid;
        EXPECT_EQ(member(o, "Error Details"), c.error) << c.pid;
    }
}

TEST_F(DriveUnusable, AnUnknownDriveLeavesTheObjectUnchanged)
{
    // Starts at 0 so that the check fails if the call never writes a status.
    int status = 0;
    json::Object o = details(30, &status);
    EXPECT_NE(status, 0);
    EXPECT_TRUE(o.Begin() == o.End());
}

TEST(DriveUnusableText, CodesReasonsAndGaps)
{
    EXPECT_EQ(PdDataZfi::unusableErrorText(0, 0), "No errors");
    EXPECT_EQ(PdDataZfi::unusableErrorText(6, 0), "Preparing for I/O access");
    EXPECT_EQ(PdDataZfi::unusableErrorText(66, 0),
              "The Controller does not support a configuration parameter that this NVMe device has");
    EXPECT_EQ(PdDataZfi::unusableErrorText(81, 0), "No namespace present");
    EXPECT_EQ(PdDataZfi::unusableErrorText(81, 5), "Incompatible LBA data size");
    // For code 81 the reason picks the text; reason 7 gives an empty one, while the unlisted codes
    // below give "Unknown".
    EXPECT_EQ(PdDataZfi::unusableErrorText(81, 7), "");
    for (U8 code : {7, 15, 19, 30, 42, 46, 53, 63, 82, 255})
        EXPECT_EQ(PdDataZfi::unusableErrorText(code, 0), "Unknown") << static_cast<int>(code);
    // Every row has its text in the catalogue.
    for (const PdCodeMessage& r : kPdUnusableErrors)
        EXPECT_NE(PdDataZfi::unusableErrorText(r.code, 0), "") << static_cast<int>(r.code);
}

}  // namespace

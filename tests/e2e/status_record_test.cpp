// The two builders of the "Command Status" record: the status members that the
// processors' documents carry, and the driver's complete status document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CtUtil/CtError/CtError.h"
#include "cli/Ctm/Ctm.h"
#include "libmods/KelUtil/json/elements.h"
#include "libmods/KelUtil/json/stub.h"
#include "libmods/KelUtil/json/writer.h"

namespace {

std::vector<std::string> memberNames(const json::Object& obj)
{
    std::vector<std::string> names;
    for (json::Object::iterator it = obj.Begin(); it != obj.End(); ++it)
        names.push_back(it->name);
    return names;
}

bool memberIs(const json::Object& obj, const std::string& name, const json::UnknownElement& value)
{
    json::Object::iterator it = obj.Find(name);
    return it != obj.End() && it->element == value;
}

const std::string kSafeMode =
    "At least one Controller is in safe mode;only limited operations are supported."
    "To exit safe mode,Correct the problem and reboot your computer.";

TEST(StatusRecord, BuildStatusJsonMembersAndDescriptions)
{
    struct {
        int status;
        std::string message;
        bool safeMode;
        const char* statusText;
        std::string description;
    } cases[] = {
        {0, "", false, "Success", "None"},
        {0, "Done", false, "Success", "Done"},
        {-1, "Failed", false, "Failure", "Failed"},
        {-1, "Failed", true, "Failure", kSafeMode + " Failed"},
        // Safe mode without a message leaves the blank after the safe-mode text.
        {2306, "", true, "Failure", kSafeMode + " "},
    };
    for (const auto& c : cases) {
        json::Object info, target;
        EXPECT_EQ(CtError::getInstance()->buildStatusJson(c.status, c.message, info, target, c.safeMode), 0);
        EXPECT_EQ(memberNames(target), (std::vector<std::string>{"Status Code", "Status", "Description"}));
        EXPECT_TRUE(memberIs(target, "Status Code", json::Number(c.status))) << c.status;
        EXPECT_TRUE(memberIs(target, "Status", json::String(c.statusText))) << c.status;
        EXPECT_TRUE(memberIs(target, "Description", json::String(c.description))) << c.message;
    }

    // The object information is added only when it has a member.
    json::Object info, target;
    info["Slot"] = json::Number(3);
    CtError::getInstance()->buildStatusJson(0, "", info, target, false);
    EXPECT_EQ(memberNames(target),
              (std::vector<std::string>{"Status Code", "Status", "Description", "Object Information"}));
    EXPECT_TRUE(memberIs(target, "Object Information", info));

    // A joined description is cut to 2,047 characters.
    json::Object none, cut;
    CtError::getInstance()->buildStatusJson(-1, std::string(3000, 'x'), none, cut, true);
    json::Object::iterator d = cut.Find("Description");
    ASSERT_NE(d, cut.End());
    const json::String& text = d->element.ConvertTo<json::String>();
    EXPECT_EQ(text.Value().size(), 2047u);
}

// The driver's status document as the text writer prints it.
std::string printed(int status, const std::string& message, U8 displayId, const char* sas, bool safeMode, int* ret)
{
    json::WriterFactory::setWriterType(json::WriterFactory::LegacyWriter);
    testing::internal::CaptureStdout();
    *ret = CmdToolManager::getInstance()->handleOutput(status, message, displayId, const_cast<char*>(sas), safeMode);
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

TEST(StatusRecord, DriverStatusDocument)
{
    gConstructor();
    int ret = 0;
    std::string out = printed(0, "", 255, nullptr, false, &ret);
    EXPECT_EQ(ret, 0);
    EXPECT_EQ(out.find("Controller ="), std::string::npos);
    EXPECT_NE(out.find("CLI Version = " QV_VERSION_TEXT "\nOperating system = "), std::string::npos);
    EXPECT_NE(out.find("\nStatus = Success\nDescription = None\n"), std::string::npos) << out;

    out = printed(-1, "Controller 5 not found", 5, nullptr, false, &ret);
    EXPECT_EQ(ret, -1);
    EXPECT_NE(out.find("\nController = 5\nStatus = Failure\nDescription = Controller 5 not found\n"),
              std::string::npos) << out;

    // Safe mode: the fixed text alone, or the text, one blank and the message.
    const std::string fixed = "At least one controller is in safe mode;only limited operations are supported."
                              "To exit safe mode,Correct the problem and reboot your computer.";
    out = printed(0, "", 255, nullptr, true, &ret);
    EXPECT_NE(out.find("Description = " + fixed + "\n"), std::string::npos) << out;
    out = printed(-1, "Busy", 255, nullptr, true, &ret);
    EXPECT_NE(out.find("Description = " + fixed + " Busy\n"), std::string::npos) << out;

    // A controller addressed by SAS address is named by the address text.
    isSASObjController = true;
    out = printed(-1, "x", 254, "0X50251AB000002A10", false, &ret);
    isSASObjController = false;
    EXPECT_NE(out.find("\nController = 0X50251AB000002A10\n"), std::string::npos) << out;
}

} // namespace

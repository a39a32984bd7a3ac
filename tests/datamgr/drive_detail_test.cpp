// The drive detail report (fixture "drives"): top-level members under both
// name forms, identity, sizes, erase methods, wear, shield time, paths and
// per-unit properties.
#include <string>

#include "ctrldm/ctrldm_support.h"
#include "datamgr/drive_health_support.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/KelUtil/json/writer.h"
#include "libmods/ZorLibAdapter/LibEntry.h"
#include "wire/Opcodes.h"

using namespace ctrldm;
using drivehealth::member;

namespace {

// Checks the detail report of single drives: its member names, values, paths and units, and the
// firmware commands it sends. The helper detail sets the writer type, builds a PdDataZfi for a
// drive id in enclosure 252 and runs PdInfoDetail into the caller's object. The writer type is
// shared by the whole process and decides the member names, so SetUp saves it and TearDown puts it
// back. The command test also swaps the library entry point for a recording one and must restore
// it.
class DriveDetail : public CtrlDmTest {
protected:
    void SetUp() override
    {
        CtrlDmTest::SetUp();
        if (!HasFatalFailure())
            startFixture("drives");
        // Stands outside the condition so that TearDown restores the right writer type even when
        // the base setup failed.
        previous_ = json::WriterFactory::getWriterType();
    }
    void TearDown() override
    {
        json::WriterFactory::setWriterType(previous_);
        CtrlDmTest::TearDown();
    }
    int detail(U16 pid, json::Object& out, bool text = false)
    {
        // Has to come before PdInfoDetail, which names its members by the writer type in force:
        // "Drive Information" for JSON, "Drive /c0/e252/s4" for text.
        json::WriterFactory::setWriterType(text ? json::WriterFactory::LegacyWriter : json::WriterFactory::JSONWriter);
        PdDataZfi pd(ctrl(), new PdIdZfi(0, pid, pid, 252));
        char c0[] = "c0";
        return pd.PdInfoDetail(out, c0, false);
    }
    // Keeps the order of the members, so comparing the result with a list checks order and
    // completeness as well as spelling.
    static std::vector<std::string> names(const json::Object& o)
    {
        std::vector<std::string> v;
        for (auto it = o.Begin(); it != o.End(); ++it)
            v.push_back(it->name);
        return v;
    }
    json::WriterFactory::WriterType previous_ = json::WriterFactory::JSONWriter;
};

TEST_F(DriveDetail, MemberNamesOfBothForms)
{
    json::Object j;
    ASSERT_EQ(detail(0, j), 0);
    const std::vector<std::string> jsonNames = {"Drive Information", "LU/NS Information", "Legacy Message",
                                                "Drive Detailed Information"};
    EXPECT_EQ(names(j), jsonNames);
    json::Object t;
    ASSERT_EQ(detail(0, t, true), 0);
    // Drive 0 is reported in slot 4, so device id and slot are not interchangeable. The LU/NS name
    // ends in a space that is part of the key; a lookup without it finds nothing.
    const std::vector<std::string> textNames = {"Drive /c0/e252/s4", "LU/NS Information for Drive /c0/e252/s4 ",
                                                "Legacy Message", "Drive /c0/e252/s4 - Detailed Information"};
    EXPECT_EQ(names(t), textNames);
    const json::Object& props = t["Drive /c0/e252/s4 - Detailed Information"];
    EXPECT_NE(props.Find("LU/NS 0/- Properties for Drive /c0/e252/s4 "), props.End());
}

TEST_F(DriveDetail, IdentityAndSizes)
{
    struct Case {
        U16 pid;
        const char* name;
        const char* value;
    };
    // Sizes use decimal units and are cut, not rounded: 0x44c64b89 is 1153846153 sectors, which at
    // 520 bytes make 599999999560 bytes, shown as 599.999 GB. The shield time is hexadecimal,
    // 0x1388 being 5000 milliseconds.
    const Case cases[] = {
        {3, "Logical Sector Size", "520B"},
        {0, "Physical Sector Size", "512B"},
        {3, "Raw size", "599.999 GB [0x44c64b89 Sectors]"},
        {2, "Logical Sector Size", "4 KB"},
        {7, "Raw size", "1.0 TB [0x74706db0 Sectors]"},
        {7, "Model", "QVDISK QD72-1000A"},
        {0, "Vendor", "QVDISK  "},
        {0, "Certified", "Yes"},
        {0, "Capable Speed", "12.0Gb/s"},
        {3, "Successful Shield Diagnostics completed on(Milliseconds after boot)", "0x1388"},
        {2, "Supported Erase Types", "Simple, Normal, Thorough, Cryptographic, Reprovision, Reprovision with PSID"},
        {2, "Aue Supported Erase Types", "Thorough, Cryptographic"},
        {2, "Estimated Life Remaining in Percent", "90"},
        {2, "Estimated Life Remaining in Days", "375"},
        {0, "Hard Disk Drive RPM", "10000"},
        {2, "Hard Disk Drive RPM", "<none>"},
        {0, "Drive position", "<none>"},
    };
    for (const Case& c : cases) {
        json::Object o;
        ASSERT_EQ(detail(c.pid, o), 0) << c.pid;
        const json::Object& props = o["Drive Detailed Information"];
        EXPECT_EQ(member(props, c.name), c.value) << c.pid << " " << c.name;
    }
}

TEST_F(DriveDetail, PathsOfADualPortedDrive)
{
    json::Object o;
    ASSERT_EQ(detail(0, o), 0);
    json::Object& props = o["Drive Detailed Information"];
    json::Array& paths = props["Path Information"].ConvertTo<json::Array>();
    // Must stop the test on failure, because the two rows are indexed right after.
    ASSERT_EQ(paths.Size(), 2u);
    const json::Object& first = paths[0];
    const json::Object& second = paths[1];
    EXPECT_EQ(member(first, "DevicePID"), "0");
    EXPECT_EQ(member(first, "Path"), "Primary");
    // Only the primary path carries the device id; the other one shows a dash in its place.
    EXPECT_EQ(member(second, "DevicePID"), "-");
    EXPECT_EQ(member(second, "Path"), "Non-Primary");
    EXPECT_EQ(member(first, "SASAddress").substr(0, 2), "0x");
    EXPECT_EQ(member(props, "Port Number"), "<none>") << "only for OEM 3";
}

TEST_F(DriveDetail, UnitsOfANamespaceDrive)
{
    json::Object o;
    ASSERT_EQ(detail(1, o, true), 0);
    json::Object& props = o["Drive /c0/e252/s1 - Detailed Information"];
    // Namespace units put the number after the slash, as in "-/1", while the unit of drive 0 above
    // is "0/-". Both namespaces need a member of their own.
    for (const char* label : {"LU/NS -/1 Properties for Drive /c0/e252/s1 ", "LU/NS -/2 Properties for Drive /c0/e252/s1 "}) {
        auto it = props.Find(label);
        // Ends the test if the label is absent, since the end iterator must not be dereferenced
        // below.
        ASSERT_NE(it, props.End()) << label;
        const json::Object& unit = it->element;
        EXPECT_EQ(member(unit, "Logical Sector Size"), "512B") << label;
        EXPECT_NE(member(unit, "Raw size").find(" Sectors]"), std::string::npos) << label;
    }
    json::Array& units = o["LU/NS Information for Drive /c0/e252/s1 "].ConvertTo<json::Array>();
    EXPECT_EQ(units.Size(), 2u);
    EXPECT_NE(member(props, "Inquiry Data"), "<none>");
}

namespace {
// Held at namespace scope because the library entry is a plain function pointer and cannot carry
// state of its own.
std::vector<U32> gOpcodes;
// Notes the opcode of a packet and then passes the packet on unchanged, so the report still gets
// real answers from the simulator.
U32 recordingEntry(ZL8_LIB_CMD_PARAM_T* packet)
{
    if (packet->numDataBufElements > 0) {
        const ZL8_DATA_BUF_T* frame = zlPacketDataBuf(packet, 0);
        // Packets without a first buffer, or with one too short for a pass-through frame, are
        // forwarded but not recorded; reading an opcode from them would run past the buffer.
        if (frame->address != 0 && frame->length >= sizeof(ZL8_DCMD_PASSTHRU_T))
            gOpcodes.push_back(reinterpret_cast<const ZL8_DCMD_PASSTHRU_T*>(static_cast<uintptr_t>(frame->address))->opCode);
    }
    return ProcessLibCommand8(packet);
}
}  // namespace

TEST_F(DriveDetail, AReportOverCachedRecordsSendsOnlyItsOwnFirmwareCommands)
{
    json::WriterFactory::setWriterType(json::WriterFactory::JSONWriter);
    PdDataZfi pd(ctrl(), new PdIdZfi(0, 2, 2, 252));
    json::Object row;
    // Fills the cached records before the recorder is installed, so the commands of this first
    // read do not appear in the list.
    ASSERT_EQ(pd.PdInfo(row), 0);
    zlSetLibEntry(&recordingEntry);
    gOpcodes.clear();
    json::Object o;
    char c0[] = "c0";
    EXPECT_EQ(pd.PdInfoDetail(o, c0, false), 0);
    // Restored before the lists are compared. The check above it is non-fatal, so this line is
    // reached even if the report fails.
    zlSetLibEntry(&ProcessLibCommand8);
    // The allowed operations and the erase methods, read on every report,
    // and the controller properties for the host-security check, read once.
    const std::vector<U32> want = {ZR8_OPC_PD_ALLOWED_OPS, ZR8_OPC_PD_SECURE_ERASE_INFO, ZR8_OPC_CTRL_PROPS};
    EXPECT_EQ(gOpcodes, want);
    gOpcodes.clear();
    zlSetLibEntry(&recordingEntry);
    json::Object again;
    EXPECT_EQ(pd.PdInfoDetail(again, c0, false), 0);
    zlSetLibEntry(&ProcessLibCommand8);
    // The same pd object is used again, and the controller properties are missing from this list
    // because the first report already read them. The comparison covers order as well as content.
    const std::vector<U32> second = {ZR8_OPC_PD_ALLOWED_OPS, ZR8_OPC_PD_SECURE_ERASE_INFO};
    EXPECT_EQ(gOpcodes, second);
}

// An id that matches no drive must give an error and leave the output untouched, so a caller never
// prints a half-filled section.
TEST_F(DriveDetail, AnUnknownDriveAddsNothing)
{
    json::Object o;
    EXPECT_NE(detail(40, o), 0);
    EXPECT_TRUE(o.Empty());
}

}  // namespace

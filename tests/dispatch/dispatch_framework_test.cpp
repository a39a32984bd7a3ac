// The processor registry, the framework helpers and the row builders of the
// shared output.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "libmods/KelError/ResponseHandler.h"
#include "libmods/KelUtil/json/elements.h"

namespace {

// The members of an object as "name=value" joined by ';', numbers marked
// with '#' when they carry the hexadecimal display flag.
std::string dump(const json::Object& o)
{
    std::string s;
    for (json::Object::iterator it = o.Begin(); it != o.End(); ++it) {
        // Each member gets a visitor of its own, so the text of one member cannot carry over into
        // the next.
        json::UnknownElement::const_toStringVisitor v;
        it->element.Accept(v);
        // The separator goes in front of each member but the first. Every member adds at least its
        // '=', so s is empty only before the first one, and an object without members gives "".
        if (!s.empty())
            s += ';';
        s += it->name + "=" + v.str;
    }
    return s;
}

class AcceptsRaidOnly : public CommandProcessor {
public:
    explicit AcceptsRaidOnly(U16) {}
    int process(CpController*, ParsedObject*) override { return 0; }
    static AcceptsRaidOnly* create(U16 type)
    {
        // The list is a function-local static, so one list is built at the first call and shared
        // by all later ones, whatever type they ask for.
        static ArrayList<U16> supportedCtlTypeList(2);
        return createForTypes<AcceptsRaidOnly>(supportedCtlTypeList, {17}, type);
    }
};

// The free function whose address the tests hand to registerCreateMethod. It passes the type on
// unchanged, so the decision stays in AcceptsRaidOnly::create.
CommandProcessor* createRaidOnly(U16 type)
{
    return AcceptsRaidOnly::create(type);
}

TEST(ProcessorRegistry, EveryClassOnceInItsSlot)
{
    // Called twice on purpose: the counts of exactly 1 below hold only if a second initialisation
    // adds nothing.
    initCmdSubPro();
    initCmdSubPro();
    CpFactory* f = CpFactory::getInstance();
    // The 70 distinct ids that must have a processor. A new processor needs its id here and the
    // total below raised with it.
    const U16 ids[] = {64, 66, 15, 14, 46, 26, 3, 30, 9, 52, 7, 28, 69, 67, 79, 12, 10, 8, 11, 45, 41, 49, 70, 78,
                       58, 65, 57, 68, 71, 73, 72, 74, 75, 62, 87, 83, 86, 81, 6, 25, 4, 35, 36, 37, 38, 33, 42, 34,
                       5, 54, 76, 31, 20, 21, 22, 23, 19, 16, 24, 43, 50, 32, 77, 80, 82, 84, 85, 18, 17, 48};
    unsigned filled = 0;
    for (U16 id : ids)
        EXPECT_EQ(f->getCount(id), 1u) << id;
    // Walks every slot, which catches a class registered under an id that the list above does not
    // name. The total is taken before the next test adds to slots 200 and 201 of the same factory.
    for (U16 id = 0; id < MAX_FIRST_OPTION_TOKENS; ++id)
        filled += f->getCount(id) > 0 ? 1 : 0;
    EXPECT_EQ(filled, 70u);
    // The answer is the reverse of the name.
    EXPECT_FALSE(f->isRegistered(15));
    // With the answer reversed, an id without a processor gives true: 53 and 0, and also 300,
    // which lies past the slots. Callers that rely on this sense would break if it were turned
    // round; hasProcessor gives the direct answer.
    EXPECT_TRUE(f->isRegistered(53));
    EXPECT_TRUE(f->isRegistered(0));
    EXPECT_TRUE(f->isRegistered(300));
    // The query by its meaning.
    EXPECT_TRUE(f->hasProcessor(15));
    EXPECT_TRUE(f->hasProcessor(3));
    EXPECT_FALSE(f->hasProcessor(53));
    EXPECT_FALSE(f->hasProcessor(0));
    EXPECT_FALSE(f->hasProcessor(300));
    // The version processor serves every controller type.
    for (U16 type : {0, 17, 18}) {
        // create hands over a new object, and the caller has to delete it.
        CommandProcessor* cp = f->create(64, type);
        EXPECT_NE(cp, nullptr) << type;
        delete cp;
    }
    EXPECT_EQ(f->create(53, 17), nullptr);
}

TEST(ProcessorRegistry, ChoiceByControllerTypeAndSlotLimits)
{
    CpFactory* f = CpFactory::getInstance();
    // Slot 200 holds one creator. It is found for both types, so the null for type 18 comes from
    // the creator declining the type and not from an empty slot.
    f->registerCreateMethod(200, &createRaidOnly);
    EXPECT_EQ(f->create(200, 18), nullptr);
    CommandProcessor* cp = f->create(200, 17);
    EXPECT_NE(dynamic_cast<AcceptsRaidOnly*>(cp), nullptr);
    delete cp;

    // A slot keeps at most 20 creators and drops the rest without failing. The same function
    // counts again each time, so 25 registrations leave 20.
    for (int i = 0; i < 25; ++i)
        f->registerCreateMethod(201, &createRaidOnly);
    EXPECT_EQ(f->getCount(201), 20u);
    // The creator would accept type 17, so a null here shows that id 255 takes no registration at
    // all.
    f->registerCreateMethod(255, &createRaidOnly);
    EXPECT_EQ(f->create(255, 17), nullptr);
}

TEST(ProcessorFramework, HexadecimalText)
{
    struct {
        const char* text;
        // Leading blanks and a 0x or 0X prefix are skipped, but a tab is not, so "\t1" gives 0.
        // Reading stops at the first character that is no hex digit: "12G4" gives 0x12 = 18. The
        // last text has 17 digits, too many for 64 bits, and yields all ones instead of wrapping.
        U64 value;
    } cases[] = {{"  0x1F", 31}, {"ff", 255}, {"12G4", 18}, {"0x", 0}, {"", 0}, {"\t1", 0},
                 {"0XFFFFFFFFFFFFFFFF", ~0ULL}, {"1ffffffffffffffff", ~0ULL}};
    for (const auto& c : cases)
        EXPECT_EQ(atoh(c.text), c.value) << c.text;
    EXPECT_EQ(atoh(nullptr), 0u);
}

TEST(StatusRows, PropertyDriveAndVirtualDriveRows)
{
    CLIHelper h;
    json::Object row;
    // A success row leaves out the error type, the drive position and the process id even though
    // all three are passed in.
    h.formOpStat(0, "Prop A", "done", row, "Firmware", "252:3", 10);
    EXPECT_EQ(dump(row), "Prop=Prop A;Description=done");
    row.Clear();
    // An empty error type prints as "-", while an empty position and CLI_NO_PID drop their members
    // altogether.
    h.formOpStat(0x0C, "Prop A", "bad", row, "", "", CLI_NO_PID);
    EXPECT_EQ(dump(row), "Prop=Prop A;Status=Failed;ErrType=-;ErrCd=0xC;ErrMsg=bad");
    row.Clear();
    // With a position and a process id given, both appear ahead of the status. The code -1 is
    // shown as one byte, 0xFF.
    h.formOpStat(-1, "Prop A", "bad", row, "CLI", "252:3", 10);
    EXPECT_EQ(dump(row), "Prop=Prop A;EID:Slt=252:3;PID=10;Status=Failed;ErrType=CLI;ErrCd=0xFF;ErrMsg=bad");

    // The reset is static, yet it empties what h.arrStat shows: the rows are shared, so leftovers
    // from earlier calls would spoil the count below.
    CLIHelper::resetSharedOutput();
    char pos[] = "252";
    char msg[] = "-";
    h.buildDrvCmdStatus(pos, CLI_NO_PID, msg, "", 0);
    // An ASSERT, because the next line reads element 0 and must not run on an empty array.
    ASSERT_EQ(h.arrStat.Size(), 1u);
    EXPECT_EQ(dump(h.arrStat[0]), "EID=252;Status=Success;ErrType=-;ErrCd=-;ErrMsg=-");
    CLIHelper::resetSharedOutput();
    EXPECT_TRUE(h.arrStat.Empty());

    row.Clear();
    // On success the message passed in is replaced by "-", and the empty operation name becomes
    // "-" too.
    h.crtDtldStatusForLdOp(3, "", 0, "ignored", row, "");
    EXPECT_EQ(dump(row), "VD=3;Operation=-;Status=Success;ErrType=-;ErrCd=-;ErrMsg=-");
}

TEST(StatusRows, MessageIdFallbackWithoutKeptError)
{
    CLIHelper h;
    std::string msg, type;
    // The kept error has to be cleared first, or a text from an earlier response could take the
    // place of the fallback. Code 2306 then has a text and type of its own; 0x10000003 has neither
    // and gives "-" with an empty message.
    ResponseHandler::clearZl8ResponseData();
    h.getfwerrordescription(2306, msg, type);
    EXPECT_EQ(type, "CLI");
    EXPECT_EQ(msg, "Un-supported command.");
    h.getfwerrordescription(0x10000003, msg, type);
    EXPECT_EQ(type, "-");
    EXPECT_EQ(msg, "");
}

// A failure row into a named array: an answer without text takes the
// fallback (and its type where it names one); an answer with text keeps it.
TEST(StatusRows, FailureRowsIntoAnArrayWithAFallback)
{
    CLIHelper h;
    CLIHelper::resetSharedOutput();
    ResponseHandler::clearZl8ResponseData();
    json::Array target;
    EXPECT_EQ(h.addFailureRow(target, 0x10000003, "Prop A", {"No drive", "CLI"}), "No drive");
    EXPECT_EQ(h.addFailureRow(target, 0x10000003, "Prop A", {"No drive", ""}), "No drive");
    EXPECT_EQ(h.addFailureRow(target, 0x10000003, "Prop A"), "");
    EXPECT_EQ(h.addFailureRow(target, 2306, "Prop A", {"No drive", "-"}), "Un-supported command.");
    // The rows went into target alone; the shared array that other commands print must stay
    // untouched.
    EXPECT_TRUE(h.arrStat.Empty());
    ASSERT_EQ(target.Size(), 4u);
    EXPECT_EQ(dump(target[0]), "Prop=Prop A;Status=Failed;ErrType=CLI;ErrCd=0x10000003;ErrMsg=No drive");
    EXPECT_EQ(dump(target[1]), "Prop=Prop A;Status=Failed;ErrType=-;ErrCd=0x10000003;ErrMsg=No drive");
    EXPECT_EQ(dump(target[2]), "Prop=Prop A;Status=Failed;ErrType=-;ErrCd=0x10000003;ErrMsg=");
    // Code 2306 is 0x902. It brings its own text and type, so neither "No drive" nor the "-" of
    // the fallback shows up.
    EXPECT_EQ(dump(target[3]), "Prop=Prop A;Status=Failed;ErrType=CLI;ErrCd=0x902;ErrMsg=Un-supported command.");
}

TEST(StatusRows, CharacterClassesAndTrims)
{
    CLIHelper h;
    // The last argument picks the character class: 1 refuses a blank and 2 allows it. An empty
    // text passes.
    EXPECT_FALSE(h.isValidCharArrayRange("a b", 32, 1));
    EXPECT_TRUE(h.isValidCharArrayRange("a b", 32, 2));
    EXPECT_TRUE(h.isValidCharArrayRange("", 32, 1));
    // Only the first 16 characters are looked at. The blank is at index 16, just past them, so
    // class 1 still accepts the text.
    EXPECT_TRUE(h.isValidCharArrayRange("abcdefghijklmnop qrs", 16, 1));
    for (U8 cls : {0, 1, 2})
        EXPECT_FALSE(h.isValidCharArrayRange("caf\xE9", 32, cls)) << int(cls);
    // Trimming covers text with blanks at both ends, blanks alone and no text at all. A null
    // pointer comes back as null.
    char a[] = "  ab  ", b[] = "   ", c[] = "";
    EXPECT_STREQ(CLIHelper::trim(a), "ab");
    EXPECT_STREQ(CLIHelper::trim(b), "");
    EXPECT_STREQ(CLIHelper::trim(c), "");
    EXPECT_EQ(CLIHelper::trim(nullptr), nullptr);
    ArrayList<U16> ids(4);
    ids.add(5);
    ids.add(2);
    ids.add(9);
    ids.sort(sortU16ListFunc);
    EXPECT_EQ(ids.get(0), 2);
    EXPECT_EQ(ids.get(2), 9);
}

TEST(StatusRows, PhyLinkAndLaneRows)
{
    CLIHelper h;
    json::Object row;
    // The value 255 is worded differently by each builder in this test: "PALL" for the link here
    // and for the phy of the failed row, "-" for the port in formPhySetOpStat, and plain 255 in
    // formPhyShowOpStat.
    h.formLinkStateOpStat(0, 255, 4, "Enabled", "", row, "");
    EXPECT_EQ(dump(row), "PhyNum=4;LinkNum=PALL;Status=Success;State=Enabled;ErrType=-;ErrCd=-;ErrMsg=-");
    row.Clear();
    h.formPhyStateOpStat(-1, 255, "Off", "m", row, "CLI");
    EXPECT_EQ(dump(row), "PhyNum=PALL;Status=Failed;State=Off;ErrType=CLI;ErrCd=0xFF;ErrMsg=m");
    row.Clear();
    h.formPhyStateOpStat(0, 255, "Off", "", row, "");
    // For the same 255 the success row starts with PortNum, where the failed row above starts with
    // PhyNum.
    EXPECT_EQ(row.Begin()->name, "PortNum");
    row.Clear();
    h.formPhySetOpStat(0, 255, 3, "On", "", row, "");
    EXPECT_EQ(dump(row), "PhyNum=3;PortNum=-;Status=Success;State=On;ErrType=-;ErrCd=-;ErrMsg=-");
    row.Clear();
    // The two show builders write "Succeeded" where the others write "Success". The words are part
    // of the output, so they cannot be unified without changing it.
    h.formPhyShowOpStat(0, 255, "info", row, "");
    EXPECT_EQ(dump(row), "PhyNum=255;Status=Succeeded;ErrType=-;ErrCd=-;ErrMsg=-");
    row.Clear();
    h.formPCIePhySpeedShowOpStat(0, 2, "16G", "", row, "");
    EXPECT_EQ(dump(row), "LinkNum=2;Status=Succeeded;Speed=16G;ErrType=-;ErrCd=-;ErrMsg=-");
}

TEST(StatusRows, SnapdumpPersonalityComparisonEnclosureRows)
{
    CLIHelper h;
    json::Object o;
    // The last argument chooses the unit in the member name: true means milliseconds after boot
    // and leaves out the trigger type, false means local time and adds it. Trigger 0 reads
    // "Unknown".
    h.formSnapdumpInfoOpStat("123", 4096, 1, 5, o, true);
    EXPECT_EQ(dump(o), "ID=1;Size(Bytes)=4096;Timestamp(Milliseconds after boot)=123");
    o.Clear();
    h.formSnapdumpInfoOpStat("2026/01/01 00:00:00", 1, 2, 0, o, false);
    EXPECT_EQ(dump(o), "ID=2;Size(Bytes)=1;Timestamp(Localtime yyyy/mm/dd hh:mm:sec)=2026/01/01 00:00:00;Trigger Type=Unknown");
    o.Clear();
    h.formSnapdumpOpStat(1, 0, "ok", o, "");
    EXPECT_EQ(dump(o), "ID=1;Status=Success;ErrType=-;ErrCd=-;Msg=ok");
    o.Clear();
    // All 32 bits of the code are printed here, unlike the 0xFF that the phy rows show for -1.
    h.formSnapdumpOpStat(1, 0xFFFFFFFFu, "bad", o, "");
    EXPECT_EQ(dump(o), "ID=1;Status=Failed;ErrType=-;ErrCd=0xFFFFFFFF;Msg=bad");
    o.Clear();
    h.enclDetailedErrStatus(252, 0, "x", o, "");
    EXPECT_EQ(dump(o), "EID=252;Status=Success;ErrType=-;ErrCd=-;ErrMsg=-");
    // No Clear comes before this call: the members of the enclosure row must be gone afterwards,
    // so the builder empties the object itself.
    h.formCompareOpStat(true, o, "Rate", 0, 30, "", "", true);
    EXPECT_EQ(dump(o), "Ctrl Prop=Rate;Current Value=0 %;Default Value=30 %");
    // The value is printed as a signed 32-bit number, so 4294967295 reads -1. The last argument
    // adds the percent sign.
    h.formCompareOpStat(true, o, "Count", 4294967295u, 30, "", "", false);
    EXPECT_EQ(dump(o), "Ctrl Prop=Count;Current Value=-1;Default Value=30");
    o.Clear();
    h.formPersonalityInfoOpStat(2, "RAID", false, false, false, false, o);
    EXPECT_EQ(dump(o), "ID=2;Name=RAID;IsCurrent=No;IsRequested=No;IsMutable=No;IsMutableWithForce=No");
}

TEST(StatusRows, DiagnosticBufferObjects)
{
    CLIHelper h;
    json::Object o;
    ZL8_HOST_DIAG_BUFFER_TRIGGER_DATA data;
    std::memset(&data, 0, sizeof(data));
    data.faultCode = 0x1234;
    h.formDiagBufferQueryObj(o, 16, 0, 1, 65535, 0, data);
    EXPECT_EQ(dump(o), "BufferType=Driver;Status=Unknown;TriggerType=DiagnosticFault;BufferSize=65535 KiB;TriggerData=0x1234");
    // The same storage read as SCSI sense data: byte 0 is the type, 1 the flags, 4 the ASCQ, 5 the
    // ASC and 6 the sense key.
    U8 raw[16] = {0x11, 0x01, 0, 0, 0x02, 0x29, 0x06};
    std::memcpy(&data, raw, sizeof(raw));
    // o still holds the first buffer, and the result must show the second one alone.
    h.formDiagBufferQueryObj(o, 4, 2, 2, 0, 1, data);
    EXPECT_EQ(dump(o), "BufferType=Unknown;Status=Resumed;TriggerType=Element;BufferSize=0 KiB;"
                       "TriggerData=SCSISenseInfo: Type=0x11 Flags=0x1 ASCQ=0x2 ASC=0x29 SenseKey=0x6");
    o.Clear();
    // The value 0xFF means any and reads "All"; other values print in decimal, so 0x29 gives 41.
    // In the next row 0xFFFF does the same for IOCStatus, but IOCLogInfo has no such value and
    // prints 4294967295.
    h.formDiagScsiObj(o, 0, 3, 0xFF, 0x29, 0xFF);
    EXPECT_EQ(dump(o), "Index=0;Flags=FWReleased;SenseKey=All;ASC=41;ASCQ=All");
    o.Clear();
    h.formDiagMpiObj(o, 1, 2, 0xFFFFFFFFu, 0xFFFF);
    EXPECT_EQ(dump(o), "Index=1;Flags=TraceReleased;IOCLogInfo=4294967295;IOCStatus=All");
    o.Clear();
    h.formDiagEventObj(o, 2, 4, 7);
    EXPECT_EQ(dump(o), "Index=2;Flags=NotReleased;Event=7");
}

TEST(StatusRows, ControllerFunctionAndProfileRows)
{
    CLIHelper h;
    // pop works as a mask over cur: a field of cur is shown only where the same field of pop is
    // not zero. FuncID and the bus, device and function numbers appear even with an empty mask,
    // while the segment reads "----".
    ZR8_CTRL_FUNC_INFO cur, pop;
    std::memset(&cur, 0, sizeof(cur));
    std::memset(&pop, 0, sizeof(pop));
    cur.ref.zrCtrlFuncRef.ctrlFuncId = 1;
    cur.pciSegment = 1;
    cur.bdf.setBus(0x3B);
    cur.bdf.setFunction(1);
    cur.ctrlFuncType = 2;
    // Fills the name to its last byte with no terminator, so the builder has to stop at the
    // field's 32 characters.
    std::memset(cur.name, 'N', sizeof(cur.name));
    json::Object o;
    h.formFuncInfoOpStat(o, &cur, &pop);
    EXPECT_EQ(dump(o), "FuncID=1;PCI-Info=----:3b:00:1;State=-;Supervisor=-;IsCurrent=-;FuncType=-;Name=-;SerialNo=-");
    pop.pciSegment = 1;
    pop.ctrlFuncType = 1;
    // One nonzero byte at the start is enough to mark the whole name as present.
    pop.name[0] = 1;
    o.Clear();
    h.formFuncInfoOpStat(o, &cur, &pop);
    EXPECT_EQ(dump(o), "FuncID=1;PCI-Info=0001:3b:00:1;State=-;Supervisor=-;IsCurrent=-;FuncType=NVMe;Name=" +
                           std::string(32, 'N') + ";SerialNo=-");

    o.Clear();
    // Function id 255 leaves the FuncID member out here, while formLDFuncMapOpStat below prints it
    // as "-".
    h.formFuncStat(255, 0, "k", "m", o, "");
    EXPECT_EQ(dump(o), "Prop=k;Status=Success;Description=m");
    o.Clear();
    h.formFuncMapStat(0, "VD Map", "m", o, "", "", 65535);
    EXPECT_EQ(dump(o), "Prop=VD Map;VD=65535;Status=Failed;ErrType=-;ErrCd=0x0;ErrMsg=m");
    o.Clear();
    h.formLDFuncMapOpStat(o, 255, true, 4, "Optl", false);
    EXPECT_EQ(dump(o), "FuncID=-;FuncState=Enabled;VD-ID=4;State=Optl;Mapped=-");
    o.Clear();
    h.formProfInfoOpStat(1, true, false, true, false, 2, 3, 1, 2, 64, 0, o);
    // The blank at the end belongs to the member name, and a lookup without it would miss.
    EXPECT_EQ(o.Begin()->name, "ProfileID ");
    EXPECT_NE(dump(o).find("FuncType=None"), std::string::npos);

    int key = 0;
    // The key size is in bytes: 1024 bits give 128, and 521 bits round up to 66.
    EXPECT_STREQ(CLIHelper::getEncAlgorithmName(3, &key), "RSA1024");
    EXPECT_EQ(key, 128);
    EXPECT_STREQ(CLIHelper::getEncAlgorithmName(9, &key), "ECDSA_P521");
    EXPECT_EQ(key, 66);
    EXPECT_STREQ(CLIHelper::getEncAlgorithmName(10, &key), "LMS_HSS");
    // key is not reset between the calls, so 66 is also what the P521 call left in it.
    EXPECT_EQ(key, 66);
    EXPECT_STREQ(CLIHelper::getEncAlgorithmName(200, &key), "-");
}

} // namespace

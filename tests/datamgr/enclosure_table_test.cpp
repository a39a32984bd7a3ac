// The enclosure table, slot map rows, enclosure properties and the
// enclosure clock against fixture "enclosures" (multipath pair 1/2,
// backplane 252 with OEM box and bay ids and a connector of type 3,
// enclosure 30 of subtype 22 in state code 4, virtual enclosure 31 of
// subtype 23, enclosure 40 of type 0).
#include <cstring>

#include "datamgr/encl_support.h"
#include "wire/Opcodes.h"

using namespace encltest;

namespace {

// Compares the enclosure table, slot rows, properties and clock command with exact JSON texts and
// with the commands that EnclTest records. Most checks begin with record(), which lists the
// enclosures and copies out one record; that copy is then handed to the drive manager, sometimes
// altered first to reach another case. properties() goes a step further and unpacks the object
// built for one enclosure. Tests that need a different system stop the running one, edit the
// fixture's JSON and start again before they first ask the manager.
class EnclosureTable : public EnclTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first because it installs the command recorder, which is then in
        // place when the fixture starts.
        EnclTest::SetUp();
        if (!HasFatalFailure())
            startFixture("enclosures");
    }
    // The listed record of enclosure id (from a fresh enclosure list).
    CLI_ENCL_INFO record(U16 id)
    {
        ArrayList<CLI_ENCL_INFO*> list(4);
        EXPECT_EQ(drives()->getAllEnclosureList(&list), 0);
        CLI_ENCL_INFO out;
        for (U16 i = 0; i < list.getCount(); ++i) {
            // The match is copied before its list entry is deleted. The caller of
            // getAllEnclosureList owns the entries, so the loop runs to the end instead of
            // stopping at the match.
            if (list[i]->deviceId == id)
                out = *list[i];
            delete list[i];
        }
        return out;
    }
    json::Object properties(U16 id)
    {
        CLI_ENCL_INFO r = record(id);
        json::Object o;
        EXPECT_EQ(drives()->getEnclObjData(&r, o), 0);
        char key[48];
        // The member name contains the controller and enclosure ids, so 252 gives a key ending in
        // "/e252 Properties". With an 11-character int and a 5-digit id the key is 41 characters
        // long, which fits the buffer.
        std::snprintf(key, sizeof key, "Enclosure /c%d/e%u Properties", drives()->getQuellonCtrlId(), id);
        return json::UnknownElement(o[key]).ConvertTo<json::Object>();
    }
    static json::Object member(json::Object& o, const char* name)
    {
        return json::UnknownElement(o[name]).ConvertTo<json::Object>();
    }
};

TEST_F(EnclosureTable, RowsOfEveryListedEnclosure)
{
    json::Object out;
    EXPECT_EQ(drives()->readBasicEnclInfo(out), 0);
    json::Array rows = json::UnknownElement(out["Enclosure List"]).ConvertTo<json::Array>();
    std::vector<std::string> got;
    for (json::Array::iterator it = rows.Begin(); it != rows.End(); ++it)
        got.push_back(text(it->ConvertTo<json::Object>()));
    // Enclosure 1 has no row of its own and shows up only as the Partner-EID of 2. Enclosure 30,
    // in state code 4, has no State member at all, which differs from a "-".
    const std::vector<std::string> expected = {
        "{\"EID\":2,\"State\":\"OK\",\"DeviceType\":\"Enclosure\",\"Slots\":8,\"PD\":4,\"Partner-EID\":\"1\","
        "\"Multipath\":\"Yes\",\"PS\":2,\"Fans\":2,\"TSs\":2,\"Alms\":1,\"SIM\":1,\"ProdID\":\"QRX BP8-2P      \"}",
        // 252's SES device reports a power supply in AC FAIL: faulty, its
        // counts read from the SES page.
        "{\"EID\":252,\"State\":\"Faulty\",\"DeviceType\":\"Enclosure\",\"Slots\":240,\"PD\":\"-\","
        "\"Partner-EID\":\"-\",\"Multipath\":\"No\",\"PS\":2,\"Fans\":2,\"TSs\":2,\"Alms\":0,\"SIM\":1,"
        "\"ProdID\":\"QRX BP4         \"}",
        "{\"EID\":30,\"DeviceType\":\"Enclosure\",\"Slots\":4,\"PD\":0,\"Partner-EID\":\"-\",\"Multipath\":\"No\","
        "\"PS\":0,\"Fans\":0,\"TSs\":1,\"Alms\":0,\"SIM\":0,\"ProdID\":\"NA\"}",
        "{\"EID\":31,\"State\":\"OK\",\"DeviceType\":\"Enclosure\",\"Slots\":2,\"PD\":0,\"Partner-EID\":\"-\","
        "\"Multipath\":\"No\",\"PS\":0,\"Fans\":0,\"TSs\":1,\"Alms\":0,\"SIM\":0,\"ProdID\":\"-\"}",
        "{\"EID\":40,\"State\":\"OK\",\"DeviceType\":\"Unknown\",\"Slots\":2,\"PD\":0,\"Partner-EID\":\"-\","
        "\"Multipath\":\"No\",\"PS\":0,\"Fans\":0,\"TSs\":1,\"Alms\":0,\"SIM\":0,\"ProdID\":\"NA\"}",
    };
    EXPECT_EQ(got, expected);
    // Position 1 is just behind the opening brace, so the count has to be the first member of the
    // object.
    EXPECT_EQ(text(out).find("\"Enclosures\":5"), 1u);
    // The enclosure records once; an INQUIRY for each listed enclosure
    // whose SES device answers (2 and 252), none for type 0; no enclosure
    // became a drive.
    EXPECT_EQ(opcodeCount(ZR8_OPC_ENCL_INFO), 1);
    EXPECT_EQ(scsiOf(0x12).size(), 2u);
}

TEST_F(EnclosureTable, AFaultyEnclosureShowsTheSesCounts)
{
    // SetUp has already started the unaltered fixture, so that system is stopped before the edited
    // one takes its place.
    stop();
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("enclosures", &s));
    // Index 2 in the controller's enclosure list is backplane 252, the one read back below.
    s["controllers"][0]["enclosures"][2]["state"] = "faulty";
    start(s);
    CLI_ENCL_INFO r = record(252);
    json::Array rows;
    ASSERT_EQ(drives()->getEnclArrData(&r, rows, "-"), 0);
    EXPECT_EQ(text(rows[0].ConvertTo<json::Object>()),
              "{\"EID\":252,\"State\":\"Faulty\",\"DeviceType\":\"Enclosure\",\"Slots\":240,\"PD\":\"-\","
              "\"Partner-EID\":\"-\",\"Multipath\":\"No\",\"PS\":2,\"Fans\":2,\"TSs\":2,\"Alms\":0,\"SIM\":1,"
              "\"ProdID\":\"QRX BP4         \"}");
}

TEST_F(EnclosureTable, AnEnclosureWhoseDeviceIsUnknownGetsAFailedRow)
{
    CLI_ENCL_INFO r = record(252);
    // Only the id changes; the other fields still describe 252, so the id is the one thing that
    // can make this call fail.
    r.deviceId = 77;
    json::Array rows;
    // The answer is the status the row shows.
    EXPECT_EQ(drives()->getEnclArrData(&r, rows, "-"), -1);
    // The failure is reported through arrStat and not through the table: the caller's rows stay
    // empty, and the single status entry carries the id, the code and the message.
    EXPECT_TRUE(rows.Empty());
    ASSERT_EQ(drives()->arrStat.Size(), 1u);
    EXPECT_EQ(text(drives()->arrStat[0].ConvertTo<json::Object>()),
              "{\"EID\":77,\"Status\":\"Failed\",\"ErrType\":\"CLI\",\"ErrCd\":-1,"
              "\"ErrMsg\":\"Failed to get Physical PD information.\"}");
}

TEST_F(EnclosureTable, SlotMapRows)
{
    ASSERT_EQ(drives()->getEnclosureInfo(), 0);
    CLI_ENCL_INFO r = record(252);
    json::Array slots;
    EXPECT_EQ(drives()->getEnclSlotMapIDs(252, &r, slots), 0);
    // The slot map gives four rows, although the table row of the same enclosure shows the 240
    // slots counted from its SES page.
    EXPECT_EQ(text(slots),
              "[{\"EID\":252,\"SID\":0,\"SlotStatus\":\"Good\",\"PID\":\"4\"},"
              "{\"EID\":252,\"SID\":1,\"SlotStatus\":\"Good\",\"PID\":\"5\"},"
              "{\"EID\":252,\"SID\":2,\"SlotStatus\":\"-\",\"PID\":\"-\"},"
              "{\"EID\":252,\"SID\":3,\"SlotStatus\":\"-\",\"PID\":\"-\"}]");
    r.enclState = 3;  // needs attention: a slot of status 0 is faulty
    json::Array attention;
    EXPECT_EQ(drives()->getEnclSlotMapIDs(252, &r, attention), 0);
    // Slot 2 read "-" above and reads "Faulty" now, with the same slot map: the text depends on
    // the state in the record passed in. Its PID stays "-".
    EXPECT_NE(text(attention).find("{\"EID\":252,\"SID\":2,\"SlotStatus\":\"Faulty\",\"PID\":\"-\"}"),
              std::string::npos);
    json::Array none;
    // The first argument selects the rows, not the record, which still describes 252. An id
    // without slots is no error: the answer is 0 and the array stays empty.
    EXPECT_EQ(drives()->getEnclSlotMapIDs(999, &r, none), 0);
    EXPECT_TRUE(none.Empty());
}

TEST_F(EnclosureTable, PropertiesOfABackplaneWithOemIdsAndASerialNumber)
{
    json::Object p = properties(252);
    json::Object info = member(p, "Information");
    std::string t = text(info);
    // One long fragment also fixes the order of these members. It stops after "QES", so the rest
    // of the serial number is left open.
    EXPECT_NE(t.find("\"Logical ID\":\"0x5025156000000092\",\"Type\":\"SAS Expander\",\"Location\":\"Internal\","
                     "\"Position\":0,\"Box\":7,\"Bay Id\":7,\"Enclosure Serial Number\":\"QES"),
              std::string::npos)
        << t;
    EXPECT_EQ(t.find("SubType"), std::string::npos) << "subtype 1 has none";
    EXPECT_EQ(t.find("Port Number"), std::string::npos) << "only for OEM code 3";
    json::Object inq = member(p, "Inquiry Data");
    EXPECT_NE(text(inq).find("\"Vendor Id\":\"QUORVEX \",\"Product Id\":\"QRX BP4         \""), std::string::npos);
    EXPECT_NE(text(inq).find("\"Hex Data\":\"0d 00 06 02 f3 "), std::string::npos) << text(inq);
    EXPECT_NE(text(p).find("\"EnclSasAddress\":[{\"SAS address\":\"0x"), std::string::npos);
    // Type 3 has no name of its own and takes the hexadecimal fallback that the connector type
    // test below covers.
    EXPECT_NE(text(p).find("\"Connector Information\":[{\"ConnId\":1,\"Name\":\"C1\",\"Location\":\"Internal\","
                           "\"Type\":\"0x3(Unknown)\"}]"),
              std::string::npos)
        << text(p);
}

TEST_F(EnclosureTable, AnOemNameThatFillsItsField)
{
    stop();
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("enclosures", &s));
    const std::string name(64, 'N');
    // This replaces the whole OEM entry, box and bay ids included, which is why the last check
    // finds no Box.
    s["controllers"][0]["enclosures"][2]["oem"] = {{"name", name}, {"capabilities", 0x01}, {"id", 3}};
    start(s);
    json::Object p = properties(252);
    json::Object info = member(p, "Information");
    // The quote and comma directly after the 64 letters make the match fail both for a shortened
    // name and for extra bytes behind it.
    EXPECT_NE(text(info).find("\"Name\":\"" + name + "\","), std::string::npos) << text(info);
    EXPECT_EQ(text(info).find("Box"), std::string::npos);
}

TEST_F(EnclosureTable, PropertiesWithoutSerialPageOrInquiry)
{
    // Enclosure 2's SES device lists no unit serial number page.
    EXPECT_EQ(text(properties(2)).find("Enclosure Serial Number"), std::string::npos);
    U8* page = nullptr;
    EXPECT_EQ(drives()->getEnclosureSerialNum(257, &page), -1);
    // The failed call must leave the caller's pointer as it was, so there is no page to free.
    EXPECT_EQ(page, nullptr);
    // Subtype 23: "ZEB UBM" and no INQUIRY.
    clearSentScsi();
    json::Object zeb = properties(31);
    EXPECT_NE(text(zeb).find("\"SubType\":\"ZEB UBM\""), std::string::npos);
    EXPECT_EQ(text(zeb).find("Inquiry Data"), std::string::npos);
    // The recorded commands were cleared just before properties(31), so this looks at that call
    // alone, including the enclosure list it reads, and not at the earlier ones for enclosure 2.
    EXPECT_TRUE(scsiOf(0x12).empty());
    // Subtype 22 shows "-".
    EXPECT_NE(text(properties(30)).find("\"SubType\":\"-\""), std::string::npos);
}

TEST(EnclosureConnectorType, NamesAndTheFallback)
{
    struct Case {
        U8 code;
        const char* text;
    };
    // Codes without a name print as lower-case hexadecimal without padding: 3 gives "0x3(Unknown)"
    // and 0xAB gives "0xab(Unknown)".
    for (Case c : {Case{0, "No Info"}, Case{3, "0x3(Unknown)"}, Case{22, "SFF-8654 8I"}, Case{0x70, "Vendor Specific"},
                   Case{39, "SFF-8486 SAS-SATA-2I"}, Case{0xAB, "0xab(Unknown)"}}) {
        // The function is not told the size of the buffer, so the caller must provide room for the
        // longest text.
        char buf[100];
        DriveDataManager::getConnectorTypeStr(c.code, buf);
        EXPECT_STREQ(buf, c.text) << static_cast<int>(c.code);
    }
}

TEST_F(EnclosureTable, BoxNumberFromTheOemRecord)
{
    U32 box = 99;
    EXPECT_EQ(drives()->getEnclBoxNumber(252, &box), 0);
    EXPECT_EQ(box, 7u);
    // Set back to 99 because the successful call wrote 7; the last check then shows that neither
    // failing call touched it.
    box = 99;
    EXPECT_EQ(drives()->getEnclBoxNumber(2, &box), -1) << "no box capability";
    EXPECT_EQ(drives()->getEnclBoxNumber(500, &box), -1) << "no OEM record";
    EXPECT_EQ(box, 99u);
}

// A fixed host clock in seconds since the epoch, which makes the bytes sent predictable.
// EnclTest::TearDown removes it again.
long long newYear2025() { return 1735689600; }

TEST_F(EnclosureTable, EnclosureClockIsTheHostTimeInMilliseconds)
{
    DriveDataManager::setHostClock(newYear2025);
    ASSERT_EQ(drives()->setEnclosureTime(258), 0);
    std::vector<SentScsi> sent = scsiOf(0xA4);
    ASSERT_EQ(sent.size(), 1u);
    // The recorder keeps 16 CDB bytes, of which this command uses 12. A4h with service action 0Fh
    // is SET TIMESTAMP, and the 12 in byte 9 is the parameter list length, equal to the data-out
    // size checked next.
    EXPECT_EQ(std::vector<U8>(sent[0].cdb.begin(), sent[0].cdb.begin() + 12),
              (std::vector<U8>{0xA4, 0x0F, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0}));
    ASSERT_EQ(sent[0].dataOut.size(), 12u);
    // 1735689600 seconds times 1000 is 1735689600000, or 0x01941F297C00, sent as six bytes from
    // the most significant down, in bytes 4 to 9 of the parameter list.
    EXPECT_EQ(std::vector<U8>(sent[0].dataOut.begin() + 4, sent[0].dataOut.begin() + 10),
              (std::vector<U8>{0x01, 0x94, 0x1F, 0x29, 0x7C, 0x00}));
    // Reads the time back from the simulator's model of backplane 252, which shows that the bytes
    // were decoded to the same milliseconds and reached the right enclosure.
    EXPECT_EQ(controllerModel()["enclosures"][2]["ses"]["timeMs"], 1735689600000ull);
}

}  // namespace

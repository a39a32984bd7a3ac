// SES status pages of an enclosure against the simulator: the element
// tables of backplane 252 of fixture "enclosures" (conditions, signed
// voltage, unknown status code, an empty temperature reading, 240 slot
// elements before the fans, a secondary subenclosure), the default
// backplane's sections in their fixed order, the element offsets of
// hand-made Configuration pages, and the fault counts.
#include <cstring>

#include "datamgr/encl_support.h"

using namespace encltest;

namespace {

constexpr U16 kSes252 = 258;  // fixture "enclosures": the SES device of 252

class EnclosureSes : public EnclTest {};

TEST_F(EnclosureSes, ElementTablesOfABackplaneWithFaults)
{
    startFixture("enclosures");
    _ENCL_STATUS_EX_T st;
    std::memset(&st, 0, sizeof st);
    json::Object out;
    ASSERT_EQ(drives()->getEnclStatus(kSes252, &st, out), 0);
    EXPECT_EQ(text(out),
              "{\"Voltage Sensor Info\":[{\"Voltage Sensor\":0,\"State\":\"Crit Over\",\"Status\":\"Critical\","
              "\"Voltage (mV)\":\"-2000\"}],"
              "\"Power Supply Info\":[{\"Power Supply\":0,\"State\":\"DC Over Voltage\",\"Status\":\"Critical\"},"
              "{\"Power Supply\":1,\"Status\":\"OK\"}],"
              "\"Fan Info\":[{\"Fan\":0,\"Fan Speed\":\"High Speed\",\"Status\":\"OK\"},"
              "{\"Fan\":1,\"Fan Speed\":\"Low Speed\",\"Status\":\"Unknown\"}],"
              "\"Temperature Sensor Info\":[{\"Temperature Sensor\":0,\"Temperature(C)\":25,\"Status\":\"OK\"},"
              "{\"Temperature Sensor\":1,\"Status\":\"Not Available\"}],"
              "\"SES Ctrl Elec Info\":[{\"SES Ctrl Elec\":0,\"Status\":\"OK\"}]}");
    // The duplicate slot header: the later count; only the primary
    // subenclosure counts (its power supplies stay 2).
    EXPECT_EQ(st.count[SES_ELMT_DEVICE - 1], 120);
    EXPECT_EQ(st.count[SES_ELMT_POWER_SUPPLY - 1], 2);
    EXPECT_EQ(st.size, 8u * 128 + 28);
    // Two diagnostic pages, each once.
    EXPECT_EQ(scsiOf(0x1C).size(), 2u);
}

TEST_F(EnclosureSes, DefaultBackplaneSectionsInTheirOrder)
{
    startFixture("default");
    _ENCL_STATUS_EX_T st;
    std::memset(&st, 0, sizeof st);
    json::Object out;
    ASSERT_EQ(drives()->getEnclStatus(256, &st, out), 0);
    std::vector<std::string> keys;
    for (json::Object::iterator it = out.Begin(); it != out.End(); ++it)
        keys.push_back(it->name);
    EXPECT_EQ(keys, (std::vector<std::string>{"Voltage Sensor Info", "Power Supply Info", "Fan Info",
                                              "Temperature Sensor Info", "Chassis Info", "Alarm Info",
                                              "SES Ctrl Elec Info"}));
    json::Object alarm = json::UnknownElement(out["Alarm Info"]).ConvertTo<json::Array>()[0].ConvertTo<json::Object>();
    EXPECT_EQ(text(alarm), "{\"Alarm \":0,\"Status\":\"OK\"}");
}

TEST_F(EnclosureSes, AnUnknownDeviceFailsWithNothingWritten)
{
    startFixture("default");
    _ENCL_STATUS_EX_T st;
    std::memset(&st, 0, sizeof st);
    json::Object out;
    EXPECT_NE(drives()->getEnclStatus(300, &st, out), 0);
    EXPECT_TRUE(out.Empty());
    EXPECT_EQ(st.size, 0u);
}

TEST_F(EnclosureSes, FaultCountsAddSlotsAndTakeTheLastHeader)
{
    startFixture("enclosures");
    U16 slots = 5, ps = 0, fans = 0, ts = 0, alms = 9, sims = 0;
    ASSERT_EQ(drives()->getFaultyEnclosureStatus(kSes252, slots, ps, fans, ts, alms, sims), 0);
    EXPECT_EQ(slots, 5 + 240);
    EXPECT_EQ(ps, 2);
    EXPECT_EQ(fans, 2);
    EXPECT_EQ(ts, 2);
    EXPECT_EQ(alms, 9) << "no alarm header: untouched";
    EXPECT_EQ(sims, 1);
    slots = 0;
    EXPECT_NE(drives()->getFaultyEnclosureStatus(300, slots, ps, fans, ts, alms, sims), 0);
}

// A Configuration page held as issueEnclConfig leaves it: one enclosure
// descriptor of 40 bytes, then the given type headers.
_ENCL_CONFIG_T configOf(const std::vector<std::vector<U8>>& headers)
{
    _ENCL_CONFIG_T c;
    std::memset(&c, 0, sizeof c);
    c.page[0] = SES_DPO_CONFIG_DP;
    c.page[10] = static_cast<U8>(headers.size());
    c.page[11] = 36;
    c.typeDsrptHdrOffset = 40;
    size_t at = 48;
    for (const auto& h : headers) {
        std::memcpy(c.page + at, h.data(), 4);
        at += 4;
    }
    return c;
}

TEST(SesElementOffset, HeadersBeforeTheTypeAndPastTheirEnds)
{
    struct Case {
        const char* what;
        std::vector<std::vector<U8>> headers;
        U8 type, element;
        U16 offset;
    };
    const Case cases[] = {
        {"first type", {{2, 3, 0, 0}}, 2, 1, 8 + 4 * 2},
        {"after an empty type", {{3, 0, 0, 0}, {2, 2, 0, 0}}, 2, 0, 8 + 4 * 2},
        {"past 255 elements", {{1, 130, 0, 0}, {1, 130, 0, 0}, {3, 2, 0, 0}}, 3, 1, 8 + 4 * (2 + 260 + 1 + 1)},
        {"the first of a repeated type", {{2, 1, 0, 0}, {2, 4, 0, 0}}, 2, 0, 8 + 4 * 1},
        {"another subenclosure", {{2, 1, 1, 0}}, 2, 0, 0},
        {"not reported", {{2, 1, 0, 0}}, 4, 0, 0},
    };
    for (const Case& c : cases) {
        _ENCL_CONFIG_T cfg = configOf(c.headers);
        EXPECT_EQ(DriveDataManager::SESEnclGetElemOffset(&cfg, c.type, c.element), c.offset) << c.what;
    }
    _ENCL_CONFIG_T notConfig = configOf({{2, 1, 0, 0}});
    notConfig.page[0] = 2;
    EXPECT_EQ(DriveDataManager::SESEnclGetElemOffset(&notConfig, 2, 0), 0);
    // A header count that runs past the 1,008 bytes held stops inside them.
    _ENCL_CONFIG_T runaway = configOf({{1, 0, 0, 0}});
    runaway.page[10] = 255;
    runaway.typeDsrptHdrOffset = 990;
    EXPECT_EQ(DriveDataManager::SESEnclGetElemOffset(&runaway, 2, 0), 0);
}

TEST(SesElementStatus, EveryCodeHasItsText)
{
    const char* expected[16] = {"Unsupported", "OK",      "Critical", "Non Critical", "Unrecoverable", "Missing",
                                "Unknown",     "Not Available", "No access allowed", "Unknown", "Unknown",
                                "Unknown",     "Unknown", "Unknown", "Unknown", "Unknown"};
    for (int code = 0; code < 16; ++code) {
        json::Object row;
        DriveDataManager::populateEnclElementStatus(code, row);
        EXPECT_EQ(text(row), std::string("{\"Status\":\"") + expected[code] + "\"}") << code;
    }
}

}  // namespace

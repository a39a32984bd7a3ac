// The energy pack through the controller data manager against the
// simulator: status and health, reasons from the firmware status bits,
// detailed status, properties and vital product data of supercapacitor and
// battery packs, each record read once.
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/KelUtil/json/writer.h"
#include "libmods/KelUtil/json/xmlencode.h"
#include "maint/maint_support.h"

namespace {

using maint::flat;

class EnergyPack : public maint::MaintTest {
protected:
    // The default system's supercapacitor pack with members changed.
    void startSupercap(const qvsim::Json& changes, const std::vector<qvsim::Json>& faults = {})
    {
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture("default", &s));
        s["controllers"][0]["energyPack"].update(changes);
        start(s, faults);
    }
    void startBattery(const qvsim::Json& changes = qvsim::Json::object())
    {
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture("battery-pack", &s));
        s["controllers"][0]["energyPack"].update(changes);
        start(s);
    }
};

TEST_F(EnergyPack, StatusOfTheDefaultSupercap)
{
    startFixture("default");
    bool present = false;
    EXPECT_EQ(dm()->isEnergyPackPresent(&present), 0);
    EXPECT_TRUE(present);
    json::Object obj;
    ASSERT_EQ(dm()->getEPackStatusInfo(obj), 0);
    EXPECT_EQ(flat(obj), "{Energy Pack Info:[{Type:\"Supercap\",SubType:\"QVEP-05\",Voltage(mV):9412,"
                         "Temperature(C):29,Status:\"Optimal\"}]}");
}

TEST_F(EnergyPack, HealthAndReasonFromTheMasks)
{
    struct Case {
        qvsim::Json pack;
        const char* status;
        const char* propInfo;
    };
    // The default supercapacitor can be made to learn by the host.
    const char* caps = "Capabilities:{Manual Learn:\"Yes\",Schedule Learn:\"Unsupported\"}";
    const Case cases[] = {
        {{{"fwStatus", 0x9}, {"errorMask", 0x1}, {"warningMask", 0x8}},
         "{Type:\"Supercap\",SubType:\"QVEP-05\",Voltage(mV):9412,Temperature(C):29,Status:\"Critical\"}",
         "{Status:{Reason:\"Cannot support cache offload.\"},"},
        {{{"fwStatus", 0x9}, {"errorMask", 0x2}, {"warningMask", 0x8}, {"voltageMv", 255}, {"temperatureC", 255}},
         "{Type:\"Supercap\",SubType:\"QVEP-05\",Status:\"Need attention\"}",
         "{Status:{Reason:\"Temperature High\"},"},
        {{{"fwStatus", 0x9}, {"errorMask", 0}, {"warningMask", 0}, {"temperatureC", -5}, {"subType", 3}},
         "{Type:\"Supercap\",Voltage(mV):9412,Temperature(C):-5,Status:\"Optimal\"}", "{"},
    };
    for (const Case& c : cases) {
        startSupercap(c.pack);
        json::Object info, prop;
        ASSERT_EQ(dm()->getEPackStatusInfo(info), 0);
        EXPECT_EQ(flat(info), std::string("{Energy Pack Info:[") + c.status + "]}") << c.pack.dump();
        ASSERT_EQ(dm()->getEPackPropInfo(prop), 0);
        // No "Properties" for a supercapacitor.
        EXPECT_EQ(flat(prop), std::string(c.propInfo) + caps + "}") << c.pack.dump();
        stop();
    }
}

TEST_F(EnergyPack, FirmwareStatusTexts)
{
    ZR8_ENERGY_PACK_FW_STATUS st;
    st.w = 0;
    EXPECT_EQ(CtrlDataManager::getEPackFWStatus(st), "Optimal");
    st.w = 0xFFF80000u;  // bits 19-31 are not shown
    EXPECT_EQ(CtrlDataManager::getEPackFWStatus(st), "Optimal");
    st.w = 0x7FFFF;
    EXPECT_EQ(CtrlDataManager::getEPackFWStatus(st),
              "Cannot support cache offload.,Missing,Voltage Low,Temperature High,Charge Active,Discharge Active,"
              "Learn Cycle Requested,Learn Cycle Active,Learn Cycle Failed,Learn Cycle Timeout,I2C Errors Detected,"
              "Replace Pack,Remaining Capacity Low,Periodic Learn Required for Maintenance. Manual learn maybe "
              "required,Non-Transparent Learn Cycle, cache is disabled,No space for cache-offload,Pack is about to "
              "fail - should be replaced,Module microcode update required,Cable to energy-pack should be replaced");
    // 4147 keeps its own text.
    EXPECT_STREQ(Resource::findCliText(CLI_EPACK_VOLTAGE_HIGH), "Voltage High");
}

TEST_F(EnergyPack, DetailedStatusOnlyForPackModelThree)
{
    startSupercap({{"subType", 3}, {"fwStatus", 0x5}, {"errorMask", 0x4}});
    json::Object obj;
    ASSERT_EQ(dm()->getEPackDetailedStatus(obj), 0);
    EXPECT_EQ(flat(obj), "{Energy Pack Info:{Status:\"Voltage Low\"}}");
    stop();
    startSupercap({{"subType", 2}, {"fwStatus", 0x5}, {"errorMask", 0x4}});
    json::Object none;
    ASSERT_EQ(dm()->getEPackDetailedStatus(none), 0);
    EXPECT_TRUE(none.Empty());
}

TEST_F(EnergyPack, SupercapVpd)
{
    startSupercap({{"unreported", {"designVoltage"}}});
    // Controller 0 of the default system: pcbVersionNo zeroed but reported,
    // a control character inside the pack assembly number.
    qvsim::Json vpd = controllerModel()["energyPack"]["vpd"];
    stop();
    vpd["pcbVersionNo"] = 0;
    vpd["packAssmNo"] = "PK-\x07" "219";
    startSupercap({{"vpd", vpd}, {"unreported", {"designVoltage"}}});
    json::Object obj;
    obj["stale"] = json::String("cleared first");
    ASSERT_EQ(dm()->getEPackVPDInfo(obj), 0);
    EXPECT_EQ(flat(obj), "{Manufacturer:\"QVCAPS\",Date of Manufacture(yyyy/mm/dd):\"2026/06/15\","
                         "PCB Version number:\"0x0\",Pack Version number:\"0xA1\",Serial Number:\"00258\","
                         "PCB Assembly number:\"PCB-04411\",Pack Assembly number:\"PK-\x07" "219\","
                         "Cap Assembler number:\"0xC3\",Device Chemistry:\"EDLC\",Design Capacity(mF):6500,"
                         "Critical Temperature(C):70,Max Temperature(C):60,Device Name:\"QVEP-05\","
                         "Module Version:\"6635-02A\"}");
    // The unchanged control character still gives a valid JSON string and,
    // inside the XML envelope, valid XML.
    const std::string raw = obj["Pack Assembly number"].ConvertTo<json::String>().Value();
    const std::string inJson = json::json_escape(raw);
    EXPECT_EQ(inJson, "PK-\\u0007219");
    EXPECT_EQ(json::xml_encoded(raw), "PK- 219");
    for (const std::string& text : {inJson, json::xml_encoded(inJson)})
        for (unsigned char ch : text)
            EXPECT_GE(ch, 0x20) << text;
}

TEST_F(EnergyPack, BatteryPropertiesAndDetailedStatus)
{
    startBattery();
    json::Object obj;
    ASSERT_EQ(dm()->getEPackPropInfo(obj), 0);
    EXPECT_EQ(flat(obj),
              "{Status:{Charger Status:\"Charging\",Charge(%):87,Expected Margin of Error(%):2,"
              "Remaining Capacity(mAh):1180,Full Capacity(mAh):1350,Estimated time to full capacity(Minutes):25,"
              "Charge Cycle Count:14,Remaining Time Alarm(Minutes):10,Remaining Capacity Alarm(mAh):150,"
              "Current(mA):-120},Capabilities:{Manual Learn:\"Yes\",Schedule Learn:\"Yes\"},"
              "Properties:{BBU Mode:3,Auto Learn Mode:\"Auto\",Learn Delay(Hours):4,Execution Frequency(Seconds):43200,"
              "Next Learn Time(LocalTime yyyy/mm/dd hh:mm:sec):\"2027/01/03 18:13:20\","
              "Last Learn Time(Milliseconds after boot):\"0x3a980\"}}");
}

TEST_F(EnergyPack, BatteryVpdAndManufacturingYears)
{
    struct Case {
        int year;
        const char* date;
    };
    const Case cases[] = {{99, "1999/03/09"}, {0, "2000/03/09"}, {79, "2079/03/09"}, {100, "0000/03/09"}};
    for (const Case& c : cases) {
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture("battery-pack", &s));
        s["controllers"][0]["energyPack"]["vpd"]["mfgYear"] = c.year;
        start(s);
        json::Object obj;
        ASSERT_EQ(dm()->getEPackVPDInfo(obj), 0);
        EXPECT_EQ(flat(obj), std::string("{Manufacturer:\"QVBATT\",Date of Manufacture:\"") + c.date +
                                 "\",Device Chemistry:\"LION\",Design Capacity(mAh):1400,Design Voltage(mV):4100,"
                                 "Specification Info:33,Serial Number:4660,Pack Stat Configuration:\"2A0\","
                                 "Device Name:\"QVBB-2\",Manufacturing Data:\"LOT42\",Transparent Learns:\"Yes\","
                                 "Module Version:\"B1.07\",App Data:7}");
        stop();
    }
    // A length byte of 0: no manufacturing data although it is reported; a
    // control character of a text field shows as a blank.
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("battery-pack", &s));
    s["controllers"][0]["energyPack"]["vpd"]["mfgData"] = "";
    s["controllers"][0]["energyPack"]["vpd"]["mfgName"] = "Q\x01V";
    start(s);
    json::Object obj;
    ASSERT_EQ(dm()->getEPackVPDInfo(obj), 0);
    EXPECT_EQ(flat(obj), "{Manufacturer:\"Q V\",Date of Manufacture:\"1999/03/09\",Device Chemistry:\"LION\","
                         "Design Capacity(mAh):1400,Design Voltage(mV):4100,Specification Info:33,Serial Number:4660,"
                         "Pack Stat Configuration:\"2A0\",Device Name:\"QVBB-2\",Transparent Learns:\"Yes\","
                         "Module Version:\"B1.07\",App Data:7}");
}

TEST_F(EnergyPack, EachRecordIsReadOnce)
{
    startFixture("battery-pack", {firmwareFault(ZR8_OPC_EPACK_STATUS, 3)});
    json::Object obj;
    EXPECT_EQ(dm()->getEPackStatusInfo(obj), 3);
    EXPECT_TRUE(obj.Empty());
    clearSent();
    EXPECT_EQ(dm()->getEPackStatusInfo(obj), 0);
    EXPECT_EQ(dm()->getEPackPropInfo(obj), 0);
    EXPECT_EQ(dm()->getEPackVPDInfo(obj), 0);
    EXPECT_EQ(dm()->getEPackPropInfo(obj), 0);
    EXPECT_EQ(dm()->getEPackVPDInfo(obj), 0);
    EXPECT_EQ(sentCount(ZR8_OPC_EPACK_STATUS), 1);
    EXPECT_EQ(sentCount(ZR8_OPC_EPACK_PROPS), 1);
    EXPECT_EQ(sentCount(ZR8_OPC_EPACK_VPD), 1);
}

} // namespace

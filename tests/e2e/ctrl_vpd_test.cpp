// "/cx show vpd" end to end: the VPD resources of manufacturing page 1
// (PCI VPD format) as members, the hex dump of a field that does not end
// well, and an unprogrammed field.
#include "maint_e2e.h"

namespace {

using namespace maint_e2e;
using OJson = nlohmann::ordered_json;

// VPD bytes built up as hexadecimal text for the model.
struct Vpd {
    std::string hex;
    Vpd& byte(unsigned b)
    {
        static const char digits[] = "0123456789abcdef";
        hex.push_back(digits[(b >> 4) & 15]);
        hex.push_back(digits[b & 15]);
        return *this;
    }
    Vpd& text(const std::string& s)
    {
        for (unsigned char c : s)
            byte(c);
        return *this;
    }
    Vpd& large(unsigned tag, size_t length) { return byte(tag).byte(length & 0xFF).byte(length >> 8); }
    Vpd& keyword(const char* k, const std::string& value) { return text(k).byte(value.size()).text(value); }
};

// The well-formed field: a product name of nine characters and a zero byte,
// then a read-only resource with PN, SN and RV, then `endTag`.
Vpd wellFormed(unsigned endTag)
{
    Vpd v;
    v.large(0x82, 10).text("QRX-R16 X").byte(0);
    v.large(0x90, 3 + 8 + 3 + 12 + 3 + 1).keyword("PN", "QV-12345").keyword("SN", "SN0000000042");
    v.keyword("RV", std::string(1, '\x5a'));
    return v.byte(endTag);
}

class CtrlVpd : public MaintE2E {
protected:
    // The section as the tool wrote it, members in their order.
    OJson vpdOf(const Vpd& v, RunResult* r)
    {
        EXPECT_TRUE(sim({"set", "--new", "c0/vpdHex", "\"" + v.hex + "\""}));
        *r = qv({"/c0", "show", "vpd", "J"});
        return e2e::firstControllerJson<OJson>(r->out)["Response Data"]["VPD Information"];
    }
    static std::vector<std::string> keys(const OJson& obj)
    {
        std::vector<std::string> k;
        for (auto it = obj.begin(); it != obj.end(); ++it)
            k.push_back(it.key());
        return k;
    }
};

TEST_F(CtrlVpd, WellFormedFieldAndAFieldThatDoesNotEndWell)
{
    RunResult r;
    OJson vpd = vpdOf(wellFormed(0x78), &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(keys(vpd), (std::vector<std::string>{"Product Name", "PN", "SN", "RV"}));
    EXPECT_EQ(vpd["Product Name"], "QRX-R16 X");
    EXPECT_EQ(vpd["PN"], "QV-12345");
    EXPECT_EQ(vpd["SN"], "SN0000000042");
    EXPECT_EQ(vpd["RV"], "0x5a");

    vpd = vpdOf(wellFormed(0x79), &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(keys(vpd), (std::vector<std::string>{"Product Name", "PN", "SN", "RV", "VPD Data"}));
    const std::string dump = vpd["VPD Data"];
    ASSERT_EQ(dump.size(), 512u * 3);
    EXPECT_EQ(dump.substr(0, 12), "82 0a 00 51 ");

    // The text writer breaks the dump into lines of 16 bytes.
    r = qv({"/c0", "show", "vpd"});
    EXPECT_NE(r.out.find("VPD Data = \n82 0a 00 51 52 58 2d 52 31 36 20 58 00 90 1e 00 \n"), std::string::npos)
        << r.out;
}

TEST_F(CtrlVpd, WalkEdges)
{
    struct Case {
        const char* what;
        Vpd field;
        std::vector<std::string> keys;
        OJson expect;  // members to compare
    };
    // A name reaching offset 256: the walk ends there, well.
    Vpd longName;
    longName.large(0x82, 253).text(std::string(253, 'N'));
    // A keyword in VPD-R and in VPD-W: its first place, the later value.
    Vpd twice;
    twice.large(0x82, 2).text("QV").large(0x90, 9).keyword("PN", "one").keyword("EC", "");
    twice.large(0x91, 6).keyword("PN", "two").byte(0x78);
    // Bytes after a zero byte of a value are not shown; control bytes are.
    Vpd inner;
    inner.large(0x82, 2).text("QV").large(0x90, 8 + 7).keyword("V1", std::string("AB\0CD", 5));
    inner.keyword("V2", "x\x01y\"").byte(0x78);
    // A resource length beyond the field is cut at its end; the walk then
    // passes offset 256.
    Vpd cut;
    cut.large(0x82, 2).text("QV").large(0x90, 0xFFFF).keyword("PN", "P1");
    const Case cases[] = {
        {"name to 256", longName, {"Product Name"}, OJson{{"Product Name", std::string(253, 'N')}}},
        {"keyword twice", twice, {"Product Name", "PN", "EC"}, OJson{{"PN", "two"}, {"EC", ""}}},
        {"inner zero and control bytes", inner, {"Product Name", "V1", "V2"}, OJson{{"V1", "AB"}, {"V2", "x\x01y\""}}},
    };
    for (const Case& k : cases) {
        RunResult r;
        const OJson vpd = vpdOf(k.field, &r);
        EXPECT_EQ(r.exitCode, 0) << k.what << r.out;
        EXPECT_EQ(keys(vpd), k.keys) << k.what;
        for (auto it = k.expect.begin(); it != k.expect.end(); ++it)
            EXPECT_EQ(vpd[it.key()], it.value()) << k.what;
    }
    RunResult r;
    const OJson vpd = vpdOf(cut, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(vpd["PN"], "P1");
    EXPECT_FALSE(vpd.contains("VPD Data"));
}

TEST_F(CtrlVpd, UnprogrammedFields)
{
    for (const char* fixture : std::initializer_list<const char*>{"vpd-erased", nullptr}) {
        if (fixture)
            ASSERT_TRUE(sim({"init", "--fixture", fixture}));
        else
            ASSERT_TRUE(sim({"set", "--new", "c0/vpdHex", "\"\""}));
        RunResult r;
        const Json c = qvJson({"/c0", "show", "vpd"}, &r);
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_FALSE(c.contains("Response Data") && c["Response Data"].contains("VPD Information"));
        ASSERT_EQ(rows(c).size(), 1u) << c.dump();
        EXPECT_EQ(rows(c)[0]["ErrMsg"], "VPD information is not programmed on this controller.");
    }
    // Without an End tag the zeros that follow the list end it badly.
    ASSERT_TRUE(sim({"init", "--fixture", "vpd-no-end"}));
    RunResult r;
    const Json c = qvJson({"/c0", "show", "vpd"}, &r);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(c["Response Data"]["VPD Information"]["RV"], "0x5a");
    EXPECT_TRUE(c["Response Data"]["VPD Information"].contains("VPD Data"));
}

} // namespace

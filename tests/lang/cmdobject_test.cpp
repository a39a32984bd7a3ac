// The parsed command object, its copies, the attribute entries and the
// attribute view.
#include <gtest/gtest.h>

#include <string>

#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"

namespace {

// A new object carries "nothing chosen" values that the grammar overwrites as it parses: token id
// 65535 and controller 255 stand for none, while the processor id, object type and page size start
// at 0. The attribute list exists from the start, so callers may use it without a null test.
TEST(CmdObject, DefaultState) {
    CmdObject c;
    EXPECT_EQ(65535, c.getTokenId());
    EXPECT_EQ(255, c.getDisplayControllerId());
    EXPECT_FALSE(c.isMWCLI());
    EXPECT_EQ(0, c.getCmdProcessorID());
    EXPECT_EQ(json::WriterFactory::LegacyWriter, c.getPrinterType());
    EXPECT_EQ(0u, c.getprinterpagesize());
    EXPECT_EQ(0, c.getObjType());
    EXPECT_EQ(0, c.getObjId());
    EXPECT_FALSE(c.isInteractiveMode());
    EXPECT_STREQ("", c.getSasAddr());
    ASSERT_NE(nullptr, c.getAttributeList());

    // On an empty list a lookup by key, with an index, or by position answers null, and a count
    // answers 0, so callers can probe for an option without checking first that anything was
    // parsed.
    KeyValueAdapter kv(*c.getAttributeList());
    EXPECT_EQ(0u, kv.count());
    EXPECT_EQ(0u, kv.count(TOKEN_OBJ_CONTROLLER));
    EXPECT_EQ(nullptr, kv.get(TOKEN_OBJ_CONTROLLER, 0));
    EXPECT_EQ(nullptr, kv.get(0u));

    // The setter takes a number; 2 reads back as true, so the flag means nonzero rather than
    // exactly 1.
    c.setMWCLI(2);
    EXPECT_TRUE(c.isMWCLI());
    c.setMWCLI(0);
    EXPECT_FALSE(c.isMWCLI());
}

// A parsed object as the grammar leaves it, with its entries (which live
// outside the object, as the grammar's do).
struct Parsed {
    // Two entries share a key with a different one between them, so a lookup by key has to skip b:
    // c is entry 1 among the controller keys but entry 2 of the whole list. The entries are
    // declared before cmd and so outlive it, as its list points at them.
    KeyValue a{TOKEN_OBJ_CONTROLLER, "3"};
    KeyValue b{TOKEN_SHOW, ""};
    KeyValue c{TOKEN_OBJ_CONTROLLER, "5"};
    CmdObject cmd;
    Parsed() {
        cmd.setMWCLI(1);
        cmd.setTokenId(TOKEN_SHOW);
        cmd.setCmdProcessorID(TOKEN_CPID_CTRL_INFO);
        cmd.setObjType(1);
        cmd.setPrinterType(json::WriterFactory::JSONWriter);
        cmd.setprinterpagesize(20);
        cmd.getAttributeList()->push_back(&a);
        cmd.getAttributeList()->push_back(&b);
        cmd.getAttributeList()->push_back(&c);
    }
};

TEST(CmdObject, LookupByKeyKeepsOrder) {
    Parsed p;
    KeyValueAdapter kv(*p.cmd.getAttributeList());
    // The call operator mirrors count and get: no argument gives the total, a key gives its number
    // of entries, and a key with an index gives that entry or null once the index passes the last
    // match.
    EXPECT_EQ(3u, kv());
    EXPECT_EQ(2u, kv(TOKEN_OBJ_CONTROLLER));
    EXPECT_EQ(&p.a, kv(TOKEN_OBJ_CONTROLLER, 0));
    EXPECT_EQ(&p.c, kv(TOKEN_OBJ_CONTROLLER, 1));
    EXPECT_EQ(nullptr, kv(TOKEN_OBJ_CONTROLLER, 2));
    EXPECT_EQ(1u, kv.count(TOKEN_SHOW));
    EXPECT_EQ(&p.c, KeyValueAdapter(p.cmd.getAttributeList()).get(TOKEN_OBJ_CONTROLLER, 1));
    // The subscript counts over the whole list whatever the key, so kv[1] is b, where index 1
    // under the controller key is c.
    EXPECT_EQ(&p.b, kv[1]);
    EXPECT_EQ(nullptr, kv[3]);
    EXPECT_EQ(nullptr, kv[1000]);
    // Reading past the end leaves the list as it was.
    EXPECT_EQ(3u, p.cmd.getAttributeList()->getCount());
    // Keys outside 16 bits never match (no truncation onto another key).
    EXPECT_EQ(0u, kv.count(TOKEN_OBJ_CONTROLLER + 65536));
    EXPECT_EQ(nullptr, kv.get(TOKEN_OBJ_CONTROLLER + 65536, 0));
    EXPECT_EQ(0u, kv.count(-1));
}

TEST(CmdObject, PerControllerCopySharesEntries) {
    Parsed p;
    CmdObject* copy = new CmdObject(p.cmd, static_cast<unsigned char>(3));
    EXPECT_EQ(3, copy->getDisplayControllerId());
    EXPECT_EQ(json::WriterFactory::JSONWriter, copy->getPrinterType());
    EXPECT_EQ(TOKEN_SHOW, copy->getTokenId());
    EXPECT_EQ(TOKEN_CPID_CTRL_INFO, copy->getCmdProcessorID());
    EXPECT_EQ(1, copy->getObjType());
    EXPECT_TRUE(copy->isMWCLI());
    EXPECT_STREQ("", copy->getSasAddr());
    // The page size is not carried over: the source has 20 and the copy reads 0, unlike the writer
    // type.
    EXPECT_EQ(0u, copy->getprinterpagesize());
    // The copy has its own list but holds the same entry pointers. Deleting it must leave the
    // entries alone, since here they are members of p and not heap objects.
    ASSERT_NE(p.cmd.getAttributeList(), copy->getAttributeList());
    KeyValueAdapter kv(*copy->getAttributeList());
    ASSERT_EQ(3u, kv());
    EXPECT_EQ(&p.a, kv[0]);
    EXPECT_EQ(&p.b, kv[1]);
    EXPECT_EQ(&p.c, kv[2]);
    delete copy;
    // The source's list and entries are untouched.
    EXPECT_EQ(3u, p.cmd.getAttributeList()->getCount());
    EXPECT_EQ("5", p.c.getValue());

    // The cast matters for 0, because a bare 0 is also a null pointer constant and could match the
    // constructor that takes an address text.
    copy = new CmdObject(p.cmd, static_cast<unsigned char>(0));
    copy->setDisplayControllerId(7);
    EXPECT_EQ(7, copy->getDisplayControllerId());
    delete copy;
}

TEST(CmdObject, SasCopyUpperCasesAndCutsTheAddress) {
    Parsed p;
    CmdObject sas(p.cmd, "0x5abc");
    // 254 marks an object addressed by SAS address, so it cannot be mistaken for a real controller
    // number.
    EXPECT_EQ(254, sas.getDisplayControllerId());
    EXPECT_STREQ("0X5ABC", sas.getSasAddr());
    EXPECT_EQ(0u, sas.getprinterpagesize());
    EXPECT_EQ(3u, sas.getAttributeList()->getCount());

    // Sixty characters come back as 49 upper-case ones: a long address is cut silently, not
    // refused.
    const std::string longText(60, 'a');
    CmdObject cut(p.cmd, longText.c_str());
    EXPECT_EQ(std::string(49, 'A'), cut.getSasAddr());
}

TEST(KeyValue, Conversions) {
    // Text is read as a 64-bit decimal: leading blanks and a sign are taken, reading stops at the
    // first other character, and no digits give 0. Values out of range are clamped. The int is the
    // low 32 bits of that result, so 4294967297 gives 1 and the positive clamp, whose low bits are
    // all ones, gives -1.
    const struct {
        const char* text;
        int asInt;
        unsigned long long asU64;
    } cases[] = {
        {"12abc", 12, 12},
        {"abc", 0, 0},
        {"", 0, 0},
        {"  42", 42, 42},
        {"+8", 8, 8},
        {"-5", -5, static_cast<unsigned long long>(-5LL)},
        {"4294967296", 0, 4294967296ULL},
        {"4294967297", 1, 4294967297ULL},
        {"99999999999999999999", -1, 9223372036854775807ULL},
        {"-99999999999999999999", 0, 9223372036854775808ULL},
    };
    for (const auto& c : cases) {
        KeyValue kv(TOKEN_SIZE, c.text);
        EXPECT_EQ(c.asInt, kv.getIntValue()) << c.text;
        EXPECT_EQ(c.asInt, static_cast<int>(kv)) << c.text;
        EXPECT_EQ(c.asU64, static_cast<unsigned long long>(kv)) << c.text;
    }
    // Narrow unsigned conversions wrap: -5 becomes 2^32 - 5, 65536 - 5 and 256 - 5.
    KeyValue neg(TOKEN_SIZE, "-5");
    EXPECT_EQ(4294967291u, static_cast<unsigned int>(neg));
    EXPECT_EQ(65531, static_cast<unsigned short>(neg));
    EXPECT_EQ(251, static_cast<unsigned char>(neg));

    KeyValue text(TOKEN_NAME, "Data");
    EXPECT_EQ(TOKEN_NAME, text.getKey());
    EXPECT_STREQ("Data", static_cast<const char*>(text));
    EXPECT_EQ("Data", static_cast<std::string>(text));
    // Equal addresses show that the call returns a reference to one stored string, not a fresh
    // copy.
    EXPECT_EQ(&text.getstringref(), &text.getstringref());
    KeyValue copy(text);
    EXPECT_EQ("Data", copy.getValue());
    copy = KeyValue(TOKEN_KEY, "x");
    EXPECT_EQ(TOKEN_KEY, copy.getKey());
    EXPECT_EQ("x", copy.getValue());
}

} // namespace

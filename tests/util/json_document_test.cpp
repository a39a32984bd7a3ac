// The output document's value semantics and the element text form.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "json_test_support.h"
#include "libmods/KelUtil/json/elements.h"

using namespace json;

namespace {

// The kind held by an element, as a text.
std::string kindOf(const UnknownElement& e)
{
    // Accept hands the held value to the visitor, which leaves its text in str. Leaves give their
    // value ("5", "true"), while containers and Null give a bracketed kind name. A String holding
    // "<Object>" therefore reads the same here as a real Object; use as<K> where that difference
    // matters.
    UnknownElement::const_toStringVisitor v;
    e.Accept(v);
    return v.str;
}

// Joins the member names in list order, each closed by a semicolon, so one comparison catches a
// wrong order, a duplicate or a lost member. An empty object gives an empty string.
std::string names(const Object& o)
{
    std::string s;
    for (Object::iterator it = o.Begin(); it != o.End(); ++it)
        s += it->name + ";";
    return s;
}

// The value of kind K that the element holds, null for another kind.
template <typename K>
K* as(UnknownElement& e)
{
    // The pointer is used after this local visitor is gone, so the element must stay alive and
    // keep its value for as long as the caller uses it. Unlike the conversion to Object&, the
    // lookup leaves an element of another kind as it was.
    UnknownElement::CastVisitor_T<K> c;
    e.Accept(c);
    return c.m_pElement;
}

} // namespace

TEST(JsonDocument, MemberAccessAppendsOnceAndOverwritesInPlace)
{
    Object o;
    // Naming a member without assigning to it already appends it, holding Null. The second access
    // finds that member again, so the size stays 1.
    o["A"];
    o["A"];
    EXPECT_EQ(o.Size(), 1u);
    EXPECT_EQ(kindOf(o["A"]), "<Null>");

    o["A"] = Number(5);
    o["B"] = String("b");
    // A changes from Number to String but keeps its place before B, so replacing a value may
    // change its kind without moving the member.
    o["A"] = String("five");
    EXPECT_EQ(names(o), "A;B;");
    // The ASSERT form ends the test on a null pointer, before the next line dereferences it.
    ASSERT_NE(as<String>(o["A"]), nullptr);
    EXPECT_EQ(as<String>(o["A"])->Value(), "five");
}

TEST(JsonDocument, LegacyMessageMembersAccumulateInOrder)
{
    Object o;
    // This name is the exception to overwriting in place: each access through operator[] appends
    // another member, so two assignments leave "first" and "second" side by side. Reading one back
    // has to go through an iterator or Find, because o["Legacy Message"] would add a third.
    o["Legacy Message"] = String("first");
    o["Legacy Message"] = String("second");
    ASSERT_EQ(o.Size(), 2u);
    Object::iterator it = o.Begin();
    EXPECT_EQ(kindOf(it->element), "first");
    ++it;
    EXPECT_EQ(kindOf(it->element), "second");

    // A message member still holding Null is not mistaken for the new one.
    Object p;
    // The bare access appends one Null member and the assignment below appends another, giving a
    // size of 2 with the Null first.
    p["Legacy Message"];
    p["Legacy Message"] = String("set");
    ASSERT_EQ(p.Size(), 2u);
    EXPECT_EQ(kindOf(p.Begin()->element), "<Null>");
}

TEST(JsonDocument, DuplicateInsertIsRefusedWithItsMessage)
{
    // A refused insert writes its message to standard output, so the case runs in a child where
    // that text can be captured and compared.
    qvtest::ChildRun run = qvtest::runInChild([] {
        Object o;
        o["B"] = Number(1);
        // A refused Insert returns the position of the member already there instead of the
        // requested End(). B is the first member, hence same=1, and its value stays 1.
        Object::iterator it = o.Insert(Object::Member("B", String("new")), o.End());
        std::printf("count=%u kept=%s same=%d\n", o.Size(), kindOf(o["B"]).c_str(), it == o.Begin());
    });
    EXPECT_EQ(run.out, "\nObject member already exists\ncount=1 kept=1 same=1\n");
}

TEST(JsonDocument, MergeKeepsExistingNamesAndAppendsTheRest)
{
    qvtest::ChildRun run = qvtest::runInChild([] {
        Object a;
        a["A"] = Number(1);
        a["B"] = Number(2);
        Object b;
        b["B"] = Number(9);
        // The merge adds A behind B and refuses the incoming B, so the message appears once and B
        // keeps 9 rather than taking 2.
        b += a;
        std::printf("%s B=%s\n", names(b).c_str(), kindOf(b["B"]).c_str());
    });
    EXPECT_EQ(run.out, "\nObject member already exists\nB;A; B=9\n");
}

TEST(JsonDocument, ArrayIndexGrowsWithNulls)
{
    Array a;
    // Writing index 5 of an empty array first creates the entries below it as Null, so the size
    // becomes 6 and not 1.
    a[5] = Number(7);
    EXPECT_EQ(a.Size(), 6u);
    EXPECT_EQ(kindOf(a[0]), "<Null>");
    EXPECT_EQ(kindOf(a[5]), "7");

    Array b;
    // Insert without a position appends, so index 2 finds the third value. Reading an index that
    // exists leaves the size at 3.
    b.Insert(Number(1));
    b.Insert(Number(2));
    b.Insert(Number(3));
    EXPECT_EQ(kindOf(b[2]), "3");
    EXPECT_EQ(b.Size(), 3u);
}

TEST(JsonDocument, CopiesAreDeepAtEveryLevel)
{
    Object leaf;
    leaf["X"] = String("orig");
    Object mid;
    mid["Leaf"] = leaf;
    Array arr;
    arr.Insert(mid);
    Object src;
    src["Arr"] = arr;

    Object copy(src);
    Array& carr = *as<Array>(copy["Arr"]);
    // This reference comes from the element's conversion to Object&, which would turn another kind
    // into an empty object. The references from carr down to cleaf must point into copy itself; if
    // a step copied, the write to X would be lost.
    Object& cmid = carr[0];
    Object& cleaf = cmid["Leaf"];
    cleaf["X"] = String("changed");

    // The source still holds the original text three levels down.
    Array& sarr = *as<Array>(src["Arr"]);
    Object& smid = sarr[0];
    Object& sleaf = smid["Leaf"];
    EXPECT_EQ(kindOf(sleaf["X"]), "orig");
    EXPECT_EQ(kindOf(cleaf["X"]), "changed");

    // Changing the inner variable after insertion does not reach the parent.
    leaf["X"] = String("later");
    // mid took its own copy of leaf when the member was assigned, so it still reads "orig" after
    // leaf has changed.
    Object& mleaf = mid["Leaf"];
    EXPECT_EQ(kindOf(mleaf["X"]), "orig");
}

TEST(JsonDocument, SelfAndInnerAssignmentAreSafe)
{
    UnknownElement e = Number(3);
    // Self-assignment must not discard the old value before reading the new one, or the 3 would be
    // lost.
    e = e;
    EXPECT_EQ(kindOf(e), "3");

    Object o;
    o["Inner"] = String("kept");
    UnknownElement holder = o;
    // held refers to the object inside holder. Once the next assignment replaces that object, held
    // must not be used again.
    Object& held = holder;
    holder = held["Inner"];  // the source lies inside the value being replaced
    EXPECT_EQ(kindOf(holder), "kept");

    // A temporary is taken over; one made from the element's own inner value
    // outlives the value it was copied from.
    Object outer;
    // outer["Inner"] starts as Null. The cast converts it to an empty object in place, so a nested
    // member can be created in one statement without building Inner first.
    static_cast<Object&>(outer["Inner"])["Leaf"] = String("leaf");
    UnknownElement whole = outer;
    Object& view = whole;
    whole = UnknownElement(view["Inner"]);
    EXPECT_EQ(kindOf(static_cast<Object&>(whole)["Leaf"]), "leaf");
    whole = String("text");
    EXPECT_EQ(kindOf(whole), "text");
}

// Moving takes a container over instead of copying it: the source is left
// empty (or Null) and still usable, and an object can take over one of its
// own members' values.
TEST(JsonDocument, MovesTakeContainersOverAndLeaveTheSourceUsable)
{
    Object row;
    row["Name"] = String("disk");
    Array rows;
    rows.Insert(std::move(row));
    ASSERT_EQ(rows.Size(), 1u);
    EXPECT_EQ(kindOf(static_cast<Object&>(rows[0])["Name"]), "disk");
    EXPECT_TRUE(row.Empty());
    row["Name"] = String("again");  // a moved-from object takes new members
    rows.Insert(std::move(row));
    EXPECT_EQ(kindOf(static_cast<Object&>(rows[1])["Name"]), "again");

    // Moving out of an element leaves Null behind, whereas moving out of an Object leaves an empty
    // Object. rows keeps its entry 0, now Null, so later indexes do not shift.
    UnknownElement moved(std::move(rows[0]));
    EXPECT_EQ(kindOf(static_cast<Object&>(moved)["Name"]), "disk");
    EXPECT_EQ(kindOf(rows[0]), "<Null>");

    Object outer;
    static_cast<Object&>(outer["Inner"])["Leaf"] = String("leaf");
    outer["Other"] = Number(1);
    // The inner object has to be detached before outer drops its old members, or the source would
    // vanish halfway. Other goes with the old contents, which leaves Leaf alone and a size of 1.
    outer = std::move(static_cast<Object&>(outer["Inner"]));  // the source lies inside outer
    ASSERT_EQ(outer.Size(), 1u);
    EXPECT_EQ(kindOf(outer["Leaf"]), "leaf");

    Array list;
    list.Insert(Number(5));
    Array nested;
    nested.Insert(list);
    UnknownElement wrapper = nested;
    // wrapper holds a copy of nested, that is [[5]]. The first ConvertTo reaches the outer array
    // and the second its entry 0, so inner is the array [5] inside wrapper and not part of nested.
    Array& inner = static_cast<Array&>(static_cast<Array&>(wrapper.ConvertTo<Array>())[0].ConvertTo<Array>());
    nested = std::move(inner);
    // The size is 1 before and after the move, so it proves little. The next check tells them
    // apart: entry 0 reads "5" now, where it was an array before.
    EXPECT_EQ(nested.Size(), 1u);
    EXPECT_EQ(kindOf(nested[0]), "5");

    Object copyTarget;
    copyTarget["A"] = String("a");
    Object source = copyTarget;
    EXPECT_EQ(source, copyTarget);  // copies stay deep and equal
}

// Objects with many members find them through an index of names, and arrays
// remember the entry last reached by index: both must answer as a walk from
// the first entry would.
TEST(JsonDocument, ManyMembersAndIndexWalks)
{
    qvtest::ChildRun run = qvtest::runInChild([] {
        Object o;
        for (int i = 0; i < 100; ++i)
        {
            // The loop adds 100 M members and, for i = 0, 10, up to 90, ten "Legacy Message"
            // members. That makes the expected size 110.
            o["M" + std::to_string(i)] = Number(i);
            if (i % 10 == 0)
                o["Legacy Message"] = Number(1000 + i);
        }
        o["M7"] = String("seven");  // overwritten in place, not appended
        // M50 exists, so this prints the refusal message and keeps 50. The message comes first in
        // the expected output because the summary is printed later.
        o.Insert(Object::Member("M50", String("dup")), o.End());
        // The copy needs a name index that leads to its own members. If it still led to those of
        // o, writing M99 through copy would change the original's 99.
        Object copy = o;
        copy["M99"] = String("copied");
        std::printf("size=%u M7=%s M50=%s M99=%s copyM99=%s legacy=%s missing=%d\n", o.Size(),
                    kindOf(o["M7"]).c_str(), kindOf(o["M50"]).c_str(), kindOf(o["M99"]).c_str(),
                    kindOf(copy["M99"]).c_str(), kindOf(o.Find("Legacy Message")->element).c_str(),
                    o.Find("M100") == o.End());
        // M42 comes after M0 to M41, which is 42 members, and after the five legacy members added
        // at 0, 10, 20, 30 and 40, so its position is 47.
        unsigned position = 0;
        for (Object::iterator it = o.Begin(); it != o.End() && it->name != "M42"; ++it)
            ++position;
        std::printf("M42 at %u\n", position);
    });
    EXPECT_EQ(run.out, "\nObject member already exists\n"
                       "size=110 M7=seven M50=50 M99=99 copyM99=copied legacy=1000 missing=1\n"
                       "M42 at 47\n");

    Array a;
    for (int i = 0; i < 20; ++i)
        a.Insert(Number(i));
    std::string walk;
    // The order covers a jump, a single step forward, the last entry, a step back, a repeat and a
    // return to the start, so a remembered entry is reused from both directions.
    for (unsigned i : {3u, 4u, 19u, 2u, 10u, 10u, 0u})
        walk += kindOf(a[i]) + ",";
    EXPECT_EQ(walk, "3,4,19,2,10,10,0,");
    // Insert places the value after the given position, giving 0, 100, 1, 2 and so on. Index 10
    // now holds 9, and an entry remembered from the walk above would give a wrong answer.
    a.Insert(Number(100), a.Begin());  // after the first entry: later indexes move
    EXPECT_EQ(kindOf(a[1]), "100");
    EXPECT_EQ(kindOf(a[10]), "9");
    // Clear must also forget the remembered entry, since it no longer exists. Index 2 then grows
    // the array from nothing to three entries.
    a.Clear();
    a[2] = String("x");
    EXPECT_EQ(a.Size(), 3u);
    EXPECT_EQ(kindOf(a[0]), "<Null>");
}

TEST(JsonDocument, ConversionToObject)
{
    UnknownElement s = String("text");
    // Binding to Object& changes the element itself: the text is discarded and an empty object
    // takes its place. Use as<Object> to look without converting.
    Object& o = s;
    EXPECT_TRUE(o.Empty());
    EXPECT_EQ(kindOf(s), "<Object>");

    Object src;
    src["M"] = Number(1);
    UnknownElement e = src;
    Object& same = e;
    EXPECT_EQ(same.Size(), 1u);
}

TEST(JsonDocument, EqualityIgnoresFlagsButNotKinds)
{
    EXPECT_TRUE(UnknownElement(Number(5, HexDump)) == UnknownElement(Number(5)));
    // Both sides hold five, but Number and RealNumber are different kinds and so compare unequal.
    EXPECT_FALSE(UnknownElement(Number(5)) == UnknownElement(RealNumber(5)));
    EXPECT_TRUE(UnknownElement(Null()) == UnknownElement());
    EXPECT_FALSE(UnknownElement(String("a")) == UnknownElement(String("b")));
}

TEST(JsonTextForm, TextAndColumnTypePerKind)
{
    struct Case
    {
        UnknownElement element;
        const char* str;
        ElementType type;
    };
    // Without SignedReading, -1 reads 255, or 0xFF with HexDump. HexDump keeps the low 32 bits, so
    // 0x123456789 becomes 0x23456789. RealNumber prints two decimals unless NoDecimal is set, and
    // UINT64_MAX must come out exactly, which a 64-bit double could not hold. Flags leave a
    // String's text alone, and a String stays TYPE_NONNUMBER whatever its text.
    const Case cases[] = {
        {Array(), "<Array>", TYPE_NONNUMBER},
        {Object(), "<Object>", TYPE_NONNUMBER},
        {Null(), "<Null>", TYPE_NONNUMBER},
        {Number(-1), "255", TYPE_NUMBER},
        {Number(-1, HexDump), "0xFF", TYPE_NUMBER},
        {Number(-15, SignedReading), "-15", TYPE_NUMBER},
        {Number(26, HexDump), "0x1A", TYPE_NUMBER},
        {Number(26), "26", TYPE_NUMBER},
        {Number(0x123456789LL, HexDump), "0x23456789", TYPE_NUMBER},
        {Number(0, HexDump), "0x0", TYPE_NUMBER},
        {Number(0xFFFFFFFFLL, HexDump), "0xFFFFFFFF", TYPE_NUMBER},
        {Number(INT64_MIN, SignedReading), "-9223372036854775808", TYPE_NUMBER},
        {Number(INT64_MAX), "9223372036854775807", TYPE_NUMBER},
        {RealNumber(1024, NoDecimal), "1024", TYPE_NUMBER},
        {RealNumber(1024), "1024.00", TYPE_NUMBER},
        {RealNumber(UINT64_MAX, NoDecimal), "18446744073709551615", TYPE_NUMBER},
        {String("abc", HexDump), "abc", TYPE_NONNUMBER},
        {String(""), "", TYPE_NONNUMBER},
        {String("<Object>"), "<Object>", TYPE_NONNUMBER},
        {Boolean(true), "true", TYPE_NONNUMBER},
        {Boolean(false), "false", TYPE_NONNUMBER},
    };
    for (const Case& c : cases)
    {
        UnknownElement::const_toStringVisitor v;
        c.element.Accept(v);
        EXPECT_EQ(v.str, c.str);
        EXPECT_EQ(v.type, c.type) << c.str;
    }
}

TEST(JsonTextForm, FreshVisitorAndReuse)
{
    UnknownElement::const_toStringVisitor v;
    EXPECT_EQ(v.str, "");
    EXPECT_EQ(v.type, TYPE_DEFAULT);
    UnknownElement(Number(5)).Accept(v);
    // A second visit replaces the text and type of the first, so the result is "s" and not "5s".
    UnknownElement(String("s")).Accept(v);
    EXPECT_EQ(v.str, "s");
    EXPECT_EQ(v.type, TYPE_NONNUMBER);
}

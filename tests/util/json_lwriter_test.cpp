// The text writer: name = value lines, headings, tables and nested items.
#include <gtest/gtest.h>

#include <string>

#include "json_test_support.h"

using namespace json;
using qvtest::textOf;

namespace {

// Members are added in column order, since the writer takes the columns from the order of the
// row's members. DID is a Number, so it lines up to the right.
Object pdRow(const char* eidSlt, int64_t did, const char* size)
{
    Object row;
    row["EID:Slt"] = String(eidSlt);
    row["DID"] = Number(did);
    row["Size"] = String(size);
    return row;
}

Array pdList()
{
    Array list;
    list.Insert(pdRow("252:0", 5, "1.0 TB"));
    list.Insert(pdRow("252:1", 12, "900 GB"));
    return list;
}

// A column is as wide as its longest heading or cell, plus one blank. Here that is 7+1, 3+1 and
// 6+1, which gives the 19 dashes. Size holds strings yet lines up to the right because of its
// name.
const char kPdTable[] =
    "-------------------\n"
    "EID:Slt DID   Size \n"
    "-------------------\n"
    "252:0     5 1.0 TB \n"
    "252:1    12 900 GB \n"
    "-------------------\n";

} // namespace

TEST(TextWriter, PdListTable)
{
    Object doc;
    doc["PD LIST"] = pdList();
    // The line of equals signs is as long as the name: seven for "PD LIST". The last newline
    // closes the array after its table.
    EXPECT_EQ(textOf(doc), std::string("\nPD LIST :\n=======\n\n") + kPdTable + "\n");
}

TEST(TextWriter, CommandStatusAndResponseData)
{
    Object status;
    status["Controller"] = Number(0);
    status["Status"] = String("Success");
    // A member of this name is left out of the text output, so "hidden" must not appear.
    status["Object Information"] = String("hidden");
    Object response;
    response["PD LIST"] = pdList();
    Object doc;
    // Command Status and Response Data get no heading of their own. The first prints its members
    // as plain lines followed by a blank line, and the second adds one newline after the table
    // inside it.
    doc["Command Status"] = status;
    doc["Response Data"] = response;
    EXPECT_EQ(textOf(doc), std::string("Controller = 0\nStatus = Success\n\n") + "\nPD LIST :\n=======\n\n" +
                               kPdTable + "\n\n");
}

TEST(TextWriter, HeadingsForEmptyContainersAndArraysOfStrings)
{
    Object doc;
    // An empty object and an empty array both print the heading, its underline and a blank line,
    // with no table.
    doc["E"] = Object();
    doc["AA"] = Array();
    Array strings;
    // Strings in an array are not rows with named members, so neither value is printed. The
    // heading stays, and S ends with one newline more than the empty containers.
    strings.Insert(String("one"));
    strings.Insert(String("two"));
    doc["S"] = strings;
    doc["PD LIST"] = pdList();  // a later table prints normally
    EXPECT_EQ(textOf(doc), std::string("\nE :\n=\n\n") + "\nAA :\n==\n\n" + "\nS :\n=\n\n\n" +
                               "\nPD LIST :\n=======\n\n" + kPdTable + "\n");
}

TEST(TextWriter, LeavesAndNames)
{
    Object doc;
    // The value is printed as a line of its own, without the name and the equals sign.
    doc["Legacy Message"] = String("plain line");
    doc["Object Information"] = String("never shown");
    doc["Neg"] = Number(-1);
    doc["Hex"] = Number(26, HexDump);
    doc["Int"] = RealNumber(1024, NoDecimal);
    doc["Dec"] = RealNumber(1024);
    doc["Max"] = RealNumber(UINT64_MAX, NoDecimal);
    doc["Yes"] = Boolean(true);
    // Null prints as null here, although the element's own text form is "<Null>".
    doc["Nil"] = Null();
    // The writer drops the ampersand at the end of a name, while one inside a value is kept and
    // escaped.
    doc["Amp&"] = String("v");
    doc["Esc"] = String("a<b");
    EXPECT_EQ(textOf(doc),
              "plain line\nNeg = 255\nHex = 0x1A\nInt = 1024\nDec = 1024.00\nMax = 18446744073709551615\n"
              "Yes = true\nNil = null\nAmp = v\nEsc = a&lt;b\n");
}

TEST(TextWriter, HexDumpStringIsABlock)
{
    // The text breaks after every 48 characters, so 100 characters give lines of 48, 48 and 4. B
    // at index 47 and C at index 95 are the last characters of the first two lines, so a break one
    // place off would show.
    std::string text(100, 'a');
    text[47] = 'B';
    text[95] = 'C';
    Object doc;
    doc["Dump"] = String(text, HexDump);
    EXPECT_EQ(textOf(doc), "Dump = \n" + text.substr(0, 48) + "\n" + text.substr(48, 48) + "\n" +
                               text.substr(96) + "\n");
}

TEST(TextWriter, ColumnAlignment)
{
    // The widths are 6, 5, 4 and 7, each plus one blank, which gives 26 dashes. SIZES holds the
    // same kind of text as Size but stays left, so the name must match in case as well as in
    // letters.
    Object row;
    row["Size"] = String("1 GB");
    row["SIZES"] = String("x");
    row["N"] = Number(7);
    row["Name&"] = String("n");
    Object wide;
    wide["Size"] = String("100 GB");
    wide["SIZES"] = String("yyy");
    wide["N"] = Number(1234);
    wide["Name&"] = String("abcdefg");
    Array rows;
    rows.Insert(row);
    rows.Insert(wide);
    Object doc;
    doc["T"] = rows;
    // Size and numbers to the right, SIZES to the left; a heading ending in an
    // ampersand shows as blanks.
    EXPECT_EQ(textOf(doc),
              "\nT :\n=\n\n"
              "--------------------------\n"
              "  Size SIZES    N         \n"
              "--------------------------\n"
              "  1 GB x        7 n       \n"
              "100 GB yyy   1234 abcdefg \n"
              "--------------------------\n\n");
}

TEST(TextWriter, NestedItemsInCells)
{
    Array rows;
    for (int i = 0; i < 3; ++i)
    {
        Object details;
        details["Id"] = Number(i);
        Object row;
        row["Row"] = Number(i);
        // A container does not fit in a cell, so the cell shows a marker made of the column name
        // and the row index, counted from 0. Its contents follow the table under the same marker.
        row["Details"] = details;
        rows.Insert(row);
    }
    Object doc;
    doc["List"] = rows;
    std::string out = textOf(doc);
    // Cells and headings pass through the envelope escaping like all text.
    EXPECT_NE(out.find("  2 &lt;Details 2&gt;   \n"), std::string::npos) << out;
    // The underline has 11 signs, the length of "<Details 2>" as the reader sees it. Lengths are
    // taken before escaping, which makes the printed marker longer.
    EXPECT_NE(out.find("\n&lt;Details 2&gt;:\n===========\nId = 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n&lt;Details 0&gt;:\n===========\nId = 0\n"), std::string::npos) << out;
}

TEST(TextWriter, NestedArrayInACellIsItsOwnTable)
{
    Object inner;
    inner["X"] = Number(1);
    Array innerRows;
    innerRows.Insert(inner);
    Object row;
    row["Name"] = String("r");
    // The nested array becomes "<Sub 0>" in the outer table and a full table after it. The Sub
    // column is 9 wide, two more than the marker's 7 characters, so the outer rule is 5 + 10 = 15
    // dashes.
    row["Sub"] = innerRows;
    Array rows;
    rows.Insert(row);
    Object doc;
    doc["Outer"] = rows;
    EXPECT_EQ(textOf(doc),
              "\nOuter :\n=====\n\n"
              "---------------\n"
              "Name Sub       \n"
              "---------------\n"
              "r    &lt;Sub 0&gt;   \n"
              "---------------\n"
              "\n&lt;Sub 0&gt;:\n=======\n"
              "\n--\nX \n--\n1 \n--\n"
              "\n");
}

TEST(TextWriter, ShortRowGetsEmptyCells)
{
    Object full;
    full["A"] = String("aaa");
    full["B"] = String("bbb");
    Object shortRow;
    // This row has no B. Its cell is filled with blanks, so the line keeps the full 8 characters
    // of the two columns.
    shortRow["A"] = String("x");
    Array rows;
    rows.Insert(full);
    rows.Insert(shortRow);
    Object doc;
    doc["T"] = rows;
    EXPECT_EQ(textOf(doc),
              "\nT :\n=\n\n"
              "--------\n"
              "A   B   \n"
              "--------\n"
              "aaa bbb \n"
              "x       \n"
              "--------\n\n");
}

TEST(TextWriter, CellsMatchColumnsByName)
{
    // A row lacking a middle member keeps every later cell in its column; a
    // member only a later row has gets its own column after the member
    // before it in that row.
    Object first;
    first["EID"] = Number(2);
    first["State"] = String("OK");
    first["PS"] = Number(2);
    Object noState;
    noState["EID"] = Number(30);
    noState["PS"] = Number(1);
    Object otherTime;
    // The columns start as EID, State, PS. This row puts Time(ms) behind EID, the member before
    // it, although State already stood there.
    otherTime["EID"] = Number(31);
    otherTime["Time(ms)"] = String("0x2a");
    otherTime["PS"] = Number(0);
    Object leading;  // a new first member goes before the row's next column
    leading["Kind"] = String("x");
    leading["PS"] = Number(3);
    // With leading, whose Kind goes in front of PS, the order becomes EID, Time(ms), State, Kind,
    // PS. Their widths 3, 8, 5, 4 and 2, each plus a blank, give 27 dashes.
    Array rows;
    rows.Insert(first);
    rows.Insert(noState);
    rows.Insert(otherTime);
    rows.Insert(leading);
    Object doc;
    doc["T"] = rows;
    EXPECT_EQ(textOf(doc),
              "\nT :\n=\n\n"
              "---------------------------\n"
              "EID Time(ms) State Kind PS \n"
              "---------------------------\n"
              "  2          OK          2 \n"
              " 30                      1 \n"
              " 31 0x2a                 0 \n"
              "                   x     3 \n"
              "---------------------------\n\n");
}

TEST(TextWriter, ObjectTables)
{
    Object doc;
    // The two markers turn the members between them into a table of one row, with the names as
    // headings and a single rule of dashes below. Neither marker is printed, and Between returns
    // to the plain form.
    doc["Begin Table"] = String("");
    doc["Temp"] = Number(40);
    doc["State"] = String("Optimal");
    doc["End Table"] = String("");
    doc["Between"] = String("b");
    doc["Begin Table&"] = String("");  // not a table marker
    // Markers work inside a nested object too. The table then follows the heading's underline
    // directly, without the blank line seen under other headings.
    Object second;
    second["Begin Table"] = String("");
    second["Long Name"] = String("v");
    second["End Table"] = String("");
    doc["Second"] = second;
    EXPECT_EQ(textOf(doc),
              "Temp State   \n"
              "-------------\n"
              "  40 Optimal \n"
              "Between = b\n"
              "Begin Table = \n"
              "\nSecond :\n======\n"
              "Long Name \n"
              "----------\n"
              "v         \n"
              "\n");
}

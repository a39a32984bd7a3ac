// The text writer: documents as name = value lines, headings and tables.
#include "libmods/KelUtil/json/Lwriter.h"

#include <cinttypes>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "libmods/KelUtil/json/numtext.h"

namespace json {

namespace {

const char kLegacyMessage[] = "Legacy Message";
const char kBeginTable[] = "Begin Table";
const char kEndTable[] = "End Table";
const char kObjectInformation[] = "Object Information";
const char kCommandStatus[] = "Command Status";
const char kResponseData[] = "Response Data";

const unsigned kHexDumpLine = 48;  // characters per line of a block string

// The element's object, or null when it holds another kind.
const Object* asObject(const UnknownElement& element)
{
    return element.object();
}

bool isContainer(const UnknownElement& element)
{
    return element.isContainer();
}

bool isLegacyMessage(const std::string& name)
{
    return nameIs(name, kLegacyMessage);
}

// A cell as the table prints it: padded to the column's width (a number to
// the right, another text to the left), then the column gap; the text goes
// out as puts(text.c_str()) prints it.
void appendCell(std::string& line, const std::string& text, uint32_t width, bool number, int gap)
{
    const int pad = static_cast<int>(width) - static_cast<int>(text.size());
    if (number && pad > 0)
        line.append(static_cast<size_t>(pad), ' ');
    line.append(text.data(), shownLength(text));
    if (!number && pad > 0)
        line.append(static_cast<size_t>(pad), ' ');
    if (gap > 0)
        line.append(static_cast<size_t>(gap), ' ');
}

// Cell text of a nested object or array: "<name n>".
std::string nestedItemName(const std::string& name, unsigned long n)
{
    return "<" + name + " " + std::to_string(n) + ">";
}

// A member's column key within its row: the name, and for a name met again
// in the same row, how often it was met before.
class RowKeys
{
public:
    std::string next(const std::string& name)
    {
        unsigned n = 0;
        for (const std::string& seen : seen_)
            if (seen == name)
                ++n;
        seen_.push_back(name);
        return n == 0 ? name : name + '\0' + std::to_string(n);
    }

private:
    std::vector<std::string> seen_;
};

// The columns of a table of objects: the members of the first row in order;
// a member that only a later row has gets a column after the column of the
// member before it in that row (before the column of the row's next member
// when it comes first). A column's type is that of its first value,
// a column named "SIZE", "Size" or "size" is aligned as a number.
struct TableColumns
{
    std::vector<std::string> keys;
    std::vector<std::string> names;
    std::vector<_ElementType> types;

    // The column of a key; every key of the table has one.
    size_t find(const std::string& key) const
    {
        for (size_t c = 0; c < keys.size(); ++c)
            if (keys[c] == key)
                return c;
        return keys.size();
    }
};

// Whether the row's members other than "Legacy Message" carry exactly the
// given names, in that order.
bool sameNames(const Object& row, const std::vector<std::string>& names)
{
    size_t c = 0;
    for (Object::iterator it = row.Begin(); it != row.End(); ++it)
    {
        if (isLegacyMessage(it->name))
            continue;
        if (c == names.size() || it->name != names[c])
            return false;
        ++c;
    }
    return c == names.size();
}

bool distinct(const std::vector<std::string>& names)
{
    for (size_t a = 0; a < names.size(); ++a)
        for (size_t b = a + 1; b < names.size(); ++b)
            if (names[a] == names[b])
                return false;
    return true;
}

TableColumns tableColumns(const Array& array)
{
    TableColumns columns;
    bool plain = false;  // columns.names are distinct, so each name is its own key
    for (Array::iterator row = array.Begin(); row != array.End(); ++row)
    {
        const Object* object = asObject(*row);
        if (object == nullptr)
            continue;
        // A row with the members of the columns so far adds none.
        if (plain && sameNames(*object, columns.names))
            continue;
        RowKeys keys;
        std::vector<std::pair<std::string, const Object::Member*>> members;
        for (Object::iterator it = object->Begin(); it != object->End(); ++it)
            if (!isLegacyMessage(it->name))
                members.push_back(std::make_pair(keys.next(it->name), &*it));
        // New members at the start of the row go before the column of its
        // first member that has one (at the end when none has).
        size_t after = columns.keys.size();
        for (const auto& m : members)
        {
            const size_t c = columns.find(m.first);
            if (c != columns.keys.size())
            {
                after = c;
                break;
            }
        }
        for (const auto& m : members)
        {
            size_t c = columns.find(m.first);
            if (c == columns.keys.size())
            {
                const std::string& name = m.second->name;
                _ElementType type = TYPE_NUMBER;
                if (name != "SIZE" && name != "Size" && name != "size")
                {
                    UnknownElement::const_toStringVisitor text;
                    m.second->element.Accept(text);
                    type = text.type;
                }
                c = after;
                columns.keys.insert(columns.keys.begin() + static_cast<std::ptrdiff_t>(c), m.first);
                columns.names.insert(columns.names.begin() + static_cast<std::ptrdiff_t>(c), name);
                columns.types.insert(columns.types.begin() + static_cast<std::ptrdiff_t>(c), type);
            }
            after = c + 1;
        }
        plain = distinct(columns.names);
    }
    return columns;
}

} // namespace

LWriter::LWriter() : PrintArray(0), ColumnGap(1) {}

LWriter::~LWriter() {}

// ---------------------------------------------------------------------------
// Leaves

void LWriter::Write_i(const String& string)
{
    if (string.getFlags() == HexDump)
    {
        // A block of its own: a newline, then a newline after every 48 characters.
        putText("\n");
        const std::string& text = string.Value();
        for (size_t pos = 0; pos < text.size(); pos += kHexDumpLine)
        {
            const size_t n = text.size() - pos < kHexDumpLine ? text.size() - pos : kHexDumpLine;
            // As puts prints the line: up to a NUL in it.
            const void* nul = std::memchr(text.data() + pos, '\0', n);
            cache_text(text.data() + pos, nul ? static_cast<size_t>(static_cast<const char*>(nul) - (text.data() + pos)) : n);
            if (n == kHexDumpLine)
                putText("\n");
        }
        return;
    }
    putString(string.Value());
}

void LWriter::Write_i(const Number& number)
{
    const bool reading = number.getFlags() == SignedReading;
    int64_t value = number.Value() < 0 && !reading ? 255 : number.Value();
    char buf[kNumberTextMax];
    if (number.getFlags() == TypeDefault || reading)
        cache_text(buf, signedText(value, buf));
    else
        cache_text(buf, hexText(static_cast<uint32_t>(value & 0xFFFFFFFFu), buf));
}

void LWriter::Write_i(const RealNumber& number)
{
    if (number.getFlags() == NoDecimal)
    {
        char buf[kNumberTextMax];
        cache_text(buf, unsignedText(number.Value(), buf));
    }
    else
    {
        printf("%.2lf", static_cast<double>(number.Value()));
    }
}

void LWriter::Write_i(const Boolean& boolean)
{
    if (boolean.Value())
        putText("true");
    else
        putText("false");
}

void LWriter::Write_i(const Null&)
{
    putText("null");
}

// ---------------------------------------------------------------------------
// Objects

void LWriter::Write_i(const Object& object)
{
    if (object.Empty())
        return;

    bool PrintAsTable = false;
    UTILS::List<std::string> column_elements;

    for (Object::iterator it = object.Begin(); it != object.End(); ++it)
    {
        const Object::Member& member = *it;
        const std::string& name = member.name;

        if (nameIs(name, kBeginTable))
        {
            PrintAsTable = true;
            column_names.clear();
            column_width.clear();
            column_type.clear();
            column_elements.clear();
            continue;
        }
        if (nameIs(name, kEndTable))
        {
            PrintAsTable = false;
            writeObjectTable(column_elements);
            continue;
        }
        if (nameIs(name, kObjectInformation))
            continue;
        if (PrintAsTable)
        {
            UnknownElement::const_toStringVisitor text;
            member.element.Accept(text);
            uint32_t width = static_cast<uint32_t>(name.size());
            if (text.str.size() > width)
                width = static_cast<uint32_t>(text.str.size());
            column_names.push_back(name);
            column_width.push_back(width);
            column_elements.push_back(text.str);
            column_type.push_back(text.type);
            continue;
        }
        if (isLegacyMessage(name) || nameIs(name, kCommandStatus) || nameIs(name, kResponseData))
        {
            Write_i(member.element);
            putText("\n");
            continue;
        }
        if (isContainer(member.element))
        {
            // Heading: the name underlined with as many equals signs.
            putText("\n");
            putString(name);
            putText(" :\n");
            putchar('=', static_cast<int>(name.size()));
            putText("\n");
            Write_i(member.element);
            putText("\n");
            continue;
        }
        // A trailing ampersand only marks a name; it is not shown (nor
        // anything from a NUL in the name on, as puts would print it).
        size_t shown = name.size();
        if (shown != 0 && name.back() == '&')
            --shown;
        if (const void* nul = std::memchr(name.data(), '\0', shown))
            shown = static_cast<size_t>(static_cast<const char*>(nul) - name.data());
        cache_text(name.data(), shown);
        putText(" = ");
        Write_i(member.element);
        putText("\n");
    }
}

// ---------------------------------------------------------------------------
// Tables

const std::string& LWriter::rule()
{
    line_.clear();
    for (UTILS::List<uint32_t>::iterator w = column_width.begin(); w != column_width.end(); ++w)
    {
        const int n = static_cast<int>(*w) + ColumnGap;
        if (n > 0)
            line_.append(static_cast<size_t>(n), '-');
    }
    line_ += '\n';
    return line_;
}

void LWriter::writeRule()
{
    const std::string& text = rule();
    cache_text(text.data(), text.size());
}

void LWriter::writeCells(const UTILS::List<std::string>& cells, bool blankAmpersandNames)
{
    UTILS::List<std::string>::iterator cell = cells.begin();
    UTILS::List<uint32_t>::iterator width = column_width.begin();
    UTILS::List<_ElementType>::iterator type = column_type.begin();
    line_.clear();
    static const std::string kNone;
    for (; width != column_width.end(); ++width, ++type, ++cell)
    {
        const std::string& text = cell.isPastEnd() ? kNone : *cell;
        const bool number = !type.isPastEnd() && *type == TYPE_NUMBER;
        if (blankAmpersandNames && !text.empty() && text.back() == '&')
            appendCell(line_, std::string(text.size(), ' '), *width, number, ColumnGap);
        else
            appendCell(line_, text, *width, number, ColumnGap);
    }
    line_ += '\n';
    cache_text(line_.data(), line_.size());
}

void LWriter::writeObjectTable(const UTILS::List<std::string>& values)
{
    writeCells(column_names, true);
    writeRule();
    writeCells(values, false);
}

void LWriter::Write_i(const Array& array)
{
    if (PrintArray || array.Empty())
        return;

    PrintArray = 1;
    putText("\n");
    const Object* first = asObject(*array.Begin());
    if (first == nullptr)
    {
        PrintArray = 0;
        return;
    }

    // Columns: the members of the rows, matched by name, so that a row
    // lacking a member leaves that cell empty and every later column in place.
    const TableColumns columns = tableColumns(array);
    const size_t columnCount = columns.names.size();
    const bool plain = distinct(columns.names);
    column_names.clear();
    column_width.clear();
    column_index.clear();
    column_type.clear();
    std::vector<uint32_t> widths(columnCount);
    for (size_t c = 0; c < columnCount; ++c)
    {
        column_names.push_back(columns.names[c]);
        widths[c] = static_cast<uint32_t>(columns.names[c].size());
        column_index.push_back(0);
        column_type.push_back(columns.types[c]);
    }

    // Each cell's text, found once: the rows that are objects, a row of
    // columnCount texts each; a nested object or array is kept by address
    // and its cell text made when its row is printed.
    std::vector<std::string> texts;
    std::vector<const UnknownElement*> nested;  // per cell, null for a leaf
    size_t rows = 0;
    std::vector<size_t> positions;
    for (Array::iterator row = array.Begin(); row != array.End(); ++row)
    {
        const Object* object = asObject(*row);
        if (object == nullptr)
            continue;
        texts.resize(texts.size() + columnCount);
        nested.resize(nested.size() + columnCount);
        // By pointer: a table of no columns has no cell to refer to.
        std::string* cells = texts.data() + rows * columnCount;
        const UnknownElement** items = nested.data() + rows * columnCount;
        ++rows;
        const bool direct = plain && sameNames(*object, columns.names);
        RowKeys keys;
        size_t next = 0;
        UnknownElement::const_toStringVisitor visitor;
        for (Object::iterator it = object->Begin(); it != object->End(); ++it)
        {
            if (isLegacyMessage(it->name))
                continue;
            const size_t pos = direct ? next++ : columns.find(keys.next(it->name));
            size_t length;
            if (isContainer(it->element))
            {
                items[pos] = &it->element;
                // Widths reserve room for "<name 999>".
                length = it->name.size() + 6;
            }
            else
            {
                it->element.Accept(visitor);
                cells[pos].swap(visitor.str);
                length = cells[pos].size();
            }
            if (length > widths[pos])
                widths[pos] = static_cast<uint32_t>(length);
        }
    }
    for (size_t c = 0; c < columnCount; ++c)
        column_width.push_back(widths[c]);

    const std::string ruleText = rule();
    cache_text(ruleText.data(), ruleText.size());
    writeCells(column_names, true);
    cache_text(ruleText.data(), ruleText.size());

    std::vector<const UnknownElement*> nested_items;
    std::vector<std::string> nested_item_names;
    std::vector<bool> numbers(columnCount);
    {
        UTILS::List<_ElementType>::iterator type = column_type.begin();
        for (size_t c = 0; c < columnCount; ++c, ++type)
            numbers[c] = *type == TYPE_NUMBER;
    }
    for (size_t r = 0; r < rows; ++r)
    {
        std::string* cells = texts.data() + r * columnCount;
        const UnknownElement** items = nested.data() + r * columnCount;
        for (size_t c = 0; c < columnCount; ++c)
        {
            if (items[c] == nullptr)
                continue;
            // The cell of a nested item numbers it by the rows printed so far.
            cells[c] = nestedItemName(columns.names[c], static_cast<unsigned long>(r));
            nested_items.push_back(items[c]);
            nested_item_names.push_back(cells[c]);
        }
        line_.clear();
        for (size_t c = 0; c < columnCount; ++c)
            appendCell(line_, cells[c], widths[c], numbers[c], ColumnGap);
        line_ += '\n';
        cache_text(line_.data(), line_.size());
    }
    for (unsigned i = 0; i < column_index.size(); ++i)
        column_index[i] += static_cast<uint32_t>(rows);
    cache_text(ruleText.data(), ruleText.size());
    PrintArray = 0;

    // The nested objects and arrays of the cells, each under its cell text.
    for (size_t i = 0; i < nested_items.size(); ++i)
    {
        const std::string& text = nested_item_names[i];
        putText("\n");
        putString(text);
        putText(":\n");
        putchar('=', static_cast<int>(text.size()));
        putText("\n");
        Write_i(*nested_items[i]);
    }
}

} // namespace json

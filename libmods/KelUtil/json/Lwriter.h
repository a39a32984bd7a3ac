// The text writer: name = value lines, underlined headings, and tables for
// arrays of objects, all through the writers' shared output path.
#pragma once

#include <cstdint>
#include <string>

#include "libmods/KelUtil/List/list.h"
#include "libmods/KelUtil/json/elements.h"
#include "libmods/KelUtil/json/writer.h"

namespace json {

class LWriter : public VisitingWriter
{
public:
    LWriter();
    ~LWriter() override;

private:
    using VisitingWriter::Write_i;
    void Write_i(const Object& object) override;
    void Write_i(const Array& array) override;
    void Write_i(const String& string) override;
    void Write_i(const Number& number) override;
    void Write_i(const RealNumber& number) override;
    void Write_i(const Boolean& boolean) override;
    void Write_i(const Null& null) override;

    // One table line: each cell padded to its column's width (numbers to the
    // right, other texts to the left), then the column gap.
    void writeCells(const UTILS::List<std::string>& cells, bool blankAmpersandNames);
    // A rule of dashes: each column's width plus the column gap, and its newline.
    const std::string& rule();
    void writeRule();
    // The object table collected between "Begin Table" and "End Table".
    void writeObjectTable(const UTILS::List<std::string>& values);

    uint8_t PrintArray;                       // set while a table is printed
    UTILS::List<uint32_t> column_width;
    UTILS::List<std::string> column_names;
    UTILS::List<uint32_t> column_index;       // rows printed so far, per column
    UTILS::List<_ElementType> column_type;    // TYPE_NUMBER: aligned to the right
    int ColumnGap;
    std::string line_;                        // the table line being made
};

} // namespace json

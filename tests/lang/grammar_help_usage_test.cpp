// Every usage line of the help database, written as a concrete command,
// parses to the processor its entry names (or, where the entry names the
// processor of a related command as its display condition, to the command's
// own processor, given in a fourth column).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/lang/grammar_test_support.h"
#include "TestPaths.h"

using namespace grammar_test;

namespace {

struct Shape {
    int position = 0;
    int entryProcessor = 0;
    std::string command;
    int parsedProcessor = 0;
};

std::vector<Shape> loadShapes()
{
    std::vector<Shape> shapes;
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/tests/lang/data/help_usage_shapes.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cols;
        std::stringstream ss(line);
        std::string col;
        while (std::getline(ss, col, '|'))
            cols.push_back(col);
        if (cols.size() < 3)
            continue;
        Shape s;
        s.position = std::atoi(cols[0].c_str());
        s.entryProcessor = std::atoi(cols[1].c_str());
        s.command = cols[2];
        s.parsedProcessor = cols.size() > 3 ? std::atoi(cols[3].c_str()) : s.entryProcessor;
        shapes.push_back(s);
    }
    return shapes;
}

} // namespace

TEST(GrammarHelpUsageLines, EveryUsageLineParsesToItsProcessor)
{
    std::vector<Shape> shapes = loadShapes();
    std::set<int> positions;
    for (const Shape& s : shapes) {
        positions.insert(s.position);
        Parsed p = parse(s.command);
        EXPECT_TRUE(p.ok) << s.position << ": " << s.command << ": " << p.error;
        EXPECT_EQ(p.cpid, s.parsedProcessor) << s.position << ": " << s.command;
        // A different processor is written down only where the entry names one
        // of its own or none at all.
        if (s.parsedProcessor != s.entryProcessor) {
            EXPECT_NE(s.parsedProcessor, 0) << s.position;
        }
    }
    // All 323 usage lines are covered.
    EXPECT_EQ(positions.size(), 323u);
    EXPECT_EQ(*positions.begin(), 1);
    EXPECT_EQ(*positions.rbegin(), 323);
}

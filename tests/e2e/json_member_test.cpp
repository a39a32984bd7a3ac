// The answer readers of the end-to-end tests fail the test that calls them
// when the answer lacks what they read, instead of aborting or reading
// garbage: a check such as ASSERT_EQ(rows(c).size(), 1u) can then never
// pass on an answer without rows.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "e2e_json_cmd.h"

namespace {

class JsonMember : public e2e::JsonCommandTest {
protected:
    void SetUp() override {}
};

TEST_F(JsonMember, AnAnswerWithoutRowsFailsTheTestThatReadsThem)
{
    const Json noRows = Json::parse(R"({"Command Status": {"Status": "Success", "Description": "None"}})");
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(rows(noRows).empty()), "the answer has no \"Detailed Status\"");
    EXPECT_FALSE(hasRows(noRows));
    EXPECT_EQ(status(noRows), "Success");

    const Json noStatus = Json::parse(R"({"Response Data": {}})");
    EXPECT_NONFATAL_FAILURE(status(noStatus), "the answer has no \"Command Status\"");
    EXPECT_NONFATAL_FAILURE(description(noStatus), "the answer has no \"Command Status\"");
    EXPECT_NONFATAL_FAILURE(hasRows(noStatus), "the answer has no \"Command Status\"");
    EXPECT_NONFATAL_FAILURE(rows(Json()), "the answer has no \"Command Status\"");

    const Json numberStatus = Json::parse(R"({"Command Status": {"Status": 3}})");
    EXPECT_NONFATAL_FAILURE(status(numberStatus), "not a text");
    EXPECT_NONFATAL_FAILURE(description(numberStatus), "the answer has no \"Description\"");
}

TEST_F(JsonMember, AnAnswerWithRowsReadsThem)
{
    const Json ok = Json::parse(
        R"({"Command Status": {"Status": "Failure", "Description": "x", "Detailed Status": [{"VD": 0}]}})");
    ASSERT_EQ(rows(ok).size(), 1u);
    EXPECT_EQ(rows(ok)[0]["VD"], 0);
    EXPECT_TRUE(hasRows(ok));
    EXPECT_EQ(description(ok), "x");
    EXPECT_EQ(e2e::textAt(ok, {"Command Status", "Status"}), "Failure");
}

}  // namespace

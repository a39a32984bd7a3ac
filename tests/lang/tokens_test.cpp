// Token numbers, their name table, and the token objects.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cli/TknZer/Token.h"
#include "cli/TknZer/TokenNumbers.h"

namespace {

// Holds token numbers and names to a two-way mapping, first on chosen pairs and then over the
// whole range up to QV_TOKEN_MAX, and checks what lookups give outside it. The token objects are
// tested apart from the table: values must print unchanged, and a value that counts its own
// destructions shows that a token owns its value and that deleting a list deletes its tokens.
TEST(TokenNumbers, NamesSitAtTheirNumbers) {
    const struct {
        int number;
        const char* name;
    } cases[] = {
        {1, "TOKEN_APPVERSION"},        {2, "TOKEN_OBJ_ENCL_ALL"},
        {3, "TOKEN_CPID_HELP"},         {44, "TOKEN_PRESERVED_CACHE"},
        {87, "TOKEN_CPID_FACTORY_REPURPOSE"}, {99, "TOKEN_HELP_MWCLI"},
        {266, "TOKEN_ALPHANUM_CONSTANT"}, {274, "TOKEN_NUMBER"},
        {442, "TOKEN_UNKNOWN"},          {447, "TOKEN_OBJ_CONTROLLER"},
        {572, "TOKEN_OBJ_ALL"},          {610, "TOKEN_HELP_TAG"},
        {613, "TOKEN_HELP_HELP"},        {756, "TOKEN_OBJ_SAS"},
        {786, "TOKEN_JBODLEDMGMT"},      {907, "TOKEN_TAG_REMOVE"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(nullptr, qvTokenName(c.number)) << c.number;
        EXPECT_STREQ(c.name, qvTokenName(c.number));
        EXPECT_EQ(c.number, qvTokenNumber(c.name));
    }
    // Checked while compiling, so a shifted constant stops the build even if the name table has
    // shifted along with it.
    static_assert(TOKEN_CPID_FACTORY_REPURPOSE == 87 && TOKEN_TAG_REMOVE == 907 &&
                      TOKEN_OBJ_SAS == 756 && TOKEN_CPID_CTRL_PHYINFO == 62,
                  "token numbers keep their places");
}

TEST(TokenNumbers, ReservedNumbersStayUnnamedAndNamesAreUnique) {
    const std::set<int> reserved = {61, 239, 241, 242, 243, 252, 405, 407, 702, 785};
    std::set<std::string> names;
    for (int n = 1; n <= QV_TOKEN_MAX; ++n) {
        // Comparing the two truth values catches both errors: a reserved number missing from the
        // set, and a number in the set that is no longer reserved.
        EXPECT_EQ(reserved.count(n) == 1, qvTokenIsReserved(n)) << n;
        if (qvTokenIsReserved(n)) {
            EXPECT_EQ(nullptr, qvTokenName(n));
            continue;
        }
        ASSERT_NE(nullptr, qvTokenName(n)) << n;
        // The insert reports false when the name is already in the set, which is how a name shared
        // by two numbers shows up.
        EXPECT_TRUE(names.insert(qvTokenName(n)).second) << qvTokenName(n);
        EXPECT_EQ(n, qvTokenNumber(qvTokenName(n)));
    }
    EXPECT_EQ(static_cast<size_t>(QV_TOKEN_NAMED_COUNT), names.size());
    EXPECT_EQ(nullptr, qvTokenName(0));
    EXPECT_EQ(nullptr, qvTokenName(908));
    EXPECT_EQ(nullptr, qvTokenName(-1));
    EXPECT_EQ(-1, qvTokenNumber("TOKEN_NOT_A_TOKEN"));
    EXPECT_EQ(-1, qvTokenNumber(nullptr));
}

// Counts destructions of a value.
struct CountingValue : TokenValue {
    // The counter is borrowed and is written in the destructor, so it must outlive the value.
    explicit CountingValue(int* deleted) : deleted_(deleted) {}
    std::string toString() const override { return "counting"; }
    ~CountingValue() override { ++*deleted_; }
    int* deleted_;
};

TEST(Token, ValuesAndOwnership) {
    EXPECT_EQ("-7", TokenValueInt(-7).toString());
    EXPECT_EQ("0", TokenValueInt(0).toString());
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
    // negating it would not be an int expression.
    EXPECT_EQ("-2147483648", TokenValueInt(-2147483647 - 1).toString());
    EXPECT_EQ(" a b ", TokenValueStr(" a b ").toString());
    EXPECT_EQ(" a b ", TokenValueStr(" a b ").getValue());

    int deleted = 0;
    Token* t = new Token(TOKEN_SHOW, new CountingValue(&deleted));
    EXPECT_EQ(TOKEN_SHOW, t->getTokenId());
    EXPECT_FALSE(t->isProcessed());
    t->setProcessedFlag(true);
    EXPECT_TRUE(t->isProcessed());
    delete t;
    EXPECT_EQ(1, deleted);

    // Six tokens go into a list constructed with 4, so tokens added past that number must be kept
    // and released too.
    TokenList* list = new TokenList(4);
    for (int i = 0; i < 6; ++i) list->add(new Token(TOKEN_ALL, new CountingValue(&deleted)));
    deleteTokenList(list);
    // One destruction from the single token above plus six from the list.
    EXPECT_EQ(7, deleted);
    deleteTokenList(nullptr);
}

} // namespace

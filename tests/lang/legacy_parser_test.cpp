// The legacy token-list route: factory, handlers and the version parser.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "cli/Parser/AppVersionParser.h"
#include "cli/Parser/ParserFactory.h"
#include "cli/TknZer/TokenNumbers.h"

namespace {

struct Item {
    int id;
    const char* text;  // null: a number token with value `number`
    int number;
};

// A token list owned by the test.
struct Tokens {
    TokenList* list = new TokenList(4);
    explicit Tokens(std::initializer_list<Item> items) {
        for (const Item& i : items) {
            TokenValue* v = i.text != nullptr ? static_cast<TokenValue*>(new TokenValueStr(i.text))
                                              : new TokenValueInt(i.number);
            list->add(new Token(static_cast<unsigned short>(i.id), v));
        }
    }
    ~Tokens() { deleteTokenList(list); }
};

void freeObjects(ParsedObjectList* objects) {
    if (objects == nullptr) return;
    for (unsigned short i = 0; i < objects->getCount(); ++i) delete objects->get(i);
    delete objects;
}

AppVersionParsedObject* at(ParsedObjectList* objects, unsigned short i) {
    return static_cast<AppVersionParsedObject*>(objects->get(i));
}

TEST(LegacyParser, FactoryServesOnlyTheVersionAndHelpWords) {
    initParserLib();
    initParserLib();
    for (int t : {TOKEN_APPVERSION, TOKEN_HELP, TOKEN_HELP_SHT, TOKEN_Q_MARK, TOKEN_LEGACY}) {
        Parser* p = ParserFactory::getInstance().create(static_cast<unsigned short>(t));
        ASSERT_NE(nullptr, p) << t;
        EXPECT_EQ(t, p->getTokenId());
        delete p;
    }
    EXPECT_EQ(nullptr, ParserFactory::getInstance().create(TOKEN_SHOW));
    EXPECT_EQ(nullptr, ParserFactory::getInstance().create(300));
    // Tokens above 254 have no slot.
    ParserFactory::getInstance().registerCreateMethod(
        300, makeFunctor(static_cast<ParserCreateMethod*>(nullptr), &AppVersionParser::create));
    EXPECT_EQ(nullptr, ParserFactory::getInstance().create(300));
}

TEST(LegacyParser, VersionWithAndWithoutControllers) {
    ParsedObjectList* objects = nullptr;
    Tokens plain({{TOKEN_APPVERSION, "v", 0}});
    ASSERT_EQ(0, legacyParseTokenList(plain.list, &objects));
    ASSERT_EQ(1, objects->getCount());
    EXPECT_EQ(255, at(objects, 0)->getDisplayControllerId());
    EXPECT_EQ(TOKEN_APPVERSION, at(objects, 0)->getTokenId());
    EXPECT_EQ(nullptr, at(objects, 0)->clone());
    freeObjects(objects);

    Tokens adapters({{TOKEN_APPVERSION, "v", 0}, {TOKEN_ADAPTER, "a", 0}, {TOKEN_NUMBER, nullptr, 2},
                     {TOKEN_NUMBER, nullptr, 0}, {TOKEN_NUMBER, nullptr, 2}, {TOKEN_ALL_ADAPTER, "aall", 0}});
    ASSERT_EQ(0, legacyParseTokenList(adapters.list, &objects));
    ASSERT_EQ(3, objects->getCount());
    EXPECT_EQ(2, at(objects, 0)->getDisplayControllerId());
    EXPECT_EQ(0, at(objects, 1)->getDisplayControllerId());
    EXPECT_EQ(252, at(objects, 2)->getDisplayControllerId());
    freeObjects(objects);
}

TEST(LegacyParser, HelpTextAndFailure) {
    ParsedObjectList* objects = nullptr;
    Tokens help({{TOKEN_HELP, "help", 0}, {TOKEN_LEGACY, "legacy", 0}, {TOKEN_ALPHANUM_CONSTANT, "show", 0}});
    ASSERT_EQ(0, legacyParseTokenList(help.list, &objects));
    ASSERT_EQ(1, objects->getCount());
    EXPECT_EQ(0, at(objects, 0)->getDisplayControllerId());
    EXPECT_EQ("show", at(objects, 0)->getHelpCmd());
    freeObjects(objects);

    Tokens bad({{TOKEN_Q_MARK, "?", 0}, {TOKEN_SHOW, "show", 0}});
    ASSERT_EQ(0, legacyParseTokenList(bad.list, &objects));
    EXPECT_EQ("default", at(objects, 0)->getHelpCmd());
    freeObjects(objects);

    // A controller path picks the token after the controller number.
    Tokens path({{TOKEN_OBJ_CONTROLLER, "c", 0}, {TOKEN_SLASH, "/", 0}, {TOKEN_HELP, "help", 0},
                 {TOKEN_NUMBER, nullptr, 0}, {TOKEN_SHOW, "show", 0}});
    EXPECT_EQ(-1, legacyParseTokenList(path.list, &objects));
    EXPECT_EQ(nullptr, objects);

    Tokens empty({});
    EXPECT_EQ(-1, legacyParseTokenList(empty.list, &objects));
    EXPECT_EQ(-1, legacyParseTokenList(nullptr, &objects));
}

} // namespace

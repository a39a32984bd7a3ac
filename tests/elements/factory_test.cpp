// The element factory: registration order, the first non-null answer, the
// kind checks of the element classes' create methods, and type numbers
// outside the table.
#include <gtest/gtest.h>

#include "element_doubles.h"
#include "libmods/DataManager/DataStore/VdIdZfi.h"

namespace {

using namespace eltest;

// A factory of its own, apart from the process-wide one.
class LocalFactory : public RaidElementFactory {
public:
    LocalFactory() {}
};

// The create functions are plain functions with no object to hold a count, so the counts live
// here; a test zeroes both before each scenario it measures.
int gFirstCalls = 0;
int gSecondCalls = 0;
// Leaves the data untouched when it answers null, so the same data can be offered to the next
// registered method.
RaidElement* refuses(RaidElementData*, Controller*)
{
    ++gFirstCalls;
    return nullptr;
}
RaidElement* buildsSpan(RaidElementData* data, Controller* c)
{
    ++gSecondCalls;
    return Span::create(data, c);
}

// The null pointer carries no object, only its static type, which tells makeFunctor what kind of
// functor to make.
ReCreateMethod functor(RaidElement* (*f)(RaidElementData*, Controller*))
{
    return makeFunctor(static_cast<ReCreateMethod*>(nullptr), f);
}

enum class Kind { Pd, Vd, Array, Dg, SpareZfi, SpanZfi, None };

// The caller owns the result until an element takes it over.
RaidElementData* makeData(Kind k, Controller* c)
{
    switch (k) {
    case Kind::Pd:
        return new PdDataStub(c);
    case Kind::Vd:
        return new VdDataStub(c);
    case Kind::Array:
        return new FakeArrayData(c, 0, 100);
    case Kind::Dg:
        return new DgData(c, new DiskGroupId(0));
    case Kind::SpareZfi:
        return new SpareDataZfi(c, nullptr);
    case Kind::SpanZfi:
        return new SpanDataZfi(c, nullptr);
    case Kind::None:
        break;
    }
    return nullptr;
}

TEST(ElementFactory, CreatesByTypeWithTheClassesKindChecks)
{
    TestController tc;
    initManager();
    struct Case {
        U8 type;
        Kind data;
        bool built;
    } cases[] = {
        {RE_TYPE_PD, Kind::Pd, true},     {RE_TYPE_PD, Kind::Vd, false},       {RE_TYPE_VD, Kind::Vd, true},
        {RE_TYPE_ARRAY, Kind::Array, true}, {RE_TYPE_ARRAY, Kind::Vd, false},  {RE_TYPE_DG, Kind::Dg, true},
        {RE_TYPE_SPARE, Kind::SpareZfi, true}, {RE_TYPE_SPARE, Kind::Pd, false}, {RE_TYPE_SPAN, Kind::SpanZfi, true},
        {7, Kind::Pd, false},             {16, Kind::Pd, false},               {255, Kind::Vd, false},
    };
    // Each case needs fresh data, because the previous one is gone by the end of its pass: left to
    // the element when one was built, deleted here when creation was refused.
    for (const Case& k : cases) {
        RaidElementData* data = makeData(k.data, &tc.ctrl);
        RaidElement* e = RaidElementFactory::getInstance()->create(k.type, data, &tc.ctrl);
        EXPECT_EQ(e != nullptr, k.built) << "type " << int(k.type);
        if (e) {
            // Compares pointers: the element must hold the very object it was given, not a copy.
            EXPECT_EQ(e->getData(), data);
            delete e;
        } else {
            delete data;
        }
    }
    // Even a valid type must answer null, not build an element, when there is no data to hold.
    for (U8 type = 1; type <= 6; ++type)
        EXPECT_EQ(RaidElementFactory::getInstance()->create(type, nullptr, &tc.ctrl), nullptr) << int(type);
}

TEST(ElementFactory, VirtualDriveAnswersTheIdentifierOfItsData)
{
    TestController tc;
    initManager();
    VdIdZfi* id = new VdIdZfi(0, 4, 1);
    RaidElement* e = RaidElementFactory::getInstance()->create(RE_TYPE_VD, new VdDataStub(&tc.ctrl, id), &tc.ctrl);
    ASSERT_NE(dynamic_cast<VirtualDisk*>(e), nullptr);
    EXPECT_EQ(e->getId(), id);
    delete e;
}

TEST(ElementFactory, FirstNonNullAnswerWinsInRegistrationOrder)
{
    TestController tc;
    LocalFactory f;
    // Types 9 and 10 get the same two methods in opposite order, so the counts show which was
    // asked first.
    f.registerCreateMethod(9, functor(&refuses));
    f.registerCreateMethod(9, functor(&buildsSpan));
    f.registerCreateMethod(10, functor(&buildsSpan));
    f.registerCreateMethod(10, functor(&refuses));
    f.registerCreateMethod(16, functor(&buildsSpan));  // outside the table: ignored

    gFirstCalls = gSecondCalls = 0;
    SpanDataZfi* data = new SpanDataZfi(&tc.ctrl, nullptr);
    // The refusal comes first, so the same data goes on to the second method and both counts reach
    // 1.
    RaidElement* e = f.create(9, data, &tc.ctrl);
    EXPECT_NE(dynamic_cast<Span*>(e), nullptr);
    EXPECT_EQ(gFirstCalls, 1);
    EXPECT_EQ(gSecondCalls, 1);
    delete e;

    gFirstCalls = gSecondCalls = 0;
    data = new SpanDataZfi(&tc.ctrl, nullptr);
    e = f.create(10, data, &tc.ctrl);
    EXPECT_NE(e, nullptr);
    EXPECT_EQ(gSecondCalls, 1);
    EXPECT_EQ(gFirstCalls, 0);  // never asked once an element was built
    delete e;

    // One data object serves both calls, since neither builds an element to take it: 16 lies
    // outside the table and 11 has no method registered. It is therefore freed once, here.
    data = new SpanDataZfi(&tc.ctrl, nullptr);
    EXPECT_EQ(f.create(16, data, &tc.ctrl), nullptr);
    EXPECT_EQ(f.create(11, data, &tc.ctrl), nullptr);
    delete data;
}

}  // namespace

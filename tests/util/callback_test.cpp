// Callback functors: calls through plain and member translators, derived
// results, virtual dispatch, and the equality that registries use to find
// empty slots.
#include <gtest/gtest.h>

#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/Callback.h"

namespace {

struct Base {
    virtual ~Base() {}
    virtual int kind() const { return 1; }
};
struct Derived : Base {
    int kind() const override { return 2; }
};

Derived gDerived;
Derived* makeDerived(unsigned short) { return &gDerived; }
Base* makeBase(unsigned short) { return nullptr; }
int add(int a, int b) { return a + b; }
int mul(int a, int b) { return a * b; }

typedef CBFunctor1wRet<unsigned short, Base*> CreateMethod;
typedef CBFunctor2wRet<int, int, int> BinaryMethod;

struct Handler {
    virtual ~Handler() {}
    virtual int handle(int a, int b) { return a - b; }
    int other(int a, int b) { return a + b + 100; }
};
struct LoudHandler : Handler {
    int handle(int a, int b) override { return (a - b) * 10; }
};

}  // namespace

TEST(Callback, EmptyCallbacksAreEqual)
{
    CreateMethod a;
    CreateMethod b(static_cast<CBFunctorBase::DummyInit*>(nullptr));
    CreateMethod c(static_cast<DummyInit*>(0));
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(b == c);
    EXPECT_FALSE(a == makeFunctor(static_cast<CreateMethod*>(nullptr), makeDerived));
}

TEST(Callback, PlainFunctionCallsAndDerivedResult)
{
    CreateMethod m = makeFunctor(static_cast<CreateMethod*>(nullptr), makeDerived);
    Base* b = m(7);
    ASSERT_EQ(b, static_cast<Base*>(&gDerived));
    EXPECT_EQ(b->kind(), 2);

    BinaryMethod f = makeFunctor(static_cast<BinaryMethod*>(nullptr), add);
    EXPECT_EQ(f(2, 3), 5);
}

TEST(Callback, PlainFunctionEquality)
{
    CreateMethod a = makeFunctor(static_cast<CreateMethod*>(nullptr), makeDerived);
    CreateMethod b = makeFunctor(static_cast<CreateMethod*>(nullptr), makeDerived);
    CreateMethod c = makeFunctor(static_cast<CreateMethod*>(nullptr), makeBase);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
}

TEST(Callback, MemberCallbacksDispatchAndCompare)
{
    Handler h1;
    Handler h2;
    LoudHandler loud;
    BinaryMethod m1 = makeFunctor(static_cast<BinaryMethod*>(nullptr), h1, &Handler::handle);
    BinaryMethod m1again = makeFunctor(static_cast<BinaryMethod*>(nullptr), h1, &Handler::handle);
    BinaryMethod m2 = makeFunctor(static_cast<BinaryMethod*>(nullptr), h2, &Handler::handle);
    BinaryMethod other = makeFunctor(static_cast<BinaryMethod*>(nullptr), h1, &Handler::other);
    BinaryMethod virt = makeFunctor(static_cast<BinaryMethod*>(nullptr), static_cast<Handler&>(loud), &Handler::handle);
    BinaryMethod plain = makeFunctor(static_cast<BinaryMethod*>(nullptr), add);

    EXPECT_EQ(m1(9, 4), 5);
    EXPECT_EQ(other(1, 2), 103);
    EXPECT_EQ(virt(9, 4), 50) << "the override of the object's own class";
    EXPECT_TRUE(m1 == m1again);
    EXPECT_FALSE(m1 == m2) << "different objects";
    EXPECT_FALSE(m1 == other) << "different member functions";
    EXPECT_FALSE(m1 == plain);
    EXPECT_FALSE(plain == m1);
    EXPECT_FALSE(m1 == BinaryMethod());
}

TEST(Callback, CopiesCallAndCompareLikeTheSource)
{
    BinaryMethod table[3];
    table[1] = makeFunctor(static_cast<BinaryMethod*>(nullptr), mul);
    EXPECT_TRUE(table[0] == BinaryMethod());
    EXPECT_FALSE(table[1] == BinaryMethod());
    EXPECT_EQ(table[1](6, 7), 42);

    ArrayList<BinaryMethod> list(1);
    list.add(table[1]);
    list.add(makeFunctor(static_cast<BinaryMethod*>(nullptr), mul), true);
    EXPECT_EQ(list.getCount(), 1) << "an equal callback counts as a duplicate";
    EXPECT_TRUE(list.get(0) == table[1]);
    EXPECT_EQ(list.get(0)(3, 3), 9);
}

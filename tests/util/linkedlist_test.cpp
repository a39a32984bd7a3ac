// UTILS::List: sentinels and positions, insertion, removal, growth by
// index, element-wise equality, copies, and default values past the end
// that no caller can write into the list through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libmods/KelUtil/List/list.h"

namespace {

// Walks from first() until isPastEnd() and copies the elements in order, so one assertion checks
// both content and order. An empty list gives an empty vector, since its first() is already past
// the end.
template <class T>
std::vector<T> contents(const UTILS::List<T>& l)
{
    std::vector<T> v;
    for (UTILS::ListItr<T> it = l.first(); !it.isPastEnd(); it.advance()) {
        v.push_back(it.retrieve());
    }
    return v;
}

typedef std::vector<std::string> Texts;

}  // namespace

TEST(LinkedList, NewListIsEmptyWithDefaultPastEnd)
{
    UTILS::List<int*> l;
    EXPECT_TRUE(l.isEmpty());
    EXPECT_TRUE(l.empty());
    EXPECT_EQ(l.size(), 0u);
    EXPECT_TRUE(l.first() == l.end());
    EXPECT_TRUE(l.first().isPastEnd());
    // zeroth() stands before the first element, so it is not past the end even in an empty list;
    // it is the position to insert at for a new front.
    EXPECT_FALSE(l.zeroth().isPastEnd());
    EXPECT_EQ(*l.end(), nullptr);
    EXPECT_EQ(l.end().operator->(), nullptr);

    UTILS::List<std::string> s;
    EXPECT_EQ(s.end().retrieve(), "");
}

TEST(LinkedList, PushAndPop)
{
    UTILS::List<std::string> l;
    l.push_back("a");
    l.push_back("b");
    l.push_front("c");
    EXPECT_EQ(contents(l), Texts({"c", "a", "b"}));
    EXPECT_EQ(l.getCount(), 3u);
    EXPECT_EQ(l.pop_front(), "c");
    EXPECT_EQ(contents(l), Texts({"a", "b"}));
}

TEST(LinkedList, RemoveObjTakesFirstMatchOnly)
{
    UTILS::List<int> l;
    for (int v : {1, 2, 1, 3}) {
        l.add(v);
    }
    // A miss must leave the list alone: objfound turns false and the count stays 4.
    l.remove_obj(9);
    EXPECT_FALSE(l.objfound);
    EXPECT_EQ(l.getCount(), 4u);
    l.remove_obj(1);
    EXPECT_TRUE(l.objfound);
    EXPECT_EQ(contents(l), std::vector<int>({2, 1, 3}));
    l.clear();
    EXPECT_TRUE(l.isEmpty());
}

TEST(LinkedList, FindAndFindPrevious)
{
    UTILS::List<int> l;
    l.add(5);
    l.add(6);
    EXPECT_EQ(*l.find(6), 6);
    EXPECT_TRUE(l.objfound);
    // A miss answers end(), which can still be dereferenced to a default value, so callers tell a
    // miss from a hit by objfound or by comparing with end().
    EXPECT_TRUE(l.find(7) == l.end());
    EXPECT_FALSE(l.objfound);
    // The first element has no element before it, so its predecessor is zeroth(); end() is kept
    // for a value that is not in the list.
    EXPECT_TRUE(l.findPrevious(5) == l.zeroth());
    EXPECT_EQ(*l.findPrevious(6), 5);
    EXPECT_TRUE(l.findPrevious(7) == l.end());
}

TEST(LinkedList, InsertPositions)
{
    UTILS::List<std::string> l;
    l.add("a");
    l.add("b");
    // The new element goes after the given position, not before it: x after a turns {a, b} into
    // {a, x, b}.
    l.insert("x", l.first());
    EXPECT_EQ(contents(l), Texts({"a", "x", "b"}));
    // With the arguments the other way round the rule is the same: after zeroth() means the front,
    // and end() appends.
    l.insert(l.zeroth(), std::string("z"));
    l.insert("e", l.end());
    EXPECT_EQ(contents(l), Texts({"z", "a", "x", "b", "e"}));

    UTILS::List<std::string> d;
    d.add("x");
    d.add("a");
    d.add("b");
    UTILS::ListItr<std::string> b = d.find("b");
    // The new x lands after b, at the back, but the returned position is that of the x already in
    // front. With duplicates the result is therefore not a handle to the element just inserted.
    UTILS::ListItr<std::string> r = d.insert("x", b);
    EXPECT_EQ(contents(d), Texts({"x", "a", "b", "x"}));
    EXPECT_TRUE(r == d.first()) << "answers the first equal element";
}

TEST(LinkedList, IndexGrowsListWithDefaults)
{
    UTILS::List<int> l;
    // Merely indexing creates the element, even though the result is dropped here.
    l[0];
    EXPECT_EQ(l.getCount(), 1u);
    UTILS::List<std::string> s;
    s.add("only");
    // The list holds one element, so index 2 adds two: a default "" at index 1 and the slot that
    // takes "third".
    s[2] = "third";
    EXPECT_EQ(contents(s), Texts({"only", "", "third"}));
    // Resizing to less than the current count does not shrink the list; all three elements stay.
    s.resize(1);
    EXPECT_EQ(s.getCount(), 3u);
    EXPECT_EQ(s.get(0), "only");
}

TEST(LinkedList, IndexThatCannotExistNeverAliasesContentsOrOtherLists)
{
    UTILS::List<int> a;
    UTILS::List<int> b;
    a.add(1);
    b.add(2);
    // These are 2^32 - 1 and 2^31, positions no growth by index is expected to reach, so the list
    // must answer a stand-alone default instead of adding elements.
    for (unsigned index : {4294967295u, 2147483648u}) {
        int& bogus = a[index];
        EXPECT_EQ(bogus, 0);
        bogus = 99;  // a write through it lands outside every list
        EXPECT_EQ(a.getCount(), 1u);
        EXPECT_EQ(contents(a), std::vector<int>({1}));
        EXPECT_EQ(contents(b), std::vector<int>({2}));
        EXPECT_EQ(*b.end(), 0);
        EXPECT_EQ(a[index], 0) << "a fresh default every time";
    }
    *a.end() = 42;
    // The 42 written through a's end must show up neither in b nor in a later read of a's own end.
    EXPECT_EQ(*b.end(), 0);
    EXPECT_EQ(*a.end(), 0);
}

// Two lists are equal when they hold equal elements in order, not whatever
// they hold: otherwise two documents of different members would be equal,
// and finding or removing a list in a list of lists would take the first.
TEST(LinkedList, EqualityIsElementWise)
{
    UTILS::List<int> a;
    UTILS::List<int> b;
    EXPECT_TRUE(a == b);
    a.add(1);
    EXPECT_FALSE(a == b);
    b.add(1);
    EXPECT_TRUE(a == b);
    // From here a becomes {1, 3} and b {1, 2}: same length and same first element, so only
    // comparing the second one tells them apart.
    b.add(2);
    a.add(3);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a == a);

    UTILS::List<UTILS::List<int>> lists;
    lists.add(a);
    lists.add(b);
    lists.remove_obj(b);
    ASSERT_EQ(lists.getCount(), 1u);
    EXPECT_TRUE(*lists.first() == a);
}

TEST(LinkedList, CopiesAreIndependent)
{
    UTILS::List<std::string> a;
    a.add("p");
    a.add("q");
    UTILS::List<std::string> b(a);
    b.add("r");
    EXPECT_EQ(contents(a), Texts({"p", "q"}));
    EXPECT_EQ(contents(b), Texts({"p", "q", "r"}));
    a = b;
    EXPECT_EQ(contents(a), Texts({"p", "q", "r"}));
    // Self-assignment must not empty the list before copying from it.
    a = a;
    EXPECT_EQ(contents(a), Texts({"p", "q", "r"}));
    // Clearing the source after the assignment shows that a owns its elements and shares none with
    // b.
    b.clear();
    EXPECT_EQ(a.getCount(), 3u);
}

TEST(LinkedList, IteratorSteps)
{
    UTILS::List<int> l;
    l.add(1);
    l.add(2);
    UTILS::ListItr<int> it = l.zeroth();
    // Ten steps from zeroth() overrun the two elements; the iterator stops at end() instead of
    // running off the list.
    it += 10;
    EXPECT_TRUE(it == l.end());
    it = l.first();
    EXPECT_EQ(*++it, 2);
    ++it;
    EXPECT_TRUE(it.isPastEnd());
    // Advancing from past the end stays there, so the comparison with end() still holds.
    ++it;
    EXPECT_TRUE(it == l.end());
}

// Growable array and its iterator: growth by 4 slots, unique add, remove,
// sort, iteration bounds, and no ownership of pointed-to objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/ArListIt.h"

namespace {

template <class T>
std::vector<T> contents(const ArrayList<T>& l)
{
    std::vector<T> v;
    for (U16 i = 0; i < l.getCount(); ++i) {
        v.push_back(l.get(i));
    }
    return v;
}

int ascending(const void* a, const void* b)
{
    int x = *static_cast<const int*>(a);
    int y = *static_cast<const int*>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

int byText(const void* a, const void* b)
{
    return static_cast<const std::string*>(a)->compare(*static_cast<const std::string*>(b));
}

}  // namespace

TEST(ArrayList, CapacityZeroGrowsToFourOnFirstAdd)
{
    ArrayList<int> l(0);
    EXPECT_EQ(l.getCapacity(), 0);
    EXPECT_EQ(l.getCount(), 0);
    l.add(7);
    EXPECT_EQ(l.getCapacity(), 4);
    EXPECT_EQ(contents(l), std::vector<int>({7}));
}

TEST(ArrayList, GrowsByFourKeepingOrder)
{
    ArrayList<int> l(4);
    for (int i = 1; i <= 4; ++i) {
        l.add(i);
    }
    EXPECT_EQ(l.getCapacity(), 4);
    l.add(5);
    EXPECT_EQ(l.getCapacity(), 8);
    EXPECT_EQ(contents(l), std::vector<int>({1, 2, 3, 4, 5}));
    for (int i = 6; i <= 9; ++i) {
        l.add(i);
    }
    EXPECT_EQ(l.getCapacity(), 12);
    EXPECT_EQ(l.size(), 9);
    EXPECT_EQ(l[8], 9);
    EXPECT_EQ(l(0x10008u), 9) << "operator() uses the low 16 bits";
}

TEST(ArrayList, RefusesElementsOnceSixteenBitsAreFull)
{
    // Starting 3 slots below the 16-bit limit: the growth stops at 65,535
    // slots instead of wrapping to a tiny array.
    ArrayList<U16> l(65532);
    for (unsigned i = 0; i < 65532; ++i) {
        l.add(static_cast<U16>(i));
    }
    EXPECT_EQ(l.getCapacity(), 65532);
    for (unsigned i = 65532; i < 65540; ++i) {
        l.add(static_cast<U16>(i));
    }
    EXPECT_EQ(l.getCount(), 65535);
    EXPECT_EQ(l.getCapacity(), 65535);
    EXPECT_EQ(l.get(0), 0);
    EXPECT_EQ(l.get(65534), 65534);
}

TEST(ArrayList, RemoveClosesGapAndIgnoresIndexPastCount)
{
    ArrayList<char> l(4);
    l.add('a');
    l.add('b');
    l.add('c');
    l.remove(3);
    EXPECT_EQ(contents(l), std::vector<char>({'a', 'b', 'c'}));
    l.remove(0);
    EXPECT_EQ(contents(l), std::vector<char>({'b', 'c'}));
    EXPECT_EQ(l.getCapacity(), 4);
    l.remove(1);
    l.remove(0);
    EXPECT_EQ(l.getCount(), 0);
    l.remove(0);
    EXPECT_EQ(l.getCount(), 0);
}

TEST(ArrayList, UniqueAddDropsRepeats)
{
    ArrayList<U8> l(1);
    l.add(3, true);
    EXPECT_EQ(contents(l), std::vector<U8>({3})) << "appended on an empty list";
    l.add(3, true);
    l.add(4, true);
    l.add(3, true);
    EXPECT_EQ(contents(l), std::vector<U8>({3, 4}));
    l.add(3, false);
    EXPECT_EQ(contents(l), std::vector<U8>({3, 4, 3}));
}

TEST(ArrayList, SortsWithComparator)
{
    ArrayList<int> empty(0);
    empty.sort(ascending);
    EXPECT_EQ(empty.getCount(), 0);

    ArrayList<int> l(4);
    l.add(3);
    l.add(1);
    l.add(2);
    l.sort(ascending);
    EXPECT_EQ(contents(l), std::vector<int>({1, 2, 3}));

    ArrayList<std::string> s(2);
    s.add("pear");
    s.add("apple");
    s.add("fig");
    s.sort(byText);
    EXPECT_EQ(contents(s), std::vector<std::string>({"apple", "fig", "pear"}));
}

TEST(ArrayList, LeavesPointedToObjectsAlive)
{
    int* a = new int(1);
    int* b = new int(2);
    {
        ArrayList<int*> l(4);
        l.add(a);
        l.add(b);
        l.remove(0);
    }
    EXPECT_EQ(*a, 1);
    EXPECT_EQ(*b, 2);
    delete a;
    delete b;
}

TEST(ArrayListIterator, WalksAndStopsAtCount)
{
    ArrayList<int> l(4);
    ArrayListIterator<int> onEmpty(&l, 0);
    EXPECT_TRUE(onEmpty.isDone());

    l.add(10);
    l.add(20);
    l.add(30);
    std::vector<int> seen;
    ArrayListIterator<int> it(&l, 2);
    EXPECT_EQ(it.getCurrentItem(), 30);
    for (it.first(); !it.isDone(); it.next()) {
        seen.push_back(it.getCurrentItem());
    }
    EXPECT_EQ(seen, std::vector<int>({10, 20, 30}));
    EXPECT_EQ(it.getCurrentIndex(), 3);

    ArrayListIterator<int> past(&l, 3);
    EXPECT_TRUE(past.isDone());
    ArrayListIterator<int> far(&l, 60000);
    EXPECT_TRUE(far.isDone());
}

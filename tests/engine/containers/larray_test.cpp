/*
 * Exercises the array container through its contents, its size and reserve fields, and the global
 * counters in memStats. Ints builds an input array with pushes, and Contents copies one into a
 * vector that can be compared in a single check. Tests about ownership read a counter, run arrays
 * in an inner scope and read it again afterwards, so every array has to be gone before the last
 * check. Counted does the same job for constructor and destructor calls, which the allocation
 * counters cannot see.
 */
#include "tarko/containers/larray.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "tarko/containers/lstring.h"
#include "tarko/platform/lmemory.h"

using Tarko_lib::FixedMemArrayTrait;
using Tarko_lib::lArray;
using Tarko_lib::lString;
using Tarko_lib::TArrayTrait;

namespace {

// Takes exactly Size() elements from Data(), so unused reserve never shows up in a comparison.
template <class T, class Trait>
std::vector<T> Contents(const lArray<T, Trait>& a) {
    return std::vector<T>(a.Data(), a.Data() + a.Size());
}

lArray<int> Ints(std::initializer_list<int> values) {
    lArray<int> a;
    for (int v : values) a.Push(v);
    return a;
}

// Counts live instances, so that a missed or doubled destruction shows.
struct Counted {
    // Shared by all instances and never reset, while the checks use absolute values, so a test has
    // to bring it back to 0 before it ends.
    static inline int live = 0;
    int value;
    Counted() : value(0) { ++live; }
    Counted(int v) : value(v) { ++live; }
    Counted(const Counted& other) : value(other.value) { ++live; }
    // Assignment overwrites an existing instance and creates none, so the default version rightly
    // leaves live alone.
    Counted& operator=(const Counted& other) = default;
    ~Counted() { --live; }
    // Compares values only, so a temporary Counted(2) matches separately built elements in
    // RemoveElement.
    bool operator==(const Counted& other) const { return value == other.value; }
};

TEST(lArrayTest, DefaultIsAllZero) {
    lArray<int> a;
    EXPECT_EQ(nullptr, a.m_array);
    EXPECT_EQ(0, a.m_size);
    EXPECT_EQ(0, a.m_reservedSize);
    EXPECT_FALSE(a.m_bFixed);
}

TEST(lArrayTest, PushGrowsReserveExactlyOneReallocEach) {
    int reallocs = memStats.totalReallocs;
    lArray<int, TArrayTrait<3, 8, 16, 16>> a;
    for (int i = 0; i < 5; ++i) a.Push(i * 10);
    // Five pushes give five reallocations, so the first push, made without any storage, is counted
    // as one too.
    EXPECT_EQ(5, memStats.totalReallocs - reallocs);
    EXPECT_EQ(5, a.Size());
    EXPECT_EQ(5, a.m_reservedSize);
    EXPECT_EQ((std::vector<int>{0, 10, 20, 30, 40}), Contents(a));
    EXPECT_EQ(20, a.NumBytes());
    EXPECT_EQ(40, a.Last());
}

TEST(lArrayTest, AddReturnsFirstNewIndex) {
    lArray<int> a = Ints({1, 2});
    // Adding 3 elements to 2 returns the old size, 2; the new elements take indexes 2 to 4.
    EXPECT_EQ(2, a.Add(3));
    EXPECT_EQ(5, a.Size());
    EXPECT_EQ(5, a.m_reservedSize);
}

TEST(lArrayTest, RemoveShrinksToSize) {
    lArray<int> a = Ints({10, 20, 30, 40});
    // The arguments are a start index and a count: indexes 1 and 2 go, and 40 moves down to index
    // 1.
    a.Remove(1, 2);
    EXPECT_EQ((std::vector<int>{10, 40}), Contents(a));
    EXPECT_EQ(2, a.m_reservedSize);

    a.Remove(0, 2);
    EXPECT_EQ(0, a.Size());
    EXPECT_EQ(0, a.m_reservedSize);
    EXPECT_EQ(nullptr, a.m_array);
}

TEST(lArrayTest, RemoveElementRemovesEveryMatch) {
    lArray<int> a = Ints({3, 1, 3, 3});
    EXPECT_EQ(3, a.RemoveElement(3));
    EXPECT_EQ((std::vector<int>{1}), Contents(a));
    EXPECT_EQ(1, a.m_reservedSize);
    EXPECT_EQ(0, a.RemoveElement(3));

    // The value may be an element of the array itself, which the first removal moves.
    lArray<int> b = Ints({3, 1, 3, 3});
    // b(0) refers to a slot, not to a fixed value. Once the first 3 is gone that slot holds 1, so
    // reading the reference again would search for the wrong number.
    EXPECT_EQ(3, b.RemoveElement(b(0)));
    EXPECT_EQ((std::vector<int>{1}), Contents(b));
}

TEST(lArrayTest, AddUniqueElement) {
    struct Case {
        // The aggregate is initialized directly from braces, so the arrays behind these lists live
        // as long as cases does.
        std::initializer_list<int> start;
        int value;
        // Index of the first equal element, or the old size if the value is appended: {7, 5, 7}
        // gives 0, and {5} without a 7 gives 1.
        int index;
        std::vector<int> after;
    } cases[] = {
        {{5, 7}, 7, 1, {5, 7}},
        {{5}, 7, 1, {5, 7}},
        {{}, 7, 0, {7}},
        {{7, 5, 7}, 7, 0, {7, 5, 7}},
    };
    for (const Case& c : cases) {
        lArray<int> a = Ints(c.start);
        EXPECT_EQ(c.index, a.AddUniqueElement(c.value));
        EXPECT_EQ(c.after, Contents(a));
        EXPECT_EQ((int)c.after.size(), a.m_reservedSize);
    }
}

TEST(lArrayTest, SetSize) {
    int live = memStats.numAllocs;
    lArray<int> a;
    a.SetSize(4);
    EXPECT_EQ(4, a.Size());
    EXPECT_EQ(4, a.m_reservedSize);
    // Gives the new elements known values, so that the shrink below can show which ones it keeps.
    for (int i = 0; i < 4; ++i) a(i) = i;

    a.SetSize(2);
    EXPECT_EQ((std::vector<int>{0, 1}), Contents(a));
    EXPECT_EQ(2, a.m_reservedSize);

    a.SetSize(0);
    EXPECT_EQ(0, a.Size());
    EXPECT_EQ(0, a.m_reservedSize);
    EXPECT_EQ(nullptr, a.m_array);
    // Checked while the array is still in scope, so it is SetSize(0) that must free the storage,
    // not the destructor.
    EXPECT_EQ(live, memStats.numAllocs);
}

TEST(lArrayTest, EmptyAndClear) {
    int live = memStats.numAllocs;
    {
        lArray<lString> a;
        a.Push("one");
        a.Push("two");
        a.Push("three");
        // Destroys the three strings but leaves room for 8 elements.
        a.Empty(8);
        EXPECT_EQ(0, a.Size());
        EXPECT_EQ(8, a.m_reservedSize);
        EXPECT_EQ(live + 1, memStats.numAllocs);  // only the storage is left

        a.Push("four");
        // Unlike Empty, Clear takes no reserve argument: it frees the text of "four" and keeps the
        // 8 slots.
        a.Clear();
        EXPECT_EQ(0, a.Size());
        EXPECT_EQ(8, a.m_reservedSize);
        EXPECT_EQ(live + 1, memStats.numAllocs);

        a.Empty(0);
        EXPECT_EQ(nullptr, a.m_array);
    }
    EXPECT_EQ(live, memStats.numAllocs);
}

TEST(lArrayTest, CopyAndAssign) {
    int live = memStats.numAllocs;
    {
        lArray<lString> a;
        a.Push("a");
        a.Push("b");
        a.Push("c");

        lArray<lString> copy(a);
        EXPECT_EQ(3, copy.m_reservedSize);
        EXPECT_STREQ("c", copy(2).CStr());
        // Different addresses show that the strings were copied one by one and not as raw
        // pointers, which would free each text twice.
        EXPECT_NE(a(0).CStr(), copy(0).CStr());

        lArray<lString> longer;
        for (const char* s : {"1", "2", "3", "4", "5"}) longer.Push(s);
        // Shrinking from 5 elements to 3 has to destroy the surplus strings; the allocation check
        // after the scope would show any that stay behind.
        longer = a;
        EXPECT_EQ(3, longer.Size());
        EXPECT_EQ(3, longer.m_reservedSize);
        EXPECT_STREQ("b", longer(1).CStr());

        lArray<lString> shorter;
        shorter.Push("x");
        shorter = a;
        EXPECT_EQ(3, shorter.Size());
        EXPECT_STREQ("a", shorter(0).CStr());
        EXPECT_STREQ("c", shorter(2).CStr());

        // Self-assignment through a reference: releasing the target before reading the source
        // would lose all three strings.
        lArray<lString>& self = shorter;
        shorter = self;
        EXPECT_EQ(3, shorter.Size());
    }
    EXPECT_EQ(live, memStats.numAllocs);
}

// Removing complex elements destructs them before the later ones move down: no string stays
// allocated and no instance is destroyed twice.
TEST(lArrayTest, RemovalsDestructComplexElements) {
    {
        lArray<Counted> a;
        // Each temporary dies at the end of its statement, so only the six stored copies are
        // counted.
        for (int v : {1, 2, 3, 2, 5, 6}) a.Push(Counted(v));
        EXPECT_EQ(6, Counted::live);
        a.Remove(0, 1);
        EXPECT_EQ(5, Counted::live);
        // The array goes from {2, 3, 2, 5, 6} to {3, 5, 6}. The temporary used for the search is
        // destroyed with this statement and does not affect the next count.
        EXPECT_EQ(2, a.RemoveElement(Counted(2)));
        EXPECT_EQ(3, Counted::live);
        a.SetSize(1);
        EXPECT_EQ(1, Counted::live);
        EXPECT_EQ(3, a(0).value);
        // Growing from 1 to 3 must construct two elements, as the count goes back up to 3.
        a.SetSize(3);
        EXPECT_EQ(3, Counted::live);
        a.SetSize(0);
        EXPECT_EQ(0, Counted::live);
        // Add has to construct its elements as well: the array destroys two on leaving the scope,
        // which would take live to -2 if they were raw storage.
        a.Add(2);
    }
    EXPECT_EQ(0, Counted::live);

    int live = memStats.numAllocs;
    {
        lArray<lString> a;
        for (const char* s : {"alpha", "beta", "gamma", "delta"}) a.Push(s);
        a.Remove(0, 1);
        EXPECT_STREQ("beta", a(0).CStr());
        EXPECT_STREQ("delta", a(2).CStr());
        EXPECT_EQ(live + 4, memStats.numAllocs);  // the storage and three texts
        a.SetSize(1);
        EXPECT_STREQ("beta", a(0).CStr());
        EXPECT_EQ(live + 2, memStats.numAllocs);
    }
    EXPECT_EQ(live, memStats.numAllocs);
}

TEST(lArrayTest, PushOfOwnElement) {
    lArray<lString> a;
    a.Push("first");
    // The argument refers to storage that growing the array may move, so its text must still be
    // readable when the new element is built.
    for (int i = 0; i < 4; ++i) a.Push(a(0));
    EXPECT_EQ(5, a.Size());
    for (int i = 0; i < 5; ++i) EXPECT_STREQ("first", a(i).CStr());
}

using FixedInts = lArray<int, FixedMemArrayTrait<64>>;

TEST(lArrayTest, FixedMemoryArrayNeverAllocates) {
    // Everything is recorded first and checked afterwards, so nothing else allocates between.
    lMemStats before = memStats;
    bool startsUnbound, bound, fixedFlag;
    int fullReserve, reserveAfterRemove, size, contents[5];
    {
        FixedInts a;
        startsUnbound = a.m_array == nullptr;
        // Sixteen four-byte ints fill the 64 bytes exactly, without a request to grow.
        for (int i = 0; i < 16; ++i) a.Push(i);
        // The elements live in m_data inside the array object; m_array stays null until it is
        // first needed.
        bound = a.m_array == (int*)a.m_data;
        fullReserve = a.m_reservedSize;
        fixedFlag = a.m_bFixed;
        // Leaves 10 to 15; removing 12 next leaves the five values compared below.
        a.Remove(0, 10);
        a.RemoveElement(12);
        size = a.Size();
        for (int i = 0; i < 5; ++i) contents[i] = a(i);
        reserveAfterRemove = a.m_reservedSize;
        // Asking for a reserve of 4 must still leave room for the 16 elements added next.
        a.Empty(4);
        a.Add(16);
        a.Clear();
    }
    lMemStats after = memStats;

    EXPECT_TRUE(startsUnbound);
    EXPECT_TRUE(bound);
    EXPECT_EQ(16, fullReserve);
    EXPECT_TRUE(fixedFlag);
    EXPECT_EQ(5, size);
    EXPECT_EQ((std::vector<int>{10, 11, 13, 14, 15}), std::vector<int>(contents, contents + 5));
    EXPECT_EQ(16, reserveAfterRemove);
    EXPECT_EQ(before.totalAllocs, after.totalAllocs);
    EXPECT_EQ(before.totalReallocs, after.totalReallocs);
    EXPECT_EQ(before.totalFrees, after.totalFrees);
}

TEST(lArrayDeathTest, FixedMemoryArrayCannotGrowOrResize) {
    // The statement runs in a child process, so its abort does not end the test run. Add(16) fills
    // the array and the Push is the 17th element. The expected text is a regular expression that
    // includes the position of the check in larray.h, so moving that check means updating it here.
    EXPECT_DEATH(
        {
            FixedInts a;
            a.Add(16);
            a.Push(16);
        },
        "lArray::CheckReserveGrow: Cannot grow a fixed memory array\" \\)\nFile      : larray.h\nLine      : 347\n"
        "Function  : CheckReserveGrow");
    EXPECT_DEATH(
        {
            FixedInts a;
            a.SetReserve(4);
        },
        "lArray::SetReserve: Cannot set reserve of a fixed memory array\" \\)\nFile      : larray.h\nLine      : 391\n"
        "Function  : SetReserve");
}

} // namespace

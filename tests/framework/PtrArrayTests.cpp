// PtrArrayTests.cpp: the typed pointer array stores pointers and never deletes them.
#include <afxtempl.h>

#include <gtest/gtest.h>

namespace {

// Shows that the typed array only stores pointers and leaves the objects to their owners.
// Sentinel's destructor raises a counter that the test holds by reference, so a deletion made by
// the array would show in the count. The tests grow, shrink, empty and edit arrays that point to
// stack objects, then check in debug builds that bad indexes stop the process.
struct Sentinel {
    explicit Sentinel(int id, int& deletions) : m_id(id), m_deletions(deletions) {}
    ~Sentinel() { ++m_deletions; }
    int m_id;
    int& m_deletions;
};

using SentinelArray = CTypedPtrArray<CPtrArray, Sentinel*>;

TEST(TypedPtrArray, SetSizeKeepsNullFillsAndShrinksWithoutDeleting)
{
    int deletions = 0;
    Sentinel a(1, deletions), b(2, deletions), c(3, deletions);
    {
        SentinelArray array;
        array.Add(new Sentinel(0, deletions));
        // Deleted by hand, as the array will not do it; slot 0 dangles until SetAt replaces it.
        // This is the one deletion counted.
        delete array[0];
        array.SetAt(0, &a);
        array.Add(&b);
        array.Add(&c);
        ASSERT_EQ(1, deletions);

        array.SetSize(5);
        ASSERT_EQ(5, array.GetSize());
        EXPECT_EQ(&a, array.GetAt(0));
        EXPECT_EQ(&b, array[1]);
        EXPECT_EQ(&c, array.GetAt(2));
        EXPECT_EQ(nullptr, array.GetAt(3));
        EXPECT_EQ(nullptr, array.GetAt(4));

        array.SetSize(1);
        EXPECT_EQ(1, array.GetSize());
        EXPECT_EQ(&a, array[0]);

        // Growing again after a shrink must not resurrect the dropped pointers.
        array.SetSize(2);
        EXPECT_EQ(nullptr, array[1]);

        array.RemoveAll();
        EXPECT_EQ(0, array.GetSize());
        array.Add(&b);
    }
    // The array was destroyed while holding &b, yet the count has not moved.
    EXPECT_EQ(1, deletions);
    EXPECT_EQ(2, b.m_id);
}

TEST(TypedPtrArray, RemoveAndWritableElements)
{
    int deletions = 0;
    Sentinel s[4] = {Sentinel(0, deletions), Sentinel(1, deletions), Sentinel(2, deletions),
                     Sentinel(3, deletions)};
    SentinelArray array;
    EXPECT_EQ(0, array.Add(&s[0]));
    EXPECT_EQ(1, array.Add(&s[1]));
    EXPECT_EQ(2, array.Add(&s[1]));
    EXPECT_EQ(3, array.Add(&s[3]));
    // Writes through the returned reference and replaces the duplicate &s[1], so that slot i holds
    // id i.
    array.ElementAt(2) = &s[2];
    ASSERT_EQ(4, array.GetSize());
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(i, array[i]->m_id);
    }
    EXPECT_EQ(3, array.GetUpperBound());

    // Takes a start and a count: slots 1 and 2 go, and &s[3] moves down from slot 3 to slot 1.
    array.RemoveAt(1, 2);
    ASSERT_EQ(2, array.GetSize());
    EXPECT_EQ(&s[3], array[1]);
    array[1] = &s[2];
    EXPECT_EQ(&s[2], array.GetAt(1));
    EXPECT_EQ(0, deletions);
}

TEST(TypedPtrArray, OutOfRangeIndexAsserts)
{
#ifndef _DEBUG
    GTEST_SKIP() << "assertions are compiled out";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SentinelArray array;
    array.SetSize(2);
    EXPECT_DEATH(array.GetAt(2), "");
    EXPECT_DEATH(array.ElementAt(-1), "");
    // The start is valid, but 1 + 2 = 3 reaches past the size of 2.
    EXPECT_DEATH(array.RemoveAt(1, 2), "");
#endif
}

} // namespace

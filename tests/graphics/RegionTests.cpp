// RegionTests.cpp: region arithmetic keeps rectangles disjoint and covers exactly the right pixels.
#include "platform/graphics/Region.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace bt::gfx {
namespace {

// Adds up the listed rectangles, whose right and bottom edges are exclusive. A pixel lying in two
// rectangles would count twice here but once in coveredPixels, so equal results show that the
// rectangles are disjoint.
int area(const Region& region)
{
    int total = 0;
    for (const PixelRect& r : region.rects()) {
        total += (r.right - r.left) * (r.bottom - r.top);
    }
    return total;
}

// Disjoint rectangles: the area of the list equals the number of covered pixels.
int coveredPixels(const Region& region)
{
    int count = 0;
    // The scan covers -20 to 39 on both axes, which holds the shapes of the cases below with a
    // margin. A case reaching further would need a larger window, or its pixels would go
    // uncounted.
    for (int y = -20; y < 40; ++y) {
        for (int x = -20; x < 40; ++x) {
            count += region.contains(x, y) ? 1 : 0;
        }
    }
    return count;
}

// More rectangles than a region keeps in place.
Region threeHoles()
{
    Region r(PixelRect{0, 0, 30, 30});
    // The holes span 2 to 5, 10 to 13 and 20 to 23 on the diagonal, so they don't touch. Each
    // removes 9 pixels: 900 - 27 = 873.
    for (int at : {2, 10, 20}) {
        r.subtract(PixelRect{at, at, at + 3, at + 3});
    }
    return r;
}

// The region comes from a function, so it is built inside the loop, under the trace that names its
// case. Empty results expect bounds of four zeros.
struct RegionCase {
    const char* name;
    std::function<Region()> build;
    int pixels;
    PixelRect bounds;
};

TEST(GraphicsRegion, OperationsCoverTheExpectedPixels)
{
    const RegionCase cases[] = {
        {"empty rect", [] { return Region(PixelRect{5, 5, 5, 9}); }, 0, {}},
        {"inverted rect", [] { return Region(PixelRect{9, 9, 5, 5}); }, 0, {}},
        {"overlapping union",
         [] {
             // The squares share a 5 x 5 corner: 100 + 100 - 25 = 175.
             Region r(PixelRect{0, 0, 10, 10});
             r.unite(PixelRect{5, 5, 15, 15});
             return r;
         },
         175, {0, 0, 15, 15}},
        {"hole punched",
         [] {
             Region r(PixelRect{0, 0, 10, 10});
             r.subtract(PixelRect{3, 3, 6, 6});
             return r;
         },
         91, {0, 0, 10, 10}},
        {"subtract all",
         [] {
             Region r(PixelRect{0, 0, 10, 10});
             r.subtract(PixelRect{-1, -1, 11, 11});
             return r;
         },
         0, {}},
        {"intersect region with hole",
         [] {
             // The overlap is x 4 to 10, y 0 to 5, or 30 pixels. The part of the hole inside it is
             // x 4 to 6, y 3 to 5, so 4 are missing and 26 remain.
             Region r(PixelRect{0, 0, 10, 10});
             r.subtract(PixelRect{3, 3, 6, 6});
             Region other(PixelRect{4, 0, 20, 5});
             r.intersect(other);
             return r;
         },
         26, {4, 0, 10, 5}},
        {"holes past the few kept in place", threeHoles, 873, {0, 0, 30, 30}},
        {"holes, then cut back to a strip",
         [] {
             Region r = threeHoles();
             // The strip has 30 x 5 = 150 pixels and contains just the middle hole, which leaves
             // 141.
             r.intersect(PixelRect{0, 9, 30, 14});
             return r;
         },
         141, {0, 9, 30, 14}},
        {"offset",
         [] {
             Region r(PixelRect{0, 0, 4, 4});
             r.offset(10, 20);
             return r;
         },
         16, {10, 20, 14, 24}},
    };
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Region r = c.build();
        EXPECT_EQ(area(r), c.pixels);
        EXPECT_EQ(coveredPixels(r), c.pixels);
        const PixelRect b = r.bounds();
        EXPECT_EQ((std::tuple(b.left, b.top, b.right, b.bottom)),
                  (std::tuple(c.bounds.left, c.bounds.top, c.bounds.right, c.bounds.bottom)));
        EXPECT_EQ(r.empty(), c.pixels == 0);
    }
}

// The left edges stand for the rectangles themselves: the tests below give each rectangle in a
// list a different one, so a lost, repeated or reordered entry shows up.
std::vector<int> lefts(const RectList& list)
{
    std::vector<int> out;
    for (const PixelRect& r : list) {
        out.push_back(r.left);
    }
    return out;
}

// The list changes storage past its inline rectangles; copies, moves and reuse must
// keep every rectangle in order across that change.
TEST(GraphicsRegion, RectListKeepsItsRectanglesAcrossTheInlineLimit)
{
    RectList list;
    for (int i = 0; i < 6; ++i) {
        list.push_back({i, 0, i + 1, 1});
    }
    EXPECT_EQ(lefts(list), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    // The copy is taken before the move, so it can serve as the reference for what the moved list
    // should hold.
    const RectList copy = list;
    RectList moved = std::move(list);
    EXPECT_EQ(lefts(copy), lefts(moved));
    EXPECT_TRUE(list.empty());  // NOLINT(bugprone-use-after-move): a moved-from list is reusable
    list.push_back({9, 0, 10, 1});
    EXPECT_EQ(lefts(list), (std::vector<int>{9}));

    // Clearing a list that held six and adding two must leave exactly those two, with nothing left
    // from before.
    moved.clear();
    moved.push_back({7, 0, 8, 1});
    moved.push_back({8, 0, 9, 1});
    EXPECT_EQ(lefts(moved), (std::vector<int>{7, 8}));

    RectList small;
    small.push_back({1, 0, 2, 1});
    // Assignment is tried in both directions: a longer list over a single entry, then an empty
    // list over six.
    small = copy;
    EXPECT_EQ(lefts(small), lefts(copy));
    small = RectList{};
    EXPECT_TRUE(small.empty());
}

}  // namespace
}  // namespace bt::gfx

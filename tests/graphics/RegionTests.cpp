// RegionTests.cpp: region arithmetic keeps rectangles disjoint and covers exactly the right pixels.
#include "platform/graphics/Region.h"

#include <gtest/gtest.h>

#include <functional>

namespace bt::gfx {
namespace {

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
    for (int y = -20; y < 40; ++y) {
        for (int x = -20; x < 40; ++x) {
            count += region.contains(x, y) ? 1 : 0;
        }
    }
    return count;
}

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
             Region r(PixelRect{0, 0, 10, 10});
             r.subtract(PixelRect{3, 3, 6, 6});
             Region other(PixelRect{4, 0, 20, 5});
             r.intersect(other);
             return r;
         },
         26, {4, 0, 10, 5}},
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

}  // namespace
}  // namespace bt::gfx

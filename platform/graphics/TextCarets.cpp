// TextCarets.cpp: caret columns and hit-testing over a shaped line's clusters;
// the caret stops at cluster boundaries only.
#include "platform/graphics/TextCarets.h"

#include "platform/graphics/GdiApi.h"

#include <algorithm>

namespace bt::gfx {
namespace {

// Converts between UTF-16 positions and pixel columns by scanning the clusters of one shaped line,
// which are stored left to right while their begin and end count logical text. lineCarets shapes
// the text in the DC's font, and the queries of LineCarets then only read that result. A
// right-to-left cluster in columns [10, 18) has its leading edge at 18 and its trailing edge at
// 10.
int leadingEdge(const ShapedCluster& c) { return c.rightToLeft ? c.right : c.left; }
int trailingEdge(const ShapedCluster& c) { return c.rightToLeft ? c.left : c.right; }

}  // namespace

int LineCarets::caretX(int index) const
{
    const std::vector<ShapedCluster>& clusters = m_line.clusters;
    if (clusters.empty()) {
        return 0;
    }
    if (index >= m_length) {
        // After the last character: its trailing edge.
        for (const ShapedCluster& c : clusters) {
            // The logically last cluster need not be the rightmost: in a wholly right-to-left line
            // it comes first, and the caret after the text stands at its left edge.
            if (c.end >= m_length) {
                return trailingEdge(c);
            }
        }
        return m_line.width;
    }
    for (const ShapedCluster& c : clusters) {
        if (index >= c.begin && index < c.end) {
            return leadingEdge(c);
        }
    }
    return 0;
}

int LineCarets::indexAt(int x) const
{
    const std::vector<ShapedCluster>& clusters = m_line.clusters;
    if (clusters.empty()) {
        return 0;
    }
    for (const ShapedCluster& c : clusters) {
        // The first midpoint right of x decides. For [10, 17) it is 13: column 12 takes this
        // cluster's left side, column 13 goes on to the next cluster.
        if (x < (c.left + c.right) / 2) {
            return c.rightToLeft ? c.end : c.begin;
        }
    }
    const ShapedCluster& last = clusters.back();
    return last.rightToLeft ? last.begin : last.end;
}

std::vector<std::pair<int, int>> LineCarets::spans(int begin, int end) const
{
    std::vector<std::pair<int, int>> out;
    for (const ShapedCluster& c : m_line.clusters) {
        // An empty range overlaps nothing, so it gives no spans; a partly covered cluster counts
        // whole.
        if (std::max(begin, c.begin) >= std::min(end, c.end)) {
            continue;
        }
        // Range [0, 2) over columns [0, 8) and [8, 15) gives one span, 0 to 15. Mixed directions
        // can leave gaps, hence several spans.
        if (!out.empty() && out.back().second == c.left) {
            out.back().second = c.right;
        } else if (c.left < c.right) {
            out.emplace_back(c.left, c.right);
        }
    }
    return out;
}

int LineCarets::next(int index) const
{
    int best = m_length;
    for (const ShapedCluster& c : m_line.clusters) {
        if (c.begin > index) {
            // Clusters may be out of logical order, so all are examined for the nearest begin.
            best = std::min(best, c.begin);
        }
    }
    return std::min(best, m_length);
}

int LineCarets::previous(int index) const
{
    int best = 0;
    for (const ShapedCluster& c : m_line.clusters) {
        if (c.begin < index) {
            // From inside a cluster this is its own begin: position 3 in [2, 4) steps to 2.
            best = std::max(best, c.begin);
        }
    }
    return best;
}

LineCarets lineCarets(HDC dc, std::u16string_view text)
{
    LockedDc locked = lockDc(dc);
    const std::shared_ptr<FontInstance> font =
        locked && locked->state.font.object ? locked->state.font.object->instance() : nullptr;
    if (!font) {
        // With no clusters and length 0, each position and column query answers 0.
        return {};
    }
    return LineCarets(shapeLine(*font, text), static_cast<int>(text.size()));
}

}  // namespace bt::gfx

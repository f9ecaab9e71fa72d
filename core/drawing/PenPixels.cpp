/*
 * Integer pixel geometry for pens: ClipSegment shortens a segment before it is walked, while
 * OutlineThrough and Bands turn a rectangle's outline into boxes to fill.
 */
#include "core/drawing/PenPixels.h"

#include <cmath>

bool ClipSegment(std::int64_t& x0, std::int64_t& y0, std::int64_t& x1, std::int64_t& y1,
                 std::int64_t lo, std::int64_t hiX, std::int64_t hiY) {
    const long double dx = x1 - x0, dy = y1 - y0;
    long double t0 = 0, t1 = 1;
    // One entry per edge (left, right, top, bottom): the point at parameter t is within that edge
    // when p * t <= q.
    const long double p[4] = {-dx, dx, -dy, dy};
    const long double q[4] = {static_cast<long double>(x0 - lo), static_cast<long double>(hiX - x0),
                              static_cast<long double>(y0 - lo),
                              static_cast<long double>(hiY - y0)};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: wholly outside it or not limited by it, and dividing would be by
        // zero.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const long double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // Both new ends are measured from the old start, which the next lines overwrite.
    const std::int64_t ax = x0, ay = y0;
    x0 = ax + std::llround(t0 * dx);
    y0 = ay + std::llround(t0 * dy);
    x1 = ax + std::llround(t1 * dx);
    y1 = ay + std::llround(t1 * dy);
    return true;
}

std::array<PixelBox, 4> Outline::Bands() const {
    constexpr PixelBox none{0, 0, 0, 0};
    if (inner.Empty()) return {outer, none, none, none};
    return {PixelBox{outer.x1, outer.y1, outer.x2, inner.y1},
            PixelBox{outer.x1, inner.y2, outer.x2, outer.y2},
            PixelBox{outer.x1, inner.y1, inner.x1, inner.y2},
            PixelBox{inner.x2, inner.y1, outer.x2, inner.y2}};
}

Outline OutlineThrough(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                       std::int64_t pen) {
    // With left 10, right 20 and pen 3, before is 1 and after 2: outer spans 9 to 22, inner 12 to
    // 19.
    const std::int64_t before = PenBefore(pen), after = pen - before;
    return {{left - before, top - before, right + after, bottom + after},
            {left - before + pen, top - before + pen, right - before, bottom - before}};
}

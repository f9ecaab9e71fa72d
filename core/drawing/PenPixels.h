// The pixels a pen sets on a raster. The image canvas fills them; the SVG canvas writes the same
// boxes, so that the window, the PNG and the SVG show one picture.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>

// The pixels [x1, x2) x [y1, y2).
struct PixelBox {
    std::int64_t x1, y1, x2, y2;
    bool Empty() const { return x1 >= x2 || y1 >= y2; }
    bool operator==(const PixelBox&) const = default;
};

// Across a line, a pen `width` pixels wide takes this many pixels before the line's own pixel
// and the rest after it.
constexpr std::int64_t PenBefore(std::int64_t width) {
    return (width - 1) / 2;
}

// The segment from (x0, y0) to (x1, y1) cut to the rectangle [lo, hiX] x [lo, hiY]
// (Liang-Barsky); false when none of it is inside.
bool ClipSegment(std::int64_t& x0, std::int64_t& y0, std::int64_t& x1, std::int64_t& y1,
                 std::int64_t lo, std::int64_t hiX, std::int64_t hiY);

// The margin beyond a width x height raster within which WalkLine walks a segment exactly as
// it lies; a segment with an end beyond it is cut to the raster and the margin first.
constexpr std::int64_t WalkMargin(std::int64_t pen) {
    return pen + 64;
}
inline bool WalkedAsItLies(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                           std::int64_t pen, std::int64_t width, std::int64_t height) {
    const std::int64_t m = WalkMargin(pen);
    auto inside = [&](std::int64_t x, std::int64_t y) {
        return x >= -m && x <= width + m && y >= -m && y <= height + m;
    };
    return inside(x0, y0) && inside(x1, y1);
}

// A steep step to the next column (|x1 - x0| = 1, |y1 - y0| = n >= 2), walked as it lies,
// takes this many rows in x0's column, from y0 on, and the rest in x1's: Bresenham's walk in
// closed form, for a canvas that sets those rows as two boxes.
constexpr std::int64_t SteepStepFirstRows(std::int64_t n) {
    return (n + 1) / 2;
}

// The pixels of a line from (x0, y0) up to, not including, (x1, y1) with a pen `pen` pixels
// wide, on a width x height raster: Bresenham's walk, and at every step `run` gets the pen's
// run across the line's main direction (a box `pen` pixels wide across, 1 along). Runs may
// reach outside the raster; the caller clips.
template <class Run>
void WalkLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, std::int64_t pen,
              std::int64_t width, std::int64_t height, Run&& run) {
    // A segment reaching far outside the raster (an axis of a far view) is cut to the raster
    // and a margin wider than the pen first, so the walk stays as short as the raster; one that
    // stays within the margin (every curve's) is walked exactly as it lies.
    const std::int64_t margin = WalkMargin(pen);
    const std::int64_t lo = -margin, hiX = width + margin, hiY = height + margin;
    if (!WalkedAsItLies(x0, y0, x1, y1, pen, width, height) &&
        !ClipSegment(x0, y0, x1, y1, lo, hiX, hiY))
        return;
    const std::int64_t before = PenBefore(pen);
    const std::int64_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const std::int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    const bool steep = -dy > dx;
    std::int64_t error = dx + dy;
    std::int64_t cx = x0, cy = y0;
    while (cx != x1 || cy != y1) {
        if (steep)
            run(PixelBox{cx - before, cy, cx - before + pen, cy + 1});
        else
            run(PixelBox{cx, cy - before, cx + 1, cy - before + pen});
        const std::int64_t e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            cx += sx;
        }
        if (e2 <= dx) {
            error += dx;
            cy += sy;
        }
    }
}

// A rectangle's outline drawn with a pen `pen` pixels wide: the sides are lines through the
// pixels (left, top) and (right, bottom) - the outline's own corner pixels - each as wide as the
// pen, placed across as a line's pen is, and meeting in full square corners. The outline is
// `outer` less `inner`; `inner` is empty when the sides overlap, as on the plot's 2 x 2 dots.
struct Outline {
    PixelBox outer, inner;
    // The outline as boxes that do not overlap: all of `outer` when `inner` is empty, else the
    // top and bottom bands and the two sides between them.
    std::array<PixelBox, 4> Bands() const;
};
Outline OutlineThrough(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                       std::int64_t pen);

// The runs of a walk joined where one continues another: a straight line becomes one box, a
// curve's steep stretch a few. `write` gets each finished box; a run is as wide across as `pen`.
class RunJoiner {
public:
    template <class Write> void Add(const PixelBox& run, std::int64_t pen, Write&& write) {
        if (pending_) {
            PixelBox& p = *pending_;
            const bool column = run.x1 == p.x1 && run.x2 == p.x2 && p.x2 - p.x1 == pen;
            const bool row = run.y1 == p.y1 && run.y2 == p.y2 && p.y2 - p.y1 == pen;
            if (column && (run.y1 == p.y2 || run.y2 == p.y1)) {
                p.y1 = std::min(p.y1, run.y1);
                p.y2 = std::max(p.y2, run.y2);
                return;
            }
            if (row && (run.x1 == p.x2 || run.x2 == p.x1)) {
                p.x1 = std::min(p.x1, run.x1);
                p.x2 = std::max(p.x2, run.x2);
                return;
            }
            write(p);
        }
        pending_ = run;
    }
    template <class Write> void Flush(Write&& write) {
        if (pending_) write(*pending_);
        pending_.reset();
    }

private:
    std::optional<PixelBox> pending_; // the last run, still growing
};

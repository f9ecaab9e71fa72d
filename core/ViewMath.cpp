/*
 * Computes how the plot view changes when it is zoomed, moved, resized or dragged. Scales are
 * whole pixels per unit: the zooms go through ZoomSteps, which repeats ZoomIn or ZoomOut until one
 * refuses. Sums and products are formed in long double, and shifts, drags and zooms about a pixel
 * clamp the origin before rounding it back to 32 bits. ViewDrag keeps state between events, and
 * its MoveTo changes nothing until Start has been called.
 */
#include "core/ViewMath.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/NumberText.h"

std::optional<std::int32_t> ZoomIn(std::int32_t pixelsPerUnit) {
    // Rounded to a whole scale: 20 gives 28, and 28 gives 39.2, so 39.
    const long long next = std::llrint(static_cast<long double>(pixelsPerUnit) * kZoomFactor);
    if (next > kMaxPixelsPerUnit) return std::nullopt;
    return std::int32_t(next);
}

std::optional<std::int32_t> ZoomOut(std::int32_t pixelsPerUnit) {
    // The rounding means that a step out and one back in need not restore the scale: 5 goes to 4
    // and then to 6. From 4 the step gives 3, and from 3 it would give 2 and is refused.
    const long long next = std::llrint(static_cast<long double>(pixelsPerUnit) / kZoomFactor);
    if (next < kMinPixelsPerUnit) return std::nullopt;
    return std::int32_t(next);
}

PixelPoint ZoomOrigin(std::int32_t oldScale, std::int32_t newScale, PixelPoint origin,
                      PixelPoint fixed) {
    auto axis = [&](std::int32_t o, std::int32_t p) {
        // The difference is taken in 64 bits, since two 32-bit values far apart could overflow.
        // With the origin at 100, the fixed pixel at 150 and the scale going from 20 to 28, the
        // point is 2.5 and the origin moves to 150 - 70 = 80.
        const long double point = static_cast<long double>(p - std::int64_t(o)) / oldScale;
        const long double moved = p - point * newScale;
        return std::int32_t(std::llrint(std::clamp<long double>(moved, kMinOrigin, kMaxOrigin)));
    };
    return {axis(origin.x, fixed.x), axis(origin.y, fixed.y)};
}

std::int32_t ZoomSteps(std::int32_t pixelsPerUnit, int steps) {
    for (; steps > 0; --steps) {
        const auto next = ZoomIn(pixelsPerUnit);
        // A refused step keeps what was reached so far: 5 steps out from 4 end at 3.
        if (!next) break;
        pixelsPerUnit = *next;
    }
    for (; steps < 0; ++steps) {
        const auto next = ZoomOut(pixelsPerUnit);
        if (!next) break;
        pixelsPerUnit = *next;
    }
    return pixelsPerUnit;
}

void ViewReset(PlotView& view, int width, int height) {
    view = {kDefaultPixelsPerUnit, width / 2, height / 2};
}

namespace {
// Far views stay inside 32 bits with room for every offset the drawing adds to the origin.
std::int32_t ClampOrigin(long double v) {
    // Clamped before it is rounded, so that the result fits the 32-bit type.
    return std::int32_t(std::llrint(std::clamp<long double>(v, kMinOrigin, kMaxOrigin)));
}
} // namespace

void ViewShift(PlotView& view, int dx, int dy) {
    view.OriginX = ClampOrigin(static_cast<long double>(view.OriginX) + dx);
    view.OriginY = ClampOrigin(static_cast<long double>(view.OriginY) + dy);
}

bool ViewZoom(PlotView& view, int steps) {
    const std::int32_t next = ZoomSteps(view.PixelsPerUnit, steps);
    // The scale is unchanged when no steps were asked for or the first one was refused.
    if (next == view.PixelsPerUnit) return false;
    view.PixelsPerUnit = next;
    return true;
}

bool ViewZoomAt(PlotView& view, int steps, PixelPoint fixed) {
    const std::int32_t scale = view.PixelsPerUnit;
    const std::int32_t next = ZoomSteps(scale, steps);
    if (next == scale) return false;
    const PixelPoint origin = ZoomOrigin(scale, next, {view.OriginX, view.OriginY}, fixed);
    view = {next, origin.x, origin.y};
    return true;
}

void ViewResize(PlotView& view, PixelPoint oldSize, PixelPoint newSize) {
    // The sizes are halved separately, to match the centre ViewReset computes: from 601 to 602
    // pixels the centre goes from 300 to 301, while half of the difference would be 0.
    view.OriginX += newSize.x / 2 - oldSize.x / 2;
    view.OriginY += newSize.y / 2 - oldSize.y / 2;
}

PlotPoint ViewPointAt(const PlotView& view, int cx, int cy) {
    const long double s = view.PixelsPerUnit;
    return {(cx - static_cast<long double>(view.OriginX)) / s,
            (static_cast<long double>(view.OriginY) - cy) / s};
}

void ViewDrag::Start(const PlotView& view, PixelPoint pixel) {
    active_ = true;
    start_ = last_ = pixel;
    origin_ = {view.OriginX, view.OriginY};
}

void ViewDrag::Rebase(const PlotView& view) {
    // The way travelled so far is already in the view's origin, so the drag restarts at the last
    // pointer position; keeping the old start would add that way a second time.
    start_ = last_;
    origin_ = {view.OriginX, view.OriginY};
}

bool ViewDrag::MoveTo(PlotView& view, PixelPoint pixel) {
    if (!active_) return false;
    last_ = pixel;
    // Measured from the start of the drag and not from the previous event, so a pointer that goes
    // past the origin's limit and comes back finds the drawing where it was.
    const std::int32_t x = ClampOrigin(static_cast<long double>(origin_.x) + pixel.x - start_.x);
    const std::int32_t y = ClampOrigin(static_cast<long double>(origin_.y) + pixel.y - start_.y);
    if (view.OriginX == x && view.OriginY == y) return false;
    view.OriginX = x;
    view.OriginY = y;
    return true;
}

int StepAccumulator::Take(int units) {
    rest_ += units;
    // Two events of 70 units give 0 steps and then 1, with 20 left over; -150 gives -1 and leaves
    // -30.
    const int steps = rest_ / kUnitsPerStep; // toward zero: the rest keeps its sign
    rest_ -= steps * kUnitsPerStep;
    return steps;
}

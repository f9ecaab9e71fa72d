// The plot view and its only arithmetic (reset, shift, zoom, drag). Every window changes the
// view through these; none computes a view of its own.
#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

constexpr int kShiftPixels = 50;
constexpr std::int32_t kDefaultPixelsPerUnit = 20;
constexpr std::int32_t kMinPixelsPerUnit = 3;
// Zooming in stops here, so every pixel computation stays far inside 32 bits.
constexpr std::int32_t kMaxPixelsPerUnit = 1000000;
// The origin stays within these, so that the drawing's pixel arithmetic stays inside 32 bits.
constexpr std::int32_t kMaxOrigin = INT32_MAX / 2;
constexpr std::int32_t kMinOrigin = INT32_MIN / 2;
// One zoom step multiplies or divides the scale by this.
constexpr long double kZoomFactor = 1.4L;

// What the plot window shows: one unit is PixelsPerUnit pixels on both axes, and the point
// (0, 0) is at pixel (OriginX, OriginY); plot y grows upwards, pixel rows downwards.
struct PlotView {
    std::int32_t PixelsPerUnit = kDefaultPixelsPerUnit;
    std::int32_t OriginX = 0;
    std::int32_t OriginY = 0;
    bool operator==(const PlotView&) const = default;
};

// The new scale, or nothing when the step is refused (beyond the cap, below 3).
std::optional<std::int32_t> ZoomIn(std::int32_t pixelsPerUnit);
std::optional<std::int32_t> ZoomOut(std::int32_t pixelsPerUnit);

// The origin after a zoom from `oldScale` to `newScale` that keeps the plot point under pixel
// (px, py) where it is: the pixel minus the point's coordinates times the new scale, rounded to
// the nearest pixel (halves to even).
struct PixelPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const PixelPoint&) const = default;
};
PixelPoint ZoomOrigin(std::int32_t oldScale, std::int32_t newScale, PixelPoint origin,
                      PixelPoint fixed);

// The view changes. Each returns whether the view changed (a refused zoom leaves it as it was).
// Back to the default scale with the origin at the centre of a width x height image.
void ViewReset(PlotView& view, int width, int height);
// The drawing moves by (dx, dy) pixels.
void ViewShift(PlotView& view, int dx, int dy);
// The navigator's zoom: `steps` steps of the scale, the origin staying where it is.
bool ViewZoom(PlotView& view, int steps);
// Zoom steps that keep the plot point under `fixed` in place (wheel, pinch, keys).
bool ViewZoomAt(PlotView& view, int steps, PixelPoint fixed);
// The image changed size: the origin keeps its offset from the centre.
void ViewResize(PlotView& view, PixelPoint oldSize, PixelPoint newSize);

// The plot coordinates of pixel (cx, cy).
struct PlotPoint {
    long double x = 0;
    long double y = 0;
};
PlotPoint ViewPointAt(const PlotView& view, int cx, int cy);
// The other way: the (unrounded) pixel column and row of a plot point.
struct PixelPosition {
    long double column = 0;
    long double row = 0;
};
inline long double ColumnOf(const PlotView& view, long double x) {
    return view.OriginX + x * view.PixelsPerUnit;
}
inline long double RowOf(const PlotView& view, long double y) {
    return view.OriginY - y * view.PixelsPerUnit;
}
inline PixelPosition PixelOf(const PlotView& view, PlotPoint p) {
    return {ColumnOf(view, p.x), RowOf(view, p.y)};
}

// A drag with the left button: the origin follows the pointer's way from where the drag began.
class ViewDrag {
public:
    void Start(const PlotView& view, PixelPoint pixel);
    // A zoom, a shift or a reset during a drag: the drag goes on from the new view.
    void Rebase(const PlotView& view);
    // The pointer at `pixel`; returns whether the origin moved.
    bool MoveTo(PlotView& view, PixelPoint pixel);
    void End() { active_ = false; }

private:
    bool active_ = false;
    PixelPoint start_;
    PixelPoint last_;
    PixelPoint origin_;
};

// The scale after `steps` zoom steps (in while positive, out while negative), each as the
// navigator's zoom keys, stopping at the first step they refuse.
std::int32_t ZoomSteps(std::int32_t pixelsPerUnit, int steps);

// Wheel and pinch input in eighths of a degree: 120 units are one zoom step. High-resolution
// wheels and touchpads send fractions of a step; they add up, and what is left over waits for
// the next event.
class StepAccumulator {
public:
    static constexpr int kUnitsPerStep = 120;
    // Whole steps in `units` and what was left before; the rest stays.
    int Take(int units);
    void Reset() { rest_ = 0; }

private:
    int rest_ = 0;
};

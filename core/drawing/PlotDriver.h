// Grid, axes and curves on a canvas: every listed function sampled at every pixel column of
// its span. Toolkit-free; the plot window supplies an image canvas, tests a recording one.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Canvas.h"
#include "core/PlotTypes.h"
#include "core/ViewMath.h"

class KeptSamples;
class Workers;

// The interval fields' texts, read whenever a curve on an interval is about to be drawn.
struct IntervalTexts {
    std::string_view from;
    std::string_view to;
};

// Columns this far outside the image are never sampled: nothing drawn there, even with the
// widest pen, reaches a visible pixel. It also keeps a huge interval from costing minutes.
constexpr int kSpanMargin = 10;

void ComputeSpan(funct1& f, const PlotView& view, int imageWidth, IntervalTexts interval);
void DrawGrid(Canvas& canvas, const PlotView& view);
void DrawAxes(Canvas& canvas, const PlotView& view);

// Inline: the pole test takes them at every column of every curve.
inline std::int8_t SignOf(long double v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}
inline long double AbsDifference(long double a, long double b) {
    return fabsl(a - b);
}

// How one curve's drawing went.
struct CurveOutcome {
    bool complete = true; // false: it stopped at a sample that left the extended range
    bool inView = false;  // a defined sample fell on a pixel of the image
};

// What a redraw could not draw. A curve whose sampling overflows (a number or a pixel row
// beyond the extended range) stops at that sample; what it drew stays and the next curve is
// drawn as usual.
struct RedrawReport {
    std::size_t overflowedCurves = 0;
    std::optional<std::size_t> lastOverflowed; // index into the functions
    // The curves with no sample in the view: every sample of their span on a column of the
    // image is undefined or off its rows (0 to height - 1), or the span misses the image.
    std::vector<std::size_t> outOfView; // indices into the functions, in order
};

// Draws the grid, the axes and every function in order; sets each record's span. Does not
// clear the canvas.
// With `workers`, the samples are computed on their threads; the picture is the same.
RedrawReport RedrawPlot(Canvas& canvas, const PlotView& view, std::span<funct1> functions,
                        const Parameters& parameters, IntervalTexts interval,
                        Workers* workers = nullptr);

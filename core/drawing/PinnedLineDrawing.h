// Lines pinned to curves (tangents, normals) drawn across the whole view: each from a point
// and a slope, clipped to the picture, dashed in its curve's colour, with a small box at the
// point it was pinned at. Computing a line allocates nothing, so the window draws its lines
// anew at every step of a drag.
#pragma once

#include <optional>
#include <span>

#include "core/Canvas.h"
#include "core/ViewMath.h"

// One line as drawn: through (x0, y0) in plot units with `slope` (dy/dx), or the vertical
// line X = x0.
struct LineGeometry {
    long double x0 = 0, y0 = 0;
    long double slope = 0; // not read for a vertical line
    bool vertical = false;
    ColorValue color = clBlack;
    bool operator==(const LineGeometry&) const = default;
};

// A segment between two pixel positions (unrounded columns and rows).
struct PixelSegment {
    long double x1, y1, x2, y2;
};

// The part of the line within the picture's pixels, columns [0, width - 1] and rows
// [0, height - 1] (both ends on that rectangle's edges), or nothing when it misses them.
std::optional<PixelSegment> LineAcrossView(const PlotView& view, int width, int height,
                                           const LineGeometry& line);

// Dashes along the major axis, counted from the pinned point so they stay in place as the
// view moves: this many pixels drawn, then a gap, in a period of kLineDashPeriod.
inline constexpr int kLineDash = 7;
inline constexpr int kLineDashPeriod = 12;

// Every line over what is drawn, in its colour with a one-pixel pen.
void DrawPinnedLines(Canvas& canvas, const PlotView& view, std::span<const LineGeometry> lines);

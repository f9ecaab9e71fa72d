// One curve drawn column by column from its points, the pieces of it (a sample's row, the pole
// test) and what it tells of the drawing. The full redraw and the kept one draw through these,
// so their pictures cannot differ.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/Canvas.h"
#include "core/PlotTypes.h"
#include "core/drawing/PlotDriver.h"
#include "core/sampling/RedrawSamples.h"

// Inside a namespace: the names are the two redraws' own, not the core's.
namespace drawing {

// A column of a curve as it is drawn.
struct Point {
    int column;
    long double value;
    int row;
    bool valid;
    bool overflow;
    bool poleBefore; // from the cached rows: a pole between the column before and this one
};

// A row already brought into [-10, height + 2] to the nearest pixel, halves to even: the same
// as RoundToPixel, without a library call per sample. Adding 1.5 * 2^63 leaves no fraction in
// the 64-bit mantissa, so the sum is rounded as the settings say (to nearest).
inline int RoundRow(long double row) {
    constexpr long double kShift = 0x1.8p63L;
    // Whole by now: through double, whose conversion to int needs no change of the x87 mode.
    return int(static_cast<double>((row + kShift) - kShift));
}

// A sample where the curve is drawn: its pixel row (rounded, and moved to -10 above the image
// and H + 2 below it), or the end of the curve when the value or its row leaves the extended
// range.
inline Point MakePoint(const Sample& s, int column, long double originY, long double scale,
                       long double height) {
    if (s.overflow) return {column, 0, 0, false, true, false};
    const long double row = originY - s.value * scale;
    if (!std::isfinite(row)) return {column, 0, 0, false, true, false};
    return {column,       s.value, RoundRow(row < 0 ? -10 : row > height ? height + 2 : row),
            s.error == 0, false,   false};
}

// A jump across the x axis by more than PixelsPerUnit units is a pole, not a curve.
inline bool PoleBetween(long double before, long double after, long double scale) {
    return SignOf(before) * SignOf(after) < 0 && AbsDifference(after, before) > scale;
}

// Two samples not joined: across a pole, or (a derived curve's) across a change of branch,
// where its function jumps, has a kink or a pole between the columns.
inline bool BreakBetween(const Sample& before, const Sample& after, long double scale) {
    return before.branches != after.branches || PoleBetween(before.value, after.value, scale);
}

// The points of a redraw's samples, computed as they are walked.
template <class Samples> struct SampledPoints {
    const Samples& samples;
    std::size_t curve;
    long double originY, scale, height;
    Point At(int column) const {
        return MakePoint(samples.At(curve, column), column, originY, scale, height);
    }
    bool Pole(const Point& before, const Point& after) const {
        return BreakBetween(samples.At(curve, before.column), samples.At(curve, after.column),
                            scale);
    }
};

// The columns [from, to) whose pixels a drawing needs.
struct ColumnRange {
    std::int64_t from, to;
};
constexpr ColumnRange kAllColumns{INT32_MIN, INT32_MAX};
// The rows [from, to) whose pixels a drawing needs: a segment whose pixels all lie beside
// them is not drawn.
struct RowRange {
    int from, to;
};
constexpr RowRange kAllRows{INT32_MIN, INT32_MAX};

// One curve, column by column over its span, from its points; what was drawn before an
// overflow stays. Only the segments that reach into `draw` are drawn (the walk starts just
// before it, which needs a curve without overflows); the outcome is the whole span's only when
// all columns are drawn. Without a canvas, nothing is drawn.
template <class Points>
CurveOutcome DrawCurve(Canvas* canvas, int width, int height, const funct1& f, const Points& points,
                       ColumnRange draw = kAllColumns, RowRange rows = kAllRows) {
    // How far a segment's pixels reach beside its columns: half a pen, and a dot's corner.
    const std::int64_t reach = std::int64_t(f.PenWidth) + 2;
    const int first = int(std::max<std::int64_t>(f.FirstColumn, draw.from - reach - 1));
    const int last = int(std::min<std::int64_t>(f.LastColumn, draw.to + reach));
    const int lastRow = height - 1, lastColumn = width - 1;
    CurveOutcome outcome;
    if (first != f.FirstColumn && first > f.LastColumn) return outcome; // nothing reaches in
    if (canvas != nullptr) canvas->SetPen(f.CurveColor, f.PenWidth);
    Point previous = points.At(first);
    if (previous.overflow) { // taken even when the span is empty
        outcome.complete = false;
        return outcome;
    }
    // From the span's start, the first pass takes the first column again: the same text gives
    // the same sample (and a dot). From inside the span, the walk goes on from `first`.
    for (int column = first == f.FirstColumn ? first : first + 1; column <= last; ++column) {
        const bool again = column == first;
        const Point current = again ? previous : points.At(column);
        if (current.overflow) {
            outcome.complete = false;
            return outcome;
        }
        // The row as drawn: the clamped rows above and below the image are off it.
        outcome.inView |= current.valid && column >= 0 && column <= lastColumn &&
                          current.row >= 0 && current.row <= lastRow;
        const bool pole = !again && points.Pole(previous, current);
        // Rows as columns: half a pen and a dot's corner beside the segment's own.
        const bool meets = rows.from == kAllRows.from ||
                           (std::max(previous.row, current.row) + reach >= rows.from &&
                            std::min(previous.row, current.row) - reach < rows.to);
        if (canvas != nullptr && previous.valid && !pole && current.valid && meets) {
            if (f.DrawLines) {
                canvas->MoveTo(previous.column, previous.row);
                canvas->LineTo(column, current.row);
            } else {
                canvas->Rectangle(previous.column + 1, previous.row + 1, previous.column - 1,
                                  previous.row - 1);
            }
        }
        previous = current;
    }
    return outcome;
}

inline void Tally(RedrawReport& report, std::size_t curve, const CurveOutcome& outcome) {
    if (!outcome.complete) {
        ++report.overflowedCurves;
        report.lastOverflowed = curve;
    }
    if (!outcome.inView) report.outOfView.push_back(curve);
}

} // namespace drawing

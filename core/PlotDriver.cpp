#include "core/PlotDriver.h"

#include <algorithm>
#include <cmath>

#include "core/RedrawSamples.h"
#include "engine/FloatEnvironment.h"
#include "engine/NumberText.h"

namespace {

int RoundToPixel(long double v) {
    return int(std::llrint(v));
} // halves to even

// First k >= 0 with start + k * step on the near side of `limit`, so that lines wholly outside
// the image are skipped instead of walked through.
std::int64_t FirstVisibleStep(std::int64_t distance, std::int64_t step) {
    return distance > 0 ? (distance + step - 1) / step : 0;
}

} // namespace

std::int8_t SignOf(long double v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

long double AbsDifference(long double a, long double b) {
    return fabsl(a - b);
}

void ComputeSpan(funct1& f, const PlotView& view, int imageWidth, IntervalTexts interval) {
    if (!f.OnInterval) {
        f.FirstColumn = 1;
        f.LastColumn = imageWidth;
        return;
    }
    auto column = [&](std::string_view text) {
        const long double px =
            static_cast<long double>(view.PixelsPerUnit) * ParseNumberText(text) + view.OriginX;
        return RoundToPixel(std::clamp<long double>(px, -kSpanMargin, imageWidth + kSpanMargin));
    };
    f.FirstColumn = column(interval.from);
    f.LastColumn = column(interval.to);
}

void DrawGrid(Canvas& canvas, const PlotView& view) {
    const std::int64_t w = canvas.Width(), h = canvas.Height(), step = view.PixelsPerUnit;
    const std::int64_t ox = view.OriginX, oy = view.OriginY;
    canvas.SetFillColor(clWhite);
    canvas.SetPen(clSkyBlue, 1);
    // From the origin towards each edge; lines beyond the far side of the image are skipped.
    for (std::int64_t x = ox - step * FirstVisibleStep(ox - (w - 1), step); x > 0; x -= step) {
        canvas.MoveTo(int(x), 0);
        canvas.LineTo(int(x), int(h));
    }
    for (std::int64_t x = ox + step * FirstVisibleStep(-ox, step); x < w; x += step) {
        canvas.MoveTo(int(x), 0);
        canvas.LineTo(int(x), int(h));
    }
    for (std::int64_t y = oy - step * FirstVisibleStep(oy - (h - 1), step); y > 0; y -= step) {
        canvas.MoveTo(0, int(y));
        canvas.LineTo(int(w), int(y));
    }
    for (std::int64_t y = oy + step * FirstVisibleStep(-oy, step); y < h; y += step) {
        canvas.MoveTo(0, int(y));
        canvas.LineTo(int(w), int(y));
    }
}

void DrawAxes(Canvas& canvas, const PlotView& view) {
    const int w = canvas.Width(), h = canvas.Height();
    const int ox = view.OriginX, oy = view.OriginY, s = view.PixelsPerUnit;
    canvas.SetPen(clBlack, 2);
    canvas.MoveTo(0, oy);
    canvas.LineTo(w, oy);
    canvas.MoveTo(w - 10, oy - 5);
    canvas.LineTo(w, oy);
    canvas.MoveTo(w - 10, oy + 5);
    canvas.LineTo(w, oy);
    canvas.MoveTo(ox, 0);
    canvas.LineTo(ox, h);
    canvas.MoveTo(ox - 5, 10);
    canvas.LineTo(ox, 0);
    canvas.MoveTo(ox + 5, 10);
    canvas.LineTo(ox, 0);
    canvas.SetFont(clBlack, false, 10);
    canvas.TextOut(ox + s - 7, oy + 2, "1");
    canvas.TextOut(ox - 10, oy - s - 16, "1");
    canvas.SetFont(clRed, true, 14);
    canvas.TextOut(ox + 10, 10, "Y");
    canvas.TextOut(w - 20, oy + 10, "X");
}

namespace {

// A sample where the curve is drawn: its pixel row (rounded, and moved to -10 above the image
// and H + 2 below it), or the end of the curve when the value or its row leaves the extended
// range.
struct Point {
    int column;
    long double value;
    int row;
    bool valid;
    bool overflow;
};

Point PointAt(const RedrawSamples& samples, std::size_t curve, int column, const PlotView& view,
              long double height) {
    const Sample& s = samples.At(curve, column);
    if (s.overflow) return {column, 0, 0, false, true};
    const long double row = static_cast<long double>(view.OriginY) - s.value * view.PixelsPerUnit;
    if (!std::isfinite(row)) return {column, 0, 0, false, true};
    return {column, s.value,
            RoundToPixel(row < 0        ? -10
                         : row > height ? height + 2
                                        : row),
            s.error == 0, false};
}

struct CurveOutcome {
    bool complete = true; // false: it stopped at a sample that left the extended range
    bool inView = false;  // a defined sample fell on a pixel of the image
};

// One curve, column by column over its span, from its samples; what was drawn before an
// overflow stays.
CurveOutcome DrawCurve(Canvas& canvas, const PlotView& view, const funct1& f,
                       const RedrawSamples& samples, std::size_t curve) {
    const long double h = canvas.Height();
    const long double scale = view.PixelsPerUnit;
    const int lastRow = canvas.Height() - 1, lastColumn = canvas.Width() - 1;
    CurveOutcome outcome;
    canvas.SetPen(f.CurveColor, f.PenWidth);
    Point previous = PointAt(samples, curve, f.FirstColumn, view, h);
    if (previous.overflow) { // taken even when the span is empty
        outcome.complete = false;
        return outcome;
    }
    for (int column = f.FirstColumn; column <= f.LastColumn; ++column) {
        // The first pass takes the first column again: the same text gives the same sample.
        const Point current =
            column == f.FirstColumn ? previous : PointAt(samples, curve, column, view, h);
        if (current.overflow) {
            outcome.complete = false;
            return outcome;
        }
        // The row as drawn: the clamped rows above and below the image are off it.
        outcome.inView |= current.valid && column >= 0 && column <= lastColumn &&
                          current.row >= 0 && current.row <= lastRow;
        // A jump across the x axis by more than PixelsPerUnit units is a pole, not a curve.
        const bool pole = SignOf(previous.value) * SignOf(current.value) < 0 &&
                          AbsDifference(current.value, previous.value) > scale;
        if (previous.valid && !pole && current.valid) {
            if (f.DrawLines) {
                canvas.MoveTo(previous.column, previous.row);
                canvas.LineTo(column, current.row);
            } else {
                canvas.Rectangle(previous.column + 1, previous.row + 1, previous.column - 1,
                                 previous.row - 1);
            }
        }
        previous = current;
    }
    return outcome;
}

} // namespace

RedrawReport RedrawPlot(Canvas& canvas, const PlotView& view, std::span<funct1> functions,
                        const Parameters& parameters, IntervalTexts interval, Workers* workers) {
    // The compiled samples run under the engine's floating-point settings, set once here.
    const DefaultFloatEnvironment floatEnvironment;
    DrawGrid(canvas, view);
    DrawAxes(canvas, view);
    RedrawReport report;
    for (funct1& f : functions)
        ComputeSpan(f, view, canvas.Width(), interval);
    const RedrawSamples samples(functions, parameters, view.PixelsPerUnit, view.OriginX, workers);
    for (std::size_t i = 0; i < functions.size(); ++i) {
        if (functions[i].Hidden) continue;
        // One curve out of range must not cost the others.
        const CurveOutcome outcome = DrawCurve(canvas, view, functions[i], samples, i);
        if (!outcome.complete) {
            ++report.overflowedCurves;
            report.lastOverflowed = i;
        }
        if (!outcome.inView) report.outOfView.push_back(i);
    }
    return report;
}

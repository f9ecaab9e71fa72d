/*
 * Draws one picture of the plot from the bottom up: grid, axes with their marks, then the curves
 * in list order, later ones over earlier ones. RedrawPlot is the way in and the only function here
 * that touches the samples. It first writes each function's column span, then builds one sample
 * object for the whole list, and each visible curve reads its own points from that by index. The
 * drawing helpers share nothing but the canvas and its current pen, fill and font, so the order of
 * their calls decides their colours.
 */
#include "core/drawing/PlotDriver.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/drawing/CurveDrawing.h"
#include "core/drawing/GridLines.h"
#include "core/sampling/RedrawSamples.h"
#include "core/sampling/Workers.h"
#include "engine/FloatEnvironment.h"
#include "engine/NumberText.h"
#include "engine/RedrawGate.h"

using namespace drawing;

namespace {

// The value has to fit an int already, which is why ComputeSpan clamps before it rounds.
int RoundToPixel(long double v) {
    return int(std::llrint(v));
} // halves to even

} // namespace

// A curve on an interval gets the columns of its two ends, held to kSpanMargin outside the image:
// with a width of 800, an end at column 5000 becomes 810 and one at -300 becomes -10.
void ComputeSpan(funct1& f, const PlotView& view, int imageWidth, IntervalTexts interval) {
    if (!f.OnInterval) {
        f.FirstColumn = 1;
        f.LastColumn = imageWidth;
        return;
    }
    auto column = [&](std::string_view text) {
        const long double px = ColumnOf(view, ParseNumberText(text));
        return RoundToPixel(std::clamp<long double>(px, -kSpanMargin, imageWidth + kSpanMargin));
    };
    f.FirstColumn = column(interval.from);
    f.LastColumn = column(interval.to);
}

void DrawGrid(Canvas& canvas, const PlotView& view) {
    const std::int64_t w = canvas.Width(), h = canvas.Height();
    canvas.SetFillColor(clWhite);
    canvas.SetPen(clSkyBlue, 1);
    ForEachGridLine(
        w, h, view,
        [&](std::int64_t x) {
            canvas.MoveTo(int(x), 0);
            canvas.LineTo(int(x), int(h));
        },
        [&](std::int64_t y) {
            canvas.MoveTo(0, int(y));
            canvas.LineTo(int(w), int(y));
        });
}

void DrawAxisMarks(Canvas& canvas, const PlotView& view) {
    const int w = canvas.Width();
    const int ox = view.OriginX, oy = view.OriginY, s = view.PixelsPerUnit;
    // Sets no pen of its own: the arrow strokes use the one DrawAxes has just set.
    canvas.MoveTo(w - 10, oy - 5);
    canvas.LineTo(w, oy);
    canvas.MoveTo(w - 10, oy + 5);
    canvas.LineTo(w, oy);
    canvas.MoveTo(ox - 5, 10);
    canvas.LineTo(ox, 0);
    canvas.MoveTo(ox + 5, 10);
    canvas.LineTo(ox, 0);
    canvas.SetFont(clBlack, false, 10);
    // Each "1" sits one unit from the origin: with the origin at (300, 200) and 40 pixels per
    // unit, they go to (333, 202) and (290, 144).
    canvas.TextOut(ox + s - 7, oy + 2, "1");
    canvas.TextOut(ox - 10, oy - s - 16, "1");
    canvas.SetFont(clRed, true, 14);
    canvas.TextOut(ox + 10, 10, "Y");
    canvas.TextOut(w - 20, oy + 10, "X");
}

void DrawAxes(Canvas& canvas, const PlotView& view) {
    const int w = canvas.Width(), h = canvas.Height();
    // The lines first, then what lies on them: the arrows are black on black either way.
    canvas.SetPen(clBlack, kAxisPen);
    canvas.MoveTo(0, view.OriginY);
    canvas.LineTo(w, view.OriginY);
    canvas.MoveTo(view.OriginX, 0);
    canvas.LineTo(view.OriginX, h);
    DrawAxisMarks(canvas, view);
}

RedrawReport RedrawPlot(Canvas& canvas, const PlotView& view, std::span<funct1> functions,
                        const Parameters& parameters, IntervalTexts interval, Workers* workers) {
    // The compiled samples run under the engine's floating-point settings, set once here.
    const redraw_gate::Redrawing redrawing; // a search behind it waits until it ends
    const DefaultFloatEnvironment floatEnvironment;
    DrawGrid(canvas, view);
    DrawAxes(canvas, view);
    RedrawReport report;
    // Hidden functions get their spans too, and all spans are set before the samples object below
    // is given the list.
    for (funct1& f : functions)
        ComputeSpan(f, view, canvas.Width(), interval);
    const RedrawSamples samples(functions, parameters, view.PixelsPerUnit, view.OriginX, workers);
    for (std::size_t i = 0; i < functions.size(); ++i) {
        // Skipped without a tally, so a hidden curve is not reported as out of view. The index
        // still counts it, which keeps the report's indices those of the full list.
        if (functions[i].Hidden) continue;
        // One curve out of range must not cost the others.
        Tally(report, i,
              DrawCurve(&canvas, canvas.Width(), canvas.Height(), functions[i],
                        SampledPoints<RedrawSamples>{samples, i,
                                                     static_cast<long double>(view.OriginY),
                                                     static_cast<long double>(view.PixelsPerUnit),
                                                     static_cast<long double>(canvas.Height())}));
    }
    return report;
}

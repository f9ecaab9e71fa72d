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

// A kept curve's samples as drawn at one OriginY, scale and height: each column's row and
// whether it is defined, ends the curve, or lies across a pole from the column before. Indexed
// like the samples, by the column's distance from the origin, in a ring.
struct DrawnRows {
    enum : std::uint8_t { kValid = 1, kEnds = 2, kPoleBefore = 4 };
    struct Row {
        std::int32_t row = 0;
        std::uint8_t flags = 0;
    };
    std::vector<Row> ring;
    std::uint64_t mask = 0;
    std::int32_t originY = 0, pixelsPerUnit = 0;
    int height = -1;
    std::int64_t from = 1, to = 0; // the distances held
};

// Redraws that keep what they can from the last one: the samples of every curve whose inputs
// did not change (KeptSamples), and, when only OriginX moved and the canvas can scroll, the
// picture itself: it moves, and only the strip that came into view is drawn. Each picture is
// the one RedrawPlot draws over the cleared canvas, pixel for pixel; this one clears it itself.
class KeptPlot {
public:
    KeptPlot();
    ~KeptPlot();
    KeptPlot(const KeptPlot&) = delete;
    KeptPlot& operator=(const KeptPlot&) = delete;

    RedrawReport Redraw(Canvas& canvas, const PlotView& view, std::span<funct1> functions,
                        const Parameters& parameters, IntervalTexts interval,
                        Workers* workers = nullptr);
    // The picture was drawn or changed by something else: the next redraw draws all of it.
    void Forget();

    // What the last redraw did (tests, benchmarks).
    std::size_t ComputedSamples() const;
    bool Scrolled() const { return scrolled_; }

private:
    // What a curve looks like, apart from its samples.
    struct Look {
        std::uint32_t color;
        std::int32_t pen;
        bool lines, hidden, onInterval;
        bool operator==(const Look&) const = default;
    };
    static Look LookOf(const funct1& f);
    bool CanScroll(const PlotView& view, int width, int height, std::span<const funct1> functions,
                   IntervalTexts interval) const;
    // Background and curves, in columns [from, to) only or everywhere (then with the curves'
    // outcomes in `report`).
    struct ColumnSpan {
        int from, to;
    };
    void DrawColumns(Canvas& canvas, const PlotView& view, std::span<const funct1> functions,
                     std::optional<ColumnSpan> only, RedrawReport* report = nullptr,
                     Workers* workers = nullptr);
    // A canvas per thread on the canvas's pixels, each for its own columns; false when the
    // canvas cannot share them.
    bool MakeBands(Canvas& canvas, Workers& workers);
    // The curves drawn by every band at once, with their outcomes in `report`; false when one
    // met an overflow (the picture is then not the one-thread picture).
    bool DrawCurvesInBands(const PlotView& view, int width, int height,
                           std::span<const funct1> functions, RedrawReport& report,
                           Workers& workers);

    // The shown curves' rows for this view, kept as the samples are.
    void UpdateRows(std::span<const funct1> functions, const PlotView& view, int height,
                    Workers* workers);
    void UpdateCurveRows(std::size_t i, const funct1& f, const PlotView& view, int height);
    // Curve `i`'s row at column k (from the origin) into its ring; `from` is its span's first.
    void MakeRow(std::size_t i, DrawnRows& r, std::int64_t k, std::int64_t from,
                 const PlotView& view) const;

    std::unique_ptr<KeptSamples> samples_;
    std::vector<DrawnRows> rows_;
    struct Shown {
        bool valid = false;
        PlotView view{};
        int width = 0, height = 0;
        std::vector<Look> looks;
        std::string from, to;
    } shown_;
    std::vector<std::int64_t> gridColumns_, gridRows_;
    std::vector<std::unique_ptr<Canvas>> bands_;
    struct Columns {
        std::int64_t from, to;
    };
    std::vector<Columns> bandColumns_;
    std::vector<std::vector<CurveOutcome>> outcomes_; // per band, per curve
    bool scrolled_ = false;
};

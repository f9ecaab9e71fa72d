#include "core/PlotDriver.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/KeptSamples.h"
#include "core/RedrawSamples.h"
#include "core/Workers.h"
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

template <class Vertical, class Horizontal>
void ForEachGridLine(std::int64_t w, std::int64_t h, const PlotView& view, Vertical&& vertical,
                     Horizontal&& horizontal) {
    const std::int64_t step = view.PixelsPerUnit, ox = view.OriginX, oy = view.OriginY;
    // From the origin towards each edge; lines beyond the far side of the image are skipped.
    for (std::int64_t x = ox - step * FirstVisibleStep(ox - (w - 1), step); x > 0; x -= step)
        vertical(x);
    for (std::int64_t x = ox + step * FirstVisibleStep(-ox, step); x < w; x += step)
        vertical(x);
    for (std::int64_t y = oy - step * FirstVisibleStep(oy - (h - 1), step); y > 0; y -= step)
        horizontal(y);
    for (std::int64_t y = oy + step * FirstVisibleStep(-oy, step); y < h; y += step)
        horizontal(y);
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

namespace {
constexpr int kAxisPen = 2;

// The arrows and the labels, drawn after the axis lines with the axes' pen.
void DrawAxisMarks(Canvas& canvas, const PlotView& view) {
    const int w = canvas.Width();
    const int ox = view.OriginX, oy = view.OriginY, s = view.PixelsPerUnit;
    canvas.MoveTo(w - 10, oy - 5);
    canvas.LineTo(w, oy);
    canvas.MoveTo(w - 10, oy + 5);
    canvas.LineTo(w, oy);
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
} // namespace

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

namespace {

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

// The points of a redraw's samples, computed as they are walked.
// The points of a kept curve, from its rows.
struct KeptPoints {
    const DrawnRows& rows;
    std::int64_t originX;
    Point At(int column) const {
        const DrawnRows::Row& d = rows.ring[std::uint64_t(column - originX) & rows.mask];
        return {column,
                0,
                d.row,
                (d.flags & DrawnRows::kValid) != 0,
                (d.flags & DrawnRows::kEnds) != 0,
                (d.flags & DrawnRows::kPoleBefore) != 0};
    }
    bool Pole(const Point&, const Point& after) const { return after.poleBefore; }
};

template <class Samples> struct SampledPoints {
    const Samples& samples;
    std::size_t curve;
    long double originY, scale, height;
    Point At(int column) const {
        return MakePoint(samples.At(curve, column), column, originY, scale, height);
    }
    bool Pole(const Point& before, const Point& after) const {
        return PoleBetween(before.value, after.value, scale);
    }
};

// The columns [from, to) whose pixels a drawing needs.
struct ColumnRange {
    std::int64_t from, to;
};
constexpr ColumnRange kAllColumns{INT32_MIN, INT32_MAX};

// One curve, column by column over its span, from its points; what was drawn before an
// overflow stays. Only the segments that reach into `draw` are drawn (the walk starts just
// before it, which needs a curve without overflows); the outcome is the whole span's only when
// all columns are drawn. Without a canvas, nothing is drawn.
template <class Points>
CurveOutcome DrawCurve(Canvas* canvas, int width, int height, const funct1& f, const Points& points,
                       ColumnRange draw = kAllColumns) {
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
        if (canvas != nullptr && previous.valid && !pole && current.valid) {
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

void Tally(RedrawReport& report, std::size_t curve, const CurveOutcome& outcome) {
    if (!outcome.complete) {
        ++report.overflowedCurves;
        report.lastOverflowed = curve;
    }
    if (!outcome.inView) report.outOfView.push_back(curve);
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
        Tally(report, i,
              DrawCurve(&canvas, canvas.Width(), canvas.Height(), functions[i],
                        SampledPoints<RedrawSamples>{samples, i,
                                                     static_cast<long double>(view.OriginY),
                                                     static_cast<long double>(view.PixelsPerUnit),
                                                     static_cast<long double>(canvas.Height())}));
    }
    return report;
}

namespace {
// The widest pen a scroll redraws beside its strip; wider ones make the whole picture again.
constexpr int kScrollPen = 8;
// The columns at the right edge whose drawing stays there as the view moves: the x axis'
// arrow and its label.
constexpr int kFixedEdge = 48;
} // namespace

KeptPlot::KeptPlot() : samples_(std::make_unique<KeptSamples>()) {}
KeptPlot::~KeptPlot() = default;

void KeptPlot::Forget() {
    shown_.valid = false;
}

std::size_t KeptPlot::ComputedSamples() const {
    return samples_->ComputedCount();
}

KeptPlot::Look KeptPlot::LookOf(const funct1& f) {
    return {f.CurveColor, f.PenWidth, f.DrawLines, f.Hidden, f.OnInterval};
}

bool KeptPlot::CanScroll(const PlotView& view, int width, int height,
                         std::span<const funct1> functions, IntervalTexts interval) const {
    if (!shown_.valid || shown_.width != width || shown_.height != height) return false;
    if (view.PixelsPerUnit != shown_.view.PixelsPerUnit || view.OriginY != shown_.view.OriginY)
        return false;
    const std::int64_t dx = std::int64_t(view.OriginX) - shown_.view.OriginX;
    if (dx == 0 || dx >= width || -dx >= width) return false;
    if (functions.size() != shown_.looks.size() || interval.from != shown_.from ||
        interval.to != shown_.to)
        return false;
    for (std::size_t i = 0; i < functions.size(); ++i) {
        const funct1& f = functions[i];
        if (!(LookOf(f) == shown_.looks[i])) return false;
        if (!f.Hidden && (!samples_->Kept(i) || f.PenWidth > kScrollPen)) return false;
    }
    return true;
}

void KeptPlot::DrawColumns(Canvas& canvas, const PlotView& view, std::span<const funct1> functions,
                           std::optional<ColumnSpan> only, RedrawReport* report, Workers* workers) {
    const int w = canvas.Width(), h = canvas.Height();
    if (only) canvas.ClipColumns(only->from, only->to);
    gridColumns_.clear();
    gridRows_.clear();
    ForEachGridLine(
        w, h, view, [&](std::int64_t x) { gridColumns_.push_back(x); },
        [&](std::int64_t y) { gridRows_.push_back(y); });
    const BackgroundLines lines{clWhite,      clSkyBlue, clBlack,      kAxisPen,
                                gridColumns_, gridRows_, view.OriginX, view.OriginY};
    canvas.SetFillColor(clWhite);
    // Side by side, each thread fills its own columns and then draws every curve in them: the
    // pixels of a column get the same drawing in the same order as from one thread.
    const bool banded =
        !only && report != nullptr && workers != nullptr && MakeBands(canvas, *workers);
    bool filled = false;
    if (banded) {
        std::vector<char> done(bands_.size(), 0);
        workers->Run([&](unsigned p) { done[p] = bands_[p]->FillBackground(lines); });
        filled = std::find(done.begin(), done.end(), 0) == done.end();
    } else {
        filled = canvas.FillBackground(lines);
    }
    if (filled) {
        canvas.SetPen(clBlack, kAxisPen);
        DrawAxisMarks(canvas, view);
    } else {
        canvas.FillRect(0, 0, w, h);
        DrawGrid(canvas, view);
        DrawAxes(canvas, view);
    }
    if (banded) {
        if (DrawCurvesInBands(view, w, h, functions, *report, *workers)) return;
        // A band that starts after an overflow drew past it: the curve must be drawn from its
        // start on one thread, and so the whole picture again.
        *report = RedrawReport{};
        DrawColumns(canvas, view, functions, std::nullopt, report, nullptr);
        return;
    }
    for (std::size_t i = 0; i < functions.size(); ++i) {
        if (functions[i].Hidden) continue;
        const CurveOutcome outcome =
            DrawCurve(&canvas, w, h, functions[i], KeptPoints{rows_[i], view.OriginX},
                      only ? ColumnRange{only->from, only->to} : kAllColumns);
        if (report != nullptr) Tally(*report, i, outcome);
    }
    if (only) canvas.Unclip();
}

bool KeptPlot::MakeBands(Canvas& canvas, Workers& workers) {
    const unsigned parts = workers.Parts();
    if (parts < 2) return false;
    const std::int64_t w = canvas.Width();
    bands_.resize(parts);
    bandColumns_.resize(parts);
    for (unsigned p = 0; p < parts; ++p) {
        // The first and last bands reach beyond the image: curves start and end out there.
        bandColumns_[p] = {p == 0 ? kAllColumns.from : w * p / parts,
                           p + 1 == parts ? kAllColumns.to : w * (p + 1) / parts};
        bands_[p] = canvas.Band(int(std::max<std::int64_t>(bandColumns_[p].from, INT32_MIN / 2)),
                                int(std::min<std::int64_t>(bandColumns_[p].to, INT32_MAX / 2)));
        if (!bands_[p]) return false;
    }
    return true;
}

bool KeptPlot::DrawCurvesInBands(const PlotView& view, int w, int h,
                                 std::span<const funct1> functions, RedrawReport& report,
                                 Workers& workers) {
    const std::size_t parts = bands_.size();
    outcomes_.resize(parts);
    workers.Run([&](unsigned p) {
        const DefaultFloatEnvironment floatEnvironment; // the rows round as on the first thread
        outcomes_[p].assign(functions.size(), CurveOutcome{});
        for (std::size_t i = 0; i < functions.size(); ++i)
            if (!functions[i].Hidden)
                outcomes_[p][i] = DrawCurve(bands_[p].get(), w, h, functions[i],
                                            KeptPoints{rows_[i], view.OriginX},
                                            {bandColumns_[p].from, bandColumns_[p].to});
    });
    for (std::size_t i = 0; i < functions.size(); ++i) {
        if (functions[i].Hidden) continue;
        CurveOutcome outcome;
        for (std::size_t p = 0; p < parts; ++p) {
            if (!outcomes_[p][i].complete) return false;
            outcome.inView |= outcomes_[p][i].inView;
        }
        Tally(report, i, outcome);
    }
    return true;
}

RedrawReport KeptPlot::Redraw(Canvas& canvas, const PlotView& view, std::span<funct1> functions,
                              const Parameters& parameters, IntervalTexts interval,
                              Workers* workers) {
    const DefaultFloatEnvironment floatEnvironment;
    const int w = canvas.Width(), h = canvas.Height();
    for (funct1& f : functions)
        ComputeSpan(f, view, w, interval);
    samples_->Update(functions, parameters, view.PixelsPerUnit, view.OriginX, workers);
    UpdateRows(functions, view, h, workers);
    canvas.Hold();
    struct Release {
        Canvas& canvas;
        ~Release() { canvas.Release(); }
    } release{canvas};
    RedrawReport report;
    scrolled_ = false;
    const int dx = view.OriginX - shown_.view.OriginX;
    if (CanScroll(view, w, h, functions, interval)) {
        // A curve cut short by an overflow is not a moved picture: where it starts decides.
        for (std::size_t i = 0; i < functions.size(); ++i)
            if (!functions[i].Hidden)
                Tally(report, i,
                      DrawCurve(nullptr, w, h, functions[i], KeptPoints{rows_[i], view.OriginX}));
        scrolled_ = report.overflowedCurves == 0 && canvas.ScrollColumns(dx);
        if (!scrolled_) report = RedrawReport{};
    }
    shown_.valid = false; // until the picture is whole again
    if (scrolled_) {
        // The strip that came into view, with room for the curves' ends at the old edge; the
        // left edge, where every curve starts at column 1 (not at the column before it, which
        // the moved picture shows); and the fixed right edge where it is now and where the
        // scroll took its old drawing.
        const int margin = kScrollPen + 4;
        if (dx > 0) {
            DrawColumns(canvas, view, functions, ColumnSpan{0, dx + margin});
        } else {
            DrawColumns(canvas, view, functions, ColumnSpan{0, margin});
            DrawColumns(canvas, view, functions, ColumnSpan{w + dx - margin, w});
        }
        DrawColumns(canvas, view, functions, ColumnSpan{w - kFixedEdge, w});
        if (dx < 0) DrawColumns(canvas, view, functions, ColumnSpan{w - kFixedEdge + dx, w + dx});
    } else {
        DrawColumns(canvas, view, functions, std::nullopt, &report, workers);
    }
    shown_.valid = report.overflowedCurves == 0;
    shown_.view = view;
    shown_.width = w;
    shown_.height = h;
    shown_.looks.resize(functions.size());
    for (std::size_t i = 0; i < functions.size(); ++i)
        shown_.looks[i] = LookOf(functions[i]);
    shown_.from.assign(interval.from);
    shown_.to.assign(interval.to);
    return report;
}

void KeptPlot::UpdateRows(std::span<const funct1> functions, const PlotView& view, int height,
                          Workers* workers) {
    rows_.resize(functions.size());
    const std::size_t n = functions.size();
    const unsigned parts = workers != nullptr && n >= 4 ? workers->Parts() : 1;
    auto part = [&](unsigned p) {
        const DefaultFloatEnvironment floatEnvironment; // rows round to nearest on every thread
        for (std::size_t i = n * p / parts; i < n * (p + 1) / parts; ++i)
            if (!functions[i].Hidden) UpdateCurveRows(i, functions[i], view, height);
    };
    if (parts > 1)
        workers->Run(part);
    else
        part(0);
}

void KeptPlot::UpdateCurveRows(std::size_t i, const funct1& f, const PlotView& view, int height) {
    DrawnRows& r = rows_[i];
    const std::int64_t from = std::int64_t(f.FirstColumn) - view.OriginX;
    const std::int64_t to = std::int64_t(std::max(f.FirstColumn, f.LastColumn)) - view.OriginX;
    const auto count = std::uint64_t(to - from + 1);
    // Rows stay while the samples, the scale, OriginY and the height do; a pan across keeps
    // them as it keeps the samples.
    if (!samples_->Kept(i) || r.originY != view.OriginY || r.height != height ||
        r.pixelsPerUnit != view.PixelsPerUnit || r.ring.size() < count) {
        if (r.ring.size() < count) {
            r.ring.assign(std::bit_ceil(count), DrawnRows::Row{});
            r.mask = r.ring.size() - 1;
        }
        r.originY = view.OriginY;
        r.height = height;
        r.pixelsPerUnit = view.PixelsPerUnit;
        r.from = 1;
        r.to = 0;
    }
    const std::int64_t keepFrom = std::max(from, r.from), keepTo = std::min(to, r.to);
    if (keepFrom > keepTo) {
        for (std::int64_t k = from; k <= to; ++k)
            MakeRow(i, r, k, from, view);
    } else {
        for (std::int64_t k = from; k < keepFrom; ++k)
            MakeRow(i, r, k, from, view);
        MakeRow(i, r, keepFrom, from, view); // beside a new neighbour, or the span's start now
        for (std::int64_t k = keepTo + 1; k <= to; ++k)
            MakeRow(i, r, k, from, view);
    }
    r.from = from;
    r.to = to;
}

void KeptPlot::MakeRow(std::size_t i, DrawnRows& r, std::int64_t k, std::int64_t from,
                       const PlotView& view) const {
    const long double scale = view.PixelsPerUnit;
    const Sample& s = samples_->At(i, int(k + view.OriginX));
    const Point p = MakePoint(s, 0, view.OriginY, scale, r.height);
    std::uint8_t flags = (p.valid ? DrawnRows::kValid : 0) | (p.overflow ? DrawnRows::kEnds : 0);
    if (k > from && !p.overflow) {
        const Sample& before = samples_->At(i, int(k - 1 + view.OriginX));
        if (!before.overflow && PoleBetween(before.value, s.value, scale))
            flags |= DrawnRows::kPoleBefore;
    }
    r.ring[std::uint64_t(k) & r.mask] = {p.row, flags};
}

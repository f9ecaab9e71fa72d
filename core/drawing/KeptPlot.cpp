#include "core/drawing/KeptPlot.h"

#include <algorithm>
#include <bit>

#include "core/drawing/CurveDrawing.h"
#include "core/drawing/GridLines.h"
#include "core/sampling/KeptSamples.h"
#include "core/sampling/Workers.h"
#include "engine/FloatEnvironment.h"

using namespace drawing;

namespace {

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

} // namespace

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
                         std::span<const funct1> functions, IntervalTexts interval,
                         std::optional<Cover> cover) const {
    if (!shown_.valid || shown_.width != width || shown_.height != height) return false;
    if (cover != shown_.cover) return false; // the old box's pixels are in the picture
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
                              Workers* workers, std::optional<Cover> cover) {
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
    if (CanScroll(view, w, h, functions, interval, cover)) {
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
        // Where the scroll took the covering box: the caller draws the box where it stays.
        if (cover && cover->from + dx < w && cover->to + dx > 0)
            DrawColumns(canvas, view, functions,
                        ColumnSpan{std::max(cover->from + dx, 0), std::min(cover->to + dx, w)});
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
    shown_.cover = cover;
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
    const RowFrame frame{static_cast<long double>(view.OriginY),
                         static_cast<long double>(view.PixelsPerUnit),
                         static_cast<long double>(height), view.OriginX, from};
    const std::int64_t keepFrom = std::max(from, r.from), keepTo = std::min(to, r.to);
    if (keepFrom > keepTo) {
        for (std::int64_t k = from; k <= to; ++k)
            MakeRow(i, r, k, frame);
    } else {
        for (std::int64_t k = from; k < keepFrom; ++k)
            MakeRow(i, r, k, frame);
        MakeRow(i, r, keepFrom, frame); // beside a new neighbour, or the span's start now
        for (std::int64_t k = keepTo + 1; k <= to; ++k)
            MakeRow(i, r, k, frame);
    }
    r.from = from;
    r.to = to;
}

void KeptPlot::MakeRow(std::size_t i, DrawnRows& r, std::int64_t k, const RowFrame& frame) const {
    const Sample& s = samples_->At(i, int(k + frame.originX));
    const Point p = MakePoint(s, 0, frame.originY, frame.scale, frame.height);
    std::uint8_t flags = (p.valid ? DrawnRows::kValid : 0) | (p.overflow ? DrawnRows::kEnds : 0);
    if (k > frame.from && !p.overflow) {
        const Sample& before = samples_->At(i, int(k - 1 + frame.originX));
        if (!before.overflow && PoleBetween(before.value, s.value, frame.scale))
            flags |= DrawnRows::kPoleBefore;
    }
    r.ring[std::uint64_t(k) & r.mask] = {p.row, flags};
}

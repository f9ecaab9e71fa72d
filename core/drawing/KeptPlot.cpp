#include "core/drawing/KeptPlot.h"

#include <algorithm>
#include <bit>

#include "core/drawing/CurveDrawing.h"
#include "core/drawing/GridLines.h"
#include "core/sampling/KeptSamples.h"
#include "core/sampling/Workers.h"
#include "engine/FloatEnvironment.h"
#include "engine/RedrawGate.h"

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
// The columns of a tile of the picture a slider step draws again, and an empty tile's rows.
constexpr int kTile = 32;
constexpr int kNoRow = INT32_MAX / 2;
// The most curves a slider step draws in tiles.
constexpr std::size_t kMostChangedCurves = 64;
// The most curves a layer's marks tell apart.
constexpr std::size_t kMostLayered = 65534;
// The least work worth waking one more thread for (a woken thread costs tens of microseconds
// of CPU): columns of a footprint, rows made from samples, pixels of damaged tiles.
constexpr std::size_t kFootprintColumnsPerPart = 16384;
constexpr std::size_t kRowsPerPart = 8192;
constexpr std::size_t kTilePixelsPerPart = 8192;
constexpr std::size_t kChangedColumnsPerPart = 4096;

// Whether the axes' arrows and labels (DrawAxisMarks) may set a pixel of `r`: boxes wider than
// any of them, from where each is drawn.
bool MarksMeet(const PlotView& view, int width, const PixelRect& r) {
    const int ox = view.OriginX, oy = view.OriginY, s = view.PixelsPerUnit;
    const PixelRect marks[] = {{width - 12, oy - 7, width + 2, oy + 7},      // the x axis' arrow
                               {ox - 7, -2, ox + 7, 12},                     // the y axis' arrow
                               {ox + s - 7, oy + 2, ox + s + 53, oy + 42},   // the 1 on the x axis
                               {ox - 10, oy - s - 16, ox + 50, oy - s + 24}, // the 1 on the y axis
                               {ox + 10, 10, ox + 70, 60},                   // Y
                               {width - 20, oy + 10, width + 40, oy + 60}};  // X
    for (const PixelRect& m : marks)
        if (m.x1 < r.x2 && r.x1 < m.x2 && m.y1 < r.y2 && r.y1 < m.y2) return true;
    return false;
}
} // namespace

KeptPlot::KeptPlot() : samples_(std::make_unique<KeptSamples>()) {}
KeptPlot::~KeptPlot() = default;

void KeptPlot::Forget() {
    shown_.valid = false;
    layer_.valid = false;
}

std::size_t KeptPlot::ComputedSamples() const {
    return samples_->ComputedCount();
}

KeptPlot::Look KeptPlot::LookOf(const funct1& f) {
    return {f.CurveColor, f.PenWidth, f.DrawLines, f.Hidden, f.OnInterval};
}

bool KeptPlot::CanRedrawChanged(const PlotView& view, int width, int height,
                                std::span<const funct1> functions, IntervalTexts interval,
                                std::optional<Cover> cover) const {
    if (!shown_.valid || shown_.width != width || shown_.height != height) return false;
    if (cover != shown_.cover || view.PixelsPerUnit != shown_.view.PixelsPerUnit ||
        view.OriginX != shown_.view.OriginX || view.OriginY != shown_.view.OriginY)
        return false;
    if (functions.size() != shown_.looks.size() || interval.from != shown_.from ||
        interval.to != shown_.to)
        return false;
    for (std::size_t i = 0; i < functions.size(); ++i)
        if (!(LookOf(functions[i]) == shown_.looks[i])) return false;
    return true;
}

void KeptPlot::AddFootprint(std::size_t i, const funct1& f, std::int32_t originX, int width,
                            std::span<int> top, std::span<int> bottom) const {
    const KeptPoints points{rows_[i], originX};
    // Beyond a segment's box: half a pen (a whole one, at any pixel ratio), a dot's corner.
    const int reach = f.PenWidth + 3;
    const int first = std::max(f.FirstColumn, -reach - 1);
    const int last = std::min(f.LastColumn, width + reach);
    if (first > last) return;
    const int tiles = int(top.size());
    bool before = false; // the column before: defined, at row `beforeRow`
    int beforeRow = 0;
    if (first > f.FirstColumn) {
        const Point p = points.At(first - 1);
        before = p.valid;
        beforeRow = p.row;
    }
    for (int c = first; c <= last; ++c) {
        const Point p = points.At(c);
        if (p.valid) {
            // The segment from the column before (or the dot there) and this column's own.
            const int lo = before ? std::min(p.row, beforeRow) : p.row;
            const int hi = before ? std::max(p.row, beforeRow) : p.row;
            const int x1 = std::max(c - 1 - reach, 0), x2 = std::min(c + reach + 1, width);
            if (x1 < x2)
                for (int t = x1 / kTile, e = std::min((x2 - 1) / kTile, tiles - 1); t <= e; ++t) {
                    top[std::size_t(t)] = std::min(top[std::size_t(t)], lo - reach);
                    bottom[std::size_t(t)] = std::max(bottom[std::size_t(t)], hi + reach + 1);
                }
        }
        before = p.valid;
        beforeRow = p.row;
    }
}

namespace {
// A canvas that sets no pixel but widens each tile's rows to every box a line or a dot would
// set, with a pixel to spare on every side.
class TileExtents final : public Canvas {
public:
    TileExtents(int width, int height, std::span<int> top, std::span<int> bottom)
        : width_(width), height_(height), top_(top), bottom_(bottom) {}
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetPen(ColorValue, int) override {}
    void SetFillColor(ColorValue) override {}
    void SetFont(ColorValue, bool, int) override {}
    void MoveTo(int x, int y) override {
        x_ = x;
        y_ = y;
    }
    void LineTo(int x, int y) override {
        Add(std::min(x, x_), std::min(y, y_), std::max(x, x_) + 1, std::max(y, y_) + 1);
        MoveTo(x, y);
    }
    void Rectangle(int x1, int y1, int x2, int y2) override {
        Add(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    }
    void TextOut(int, int, std::string_view) override {}
    void FillRect(int x1, int y1, int x2, int y2) override { Rectangle(x1, y1, x2, y2); }

private:
    void Add(int x1, int y1, int x2, int y2) {
        x1 = std::max(x1 - 1, 0);
        x2 = std::min(x2 + 1, width_);
        for (int t = x1 / kTile, e = std::min((x2 - 1) / kTile, int(top_.size()) - 1);
             x1 < x2 && t <= e; ++t) {
            top_[std::size_t(t)] = std::min(top_[std::size_t(t)], y1 - 1);
            bottom_[std::size_t(t)] = std::max(bottom_[std::size_t(t)], y2 + 1);
        }
    }
    int width_, height_;
    std::span<int> top_, bottom_;
    int x_ = 0, y_ = 0;
};
} // namespace

void KeptPlot::AddLinesFootprint(const PlotView& view, int width, int height,
                                 std::span<const LineGeometry> lines, std::span<int> top,
                                 std::span<int> bottom) {
    TileExtents extents(width, height, top, bottom);
    DrawPinnedLines(extents, view, lines);
}

void KeptPlot::DrawLinesIn(Canvas& canvas, const PlotView& view, const PixelRect& r) const {
    if (lines_.empty() || !canvas.ClipRect(r.x1, r.y1, r.x2, r.y2)) return;
    DrawPinnedLines(canvas, view, lines_);
    canvas.Unclip();
}

std::int64_t KeptPlot::MakeDamageRects(const PlotView& view, int w, int h) {
    const std::size_t tiles = std::size_t((w + kTile - 1) / kTile);
    const std::size_t blocks = damageTop_.size() / std::max<std::size_t>(tiles, 1);
    if (linesChanged_)
        AddLinesFootprint(view, w, h, lines_, std::span(newTop_).subspan(changed_.size() * tiles),
                          std::span(newBottom_).subspan(changed_.size() * tiles));
    // In each tile, each changed curve's rows before and after, joined where they meet: the
    // curves at other heights leave the rows between them alone.
    for (std::size_t t = 0; t < tiles; ++t) {
        spans_.clear();
        for (std::size_t c = 0; c < blocks; ++c) {
            const std::size_t k = c * tiles + t;
            const int top = std::max(std::min(damageTop_[k], newTop_[k]), 0);
            const int bottom = std::min(std::max(damageBottom_[k], newBottom_[k]), h);
            if (top < bottom) spans_.push_back({top, bottom});
        }
        std::sort(spans_.begin(), spans_.end());
        const int x1 = int(t) * kTile, x2 = std::min(w, int(t + 1) * kTile);
        for (std::size_t k = 0; k < spans_.size();) {
            int top = spans_[k].first, bottom = spans_[k].second;
            // A few rows apart cost more as two rectangles than as one.
            for (++k; k < spans_.size() && spans_[k].first <= bottom + kTile / 4; ++k)
                bottom = std::max(bottom, spans_[k].second);
            damage_.rects.push_back({x1, top, x2, bottom});
        }
    }
    std::int64_t area = 0;
    for (const PixelRect& r : damage_.rects)
        area += std::int64_t(r.x2 - r.x1) * (r.y2 - r.y1);
    return area;
}

bool KeptPlot::DrawChanged(Canvas& canvas, const PlotView& view, std::span<const funct1> functions,
                           Workers* workers) {
    if (changed_.empty() && !linesChanged_) return true; // the same picture
    const int w = canvas.Width(), h = canvas.Height();
    const std::size_t n = functions.size(), tiles = std::size_t((w + kTile - 1) / kTile);
    // Every curve's footprint, now: a tile draws only the curves that reach into it.
    curveTop_.assign(n * tiles, kNoRow);
    curveBottom_.assign(n * tiles, -kNoRow);
    const unsigned parts =
        workers != nullptr ? workers->PartsFor(n * std::size_t(w), kFootprintColumnsPerPart) : 1;
    auto footprints = [&](unsigned p) {
        for (std::size_t i = n * p / parts; i < n * (p + 1) / parts; ++i)
            if (!functions[i].Hidden)
                AddFootprint(i, functions[i], view.OriginX, w,
                             std::span(curveTop_).subspan(i * tiles, tiles),
                             std::span(curveBottom_).subspan(i * tiles, tiles));
    };
    if (parts > 1)
        workers->Run(footprints, parts);
    else
        footprints(0);
    newTop_.assign(damageTop_.size(), kNoRow);
    newBottom_.assign(damageTop_.size(), -kNoRow);
    for (std::size_t c = 0; c < changed_.size(); ++c)
        for (std::size_t t = 0; t < tiles; ++t) {
            newTop_[c * tiles + t] = curveTop_[changed_[c] * tiles + t];
            newBottom_[c * tiles + t] = curveBottom_[changed_[c] * tiles + t];
        }
    // Beyond a third of the picture, the whole of it in bands costs less.
    const std::int64_t area = MakeDamageRects(view, w, h);
    if (3 * area > std::int64_t(w) * h) {
        damage_.rects.clear();
        return false;
    }
    gridColumns_.clear();
    gridRows_.clear();
    ForEachGridLine(
        w, h, view, [&](std::int64_t x) { gridColumns_.push_back(x); },
        [&](std::int64_t y) { gridRows_.push_back(y); });
    // Tiles side by side on the threads; those with the axes' labels after them, on this
    // thread, since text is drawn through a painter on the whole image.
    std::size_t alone = 0;
    tiles_.resize(damage_.rects.size());
    for (std::size_t k = 0; k < tiles_.size(); ++k)
        tiles_[k] = k;
    const unsigned bands = workers != nullptr && tiles_.size() >= 4
                               ? std::min(workers->PartsFor(std::size_t(area), kTilePixelsPerPart),
                                          unsigned(tiles_.size() / 2))
                               : 1;
    if (bands > 1) {
        tileBands_.resize(bands);
        bool made = true;
        for (unsigned p = 0; p < bands && made; ++p) {
            tileBands_[p] = canvas.Band(INT32_MIN / 2, INT32_MAX / 2);
            made = tileBands_[p] != nullptr;
        }
        if (made) {
            const auto marked = std::partition(tiles_.begin(), tiles_.end(), [&](std::size_t t) {
                return !MarksMeet(view, w, damage_.rects[t]);
            });
            const std::size_t shared = std::size_t(marked - tiles_.begin());
            workers->Run(
                [&](unsigned p) {
                    const DefaultFloatEnvironment floatEnvironment;
                    for (std::size_t k = p; k < shared; k += bands)
                        DrawTile(*tileBands_[p], view, functions, damage_.rects[tiles_[k]]);
                },
                bands);
            alone = shared;
        }
    }
    for (std::size_t k = alone; k < tiles_.size(); ++k)
        DrawTile(canvas, view, functions, damage_.rects[tiles_[k]]);
    return true;
}

BackgroundLines KeptPlot::Lines(const PlotView& view) const {
    return {clWhite,      clSkyBlue, clBlack,      kAxisPen,
            gridColumns_, gridRows_, view.OriginX, view.OriginY};
}

// After a canvas's FillBackground: over a filled background only the axes' arrows and labels
// are left (where `marks`), else the background is drawn the plain way.
void KeptPlot::FinishBackground(Canvas& canvas, const PlotView& view, bool filled, bool marks) {
    if (filled) {
        if (!marks) return;
        canvas.SetPen(clBlack, kAxisPen);
        DrawAxisMarks(canvas, view);
        return;
    }
    canvas.FillRect(0, 0, canvas.Width(), canvas.Height());
    DrawGrid(canvas, view);
    DrawAxes(canvas, view);
}

void KeptPlot::DrawTile(Canvas& canvas, const PlotView& view, std::span<const funct1> functions,
                        const PixelRect& r) {
    const int w = canvas.Width(), h = canvas.Height();
    const std::size_t tiles = std::size_t((w + kTile - 1) / kTile),
                      tile = std::size_t(r.x1 / kTile);
    canvas.ClipRect(r.x1, r.y1, r.x2, r.y2);
    canvas.SetFillColor(clWhite);
    FinishBackground(canvas, view, canvas.FillBackground(Lines(view)), MarksMeet(view, w, r));
    for (std::size_t i = 0; i < functions.size(); ++i) {
        if (functions[i].Hidden || curveTop_[i * tiles + tile] >= r.y2 ||
            curveBottom_[i * tiles + tile] <= r.y1)
            continue;
        DrawCurve(&canvas, w, h, functions[i], KeptPoints{rows_[i], view.OriginX}, {r.x1, r.x2},
                  {r.y1, r.y2});
    }
    if (!lines_.empty()) DrawPinnedLines(canvas, view, lines_);
    canvas.Unclip();
}

bool KeptPlot::CanScroll(const PlotView& view, int width, int height,
                         std::span<const funct1> functions, IntervalTexts interval,
                         std::optional<Cover> cover, bool lines) const {
    if (!shown_.valid || shown_.width != width || shown_.height != height) return false;
    if (cover != shown_.cover) return false; // the old box's pixels are in the picture
    // A line's ends and rounding follow the picture's edges, not its columns.
    if (lines) return false;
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
                           std::optional<ColumnSpan> only, RedrawReport* report, Workers* workers,
                           bool layer) {
    const int w = canvas.Width(), h = canvas.Height();
    if (only) canvas.ClipColumns(only->from, only->to);
    gridColumns_.clear();
    gridRows_.clear();
    ForEachGridLine(
        w, h, view, [&](std::int64_t x) { gridColumns_.push_back(x); },
        [&](std::int64_t y) { gridRows_.push_back(y); });
    const BackgroundLines lines = Lines(view);
    canvas.SetFillColor(clWhite);
    // The marks before the bands, which share them.
    layer = layer && !only && canvas.ClearMarks();
    // Side by side, each thread fills its own columns and then draws every curve in them: the
    // pixels of a column get the same drawing in the same order as from one thread.
    const bool banded =
        !only && report != nullptr && workers != nullptr && MakeBands(canvas, workers->Parts());
    bool filled = false;
    if (banded) {
        std::vector<char> done(bands_.size(), 0);
        workers->Run([&](unsigned p) { done[p] = bands_[p]->FillBackground(lines); });
        filled = std::find(done.begin(), done.end(), 0) == done.end();
    } else {
        filled = canvas.FillBackground(lines);
    }
    FinishBackground(canvas, view, filled, true);
    // With a layer: the curves that stay, marked, kept aside as the layer, and then the
    // changed ones over it where no later curve of the layer lies.
    const Pass passes[] = {layer ? Pass::kLayer : Pass::kAll, Pass::kChanged};
    if (banded) {
        for (const Pass pass : std::span(passes, layer ? 2 : 1)) {
            DrawCurvesInBands(view, w, h, functions, pass, *workers);
            if (pass == Pass::kLayer) layer_.valid = canvas.KeepLayer();
        }
        if (TallyBands(functions, *report)) {
            DrawPinnedLines(canvas, view, lines_);
            return;
        }
        // A band that starts after an overflow drew past it: the curve must be drawn from its
        // start on one thread, and so the whole picture again.
        *report = RedrawReport{};
        layer_.valid = false;
        DrawColumns(canvas, view, functions, std::nullopt, report, nullptr);
        return;
    }
    outcomes_.resize(std::max<std::size_t>(outcomes_.size(), 1));
    outcomes_[0].assign(functions.size(), CurveOutcome{});
    for (const Pass pass : std::span(passes, layer ? 2 : 1)) {
        for (std::size_t i = 0; i < functions.size(); ++i) {
            if (functions[i].Hidden || !Takes(pass, i)) continue;
            if (pass != Pass::kAll) canvas.Mark(MarkingOf(pass), Level(i));
            outcomes_[0][i] =
                DrawCurve(&canvas, w, h, functions[i], KeptPoints{rows_[i], view.OriginX},
                          only ? ColumnRange{only->from, only->to} : kAllColumns);
        }
        if (pass == Pass::kLayer) layer_.valid = canvas.KeepLayer();
    }
    canvas.Mark(Canvas::Marking::kPlain, 0);
    if (report != nullptr)
        for (std::size_t i = 0; i < functions.size(); ++i)
            if (!functions[i].Hidden) Tally(*report, i, outcomes_[0][i]);
    if (only)
        canvas.Unclip();
    else
        DrawPinnedLines(canvas, view, lines_);
}

bool KeptPlot::Takes(Pass pass, std::size_t i) const {
    return pass == Pass::kAll || (pass == Pass::kChanged) == (changedMark_[i] != 0);
}

Canvas::Marking KeptPlot::MarkingOf(Pass pass) {
    return pass == Pass::kLayer ? Canvas::Marking::kRecord : Canvas::Marking::kBelow;
}

bool KeptPlot::MakeBands(Canvas& canvas, unsigned parts) {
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

void KeptPlot::DrawCurvesInBands(const PlotView& view, int w, int h,
                                 std::span<const funct1> functions, Pass pass, Workers& workers) {
    const std::size_t parts = bands_.size();
    outcomes_.resize(std::max<std::size_t>(parts, 1));
    workers.Run(
        [&](unsigned p) {
            const DefaultFloatEnvironment floatEnvironment; // the rows round as on the first thread
            if (pass != Pass::kChanged || outcomes_[p].size() != functions.size())
                outcomes_[p].assign(functions.size(), CurveOutcome{});
            for (std::size_t i = 0; i < functions.size(); ++i) {
                if (functions[i].Hidden || !Takes(pass, i)) continue;
                if (pass != Pass::kAll) bands_[p]->Mark(MarkingOf(pass), Level(i));
                outcomes_[p][i] = DrawCurve(bands_[p].get(), w, h, functions[i],
                                            KeptPoints{rows_[i], view.OriginX},
                                            {bandColumns_[p].from, bandColumns_[p].to});
            }
        },
        unsigned(parts));
}

bool KeptPlot::TallyBands(std::span<const funct1> functions, RedrawReport& report) const {
    for (std::size_t i = 0; i < functions.size(); ++i) {
        if (functions[i].Hidden) continue;
        CurveOutcome outcome;
        for (std::size_t p = 0; p < bands_.size(); ++p) {
            if (!outcomes_[p][i].complete) return false;
            outcome.inView |= outcomes_[p][i].inView;
        }
        Tally(report, i, outcome);
    }
    return true;
}

bool KeptPlot::DrawOverLayer(Canvas& canvas, const PlotView& view,
                             std::span<const funct1> functions, Workers* workers) {
    const int w = canvas.Width(), h = canvas.Height();
    const std::size_t tiles = std::size_t((w + kTile - 1) / kTile);
    newTop_.assign(damageTop_.size(), kNoRow);
    newBottom_.assign(damageTop_.size(), -kNoRow);
    for (std::size_t c = 0; c < changed_.size(); ++c)
        AddFootprint(changed_[c], functions[changed_[c]], view.OriginX, w,
                     std::span(newTop_).subspan(c * tiles, tiles),
                     std::span(newBottom_).subspan(c * tiles, tiles));
    const std::int64_t area = MakeDamageRects(view, w, h);
    for (const PixelRect& r : damage_.rects)
        if (!canvas.RestoreLayer(r.x1, r.y1, r.x2, r.y2)) return false;
    // Much of the picture: shown whole.
    damage_.whole = 3 * area > std::int64_t(w) * h;
    // The changed curves' new pixels all lie in the damage, which now holds the layer's: each
    // is drawn whole, under the layer's later curves.
    std::size_t columns = 0;
    for (const std::size_t i : changed_)
        columns += std::size_t(std::max(functions[i].LastColumn - functions[i].FirstColumn, 0));
    const unsigned parts =
        workers != nullptr ? workers->PartsFor(columns, kChangedColumnsPerPart) : 1;
    if (parts > 1 && MakeBands(canvas, parts)) {
        DrawCurvesInBands(view, w, h, functions, Pass::kChanged, *workers);
    } else {
        for (const std::size_t i : changed_) {
            canvas.Mark(Canvas::Marking::kBelow, Level(i));
            DrawCurve(&canvas, w, h, functions[i], KeptPoints{rows_[i], view.OriginX});
        }
        canvas.Mark(Canvas::Marking::kPlain, 0);
    }
    // The lines over it all, where the layer was put back.
    for (const PixelRect& r : damage_.rects)
        DrawLinesIn(canvas, view, r);
    return true;
}

RedrawReport KeptPlot::Redraw(Canvas& canvas, const PlotView& view, std::span<funct1> functions,
                              const Parameters& parameters, IntervalTexts interval,
                              Workers* workers, std::optional<Cover> cover,
                              std::span<const LineGeometry> lines) {
    const redraw_gate::Redrawing redrawing; // a search behind it waits until it ends
    const DefaultFloatEnvironment floatEnvironment;
    const int w = canvas.Width(), h = canvas.Height();
    for (funct1& f : functions)
        ComputeSpan(f, view, w, interval);
    samples_->Update(functions, parameters, view.PixelsPerUnit, view.OriginX, workers);
    // The same picture but for some curves' samples: where those curves were, before their
    // rows change.
    bool changedOnly = CanRedrawChanged(view, w, h, functions, interval, cover);
    linesChanged_ = !std::equal(lines.begin(), lines.end(), lines_.begin(), lines_.end());
    // Many curves: the changed ones over a layer of the others, since tiles would draw most of
    // those again (their footprints cost more than the full redraw in bands saves, measured at
    // 200 curves, where the changed curves' rows join across most of the picture).
    const bool layered = functions.size() > kMostChangedCurves;
    changed_.clear();
    if (changedOnly) {
        for (std::size_t i = 0; i < functions.size(); ++i)
            if (!functions[i].Hidden && !samples_->Kept(i)) changed_.push_back(i);
        // The changed curves' rows, and the lines' as they were when any line changed.
        const std::size_t tiles = std::size_t((w + kTile - 1) / kTile);
        const std::size_t blocks = changed_.size() + (linesChanged_ ? 1 : 0);
        damageTop_.assign(blocks * tiles, kNoRow);
        damageBottom_.assign(blocks * tiles, -kNoRow);
        for (std::size_t c = 0; c < changed_.size(); ++c)
            AddFootprint(changed_[c], functions[changed_[c]], view.OriginX, w,
                         std::span(damageTop_).subspan(c * tiles, tiles),
                         std::span(damageBottom_).subspan(c * tiles, tiles));
        if (linesChanged_)
            AddLinesFootprint(view, w, h, lines_,
                              std::span(damageTop_).subspan(changed_.size() * tiles),
                              std::span(damageBottom_).subspan(changed_.size() * tiles));
    }
    const bool hadLines = !lines_.empty();
    lines_.assign(lines.begin(), lines.end());
    UpdateRows(functions, view, h, workers);
    canvas.Hold();
    struct Release {
        Canvas& canvas;
        ~Release() { canvas.Release(); }
    } release{canvas};
    RedrawReport report;
    scrolled_ = false;
    damage_.whole = true;
    damage_.dx = 0;
    damage_.rects.clear();
    const int dx = view.OriginX - shown_.view.OriginX;
    if (changedOnly) {
        // A curve cut short by an overflow is drawn from its start: the whole picture again.
        // The other curves' rows are the last redraw's, and so are their outcomes.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < functions.size(); ++i) {
            if (functions[i].Hidden) continue;
            if (kept < changed_.size() && changed_[kept] == i) {
                ++kept;
                Tally(report, i,
                      DrawCurve(nullptr, w, h, functions[i], KeptPoints{rows_[i], view.OriginX}));
            } else if (std::binary_search(outOfView_.begin(), outOfView_.end(), i)) {
                report.outOfView.push_back(i);
            }
        }
        // Layers, as tiles, need a canvas that clips to rectangles.
        changedOnly = report.overflowedCurves == 0 && canvas.ClipRect(0, 0, 0, 0);
        if (changedOnly)
            canvas.Unclip();
        else
            report = RedrawReport{};
    }
    // Which curves a layer leaves out.
    changedMark_.assign(functions.size(), 0);
    for (const std::size_t i : changed_)
        changedMark_[i] = 1;
    const bool overLayer = changedOnly && layered && layer_.valid && layer_.changed == changed_;
    // The first step of a letter draws the picture as usual, the second a layer without its
    // curves, and the next ones only those curves over it.
    const bool makeLayer = changedOnly && layered && !overLayer && !changed_.empty() &&
                           changed_ == candidate_ && functions.size() < kMostLayered;
    // Nothing changed keeps the picture, and with it the layer.
    if (!(changedOnly && changed_.empty())) {
        if (!overLayer) layer_.valid = false;
        candidate_ = changedOnly ? changed_ : std::vector<std::size_t>{};
    }
    if (changedOnly && layered && !changed_.empty() && !overLayer) {
        changedOnly = false; // the picture whole, with a layer or without
        report = RedrawReport{};
    }
    if (!changedOnly &&
        CanScroll(view, w, h, functions, interval, cover, hadLines || !lines.empty())) {
        // A curve cut short by an overflow is not a moved picture: where it starts decides.
        for (std::size_t i = 0; i < functions.size(); ++i)
            if (!functions[i].Hidden)
                Tally(report, i,
                      DrawCurve(nullptr, w, h, functions[i], KeptPoints{rows_[i], view.OriginX}));
        scrolled_ = report.overflowedCurves == 0 && canvas.ScrollColumns(dx);
        if (!scrolled_) report = RedrawReport{};
    }
    shown_.valid = false; // until the picture is whole again
    if (overLayer && DrawOverLayer(canvas, view, functions, workers)) {
        // damage_ as drawn
    } else if (overLayer) {
        layer_.valid = false;
        report = RedrawReport{};
        DrawColumns(canvas, view, functions, std::nullopt, &report, workers);
    } else if (changedOnly && DrawChanged(canvas, view, functions, workers)) {
        damage_.whole = false;
    } else if (changedOnly) {
        report = RedrawReport{};
        DrawColumns(canvas, view, functions, std::nullopt, &report, workers);
    } else if (scrolled_) {
        damage_.whole = false;
        damage_.dx = dx;
        auto strip = [&](int from, int to) {
            DrawColumns(canvas, view, functions, ColumnSpan{from, to});
            from = std::max(from, 0);
            to = std::min(to, w);
            if (from < to) damage_.rects.push_back({from, 0, to, h});
        };
        // The strip that came into view, with room for the curves' ends at the old edge; the
        // left edge, where every curve starts at column 1 (not at the column before it, which
        // the moved picture shows); and the fixed right edge where it is now and where the
        // scroll took its old drawing.
        const int margin = kScrollPen + 4;
        if (dx > 0) {
            strip(0, dx + margin);
        } else {
            strip(0, margin);
            strip(w + dx - margin, w);
        }
        strip(w - kFixedEdge, w);
        if (dx < 0) strip(w - kFixedEdge + dx, w + dx);
        // Where the scroll took the covering box: the caller draws the box where it stays.
        if (cover && cover->from + dx < w && cover->to + dx > 0)
            strip(std::max(cover->from + dx, 0), std::min(cover->to + dx, w));
    } else {
        DrawColumns(canvas, view, functions, std::nullopt, &report, workers, makeLayer);
        if (layer_.valid) layer_.changed = changed_;
    }
    shown_.valid = report.overflowedCurves == 0;
    if (!shown_.valid) layer_.valid = false;
    outOfView_ = report.outOfView;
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
    std::size_t rows = 0;
    if (workers != nullptr)
        for (std::size_t i = 0; i < n; ++i)
            if (!functions[i].Hidden) rows += RowsToMake(i, functions[i], view, height);
    const unsigned parts = workers != nullptr ? workers->PartsFor(rows, kRowsPerPart) : 1;
    auto part = [&](unsigned p) {
        const DefaultFloatEnvironment floatEnvironment; // rows round to nearest on every thread
        for (std::size_t i = n * p / parts; i < n * (p + 1) / parts; ++i)
            if (!functions[i].Hidden) UpdateCurveRows(i, functions[i], view, height);
    };
    if (parts > 1)
        workers->Run(part, parts);
    else
        part(0);
}

bool KeptPlot::RowsKept(std::size_t i, const PlotView& view, int height,
                        std::uint64_t count) const {
    const DrawnRows& r = rows_[i];
    return samples_->Kept(i) && r.originY == view.OriginY && r.height == height &&
           r.pixelsPerUnit == view.PixelsPerUnit && r.ring.size() >= count;
}

std::size_t KeptPlot::RowsToMake(std::size_t i, const funct1& f, const PlotView& view,
                                 int height) const {
    const std::int64_t from = std::int64_t(f.FirstColumn) - view.OriginX;
    const std::int64_t to = std::int64_t(std::max(f.FirstColumn, f.LastColumn)) - view.OriginX;
    const auto count = std::uint64_t(to - from + 1);
    if (!RowsKept(i, view, height, count)) return std::size_t(count);
    const DrawnRows& r = rows_[i];
    const std::int64_t keepFrom = std::max(from, r.from), keepTo = std::min(to, r.to);
    if (keepFrom > keepTo) return std::size_t(count);
    return std::size_t((keepFrom - from) + (to - keepTo) + 1);
}

void KeptPlot::UpdateCurveRows(std::size_t i, const funct1& f, const PlotView& view, int height) {
    DrawnRows& r = rows_[i];
    const std::int64_t from = std::int64_t(f.FirstColumn) - view.OriginX;
    const std::int64_t to = std::int64_t(std::max(f.FirstColumn, f.LastColumn)) - view.OriginX;
    const auto count = std::uint64_t(to - from + 1);
    // Rows stay while the samples, the scale, OriginY and the height do; a pan across keeps
    // them as it keeps the samples. A pan up or down keeps what does not depend on OriginY:
    // whether each is defined, ends the curve or follows a pole.
    if (samples_->Kept(i) && r.height == height && r.pixelsPerUnit == view.PixelsPerUnit &&
        r.originY != view.OriginY && r.ring.size() >= count) {
        const long double originY = view.OriginY, scale = view.PixelsPerUnit, h = height;
        for (std::int64_t k = std::max(from, r.from), e = std::min(to, r.to); k <= e; ++k) {
            DrawnRows::Row& row = r.ring[std::uint64_t(k) & r.mask];
            if ((row.flags & DrawnRows::kEnds) == 0)
                row.row =
                    MakePoint(samples_->At(i, int(k + view.OriginX)), 0, originY, scale, h).row;
        }
        r.originY = view.OriginY;
    }
    if (!RowsKept(i, view, height, count)) {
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
        if (!before.overflow && BreakBetween(before, s, frame.scale))
            flags |= DrawnRows::kPoleBefore;
    }
    r.ring[std::uint64_t(k) & r.mask] = {p.row, flags};
}

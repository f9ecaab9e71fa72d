// Redraws that keep what they can from the last one, and each kept curve's rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/Canvas.h"
#include "core/PlotTypes.h"
#include "core/ViewMath.h"
#include "core/drawing/PinnedLineDrawing.h"
#include "core/drawing/PlotDriver.h"

class KeptSamples;
class Workers;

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

// A rectangle of logical pixels, [x1, x2) x [y1, y2).
struct PixelRect {
    int x1, y1, x2, y2;
    bool operator==(const PixelRect&) const = default;
};

// What a redraw changed in the picture, for a window to show only that: the whole of it, or
// the picture moved `dx` columns (to the right when positive) and then `rects` drawn anew.
// Every pixel that differs from the picture before (moved) lies in one of the rectangles.
struct PictureDamage {
    bool whole = true;
    int dx = 0;
    std::vector<PixelRect> rects;
};

// Redraws that keep what they can from the last one: the samples of every curve whose inputs
// did not change (KeptSamples), and, when only OriginX moved and the canvas can scroll, the
// picture itself: it moves, and only the strip that came into view is drawn. When only some
// curves' samples changed (a slider step) and the canvas clips to rectangles, only the pixels
// those curves covered or cover are drawn again, with whatever else lies there. Each picture
// is the one RedrawPlot draws over the cleared canvas, pixel for pixel; this one clears it.
class KeptPlot {
public:
    KeptPlot();
    ~KeptPlot();
    KeptPlot(const KeptPlot&) = delete;
    KeptPlot& operator=(const KeptPlot&) = delete;

    // Columns [from, to) of a box the caller draws over every picture (the legend), which
    // stays where it is as the view moves: a scroll draws anew where it took the box's pixels.
    struct Cover {
        int from, to;
        bool operator==(const Cover&) const = default;
    };
    // `lines` (pinned to curves) are drawn over the curves, as DrawPinnedLines draws them.
    RedrawReport Redraw(Canvas& canvas, const PlotView& view, std::span<funct1> functions,
                        const Parameters& parameters, IntervalTexts interval,
                        Workers* workers = nullptr, std::optional<Cover> cover = std::nullopt,
                        std::span<const LineGeometry> lines = {});
    // The picture was drawn or changed by something else: the next redraw draws all of it.
    void Forget();

    // What the last redraw did (tests, benchmarks).
    std::size_t ComputedSamples() const;
    bool Scrolled() const { return scrolled_; }
    // What the last redraw changed.
    const PictureDamage& Damage() const { return damage_; }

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
                   IntervalTexts interval, std::optional<Cover> cover, bool lines) const;
    // Background and curves, in columns [from, to) only or everywhere (then with the curves'
    // outcomes in `report`).
    struct ColumnSpan {
        int from, to;
    };
    // With `layer`, the picture is drawn with a layer without the changed curves (layer_).
    void DrawColumns(Canvas& canvas, const PlotView& view, std::span<const funct1> functions,
                     std::optional<ColumnSpan> only, RedrawReport* report = nullptr,
                     Workers* workers = nullptr, bool layer = false);
    // A canvas per part on the canvas's pixels, each for its own columns; false when the
    // canvas cannot share them.
    bool MakeBands(Canvas& canvas, unsigned parts);
    // The curves a drawing takes: all of them plainly, or those of a layer (marked) or the
    // changed ones (under the layer's later curves).
    enum class Pass { kAll, kLayer, kChanged };
    bool Takes(Pass pass, std::size_t i) const;
    static Canvas::Marking MarkingOf(Pass pass);
    static std::uint16_t Level(std::size_t i) { return std::uint16_t(i + 1); }
    // The pass's curves drawn by every band at once, their outcomes in outcomes_.
    void DrawCurvesInBands(const PlotView& view, int width, int height,
                           std::span<const funct1> functions, Pass pass, Workers& workers);
    // The bands' outcomes in `report`; false when one met an overflow (the picture is then not
    // the one-thread picture).
    bool TallyBands(std::span<const funct1> functions, RedrawReport& report) const;
    // The changed curves drawn again over the layer, where they were or are; false when the
    // canvas no longer has the layer (then nothing was drawn).
    bool DrawOverLayer(Canvas& canvas, const PlotView& view, std::span<const funct1> functions,
                       Workers* workers);

    // The shown curves' rows for this view, kept as the samples are.
    void UpdateRows(std::span<const funct1> functions, const PlotView& view, int height,
                    Workers* workers);
    void UpdateCurveRows(std::size_t i, const funct1& f, const PlotView& view, int height);
    // Whether curve i's rows stay (its samples and the rows' frame), `count` columns of them.
    bool RowsKept(std::size_t i, const PlotView& view, int height, std::uint64_t count) const;
    // The rows UpdateCurveRows makes for curve i.
    std::size_t RowsToMake(std::size_t i, const funct1& f, const PlotView& view, int height) const;
    // What every row of one curve's update is made with, taken from the view once.
    struct RowFrame {
        long double originY, scale, height;
        std::int32_t originX;
        std::int64_t from; // the span's first column, from the origin
    };
    // Curve `i`'s row at column k (from the origin) into its ring.
    void MakeRow(std::size_t i, DrawnRows& r, std::int64_t k, const RowFrame& frame) const;

    // Whether the picture shown is this view's with only some curves' samples changed.
    bool CanRedrawChanged(const PlotView& view, int width, int height,
                          std::span<const funct1> functions, IntervalTexts interval,
                          std::optional<Cover> cover) const;
    // Each tile's rows that curve `i`'s rows (as they are now) set, widened into
    // `top`/`bottom` (a tile per kTile columns).
    void AddFootprint(std::size_t i, const funct1& f, std::int32_t originX, int width,
                      std::span<int> top, std::span<int> bottom) const;
    // The tiles the changed curves covered, now that their rows are the new ones: their new
    // pixels added, every curve's footprint taken, each damaged tile drawn anew.
    // False when the damage is too large to pay (then nothing was drawn).
    bool DrawChanged(Canvas& canvas, const PlotView& view, std::span<const funct1> functions,
                     Workers* workers);
    // damage_'s rectangles, tile by tile, from the changed curves' rows before (damageTop_) and
    // now (newTop_), and the changed lines' (their last block, which this fills in newTop_);
    // returns their area.
    std::int64_t MakeDamageRects(const PlotView& view, int width, int height);
    // The lines' rows in each tile, widened into `top`/`bottom`.
    static void AddLinesFootprint(const PlotView& view, int width, int height,
                                  std::span<const LineGeometry> lines, std::span<int> top,
                                  std::span<int> bottom);
    // The lines within one rectangle of the damage, over what was drawn there.
    void DrawLinesIn(Canvas& canvas, const PlotView& view, const PixelRect& r) const;
    BackgroundLines Lines(const PlotView& view) const;
    static void FinishBackground(Canvas& canvas, const PlotView& view, bool filled, bool marks);
    // One rectangle of the damage, within one tile: background, then the curves reaching in.
    void DrawTile(Canvas& canvas, const PlotView& view, std::span<const funct1> functions,
                  const PixelRect& r);

    std::unique_ptr<KeptSamples> samples_;
    std::vector<DrawnRows> rows_;
    struct Shown {
        bool valid = false;
        PlotView view{};
        int width = 0, height = 0;
        std::vector<Look> looks;
        std::string from, to;
        std::optional<Cover> cover;
    } shown_;
    std::vector<std::int64_t> gridColumns_, gridRows_;
    std::vector<std::unique_ptr<Canvas>> bands_;
    struct Columns {
        std::int64_t from, to;
    };
    std::vector<Columns> bandColumns_;
    std::vector<std::vector<CurveOutcome>> outcomes_; // per band, per curve
    bool scrolled_ = false;
    PictureDamage damage_;
    // Rows [top, bottom) per tile: each changed curve's before the step (changed-major), and
    // every curve's now (curve-major).
    std::vector<int> damageTop_, damageBottom_, curveTop_, curveBottom_;
    std::vector<int> newTop_, newBottom_; // each changed curve's now (changed-major)
    std::vector<std::size_t> changed_;    // the curves whose samples changed
    std::vector<char> changedMark_;       // per curve: in changed_
    // A copy on the canvas of the picture without some curves, and the changed set of the
    // last step, which the next one with the same set makes a layer for.
    struct Layer {
        bool valid = false;
        std::vector<std::size_t> changed;
    } layer_;
    std::vector<std::size_t> candidate_;
    std::vector<std::size_t> outOfView_; // the last redraw's
    std::vector<LineGeometry> lines_;    // the lines drawn, and of the last redraw
    bool linesChanged_ = false;          // this redraw's lines are not the last one's
    std::vector<std::size_t> tiles_;     // the damage's rectangles, in the order drawn
    std::vector<std::pair<int, int>> spans_;
    std::vector<std::unique_ptr<Canvas>> tileBands_;
};

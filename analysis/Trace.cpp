/*
 * Answers questions about a plotted curve from pixel positions, column steps and typed text,
 * keeping no state between calls. The column spans in the functions must already be set for the
 * present image, because picking, stepping and walking the list clip them to the image width.
 * IsShownCurve is the common gate: CurveAtPixel and NextShownCurve skip the curves it rejects. The
 * search ranges start from the view or the interval texts, and the range for two curves is built
 * on the one for a single curve.
 */
#include "analysis/Trace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "core/model/ParameterStep.h"
#include "engine/NumberText.h"

namespace {

// A curve's drawn point at one column: its row, where the curve is defined there.
struct DrawnPoint {
    long double column;
    long double row;
    long double value;
    bool defined;
};

// Projects the pointer onto the line through a and b; t is the fraction of the way from a to b,
// held to 0..1 so that the nearest spot stays on the segment. From (0,0) to (4,0) with the pointer
// at (6,0), t is 1.5, becomes 1, and the distance is 2. Equal ends give t = 0, the plain distance
// to a point.
long double SegmentDistance(long double px, long double py, const DrawnPoint& a,
                            const DrawnPoint& b) {
    const long double dx = b.column - a.column, dy = b.row - a.row;
    const long double length2 = dx * dx + dy * dy;
    long double t = length2 > 0 ? ((px - a.column) * dx + (py - a.row) * dy) / length2 : 0;
    t = std::clamp<long double>(t, 0, 1);
    return std::hypot(px - (a.column + t * dx), py - (a.row + t * dy));
}

// Columns where the drawing is on the image (the spans run one past its right edge).
int FirstImageColumn(const funct1& f) {
    return std::max(f.FirstColumn, 0);
}
int LastImageColumn(const funct1& f, int imageWidth) {
    // A span ending at 800 on an image 800 wide gives 799, the last real column.
    return std::min(f.LastColumn, imageWidth - 1);
}

// One column per pixel and one more for the far end: 2 units at 40 pixels per unit give 81.
int ColumnsOver(long double from, long double to, const PlotView& view) {
    const long double columns = (to - from) * view.PixelsPerUnit + 1;
    // Written as a negated comparison so that NaN takes the cap too, and done before rounding so
    // that a huge width never reaches the cast to int.
    if (!(columns < kMaxSearchColumns)) return kMaxSearchColumns;
    return std::max(2, int(std::llround(columns)));
}

struct Interval {
    long double from;
    long double to;
};
Interval IntervalOf(IntervalTexts interval) {
    const long double a = ParseNumberText(interval.from), b = ParseNumberText(interval.to);
    return {std::min(a, b), std::max(a, b)};
}

} // namespace

bool IsShownCurve(const funct1& f, int imageWidth) {
    // With an image width of 0 the last column is -1, so no curve counts as shown.
    return !f.Hidden && !f.FunctionText.empty() &&
           FirstImageColumn(f) <= LastImageColumn(f, imageWidth);
}

std::optional<std::size_t> CurveAtPixel(const PlotView& view, PixelPoint pointer,
                                        std::span<const funct1> functions, int imageWidth,
                                        const CurveSampler& sample, double reach) {
    // Only columns near the pointer are sampled: a reach of 5 gives a margin of 6, at most 13
    // columns per curve whatever the image's width.
    const int margin = int(std::ceil(reach)) + 1;
    const long double scale = view.PixelsPerUnit;
    std::optional<std::size_t> nearest;
    long double best = std::numeric_limits<long double>::infinity();
    for (std::size_t i = 0; i < functions.size(); ++i) {
        const funct1& f = functions[i];
        if (!IsShownCurve(f, imageWidth)) continue;
        const int first = std::max(FirstImageColumn(f), pointer.x - margin);
        const int last = std::min(LastImageColumn(f, imageWidth), pointer.x + margin);
        std::vector<DrawnPoint> points;
        for (int column = first; column <= last; ++column) {
            const Sample s = sample(i, ViewPointAt(view, column, 0).x);
            const long double row = RowOf(view, s.value);
            // A column that fails here is no target itself and also breaks the line, since neither
            // neighbour is joined to it.
            points.push_back({static_cast<long double>(column), row, s.value,
                              !s.overflow && s.error == 0 && std::isfinite(row)});
        }
        long double distance = std::numeric_limits<long double>::infinity();
        for (std::size_t k = 0; k < points.size(); ++k) {
            const DrawnPoint& p = points[k];
            if (!p.defined) continue;
            // The point alone is measured even when lines are drawn, so a defined column between
            // two undefined ones can still be caught.
            distance = std::min(distance, SegmentDistance(pointer.x, pointer.y, p, p));
            if (!f.DrawLines || k == 0 || !points[k - 1].defined) continue;
            // As the drawing: a jump across the x axis by more than a unit's pixels is a pole.
            const DrawnPoint& q = points[k - 1];
            // At 40 pixels per unit, -30 and 25 lie 55 apart and are not joined; -0.5 and 0.5 are.
            if (SignOf(q.value) * SignOf(p.value) < 0 && AbsDifference(p.value, q.value) > scale)
                continue;
            distance = std::min(distance, SegmentDistance(pointer.x, pointer.y, q, p));
        }
        // A curve without a defined point near the pointer keeps an infinite distance and fails a
        // finite reach.
        if (distance <= reach && distance <= best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

int StepColumn(const funct1& f, int imageWidth, int column, int steps) {
    const int first = FirstImageColumn(f), last = LastImageColumn(f, imageWidth);
    // std::clamp needs its low bound not above its high one, so a curve off the image leaves the
    // column as it was.
    if (first > last) return column;
    // Added in long long, since a large step could overflow int before the clamp.
    const long long moved = static_cast<long long>(column) + steps;
    return int(std::clamp<long long>(moved, first, last));
}

std::optional<std::size_t> NextShownCurve(std::span<const funct1> functions, int imageWidth,
                                          std::size_t current, int direction) {
    const std::size_t n = functions.size();
    if (n == 0) return std::nullopt;
    // Going back is adding n - 1 modulo n, which keeps the unsigned index from passing below 0:
    // from 0 in a list of 3, (0 + 2) % 3 is 2.
    const std::size_t step = direction < 0 ? n - 1 : 1;
    std::size_t i = current % n;
    // The index moves before it is tested, so `current` comes up last, in round n.
    for (std::size_t k = 0; k < n; ++k) {
        i = (i + step) % n;
        if (IsShownCurve(functions[i], imageWidth)) return i;
    }
    return std::nullopt;
}

SearchRange SearchRangeFor(const PlotView& view, int imageWidth, const funct1& f,
                           IntervalTexts interval) {
    if (f.OnInterval) {
        const Interval i = IntervalOf(interval);
        return {{i.from, i.to, ColumnsOver(i.from, i.to, view)}, SearchedRange::CurveInterval};
    }
    const long double from = ViewPointAt(view, 0, 0).x;
    // At least column 1, so that an image one pixel wide still spans two different X.
    const long double to = ViewPointAt(view, std::max(imageWidth - 1, 1), 0).x;
    return {{from, to, std::max(imageWidth, 2)}, SearchedRange::VisibleWindow};
}

SearchRange SearchRangeFor(const PlotView& view, int imageWidth, const funct1& f, const funct1& g,
                           IntervalTexts interval) {
    SearchRange r = SearchRangeFor(view, imageWidth, f, interval);
    if (!g.OnInterval || f.OnInterval) return r; // the interval fields are shared
    const Interval i = IntervalOf(interval);
    r.range.from = std::max(r.range.from, i.from);
    // Held at or above `from`, so ranges that do not meet collapse instead of turning round: a
    // window of -5 to 5 and an interval of 8 to 9 give 8 to 8, at two columns.
    r.range.to = std::max(r.range.from, std::min(r.range.to, i.to));
    r.range.columns = ColumnsOver(r.range.from, r.range.to, view);
    r.kind = SearchedRange::CurveInterval;
    return r;
}

TypedX ReadTypedX(Language language, std::string_view text) {
    const ParameterValue read = ReadParameterValue(text);
    if (read.value) return {read.value, {}};
    if (read.problem == ValueProblem::OutOfRange)
        return {std::nullopt, std::string(TraceText(language, TraceWord::OutOfRange))};
    // Problems other than a value out of range share this message, which quotes the text.
    return {std::nullopt, TraceText(language, TraceWord::NotANumber, text)};
}

std::string XText(long double x, int digits) {
    return TrimNumberText(FormatFixed(x, 0, digits));
}

std::string SearchedText(Language language, const SearchRange& searched) {
    constexpr int kDigits = 10; // the drawing's places: every column's X is written whole
    return TraceText(language,
                     searched.kind == SearchedRange::VisibleWindow ? TraceWord::SearchedVisible
                                                                   : TraceWord::SearchedInterval,
                     XText(searched.range.from, kDigits), XText(searched.range.to, kDigits));
}

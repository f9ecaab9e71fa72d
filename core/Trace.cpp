/*
 * Finds the curve under the pointer, moves a trace along a curve or on to another one, and works
 * out the X range and the messages for searches on curves. IsShownCurve decides which curves can
 * be picked by pointer or by stepping, and it shares the clipping of a curve's span to the image
 * with the column functions. Distances are measured in pixels, on points sampled again around the
 * pointer. Nothing is kept between calls: the view, the curves and the current position come from
 * the caller.
 */
#include "core/Trace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/NumberText.h"

namespace {

// A curve's drawn point at one column: its row, where the curve is defined there.
struct DrawnPoint {
    long double column;
    long double row;
    // Kept beside the row because the pole test compares the function's own values, not their
    // pixels.
    long double value;
    // False after an overflow, an error code or a row that is not finite; such a point is neither
    // measured nor joined to its neighbours.
    bool defined;
};

// Projects the point onto the line through a and b and holds the foot between the two ends. For a
// = (0, 0), b = (10, 0) and the point (13, 4), t is 1.3, held to 1, and the distance is hypot(3,
// 4) = 5.
long double SegmentDistance(long double px, long double py, const DrawnPoint& a,
                            const DrawnPoint& b) {
    const long double dx = b.column - a.column, dy = b.row - a.row;
    const long double length2 = dx * dx + dy * dy;
    // When both ends coincide there is no direction to divide by; t = 0 then gives the distance to
    // the point itself, which CurveAtPixel uses for single points.
    long double t = length2 > 0 ? ((px - a.column) * dx + (py - a.row) * dy) / length2 : 0;
    t = std::clamp<long double>(t, 0, 1);
    return std::hypot(px - (a.column + t * dx), py - (a.row + t * dy));
}

// Columns where the drawing is on the image (the spans run one past its right edge).
int FirstImageColumn(const funct1& f) {
    return std::max(f.FirstColumn, 0);
}
// For a span wholly off the image this comes out below FirstImageColumn, which is how IsShownCurve
// and StepColumn recognise one.
int LastImageColumn(const funct1& f, int imageWidth) {
    return std::min(f.LastColumn, imageWidth - 1);
}

int ColumnsOver(long double from, long double to, const PlotView& view) {
    // Both end columns count, hence the 1: from 0 to 5 at 20 pixels per unit is 101 columns.
    const long double columns = (to - from) * view.PixelsPerUnit + 1;
    // Written as a negation so that a NaN takes this branch too. Huge values must also leave here,
    // before the conversion to int.
    if (!(columns < kMaxSearchColumns)) return kMaxSearchColumns;
    // A range of no width still gets two columns.
    return std::max(2, int(std::llround(columns)));
}

struct Interval {
    long double from;
    long double to;
};
Interval IntervalOf(IntervalTexts interval) {
    // The two ends may be typed in either order; the result has the smaller one first.
    const long double a = ParseNumberText(interval.from), b = ParseNumberText(interval.to);
    return {std::min(a, b), std::max(a, b)};
}

// clang-format off
constexpr std::array<std::array<std::string_view, 3>, 14> kWords = {{
    {"Click a curve on the plot to trace it", "Щёлкните кривую на графике, чтобы следить за ней", "Клацніть криву на графіку, щоб стежити за нею"},
    {"Computing...", "Вычисление...", "Обчислення..."},
    {"Nothing found", "Ничего не найдено", "Нічого не знайдено"},
    {"The area is refused: the curve is not defined throughout", "Площадь не вычислена: кривая определена не везде", "Площу не обчислено: крива визначена не всюди"},
    {"Searched: X from %1 to %2 (visible window)", "Поиск: X от %1 до %2 (видимое окно)", "Пошук: X від %1 до %2 (видиме вікно)"},
    {"Searched: X from %1 to %2 (the curve's interval)", "Поиск: X от %1 до %2 (промежуток кривой)", "Пошук: X від %1 до %2 (проміжок кривої)"},
    {"Roots of %1", "Корни %1", "Корені %1"},
    {"Minima and maxima of %1", "Минимумы и максимумы %1", "Мінімуми і максимуми %1"},
    {"Intersections of %1 and %2", "Пересечения %1 и %2", "Перетини %1 і %2"},
    {"Area under %1", "Площадь под %1", "Площа під %1"},
    {"Not a number: \"%1\". Write digits with a point, such as 1.5", "Не число: «%1». Пишите цифры с точкой, например 1.5", "Не число: «%1». Пишіть цифри з крапкою, наприклад 1.5"},
    {"The number is out of range", "Число вне допустимого диапазона", "Число поза допустимим діапазоном"},
    {"Roots closer together than 1/1024 of a pixel column may be missing", "Корни ближе друг к другу, чем 1/1024 столбца пикселей, могут быть пропущены", "Корені, ближчі один до одного, ніж 1/1024 стовпця пікселів, можуть бути пропущені"},
    {"Only the first findings are listed", "Показаны только первые найденные", "Показано лише перші знайдені"},
}};
// clang-format on

} // namespace

bool IsShownCurve(const funct1& f, int imageWidth) {
    return !f.Hidden && !f.FunctionText.empty() &&
           FirstImageColumn(f) <= LastImageColumn(f, imageWidth);
}

std::optional<std::size_t> CurveAtPixel(const PlotView& view, PixelPoint pointer,
                                        std::span<const funct1> functions, int imageWidth,
                                        const CurveSampler& sample, double reach) {
    // Points more than the reach away in columns cannot be near enough, and the extra column
    // brings in segments that cross that edge. A reach of 4.2 samples 6 columns to either side.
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
            // The row passed here does not matter, as just the x of the result is used.
            const Sample s = sample(i, ViewPointAt(view, column, 0).x);
            // Rows grow downwards, so the value is subtracted: with the origin at row 100 and 20
            // pixels per unit, the value 2 lies at row 60.
            const long double row = view.OriginY - s.value * scale;
            points.push_back({static_cast<long double>(column), row, s.value,
                              !s.overflow && s.error == 0 && std::isfinite(row)});
        }
        long double distance = std::numeric_limits<long double>::infinity();
        for (std::size_t k = 0; k < points.size(); ++k) {
            const DrawnPoint& p = points[k];
            if (!p.defined) continue;
            // The point is measured by itself first, so that a curve drawn without lines, or a
            // point between undefined neighbours, can still be picked.
            distance = std::min(distance, SegmentDistance(pointer.x, pointer.y, p, p));
            if (!f.DrawLines || k == 0 || !points[k - 1].defined) continue;
            // As the drawing: a jump across the x axis by more than a unit's pixels is a pole.
            const DrawnPoint& q = points[k - 1];
            // At 20 pixels per unit, the values -15 and 15 differ by 30 and are not joined, while
            // -3 and 4 are. Without this the pointer would catch a curve in the empty gap beside
            // its pole.
            if (SignOf(q.value) * SignOf(p.value) < 0 && AbsDifference(p.value, q.value) > scale)
                continue;
            distance = std::min(distance, SegmentDistance(pointer.x, pointer.y, q, p));
        }
        // On equal distances the later curve in the list wins. A curve with no defined point
        // nearby still has an infinite distance and fails any finite reach.
        if (distance <= reach && distance <= best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

int StepColumn(const funct1& f, int imageWidth, int column, int steps) {
    const int first = FirstImageColumn(f), last = LastImageColumn(f, imageWidth);
    // Without a column on the image there is nowhere to move, and clamp requires its lower bound
    // not to exceed the upper.
    if (first > last) return column;
    // Added in 64 bits so that a large step cannot overflow before it is clamped. In a span from
    // 10 to 300, 10 steps from column 295 end at 300.
    const long long moved = static_cast<long long>(column) + steps;
    return int(std::clamp<long long>(moved, first, last));
}

std::optional<std::size_t> NextShownCurve(std::span<const funct1> functions, int imageWidth,
                                          std::size_t current, int direction) {
    const std::size_t n = functions.size();
    if (n == 0) return std::nullopt;
    // Going n - 1 forward modulo n is one step back, without an unsigned index dropping below
    // zero: with 5 curves, 0 goes to 4.
    const std::size_t step = direction < 0 ? n - 1 : 1;
    std::size_t i = current % n;
    // The last of the n tries is the current curve itself, so when it is the sole one shown it is
    // returned again.
    for (std::size_t k = 0; k < n; ++k) {
        i = (i + step) % n;
        if (IsShownCurve(functions[i], imageWidth)) return i;
    }
    return std::nullopt;
}

SearchRange SearchRangeFor(const PlotView& view, int imageWidth, const funct1& f,
                           IntervalTexts interval) {
    // A curve on an interval is searched over all of it, including parts outside the window.
    if (f.OnInterval) {
        const Interval i = IntervalOf(interval);
        return {{i.from, i.to, ColumnsOver(i.from, i.to, view)}, SearchedRange::CurveInterval};
    }
    const long double from = ViewPointAt(view, 0, 0).x;
    // The range ends at the last pixel column, so a 600 pixel image runs from column 0 to 599 in
    // 600 columns. The lower bounds of 1 and 2 keep two distinct ends for an image one pixel wide.
    const long double to = ViewPointAt(view, std::max(imageWidth - 1, 1), 0).x;
    return {{from, to, std::max(imageWidth, 2)}, SearchedRange::VisibleWindow};
}

SearchRange SearchRangeFor(const PlotView& view, int imageWidth, const funct1& f, const funct1& g,
                           IntervalTexts interval) {
    SearchRange r = SearchRangeFor(view, imageWidth, f, interval);
    // If f is on the interval, the range is already right whether or not g is too; if neither is,
    // the window stands. What remains is g alone on the interval, where the window is cut down to
    // it.
    if (!g.OnInterval || f.OnInterval) return r; // the interval fields are shared
    const Interval i = IntervalOf(interval);
    r.range.from = std::max(r.range.from, i.from);
    // If the window and the interval do not meet, the range shrinks to one point instead of
    // running backwards: a window from -10 to 10 and an interval from 20 to 30 give 20 to 20.
    r.range.to = std::max(r.range.from, std::min(r.range.to, i.to));
    r.range.columns = ColumnsOver(r.range.from, r.range.to, view);
    r.kind = SearchedRange::CurveInterval;
    return r;
}

// The result holds either the number or a message in the given language. The message for
// unreadable input quotes the text as typed; the one for a number out of range does not.
TypedX ReadTypedX(Language language, std::string_view text) {
    const ParameterValue read = ReadParameterValue(text);
    if (read.value) return {read.value, {}};
    if (read.problem == ValueProblem::OutOfRange)
        return {std::nullopt, std::string(TraceText(language, TraceWord::OutOfRange))};
    return {std::nullopt, TraceText(language, TraceWord::NotANumber, text)};
}

std::string XText(long double x, int digits) {
    return TrimNumberText(FormatFixed(x, 0, digits));
}

std::string_view TraceText(Language language, TraceWord word) {
    // The rows of kWords must stay in the order of TraceWord's values, and the columns in that of
    // Language, whose values count from 1.
    return kWords[std::size_t(word)][std::size_t(language) - 1];
}

std::string TraceText(Language language, TraceWord word, std::string_view first,
                      std::string_view second) {
    // One pass, so that a "%2" inside the first text stays as typed.
    const std::string_view pattern = TraceText(language, word);
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A percent sign at the end or before another character is copied as it stands.
        if (pattern[i] == '%' && i + 1 < pattern.size() &&
            (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
            text += pattern[i + 1] == '1' ? first : second;
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

std::string SearchedText(Language language, const SearchRange& searched) {
    constexpr int kDigits = 10; // the drawing's places: every column's X is written whole
    return TraceText(language,
                     searched.kind == SearchedRange::VisibleWindow ? TraceWord::SearchedVisible
                                                                   : TraceWord::SearchedInterval,
                     XText(searched.range.from, kDigits), XText(searched.range.to, kDigits));
}

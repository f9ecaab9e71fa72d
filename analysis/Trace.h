// Asking the plot about one curve: which curve a click on the image catches, how the trace
// marker steps along it, where the analysis searches, and the texts the trace and the results
// panel show. Toolkit-free; the plot window turns events into these calls.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "analysis/Findings.h"
#include "core/Languages.h"
#include "core/PlotTypes.h"
#include "core/ViewMath.h"
#include "core/drawing/PlotDriver.h"
#include "core/sampling/RedrawSamples.h"

// A click this close to a drawn curve (in pixels, either way) catches it.
constexpr double kCatchPixels = 5;

// A curve's value at X, as `curve` (an index into the functions) is drawn.
using CurveSampler = std::function<Sample(std::size_t curve, long double x)>;

// Whether the curve is drawn at all: listed with a text, not hidden, with a span on the image.
bool IsShownCurve(const funct1& f, int imageWidth);

// The shown curve drawn nearest to `pointer` (pixel distance to its drawn segments, or to its
// points when it is drawn with points), when one is within `reach`; on a tie the curve drawn
// last, which lies on top. The spans must be set, as a redraw leaves them.
std::optional<std::size_t> CurveAtPixel(const PlotView& view, PixelPoint pointer,
                                        std::span<const funct1> functions, int imageWidth,
                                        const CurveSampler& sample, double reach = kCatchPixels);

// The marker's column after `steps` columns along `f`: it stays on the part of the curve's span
// that lies on the image.
int StepColumn(const funct1& f, int imageWidth, int column, int steps);

// The next shown curve after `current` in the direction of `direction` (1 or -1), round the
// list; `current` itself when it is the only one, nothing when none is shown.
std::optional<std::size_t> NextShownCurve(std::span<const funct1> functions, int imageWidth,
                                          std::size_t current, int direction);

// The most columns a curve's interval is searched at.
constexpr int kMaxSearchColumns = 1 << 16;
enum class SearchedRange { VisibleWindow, CurveInterval };
struct SearchRange {
    AnalysisRange range;
    SearchedRange kind;
};
// Where the analysis of `f` searches: the visible window (its pixel columns), or the curve's
// interval when it is drawn on one (at the view's scale, a column per pixel, at most
// kMaxSearchColumns).
SearchRange SearchRangeFor(const PlotView& view, int imageWidth, const funct1& f,
                           IntervalTexts interval);
// Two curves are searched where both are: the first one's range, narrowed to the second's
// interval when it is drawn on one.
SearchRange SearchRangeFor(const PlotView& view, int imageWidth, const funct1& f, const funct1& g,
                           IntervalTexts interval);

// An X typed into the results panel, read strictly: a plain number ("1.5", "-2e3"), never
// "1,5" or "1.5x". The value, or the message to show for the text.
struct TypedX {
    std::optional<long double> x;
    std::string message;
};
TypedX ReadTypedX(Language language, std::string_view text);

// X as the read-out shows it: the calculator's digits after the point, trailing zeros dropped.
std::string XText(long double x, int digits);

// "Searched: X from a to b (visible window)" for a range.
std::string SearchedText(Language language, const SearchRange& searched);

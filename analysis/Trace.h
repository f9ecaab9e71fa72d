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
#include <utility>
#include <vector>

#include "analysis/Analysis.h"
#include "core/Languages.h"
#include "core/PlotDriver.h"
#include "core/PlotTypes.h"
#include "core/RedrawSamples.h"
#include "core/ViewMath.h"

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

// Where the analysis of `f` searches: the visible window (its pixel columns), or the curve's
// interval when it is drawn on one (at the view's scale, a column per pixel, at most
// kMaxSearchColumns).
constexpr int kMaxSearchColumns = 1 << 16;
enum class SearchedRange { VisibleWindow, CurveInterval };
struct SearchRange {
    AnalysisRange range;
    SearchedRange kind;
};
SearchRange SearchRangeFor(const PlotView& view, int imageWidth, const funct1& f,
                           IntervalTexts interval);
// Two curves are searched where both are: the first one's range, narrowed to the second's
// interval when it is drawn on one.
SearchRange SearchRangeFor(const PlotView& view, int imageWidth, const funct1& f, const funct1& g,
                           IntervalTexts interval);

// The questions the plot's menu asks.
enum class Question { Roots, Extrema, Intersections, Area };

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

// One question as a search thread asks it: copies of everything it needs, never the session.
struct AnalysisJob {
    Question question = Question::Roots;
    std::string function; // the curve's text
    std::string other;    // intersections: the other curve's text
    Parameters parameters{};
    AnalysisRange range{0, 0, 2};
};
bool SameJob(const AnalysisJob& a, const AnalysisJob& b);

struct AnalysisAnswer {
    AnalysisResult result;
    // The area's curve at every column of the range (nothing where it is undefined), for the
    // tint drawn under it.
    std::vector<std::pair<long double, std::optional<long double>>> curve;
};
// Answers the job with the searches of core/Analysis; stops soon after `stop` is requested.
// Puts the engine's floating-point settings in place itself, on whatever thread runs it.
AnalysisAnswer Answer(const AnalysisJob& job, std::stop_token stop);

// A function's value at exactly `x` as its curve is drawn, under the engine's settings.
Sample ValueOf(std::string_view function, const Parameters& parameters, long double x);

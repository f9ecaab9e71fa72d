// Questions asked of a curve as it is drawn: its value at any X, its roots, extrema,
// intersections with another curve and the signed area under it. Every value comes from the
// program the curve is drawn with (the same compiled program, the same extended precision), and
// every number is written with only the digits its bracket or error estimate proves.
// Toolkit-free: the plot window and plotvane-calc ask the same questions and print the same
// digits.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/Languages.h"
#include "core/PlotTypes.h"
#include "core/RedrawSamples.h"

// A curve's function as the plot draws it: the parameters substituted as drawn (their texts,
// rounded to 10 places) and X taken unrounded by the compiled programs. Where only the text path
// gives the text's results, X goes through its 10-place text, and ExactX() is false.
class CurveFunction {
public:
    CurveFunction(std::string_view functionText, const Parameters& parameters);
    // f(x): the value, or the engine's error code, or the overflow ("undefined here"). Runs
    // under the engine's floating-point settings, which the caller puts in place.
    Sample At(long double x);
    bool ExactX() const;

    ~CurveFunction();
    CurveFunction(CurveFunction&&) noexcept;
    CurveFunction& operator=(CurveFunction&&) noexcept;

private:
    struct State; // its texts, programs and batch; held apart so the function can move
    std::unique_ptr<State> state_;
};

// What a finding is. Points have x == xEnd; intervals run from x to xEnd.
enum class FindingKind {
    Root,         // a sign change with f defined throughout its proven bracket
    TouchingRoot, // |f| reaches zero within rounding without a sign change
    ZeroInterval, // f is 0 on the whole interval
    Pole,         // a sign change or unbounded growth across where f is undefined
    Jump,         // a step of a defined f (Int, Frac)
    Gap,          // f undefined on the interval, inside the range searched
    DomainEnd,    // where f stops (or starts) being defined, as Sqrt(X) at 0
    Minimum,      // local extrema
    Maximum,
    Plateau,              // f constant on the interval (Int's steps)
    Intersection,         // f - g changes sign
    TouchingIntersection, // the curves touch without crossing
    Coincide,             // f = g on the whole interval
    Area,                 // y is the signed area over [x, xEnd]
};

struct Finding {
    FindingKind kind;
    long double x = 0;
    long double xEnd = 0;
    long double y = 0; // the value at x (extrema, intersections, roots: 0) or the area
    // x with the digits its bracket proves: the most significant digits (at most 19) on which
    // the bracket's ends agree once rounded, trailing zeros dropped as the calculator drops them
    std::string xText;
    std::string xEndText;  // intervals only
    std::string yText;     // empty where there is no value (poles, gaps)
    long double error = 0; // the area's error estimate
};

// Where to search: [from, to], sampled at `columns` equally spaced columns first (the plot
// window passes its pixel columns, so nothing closer than one column is lost).
struct AnalysisRange {
    long double from;
    long double to;
    int columns;
};

struct AnalysisResult {
    std::vector<Finding> findings; // by x (an area's own finding last, after its steps)
    bool cancelled = false;        // the stop token was set; the findings are partial
    // The area was refused: the poles, gaps and ends of the domain that stand in its way are
    // the findings (none when the area itself leaves the number range).
    bool refused = false;
    // Roots and intersections: somewhere a column was split as finely as the search allows
    // (1/1024 of it) while the curve still swung, away from the touching points, steps, poles,
    // gaps and ends of the domain that make a curve bend there: roots closer together than
    // that may be missing (Sin(1/X) very near 0). Never set by the other searches.
    bool deepest = false;
    // More than kMaxFindings were found; the first ones by x are kept.
    bool capped = false;
};

inline constexpr std::size_t kMaxFindings = 1000;

// All searches return within bounded time (at most about 32 evaluations per column besides the
// bisections of what they find) and stop soon after `stop` is requested. Each puts the
// engine's floating-point settings in place itself. Roots and intersections also report the
// poles, jumps, undefined stretches and ends of the domain they meet; extrema report plateaus
// and jumps, and skip an extremum beside a jump or an undefined X. The area reports the jumps
// it was split at and then its value, with `error` its bound and yText its proven digits.
AnalysisResult FindRoots(CurveFunction& f, const AnalysisRange& range, std::stop_token stop = {});
AnalysisResult FindExtrema(CurveFunction& f, const AnalysisRange& range, std::stop_token stop = {});
AnalysisResult FindIntersections(CurveFunction& f, CurveFunction& g, const AnalysisRange& range,
                                 std::stop_token stop = {});
AnalysisResult FindArea(CurveFunction& f, const AnalysisRange& range, std::stop_token stop = {});

// A finding's word in `language` ("root", "pole at about", ...).
std::string_view FindingWord(Language language, FindingKind kind);
// One line of results, tab-separated: the word, xText, xEndText for an interval, yText where
// there is one, and for an area "±" and its error bound to two digits:
//   "root\t1.414213562373095049\t0", "pole at about\t1", "zero on\t0\t1",
//   "area\t0\t3\t9\t±5.1e-17".
// The results panel copies it and plotvane-calc prints it, so both show the same digits.
std::string FindingLine(Language language, const Finding& finding);

// The value at a typed X, with `digits` places as the calculator rounds its results, or the
// engine's message for what made it undefined.
std::string ValueText(Language language, const Sample& sample, int digits);

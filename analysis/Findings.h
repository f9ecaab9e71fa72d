// What the questions asked of a curve find, how a search collects it, and the lines it is
// written as. Every number is written with only the digits its bracket or error estimate
// proves; the plot window and plotvane-calc print the same lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/Languages.h"
#include "core/sampling/RedrawSamples.h"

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
    Unresolved,           // the search could not prove what lies on the interval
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
    // More than kMaxFindings were found; the first ones by x are kept.
    bool capped = false;
};

inline constexpr std::size_t kMaxFindings = 1000;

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

namespace analysis {

// Where f is undefined inside the range: one of these refuses an area.
bool IsObstacle(FindingKind kind);

// How a zero of the function searched lies: crossed, touched, or on a whole stretch. The
// function is f (its roots) or f - g (where the curves meet): ZeroKind is the one place that
// tells the two apart.
enum class ZeroShape { Crossing, Touching, Stretch };
FindingKind ZeroKind(ZeroShape shape, bool difference);

Finding PointFinding(FindingKind kind, long double x, std::string xText);
Finding IntervalFinding(FindingKind kind, long double x, std::string xText, long double xEnd,
                        std::string xEndText);

// What one search reports and when it stops looking.
struct FindingsOptions {
    bool zerosAtSteps = true; // an exact zero met at a step is a root (roots and intersections)
    // Past the cap, nothing more is looked for; the area still looks for what would refuse it.
    bool stopAtCap = true;
    // The area stops at the first pole, gap or end of the domain: one is enough to refuse it.
    bool stopAtObstacle = false;
};

// What a search finds, in the order found, at most kMaxFindings of them.
class Findings {
public:
    explicit Findings(FindingsOptions options) : options_(options) {}

    void Add(Finding f);
    // A jump at x: its finding, and x as a place the area is split at (also past the cap).
    void AddJump(long double x, std::string xText);

    bool ZerosAtSteps() const { return options_.zerosAtSteps; }
    // The cap or an obstacle was met where the options stop the search there.
    bool Stopped() const {
        return (options_.stopAtCap && result_.capped) || (options_.stopAtObstacle && obstacle_);
    }
    const std::vector<long double>& Jumps() const { return jumps_; }
    const std::vector<Finding>& List() const { return result_.findings; }
    // Drops what a proof showed cannot be there.
    template <typename P> void Drop(P wrong) { std::erase_if(result_.findings, wrong); }

    // Drops all but what stands in an area's way: the obstacles, and the jumps it is split at.
    // True when an obstacle refuses it.
    bool KeepObstacles();

    // The findings sorted by x, each once; a zero met at the edge of a zero stretch belongs to
    // the stretch.
    AnalysisResult Tidied();

private:
    FindingsOptions options_;
    AnalysisResult result_;
    std::vector<long double> jumps_;
    bool obstacle_ = false;
};

} // namespace analysis

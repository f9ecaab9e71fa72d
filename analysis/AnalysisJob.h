// One question asked of the plot, as a search thread answers it: the job holds copies of
// everything it needs, never the session, so the windows can run it away from the GUI thread.
#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/Findings.h"
#include "core/Languages.h"
#include "core/PlotTypes.h"
#include "core/sampling/Antiderivative.h"
#include "core/sampling/RedrawSamples.h"

// The questions the plot's menu asks.
enum class Question { Roots, Extrema, Intersections, Area };

struct AnalysisJob {
    Question question = Question::Roots;
    std::string function; // the curve's text
    std::string other;    // intersections: the other curve's text
    Parameters parameters{};
    AnalysisRange range{0, 0, 2};
    int order = 0; // the curve's derivative asked about (0: the function itself)
    int otherOrder = 0;
    // An antiderivative's point (kAntiderivative's), of the curve and of the other.
    long double anchor = 0, anchorValue = 0, otherAnchor = 0, otherAnchorValue = 0;
};
bool SameJob(const AnalysisJob& a, const AnalysisJob& b);

struct AnalysisAnswer {
    AnalysisResult result;
    // The area's curve at every column of the range (nothing where it is undefined), for the
    // tint drawn under it.
    std::vector<std::pair<long double, std::optional<long double>>> curve;
};
// Answers the job with the searches of analysis/Zeros, Extrema and Area; stops soon after
// `stop` is requested. Puts the engine's floating-point settings in place itself, on whatever
// thread runs it.
AnalysisAnswer Answer(const AnalysisJob& job, std::stop_token stop);

// A function's value at exactly `x` as its curve is drawn (or its derivative's, of `order`),
// under the engine's settings.
Sample ValueOf(std::string_view function, const Parameters& parameters, long double x,
               int order = 0, long double anchor = 0, long double anchorValue = 0);

// A curve's value at exactly `x` as the trace and the panel show it: a function's with
// `digits` places, a derivative's with its proven digits, or the word for what stands in its
// way there (a kink with its two one-sided slopes, a jump, an end of the domain).
// An antiderivative's (order kAntiderivative, through (anchor, anchorValue)) with the digits
// its error estimate leaves, or where it stopped on the way from its anchor.
std::string CurveValueText(Language language, std::string_view function,
                           const Parameters& parameters, int order, long double x, int digits,
                           long double anchor = 0, long double anchorValue = 0);
// The same for an antiderivative's value as computed.
std::string AntiderivativeText(Language language, const Antiderivative::Value& value);

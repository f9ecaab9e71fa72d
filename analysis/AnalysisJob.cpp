/*
 * Runs one analysis question about a curve from start to finish and turns single values into
 * display text. A job carries the function texts, parameters, anchors and range; Answer builds the
 * curve from them, hands it to the matching search and, for an area, also samples the curve across
 * the range. SameJob tells whether two jobs ask the same thing. The functions share no state:
 * those that evaluate a curve build their own and first put the engine's floating-point settings
 * in place.
 */
#include "analysis/AnalysisJob.h"

#include <algorithm>

#include "analysis/Area.h"
#include "analysis/CurveFunction.h"
#include "analysis/Extrema.h"
#include "analysis/ProvenDigits.h"
#include "analysis/Slope.h"
#include "analysis/Zeros.h"
#include "core/sampling/SampleText.h"
#include "engine/FloatEnvironment.h"

// Equality is exact, with no tolerance on the numbers, so a NaN bound or anchor makes a job differ
// even from itself.
bool SameJob(const AnalysisJob& a, const AnalysisJob& b) {
    auto sameParameters = [](const Parameters& p, const Parameters& q) {
        return std::equal(p.begin(), p.end(), q.begin(), [](const auto& r, const auto& s) {
            // The value counts even when neither parameter is present, so a leftover difference
            // there makes the jobs differ.
            return r.Present == s.Present && r.ParamValue == s.ParamValue;
        });
    };
    return a.question == b.question && a.function == b.function && a.other == b.other &&
           a.order == b.order && a.otherOrder == b.otherOrder && a.anchor == b.anchor &&
           a.anchorValue == b.anchorValue && a.otherAnchor == b.otherAnchor &&
           a.otherAnchorValue == b.otherAnchorValue && sameParameters(a.parameters, b.parameters) &&
           a.range.from == b.range.from && a.range.to == b.range.to &&
           a.range.columns == b.range.columns;
}

AnalysisAnswer Answer(const AnalysisJob& job, std::stop_token stop) {
    // The searches put the settings in place themselves; the program's compilation and the
    // tint's samples need them too.
    const DefaultFloatEnvironment floatEnvironment;
    AnalysisAnswer answer;
    CurveFunction f(job.function, job.parameters, job.order, job.anchor, job.anchorValue);
    switch (job.question) {
    case Question::Roots:
        answer.result = FindRoots(f, job.range, stop);
        break;
    case Question::Extrema:
        answer.result = FindExtrema(f, job.range, stop);
        break;
    case Question::Intersections: {
        CurveFunction g(job.other, job.parameters, job.otherOrder, job.otherAnchor,
                        job.otherAnchorValue);
        answer.result = FindIntersections(f, g, job.range, stop);
        break;
    }
    case Question::Area: {
        answer.result = FindArea(f, job.range, stop);
        // At least two columns, since the step below divides by columns - 1. A range of 0 to 3
        // with 4 columns samples 0, 1, 2 and 3, both ends included.
        const int columns = std::max(job.range.columns, 2);
        answer.curve.reserve(std::size_t(columns));
        for (int i = 0; i < columns && !stop.stop_requested(); ++i) {
            const long double x =
                job.range.from + (job.range.to - job.range.from) * i / (columns - 1);
            const Sample s = f.At(x);
            // An undefined X keeps its place with an empty value, so the tint can break there.
            answer.curve.emplace_back(
                x, s.overflow || s.error != 0 ? std::nullopt : std::optional<long double>(s.value));
        }
        break;
    }
    }
    // A stop during the sampling loop leaves the curve short after the search has returned, so the
    // flag is set here too.
    if (stop.stop_requested()) answer.result.cancelled = true;
    return answer;
}

Sample ValueOf(std::string_view function, const Parameters& parameters, long double x, int order,
               long double anchor, long double anchorValue) {
    const DefaultFloatEnvironment floatEnvironment;
    CurveFunction f(function, parameters, order, anchor, anchorValue);
    return f.At(x);
}

// A stop on the way from the anchor yields the obstacle's word and place instead of a number.
// Otherwise the digits come from the bracket value ± bound: 2.5 with bound 0.01 gives 2.49 to
// 2.51.
std::string AntiderivativeText(Language language, const Antiderivative::Value& v) {
    switch (v.stop) {
    case Antiderivative::Stop::Pole:
        return std::string(FindingWord(language, FindingKind::Pole)) + ' ' +
               analysis::ProvenDigits(v.stopX, v.stopX);
    case Antiderivative::Stop::Undefined:
        return std::string(FindingWord(language, FindingKind::DomainEnd)) + ' ' +
               analysis::ProvenDigits(v.stopX, v.stopX);
    case Antiderivative::Stop::None:
        break;
    }
    return analysis::ProvenDigits(v.value - v.bound, v.value + v.bound);
}

std::string CurveValueText(Language language, std::string_view function,
                           const Parameters& parameters, int order, long double x, int digits,
                           long double anchor, long double anchorValue) {
    const DefaultFloatEnvironment floatEnvironment;
    // Handled before the slopes because this order is a marker, not a count of derivatives; the
    // anchor matters only here.
    if (order == kAntiderivative)
        return AntiderivativeText(
            language, Antiderivative(SampleText(function, parameters), anchor, anchorValue).At(x));
    // Built without the order, which goes to SlopeOf instead.
    CurveFunction f(function, parameters);
    if (order == 0) return ValueText(language, f.At(x), digits);
    std::string line = analysis::SlopeLine(language, analysis::SlopeOf(f, x, order), x);
    std::replace(line.begin(), line.end(), '\t', ' ');
    return line;
}

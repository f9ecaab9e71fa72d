#include "analysis/Zeros.h"

#include <algorithm>
#include <utility>

#include "analysis/Classify.h"

namespace {

using analysis::Real;

// Whether a place where the sampling went as deep as it may lies away from every finding that
// explains it: a touching point, a step, a pole, a gap, an end of the domain or a stretch. Those
// are where a curve bends without limit as one closes in (the deep splits close in on them), not
// where roots may hide; a column that still swung away from them (Sin(1/X) near 0) may hide
// roots closer than the search went.
bool SwingsUnexplained(const analysis::DeepSplits& deep, const AnalysisResult& result,
                       Real column) {
    if (deep.beyond) return true;
    for (const Real x : deep.at) {
        const bool explained =
            std::any_of(result.findings.begin(), result.findings.end(), [&](const Finding& f) {
                const bool special =
                    f.kind != FindingKind::Root && f.kind != FindingKind::Intersection;
                return special && x >= std::min(f.x, f.xEnd) - column / 128 &&
                       x <= std::max(f.x, f.xEnd) + column / 128;
            });
        if (!explained) return true;
    }
    return false;
}

AnalysisResult FindZeros(CurveFunction& f, CurveFunction* g, const AnalysisRange& range,
                         std::stop_token stop) {
    analysis::Survey survey(f, g, range, std::move(stop),
                            {.zerosAtSteps = true, .stopAtCap = true, .stopAtObstacle = false});
    if (!survey.Searchable()) return {};
    analysis::ClassifyColumns(survey, true);
    AnalysisResult result = survey.Finish();
    result.deepest = SwingsUnexplained(survey.Deep(), result, survey.Column());
    return result;
}

} // namespace

AnalysisResult FindRoots(CurveFunction& f, const AnalysisRange& range, std::stop_token stop) {
    return FindZeros(f, nullptr, range, std::move(stop));
}

AnalysisResult FindIntersections(CurveFunction& f, CurveFunction& g, const AnalysisRange& range,
                                 std::stop_token stop) {
    return FindZeros(f, &g, range, std::move(stop));
}

/*
 * Roots and intersections run through one search, which classifies a survey of the range, proves
 * its zeros and returns the findings; a null second curve means plain roots.
 */
#include "analysis/Zeros.h"

#include <utility>

#include "analysis/Classify.h"
#include "analysis/ZeroProof.h"

namespace {

AnalysisResult FindZeros(CurveFunction& f, CurveFunction* g, const AnalysisRange& range,
                         std::stop_token stop) {
    analysis::Survey survey(f, g, range, std::move(stop),
                            {.zerosAtSteps = true, .stopAtCap = true, .stopAtObstacle = false});
    // An unsearchable survey ends here with a default-constructed result.
    if (!survey.Searchable()) return {};
    analysis::ClassifyColumns(survey, true);
    // Has to follow the classification, whose findings in the survey it confirms, drops or adds
    // to.
    analysis::ProveZeros(survey);
    return survey.Finish();
}

} // namespace

AnalysisResult FindRoots(CurveFunction& f, const AnalysisRange& range, std::stop_token stop) {
    return FindZeros(f, nullptr, range, std::move(stop));
}

AnalysisResult FindIntersections(CurveFunction& f, CurveFunction& g, const AnalysisRange& range,
                                 std::stop_token stop) {
    return FindZeros(f, &g, range, std::move(stop));
}

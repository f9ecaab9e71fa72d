#include "analysis/Extrema.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <utility>

#include "analysis/Classify.h"
#include "analysis/Minimum.h"
#include "engine/NumberText.h"

namespace {

using analysis::Point;
using analysis::Real;
using analysis::Survey;
using analysis::Value;

// Equal within a few units of the last place: Exp(X)-2 far left is -2, whatever its rounding
// does.
bool Close(Real a, Real b) {
    return fabsl(a - b) <= 8 * LDBL_EPSILON * std::max(fabsl(a), fabsl(b));
}

// The samples from i on that equal sample i: when there are at least three, a plateau (its ends
// refined) and the index after it; else i itself.
std::size_t Plateau(Survey& s, std::size_t i) {
    const std::vector<Point>& pts = s.Points();
    const Value& p = pts[i].p;
    auto equal = [&](const Value& v) { return v.defined && p.defined && Close(v.v, p.v); };
    std::size_t j = i;
    while (j + 1 < pts.size() && equal(pts[j + 1].p))
        ++j;
    if (j < i + 2) return i;
    const Real c = p.v;
    auto same = [&](const Value& v) { return v.defined && Close(v.v, c); };
    Finding f = analysis::StretchFinding(s, i, j, FindingKind::Plateau, same);
    f.y = c;
    f.yText = analysis::FullDigits(c);
    s.Found().Add(std::move(f));
    return j + 1;
}

// Sample i higher (kind 1) or lower (kind -1) than both its neighbours: the extremum between
// them, unless it lies at their ends (a step or the range's end) or f is undefined there.
void Extremum(Survey& s, std::size_t i, int kind) {
    const Point &l = s.Points()[i - 1], &r = s.Points()[i + 1];
    analysis::Probe& probe = s.Function();
    std::optional<Point> undefined;
    const analysis::Minimum m = analysis::MinimumOf(probe, l.x, r.x, kind > 0, undefined);
    if (undefined) {
        analysis::UndefinedStretch(s, &l, *undefined, &r);
        return;
    }
    const Real margin = (r.x - l.x) * 1e-6L;
    if (!(m.x - l.x > margin && r.x - m.x > margin)) return;
    Finding f = analysis::PointFinding(kind > 0 ? FindingKind::Maximum : FindingKind::Minimum, m.x,
                                       analysis::ExtremumDigits(m, s.Column()));
    // The extreme value: at the best X or at the X shown, whichever is more extreme (-X^2's
    // minimum is 0 at the "0" shown).
    const Real best = kind > 0 ? -m.gx : m.gx;
    const Value shown = probe.At(ParseNumberText(f.xText));
    f.y = !shown.defined ? best : kind > 0 ? std::max(best, shown.v) : std::min(best, shown.v);
    f.yText = analysis::FullDigits(f.y);
    s.Found().Add(std::move(f));
}

} // namespace

AnalysisResult FindExtrema(CurveFunction& f, const AnalysisRange& range, std::stop_token stop) {
    // An exact zero at a step is the roots' search's.
    Survey survey(f, nullptr, range, std::move(stop),
                  {.zerosAtSteps = false, .stopAtCap = true, .stopAtObstacle = false});
    if (!survey.Searchable()) return {};
    const std::vector<Point>& pts = survey.Points();
    const std::size_t n = pts.size();
    // Steps first: an extremum beside a step is the step's, not the curve's.
    const std::vector<bool> step = analysis::Steps(survey, false);
    for (std::size_t i = 0; i < n && !survey.Done();) {
        const Point& p = pts[i];
        if (!p.p.defined) {
            i = analysis::UndefinedRun(survey, i);
            continue;
        }
        if (const std::size_t after = Plateau(survey, i); after != i) {
            i = after;
            continue;
        }
        if (i > 0 && i + 1 < n && pts[i - 1].p.defined && pts[i + 1].p.defined && !step[i - 1] &&
            !step[i]) {
            const Real l = pts[i - 1].p.v, c = p.p.v, r = pts[i + 1].p.v;
            const int kind = c > l && c >= r ? 1 : c < l && c <= r ? -1 : 0;
            if (kind != 0) Extremum(survey, i, kind);
        }
        ++i;
    }
    return survey.Finish();
}

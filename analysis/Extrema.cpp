#include "analysis/Extrema.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <utility>

#include "analysis/Classify.h"
#include "analysis/Minimum.h"
#include "analysis/Narrow.h"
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

// Halvings of a slope's bracket: from a column's width to adjacent numbers takes about 64.
constexpr std::size_t kSlopeSteps = 72;

// The slope's sign at x where its point enclosure proves one, else 0.
int SlopeSign(analysis::Probe& probe, Real x) {
    const analysis::Enclosure e = probe.Enclose(x, x);
    if (e.mayFail) return 0;
    return e.slope.lo > 0 ? 1 : e.slope.hi < 0 ? -1 : 0;
}

struct Proven {
    Real a, b;
};

// A bracket the slope proves to hold the extremum of `kind` (1 a maximum): f smooth on [l, r],
// rising before a maximum and falling after it (the other way round for a minimum), narrowed
// while the slope's sign stays proven at the points tried. `guess` is tried first.
std::optional<Proven> ProveExtremum(analysis::Probe& probe, Real l, Real r, Real guess, int kind) {
    const int before = kind;
    if (!probe.Smooth(l, r) || SlopeSign(probe, l) != before || SlopeSign(probe, r) != -before)
        return std::nullopt;
    Real a = l, b = r;
    Real lostAt = 0;   // a point inside where the slope's sign is not proven
    bool lost = false; // (not an optional: GCC 12 then warns of its use uninitialised)
    for (std::size_t i = 0; i < kSlopeSteps && !lost; ++i) {
        const Real t = i == 0 && guess > a && guess < b ? guess : analysis::Middle(a, b);
        if (!(t > a && t < b)) break;
        const int sign = SlopeSign(probe, t);
        if (sign == before)
            a = t;
        else if (sign == -before)
            b = t;
        else {
            lostAt = t;
            lost = true;
        }
    }
    // Close in on the stretch where rounding hides the slope's sign, from either side; a
    // proven sign change met on the way is a tighter bracket of its own.
    for (int side = 0; side < 2 && lost; ++side) {
        Real inner = lostAt;
        for (std::size_t i = 0; i < kSlopeSteps; ++i) {
            const Real t = analysis::Middle(side == 0 ? a : inner, side == 0 ? inner : b);
            if (!(t > a && t < b) || t == inner) break;
            const int sign = SlopeSign(probe, t);
            if (sign == (side == 0 ? before : -before)) {
                (side == 0 ? a : b) = t;
            } else if (sign == 0) {
                inner = t;
            } else {
                (side == 0 ? b : a) = t;
                lost = false;
                break;
            }
        }
    }
    return Proven{a, b};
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
    const FindingKind what = kind > 0 ? FindingKind::Maximum : FindingKind::Minimum;
    const Real best = kind > 0 ? -m.gx : m.gx;
    Finding f;
    const std::optional<Proven> proven = ProveExtremum(probe, l.x, r.x, m.x, kind);
    const analysis::Span v = proven ? probe.Enclose(proven->a, proven->b).value : analysis::Span{};
    const std::string value = proven ? analysis::ProvenDigits(v.lo, v.hi) : std::string();
    if (proven && analysis::Holds(value, v.lo, v.hi)) {
        // X to the digits the slope's bracket proves; the value to those its enclosure over the
        // bracket proves: the extreme value lies there, wherever in the bracket it is taken.
        f = analysis::PointFinding(what, std::clamp(m.x, proven->a, proven->b),
                                   analysis::ProvenDigits(proven->a, proven->b));
        f.y = std::clamp(best, v.lo, v.hi);
        f.yText = value;
    } else if (probe.Provable()) {
        // The samples turn here, but the slope proves no extremum (a step or a pole beside
        // it), or its enclosure proves no digit of the value: its place is named as not
        // resolved, not given digits.
        const Real w = r.x - l.x;
        f = analysis::IntervalFinding(FindingKind::Unresolved, l.x,
                                      analysis::OutwardDigits(l.x, w, false), r.x,
                                      analysis::OutwardDigits(r.x, w, true));
    } else {
        // The text path has no enclosures: X to the digits Brent's bracket suggests, and the
        // value at the best X found.
        f = analysis::PointFinding(what, m.x, analysis::ExtremumDigits(m, s.Column()));
        const Value shown = probe.At(ParseNumberText(f.xText));
        f.y = !shown.defined ? best : kind > 0 ? std::max(best, shown.v) : std::min(best, shown.v);
        f.yText = analysis::FullDigits(f.y);
    }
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

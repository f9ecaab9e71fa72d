#include "analysis/Classify.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace analysis {
namespace {

constexpr Real kSteepness = 8; // a column this much steeper than both neighbours

// Whether the parabola through three samples of one sign comes near 0 between them: only
// then is a local minimum of |f| worth a closer look for a touching root.
bool MayReachZero(const Point& a, const Point& b, const Point& c) {
    const Real s = Sign(b.p.v);
    const std::optional<Vertex> vertex = ParabolaVertex(a, b, c, s);
    return vertex && vertex->y < s * b.p.v / 2;
}

// f at the numbers beside x has nowhere the sign opposite to `sign` (a square underflows to 0
// there).
bool KeepsSign(Probe& probe, Real x, int sign) {
    const Value below = probe.At(nextafterl(x, -HUGE_VALL)),
                above = probe.At(nextafterl(x, HUGE_VALL));
    return below.defined && above.defined && Sign(below.v) != -sign && Sign(above.v) != -sign;
}

} // namespace

std::vector<bool> Steps(Survey& s, bool signChanges) {
    const std::vector<Point>& pts = s.Points();
    const std::size_t n = pts.size();
    std::vector<bool> step(n, false); // pair k, k + 1
    auto slope = [&](std::size_t k) -> Real {
        if (k + 1 >= n || !pts[k].p.defined || !pts[k + 1].p.defined) return -1;
        return fabsl(pts[k + 1].p.v - pts[k].p.v) / (pts[k + 1].x - pts[k].x);
    };
    for (std::size_t k = 0; k + 1 < n && !s.Done(); ++k) {
        const Point &a = pts[k], &b = pts[k + 1];
        if (!a.p.defined || !b.p.defined || a.p.v == b.p.v) continue;
        if (signChanges && Sign(a.p.v) * Sign(b.p.v) < 0) continue;
        const Real around = std::max(k > 0 ? slope(k - 1) : -1, slope(k + 1));
        if (around >= 0 && slope(k) > kSteepness * around) step[k] = Step(s, a, b);
    }
    return step;
}

std::size_t UndefinedRun(Survey& s, std::size_t i) {
    const std::vector<Point>& pts = s.Points();
    const std::size_t n = pts.size();
    std::size_t j = i;
    while (j + 1 < n && !pts[j + 1].p.defined)
        ++j;
    UndefinedStretch(s, i > 0 ? &pts[i - 1] : nullptr, pts[i], j + 1 < n ? &pts[j + 1] : nullptr);
    return j + 1;
}

void ClassifyColumns(Survey& s, bool touch) {
    const std::vector<Point>& pts = s.Points();
    const std::size_t n = pts.size();
    auto isZero = [](const Value& v) { return v.defined && v.v == 0; };
    const std::vector<bool> step = Steps(s, true);
    for (std::size_t i = 0; i < n && !s.Done();) {
        const Point& p = pts[i];
        if (!p.p.defined) {
            i = UndefinedRun(s, i);
            continue;
        }
        if (p.p.v == 0) {
            std::size_t j = i;
            while (j + 1 < n && isZero(pts[j + 1].p))
                ++j;
            if (j > i) {
                // Zero on a stretch: its ends where f stops being exactly 0.
                const FindingKind kind = ZeroKind(ZeroShape::Stretch, s.Function().Difference());
                s.Found().Add(StretchFinding(s, i, j, kind, isZero));
            } else {
                // One exact zero: crossed or touched there.
                const bool besideStep = (i > 0 && step[i - 1]) || step[i];
                // Touched when f keeps its sign on both sides, beside the zero as well as a
                // column away: (X-1)*(X-1.0000001) crosses at 1 and again within the column.
                const bool touched = i > 0 && j + 1 < n && pts[i - 1].p.defined &&
                                     pts[j + 1].p.defined &&
                                     Sign(pts[i - 1].p.v) == Sign(pts[j + 1].p.v) && !besideStep &&
                                     KeepsSign(s.Function(), p.x, Sign(pts[i - 1].p.v));
                if (!besideStep)
                    AddZero(s, touched ? ZeroShape::Touching : ZeroShape::Crossing, p.x,
                            FullDigits(p.x));
            }
            i = j + 1;
            continue;
        }
        if (i + 1 < n && pts[i + 1].p.defined && Sign(pts[i + 1].p.v) == -Sign(p.p.v))
            SignChange(s, p, pts[i + 1]);
        if (touch && i > 0 && i + 1 < n && pts[i - 1].p.defined && pts[i + 1].p.defined &&
            !step[i - 1] && !step[i] && Sign(pts[i - 1].p.v) == Sign(p.p.v) &&
            Sign(pts[i + 1].p.v) == Sign(p.p.v) && fabsl(p.p.v) < fabsl(pts[i - 1].p.v) &&
            fabsl(p.p.v) <= fabsl(pts[i + 1].p.v) && MayReachZero(pts[i - 1], p, pts[i + 1]))
            Touch(s, pts[i - 1], p, pts[i + 1]);
        ++i;
    }
}

} // namespace analysis

#include "analysis/Narrow.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "analysis/Minimum.h"
#include "analysis/ProvenDigits.h"

namespace analysis {
namespace {

constexpr Real kRootShrink = 1e-3L;     // |f| at a root's final bracket against its column's
constexpr Real kPoleGrowth = 2;         // |f| grew this much while its bracket shrank: a pole
constexpr Real kJumpShare = 0.25L;      // the share of a column's step left at adjacent numbers
constexpr Real kRoundingSteps = 1e-12L; // steps of a relative size below this are rounding

std::pair<Point, Point> Edge(Probe& probe, const Point& defined, const Point& undefined) {
    return Boundary(probe, defined, undefined, [](const Value& v) { return v.defined; });
}

// Sqrt(X) at 0: the domain's edge lies between numbers that straddle 0, and f(0) = 0.
void ExactZeroAtEdge(Survey& s, const Point& defined, const Point& undefined) {
    if (defined.p.v == 0) {
        AddZero(s, ZeroShape::Crossing, defined.x, FullDigits(defined.x));
    } else if (Sign(defined.x) * Sign(undefined.x) < 0) {
        const Value zero = s.Function().At(0);
        if (zero.defined && zero.v == 0) AddZero(s, ZeroShape::Crossing, 0, FullDigits(0));
    }
}

// Whether the parabola through the minimum `best` and two points beside it, the values times
// `sign`, has its vertex at 0 within rounding (a touching root) rather than clearly above 0 (a
// mere minimum of |f|).
bool VertexAtZero(Probe& probe, const Minimum& m, const Point& best, int sign) {
    const Real d = std::max(m.b - m.a, fabsl(m.x) * 1e-9L);
    const Point lo = probe.PointAt(m.x - d), hi = probe.PointAt(m.x + d);
    if (!lo.p.defined || !hi.p.defined) return false;
    const std::optional<Vertex> vertex = ParabolaVertex(lo, best, hi, sign);
    return vertex && vertex->y <= 0x1p-50L * std::max(sign * lo.p.v, sign * hi.p.v);
}

} // namespace

RootPlace RootDigits(Probe& probe, Real a, Real b, Real reach) {
    if (!probe.Provable()) return {ProvenDigits(a, b), true, a, b};
    // The sign f is proven to have at x: 2 where it may be undefined, 0 where unproven.
    auto proven = [&](Real x) {
        const Enclosure e = probe.Enclose(x, x);
        return e.mayFail ? 2 : e.value.lo > 0 ? 1 : e.value.hi < 0 ? -1 : 0;
    };
    // From x outwards, at doubling distances up to `reach`, to the first place of a proven
    // sign; then back towards x by halves of the last step while the sign stays proven. Where
    // no sign is proven within reach, f may be 0 anywhere up to there.
    auto widen = [&](Real x, Real towards, int& sign) {
        const Real dir = towards < 0 ? -1 : 1;
        Real near = 0, d = fabsl(nextafterl(x, towards) - x);
        sign = proven(x);
        if (sign != 0) return x;
        for (; sign == 0 && d <= reach; d *= 2) {
            sign = proven(x + dir * d);
            if (sign == 0) near = d;
        }
        if (sign == 2) return x;
        if (sign == 0) return x + dir * reach;
        d /= 2; // the distance found
        for (int i = 0; i < 3; ++i) {
            const Real m = near + (d - near) / 2;
            if (!(m > near && m < d)) break;
            const int at = proven(x + dir * m);
            if (at == sign)
                d = m;
            else
                near = m;
        }
        return x + dir * d;
    };
    // An exact zero of the engine's at a = b need not be one of f's: look from its neighbours.
    if (a == b) {
        a = nextafterl(a, -HUGE_VALL);
        b = nextafterl(b, HUGE_VALL);
    }
    int left = 0, right = 0;
    const Real l = widen(a, -HUGE_VALL, left), r = widen(b, HUGE_VALL, right);
    // Where f may be undefined beside the bracket, only the engine's own bracket is known.
    if (left == 2 || right == 2) return {ProvenDigits(a, b), true, a, b};
    const bool crosses = left * right == -1 && probe.Smooth(l, r);
    return {ProvenDigits(l, r), crosses, l, r};
}

void AddCrossing(Survey& s, Real x, const RootPlace& place) {
    // Proven, and written with digits that hold all of the place (a bracket wider than one
    // digit can say is not).
    if (place.proven && Holds(place.text, place.lo, place.hi)) {
        AddZero(s, ZeroShape::Crossing, x, place.text);
        return;
    }
    // The engine's values cross 0 here, but within their rounding f itself may not: named as
    // unresolved (within the range searched), not shown as a root.
    const Real lo = std::max(place.lo, s.From()), hi = std::min(place.hi, s.To());
    s.Found().Add(IntervalFinding(FindingKind::Unresolved, lo, OutwardDigits(lo, hi - lo, false),
                                  hi, OutwardDigits(hi, hi - lo, true)));
}

void AddZero(Survey& s, ZeroShape shape, Real x, std::string xText) {
    Probe& probe = s.Function();
    Finding f = PointFinding(ZeroKind(shape, probe.Difference()), x, std::move(xText));
    if (probe.Difference()) {
        const Value v = probe.At(x);
        f.y = v.f;
        f.yText = FullDigits(v.f);
    } else {
        f.y = 0;
        f.yText = std::string(1, '0'); // not = "0": GCC 12 warns of an overlap (-Wrestrict)
    }
    s.Found().Add(std::move(f));
}

void UndefinedStretch(Survey& s, const Point* left, const Point& inside, const Point* right) {
    Findings& found = s.Found();
    if (left == nullptr && right == nullptr) {
        found.Add(IntervalFinding(FindingKind::Gap, s.From(), FullDigits(s.From()), s.To(),
                                  FullDigits(s.To())));
        return;
    }
    std::pair<Point, Point> l, r;
    if (left != nullptr) l = Edge(s.Function(), *left, inside);
    if (right != nullptr) r = Edge(s.Function(), *right, inside);
    if (left == nullptr) {
        found.Add(
            PointFinding(FindingKind::DomainEnd, r.first.x, ProvenDigits(r.second.x, r.first.x)));
        ExactZeroAtEdge(s, r.first, r.second);
        return;
    }
    if (right == nullptr) {
        found.Add(
            PointFinding(FindingKind::DomainEnd, l.first.x, ProvenDigits(l.first.x, l.second.x)));
        ExactZeroAtEdge(s, l.first, l.second);
        return;
    }
    const Real a = l.second.x, b = r.second.x; // the stretch's first and last undefined X
    const Real la = fabsl(l.first.p.v), rb = fabsl(r.first.p.v);
    const bool crosses = Sign(l.first.p.v) * Sign(r.first.p.v) < 0;
    const bool grows = la > fabsl(left->p.v) && rb > fabsl(right->p.v);
    if (b - a <= 2 * s.Column() && (crosses || grows)) {
        found.Add(PointFinding(FindingKind::Pole, Between(a, b), ProvenDigits(a, b)));
    } else {
        found.Add(IntervalFinding(FindingKind::Gap, a, ProvenDigits(l.first.x, a), b,
                                  ProvenDigits(b, r.first.x)));
    }
}

void SignChange(Survey& s, Point a, Point b) {
    Probe& probe = s.Function();
    const Point left = a, right = b;
    const Real initial = std::max(fabsl(a.p.v), fabsl(b.p.v));
    Narrowing narrowing(a.x, b.x, true);
    Real fa = a.p.v, fb = b.p.v; // regula falsi's weights, halved at an end kept twice
    int kept = 0;                // -1: a was kept last time, 1: b
    for (std::size_t i = 0; i < kBisections && !probe.Cancelled(); ++i) {
        const Real m = narrowing.Next(a.x, fa, b.x, fb);
        if (m == a.x || m == b.x) break;
        const Point pm = probe.PointAt(m);
        if (!pm.p.defined) {
            UndefinedStretch(s, &left, pm, &right);
            return;
        }
        if (pm.p.v == 0) {
            // Met exactly: a root unless f steps onto 0 there.
            const Value below = probe.At(nextafterl(m, a.x));
            const Value above = probe.At(nextafterl(m, b.x));
            const Real near = std::max(below.defined ? fabsl(below.v) : initial,
                                       above.defined ? fabsl(above.v) : initial);
            AddCrossing(s, m, RootDigits(probe, m, m, s.Column()));
            if (near > initial * kRootShrink &&
                !probe.Smooth(nextafterl(m, a.x), nextafterl(m, b.x)))
                s.Found().AddJump(m, FullDigits(m));
            return;
        }
        if (Sign(pm.p.v) == Sign(a.p.v)) {
            a = pm;
            fa = pm.p.v;
            if (kept == 1) fb /= 2;
            kept = 1;
        } else {
            b = pm;
            fb = pm.p.v;
            if (kept == -1) fa /= 2;
            kept = -1;
        }
    }
    const Real final = std::max(fabsl(a.p.v), fabsl(b.p.v));
    const Real x = fabsl(a.p.v) <= fabsl(b.p.v) ? a.x : b.x;
    // A sign change where f is proven smooth is a crossing, however steep.
    if (final <= initial * kRootShrink || probe.Smooth(a.x, b.x)) {
        AddCrossing(s, x, RootDigits(probe, a.x, b.x, s.Column()));
    } else if (final > initial * kPoleGrowth) {
        s.Found().Add(PointFinding(FindingKind::Pole, x, ProvenDigits(a.x, b.x)));
    } else {
        s.Found().AddJump(b.x, ProvenDigits(a.x, b.x));
    }
}

bool Step(Survey& s, Point a, Point b) {
    Probe& probe = s.Function();
    const Point left = a, right = b;
    const Real initial = fabsl(b.p.v - a.p.v);
    Narrowing narrowing(a.x, b.x, false);
    for (std::size_t i = 0; i < kBisections && !probe.Cancelled(); ++i) {
        const Real m = narrowing.Next(a.x, 0, b.x, 0);
        if (m == a.x || m == b.x) break;
        const Point pm = probe.PointAt(m);
        if (!pm.p.defined) {
            UndefinedStretch(s, &left, pm, &right);
            return true;
        }
        (fabsl(pm.p.v - a.p.v) >= fabsl(b.p.v - pm.p.v) ? b : a) = pm;
    }
    // A step of a few units of the last place is rounding (Exp(X)-2 far left), not a jump.
    const Real step = fabsl(b.p.v - a.p.v);
    if (step < initial * kJumpShare ||
        step <= kRoundingSteps * std::max(fabsl(a.p.v), fabsl(b.p.v)) || probe.Smooth(a.x, b.x))
        return false;
    s.Found().AddJump(b.x, ProvenDigits(a.x, b.x));
    // An exact 0 at the step (Frac(X) at whole numbers) is a root too.
    if (s.Found().ZerosAtSteps() && (a.p.v == 0 || b.p.v == 0)) {
        const Real x = a.p.v == 0 ? a.x : b.x;
        AddZero(s, ZeroShape::Crossing, x, FullDigits(x));
    }
    return true;
}

void Touch(Survey& s, const Point& a, const Point& c, const Point& b) {
    Probe& probe = s.Function();
    const int sign = Sign(c.p.v);
    std::optional<Point> undefined;
    const Minimum m = MinimumOf(probe, a.x, b.x, sign < 0, undefined);
    if (undefined) {
        UndefinedStretch(s, &a, *undefined, &b);
        return;
    }
    const Point best = probe.PointAt(m.x);
    if (!best.p.defined) return;
    if (Sign(best.p.v) == -sign) {
        SignChange(s, a, best);
        SignChange(s, best, b);
        return;
    }
    if (best.p.v == 0 || VertexAtZero(probe, m, best, sign))
        AddZero(s, ZeroShape::Touching, m.x, ExtremumDigits(m, s.Column()));
}

} // namespace analysis

#include "analysis/Slope.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "analysis/Findings.h"
#include "analysis/ProvenDigits.h"

namespace analysis {
namespace {

constexpr Real kUnbounded = HUGE_VALL;

// The enclosures of one order: the first order's own (the program's slope as the proofs take
// it), or the second order's with f''.
SecondOrder Jet(CurveFunction& f, Real a, Real b, int order) {
    if (order == 2) return f.EncloseSecond(a, b);
    return {f.Enclose(a, b), {-kUnbounded, kUnbounded}};
}

// Two one-sided slopes that differ by more than either side's own width: a kink, not a smooth
// slope whose sides were enclosed apart (Abs(X^3) at 0 has sides on either side of 0).
bool Apart(Span left, Span right) {
    const Real gap = std::max(left.lo - right.hi, right.lo - left.hi);
    return gap > 0 && gap > std::max(left.hi - left.lo, right.hi - right.lo);
}

// A slope's span that proves a digit: its ends agree on a sign, or it is within rounding of 0
// (as X^2's at 0), not a span as [-1, 1] that ProvenDigits would also write as "0".
bool Proves(Span s) {
    if (!std::isfinite(s.lo) || !std::isfinite(s.hi)) return false;
    return s.ExcludesZero() || s.hi - s.lo <= 0x1p-40L;
}

} // namespace

SlopeAt SlopeOf(CurveFunction& f, Real x, int order) {
    SlopeAt r;
    r.sample = f.At(x);
    if (r.sample.error != 0 || r.sample.overflow) {
        r.shape = SlopeShape::Undefined;
        return r;
    }
    const SecondOrder point = Jet(f, x, x, order);
    const Real below = nextafterl(x, -kUnbounded), above = nextafterl(x, kUnbounded);
    const Real scale = x != 0 ? fabsl(x) : 1;
    // Brackets on either side from about 2^-16 of X down to a few thousand units of its last
    // place. A step or a failure nearby only asks for a closer look; a jump or a kink seen on
    // any pair of smooth sides is there at X itself, as the sides of a smooth function close in
    // on one value and one slope.
    bool smooth = false;
    for (int k = 16; k <= 52; k += 12) {
        const Real d = std::max(ldexpl(scale, -k), LDBL_TRUE_MIN);
        const SecondOrder left = Jet(f, x - d, below, order);
        const SecondOrder right = Jet(f, above, x + d, order);
        if (left.first.alwaysFails || right.first.alwaysFails) {
            r.shape = SlopeShape::DomainEnd;
            return r;
        }
        if (!left.first.Smooth() || !right.first.Smooth() || !point.first.Smooth()) continue;
        if (Apart(left.first.value, point.first.value) ||
            Apart(right.first.value, point.first.value)) {
            r.shape = SlopeShape::Jump;
            return r;
        }
        if (Apart(left.first.slope, right.first.slope)) {
            r.shape = SlopeShape::Kink;
            r.left = left.first.slope;
            r.right = right.first.slope;
            return r;
        }
        // f' is continuous here; its own kink is the second derivative's two sides.
        if (order == 2 && Apart(left.second, right.second)) {
            r.shape = SlopeShape::SlopeKink;
            r.left = left.second;
            r.right = right.second;
            return r;
        }
        smooth = true;
    }
    r.slope = order == 2 ? point.second : point.first.slope;
    r.shape = smooth && Proves(r.slope) ? SlopeShape::Smooth : SlopeShape::Unresolved;
    return r;
}

std::string SlopeLine(Language language, const SlopeAt& slope, Real x) {
    const std::string at = ProvenDigits(x, x);
    auto word = [&](TraceWord w) { return std::string(TraceText(language, w)) + '\t' + at; };
    switch (slope.shape) {
    case SlopeShape::Smooth:
        return ProvenDigits(slope.slope.lo, slope.slope.hi);
    case SlopeShape::Kink:
    case SlopeShape::SlopeKink:
        return word(slope.shape == SlopeShape::Kink ? TraceWord::KinkAt : TraceWord::SlopeKinkAt) +
               '\t' + ProvenDigits(slope.left.lo, slope.left.hi) + '\t' +
               ProvenDigits(slope.right.lo, slope.right.hi);
    case SlopeShape::Jump:
        return std::string(FindingWord(language, FindingKind::Jump)) + '\t' + at;
    case SlopeShape::DomainEnd:
        return std::string(FindingWord(language, FindingKind::DomainEnd)) + '\t' + at;
    case SlopeShape::Undefined:
        return ValueText(language, slope.sample, 0);
    case SlopeShape::Unresolved:
        break;
    }
    return word(TraceWord::NotResolvedAt);
}

} // namespace analysis

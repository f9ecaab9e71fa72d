#include "analysis/Enclosure.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/Codes.h"
#include "engine/CompiledExpression.h"
#include "engine/DerivativeRules.h"
#include "engine/Formulas.h"

namespace analysis {
namespace {

using Op = CompiledExpression::Op;
using namespace engine_formulas;

constexpr Real kMax = LDBL_MAX;
constexpr Real kInf = HUGE_VALL;
constexpr Real kPi = 3.14159265358979323846264338327950288L;
// glibc's long double functions are within a few units of the last place; this allows 4 of
// them, and a few of the smallest numbers below the normal range.
constexpr Real kLibmShare = 0x1p-62L;
constexpr Real kLibmFloor = 4 * LDBL_MIN;
// Sine and cosine of arguments beyond this are taken as anything in [-1, 1]: their argument
// reduction is still exact, but the margins below would have to grow with it.
constexpr Real kTrigReach = 0x1p50L;

struct Flags {
    bool mayFail = false;
    bool alwaysFails = false;
    bool mayStep = false;
    bool mayKink = false;
};

// Abs whose argument may reach 0 while it moves: the slope may change sign there.
bool AbsKink(unsigned char symbol, Span a, Span da) {
    return symbol == kAbsToken && a.lo <= 0 && a.hi >= 0 && !(da.lo == 0 && da.hi == 0);
}

// One number outwards. A bound that rounded past the numbers stays there: every value beyond
// it overflows.
// |v| 2^-63 is one to two units of v's last place, so the difference rounds to one or two
// numbers below v, never to v itself (and LDBL_TRUE_MIN does it for 0 and the subnormals);
// cheaper than nextafterl, which the hot loops of a proof would spend a fifth of their time in.
Real Down(Real v) {
    if (!std::isfinite(v)) return v == kInf || std::isnan(v) ? v : -kInf;
    return v - fabsl(v) * 0x1p-63L - LDBL_TRUE_MIN;
}
Real Up(Real v) {
    if (!std::isfinite(v)) return v == -kInf || std::isnan(v) ? v : kInf;
    return v + fabsl(v) * 0x1p-63L + LDBL_TRUE_MIN;
}
// Outward by `shares` of the library functions' error.
Real LibDown(Real v, Real shares = 1) {
    return v - fabsl(v) * (shares * kLibmShare) - kLibmFloor;
}
Real LibUp(Real v, Real shares = 1) {
    return v + fabsl(v) * (shares * kLibmShare) + kLibmFloor;
}

Span Entire() {
    return {-kInf, kInf};
}
Span Point(Real v) {
    return {v, v};
}
Span Fix(Span s) {
    if (std::isnan(s.lo)) s.lo = -kInf;
    if (std::isnan(s.hi)) s.hi = kInf;
    return s;
}

// A slope span: a slope is a number, so an end that rounded past the numbers on its inner side
// stands for the largest one.
Span FixSlope(Span s) {
    s = Fix(s);
    if (s.hi == -kInf) s.hi = -kMax;
    if (s.lo == kInf) s.lo = kMax;
    return s;
}

// A value span: what the engine gives is always a finite number, and a bound beyond the
// numbers means it may overflow there (or does everywhere, for the lower bound).
Span Clip(Span s, Flags& f) {
    if (s.lo > kMax || s.hi < -kMax) f.alwaysFails = true;
    if (!(s.lo >= -kMax)) {
        s.lo = -kMax;
        f.mayFail = true;
    }
    if (!(s.hi <= kMax)) {
        s.hi = kMax;
        f.mayFail = true;
    }
    if (s.lo > s.hi) s.lo = s.hi; // only after a failure everywhere
    return s;
}

// 0 times an unbounded end is 0: the spans hold numbers, and infinity only stands for "no bound".
Real Times(Real a, Real b) {
    return a == 0 || b == 0 ? 0 : a * b;
}

Span Add(Span a, Span b) {
    return Fix({Down(a.lo + b.lo), Up(a.hi + b.hi)});
}
Span Sub(Span a, Span b) {
    return Fix({Down(a.lo - b.hi), Up(a.hi - b.lo)});
}
Span Neg(Span a) {
    return {-a.hi, -a.lo};
}
Span Mul(Span a, Span b) {
    const Real p[] = {Times(a.lo, b.lo), Times(a.lo, b.hi), Times(a.hi, b.lo), Times(a.hi, b.hi)};
    return Fix({Down(*std::min_element(p, p + 4)), Up(*std::max_element(p, p + 4))});
}
Span Div(Span a, Span b) {
    if (!b.ExcludesZero()) return Entire();
    const Real p[] = {a.lo / b.lo, a.lo / b.hi, a.hi / b.lo, a.hi / b.hi};
    return Fix({Down(*std::min_element(p, p + 4)), Up(*std::max_element(p, p + 4))});
}
Span Square(Span a) {
    const Real l = a.lo * a.lo, h = a.hi * a.hi;
    if (a.lo <= 0 && a.hi >= 0) return {0, Up(std::max(l, h))};
    return {Down(std::min(l, h)), Up(std::max(l, h))};
}
Span Join(Span a, Span b) {
    return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)};
}
Span Magnitude(Span a) {
    if (a.lo >= 0) return a;
    if (a.hi <= 0) return Neg(a);
    return {0, std::max(-a.lo, a.hi)};
}

// A span collected from pieces.
struct Collect {
    bool any = false;
    Span s;
    void Add(Span p) {
        s = any ? Join(s, p) : p;
        any = true;
    }
    void Add(Real v) { Add(Point(v)); }
    // No piece: the function fails everywhere here.
    Span Done(Flags& f) {
        if (!any) {
            f.alwaysFails = true;
            return Point(0);
        }
        return s;
    }
};

// The engine's sine and cosine over x, both from one argument reduction at each end: 0 from
// 2^63 on.
void SineAndCosine(Span x, Span& sine, Span& cosine) {
    Collect cs, cc;
    if (x.lo <= -kTwoPow63 || x.hi >= kTwoPow63) {
        cs.Add(0);
        cc.Add(0);
    }
    const Real a = std::max(x.lo, Up(-kTwoPow63)), b = std::min(x.hi, Down(kTwoPow63));
    if (a <= b) {
        if (b - a >= 2 * kPi || std::max(fabsl(a), fabsl(b)) >= kTrigReach) {
            cs.Add({-1, 1});
            cc.Add({-1, 1});
        } else {
            Real sa, ca, sb = 0, cb = 0;
            sincosl(a, &sa, &ca);
            if (b == a) {
                sb = sa;
                cb = ca;
            } else {
                sincosl(b, &sb, &cb);
            }
            // The tops and bottoms inside [a, b], with a margin over the rounding of k*2pi.
            const Real margin = 1e-15L + std::max(fabsl(a), fabsl(b)) * 1e-17L;
            auto reaches = [&](Real phase) {
                if (a == b && margin < 1e-14L) { // a point: only a top it is on
                    const Real k = roundl((a - phase) / (2 * kPi));
                    return fabsl(phase + 2 * kPi * k - a) <= margin;
                }
                const Real k = ceill((a - margin - phase) / (2 * kPi));
                return phase + 2 * kPi * k <= b + margin;
            };
            auto span = [&](Real va, Real vb, Real top, Real bottom) {
                Span s{LibDown(std::min(va, vb)), LibUp(std::max(va, vb))};
                if (reaches(top)) s.hi = 1;
                if (reaches(bottom)) s.lo = -1;
                return Span{std::max(s.lo, -1.0L), std::min(s.hi, 1.0L)};
            };
            cs.Add(span(sa, sb, kPi / 2, -kPi / 2));
            cc.Add(span(ca, cb, 0, kPi));
        }
    }
    sine = cs.s;
    cosine = cc.s;
}

// Tg (or Ctg): the engine divides the sine by the cosine (or back) and calls a divisor that is 0
// to nine places outside the domain.
Span Tangent(Span x, bool cotangent, Flags& f) {
    Span sine, cosine;
    SineAndCosine(x, sine, cosine);
    const Span divisor = cotangent ? sine : cosine;
    const Real inner = 1e-9L * (1 - 1e-15L), outer = 1e-9L * (1 + 1e-15L);
    if (divisor.lo > -inner && divisor.hi < inner) {
        f.alwaysFails = true;
        return Point(0);
    }
    if (divisor.lo < outer && divisor.hi > -outer) f.mayFail = true;
    if (!divisor.ExcludesZero()) return {-1.000001e9L, 1.000001e9L}; // beside a pole
    // No pole inside: the tangent rises (the cotangent falls) from end to end.
    auto at = [&](Real v) {
        Real s, c;
        sincosl(v, &s, &c);
        return cotangent ? c / s : s / c;
    };
    const Real l = at(cotangent ? x.hi : x.lo), h = x.lo == x.hi ? l : at(cotangent ? x.lo : x.hi);
    return {LibDown(l, 4), LibUp(h, 4)};
}

// exp(t) with t = e ln x rounded: ln's error (one unit) and the product's rounding (half a
// unit) make up to 1.5 units of t's last place, which exp turns into a relative error of
// 1.5 |t| units besides its own; two are allowed, in shares of the library's error.
Real ExpShares(Real t) {
    return 1 + t * (2 * 0x1p-63L / kLibmShare);
}

// The engine's x^e for a fixed e, on positive x in [a, b]: exp(e ln x).
Span PositivePower(Real a, Real b, Real e, Flags& f) {
    if (e == 0) return Point(1);
    auto at = [&](Real v, Real& t) {
        t = e * logl(v);
        return std::isfinite(t) ? expl(t) : kInf;
    };
    Real ta = 0, tb = 0;
    const Real va = at(a, ta), vb = at(b, tb);
    // exp turns the rounding of t into a relative error of |t| units.
    const Real shares = ExpShares(std::max(fabsl(ta), fabsl(tb)));
    Span s = e > 0 ? Span{va, vb} : Span{vb, va};
    s = {std::max(LibDown(s.lo, shares), 0.0L), LibUp(s.hi, shares)};
    return Clip(s, f);
}

Span FixedPower(Span x, Real e, Flags& f) {
    Collect c;
    if (x.lo <= 0 && x.hi >= 0) {
        c.Add(e == 0 ? 1 : 0); // the engine's 0^e
        if (e < 0 && (x.lo < 0 || x.hi > 0)) f.mayStep = true;
    }
    if (x.hi > 0) c.Add(PositivePower(std::max(x.lo, LDBL_TRUE_MIN), x.hi, e, f));
    if (x.lo < 0) {
        const Real nearest = roundl(e);
        const bool whole =
            fabsl(e - truncl(e)) < kWholeTolerance && nearest >= -kTwoPow63 && nearest < kTwoPow63;
        if (whole) {
            const Span m = PositivePower(std::max(-x.hi, LDBL_TRUE_MIN), -x.lo, e, f);
            c.Add((static_cast<std::int64_t>(nearest) & 1) != 0 ? Neg(m) : m);
        } else {
            f.mayFail = true;
        }
    }
    return c.Done(f);
}

// The slope of x^e with x's own slope dx: e x^e (dx / x), in that order, so that neither
// x^e / x nor x^e dx leaves the numbers where the slope itself does not.
Span FixedPowerSlope(Span x, Span value, Real e, Span dx) {
    if (e == 0) return Point(0);
    if (x.ExcludesZero()) return Mul(Mul(Point(e), value), Div(dx, x));
    if (e >= 1 && e == truncl(e)) {
        const Real m = std::max(fabsl(x.lo), fabsl(x.hi));
        const Real bound = LibUp(fabsl(e) * powl(m, e - 1), 4);
        return Mul(Span{-bound, bound}, dx);
    }
    return Entire();
}

// x^y with y varying: exp(y ln x) for a positive base; 0^y is 0 or 1, and a negative base
// fails unless y is whole, which is left unproven.
Span VaryingPower(Span x, Span y, Flags& f) {
    Collect c;
    if (x.lo <= 0) {
        f.mayStep = true;
        if (x.lo < 0) {
            f.mayFail = true;
            return {-kMax, kMax};
        }
        c.Add({0, 1});
        if (x.hi <= 0) return c.s;
        x.lo = LDBL_TRUE_MIN;
    }
    const Span ln{LibDown(logl(x.lo)), LibUp(logl(x.hi))};
    const Span t = Mul(y, ln);
    const Real shares = ExpShares(std::max(fabsl(t.lo), fabsl(t.hi)));
    c.Add(Clip({std::max(LibDown(expl(t.lo), shares), 0.0L), LibUp(expl(t.hi), shares)}, f));
    return c.s;
}

// ASin or ACos: atan(x / sqrt(1 - x^2)), with the engine's ten-decimal constants at -1 and 1.
Span ArcSine(Span x, bool cosine, Flags& f) {
    if (x.lo < -1 || x.hi > 1) f.mayFail = true;
    const Real a = std::max(x.lo, -1.0L), b = std::min(x.hi, 1.0L);
    Collect c;
    if (a > b) return c.Done(f);
    if (a == -1) c.Add(cosine ? kPiShort : -kHalfPiShort);
    if (b == 1) c.Add(cosine ? 0.0L : kHalfPiShort);
    const Real ia = a == -1 ? nextafterl(-1.0L, 0) : a, ib = b == 1 ? nextafterl(1.0L, 0) : b;
    if (ia <= ib) {
        if (a == -1 || b == 1) f.mayStep = true; // the constants are not the limits
        // 1 - x^2 loses its digits near 1: the error of the quotient's arc tangent grows as
        // one over its square root.
        const Real m = std::max(fabsl(ia), fabsl(ib));
        const Real d = std::max(1 - m * m, 0x1p-64L);
        const Real error = 4 * 0x1p-66L / sqrtl(d) + 0x1p-58L;
        const Span s{asinl(ia) - error, asinl(ib) + error};
        if (cosine)
            c.Add({kHalfPiShort - s.hi - 0x1p-62L, kHalfPiShort - s.lo + 0x1p-62L});
        else
            c.Add(s);
    }
    return c.Done(f);
}

// The engine's a / b: a divisor below 0.0001 in size stops it, so only the divisors beyond
// that on either side give values.
Span EngineQuotient(Span a, Span b, Flags& f) {
    const Real k = kSmallestDivisor;
    if (b.lo < k && b.hi > -k) f.mayFail = true;
    Collect c;
    if (b.lo <= -k) c.Add(Div(a, {b.lo, std::min(b.hi, -k)}));
    if (b.hi >= k) c.Add(Div(a, {std::max(b.lo, k), b.hi}));
    return Clip(c.Done(f), f);
}

// One function of the engine on x: its value span, with its derivative's span in `d` (before
// the chain rule).
Span Function(unsigned char symbol, Span x, Flags& f, Span& d) {
    switch (symbol) {
    case kATgToken:
    case kACtgToken: {
        d = Div(Point(1), Add(Point(1), Square(x)));
        if (symbol == kATgToken) return {LibDown(atanl(x.lo)), LibUp(atanl(x.hi))};
        d = Neg(d);
        // The difference loses the arc tangent's leading digits: its error is absolute.
        return {kHalfPi - atanl(x.hi) - 0x1p-56L, kHalfPi - atanl(x.lo) + 0x1p-56L};
    }
    case kASinToken:
    case kACosToken: {
        const Span inside = Sub(Point(1), Square(x));
        d = inside.lo > 0 ? Div(Point(1), Span{Down(sqrtl(inside.lo)), Up(sqrtl(inside.hi))})
                          : Span{0, kInf};
        if (symbol == kACosToken) d = Neg(d);
        return ArcSine(x, symbol == kACosToken, f);
    }
    case kLgToken:
    case kLnToken: {
        if (x.hi <= 0) {
            f.alwaysFails = true;
            d = Point(0);
            return Point(0);
        }
        if (x.lo <= 0) f.mayFail = true;
        const Real a = std::max(x.lo, LDBL_TRUE_MIN);
        Span s{LibDown(logl(a)), LibUp(logl(x.hi))};
        d = Div(Point(1), Span{a, x.hi});
        if (symbol == kLgToken) {
            s = {LibDown(s.lo / kLn10), LibUp(s.hi / kLn10)};
            d = Div(d, Point(kLn10));
        }
        return s;
    }
    case kSinToken:
    case kCosToken: {
        Span sine, cosine;
        SineAndCosine(x, sine, cosine);
        d = symbol == kSinToken ? cosine : Neg(sine);
        return symbol == kSinToken ? sine : cosine;
    }
    case kCtgToken:
    case kTgToken: {
        const Span v = Tangent(x, symbol == kCtgToken, f);
        d = Add(Point(1), Square(v));
        if (symbol == kCtgToken) d = Neg(d);
        return v;
    }
    case kExpToken: {
        const Real l = expl(x.lo), h = expl(x.hi);
        if (!std::isfinite(l)) {
            f.alwaysFails = true;
            d = Point(0);
            return Point(0);
        }
        const Span s = Clip({std::max(LibDown(l), 0.0L), LibUp(h)}, f);
        d = s;
        return s;
    }
    case kFracToken:
    case kIntToken: {
        const bool same = IntOf(x.lo) == IntOf(x.hi);
        if (!same) f.mayStep = true;
        if (symbol == kIntToken) {
            d = Point(0);
            return {IntOf(x.lo), IntOf(x.hi)};
        }
        d = Point(1);
        // x - trunc(x) + 1 rounds (the engine's values stay in order).
        return same ? Span{Down(FracOf(x.lo)), Up(FracOf(x.hi))} : Span{0, 1};
    }
    case kSqrtToken: {
        if (x.hi < 0) {
            f.alwaysFails = true;
            d = Point(0);
            return Point(0);
        }
        if (x.lo < 0) f.mayFail = true;
        const Span s{Down(sqrtl(std::max(x.lo, 0.0L))), Up(sqrtl(x.hi))};
        d = Div(Point(0.5L), s);
        return {std::max(s.lo, 0.0L), s.hi};
    }
    case kSqrToken:
        d = Mul(Point(2), x);
        return Clip(Square(x), f);
    default: // kAbsToken
        d = x.lo >= 0 ? Point(1) : x.hi <= 0 ? Point(-1) : Span{-1, 1};
        return Magnitude(x);
    }
}

// The interval arithmetic of the derivative rules (engine/DerivativeRules.h).
struct SpanOps {
    using T = Span;
    static Span Mul(Span a, Span b) { return ::analysis::Mul(a, b); }
    static Span Add(Span a, Span b) { return ::analysis::Add(a, b); }
    static Span Neg(Span a) { return ::analysis::Neg(a); }
    static Span Square(Span a) { return ::analysis::Square(a); }
    static Span Of(Real v) { return Point(v); }
};

// The second derivative of one function of the engine at x, from its value v and its first
// derivative g there (before the chain rule).
Span SecondOfFunction(unsigned char symbol, Span x, Span v, Span g) {
    // Abs: its kink has no second derivative
    if (symbol == kAbsToken && !(x.lo > 0 || x.hi < 0)) return Entire();
    return derivative_rules::SecondOfFunction<SpanOps>(symbol, x, v, g);
}

// The first and second derivatives of x^e for a fixed e, before the chain rule, from x^e's
// value v.
void FixedPowerDerivatives(Span x, Span v, Real e, Span& g1, Span& g2) {
    if (e == 0) {
        g1 = g2 = Point(0);
        return;
    }
    const Span e1 = Sub(Point(e), Point(1));
    if (x.ExcludesZero()) {
        g1 = Div(Mul(Point(e), v), x);
        g2 = Div(Mul(Mul(Point(e), e1), v), Square(x));
        return;
    }
    if (e >= 1 && e == truncl(e)) {
        // A whole power through 0: e x^(e-1) and e (e-1) x^(e-2) by the engine's own powers,
        // which give 0^0 = 1.
        Flags ignored;
        g1 = Mul(Point(e), FixedPower(x, e - 1, ignored));
        g2 = e == 1 ? Point(0) : Mul(Mul(Point(e), e1), FixedPower(x, e - 2, ignored));
        return;
    }
    g1 = g2 = Entire();
}

// The program's steps, and its constants into `value` (one span a register).
std::vector<ProgramStep> Steps(const CompiledExpression& program, std::vector<Span>& value) {
    value.assign(program.RegisterCount(), Span{});
    for (std::size_t r = 1; r < program.RegisterCount(); ++r) {
        if (program.IsConstant(std::uint32_t(r)))
            value[r] = Point(program.ValueOf(std::uint32_t(r)));
    }
    std::vector<ProgramStep> steps;
    for (const CompiledExpression::Instruction& i : program.Code()) {
        const bool fixed = i.b != CompiledExpression::kX && program.IsConstant(i.b);
        steps.push_back(
            {static_cast<unsigned char>(i.op), i.symbol, i.code, i.dst, i.a, i.b, fixed});
    }
    return steps;
}

} // namespace

Enclosure Hull(const Enclosure& a, const Enclosure& b) {
    if (a.alwaysFails)
        return b.alwaysFails ? a : Enclosure{b.value, b.slope, true, false, b.mayStep, b.mayKink};
    if (b.alwaysFails) return Enclosure{a.value, a.slope, true, false, a.mayStep, a.mayKink};
    return {Join(a.value, b.value), Join(a.slope, b.slope), a.mayFail || b.mayFail, false,
            a.mayStep || b.mayStep, a.mayKink || b.mayKink};
}

Enclosure Difference(const Enclosure& f, const Enclosure& g) {
    Flags flags;
    Enclosure e;
    e.value = Clip(Sub(f.value, g.value), flags);
    e.slope = Sub(f.slope, g.slope);
    e.alwaysFails = f.alwaysFails || g.alwaysFails;
    e.mayFail = f.mayFail || g.mayFail || flags.mayFail;
    e.mayStep = f.mayStep || g.mayStep;
    e.mayKink = f.mayKink || g.mayKink;
    return e;
}

ProgramEnclosure::ProgramEnclosure(const CompiledExpression& program, bool negative)
    : slope_(program.RegisterCount()), result_(program.Result()), negative_(negative) {
    code_ = Steps(program, value_);
}

Enclosure ProgramEnclosure::Over(Real lo, Real hi) {
    Flags f;
    // The program reads X's magnitude.
    value_[CompiledExpression::kX] = negative_ ? Span{-hi, -lo} : Span{lo, hi};
    slope_[CompiledExpression::kX] = Point(negative_ ? -1 : 1);
    for (const ProgramStep& i : code_) {
        const Span a = value_[i.a], da = slope_[i.a];
        Span v, d;
        switch (static_cast<Op>(i.op)) {
        case Op::Negate:
            v = Neg(a);
            d = Neg(da);
            break;
        case Op::Power: {
            const Span b = value_[i.b], db = slope_[i.b];
            if (i.bFixed) {
                v = FixedPower(a, b.lo, f);
                d = FixedPowerSlope(a, v, b.lo, da);
            } else {
                v = VaryingPower(a, b, f);
                // x^y (y' ln x + y x' / x)
                const Span ln = a.lo > 0 ? Span{LibDown(logl(a.lo)), LibUp(logl(a.hi))} : Entire();
                d = Mul(v, Add(Mul(db, ln), Mul(b, Div(da, a))));
            }
            break;
        }
        case Op::Function: {
            Span g;
            v = Function(i.symbol, a, f, g);
            d = Mul(g, da);
            f.mayKink |= AbsKink(i.symbol, a, da);
            break;
        }
        case Op::Arithmetic: {
            const Span b = value_[i.b], db = slope_[i.b];
            switch (i.symbol) {
            case '*':
                v = Clip(Mul(a, b), f);
                d = Add(Mul(da, b), Mul(a, db));
                break;
            case '/': {
                v = EngineQuotient(a, b, f);
                d = Div(Sub(da, Mul(v, db)), b); // (a' - (a/b) b') / b
                break;
            }
            case '+':
                v = Clip(Add(a, b), f);
                d = Add(da, db);
                break;
            default:
                v = Clip(Sub(a, b), f);
                d = Sub(da, db);
                break;
            }
            break;
        }
        case Op::CheckError:
            continue;
        default: // Fail: the text fails (or overflows) whatever X is
            f.alwaysFails = true;
            continue;
        }
        value_[i.dst] = v;
        slope_[i.dst] = FixSlope(d);
    }
    Enclosure e;
    e.value = value_[result_];
    e.slope = slope_[result_];
    e.mayFail = f.mayFail || f.alwaysFails;
    e.alwaysFails = f.alwaysFails;
    e.mayStep = f.mayStep;
    e.mayKink = f.mayKink;
    return e;
}

SecondOrder Hull(const SecondOrder& a, const SecondOrder& b) {
    return {Hull(a.first, b.first), Join(a.second, b.second)};
}

SecondOrderEnclosure::SecondOrderEnclosure(const CompiledExpression& program, bool negative)
    : slope_(program.RegisterCount()), second_(program.RegisterCount()), result_(program.Result()),
      negative_(negative) {
    code_ = Steps(program, value_);
}

SecondOrder SecondOrderEnclosure::Over(Real lo, Real hi) {
    Flags f;
    value_[CompiledExpression::kX] = negative_ ? Span{-hi, -lo} : Span{lo, hi};
    slope_[CompiledExpression::kX] = Point(negative_ ? -1 : 1);
    second_[CompiledExpression::kX] = Point(0);
    for (const ProgramStep& i : code_) {
        const Span a = value_[i.a], da = slope_[i.a], d2a = second_[i.a];
        const Span b = value_[i.b], db = slope_[i.b], d2b = second_[i.b];
        Span v, d, d2;
        // g(a) with g's derivatives g1 and g2: (g(a))'' = g2 a'^2 + g1 a''.
        auto chain = [&](Span g1, Span g2) {
            d = Mul(g1, da);
            d2 = derivative_rules::ChainSecond<SpanOps>(g1, g2, da, d2a);
        };
        switch (static_cast<Op>(i.op)) {
        case Op::Negate:
            v = Neg(a);
            d = Neg(da);
            d2 = Neg(d2a);
            break;
        case Op::Power: {
            if (i.bFixed) {
                v = FixedPower(a, b.lo, f);
                Span g1, g2;
                FixedPowerDerivatives(a, v, b.lo, g1, g2);
                chain(g1, g2);
                break;
            }
            v = VaryingPower(a, b, f);
            if (!(a.lo > 0)) {
                d = d2 = Entire();
                break;
            }
            // x^y = exp(t), t = y ln x: (x^y)' = x^y t', (x^y)'' = x^y (t'' + t'^2).
            const Span ln{LibDown(logl(a.lo)), LibUp(logl(a.hi))};
            const Span q = Div(da, a); // (ln x)'
            const Span q2 = Sub(Div(d2a, a), Square(q));
            const Span t1 = Add(Mul(db, ln), Mul(b, q));
            const Span t2 = Add(Add(Mul(d2b, ln), Mul(Point(2), Mul(db, q))), Mul(b, q2));
            d = Mul(v, t1);
            d2 = Mul(v, Add(t2, Square(t1)));
            break;
        }
        case Op::Function: {
            Span g1;
            v = Function(i.symbol, a, f, g1);
            f.mayKink |=
                AbsKink(i.symbol, a, da) || (i.symbol == kAbsToken && AbsKink(i.symbol, a, d2a));
            chain(g1, SecondOfFunction(i.symbol, a, v, g1));
            break;
        }
        case Op::Arithmetic:
            switch (i.symbol) {
            case '*':
                v = Clip(Mul(a, b), f);
                d = Add(Mul(da, b), Mul(a, db));
                d2 = derivative_rules::ProductSecond<SpanOps>(a, da, d2a, b, db, d2b);
                break;
            case '/': {
                v = EngineQuotient(a, b, f);
                d = Div(Sub(da, Mul(v, db)), b);
                // (a'' - 2 q' b' - q b'') / b
                d2 = Div(derivative_rules::QuotientSecondNumerator<SpanOps>(d2a, v, d, db, d2b), b);
                break;
            }
            case '+':
                v = Clip(Add(a, b), f);
                d = Add(da, db);
                d2 = Add(d2a, d2b);
                break;
            default:
                v = Clip(Sub(a, b), f);
                d = Sub(da, db);
                d2 = Sub(d2a, d2b);
                break;
            }
            break;
        case Op::CheckError:
            continue;
        default:
            f.alwaysFails = true;
            continue;
        }
        value_[i.dst] = v;
        slope_[i.dst] = FixSlope(d);
        second_[i.dst] = FixSlope(d2);
    }
    SecondOrder e;
    e.first.value = value_[result_];
    e.first.slope = slope_[result_];
    e.second = second_[result_];
    e.first.mayFail = f.mayFail || f.alwaysFails;
    e.first.alwaysFails = f.alwaysFails;
    e.first.mayStep = f.mayStep;
    e.first.mayKink = f.mayKink;
    return e;
}

} // namespace analysis

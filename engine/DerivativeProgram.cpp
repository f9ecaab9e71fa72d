/*
 * Differentiates a compiled program by replaying its instructions over jets, where a register
 * holds a value with its derivatives by X. The constructor copies the program into steps and
 * constants of its own. RunOrder loads the constants and X, then each computing step reads its
 * operands, takes the value from the engine's formula and the derivatives from the calculus rule
 * for that operation, and writes one register. A pending domain error and the derivable flag are
 * carried along beside the registers. A failure of f ends the run early, while a refused
 * derivative is reported only at the end.
 */
#include "engine/DerivativeProgram.h"

#include <cmath>

#include "engine/Codes.h"
#include "engine/CompiledExpression.h"
#include "engine/DerivativeRules.h"
#include "engine/Formulas.h"

namespace {

using Op = CompiledExpression::Op;
using namespace engine_formulas;

// The arithmetic passed as `O` to the derivative_rules templates: plain long double, rounded at
// each operation.
struct PointOps {
    using T = long double;
    static T Mul(T a, T b) { return a * b; }
    static T Add(T a, T b) { return a + b; }
    static T Neg(T a) { return -a; }
    static T Square(T a) { return a * a; }
    static T Of(long double v) { return v; }
};

// One branch taken, into the signature: order matters, so two sites do not cancel.
void Mix(std::uint32_t& h, std::uint64_t bits) {
    // The added constant makes a branch of 0 count as well: from h = 0 and bits = 0 the signature
    // becomes 0x7F4A7C15, not 0.
    h = (h ^ std::uint32_t(bits ^ (bits >> 32))) * 0x9E3779B1u + 0x7F4A7C15u;
}

// The engine's Int of v as an integer: 2.5 gives 2, -2.5 gives -3. Converting a long double
// outside the range of int64_t is undefined, so from 2^62 in size on the result is pinned to an
// end of the range.
std::int64_t WholeIndex(long double v) {
    constexpr long double kReach = 0x1p62L;
    const long double w = engine_formulas::IntOf(v);
    return w >= kReach ? INT64_MAX : w <= -kReach ? INT64_MIN : std::int64_t(w);
}

} // namespace

// Keeps no reference to `program`, which may be gone by the time of a Run.
DerivativeProgram::DerivativeProgram(const CompiledExpression& program, bool negative)
    : result_(program.Result()), negative_(negative) {
    fixed_.assign(program.RegisterCount(), 0);
    // Register 0 is X, so the constants start at 1.
    for (std::size_t r = 1; r < program.RegisterCount(); ++r)
        if (program.IsConstant(std::uint32_t(r))) {
            fixed_[r] = program.ValueOf(std::uint32_t(r));
            constants_.push_back(std::uint32_t(r));
        }
    for (const CompiledExpression::Instruction& i : program.Code()) {
        // A constant exponent lets Power use the power rule, which also holds for a negative base.
        // Instructions without a second operand that leave b at 0 name X's register and count as
        // not fixed.
        const bool fixed = i.b != CompiledExpression::kX && program.IsConstant(i.b);
        code_.push_back({std::uint8_t(i.op), i.symbol, i.code, i.dst, i.a, i.b, fixed});
    }
}

DerivativeProgram::Result DerivativeProgram::Run(long double x, int order,
                                                 std::span<Jet> registers) const {
    // Any order but 2 runs as order 1, where the `if constexpr` parts drop out.
    return order == 2 ? RunOrder<2>(x, registers) : RunOrder<1>(x, registers);
}

template <int Order>
DerivativeProgram::Result DerivativeProgram::RunOrder(long double x, std::span<Jet> r) const {
    Result out;
    // The registers are the caller's scratch and may hold another run's numbers, so the constants
    // are loaded anew each time.
    for (std::uint32_t k : constants_)
        r[k] = {fixed_[k], 0, 0};
    // Register 0 holds X's magnitude, but derivatives are by X itself. At x = -3 it gets value 3
    // and slope -1, and the minus sign in the program's text turns that into -3 with slope 1.
    r[CompiledExpression::kX] = {negative_ ? -x : x, negative_ ? -1.0L : 1.0L, 0};
    std::int32_t error = 0;
    // Once false it stays false, but the run goes on: a later failure of f takes precedence over
    // kNoDerivative.
    bool derivable = true;
    for (const Step& s : code_) {
        const Jet a = r[s.a];
        // Starts as all zeros, so a case that sets only the value leaves zero derivatives.
        Jet v;
        // Whether a's derivatives up to this order vanish: then a is fixed near X and its
        // function's kinks and jumps do not matter.
        const bool varies = a.d1 != 0 || (Order == 2 && a.d2 != 0);
        // g(a) with g's first and second derivatives there.
        auto chain = [&](long double g1, long double g2) {
            v.d1 = g1 * a.d1;
            if constexpr (Order == 2)
                v.d2 = derivative_rules::ChainSecond<PointOps>(g1, g2, a.d1, a.d2);
        };
        switch (static_cast<Op>(s.op)) {
        case Op::Negate:
            v = {-a.v, -a.d1, -a.d2};
            break;
        case Op::Power: {
            const Jet b = r[s.b];
            if (!Power(a.v, b.v, v.v)) return {0, kFunctionFailed, out.branches};
            if (s.bFixed) {
                const long double e = b.v;
                // Under a negative exponent the base crossing 0 is a pole, so its sign goes into
                // both signatures.
                if (e < 0) Mix(out.branches, a.v < 0), Mix(out.poles, a.v < 0);
                if (e == 0) {
                    chain(0, 0);
                } else if (a.v != 0) {
                    // e x^(e-1) and e (e-1) x^(e-2), taken from the power already computed. For x
                    // = 2, e = 3: v = 8, then 3*8/2 = 12 and 6*8/4 = 12.
                    chain(e * v.v / a.v, e * (e - 1) * v.v / (a.v * a.v));
                } else if (e >= 1 && e == truncl(e)) {
                    // A whole power through 0: e 0^(e-1) and e (e-1) 0^(e-2) as the engine
                    // gives its powers (0^0 = 1).
                    chain(e == 1 ? 1 : 0, e == 2 ? 2 : 0);
                } else {
                    // A base of 0 under a fractional or negative exponent: only a base that is
                    // fixed here keeps its derivative, which is 0.
                    derivable &= !varies;
                    chain(0, 0);
                }
                break;
            }
            if (a.v > 0) {
                // x^y = exp(t), t = y ln x: (x^y)' = x^y t', (x^y)'' = x^y (t'' + t'^2).
                const long double ln = logl(a.v), q = a.d1 / a.v;
                // For x^x at 1: ln = 0 and q = 1, so t1 = 1 and the first derivative is 1. Then q2
                // = -1, t2 = 2 - 1 = 1, and the second is 1 + 1 = 2.
                const long double t1 = b.d1 * ln + b.v * q;
                v.d1 = v.v * t1;
                if constexpr (Order == 2) {
                    const long double q2 = a.d2 / a.v - q * q;
                    const long double t2 = b.d2 * ln + 2 * b.d1 * q + b.v * q2;
                    v.d2 = v.v * (t2 + t1 * t1);
                }
            } else {
                // There is no logarithm to differentiate through, so both base and exponent must
                // be fixed here; the derivatives then stay 0.
                derivable &= !varies && b.d1 == 0 && (Order == 1 || b.d2 == 0);
            }
            break;
        }
        case Op::Function: {
            // The trigonometric functions from one sincosl, which gives the bits of sinl and
            // cosl: their value as the engine's formulas make it, and their derivative.
            const bool trig = s.symbol == kSinToken || s.symbol == kCosToken ||
                              s.symbol == kTgToken || s.symbol == kCtgToken;
            long double sine = 0, cosine = 0;
            // From 2^63 on both stay 0, as Sine and Cosine give; Quotient then reports a domain
            // error.
            if (trig && fabsl(a.v) < kTwoPow63) sincosl(a.v, &sine, &cosine);
            Outcome o;
            if (!trig)
                o = Apply(s.symbol, a.v, v.v);
            else if (s.symbol == kTgToken || s.symbol == kCtgToken)
                o = Quotient(s.symbol, sine, cosine, v.v);
            else
                v.v = s.symbol == kSinToken ? sine : cosine, o = Outcome::Value;
            if (o == Outcome::Failure) return {0, kFunctionFailed, out.branches};
            if (o == Outcome::Domain) {
                // The error is only noted, so a later step can still stop the run first: if this 0
                // reaches a divisor before the next CheckError, the code is kSmallDivisor.
                error = kMissingOperand; // the engine goes on with 0 until the group's end
                v = {};
                break;
            }
            const long double x0 = a.v;
            long double g1 = 0;
            switch (s.symbol) {
            case kATgToken:
            case kACtgToken:
                g1 = 1 / (1 + x0 * x0);
                if (s.symbol == kACtgToken) g1 = -g1;
                break;
            case kASinToken:
            case kACosToken:
                // The slope is infinite at 1 and -1. Leaving g1 at 0 avoids a division by zero and
                // keeps a fixed argument's derivative at 0.
                if (fabsl(x0) == 1) {
                    derivable &= !varies;
                    break;
                }
                g1 = 1 / sqrtl(1 - x0 * x0);
                if (s.symbol == kACosToken) g1 = -g1;
                break;
            case kLnToken:
                g1 = 1 / x0;
                break;
            case kLgToken:
                g1 = 1 / (x0 * kLn10);
                break;
            case kSinToken:
            case kCosToken:
                if (fabsl(x0) >= kTwoPow63) derivable &= !varies;
                g1 = s.symbol == kSinToken ? cosine : -sine;
                break;
            case kTgToken:
            case kCtgToken:
                // The divisor's sign changes across a pole of Tg or Ctg, so two columns on either
                // side get different signatures.
                Mix(out.branches, (s.symbol == kTgToken ? cosine : sine) < 0);
                Mix(out.poles, (s.symbol == kTgToken ? cosine : sine) < 0);
                g1 = 1 + v.v * v.v;
                if (s.symbol == kCtgToken) g1 = -g1;
                break;
            case kExpToken:
                g1 = v.v;
                break;
            case kFracToken:
            case kIntToken:
                if (varies) {
                    // Int and Frac jump where this index changes: 2.5 gives 2 and 3.1 gives 3.
                    Mix(out.branches, std::uint64_t(WholeIndex(x0)));
                    derivable &= x0 != truncl(x0);
                }
                g1 = s.symbol == kFracToken ? 1 : 0;
                break;
            case kSqrtToken:
                if (x0 == 0) derivable &= !varies;
                // At 0 the quotient would be infinite, and infinity times a fixed argument's zero
                // derivative is NaN, which would refuse a derivative that is 0.
                g1 = x0 == 0 ? 0 : 0.5L / v.v;
                break;
            case kSqrToken:
                g1 = 2 * x0;
                break;
            default: // kAbsToken
                if (varies) {
                    Mix(out.branches, x0 < 0);
                    derivable &= x0 != 0;
                }
                g1 = x0 < 0 ? -1 : x0 > 0 ? 1 : 0;
                break;
            }
            long double g2 = 0;
            if constexpr (Order == 2)
                g2 = derivative_rules::SecondOfFunction<PointOps>(s.symbol, x0, v.v, g1);
            chain(g1, g2);
            break;
        }
        case Op::Arithmetic: {
            const Jet b = r[s.b];
            const ArithmeticOutcome o = Arithmetic(s.symbol, a.v, b.v, v.v);
            if (o == ArithmeticOutcome::SmallDivisor) return {0, kSmallDivisor, out.branches};
            if (o == ArithmeticOutcome::Overflow) return {0, kOverflow, out.branches};
            switch (s.symbol) {
            case '*':
                v.d1 = a.d1 * b.v + a.v * b.d1;
                if constexpr (Order == 2)
                    v.d2 =
                        derivative_rules::ProductSecond<PointOps>(a.v, a.d1, a.d2, b.v, b.d1, b.d2);
                break;
            case '/':
                if (b.d1 != 0 || (Order == 2 && b.d2 != 0))
                    Mix(out.branches, b.v < 0), Mix(out.poles, b.v < 0);
                // Works from the quotient v.v, and must come before the second derivative, which
                // reads v.d1. For 1/x at 2: (0 - 0.5)/2 = -0.25, then (0 + 2*0.25)/2 = 0.25.
                v.d1 = (a.d1 - v.v * b.d1) / b.v;
                if constexpr (Order == 2)
                    v.d2 = derivative_rules::QuotientSecondNumerator<PointOps>(a.d2, v.v, v.d1,
                                                                               b.d1, b.d2) /
                           b.v;
                break;
            case '+':
                v.d1 = a.d1 + b.d1;
                v.d2 = a.d2 + b.d2;
                break;
            default:
                v.d1 = a.d1 - b.d1;
                v.d2 = a.d2 - b.d2;
                break;
            }
            break;
        }
        case Op::CheckError:
            if (error != 0) return {0, error, out.branches};
            // Must not fall through to the write below: this instruction's dst is 0, so X's
            // register would be overwritten.
            continue;
        default: // Fail: an overflow of f is f undefined here too
            return {0, s.code == CompiledExpression::kOverflowCode ? kOverflow : s.code,
                    out.branches};
        }
        r[s.dst] = v;
    }
    // Catches a domain error that no CheckError followed.
    if (error != 0) return {0, error, out.branches};
    const Jet& f = r[result_];
    out.function = f.v;
    out.value = Order == 2 ? f.d2 : f.d1;
    // A derivative can overflow where f itself is finite; f's value is still handed back in
    // `function`.
    if (!derivable || !std::isfinite(out.value)) out.error = kNoDerivative;
    if (out.error != 0) out.value = 0;
    return out;
}

// A reference for the analysis' digits: a curve's compiled program run again in 113-bit
// arithmetic (about 34 digits) with the engine's rules (its formulas, its ten-decimal constants,
// a divisor below 0.0001 failing, Tg undefined where the cosine is 0 to nine places), so that
// what is checked against it is the function the engine computes, not its rounding.
#pragma once

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// GCC's libquadmath. Its header lives in GCC's own folder, where clang does not look: there the
// few functions used are declared as the header declares them.
#if __has_include(<quadmath.h>)
#include <quadmath.h>
#else
extern "C" {
__float128 acosq(__float128);
__float128 asinq(__float128);
__float128 atanq(__float128);
__float128 cosq(__float128);
__float128 expq(__float128);
__float128 fabsq(__float128);
__float128 fmaxq(__float128, __float128);
__float128 powq(__float128, __float128);
__float128 log10q(__float128);
__float128 logq(__float128);
__float128 roundq(__float128);
__float128 sinq(__float128);
__float128 sqrtq(__float128);
__float128 truncq(__float128);
__float128 strtoflt128(const char*, char**);
int quadmath_snprintf(char*, size_t, const char*, ...);
}
#endif

#include "core/PlotTypes.h"
#include "core/sampling/SampleText.h"
#include "engine/Codes.h"
#include "engine/CompiledExpression.h"

// Keeps one compiled program for x of zero or more and one for negative x, and interprets either a
// register at a time. Nothing is cached between calls, so one object can serve many values of x.
class QuadReference {
public:
    using Quad = __float128;

    QuadReference(std::string_view text, const Parameters& parameters) {
        const auto programs = SampleText(text, parameters).Programs();
        // A program that could not be had leaves its slot empty, which Usable() reports.
        for (std::size_t k = 0; k < 2; ++k)
            if (programs[k]) programs_[k] = *programs[k];
    }
    // Must be true before At() is called, because At() dereferences the chosen program without
    // checking it.
    bool Usable() const { return programs_[0].has_value() && programs_[1].has_value(); }

    // f(x), or nothing where the engine's rules leave it undefined.
    std::optional<Quad> At(Quad x) const {
        // The second program expects the magnitude of x: for x = -2 programs_[1] runs with 2 in
        // the register kX.
        const bool negative = x < 0;
        const CompiledExpression& p = *programs_[negative];
        std::vector<Quad> r(p.RegisterCount());
        // Constants are loaded before the run, and x is written after them. The remaining
        // registers start at zero until an instruction fills them.
        for (std::uint32_t k = 1; k < p.RegisterCount(); ++k)
            if (p.IsConstant(k)) r[k] = p.ValueOf(k);
        r[CompiledExpression::kX] = negative ? -x : x;
        using Op = CompiledExpression::Op;
        for (const CompiledExpression::Instruction& i : p.Code()) {
            const Quad a = r[i.a], b = r[i.b];
            std::optional<Quad> v;
            switch (i.op) {
            case Op::Negate:
                v = -a;
                break;
            case Op::Power:
                v = Power(a, b);
                break;
            case Op::Function:
                v = Function(i.symbol, a);
                break;
            case Op::Arithmetic:
                // A symbol other than *, + or - is taken as division. 1/0.00005 gives nothing,
                // while 1/0.001 gives 1000.
                v = i.symbol == '*'            ? a * b
                    : i.symbol == '+'          ? a + b
                    : i.symbol == '-'          ? a - b
                    : fabsq(b) < Quad(0.0001L) ? std::nullopt
                                               : std::optional<Quad>(a / b);
                break;
            // Skips the store below. Failures are caught here as each value is computed, so no
            // separate check is needed.
            case Op::CheckError:
                continue;
            default:
                return std::nullopt;
            }
            // Beyond the extended numbers the engine overflows.
            if (!v || !(fabsq(*v) <= Quad(LDBL_MAX))) return std::nullopt;
            // Reached only by a finite value in range: the negated <= above also turns away a NaN,
            // for which each ordered comparison is false.
            r[i.dst] = *v;
        }
        return r[p.Result()];
    }

private:
    // Divided out from whole numbers, so the ten decimals are rounded only once, to 113 bits, and
    // not first to a shorter type.
    static inline const Quad kHalfPiShort = Quad(15707963268LL) / 10000000000LL;
    static inline const Quad kPiShort = Quad(31415926536LL) / 10000000000LL;
    static inline const Quad kTwoPow63 = Quad(9223372036854775808.0L);

    static std::optional<Quad> Power(Quad base, Quad e) {
        // Handled before the logarithm, which has no finite value at 0. A negative exponent gives
        // 0 here too, not a failure.
        if (base == 0) return e == 0 ? 1 : 0;
        bool negate = false;
        if (base < 0) {
            // The distance is taken from the truncated exponent, so 3.0000005 passes as whole but
            // 2.9999995 does not.
            if (fabsq(e - truncq(e)) >= Quad(0.000001L)) return std::nullopt;
            const Quad nearest = roundq(e);
            // Converting a value outside the 64-bit range would be undefined behaviour, so it is
            // excluded before the cast.
            if (!(nearest >= -kTwoPow63 && nearest < kTwoPow63)) return std::nullopt;
            // An odd exponent keeps the minus sign: (-2)^3 is computed as 2^3 = 8 and then
            // negated.
            negate = (static_cast<std::int64_t>(nearest) & 1) != 0;
            base = -base;
        }
        const Quad p = expq(e * logq(base));
        return negate ? -p : p;
    }

    static std::optional<Quad> Function(unsigned char f, Quad x) {
        // From 2^63 on both sine and cosine are 0, so Tg and Ctg are undefined there through their
        // divisor test.
        auto sine = [&] { return fabsq(x) >= kTwoPow63 ? 0 : sinq(x); };
        auto cosine = [&] { return fabsq(x) >= kTwoPow63 ? 0 : cosq(x); };
        switch (f) {
        case kATgToken:
            return atanq(x);
        case kACtgToken:
            // Uses the full-precision half pi, unlike the arcsine and arccosine below, which take
            // the ten-decimal one.
            return acosq(Quad(0)) - atanq(x);
        case kASinToken:
        case kACosToken: {
            if (x < -1 || x > 1) return std::nullopt;
            const bool s = f == kASinToken;
            if (x == -1) return s ? -kHalfPiShort : kPiShort;
            if (x == 1) return s ? kHalfPiShort : 0;
            return s ? asinq(x) : kHalfPiShort - asinq(x);
        }
        case kLgToken:
            if (x <= 0) return std::nullopt;
            return log10q(x);
        case kSinToken:
            return sine();
        case kCosToken:
            return cosine();
        case kCtgToken:
        case kTgToken: {
            const Quad s = sine(), c = cosine();
            const Quad divisor = f == kCtgToken ? s : c;
            // A divisor of 1e-10 scales to 0.1 and truncates to 0, so it fails; 2e-9 scales to 2
            // and passes.
            if (truncq(divisor * Quad(1e9L)) == 0) return std::nullopt;
            return f == kCtgToken ? c / s : s / c;
        }
        case kExpToken:
            return expq(x);
        case kFracToken:
            // Frac and Int agree for negatives: -1.25 splits into 0.75 and -2. A whole negative
            // such as -2 gives 1 and -3, not 0 and -2.
            return x >= 0 ? x - truncq(x) : x - truncq(x) + 1;
        case kIntToken:
            return x > 0 ? truncq(x) : x < 0 ? truncq(x) - 1 : 0;
        case kLnToken:
            if (x <= 0) return std::nullopt;
            return logq(x);
        case kSqrtToken:
            if (x < 0) return std::nullopt;
            return sqrtq(x);
        case kSqrToken:
            return x * x;
        default:
            // Each token not named above is computed as the absolute value.
            return fabsq(x);
        }
    }

    // Indexed by the sign of x: 0 for zero and above, 1 for below.
    std::optional<CompiledExpression> programs_[2];
};

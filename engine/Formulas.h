// The engine's formulas for powers and functions, shared by the evaluation of texts and by
// compiled expressions, so that both give the same bits.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/Codes.h"

namespace engine_formulas {

// The ten-decimal constants are part of the calculator's documented results (ASIN(1) is
// 1.5707963268); only the arc cotangent uses pi/2 at full precision.
inline constexpr long double kHalfPiShort = 1.5707963268L;
inline constexpr long double kPiShort = 3.1415926536L;
inline constexpr long double kHalfPi = 1.57079632679489661923132169163975144L;
inline constexpr long double kLn10 = 2.30258509299404568401799145468436421L;
inline constexpr long double kWholeTolerance = 0.000001L;
inline constexpr long double kSmallestDivisor = 0.0001L;
inline constexpr long double kTrigTestScale = 1e9L;
inline constexpr long double kTwoPow63 = 9223372036854775808.0L;

// Int and Frac as the engine has them: Int rounds down, except that a whole negative number
// gives the one below it (Int(-2) = -3), and Frac is what Int leaves, in (0, 1] below 0.
inline long double IntOf(long double x) {
    return x > 0 ? truncl(x) : x < 0 ? truncl(x) - 1 : 0.0L;
}
inline long double FracOf(long double x) {
    return x >= 0 ? x - truncl(x) : x - truncl(x) + 1;
}

inline bool IsFunctionToken(unsigned char c) {
    return c >= 'a' && c <= 'p';
}

inline bool Power(long double base, long double exponent, long double& result) {
    if (base == 0) {
        result = exponent == 0 ? 1.0L : 0.0L;
        return true;
    }
    bool negate = false;
    if (base < 0) {
        if (fabsl(exponent - truncl(exponent)) >= kWholeTolerance) return false;
        const long double nearest = roundl(exponent);
        if (!(nearest >= -kTwoPow63 && nearest < kTwoPow63)) return false;
        negate = (static_cast<std::int64_t>(nearest) & 1) != 0;
        base = -base;
    }
    const long double t = exponent * logl(base);
    if (!std::isfinite(t)) return false;
    const long double p = expl(t);
    if (!std::isfinite(p)) return false;
    result = negate ? -p : p;
    return true;
}

// Sine and cosine give 0 from 2^63 on, where the argument has no meaningful phase left.
inline long double Sine(long double x) {
    return fabsl(x) >= kTwoPow63 ? 0.0L : sinl(x);
}
inline long double Cosine(long double x) {
    return fabsl(x) >= kTwoPow63 ? 0.0L : cosl(x);
}

enum class Outcome { Value, Domain, Failure };

// CTG ('h') and TG ('i') from the sine and cosine of their argument: a divisor that is 0 to nine
// places is outside the domain.
inline Outcome Quotient(unsigned char function, long double s, long double c, long double& v) {
    const bool cotangent = function == kCtgToken;
    if (truncl((cotangent ? s : c) * kTrigTestScale) == 0) return Outcome::Domain;
    v = cotangent ? c / s : s / c;
    return std::isfinite(v) ? Outcome::Value : Outcome::Failure;
}

// One of the operators * / + - on finite operands.
enum class ArithmeticOutcome { Value, SmallDivisor, Overflow };
inline ArithmeticOutcome Arithmetic(unsigned char op, long double a, long double b,
                                    long double& v) {
    switch (op) {
    case '*':
        v = a * b;
        break;
    case '/':
        if (fabsl(b) < kSmallestDivisor) return ArithmeticOutcome::SmallDivisor;
        v = a / b;
        break;
    case '+':
        v = a + b;
        break;
    default:
        v = a - b;
        break;
    }
    // Operands are always finite, so a non-finite result can only be an overflow.
    return std::isfinite(v) ? ArithmeticOutcome::Value : ArithmeticOutcome::Overflow;
}

inline Outcome Apply(unsigned char function, long double x, long double& v) {
    switch (function) {
    case kATgToken:
        v = atanl(x);
        break;
    case kACtgToken:
        v = kHalfPi - atanl(x);
        break;
    case kASinToken:
    case kACosToken: {
        if (x < -1 || x > 1) return Outcome::Domain;
        const bool sine = function == kASinToken;
        if (x == -1)
            v = sine ? -kHalfPiShort : kPiShort;
        else if (x == 1)
            v = sine ? kHalfPiShort : 0.0L;
        else {
            const long double a = atanl(x / sqrtl(1 - x * x));
            v = sine ? a : kHalfPiShort - a;
        }
        break;
    }
    case kLgToken:
        if (x <= 0) return Outcome::Domain;
        v = logl(x) / kLn10;
        break;
    case kSinToken:
        v = Sine(x);
        break;
    case kCosToken:
        v = Cosine(x);
        break;
    case kCtgToken:
    case kTgToken:
        return Quotient(function, Sine(x), Cosine(x), v);
    case kExpToken:
        v = expl(x);
        break;
    case kFracToken:
        v = FracOf(x);
        break;
    case kIntToken:
        v = IntOf(x);
        break;
    case kLnToken:
        if (x <= 0) return Outcome::Domain;
        v = logl(x);
        break;
    case kSqrtToken:
        if (x < 0) return Outcome::Domain;
        v = sqrtl(x);
        break;
    case kSqrToken:
        v = x * x;
        break;
    default:
        v = fabsl(x);
        break; // kAbsToken
    }
    return std::isfinite(v) ? Outcome::Value : Outcome::Failure;
}

} // namespace engine_formulas

// The derivative rules of the engine's functions, written once over any arithmetic: the point
// forward mode (long double, engine/DerivativeProgram) and the enclosures (intervals rounded
// outwards, analysis/Enclosure) both take them, so the two cannot disagree on a formula.
// `O` gives the arithmetic: a type T with O::Mul, Add, Neg, Square and O::Of(long double).
#pragma once

#include "engine/Codes.h"
#include "engine/Formulas.h"

namespace derivative_rules {

// The second derivative of one function of the engine at x, from its value v and its first
// derivative g there (before the chain rule). Abs is the caller's: its kink is a domain matter.
template <class O, class T>
T SecondOfFunction(unsigned char symbol, const T& x, const T& v, const T& g) {
    switch (symbol) {
    case kATgToken: // -2x / (1 + x^2)^2
        return O::Mul(O::Mul(O::Of(-2), x), O::Square(g));
    case kACtgToken:
        return O::Mul(O::Mul(O::Of(2), x), O::Square(g));
    case kASinToken: // x / (1 - x^2)^(3/2), and its negative, both x g^3
    case kACosToken:
        return O::Mul(x, O::Mul(g, O::Square(g)));
    case kLnToken: // -1 / x^2
        return O::Neg(O::Square(g));
    case kLgToken: // -1 / (x^2 ln 10), with g = 1 / (x ln 10)
        return O::Mul(O::Neg(O::Square(g)), O::Of(engine_formulas::kLn10));
    case kSinToken:
    case kCosToken:
        return O::Neg(v);
    case kTgToken: // 2 tg (1 + tg^2)
        return O::Mul(O::Mul(O::Of(2), v), g);
    case kCtgToken: // 2 ctg (1 + ctg^2), with g = -(1 + ctg^2)
        return O::Mul(O::Mul(O::Of(-2), v), g);
    case kExpToken:
        return v;
    case kSqrtToken: // -1 / (4 s^3), with g = 1 / (2 s)
        return O::Mul(O::Of(-2), O::Mul(g, O::Square(g)));
    case kSqrToken:
        return O::Of(2);
    default: // Int, Frac; Abs away from its kink
        return O::Of(0);
    }
}

// (g(a))'' = g2 a'^2 + g1 a''.
template <class O, class T> T ChainSecond(const T& g1, const T& g2, const T& da, const T& d2a) {
    return O::Add(O::Mul(g2, O::Square(da)), O::Mul(g1, d2a));
}
// (a b)'' = a'' b + 2 a' b' + a b''.
template <class O, class T>
T ProductSecond(const T& a, const T& da, const T& d2a, const T& b, const T& db, const T& d2b) {
    return O::Add(O::Add(O::Mul(d2a, b), O::Mul(O::Of(2), O::Mul(da, db))), O::Mul(a, d2b));
}
// (a / b)'' = (a'' - 2 q' b' - q b'') / b with q = a / b and its derivative dq; the division
// by b is the caller's (it is where the engine's divisor rule lies).
template <class O, class T>
T QuotientSecondNumerator(const T& d2a, const T& q, const T& dq, const T& db, const T& d2b) {
    return O::Add(O::Add(d2a, O::Neg(O::Mul(O::Of(2), O::Mul(dq, db)))), O::Neg(O::Mul(q, d2b)));
}

} // namespace derivative_rules

// Brackets on the extended numbers: where a bisection splits one, and the order in which a
// bracket around a root, a step or an edge is narrowed.
#pragma once

#include <cmath>
#include <optional>

namespace analysis {

using Real = long double;

inline int Sign(Real v) {
    return (v > 0) - (v < 0);
}

// The arithmetic middle, for sampling and for the area's pieces.
inline Real Middle(Real a, Real b) {
    const Real d = b - a;
    return std::isfinite(d) ? a + d / 2 : a / 2 + b / 2;
}

// A point between a and b for bisection: 0 first when they lie on either side of it (so a root
// or an edge at 0 is met exactly), else the middle place, which reaches adjacent numbers within
// about 80 steps from any bracket (the arithmetic middle takes thousands from 0 to 10^490).
Real Between(Real a, Real b);

// The number with the fewest significant digits strictly between a and b, if one is found
// quickly: whole numbers and short decimals are where Int and Frac step and where many roots
// lie (0, 0.5), and probing there first meets them at once.
std::optional<Real> ShortestBetween(Real a, Real b);

// The points a bracket is narrowed at: first the shortest decimal inside it and the number
// beside it (a step at a whole number or an exact root is then met in two evaluations); for a
// sign change, regula falsi with the Illinois halving while it keeps cutting the bracket down
// (a smooth root in a few steps); else, and when that stalls at a pole or a jump, the middle
// place, which reaches adjacent numbers within about 80 steps from any bracket. The bracket
// stays proven whichever point is taken: only where the next point lies changes.
class Narrowing {
public:
    Narrowing(Real a, Real b, bool secant);

    // The next point strictly inside (a, b), given the weights of regula falsi at the ends; a
    // or b itself when they are adjacent.
    Real Next(Real a, Real fa, Real b, Real fb);

private:
    Real shortest_ = 0;
    bool hasShortest_ = false;
    bool besideShortest_ = false;
    bool secant_;
    Real width_;
    int steps_ = 0;
};

} // namespace analysis

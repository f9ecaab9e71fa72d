// Enclosures of a compiled program over an interval of X: every value the program can give
// there, and its slope, by interval arithmetic over the same operations in the same order, each
// rounded outwards. Each engine function's enclosure covers what the engine computes (its
// formulas, its short constants, its error rules), not only the mathematical function, so a
// value the curve is drawn with always lies inside. Where the engine may report an error
// somewhere in the interval (a divisor that may fall below 0.0001, an argument that may leave a
// domain, Tg near its poles, an overflow) the enclosure says so instead of promising a range.
#pragma once

#include <cstddef>
#include <vector>

#include "analysis/Bracket.h"

class CompiledExpression;

namespace analysis {

// A closed interval; lo > hi never occurs.
struct Span {
    Real lo = 0;
    Real hi = 0;
    bool Contains(Real v) const { return lo <= v && v <= hi; }
    bool ExcludesZero() const { return lo > 0 || hi < 0; }
};

struct Enclosure {
    // Every value the program gives where it is defined, within [-LDBL_MAX, LDBL_MAX].
    Span value;
    // The derivative of the function the program computes, wherever it is differentiable.
    // Meaningful only where the enclosure is Smooth().
    Span slope;
    bool mayFail = false;     // the engine may report an error or overflow somewhere here
    bool alwaysFails = false; // it reports one everywhere here
    bool mayStep = false;     // the value may jump here (Int, Frac, ASin at 1, ...)
    bool mayKink = false;     // the slope may jump here (Abs at 0) though the value does not
    bool Smooth() const { return !mayFail && !mayStep; }
};

// The hull of two enclosures of one function over adjacent intervals.
Enclosure Hull(const Enclosure& a, const Enclosure& b);
// f - g over one interval, from the enclosures of f and g there.
Enclosure Difference(const Enclosure& f, const Enclosure& g);

// One instruction of a compiled program, as the enclosures run it.
struct ProgramStep {
    unsigned char op, symbol;
    int code;
    std::size_t dst, a, b;
    bool bFixed; // b is a fixed number (a constant exponent)
};

// One program's enclosures. The program reads X's magnitude (CurveFunction keeps one program
// for a non-negative and one for a negative X), so `negative` says which X it stands for.
// Allocates nothing after construction.
class ProgramEnclosure {
public:
    ProgramEnclosure(const CompiledExpression& program, bool negative);
    // X in [lo, hi], both on this program's side of 0 (-0 and 0 count as non-negative).
    Enclosure Over(Real lo, Real hi);

private:
    std::vector<ProgramStep> code_;
    std::vector<Span> value_, slope_;
    std::size_t result_;
    bool negative_;
};

// The same program's enclosure with its second derivative: forward mode of the second order,
// for the curvature and f''. Kept apart from ProgramEnclosure so the first order's loop, which
// the proofs spend their time in, does no more work.
struct SecondOrder {
    Enclosure first; // the value, the slope and where the engine may fail or step
    Span second;     // meaningful only where `first` is Smooth()
};

SecondOrder Hull(const SecondOrder& a, const SecondOrder& b);

class SecondOrderEnclosure {
public:
    SecondOrderEnclosure(const CompiledExpression& program, bool negative);
    // As ProgramEnclosure::Over.
    SecondOrder Over(Real lo, Real hi);

private:
    std::vector<ProgramStep> code_;
    std::vector<Span> value_, slope_, second_;
    std::size_t result_;
    bool negative_;
};

} // namespace analysis

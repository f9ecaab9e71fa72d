// A curve's derivative (or second derivative) at one X, by forward mode over the program the
// curve is drawn with, and what stands in its way there: a kink names its two one-sided slopes,
// a jump, an end of the domain or an undefined value are named instead of a number.
#pragma once

#include <string>

#include "analysis/CurveFunction.h"
#include "core/Languages.h"

namespace analysis {

enum class SlopeShape {
    Smooth,     // `slope` encloses the derivative
    Kink,       // f is continuous, its one-sided slopes `left` and `right` differ
    SlopeKink,  // the second derivative only: f' has a kink; `left`, `right` are f'''s sides
    Jump,       // f (or, for the second derivative, f') steps at X
    DomainEnd,  // f is defined on one side of X only
    Undefined,  // f is undefined at X: `sample` holds the engine's error
    Unresolved, // the enclosures could not tell which of these it is
};

struct SlopeAt {
    SlopeShape shape = SlopeShape::Unresolved;
    Span slope;
    Span left, right;
    Sample sample; // f(X) as the engine gives it
};

// f' (order 1) or f'' (order 2) at exactly x. Runs under the engine's floating-point settings,
// which the caller puts in place.
SlopeAt SlopeOf(CurveFunction& f, Real x, int order);

// The line plotvane-calc prints: the slope's proven digits alone, or a word, X and, at a kink,
// the two one-sided slopes, tab-separated ("kink at\t0\t-1\t1", "jump at\t1"); for an undefined
// value, the engine's message.
std::string SlopeLine(Language language, const SlopeAt& slope, Real x);

} // namespace analysis

/*
 * Evaluates f' or f'' at one X by enclosing f over the single point [x, x] and taking the middle
 * of the resulting derivative span, falling back to f's own sample for the reason when that fails.
 */
#include "analysis/DerivedSamples.h"

#include <cmath>

DerivedSampler::DerivedSampler(std::string_view functionText, const Parameters& parameters,
                               int order)
    : f_(functionText, parameters), order_(order) {}

Sample DerivedSampler::At(long double x) {
    analysis::Span slope;
    bool smooth = false;
    if (order_ == 2) {
        const analysis::SecondOrder e = f_.EncloseSecond(x, x);
        smooth = e.first.Smooth();
        slope = e.second;
    } else {
        const analysis::Enclosure e = f_.Enclose(x, x);
        smooth = e.Smooth();
        slope = e.slope;
    }
    Sample s;
    // Sqrt(X) at 0 neither fails nor steps, yet its slope span is unbounded and has no middle.
    if (smooth && std::isfinite(slope.lo) && std::isfinite(slope.hi)) {
        s.value = analysis::Middle(slope.lo, slope.hi);
        s.compiled = true;
        return s;
    }
    // Why there is no number: f's own error first, as its table would show it.
    s = f_.At(x);
    if (s.error == 0 && !s.overflow) {
        // Drops f's value, which would otherwise be returned as the derivative's.
        s = Sample{};
        s.overflow = true;
    }
    return s;
}

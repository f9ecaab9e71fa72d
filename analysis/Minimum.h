// The least value of the function searched between two samples, by Brent's method, and the
// digits its X is known to.
#pragma once

#include <optional>
#include <string>

#include "analysis/ColumnSampler.h"

namespace analysis {

// The best point found, its value, and the final bracket around it.
struct Minimum {
    Real x, gx, a, b;
};

// The minimum of f on [a, b], or of -f when `negate`: golden section with parabolic steps,
// its bracket about sqrt(epsilon) wide relative to x. The first undefined X met goes into
// `undefined` (the search then took it for a very large value).
Minimum MinimumOf(Probe& probe, Real a, Real b, bool negate, std::optional<Point>& undefined);

// An extremum's X: f is flat there to second order, so values tell X apart only to about the
// square root of the precision, relative to X or, near 0, to the column; and where rounding
// makes f exactly flat, Brent's bracket may not even hold the extremum. The digits are those
// of that wider bracket.
std::string ExtremumDigits(const Minimum& m, Real column);

} // namespace analysis

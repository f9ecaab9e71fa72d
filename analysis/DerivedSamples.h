// The samples of a derived curve (f' or f'') at single X: the middle of the derivative's point
// enclosure through the program f is drawn with, where that enclosure is smooth and bounded;
// elsewhere undefined, so that no line joins values across where f fails or steps.
#pragma once

#include <string_view>

#include "analysis/CurveFunction.h"

class DerivedSampler {
public:
    // `order` 1 for f', 2 for f''.
    DerivedSampler(std::string_view functionText, const Parameters& parameters, int order);

    // The engine's error where f itself is undefined at x; "undefined here" (the overflow's
    // flag) where f is defined but its derivative's enclosure promises nothing. Runs under the
    // engine's floating-point settings, which the caller puts in place.
    Sample At(long double x);

private:
    CurveFunction f_;
    int order_;
};

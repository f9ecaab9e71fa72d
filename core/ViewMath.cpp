#include "core/ViewMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/NumberText.h"

std::optional<std::int32_t> ZoomIn(std::int32_t pixelsPerUnit) {
    const long long next = std::llrint(static_cast<long double>(pixelsPerUnit) * 1.4L);
    if (next > kMaxPixelsPerUnit) return std::nullopt;
    return std::int32_t(next);
}

std::optional<std::int32_t> ZoomOut(std::int32_t pixelsPerUnit) {
    const long long next = std::llrint(static_cast<long double>(pixelsPerUnit) / 1.4L);
    if (next < kMinPixelsPerUnit) return std::nullopt;
    return std::int32_t(next);
}

double ReadParameterStep(std::string_view text) {
    constexpr long double kMax = std::numeric_limits<double>::max();
    return double(std::clamp(ParseNumberText(text), -kMax, kMax));
}

ParameterChange StepParameter(std::string_view box, int newPosition, int previousPosition,
                              double step) {
    long double v = ParseNumberText(box);
    const long double delta = step; // the double step widened before the addition
    v = newPosition > previousPosition ? v + delta : v - delta;
    return {v, TrimNumberText(FormatFixed(v, 20, 20))};
}

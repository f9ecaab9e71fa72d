#include "core/ViewMath.h"

#include <cmath>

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

ParameterChange StepParameter(std::string_view box, int newPosition, int previousPosition,
                              double step) {
    long double v = ParseNumberText(box);
    const long double delta = step; // the double step widened before the addition
    v = newPosition > previousPosition ? v + delta : v - delta;
    return {v, TrimNumberText(FormatFixed(v, 20, 20))};
}

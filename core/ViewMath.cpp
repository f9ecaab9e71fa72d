#include "core/ViewMath.h"

#include <algorithm>
#include <climits>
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

PixelPoint ZoomOrigin(std::int32_t oldScale, std::int32_t newScale, PixelPoint origin,
                      PixelPoint fixed) {
    auto axis = [&](std::int32_t o, std::int32_t p) {
        const long double point = static_cast<long double>(p - std::int64_t(o)) / oldScale;
        const long double moved = p - point * newScale;
        // Far views stay inside 32 bits.
        return std::int32_t(
            std::llrint(std::clamp<long double>(moved, INT32_MIN / 2, INT32_MAX / 2)));
    };
    return {axis(origin.x, fixed.x), axis(origin.y, fixed.y)};
}

std::int32_t ZoomSteps(std::int32_t pixelsPerUnit, int steps) {
    for (; steps > 0; --steps) {
        const auto next = ZoomIn(pixelsPerUnit);
        if (!next) break;
        pixelsPerUnit = *next;
    }
    for (; steps < 0; ++steps) {
        const auto next = ZoomOut(pixelsPerUnit);
        if (!next) break;
        pixelsPerUnit = *next;
    }
    return pixelsPerUnit;
}

int StepAccumulator::Take(int units) {
    rest_ += units;
    const int steps = rest_ / kUnitsPerStep; // toward zero: the rest keeps its sign
    rest_ -= steps * kUnitsPerStep;
    return steps;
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

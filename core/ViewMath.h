// The navigator's and the parameters panel's arithmetic.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

constexpr int kShiftPixels = 50;
constexpr std::int32_t kMinPixelsPerUnit = 3;
// Zooming in stops here, so every pixel computation stays far inside 32 bits.
constexpr std::int32_t kMaxPixelsPerUnit = 1000000;

// The new scale, or nothing when the step is refused (beyond the cap, below 3).
std::optional<std::int32_t> ZoomIn(std::int32_t pixelsPerUnit);
std::optional<std::int32_t> ZoomOut(std::int32_t pixelsPerUnit);

// One slider movement: the value in the box moves one step towards the movement.
struct ParameterChange {
    long double value; // for the plot
    std::string box;   // the box's new text
};
ParameterChange StepParameter(std::string_view box, int newPosition, int previousPosition,
                              double step);

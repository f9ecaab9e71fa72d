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

// The step field's text as the step: read as the number fields read, then narrowed to a
// double. A reading beyond the double range becomes the largest finite double of its sign,
// never an infinity that would make the parameter infinite.
double ReadParameterStep(std::string_view text);

// One slider movement: the value in the box moves one step towards the movement.
struct ParameterChange {
    long double value; // for the plot
    std::string box;   // the box's new text
};
ParameterChange StepParameter(std::string_view box, int newPosition, int previousPosition,
                              double step);

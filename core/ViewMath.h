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

// The origin after a zoom from `oldScale` to `newScale` that keeps the plot point under pixel
// (px, py) where it is: the pixel minus the point's coordinates times the new scale, rounded to
// the nearest pixel (halves to even).
struct PixelPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const PixelPoint&) const = default;
};
PixelPoint ZoomOrigin(std::int32_t oldScale, std::int32_t newScale, PixelPoint origin,
                      PixelPoint fixed);

// The scale after `steps` zoom steps (in while positive, out while negative), each as the
// navigator's zoom keys, stopping at the first step they refuse.
std::int32_t ZoomSteps(std::int32_t pixelsPerUnit, int steps);

// Wheel and pinch input in eighths of a degree: 120 units are one zoom step. High-resolution
// wheels and touchpads send fractions of a step; they add up, and what is left over waits for
// the next event.
class StepAccumulator {
public:
    static constexpr int kUnitsPerStep = 120;
    // Whole steps in `units` and what was left before; the rest stays.
    int Take(int units);
    void Reset() { rest_ = 0; }

private:
    int rest_ = 0;
};

// One slider movement: the value in the box moves one step towards the movement.
struct ParameterChange {
    long double value; // for the plot
    std::string box;   // the box's new text
};
ParameterChange StepParameter(std::string_view box, int newPosition, int previousPosition,
                              double step);

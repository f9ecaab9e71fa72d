// The antiderivative of a curve's function through a chosen point (anchor a, value c):
// c + the integral of f from a to X, by Gauss-Kronrod (3 and 7 points, adaptive) over the program
// f is drawn with (parameters as drawn, X unrounded), with an estimate of its error. Each column
// is integrated from the one before it, outwards from the anchor on both sides. Where f's
// branches change between two points (Int, Frac, Abs, a divisor's sign), the change is found by
// bisection and each side integrated apart; the integral stops at the first pole (a change of a
// divisor's or a cosine's sign) and at the first point where f is undefined, on each side.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/sampling/RedrawSamples.h"
#include "core/sampling/SampleText.h"
#include "engine/DerivativeProgram.h"

class Antiderivative {
public:
    Antiderivative(const SampleText& text, long double anchor, long double value);

    // Why the integral stops, and where.
    enum class Stop : std::uint8_t { None, Pole, Undefined };
    struct Value {
        long double value = 0;
        long double bound = 0; // the error estimate, rounding included
        Stop stop = Stop::None;
        long double stopX = 0; // where it stops, on the way from the anchor to X
    };
    // At exactly `x`. Runs under the engine's floating-point settings, which the caller puts in
    // place.
    Value At(long double x);
    // At the columns [first, last] of a view with `pixelsPerUnit` and `originX`, into `out`
    // (one sample a column): the columns past a stop are undefined (kStopped).
    void Columns(std::int32_t pixelsPerUnit, std::int64_t originX, int first, int last,
                 std::span<Sample> out);
    static constexpr std::int32_t kStopped = 10;

private:
    struct Node {
        long double f = 0;
        bool defined = false;
        std::uint32_t branches = 0, poles = 0;
        std::int32_t error = 0; // why f is undefined
    };
    Node Branches(long double x);
    std::optional<long double> F(long double x);
    // The integral over [from, to] (either order) added to `sum` and its error to `bound`; the
    // stop, with its X, when one lies on the way.
    Stop Step(long double from, long double to, Node& atFrom, long double& sum, long double& bound,
              long double& stopX);
    // [a, b] with a < b and f on one branch throughout: the integral, its error; false where a
    // node is undefined (at `where`).
    bool Smooth(long double a, long double b, int depth, long double& sum, long double& error,
                long double& where);

    std::array<std::optional<DerivativeProgram>, 2> programs_;
    std::vector<Jet> scratch_;
    ExpressionBatch batch_;
    CurvePrograms values_;
    long double anchor_, value_;
};

// A curve's function as the plot draws it, for the questions asked of the curve: every value
// comes from the program the curve is drawn with (the same compiled program, the same extended
// precision).
#pragma once

#include <memory>
#include <string_view>

#include "analysis/Enclosure.h"
#include "core/PlotTypes.h"
#include "core/sampling/RedrawSamples.h"

// The parameters substituted as drawn (their texts, rounded to 10 places) and X taken unrounded
// by the compiled programs. Where only the text path gives the text's results, X goes through
// its 10-place text, and ExactX() is false.
//
// With an order of 1 or 2 it is that derivative of the function instead: its values the drawn
// derivative's samples (forward mode at X unrounded, core/sampling), its enclosures the
// derivative's from the second order's (for f' its slope is f'', for f'' nothing is promised of
// its slope). Where f steps the derivative may fail; where f's slope may jump (Abs at 0) it may
// step.
class CurveFunction {
public:
    //
    // With the order kAntiderivative it is the antiderivative through (anchor, value) (core's
    // Antiderivative), of which nothing is enclosed: its questions are not resolved.
    CurveFunction(std::string_view functionText, const Parameters& parameters, int order = 0,
                  long double anchor = 0, long double value = 0);
    // f(x): the value, or the engine's error code, or the overflow ("undefined here"). Runs
    // under the engine's floating-point settings, which the caller puts in place.
    Sample At(long double x);
    bool ExactX() const;
    // Every value (and slope) the function can take for X in [a, b]; nothing is promised (it
    // may fail anywhere) where the programs are not compiled.
    analysis::Enclosure Enclose(long double a, long double b);
    // The same with the second derivative's span.
    analysis::SecondOrder EncloseSecond(long double a, long double b);

    ~CurveFunction();
    CurveFunction(CurveFunction&&) noexcept;
    CurveFunction& operator=(CurveFunction&&) noexcept;

private:
    struct State; // its texts, programs and batch; held apart so the function can move
    std::unique_ptr<State> state_;
};

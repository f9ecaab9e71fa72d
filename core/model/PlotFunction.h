// The plot page's Execute without the window: the checks a typed function passes before it is
// added, and what its record and the parameters take from it. plotvane-plot runs the same.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Languages.h"
#include "core/PlotTypes.h"

struct PlotFunctionCheck {
    bool accepted = false;
    std::optional<Message> message;                 // why it was refused
    std::int32_t engineCode = 0;                    // the test evaluation's code
    bool alwaysPoints = false;                      // INT and FRAC jump at every whole number
    std::array<bool, kParameterCount> parameters{}; // the parameters A..K it uses
};

// The adjacency check of the text without spaces in upper case, then a test evaluation with
// X = 0.001 and every parameter 1: a function without a value there still passes, a text the
// engine cannot read (codes 2, 3, 4) is refused. Throws ArithmeticOverflow when the test
// evaluation overflows.
PlotFunctionCheck CheckPlotFunction(std::string_view typed);

// A function written with derivative marks after it, as the list names a derived curve
// ("(F)\u2032"): one ' or \u2032 for the first derivative, two ' or one \u2033 for the
// second. Takes the marks off `text` and returns the order (0 without marks).
int TakeDerivativeMarks(std::string_view& text);

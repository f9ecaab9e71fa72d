// The state the windows share: the view's scale, the plotted functions, the free parameters and
// the calculator's precision. One instance lives for the whole run; windows read and change it,
// the plot core never reaches it (it takes what it needs as arguments).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/PlotTypes.h"

struct PlotSession {
    std::int32_t PixelsPerUnit = 20;
    std::uint8_t ParameterRowCount = 0;
    std::array<funct1, kMaxFunctions + 1> FunctionList{}; // records 1..FunctionCount
    std::uint8_t FunctionCount = 0;
    std::array<ParameterRecord, 10> Parameters{};
    double ParameterStep = 0;   // the parameters panel's step, as last read from its field
    std::uint8_t Precision = 2; // digits after the point in calculator results, 0..20
    // The interval fields' texts, kept in step with the fields by the main window.
    std::string IntervalFrom = "-5";
    std::string IntervalTo = "5";

    std::span<funct1> Functions() { return {FunctionList.data() + 1, FunctionCount}; }
};

extern PlotSession Session;

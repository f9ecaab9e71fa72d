// The calculator page's Execute, without the window: adjacency check, evaluation, the message a
// failure reports, and the rounded result text. The command-line calculator runs the same steps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Languages.h"

// False when the text has ")(", "XX", ")" before a digit or a digit before "(": juxtaposition
// that reads like a product but is not one.
bool PassesAdjacencyCheck(std::string_view text);

// False when replacing a name by its number text would join that number to a digit or a point,
// which would be read as one other number: a digit or point written next to the constants PI
// and E (as the engine's name replacement finds them: the E of EXP is none), next to a free X
// or parameter letter when `variables` (the plot page, which puts numbers in their places), or
// a number broken only by spaces ("2 3", "1. 5").
bool PassesJoinCheck(std::string_view text, bool variables);

// The message the main window shows for an engine code: 2, 3 and 4 only.
std::optional<Message> EngineErrorMessage(std::int32_t code);

// The calculator also reports the codes that would otherwise show 0 as a result: a division by
// (nearly) zero, and an operand missing, a domain or an arithmetic failure.
std::optional<Message> CalculatorErrorMessage(std::int32_t code);

struct CalculatorOutcome {
    enum class Status { Rejected, Failed, Done } status;
    std::optional<Message> message; // set unless Done
    std::string result;             // the result text when Done
};

// Runs Execute's steps on `expression` with `precision` digits after the point. Leaves the
// engine's code in EngineError. Throws ArithmeticOverflow like the engine.
CalculatorOutcome Calculate(std::string_view expression, int precision);

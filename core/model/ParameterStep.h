// The parameters panel's arithmetic: the step field read, a slider movement stepping a value
// from its box, a typed value read strictly, and a value as its box shows it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Languages.h"

// The step field's text as the step: read as the number fields read, then narrowed to a
// double. A reading beyond the double range becomes the largest finite double of its sign,
// never an infinity that would make the parameter infinite.
double ReadParameterStep(std::string_view text);

// A typed parameter value ("Set value..."): a plain decimal number with an optional sign and
// exponent, nothing around it (no comma, no letters), within the double range the panel steps
// in. Its reason when refused.
enum class ValueProblem { NotANumber, OutOfRange };
struct ParameterValue {
    std::optional<long double> value;
    ValueProblem problem = ValueProblem::NotANumber;
};
ParameterValue ReadParameterValue(std::string_view text);
// The message a refused value is shown with.
inline Message ProblemMessage(ValueProblem problem) {
    return problem == ValueProblem::OutOfRange ? Message::OutOfRange : Message::InvalidValue;
}

// A parameter's value as its box shows it.
std::string ParameterBoxText(long double value);

// One slider movement: the value in the box moves one step towards the movement.
struct ParameterChange {
    long double value; // for the plot
    std::string box;   // the box's new text
};
ParameterChange StepParameter(std::string_view box, int newPosition, int previousPosition,
                              double step);

#include "core/Calculator.h"

#include "engine/NumberText.h"
#include "engine/Unit2.h"

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

bool PassesAdjacencyCheck(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const char c = text[i];
        const char d = text[i + 1];
        if ((c == ')' && d == '(') || (c == 'X' && d == 'X') || (c == ')' && IsDigit(d)) ||
            (IsDigit(c) && d == '('))
            return false;
    }
    return true;
}

std::optional<Message> EngineErrorMessage(std::int32_t code) {
    switch (code) {
    case 2:
        return Message::MissingOperator;
    case 3:
        return Message::Brackets;
    case 4:
        return Message::NumberFormat;
    default:
        return std::nullopt;
    }
}

std::optional<Message> CalculatorErrorMessage(std::int32_t code) {
    switch (code) {
    case -2:
        return Message::DivisionByZero;
    case -1:
    case 1:
        return Message::InvalidValue;
    default:
        return EngineErrorMessage(code);
    }
}

CalculatorOutcome Calculate(std::string_view expression, int precision) {
    using Status = CalculatorOutcome::Status;
    if (!PassesAdjacencyCheck(expression)) return {Status::Rejected, Message::InvalidValue, {}};
    const long double value = EvaluateExpression(expression);
    if (EngineError != 0) return {Status::Failed, CalculatorErrorMessage(EngineError), {}};
    return {Status::Done, std::nullopt, TrimNumberText(FormatFixed(value, 0, precision))};
}

#include "core/Calculator.h"

#include <array>

#include "engine/Codes.h"
#include "engine/NumberText.h"
#include "engine/Unit2.h"

namespace {
// The refused neighbours ")(", "XX", ")digit" and "digit(" as two tables of classes: a pair is
// refused when the left character's classes meet the right one's, one lookup per pair.
constexpr auto kLeft = [] {
    std::array<unsigned char, 256> t{};
    t[')'] = 1 | 2;
    t['X'] = 4;
    for (char d = '0'; d <= '9'; ++d)
        t[static_cast<unsigned char>(d)] = 8;
    return t;
}();
constexpr auto kRight = [] {
    std::array<unsigned char, 256> t{};
    t['('] = 1 | 8;
    t['X'] = 4;
    for (char d = '0'; d <= '9'; ++d)
        t[static_cast<unsigned char>(d)] = 2;
    return t;
}();
} // namespace

bool PassesAdjacencyCheck(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (kLeft[static_cast<unsigned char>(text[i])] &
            kRight[static_cast<unsigned char>(text[i + 1])])
            return false;
    return true;
}

std::optional<Message> EngineErrorMessage(std::int32_t code) {
    switch (code) {
    case kMissingOperator:
        return Message::MissingOperator;
    case kBracketFault:
        return Message::Brackets;
    case kNumberFault:
        return Message::NumberFormat;
    default:
        return std::nullopt;
    }
}

std::optional<Message> CalculatorErrorMessage(std::int32_t code) {
    switch (code) {
    case kSmallDivisor:
        return Message::DivisionByZero;
    case kFunctionFailed:
    case kMissingOperand:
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

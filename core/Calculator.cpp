#include "core/Calculator.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/PlotTypes.h"
#include "core/Substitution.h"
#include "engine/Ascii.h"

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

namespace {

bool IsNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}

bool IsCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

// Marks in `constant` the letters of `run` (capitals only) that the engine reads as PI or E: the
// names are found entry by entry in table order, each found name splitting the run into pieces
// searched with the later entries.
void MarkConstants(std::string_view run, std::size_t offset, std::size_t entry,
                   std::vector<bool>& constant) {
    for (; entry < std::size(FunctionNames); ++entry) {
        const std::string_view name = FunctionNames[entry].name;
        std::size_t pos = run.find(name);
        if (pos == std::string_view::npos) continue;
        const bool isConstant = FunctionNames[entry].replacement[0] >= '0' &&
                                FunctionNames[entry].replacement[0] <= '9';
        std::size_t start = 0;
        while (pos != std::string_view::npos) {
            MarkConstants(run.substr(start, pos - start), offset + start, entry + 1, constant);
            if (isConstant)
                for (std::size_t k = 0; k < name.size(); ++k)
                    constant[offset + pos + k] = true;
            start = pos + name.size();
            pos = run.find(name, start);
        }
        MarkConstants(run.substr(start), offset + start, entry + 1, constant);
        return;
    }
}

bool IsVariable(char c) {
    if (c == 'X') return true;
    for (char p : kParameterLetters)
        if (c == p) return true;
    return false;
}

} // namespace

bool PassesJoinCheck(std::string_view text, bool variables) {
    // A number broken by spaces: the engine skips them and reads one number.
    char last = 0;
    bool space = false;
    for (char c : text) {
        if (c == ' ') {
            space = last != 0;
            continue;
        }
        if (space && IsNumberCharacter(c) && IsNumberCharacter(last)) return false;
        last = c;
        space = false;
    }
    // The text as the engine reads it: spaces dropped, letters in upper case. `number` marks
    // every letter that becomes a number text.
    std::string s = AsciiUpper(text);
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    std::vector<bool> number(s.size(), false);
    for (std::size_t i = 0; i < s.size(); ++i)
        if (variables && IsVariable(s[i]) && IsFreeLetterAt(s, i)) number[i] = true;
    for (std::size_t i = 0; i < s.size();) {
        if (!IsCapital(s[i]) || number[i]) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < s.size() && IsCapital(s[end]) && !number[end])
            ++end;
        MarkConstants(std::string_view(s).substr(i, end - i), i, 0, number);
        i = end;
    }
    // A replaced letter with a digit or point on either side (a run of constant letters counts
    // once: its inner neighbours are its own letters).
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!number[i]) continue;
        if (i > 0 && IsNumberCharacter(s[i - 1])) return false;
        if (i + 1 < s.size() && IsNumberCharacter(s[i + 1])) return false;
    }
    return true;
}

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
    if (!PassesAdjacencyCheck(expression) || !PassesJoinCheck(expression, false))
        return {Status::Rejected, Message::InvalidValue, {}};
    const long double value = EvaluateExpression(expression);
    if (EngineError != 0) return {Status::Failed, CalculatorErrorMessage(EngineError), {}};
    return {Status::Done, std::nullopt, TrimNumberText(FormatFixed(value, 0, precision))};
}

#include "core/calculator/Calculator.h"

#include <array>
#include <string>

#include "core/PlotTypes.h"
#include "engine/Ascii.h"
#include "engine/Codes.h"
#include "engine/Names.h"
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

bool IsNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}

bool IsVariable(char c) {
    return c == 'X' || ParameterIndex(c) < kParameterCount;
}

// False when a letter of a run of capitals (between the characters `before` and `after`, 0 at
// an end of the text) becomes a number text next to a digit or point outside the run: a free X
// or parameter letter when `variables`, else a constant the engine finds in the run. Letters
// inside the run have only its own letters beside them.
bool RunPasses(std::string_view run, char before, char after, bool variables) {
    bool first = false, last = false; // whether the run's first and last letters become numbers
    if (variables && run.size() == 1 && IsVariable(run[0])) {
        first = last = true;
    } else if (const auto entry = engine_names::WholeName(run)) {
        first = last = engine_names::IsConstant(*entry); // the usual case: one name
    } else {
        engine_names::SplitNames(
            run, 0, 0, engine_names::LetterMask(run),
            [&](std::size_t entry, std::size_t at) {
                if (!engine_names::IsConstant(entry)) return;
                first |= at == 0;
                last |= at + FunctionNames[entry].name.size() == run.size();
            },
            [](std::size_t) {});
    }
    return !(first && IsNumberCharacter(before)) && !(last && IsNumberCharacter(after));
}

} // namespace

bool PassesJoinCheck(std::string_view text, bool variables) {
    // Most texts have no letter beside a digit or point and no number broken by spaces, and
    // pass whatever their letters are: a quick look settles them.
    static constexpr auto kClass = [] {
        std::array<unsigned char, 256> t{}; // 0 other, 1 digit or point, 2 letter, 4 space
        for (int c = '0'; c <= '9'; ++c)
            t[std::size_t(c)] = 1;
        t['.'] = 1;
        for (int c = 'A'; c <= 'Z'; ++c)
            t[std::size_t(c)] = t[std::size_t(c - 'A' + 'a')] = 2;
        t[' '] = 4;
        return t;
    }();
    // By the class of the last character that is not a space (4 added when spaces followed
    // it), and the class of the next: whether the pair needs the full check.
    static constexpr auto kNeedsLook = [] {
        std::array<std::array<bool, 4>, 8> t{};
        for (int space = 0; space <= 4; space += 4) {
            t[std::size_t(1 + space)][2] = t[std::size_t(2 + space)][1] = true;
            t[std::size_t(1 + space)][1] = space != 0;
        }
        return t;
    }();
    unsigned previous = 0;
    bool look = false;
    for (char c : text) {
        const unsigned k = kClass[static_cast<unsigned char>(c)];
        if (k == 4) {
            previous |= 4;
            continue;
        }
        look |= kNeedsLook[previous][k];
        previous = k;
    }
    if (!look) return true;

    // One pass over the text as the engine reads it (spaces dropped, letters in upper case),
    // taking each run of capitals whole: only its first and last letters have neighbours that
    // are not its own letters.
    char last = 0;      // the last character that is not a space
    bool space = false; // a space since `last`
    char before = 0;    // the character before the current run of capitals
    std::string run;    // short runs stay in the string's own storage
    for (char raw : text) {
        if (raw == ' ') {
            space = last != 0;
            continue;
        }
        const char c = AsciiUpper(raw);
        // A number broken by spaces: the engine skips them and reads one number.
        if (space && IsNumberCharacter(c) && IsNumberCharacter(last)) return false;
        space = false;
        if (IsAsciiCapital(c)) {
            if (run.empty()) before = last;
            run += c;
        } else if (!run.empty()) {
            if (!RunPasses(run, before, c, variables)) return false;
            run.clear();
        }
        last = c;
    }
    return run.empty() || RunPasses(run, before, 0, variables);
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

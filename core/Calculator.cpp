#include "core/Calculator.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/PlotTypes.h"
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

// The entry of a constant (PI, E), whose replacement is a number text.
constexpr bool IsConstantEntry(std::size_t entry) {
    return FunctionNames[entry].replacement[0] >= '0' && FunctionNames[entry].replacement[0] <= '9';
}

constexpr bool NoNameContainsAnEarlierOne() {
    for (std::size_t i = 0; i < std::size(FunctionNames); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (FunctionNames[i].name.find(FunctionNames[j].name) != std::string_view::npos)
                return false;
    return true;
}
static_assert(NoNameContainsAnEarlierOne());

// Marks in `constant` the letters of `run` (capitals only) that the engine reads as PI or E: the
// names are found entry by entry in table order, each found name splitting the run into pieces
// searched with the later entries.
void MarkConstants(std::string_view run, std::size_t offset, std::size_t entry,
                   std::vector<bool>& constant) {
    for (; entry < std::size(FunctionNames); ++entry) {
        const std::string_view name = FunctionNames[entry].name;
        std::size_t pos = run.find(name);
        if (pos == std::string_view::npos) continue;
        const bool isConstant = IsConstantEntry(entry);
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

// The table entry whose name `run` is, if it is one. Names have at most four letters, so each
// is compared as one number.
constexpr std::uint32_t PackName(std::string_view s) {
    std::uint32_t key = 0;
    for (char c : s)
        key = key << 8 | static_cast<unsigned char>(c);
    return key;
}

std::optional<std::size_t> WholeName(std::string_view run) {
    static constexpr auto kKeys = [] {
        std::array<std::uint32_t, std::size(FunctionNames)> keys{};
        for (std::size_t i = 0; i < keys.size(); ++i)
            keys[i] = PackName(FunctionNames[i].name);
        return keys;
    }();
    static_assert(std::all_of(std::begin(FunctionNames), std::end(FunctionNames),
                              [](const FunctionName& f) { return f.name.size() <= 4; }));
    if (run.size() > 4) return std::nullopt;
    const std::uint32_t key = PackName(run);
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        if (kKeys[i] == key) return i;
    return std::nullopt;
}

// False when a letter of a run of capitals (between the characters `before` and `after`, 0 at
// an end of the text) becomes a number text next to a digit or point outside the run: a free X
// or parameter letter when `variables`, else a constant the engine finds in the run. Letters
// inside the run have only its own letters beside them.
bool RunPasses(std::string_view run, char before, char after, bool variables) {
    bool first = false, last = false; // whether the run's first and last letters become numbers
    if (variables && run.size() == 1 && IsVariable(run[0])) {
        first = last = true;
    } else if (const auto entry = WholeName(run)) {
        // The usual case: a run that is one name is found as that name, as no name contains
        // one that comes before it in the table.
        first = last = IsConstantEntry(*entry);
    } else {
        std::vector<bool> constant(run.size(), false);
        MarkConstants(run, 0, 0, constant);
        first = constant.front();
        last = constant.back();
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
        if (IsCapital(c)) {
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

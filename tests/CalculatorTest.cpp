#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/Languages.h"
#include "core/PlotTypes.h"
#include "core/calculator/Calculator.h"
#include "core/sampling/Substitution.h"
#include "engine/Unit2.h"

namespace {

using Status = CalculatorOutcome::Status;

TEST(AdjacencyCheck, RejectsJuxtaposition) {
    const struct {
        const char* text;
        bool passes;
    } cases[] = {
        {"2(3+4)", false}, {"(1)(2)", false}, {"(2)3", false}, {"XX", false},
        {"2*(3+4)", true}, {"xx", true},      {"X*X", true},   {"SIN(1)", true},
        {") (", true},     {"", true},        {"(", true},     {"(1)+2", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PassesAdjacencyCheck(c.text), c.passes) << c.text;
}

// A name's number text next to a digit or point would be read as another number ("2PI" as
// 23.14, "1E5" as 12.72, "2 3" as 23): refused, where a product or an error was meant.
TEST(JoinCheck, RefusesNumbersJoinedByReplacement) {
    const struct {
        const char* text;
        bool variables; // the plot page
        bool passes;
    } cases[] = {
        // Constants, as the engine finds them.
        {"2PI", false, false},
        {"PI2", false, false},
        {"1E5", false, false},
        {"1e5", false, false},
        {"2.5E", false, false},
        {"E.5", false, false},
        {"2 PI", false, false},
        {"2*PI", false, true},
        {"EXP(1)", false, true},
        {"EXPE", false, true},
        {"2EXP(1)", false, true},
        {"S I N ( 0 )", false, true},
        {"PIE", false, true}, // two constants: a number format error, as before
        // Numbers broken only by spaces.
        {"2 3", false, false},
        {"1. 5", false, false},
        {"1 .5", false, false},
        {"2 + 3", false, true},
        {" 25 ", false, true},
        // Free X and parameters on the plot page; the calculator page has none.
        {"2X", true, false},
        {"X2", true, false},
        {"2 X", true, false},
        {"2A", true, false},
        {"A1", true, false},
        {"x.5", true, false},
        {"2E", true, false},
        {"2X", false, true},
        {"2*X", true, true},
        {"EXP(X)", true, true},
        {"SIN(X)", true, true},
        {"AX", true, true},
        {"2PI", true, false},
        {"A*PI", true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PassesJoinCheck(c.text, c.variables), c.passes)
            << c.text << (c.variables ? " (plot)" : "");
    for (const char* text : {"2PI", "PI2", "1E5", "2 3"}) {
        const CalculatorOutcome out = Calculate(text, 2);
        EXPECT_EQ(out.status, Status::Rejected) << text;
        EXPECT_EQ(out.message, Message::InvalidValue) << text;
    }
}

// The join check as defined, step by step: the text as the engine reads it, every letter that
// becomes a number text marked (free variables; constants found name by name in table order,
// each found name splitting its run into pieces searched with the later names), then every
// marked letter's neighbours looked at.
void MarkConstantsByDefinition(std::string_view run, std::size_t offset, std::size_t entry,
                               std::vector<bool>& number) {
    for (; entry < std::size(FunctionNames); ++entry) {
        const std::string_view name = FunctionNames[entry].name;
        std::size_t pos = run.find(name);
        if (pos == std::string_view::npos) continue;
        const bool constant = FunctionNames[entry].replacement[0] >= '0' &&
                              FunctionNames[entry].replacement[0] <= '9';
        std::size_t start = 0;
        for (; pos != std::string_view::npos; pos = run.find(name, start)) {
            MarkConstantsByDefinition(run.substr(start, pos - start), offset + start, entry + 1,
                                      number);
            for (std::size_t k = 0; constant && k < name.size(); ++k)
                number[offset + pos + k] = true;
            start = pos + name.size();
        }
        MarkConstantsByDefinition(run.substr(start), offset + start, entry + 1, number);
        return;
    }
}

bool JoinCheckByDefinition(std::string_view text, bool variables) {
    auto isNumber = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
    auto isCapital = [](char c) { return c >= 'A' && c <= 'Z'; };
    char last = 0;
    bool space = false;
    for (char c : text) {
        if (c == ' ') {
            space = last != 0;
            continue;
        }
        if (space && isNumber(c) && isNumber(last)) return false;
        last = c;
        space = false;
    }
    std::string s;
    for (char c : text)
        if (c != ' ') s += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    std::vector<bool> number(s.size(), false);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool variable =
            s[i] == 'X' || std::string_view(kParameterLetters, kParameterCount).find(s[i]) !=
                               std::string_view::npos;
        if (variables && variable && IsFreeLetterAt(s, i)) number[i] = true;
    }
    for (std::size_t i = 0; i < s.size();) {
        std::size_t end = i;
        while (end < s.size() && isCapital(s[end]) && !number[end])
            ++end;
        if (end == i) {
            ++i;
            continue;
        }
        MarkConstantsByDefinition(std::string_view(s).substr(i, end - i), i, 0, number);
        i = end;
    }
    for (std::size_t i = 0; i < s.size(); ++i)
        if (number[i] &&
            ((i > 0 && isNumber(s[i - 1])) || (i + 1 < s.size() && isNumber(s[i + 1]))))
            return false;
    return true;
}

// Every text of up to four characters from the ones that matter (digits, points, spaces, the
// letters of PI, E, EXP, SIN, ASIN, ATG, TG and INT in both cases, a parameter letter, X, an
// operator and brackets), and longer random ones, against the definition.
TEST(JoinCheck, AgreesWithTheDefinition) {
    constexpr std::string_view kAlphabet = "2. PIEXSNTGAe(*";
    std::string text;
    long compared = 0;
    auto compare = [&](const std::string& t) {
        for (bool variables : {false, true}) {
            ASSERT_EQ(PassesJoinCheck(t, variables), JoinCheckByDefinition(t, variables))
                << '\'' << t << '\'' << (variables ? " (plot)" : "");
            ++compared;
        }
    };
    std::vector<std::size_t> at;
    for (std::size_t length = 0; length <= 4; ++length) {
        at.assign(length, 0);
        while (true) {
            text.clear();
            for (std::size_t i : at)
                text += kAlphabet[i];
            compare(text);
            std::size_t i = 0;
            while (i < length && ++at[i] == kAlphabet.size())
                at[i++] = 0;
            if (i == length) break;
        }
    }
    std::mt19937 random(5);
    for (int n = 0; n < 150000; ++n) {
        text.clear();
        for (int i = int(5 + (n % 2 ? random() % 4 : random() % 26)); i > 0; --i)
            text += kAlphabet[random() % kAlphabet.size()];
        compare(text);
    }
    EXPECT_GT(compared, 400000);
}

TEST(Calculate, ResultsAtPrecision) {
    const struct {
        const char* text;
        int precision;
        const char* result;
    } cases[] = {
        {"1/3", 2, "0.33"},         {"2*3", 2, "6"},
        {"0.5+0.25", 2, "0.75"},    {"-0.001", 2, "0"},
        {"100", 0, "100"},          {"2.4", 0, "2"},
        {"1/8", 4, "0.125"},        {"1/3", 20, "0.33333333333333333"},
        {"10^40", 2, " 1.0E+0040"}, {"-7/2", 0, "-4"},
        {"2 + 2", 2, "4"},
    };
    for (const auto& c : cases) {
        const CalculatorOutcome out = Calculate(c.text, c.precision);
        EXPECT_EQ(out.status, Status::Done) << c.text;
        EXPECT_EQ(out.result, c.result) << c.text << " at " << c.precision;
    }
}

TEST(Calculate, FailuresCarryTheirMessage) {
    const struct {
        const char* text;
        Status status;
        Message message;
        int code;
    } cases[] = {
        // Refused before evaluation.
        {"2(3+4)", Status::Rejected, Message::InvalidValue, 0},
        {"(1+2", Status::Failed, Message::Brackets, 3},
        {"1.2.3", Status::Failed, Message::NumberFormat, 4},
        {"2,5", Status::Failed, Message::MissingOperator, 2},
        // Codes that would otherwise show 0 as if it were a result.
        {"5/0", Status::Failed, Message::DivisionByZero, -2},
        {"SQRT(-1)", Status::Failed, Message::InvalidValue, 1},
        {"EXP(12000)", Status::Failed, Message::InvalidValue, -1},
    };
    for (const auto& c : cases) {
        EngineError = 0;
        const CalculatorOutcome out = Calculate(c.text, 2);
        EXPECT_EQ(out.status, c.status) << c.text;
        ASSERT_TRUE(out.message.has_value()) << c.text;
        EXPECT_EQ(*out.message, c.message) << c.text;
        EXPECT_TRUE(out.result.empty()) << c.text;
        EXPECT_EQ(EngineError, c.code) << c.text;
    }
}

TEST(Calculate, OverflowPassesThrough) {
    EXPECT_THROW(Calculate("10^4000*10^4000", 2), ArithmeticOverflow);
}

TEST(EngineErrorMessage, OnlyCodesTwoToFourAreShown) {
    EXPECT_EQ(EngineErrorMessage(2), Message::MissingOperator);
    EXPECT_EQ(EngineErrorMessage(3), Message::Brackets);
    EXPECT_EQ(EngineErrorMessage(4), Message::NumberFormat);
    for (int code : {0, 1, -1, -2, 5})
        EXPECT_FALSE(EngineErrorMessage(code)) << code;
}

TEST(Messages, ThreeLanguages) {
    EXPECT_EQ(MessageText(Language::English, Message::Brackets), "Error: scarcity brackets");
    EXPECT_EQ(MessageText(Language::Russian, Message::Brackets), "Ошибка: не хватает скобок");
    EXPECT_EQ(MessageText(Language::Ukrainian, Message::MissingOperator),
              "Помилка: пропущено символ мат. операції");
    EXPECT_EQ(MessageText(Language::Russian, Message::InvalidValue),
              "Недопустимое значение или синтаксическая ошибка");
    EXPECT_EQ(MessageText(Language::English, Message::DivisionByZero), "Error: division by zero");
}

} // namespace

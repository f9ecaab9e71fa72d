#include <string>

#include <gtest/gtest.h>

#include "core/Calculator.h"
#include "core/Languages.h"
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

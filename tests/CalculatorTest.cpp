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

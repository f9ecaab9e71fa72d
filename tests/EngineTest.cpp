#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/Unit2.h"

namespace {

struct ValueCase {
    const char* text;
    long double expected;
};

struct CodeCase {
    const char* text;
    int code;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << '\'' << c.text << '\'';
}
void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << '\'' << c.text << '\'';
}

// The expected values call the C library at run time, as the engine does: the compiler folds
// constant calls with a correctly rounded library of its own, which may differ in the last bit.
long double AtRunTime(long double (*f)(long double), long double x) {
    volatile long double v = x;
    return f(v);
}
long double Sin(long double x) {
    return AtRunTime(sinl, x);
}
long double Cos(long double x) {
    return AtRunTime(cosl, x);
}
long double Exp(long double x) {
    return AtRunTime(expl, x);
}
long double Ln(long double x) {
    return AtRunTime(logl, x);
}
long double Atan(long double x) {
    return AtRunTime(atanl, x);
}
long double Sqrt(long double x) {
    return AtRunTime(sqrtl, x);
}
long double Pow(long double b, long double x) {
    return Exp(x * Ln(b));
}

constexpr long double kHalfPiShort = 1.5707963268L;
constexpr long double kPiShort = 3.1415926536L;
constexpr long double kE = 2.718281828L;

// --- Values that must come out exactly as the same computation written in C++ ----------------

class ExactValue : public testing::TestWithParam<ValueCase> {};

TEST_P(ExactValue, Evaluates) {
    const ValueCase& c = GetParam();
    EngineError = 99;
    const long double v = EvaluateExpression(c.text);
    EXPECT_EQ(EngineError, 0);
    EXPECT_EQ(v, c.expected) << std::hexfloat << v << " vs " << c.expected;
}

INSTANTIATE_TEST_SUITE_P(
    Basics, ExactValue,
    testing::Values(ValueCase{"5", 5}, ValueCase{"(((((5)))))", 5}, ValueCase{".5", 0.5L},
                    ValueCase{"5.", 5}, ValueCase{".", 0},
                    // Precedence and associativity come from the order of the passes.
                    ValueCase{"1+2*3", 7}, ValueCase{"2/3*3", 2.0L / 3.0L * 3.0L},
                    ValueCase{"8/2/2", 2}, ValueCase{"2-3-4", -5}, ValueCase{"10/4", 2.5L},
                    ValueCase{"(1+2)*(3+4)", 21},
                    ValueCase{"(2+3)*SIN(PI/2)", 5.0L * Sin(kPiShort / 2)},
                    // Signs: folded before powers, merged in pairs after functions.
                    ValueCase{"2+-3", -1}, ValueCase{"2-+3", -1}, ValueCase{"2--3", 5},
                    ValueCase{"2++3", 5}, ValueCase{"2*-3", -6}, ValueCase{"-(2+3)", -5},
                    ValueCase{"+5", 5}, ValueCase{"++5", 5}, ValueCase{"--5", 5},
                    ValueCase{"---5", -5}, ValueCase{"2---3", -1}, ValueCase{"2-+-3", 5},
                    ValueCase{"-SIN(1)", -Sin(1.0L)}, ValueCase{"2*-SIN(1)", 2 * -Sin(1.0L)},
                    ValueCase{"1 - - + - 1", 0},
                    // 26 numbers, the original table's limit.
                    ValueCase{"1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1", 26}));

INSTANTIATE_TEST_SUITE_P(Powers, ExactValue,
                         testing::Values(ValueCase{"2^3^2", Pow(Pow(2, 3), 2)},
                                         ValueCase{"-2^2", Pow(2.0L, 2)}, ValueCase{"0^0", 1},
                                         ValueCase{"0^-1", 0}, ValueCase{"0^5", 0},
                                         ValueCase{"(-8)^3", -Pow(8.0L, 3)},
                                         ValueCase{"(-2)^2.0000001", Pow(2.0L, 2.0000001L)},
                                         ValueCase{"2^-2", Pow(2.0L, -2)},
                                         ValueCase{"4^0.5", Pow(4.0L, 0.5L)},
                                         ValueCase{"1^100000", 1}));

INSTANTIATE_TEST_SUITE_P(
    Functions, ExactValue,
    testing::Values(
        ValueCase{"sin(pi/2)", Sin(kPiShort / 2)}, ValueCase{"COS(PI)", Cos(kPiShort)},
        ValueCase{"SIN1+2", Sin(1.0L) + 2}, ValueCase{"SIN2^2", Sin(Pow(2.0L, 2))},
        ValueCase{"SIN(1)^2", Sin(1.0L)}, ValueCase{"SIN-1", Sin(-1.0L)}, ValueCase{"SQRT4", 2},
        ValueCase{"ABS-3*2", 6}, ValueCase{"SQR(3)", 9}, ValueCase{"ASIN(1)", kHalfPiShort},
        ValueCase{"ASIN(-1)", -kHalfPiShort}, ValueCase{"ACOS(-1)", kPiShort},
        ValueCase{"ACOS(1)", 0}, ValueCase{"ASIN(0.5)", Atan(0.5L / Sqrt(1 - 0.25L))},
        ValueCase{"ACOS(0.5)", kHalfPiShort - Atan(0.5L / Sqrt(1 - 0.25L))},
        ValueCase{"ATG(1)", Atan(1.0L)},
        ValueCase{"ACTG(1)", 1.57079632679489661923132169163975144L - Atan(1.0L)},
        ValueCase{"TG(1)", Sin(1.0L) / Cos(1.0L)}, ValueCase{"CTG(1)", Cos(1.0L) / Sin(1.0L)},
        ValueCase{"LN(2)", Ln(2.0L)}, ValueCase{"EXP(1)", Exp(1.0L)}, ValueCase{"INT(2.7)", 2},
        ValueCase{"INT(-2.5)", -3}, ValueCase{"INT(-2)", -3}, ValueCase{"INT(0)", 0},
        ValueCase{"FRAC(2.5)", 0.5L}, ValueCase{"FRAC(-2.5)", 0.5L}, ValueCase{"FRAC(-2)", 1},
        ValueCase{"EXP(-20000)", 0},
        // Beyond 2^63 sine and cosine are 0.
        ValueCase{"SIN(10000000000000000000)", 0}, ValueCase{"COS(10000000000000000000)", 0}));

// Names are replaced as plain text, entry by entry in table order. (Where that would join a
// number to a digit, "2PI", "1E5", the pages refuse the text first: tests/CalculatorTest.cpp.)
INSTANTIATE_TEST_SUITE_P(
    Names, ExactValue,
    testing::Values(ValueCase{"E", kE}, ValueCase{"PI", kPiShort}, ValueCase{"pi", kPiShort},
                    ValueCase{"EXPE", Exp(kE)}, ValueCase{"S I N ( 0 )", 0},
                    ValueCase{"ACTG0", 1.57079632679489661923132169163975144L}));

// --- Approximate documented values --------------------------------------------------------

TEST(EngineValues, DocumentedApproximations) {
    struct Case {
        const char* text;
        long double value;
        long double tolerance;
    } cases[] = {
        {"LG(100)", 2, 1e-18L},
        {"LG(0.001)", -3, 1e-18L},
        {"(SIN(1))^2", 0.7080734182735712L, 1e-15L},
        {"2^(SIN(1))", 1.7919, 1e-4L},
        {"EXPE", 15.1542622345L, 1e-9L},
        {"(-2)^2.0000001", 4.0000003, 1e-7L},
        {"ATG(1)-ACTG(1)", 0, 1e-18L},
    };
    for (const Case& c : cases) {
        const long double v = EvaluateExpression(c.text);
        EXPECT_EQ(EngineError, 0) << c.text;
        EXPECT_NEAR(double(v), double(c.value), double(c.tolerance)) << c.text;
    }
}

// --- Codes ---------------------------------------------------------------------------------

class Code : public testing::TestWithParam<CodeCase> {};

TEST_P(Code, IsReportedWithZero) {
    const CodeCase& c = GetParam();
    const long double v = EvaluateExpression(c.text);
    EXPECT_EQ(EngineError, c.code);
    EXPECT_EQ(v, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Preparation, Code,
    testing::Values(
        // Brackets: unequal counts, and (decided) equal counts in the wrong order.
        CodeCase{"((1)", 3}, CodeCase{"1)", 3}, CodeCase{"2)3(4", 3}, CodeCase{"2)+(3", 3},
        CodeCase{"1)*(2", 3}, CodeCase{")(", 3},
        // Characters outside the set, leftover capitals, blanks other than space.
        CodeCase{"2,5", 2}, CodeCase{"X", 2}, CodeCase{"SINX", 2}, CodeCase{"1\t+1", 2},
        CodeCase{"\xD0\x90", 2}, CodeCase{"1+\x80", 2},
        // Empty, nothing but signs, juxtaposition.
        CodeCase{"", 2}, CodeCase{"   ", 2}, CodeCase{"()", 2}, CodeCase{"1+()", 2},
        CodeCase{"+", 2}, CodeCase{"(+)", 2}, CodeCase{"2(3)", 2}, CodeCase{"(2)(3)", 2},
        CodeCase{"2SIN(1)", 2},
        // Numbers with more than one point.
        CodeCase{"1.2.3", 4}, CodeCase{"..5", 4}, CodeCase{"E.5", 4},
        // The first fault in step order wins.
        CodeCase{"(1.2.3,", 3}, CodeCase{"1.2.3,", 2}, CodeCase{"1.2.3 4(5)", 4}));

TEST(EngineCodes, NulByteIsAnInvalidCharacter) {
    EXPECT_EQ(EvaluateExpression(std::string_view("1\0", 2)), 0);
    EXPECT_EQ(EngineError, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, Code,
    testing::Values(CodeCase{"2*+3", 1}, CodeCase{"2^+3", 1}, CodeCase{"2^SIN(1)", 1},
                    CodeCase{"SIN+1", 1}, CodeCase{"SIN COS 1", 1},
                    // TG (entry 9) is replaced before SQRT (14): "SQRTG" is SQR TG, two
                    // functions side by side, not SQRT and a leftover G (code 2).
                    CodeCase{"SQRTG(1)", 1}, CodeCase{"1+", 1}, CodeCase{"*1", 1},
                    CodeCase{"(-)", 1}, CodeCase{"^2", 1},
                    // Domains.
                    CodeCase{"LN(0)", 1}, CodeCase{"LG(0)", 1}, CodeCase{"SQRT(-1)", 1},
                    CodeCase{"ACOS(2)", 1}, CodeCase{"ASIN(-1.5)", 1}, CodeCase{"TG(PI/2)", 1},
                    CodeCase{"CTG(0)", 1}, CodeCase{"TG(10000000000000000000)", 1},
                    // A domain failure does not stop the group; a later code replaces it.
                    CodeCase{"LN(0)/0", -2}, CodeCase{"LN(0)+1", 1},
                    // Powers and functions out of range.
                    CodeCase{"(-2)^1.9999999", -1}, CodeCase{"(-8)^(1/3)", -1},
                    CodeCase{"-2^0.5", -1}, CodeCase{"EXP(12000)", -1},
                    CodeCase{"SQR(10^3000)", -1}, CodeCase{"10^5000", -1},
                    CodeCase{"(-2)^10000000000000000000", -1},
                    // Division by (nearly) zero.
                    CodeCase{"5/0", -2}, CodeCase{"1/0.00009", -2}));

TEST(EngineValues, SmallestDivisorIsAccepted) {
    EXPECT_EQ(EvaluateExpression("1/0.0001"), 1 / 0.0001L);
    EXPECT_EQ(EngineError, 0);
}

// --- Overflow travels as an exception -------------------------------------------------------

TEST(EngineOverflow, ThrowsThenNextCallWorks) {
    const std::string longNumber(5000, '7');
    for (const std::string& text :
         {longNumber, std::string("10^4000*10^4000"), std::string("10^4000*10^932*12"),
          std::string("-(10^4932)*-12")}) {
        try {
            EvaluateExpression(text);
            ADD_FAILURE() << "no exception for " << text.substr(0, 30);
        } catch (const ArithmeticOverflow& e) {
            EXPECT_STREQ(e.what(), "Floating point overflow");
        }
        EXPECT_EQ(EvaluateExpression("1+1"), 2);
        EXPECT_EQ(EngineError, 0);
    }
}

TEST(EngineOverflow, FirstNumberFaultFromTheLeftWins) {
    const std::string longNumber(5000, '7');
    EXPECT_EQ(EvaluateExpression("1.2.3+" + longNumber), 0);
    EXPECT_EQ(EngineError, 4);
    EXPECT_THROW(EvaluateExpression(longNumber + "+1.2.3"), ArithmeticOverflow);
    // Bracket and character faults come before any number is converted.
    EXPECT_EQ(EvaluateExpression("(" + longNumber), 0);
    EXPECT_EQ(EngineError, 3);
    EXPECT_EQ(EvaluateExpression(longNumber + ","), 0);
    EXPECT_EQ(EngineError, 2);
}

TEST(EngineOverflow, LeadingZerosAfterThePointAreNotAnOverflow) {
    // 4,999 zeros then 5: the value (5e-5000) is below the extended range and becomes 0.
    EXPECT_EQ(EvaluateExpression("0." + std::string(4999, '0') + "5"), 0);
    EXPECT_EQ(EngineError, 0);
    // 4,000 zeros then 25: still inside the range.
    const long double v = EvaluateExpression("0." + std::string(4000, '0') + "25");
    EXPECT_EQ(EngineError, 0);
    EXPECT_NEAR(double(log10l(v)), -4000 - 1 + log10(2.5), 1e-9);
}

// --- No state carries over ------------------------------------------------------------------

TEST(EngineState, SameTextSameResultWhateverCameBefore) {
    const char* texts[] = {"1/3", "5/0", "LN(0)", "(1", "2(3)", "1.2.3", "SIN(1)*7", "X"};
    for (const char* first : texts) {
        for (const char* second : texts) {
            const long double a = EvaluateExpression(second);
            const int codeA = EngineError;
            EvaluateExpression(first);
            const long double b = EvaluateExpression(second);
            EXPECT_EQ(codeA, EngineError) << first << " then " << second;
            EXPECT_EQ(a, b) << first << " then " << second;
        }
    }
}

// --- Beyond 26 numbers, and long texts ------------------------------------------------------

std::string Sum(int numbers) {
    std::string s = "1";
    for (int i = 1; i < numbers; ++i)
        s += "+1";
    return s;
}

TEST(EngineLimits, UpTo154NumbersWorkThenCode2) {
    EXPECT_EQ(EvaluateExpression(Sum(27)), 27);
    EXPECT_EQ(EvaluateExpression(Sum(154)), 154);
    EXPECT_EQ(EngineError, 0);
    EXPECT_EQ(EvaluateExpression(Sum(155)), 0);
    EXPECT_EQ(EngineError, 2);
    // A bad character after the 155th number is still the step-6 fault.
    EXPECT_EQ(EvaluateExpression(Sum(200) + ","), 0);
    EXPECT_EQ(EngineError, 2);
    // Mixed operators across the whole table, with groups writing into high tokens.
    std::string mixed = "0";
    long double expected = 0;
    for (int i = 1; i < 90; ++i) { // 150 numbers
        mixed += (i % 3 == 0) ? "-(" + std::to_string(i) + ")" : "+" + std::to_string(i) + "/2";
        expected = (i % 3 == 0) ? expected - i : expected + i / 2.0L;
    }
    EXPECT_EQ(EvaluateExpression(mixed), expected);
    EXPECT_EQ(EngineError, 0);
}

TEST(EngineLimits, HugeTextsEvaluate) {
    const int n = 100000;
    EXPECT_EQ(EvaluateExpression(std::string(n, '(') + "5" + std::string(n, ')')), 5);
    EXPECT_EQ(EngineError, 0);
    EXPECT_EQ(EvaluateExpression(std::string(1000001, '-') + "5"), -5);
    EXPECT_EQ(EvaluateExpression(std::string(1000000, '-') + "5"), 5);
    EXPECT_EQ(EvaluateExpression("2" + std::string(1000000, '-') + "5"), 7);
    EXPECT_EQ(EvaluateExpression("1" + std::string(1000000, ' ') + "2"), 12);
    std::string nested;
    for (int i = 0; i < n; ++i)
        nested += "ABS(";
    nested += "-3" + std::string(n, ')');
    EXPECT_EQ(EvaluateExpression(nested), 3);
    EXPECT_EQ(EngineError, 0);
    EXPECT_EQ(EvaluateExpression(std::string(1000000, 'Q')), 0);
    EXPECT_EQ(EngineError, 2);
    std::string funcs;
    for (int i = 0; i < n; ++i)
        funcs += "SIN";
    EXPECT_EQ(EvaluateExpression(funcs + "1"), 0);
    EXPECT_EQ(EngineError, 1);
}

} // namespace

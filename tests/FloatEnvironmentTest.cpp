// The engine's results must not depend on the floating-point settings a library left behind, and
// the caller must get its own settings back.
#include <cfenv>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include "engine/NumberText.h"
#include "engine/Unit2.h"

namespace {

// x87 precision-control field values.
constexpr std::uint16_t k24Bit = 0x000;
constexpr std::uint16_t k53Bit = 0x200;
constexpr std::uint16_t k64Bit = 0x300;
constexpr std::uint32_t kFlushToZero = 0x8040; // MXCSR flush-to-zero and denormals-are-zero
constexpr int kTraps = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;

struct Environment {
    const char* name;
    int rounding;
    std::uint16_t precision;
    int trapped;         // exceptions unmasked
    std::uint32_t csrOn; // extra MXCSR bits
};

void PrintTo(const Environment& e, std::ostream* os) {
    *os << e.name;
}

struct Registers {
    std::uint16_t x87;
    std::uint32_t csr; // control fields only: the status flags may change
    bool operator==(const Registers&) const = default;
};

Registers Read() {
    std::uint16_t x87;
    asm volatile("fnstcw %0" : "=m"(x87)::"memory");
    return {x87, _mm_getcsr() & 0xFFC0u};
}

void Reset() {
    std::fesetenv(FE_DFL_ENV);
}

// From the defaults with no flag raised, so that unmasking cannot trap at once.
void Apply(const Environment& e) {
    Reset();
    std::fesetround(e.rounding);
    std::uint16_t x87;
    asm volatile("fnstcw %0" : "=m"(x87)::"memory");
    x87 = std::uint16_t((x87 & ~0x300) | e.precision);
    asm volatile("fldcw %0" ::"m"(x87) : "memory");
    if (e.trapped != 0) feenableexcept(e.trapped);
    _mm_setcsr(_mm_getcsr() | e.csrOn);
}

// What one call gives, in a form compared exactly.
struct Outcome {
    std::string bits; // the value's ten bytes, or the formatted text
    int code = 0;
    bool overflow = false;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "code " << o.code << (o.overflow ? " overflow " : " ") << testing::PrintToString(o.bits);
}

std::string Bits(long double v) {
    return std::string(reinterpret_cast<const char*>(&v), 10);
}

const char* const kExpressions[] = {
    "1/3",
    "2/3*3",
    "0.1+0.2",
    "SIN(1)",
    "COS(2)",
    "TG(1)",
    "CTG(0.5)",
    "LN(2)",
    "LG(7)",
    "EXP(1)",
    "2^0.5",
    "(-8)^3",
    "ASIN(0.3)",
    "ACTG(2)",
    "SQRT(2)",
    "PI*E",
    "FRAC(-2.7)",
    "INT(-2.5)",
    "7/3-1/3*7",
    "1E5",
    "123456789012345678901234567",
    "0.000000000000000000001234567",
    "EXP(12000)",
    "LN(0)",
    "5/0",
    "SQRT(-1)",
    "10^5000",
    "10^4000*10^4000",
    "-(10^4932)*-12",
};

struct FormatCall {
    long double value;
    int width;
    int digits;
};

const FormatCall kFormats[] = {
    {1.0L / 3, 0, 20},     {2.0L / 3, 0, 2}, {1.005L, 0, 2},      {-1.25L, 20, 10},
    {123.456L, 20, 10},    {1e40L, 0, 2},    {9.99999e40L, 0, 2}, {LDBL_MAX, 26, 0},
    {LDBL_TRUE_MIN, 0, 1}, {1e-30L, 0, 3},   {1e35L, 0, 0},
};

const char* const kParsed[] = {"0.1",   "0.3333333333333333333333", "2.5e10",
                               "-0.7",  "123456789.123456789123",   "1e-4950",
                               "1e5000"};

// Everything above, evaluated in whatever environment is in force. `restored` turns false if
// any call leaves the control registers other than it found them.
std::vector<Outcome> RunAll(bool& restored) {
    std::vector<Outcome> out;
    const Registers before = Read();
    auto check = [&] { restored = restored && Read() == before; };
    for (const char* text : kExpressions) {
        Outcome o;
        try {
            o.bits = Bits(EvaluateExpression(text));
            o.code = EngineError;
        } catch (const ArithmeticOverflow&) {
            o.overflow = true;
        }
        check();
        out.push_back(o);
    }
    for (const FormatCall& f : kFormats) {
        out.push_back({FormatFixed(f.value, f.width, f.digits)});
        check();
    }
    for (const char* text : kParsed) {
        out.push_back({Bits(ParseNumberText(text))});
        check();
    }
    return out;
}

// Which call of RunAll the i-th outcome came from.
std::string Describe(std::size_t i) {
    if (i < std::size(kExpressions)) return kExpressions[i];
    i -= std::size(kExpressions);
    if (i < std::size(kFormats))
        return "FormatFixed #" + std::to_string(i) + " W=" + std::to_string(kFormats[i].width) +
               " D=" + std::to_string(kFormats[i].digits);
    return std::string("ParseNumberText ") + kParsed[i - std::size(kFormats)];
}

class FloatEnvironment : public testing::TestWithParam<Environment> {};

TEST_P(FloatEnvironment, ResultsAsUnderDefaultsAndCallerSettingsRestored) {
    const Environment& e = GetParam();
    Reset();
    bool restoredUnderDefaults = true;
    const std::vector<Outcome> expected = RunAll(restoredUnderDefaults);
    const Registers defaults = Read();

    Apply(e);
    const Registers applied = Read();
    bool restored = true;
    const std::vector<Outcome> got = RunAll(restored);
    const int pendingTraps = std::fetestexcept(e.trapped);
    const int trapped = fegetexcept();
    Reset();

    ASSERT_NE(applied, defaults) << "the environment did not take effect";
    EXPECT_TRUE(restoredUnderDefaults);
    EXPECT_TRUE(restored) << "a call changed the caller's control registers";
    EXPECT_EQ(trapped, e.trapped);
    // A flag left raised for an unmasked exception would trap in the caller's next instruction.
    EXPECT_EQ(pendingTraps, 0);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], expected[i]) << Describe(i);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, FloatEnvironment,
    testing::Values(Environment{"Upward", FE_UPWARD, k64Bit, 0, 0},
                    Environment{"Downward", FE_DOWNWARD, k64Bit, 0, 0},
                    Environment{"TowardZero", FE_TOWARDZERO, k64Bit, 0, 0},
                    Environment{"Precision24", FE_TONEAREST, k24Bit, 0, 0},
                    Environment{"Precision53", FE_TONEAREST, k53Bit, 0, 0},
                    Environment{"Precision53Upward", FE_UPWARD, k53Bit, 0, 0},
                    Environment{"Precision24TowardZero", FE_TOWARDZERO, k24Bit, 0, 0},
                    Environment{"Traps", FE_TONEAREST, k64Bit, kTraps, 0},
                    Environment{"TrapsPrecision53Downward", FE_DOWNWARD, k53Bit, kTraps, 0},
                    Environment{"SseFlushToZero", FE_TONEAREST, k64Bit, 0, kFlushToZero}),
    [](const testing::TestParamInfo<Environment>& info) { return std::string(info.param.name); });

} // namespace

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/NumberText.h"

namespace {

struct FormatCase {
    long double value;
    int width;
    int digits;
    const char* text;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << std::hexfloat << double(c.value) << " W=" << c.width << " D=" << c.digits;
}

class Format : public testing::TestWithParam<FormatCase> {};

TEST_P(Format, WritesText) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatFixed(c.value, c.width, c.digits), c.text);
}

constexpr long double Pow2(int e) {
    return e >= 0 ? (1ULL << e) : 1.0L / (1ULL << -e);
}

INSTANTIATE_TEST_SUITE_P(Documented, Format,
                         testing::Values(
                             // 0.1 widened from double keeps its binary tail at the 17th place.
                             FormatCase{0.1, 20, 20, "0.10000000000000001000"},
                             FormatCase{1.0L / 3, 0, 20, "0.33333333333333333000"},
                             FormatCase{0.125L, 0, 2, "0.13"}, FormatCase{-0.125L, 0, 2, "-0.13"},
                             FormatCase{-0.004L, 0, 2, "-0.00"},
                             FormatCase{1e40L, 0, 2, " 1.0E+0040"},
                             FormatCase{-1.25L, 20, 10, "       -1.2500000000"},
                             FormatCase{1.0L / 8, 0, 4, "0.1250"}, FormatCase{100, 0, 0, "100"},
                             FormatCase{2.4L, 0, 0, "2"}, FormatCase{1.0L / 3, 0, 2, "0.33"}));

INSTANTIATE_TEST_SUITE_P(
    Rounding, Format,
    testing::Values(
        // The written digit rounds half up from the next digit only (no double rounding)...
        FormatCase{0.5L, 0, 0, "1"}, FormatCase{2.5L, 0, 0, "3"}, FormatCase{-2.5L, 0, 0, "-3"},
        FormatCase{0.0449L, 0, 2, "0.04"}, FormatCase{9.999L, 0, 2, "10.00"},
        // ...after the reduction to 17 places, which turns 1.00499999999999999996 into 1.005.
        FormatCase{1.005L, 0, 2, "1.01"},
        // The reduction rounds halves to even: 2^-18 * 10^17 ends in .5 exactly.
        FormatCase{Pow2(-18), 0, 20, "0.00000381469726562000"},
        FormatCase{3 * Pow2(-18), 0, 20, "0.00001144409179688000"},
        FormatCase{1152921504606846985.0L, 0, 0, "1152921504606846980"},
        FormatCase{1152921504606846995.0L, 0, 0, "1152921504606847000"},
        FormatCase{0, 0, 2, "0.00"}, FormatCase{-0.0L, 0, 2, "-0.00"},
        FormatCase{1e-30L, 0, 3, "0.000"}, FormatCase{LDBL_TRUE_MIN, 0, 1, "0.0"}));

INSTANTIATE_TEST_SUITE_P(
    SignificantDigits, Format,
    testing::Values(
        // Scaled into 1..20 by a power of ten from the binary exponent: 10..16 keep 19 digits,
        // 16 and more 18.
        FormatCase{12 + 1.0L / 3, 0, 20, "12.33333333333333333000"},
        FormatCase{16 + 1.0L / 3, 0, 20, "16.33333333333333330000"}, FormatCase{15, 0, 3, "15.000"},
        FormatCase{Pow2(63), 0, 0, "9223372036854775810"},
        FormatCase{18446744073709551616.0L, 0, 2, "18446744073709551600.00"},
        FormatCase{1267650600228229401496703205376.0L, 0, 2, "1267650600228229400000000000000.00"},
        FormatCase{123.456L, 20, 10, "      123.4560000000"}));

INSTANTIATE_TEST_SUITE_P(
    ExponentForm, Format,
    testing::Values(FormatCase{-1e40L, 0, 2, "-1.0E+0040"},
                    FormatCase{1e40L, 20, 2, " 1.00000000000E+0040"},
                    FormatCase{1e40L, 40, 2, "               1.00000000000000000E+0040"},
                    FormatCase{9.99999e40L, 0, 2, " 1.0E+0041"},
                    FormatCase{LDBL_MAX, 0, 0, " 1.2E+4932"},
                    FormatCase{-LDBL_MAX, 26, 0, "-1.18973149535723177E+4932"},
                    // The extended value nearest 10^36 lies below it: still fixed form.
                    FormatCase{1e36L, 0, 0, "1000000000000000000000000000000000000"},
                    FormatCase{nextafterl(1e36L, 1e37L), 0, 0, " 1.0E+0036"},
                    FormatCase{1e35L, 0, 0, "100000000000000000000000000000000000"}));

INSTANTIATE_TEST_SUITE_P(
    NotFinite, Format,
    testing::Values(FormatCase{std::numeric_limits<long double>::quiet_NaN(), 0, 2, "Nan"},
                    FormatCase{std::numeric_limits<long double>::infinity(), 6, 2, "  +Inf"},
                    FormatCase{-std::numeric_limits<long double>::infinity(), 0, 2, "-Inf"}));

long double FromBits(std::uint64_t mantissa, unsigned signExponent) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &mantissa, 8);
    bytes[8] = static_cast<unsigned char>(signExponent);
    bytes[9] = static_cast<unsigned char>(signExponent >> 8);
    long double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

TEST(FormatPatterns, InvalidEncodingsAreNan) {
    EXPECT_EQ(FormatFixed(FromBits(0x4000000000000000u, 0x3FFF), 0, 2), "Nan"); // unnormal
    EXPECT_EQ(FormatFixed(FromBits(0, 0x7FFF), 0, 2), "Nan");                   // pseudo-infinity
    EXPECT_EQ(FormatFixed(FromBits(0x4000000000000000u, 0x7FFF), 0, 2), "Nan"); // pseudo-NaN
    // A pseudo-denormal is the smallest normal's value.
    EXPECT_EQ(FormatFixed(FromBits(0x8000000000000000u, 0x8000), 0, 2), "-0.00");
}

TEST(FormatLimits, WidthAndDigitsAreClampedAndTextFitsCapacity) {
    EXPECT_EQ(FormatFixed(1, 500, 0).size(), std::size_t(kMaxFixedWidth));
    const std::string third = FormatFixed(1.0L / 3, 0, 500);
    EXPECT_EQ(third, "0." + std::string(17, '3') + std::string(kMaxFixedDigits - 17, '0'));
    // The longest fixed text: 36 integer digits rounding up to 37, a sign and 64 decimals.
    const std::string longest = FormatFixed(-9.99999999999999999e35L, 0, kMaxFixedDigits);
    EXPECT_LE(longest.size(), kFixedTextCapacity);
    EXPECT_EQ(longest.substr(0, 4), "-999");
}

TEST(FormatLimits, WritesIntoCallerBufferWithoutTerminator) {
    char buffer[kFixedTextCapacity + 1];
    std::memset(buffer, '#', sizeof buffer);
    const std::size_t n = FormatFixed(buffer, 0.5L, 20, 10);
    EXPECT_EQ(std::string(buffer, n), "        0.5000000000");
    EXPECT_EQ(buffer[n], '#');
}

// --- Trimming ------------------------------------------------------------------------------

TEST(TrimNumberText, Table) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"0.33", "0.33"},
        {"6.00", "6"},
        {"0.7500", "0.75"},
        {"-0.00", "0"},
        {"-0", "0"},
        {"100", "100"},
        {"10", "10"},
        {" 1.0E+0040", " 1.0E+0040"},
        {"-1.0E+0040", "-1.0E+0040"},
        {"   0.50000", "   0.5"},
        {"", ""},
        {"-0.10", "-0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrimNumberText(c.in), c.out) << '\'' << c.in << '\'';
}

// --- Parsing edit fields -------------------------------------------------------------------

TEST(ParseNumberText, LongestNumberAtTheStart) {
    const struct {
        const char* text;
        long double value;
    } cases[] = {
        {"1.5x", 1.5L},
        {"-3x", -3},
        {"1.5 ", 1.5L},
        {"0,5", 0},
        {"2e3", 2000},
        {"", 0},
        {"abc", 0},
        {"  +4.25", 4.25L},
        {".5", 0.5L},
        {"5.", 5},
        {"2e", 2},
        {"2e+", 2},
        {"2E-1x", 0.2L},
        {"-.5e-1", -0.05L},
        {"- 5", 0},
        {"0.1", 0.1L},
        {"-", 0},
        {".", 0},
        {"1e-5000", 0},
        {"\t5", 0},
        {"1e5000", LDBL_MAX},
        {"-1e5000", -LDBL_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseNumberText(c.text), c.value) << '\'' << c.text << '\'';
}

} // namespace

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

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

// --- The table of powers of ten against the long division -----------------------------------
//
// From 10^18 on the digits come from a table of powers of ten, with the long division only for a
// fraction too near one half for the table. Every digit must be the division's.

// floor(b * log10 2), independently of the formatter's integer estimate.
int DecimalExponent(int binaryExponent) {
    return int(std::floor(binaryExponent * 0.301029995663981195213738894724493027L));
}

// mantissa * 2^binaryExponent / 2^63: the integer bit set, so exactly this value.
long double FromMantissa(std::uint64_t mantissa, int binaryExponent) {
    return std::ldexp(static_cast<long double>(mantissa), binaryExponent - 63);
}

// Both reductions, and both texts of the value and its negation: in fixed form (below 10^36)
// at every precision 0..20, in exponent form with the fewest and the most digits.
void ExpectSameAsDivision(long double value) {
    EXPECT_EQ(ReducedDigits(value, Reduction::Table), ReducedDigits(value, Reduction::Division))
        << std::hexfloat << value;
    const bool fixed = std::fabs(value) < 1e36L;
    char table[kFixedTextCapacity], division[kFixedTextCapacity];
    for (long double v : {value, -value})
        for (int width : {0, fixed ? 20 : 26})
            for (int digits = fixed ? 0 : 2; digits <= (fixed ? 20 : 2); ++digits) {
                const std::size_t n = FormatFixed(table, v, width, digits, Reduction::Table);
                const std::size_t m = FormatFixed(division, v, width, digits, Reduction::Division);
                EXPECT_EQ(std::string(table, n), std::string(division, m))
                    << std::hexfloat << v << " W=" << width << " D=" << digits;
                EXPECT_EQ(std::string(table, n), FormatFixed(v, width, digits));
            }
}

TEST(FormatReduction, BoundaryValuesMatchTheDivision) {
    std::vector<long double> values = {
        LDBL_MAX, nextafterl(LDBL_MAX, 0), LDBL_MIN, LDBL_TRUE_MIN, 0, 1, 0.5L, 9.5L, 10,
        // Where the division starts: 2^60 is the first magnitude with 18 decimals.
        FromMantissa(~std::uint64_t(0), 59), FromMantissa(std::uint64_t(1) << 63, 60),
        FromMantissa(~std::uint64_t(0), 60),
        // Halves of the last digit kept, and the first values above 2^64.
        1152921504606846985.0L, 1152921504606846995.0L, 18446744073709551615.0L,
        FromMantissa(0x8000000000000005u, 64), FromMantissa(0x800000000000000Fu, 64),
        // The top two binades.
        FromMantissa(~std::uint64_t(0), 16382), FromMantissa(std::uint64_t(1) << 63, 16383)};
    // Powers of ten and their neighbours: the first and last of the range, then a sample.
    for (int e = 17; e <= 4932; e += e < 60 || e > 4900 ? 1 : 37) {
        const long double p = strtold(("1e" + std::to_string(e)).c_str(), nullptr);
        for (long double v : {p, nextafterl(p, 0), nextafterl(p, LDBL_MAX)})
            if (std::isfinite(v)) values.push_back(v);
    }
    // A written digit's half (12.5, 1.25, 1.225, ...) at each exponent-form length, one place
    // of the last written digit and two steps apart either way.
    for (int e : {40, 1000, 4931})
        for (int length = 2; length <= 18; ++length) {
            const std::string text = "1" + std::string(std::size_t(length - 1), '2') + "5e" +
                                     std::to_string(e - length + 1);
            long double v = strtold(text.c_str(), nullptr);
            values.insert(values.end(), {v, nextafterl(v, 0), nextafterl(v, LDBL_MAX),
                                         nextafterl(nextafterl(v, LDBL_MAX), LDBL_MAX)});
        }
    for (long double v : values)
        ExpectSameAsDivision(v);
    // The halves above round to the even neighbour; the digits show it.
    EXPECT_EQ(ReducedDigits(1152921504606846985.0L, Reduction::Table), 115292150460684698u);
    EXPECT_EQ(ReducedDigits(1152921504606846995.0L, Reduction::Table), 115292150460684700u);
    EXPECT_EQ(ReducedDigits(LDBL_MAX, Reduction::Table), 1189731495357231765u);
}

// Values whose scaled value lies d / (2 * 5^k) from a half, for every k up to 27 and d from -300
// to 300: for k = 25..27 from 2^-64 to 2^-50, through the band where the table cannot decide.
// The right digits follow from the construction and need no division to be known.
TEST(FormatReduction, NearHalvesAreSettledExactly) {
    using u128 = unsigned __int128;
    int cases = 0, nearest = 0;
    for (int k = 1; k <= 27; ++k) {
        std::uint64_t five = 1;
        for (int i = 0; i < k; ++i)
            five *= 5;
        const std::int64_t reach = std::min<std::int64_t>(300, std::int64_t(five - 1) / 2);
        for (int b = 60; b < 160; ++b) {
            if (DecimalExponent(b) != k + 17) continue;
            // value = m * 2^(b - 63) = 10^k (n + 1/2) + 2^(k - 1) * d exactly when
            // m * 2^t = (2n + 1) * 5^k + d, t = b - 62 - k.
            const int t = b - 62 - k;
            if (t < 0) continue;
            std::uint64_t inverse = 1; // of 2^t modulo 5^k
            for (int i = 0; i < t; ++i)
                inverse = std::uint64_t(u128(inverse) * ((five + 1) / 2) % five);
            for (std::int64_t d = -reach; d <= reach; ++d) {
                const std::uint64_t residue = std::uint64_t((d % std::int64_t(five) + five) % five);
                const std::uint64_t m0 = std::uint64_t(u128(residue) * inverse % five);
                const std::uint64_t first = std::uint64_t(1) << 63; // m0 < 5^27 < first
                u128 m = m0 + u128((first - m0 + five - 1) / five) * five;
                // Each step of m adds 2^t to the quotient: for t > 0 it stays even for even d
                // (a near whole number, not a near half).
                for (int tries = 0; tries < 4 && m <= ~std::uint64_t(0); ++tries, m += five) {
                    const u128 odd = ((m << t) - u128(d)) / five;
                    ASSERT_TRUE(odd * five + u128(d) == m << t);
                    if (!(odd & 1)) continue;
                    const std::uint64_t n = std::uint64_t(odd / 2);
                    const std::uint64_t expected = d > 0 || (d == 0 && (n & 1)) ? n + 1 : n;
                    const long double value = FromMantissa(std::uint64_t(m), b);
                    EXPECT_EQ(ReducedDigits(value, Reduction::Table), expected)
                        << "k=" << k << " b=" << b << " d=" << d << " m=" << std::uint64_t(m);
                    EXPECT_EQ(ReducedDigits(value, Reduction::Division), expected)
                        << "k=" << k << " b=" << b << " d=" << d << " m=" << std::uint64_t(m);
                    ++cases;
                    // Within 2^-58 of the half: |d| / (2 * 5^k) < 2^-58.
                    nearest += u128(d < 0 ? -d : d) << 58 < u128(five) * 2;
                }
            }
        }
    }
    EXPECT_GT(cases, 50000);
    EXPECT_GT(nearest, 100);
}

// Little-endian 64-bit limbs, for checking a rounding exactly.
using Limbs = std::vector<std::uint64_t>;

// out = a * factor * 2^shift. Raw pointers in the loop keep it quick in unoptimised builds too.
void Times(const Limbs& a, std::uint64_t factor, int shift, Limbs& out) {
    const std::size_t words = std::size_t(shift / 64);
    const int bits = shift % 64;
    out.assign(a.size() + words + 2, 0);
    const std::uint64_t* in = a.data();
    std::uint64_t* o = out.data() + words;
    unsigned __int128 carry = 0;
    std::uint64_t previous = 0; // the product's limb below, for the bits shifted out of it
    for (std::size_t i = 0; i <= a.size(); ++i) {
        if (i < a.size()) carry += static_cast<unsigned __int128>(in[i]) * factor;
        const std::uint64_t limb = std::uint64_t(carry);
        carry >>= 64;
        o[i] = bits == 0 ? limb : limb << bits | previous >> (64 - bits);
        previous = limb;
    }
    o[a.size() + 1] = bits == 0 ? 0 : previous >> (64 - bits);
    std::size_t size = out.size();
    while (size > 0 && out.data()[size - 1] == 0)
        --size;
    out.resize(size);
}

int Compare(const Limbs& a, const Limbs& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const std::uint64_t *x = a.data(), *y = b.data();
    for (std::size_t i = a.size(); i-- > 0;)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return 0;
}

// Millions of random values over every binary exponent the division serves, each result
// checked exactly: n is m * 2^s / 10^k rounded half to even when, with 10^k = 5^k * 2^k,
// (2n - 1) * 5^k <= m * 2^(s + 1 - k) <= (2n + 1) * 5^k, an end reached only with n even.
// A sample is also held to the division itself, which is too slow for all of them.
TEST(FormatReduction, RandomValuesAreRoundedExactly) {
    std::mt19937_64 random(20240611);
    Limbs fivePower{1}, scaled, low, high, one{1};
    int k = 0;
    long checked = 0;
    for (int b = 60; b <= 16383; ++b) {
        const int wanted = DecimalExponent(b) - 17;
        for (; k < wanted; ++k) {
            Times(fivePower, 5, 0, scaled);
            fivePower.swap(scaled);
        }
        const int t = b - 62 - k; // m * 2^(b - 63) * 2 / 2^k = m * 2^t
        for (int i = 0; i < 160; ++i) {
            const std::uint64_t m = random() | std::uint64_t(1) << 63;
            const long double value = FromMantissa(m, b) * (random() & 1 ? -1 : 1);
            const std::uint64_t n = ReducedDigits(value, Reduction::Table);
            ASSERT_GE(n, std::uint64_t(1e17));
            Times(fivePower, 2 * n - 1, std::max(-t, 0), low);
            Times(fivePower, 2 * n + 1, std::max(-t, 0), high);
            Times(one, m, std::max(t, 0), scaled);
            const int below = Compare(low, scaled), above = Compare(scaled, high);
            ASSERT_TRUE(below <= 0 && above <= 0 && ((below != 0 && above != 0) || n % 2 == 0))
                << std::hexfloat << value << " gives " << n;
            if (++checked % 4096 == 0) {
                ASSERT_EQ(n, ReducedDigits(value, Reduction::Division)) << std::hexfloat << value;
            }
        }
    }
    EXPECT_GT(checked, 2'000'000);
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

// The arithmetic of brackets and of the digits they prove, each piece on its own.
#include <cfloat>
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "analysis/Bracket.h"
#include "analysis/ColumnSampler.h"
#include "analysis/ProvenDigits.h"
#include "engine/FloatEnvironment.h"

namespace {

using analysis::Real;

TEST(Bracket, BetweenTakesZeroOrTheMiddlePlace) {
    const DefaultFloatEnvironment floatEnvironment;
    struct Case {
        Real a, b, between;
    } cases[] = {
        {-1, 1, 0},          {1e-300L, -3, 0}, // ends on either side of 0: 0 itself
        {1, 2, 1.5L},        {2, 1, 1.5L},     // one binade: the arithmetic middle
        {1, 4, 2},           {-4, -1, -2},     // across binades: halfway in the exponent
        {0, 0x1p-16445L, 0},                   // adjacent: the lower end
    };
    for (const Case& c : cases)
        EXPECT_EQ(analysis::Between(c.a, c.b), c.between) << c.a << " " << c.b;
}

TEST(Bracket, BetweenReachesAdjacentNumbersInAboutEightySteps) {
    const DefaultFloatEnvironment floatEnvironment;
    struct Case {
        Real a, b;
    } cases[] = {{0, LDBL_MAX}, {LDBL_MAX, 0}, {1e-4000L, 1e4000L}, {1, 2}, {-LDBL_MAX, -LDBL_MIN}};
    for (const Case& c : cases) {
        Real a = c.a, b = c.b;
        int steps = 0;
        for (; steps < 1000; ++steps) {
            const Real m = analysis::Between(a, b);
            if (m == a || m == b) break;
            ASSERT_TRUE((m > a && m < b) || (m < a && m > b)) << m << " outside " << a << " " << b;
            a = m; // always towards b: the longest way
        }
        EXPECT_EQ(nextafterl(a, b), b) << c.a << " " << c.b;
        EXPECT_LE(steps, 80) << c.a << " " << c.b;
    }
}

TEST(Bracket, ShortestBetweenFindsFewDigits) {
    const DefaultFloatEnvironment floatEnvironment;
    struct Case {
        Real a, b;
        std::optional<Real> near; // the number found, to within 1e-15 of it
    } cases[] = {
        {0.31L, 0.68L, 0.4L},    {1.2L, 3.7L, 2},
        {3.7L, 1.2L, 2},         {-1, 1, 0},
        {1.051L, 1.069L, 1.06L}, {-250, -130, -200},
        {2, 2, std::nullopt},    {0, HUGE_VALL, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Real> found = analysis::ShortestBetween(c.a, c.b);
        ASSERT_EQ(found.has_value(), c.near.has_value()) << c.a << " " << c.b;
        if (!found) continue;
        EXPECT_GT(*found, std::fmin(c.a, c.b));
        EXPECT_LT(*found, std::fmax(c.a, c.b));
        EXPECT_NEAR(double(*found), double(*c.near), 1e-15) << c.a << " " << c.b;
    }
}

TEST(Bracket, ParabolaVertexThroughThreeSamples) {
    const DefaultFloatEnvironment floatEnvironment;
    auto at = [](Real x, Real y) { return analysis::Point{x, {true, y, y}}; };
    auto up = [](Real x) { return (x - 1) * (x - 1) + 2; }; // vertex (1, 2)
    struct Case {
        analysis::Point a, m, b;
        Real sign;
        std::optional<analysis::Vertex> vertex;
    } cases[] = {
        {at(0, up(0)), at(0.5L, up(0.5L)), at(3, up(3)), 1, analysis::Vertex{1, 2}},
        {at(-2, up(-2)), at(2, up(2)), at(2.5L, up(2.5L)), 1, analysis::Vertex{1, 2}},
        // Turned by the sign: -up opens downwards, and upwards again times -1.
        {at(0, -up(0)), at(0.5L, -up(0.5L)), at(3, -up(3)), -1, analysis::Vertex{1, 2}},
        {at(0, -up(0)), at(0.5L, -up(0.5L)), at(3, -up(3)), 1, std::nullopt},
        {at(0, 1), at(1, 3), at(3, 7), 1, std::nullopt}, // a line
    };
    for (const Case& c : cases) {
        const std::optional<analysis::Vertex> v = analysis::ParabolaVertex(c.a, c.m, c.b, c.sign);
        ASSERT_EQ(v.has_value(), c.vertex.has_value()) << c.a.x << " " << c.m.x << " " << c.b.x;
        if (!v) continue;
        EXPECT_NEAR(double(v->x), double(c.vertex->x), 1e-15);
        EXPECT_NEAR(double(v->y), double(c.vertex->y), 1e-15);
    }
}

TEST(ProvenDigits, TheDigitsBothEndsAgreeOn) {
    const DefaultFloatEnvironment floatEnvironment;
    struct Case {
        Real a, b;
        const char* digits;
    } cases[] = {
        {2.71L, 2.74L, "2.7"},
        {2.74L, 2.71L, "2.7"}, // either order
        {-2.74L, -2.71L, "-2.7"},
        {9.94L, 9.96L, "10"},       // rounded up into the next decade
        {123456, 123457, "123460"}, // zeros up to the point
        {0.5L, 0.5L, "0.5"},        // one number: its digits, trailing zeros dropped
        {-1, 1, "0"},               // nothing agrees across 0
        {1, 9, "5"},                // nothing agrees: the middle to one digit
        {1e40L, 1e40L, "1E+0040"},  // beyond 10^30 with an exponent
        {1.5e-35L, 1.5e-35L, "1.5E-0035"},
        {0.00123L, 0.00124L, "0.0012"}, // zeros after the point kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(analysis::ProvenDigits(c.a, c.b), c.digits) << c.a << " " << c.b;
}

TEST(ProvenDigits, FullDigitsAreNineteen) {
    const DefaultFloatEnvironment floatEnvironment;
    struct Case {
        Real v;
        const char* digits;
    } cases[] = {
        {1.0L / 3, "0.3333333333333333333"},
        {-2.0L / 3, "-0.6666666666666666667"},
        {0.1L, "0.1"},
        {-0.0L, "0"},
        {1e19L, "10000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(analysis::FullDigits(c.v), c.digits);
}

} // namespace

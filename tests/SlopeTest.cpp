// Derivatives at one X against independent references: a table of known answers (40-digit
// derivatives of the engine's formulas), and random functions against a difference quotient of
// the program run in 113-bit arithmetic. Every digit shown must hold.
#include <cfloat>
#include <cmath>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "QuadReference.h"
#include "RandomFunctions.h"
#include "SlopeReference.h"
#include "analysis/DerivedSamples.h"
#include "analysis/ProvenDigits.h"
#include "analysis/Slope.h"
#include "engine/FloatEnvironment.h"
#include "engine/NumberText.h"

namespace {

using analysis::SlopeAt;
using analysis::SlopeShape;
using Quad = QuadReference::Quad;
using slope_reference::Difference;
using slope_reference::ReadShown;
using slope_reference::Show;
using slope_reference::Shown;

Parameters Params(long double a, long double b) {
    Parameters p{};
    p[0] = {true, a};
    p[1] = {true, b};
    return p;
}

TEST(Slope, KnownDerivativesShowOnlyDigitsThatHold) {
    const DefaultFloatEnvironment floatEnvironment;
    const struct {
        const char* function;
        long double x;
        int order;
        const char* reference; // 30 digits, at the long double nearest x, with the engine's
                               // own constants
        int digits;            // the enclosure is at least this tight, relative to the slope
    } cases[] = {
        {"X^3", 2, 1, "12", 17},
        {"Sin(X)", 1, 1, "0.540302305868139717400936607443", 16},
        {"Exp(X)", 0.5L, 1, "1.64872127070012814684865078781", 16},
        {"Ln(X)", 3, 1, "0.333333333333333333333333333333", 16},
        {"A*Sin(X)", 1, 1, "1.35075576467034929350234151861", 16},
        {"Sin(B*X)", 0.3L, 1, "-1.51431689784014724697568144439", 16},
        {"Tg(X)", 1, 1, "3.42551882081475976094167893354", 15},
        {"X^X", 2, 1, "6.77258872223978123766892848583", 15},
        {"Exp(X)/X", 1.5L, 1, "0.995930904519569960578234546693", 15},
        {"X^4", 1, 2, "12", 17},
        {"Sin(X)", 1, 2, "-0.84147098480789650665250232163", 15},
        {"Exp(X)/X", 1.5L, 2, "1.65988484086594993429705757782", 14},
        {"Ln(X)", 3, 2, "-0.111111111111111111111111111111", 15},
        {"Sin(PI*X)", 0.25L, 1, "2.22144146908073196296088660712", 15}, // PI is 3.1415926536
        {"Sin(PI*X)", 0.25L, 2, "-6.97886419970203488119047899074", 15},
        {"-X^2", 3, 1, "6", 17}, // the sign binds tighter than the power
        {"Lg(X)", 2, 1, "0.217147240951625913823834191708", 16},
        {"ACtg(X)", 0.5L, 1, "-0.8", 15},
        {"Tg(X)", 1, 2, "10.6698589449753174825803452272", 15}, // Sin/Cos, and Cos/Sin
        {"Ctg(X)", 1, 2, "1.81363287863533904733581566", 15},
        {"ATg(X)", 0.5L, 2, "-0.64", 15},
        {"ASin(X)", 0.5L, 2, "0.769800358919501019345531707336", 14},
        {"Sqrt(X)", 2, 2, "-0.0883883476483184405501055452631", 15},
        {"Exp(X^2)", 0.7L, 2, "6.46397223102330072148755365744", 15},
        {"X^X", 2, 2, "13.466989500152368174006267077", 14},
        {"1/(X^2+1)", 0.3L, 2, "-1.12738788088915383357038993563", 15},
        {"Abs(X-1)^3", 0.2L, 2, "4.79999999999999999998373696741", 15},
    };
    for (const auto& c : cases) {
        CurveFunction f(c.function, Params(2.5L, -1.75L));
        const SlopeAt slope = analysis::SlopeOf(f, c.x, c.order);
        const std::string where = std::string(c.function) + " order " + std::to_string(c.order);
        ASSERT_EQ(slope.shape, SlopeShape::Smooth) << where;
        const std::string text = analysis::SlopeLine(Language::English, slope, c.x);
        const Shown shown = ReadShown(text);
        const Quad reference = strtoflt128(c.reference, nullptr);
        EXPECT_LE(fabsq(shown.value - reference), shown.halfUnit * (1 + Quad(1e-20L)))
            << where << ": " << text << " against " << c.reference;
        EXPECT_LE(slope.slope.hi - slope.slope.lo, powl(10, -c.digits) * fabsl(slope.slope.lo))
            << where << ": " << text;
    }
}

TEST(Slope, WhereThereIsNoDerivativeItSaysWhy) {
    const DefaultFloatEnvironment floatEnvironment;
    const struct {
        const char* function;
        long double x;
        int order;
        SlopeShape shape;
        const char* line; // English
    } cases[] = {
        {"Abs(X)", 0, 1, SlopeShape::Kink, "kink at\t0\t-1\t1"},
        {"Abs(X-A)", 2.5L, 1, SlopeShape::Kink, "kink at\t2.5\t-1\t1"},
        {"(Frac(X)-0.5)^2", 0, 1, SlopeShape::Kink, "kink at\t0\t1\t-1"},
        {"Abs(X)", 0, 2, SlopeShape::Kink, "kink at\t0\t-1\t1"},
        {"X*Abs(X)", 0, 2, SlopeShape::SlopeKink, "kink of the derivative at\t0\t-2\t2"},
        {"Int(X)", 1, 1, SlopeShape::Jump, "jump at\t1"},
        {"Frac(X)", -2, 1, SlopeShape::Jump, "jump at\t-2"},
        {"X+0.0000000001*Int(X)", 1, 1, SlopeShape::Jump, "jump at\t1"}, // a step below the slope
        {"Int(X)", 1, 2, SlopeShape::Jump, "jump at\t1"},
        {"Sqrt(X)", 0, 1, SlopeShape::DomainEnd, "end of domain at\t0"},
        {"ASin(X)", 1, 1, SlopeShape::DomainEnd, "end of domain at\t1"},
        {"1/(X-1)", 1, 1, SlopeShape::Undefined, "Error: division by zero"},
        {"1/(X-1)", 1.00001L, 1, SlopeShape::Undefined, "Error: division by zero"},
        {"Ln(X)", -1, 2, SlopeShape::Undefined, "Inadmissible meaning or syntax error"},
    };
    for (const auto& c : cases) {
        CurveFunction f(c.function, Params(2.5L, -1.75L));
        const SlopeAt slope = analysis::SlopeOf(f, c.x, c.order);
        const std::string where = std::string(c.function) + " order " + std::to_string(c.order);
        EXPECT_EQ(slope.shape, c.shape) << where;
        EXPECT_EQ(analysis::SlopeLine(Language::English, slope, c.x), c.line) << where;
    }
    // Smooth but flat: 0 is an answer; nearby steps and kinks do not spoil it.
    for (const auto& [function, x] : {std::pair{"X^2", 0.0L}, std::pair{"Int(X)", 0.5L},
                                      std::pair{"Abs(X-0.000000001)", 0.0L}}) {
        CurveFunction f(function, {});
        const SlopeAt slope = analysis::SlopeOf(f, x, 1);
        EXPECT_EQ(slope.shape, SlopeShape::Smooth) << function;
        const std::string expected = std::string(function).rfind("Abs", 0) == 0 ? "-1" : "0";
        EXPECT_EQ(analysis::SlopeLine(Language::English, slope, x), expected) << function;
    }
}

// A derived curve's samples: the derivative where its enclosure holds one, else undefined with
// f's own error, or "undefined here" where f is defined but the derivative promises nothing.
TEST(Slope, DerivedSamplesAreNumbersOnlyWhereTheSlopeIsEnclosed) {
    const DefaultFloatEnvironment floatEnvironment;
    const struct {
        const char* function;
        int order;
        long double x;
        std::optional<long double> value; // within 2^-60 of it; none: undefined
    } cases[] = {
        {"Sin(X)", 1, 1, 0.540302305868139717400936607443L},
        {"A*X^2", 1, -3, -15}, // A = 2.5
        {"X^4", 2, 1, 12},
        {"Ln(X)", 2, 3, -0.111111111111111111111111111111L},
        {"Int(X)", 1, 0.5L, 0},
        {"1/(X-1)", 1, 1, std::nullopt}, // f fails
        {"1/(X-1)", 2, 1.00001L, std::nullopt},
        {"Sqrt(X)", 1, 0, std::nullopt}, // f is 0, its slope unbounded
        {"Sqrt(X)", 2, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const Parameters parameters = Params(2.5L, -1.75L);
        DerivedSampler sampler(c.function, parameters, c.order);
        const Sample s = sampler.At(c.x);
        const std::string where = std::string(c.function) + " order " + std::to_string(c.order);
        if (!c.value) {
            EXPECT_TRUE(s.error != 0 || s.overflow) << where << ": " << FormatFixed(s.value, 0, 20);
            CurveFunction f(c.function, parameters);
            const Sample own = f.At(c.x);
            // f's own error where it has one; "undefined here" where only the slope is missing.
            EXPECT_EQ(s.error, own.error) << where;
            EXPECT_EQ(s.overflow, own.error == 0) << where;
            continue;
        }
        EXPECT_TRUE(s.error == 0 && !s.overflow) << where;
        EXPECT_LE(fabsl(s.value - *c.value), 0x1p-60L * fmaxl(1, fabsl(*c.value))) << where;
    }
}

// f' and f'' of random functions at random places.
class RandomSlopes : public testing::TestWithParam<int> {};

TEST_P(RandomSlopes, EveryShownDigitHolds) {
    const int order = GetParam();
    const DefaultFloatEnvironment floatEnvironment;
    Functions functions(20270301);
    std::mt19937_64 rng(28);
    std::uniform_real_distribution<double> place(-20, 20);
    int checked = 0, sharp = 0, failures = 0;
    for (int i = 0; i < 4000 && failures < 5; ++i) {
        const std::string text = functions.Whole();
        const Parameters parameters = RandomParameters(rng, false);
        const QuadReference reference(text, parameters);
        if (!reference.Usable()) continue;
        CurveFunction f(text, parameters);
        // Whole places now and then, where Int and Frac step and Abs has its kinks.
        const long double x = i % 5 == 0 ? roundl(place(rng)) : place(rng);
        const SlopeAt slope = analysis::SlopeOf(f, x, order);
        if (slope.shape != SlopeShape::Smooth) continue;
        const auto d = Difference(reference, x, order);
        if (!d) continue;
        // Where f may step within the differences' reach (Int of a steep argument steps far
        // closer together than any step a difference can take), they are no derivative.
        const long double reach = static_cast<long double>(d->step);
        if (f.Enclose(x - reach, x + reach).mayStep) continue;
        const std::string line = analysis::SlopeLine(Language::English, slope, x);
        const Shown shown = ReadShown(line);
        ++checked;
        if (d->error < shown.halfUnit) ++sharp;
        const bool holds = fabsq(shown.value - d->value) <= shown.halfUnit + d->error;
        EXPECT_TRUE(holds) << text << " at " << FormatFixed(x, 0, 20) << ": " << line << " against "
                           << Show(d->value) << " ± " << Show(d->error);
        failures += !holds;
    }
    // Enough of them smooth, and the reference sharp enough to test the last digit shown.
    EXPECT_GT(checked, 1000);
    EXPECT_GT(sharp, checked * 3 / 4) << sharp << " of " << checked;
}

INSTANTIATE_TEST_SUITE_P(Slope, RandomSlopes, testing::Values(1, 2));

} // namespace

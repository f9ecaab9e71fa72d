// The curve analysis: functions with known answers, the expected digits computed apart from the
// program (decimal arithmetic to 40 digits), including the traps a plotter's analysis meets.
// A root's digits hold for the function itself, not only for the engine's rounding of it, so
// they stop where the 80-bit enclosures no longer tell it apart (ln 2 to 17 digits).
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "SlopeReference.h"
#include "analysis/Area.h"
#include "analysis/CurveFunction.h"
#include "analysis/Extrema.h"
#include "analysis/Findings.h"
#include "analysis/ProvenDigits.h"
#include "analysis/Zeros.h"
#include "core/Languages.h"
#include "core/sampling/RedrawSamples.h"
#include "engine/FloatEnvironment.h"
#include "engine/NumberText.h"
#include "engine/Unit2.h"

namespace {

using Kind = FindingKind;

// Whether `text` shows `truth` (a decimal text) correctly to its last digit (within half a unit
// of it, and the 80-bit rounding of the truth), with at least `least` significant digits.
testing::AssertionResult ShowsDigitsOf(const std::string& text, const char* truth, int least) {
    const long double shown = std::strtold(text.c_str(), nullptr);
    const long double exact = std::strtold(truth, nullptr);
    const std::size_t e = text.find('E');
    const std::string mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find('.');
    long double unit = point == std::string::npos ? 1 : powl(10, -int(mantissa.size() - point - 1));
    if (e != std::string::npos) unit *= powl(10, std::atoi(text.c_str() + e + 1));
    int digits = 0;
    bool started = false;
    for (char c : mantissa) {
        if (c < '0' || c > '9') continue;
        started |= c != '0';
        digits += started;
    }
    if (fabsl(shown - exact) > unit / 2 * (1 + 1e-6L) + 4 * LDBL_EPSILON * fabsl(exact))
        return testing::AssertionFailure() << "'" << text << "' is not " << truth;
    if (exact != 0 && digits < least)
        return testing::AssertionFailure()
               << "'" << text << "' has " << digits << " digits, fewer than " << least;
    return testing::AssertionSuccess();
}

std::string Lines(const AnalysisResult& r) {
    std::string out;
    for (const Finding& f : r.findings)
        out += FindingLine(Language::English, f) + "\n";
    return out;
}

enum class Question { Roots, Extrema, Intersections, Area };

struct Expect {
    Kind kind;
    const char* x;
    int digits;
    const char* xEnd = nullptr; // intervals
    const char* y = nullptr;    // where the value matters
    int yDigits = 1;
};

struct Case {
    Question question;
    const char* f;
    const char* g; // intersections
    long double from, to;
    std::vector<Expect> expect;
    bool refused = false;
    std::vector<std::pair<char, long double>> parameters = {};
};

// Decimal expansions (40 digits, computed apart): pi and its multiples, roots, logarithms.
constexpr const char* kPi = "3.1415926535897932384626433832795028841968";
constexpr const char* kMinusPi = "-3.1415926535897932384626433832795028841968";
constexpr const char* kHalfPi = "1.5707963267948966192313216916397514420984";
constexpr const char* kMinusHalfPi = "-1.5707963267948966192313216916397514420984";
constexpr const char* kThreeHalvesPi = "4.7123889803846898576939650749192543262952";
constexpr const char* kMinusThreeHalvesPi = "-4.7123889803846898576939650749192543262952";
constexpr const char* kQuarterPi = "0.7853981633974483096156608458198757210492";
constexpr const char* kFiveQuartersPi = "3.9269908169872415480783042290993786052460";
constexpr const char* kMinusThreeQuartersPi = "-2.3561944901923449288469825374596271631476";
constexpr const char* kHalfSqrt2 = "0.7071067811865475244008443621048490392847";
constexpr const char* kMinusHalfSqrt2 = "-0.7071067811865475244008443621048490392847";
constexpr const char* kLn2 = "0.6931471805599453094172321214581765680755";
constexpr const char* kLnMax = "11356.52340629414394949187686786214061613"; // ln of the largest
constexpr const char* kMaxTenthRoot = "1.612667730753101304869272175832279900931E+493";
constexpr const char* kEMinus1 = "1.718281828459045235360287471352662497757";

AnalysisResult Ask(const Case& c) {
    Parameters parameters{};
    for (const auto& [letter, value] : c.parameters)
        parameters[ParameterIndex(letter)] = {true, value};
    CurveFunction f(c.f, parameters);
    const AnalysisRange range{c.from, c.to, 1000};
    switch (c.question) {
    case Question::Roots:
        return FindRoots(f, range);
    case Question::Extrema:
        return FindExtrema(f, range);
    case Question::Intersections: {
        CurveFunction g(c.g, parameters);
        return FindIntersections(f, g, range);
    }
    case Question::Area:
        break;
    }
    return FindArea(f, range);
}

TEST(Analysis, KnownAnswers) {
    using Q = Question;
    const Case cases[] = {
        // Every digit of an 80-bit root: sqrt(2) to 19 digits.
        {Q::Roots,
         "X^2-2",
         nullptr,
         -5,
         5,
         {{Kind::Root, "-1.414213562373095048801688", 18},
          {Kind::Root, "1.414213562373095048801688", 18}}},
        // A double root: no sign change, found as |f| touching 0; sampled at 1 and not.
        {Q::Roots, "(X-1)^2", nullptr, -5, 5, {{Kind::TouchingRoot, "1", 1}}},
        {Q::Roots, "(X-1)^2", nullptr, -4.3L, 5.1L, {{Kind::TouchingRoot, "1", 1}}},
        // The sign changes across the engine's gap of 0.0002: a pole, never a root.
        {Q::Roots, "1/(X-1)", nullptr, -5, 5, {{Kind::Pole, "1", 1}}},
        // Roots and poles of the tangent told apart.
        {Q::Roots,
         "Tg(X)",
         nullptr,
         -5,
         5,
         {{Kind::Pole, kMinusThreeHalvesPi, 8},
          {Kind::Root, kMinusPi, 18},
          {Kind::Pole, kMinusHalfPi, 8},
          {Kind::Root, "0", 1},
          {Kind::Pole, kHalfPi, 8},
          {Kind::Root, kPi, 18},
          {Kind::Pole, kThreeHalvesPi, 8}}},
        // Steps: jumps, a zero stretch, plateaus; Frac is 0 exactly at 0, 1 and 2.
        {Q::Roots,
         "Int(X)",
         nullptr,
         -2.5L,
         2.5L,
         {{Kind::Jump, "-2", 1},
          {Kind::Jump, "-1", 1},
          {Kind::Jump, "0", 1},
          {Kind::ZeroInterval, "0", 1, "1"},
          {Kind::Jump, "1", 1},
          {Kind::Jump, "2", 1}}},
        {Q::Extrema,
         "Int(X)",
         nullptr,
         -2.5L,
         2.5L,
         {{Kind::Plateau, "-2.5", 2, "-2", "-3"},
          {Kind::Jump, "-2", 1},
          {Kind::Plateau, "-2", 1, "-1", "-2"},
          {Kind::Jump, "-1", 1},
          {Kind::Plateau, "-1", 1, "0", "-1"},
          {Kind::Jump, "0", 1},
          {Kind::Plateau, "0", 1, "1", "0"},
          {Kind::Jump, "1", 1},
          {Kind::Plateau, "1", 1, "2", "1"},
          {Kind::Jump, "2", 1},
          {Kind::Plateau, "2", 1, "2.5", "2"}}},
        {Q::Roots,
         "Frac(X)",
         nullptr,
         -2.5L,
         2.5L,
         {{Kind::Jump, "-2", 1},
          {Kind::Jump, "-1", 1},
          {Kind::Jump, "0", 1},
          {Kind::Root, "0", 1},
          {Kind::Jump, "1", 1},
          {Kind::Root, "1", 1},
          {Kind::Jump, "2", 1},
          {Kind::Root, "2", 1}}},
        {Q::Roots, "Abs(X)-1", nullptr, -3, 3, {{Kind::Root, "-1", 1}, {Kind::Root, "1", 1}}},
        {Q::Extrema, "Abs(X)-1", nullptr, -3, 3, {{Kind::Minimum, "0", 1, nullptr, "-1"}}},
        // The domain ends at 0, where the value is 0.
        {Q::Roots, "Sqrt(X)", nullptr, -1, 4, {{Kind::DomainEnd, "0", 1}, {Kind::Root, "0", 1}}},
        // Zero everywhere: one interval, not a thousand roots.
        {Q::Roots, "X-X", nullptr, -1, 1, {{Kind::ZeroInterval, "-1", 1, "1"}}},
        {Q::Intersections, "Sin(X)", "sin(x)", -3, 3, {{Kind::Coincide, "-3", 1, "3"}}},
        {Q::Intersections,
         "Sin(X)",
         "Cos(X)",
         -5,
         5,
         {{Kind::Intersection, kMinusThreeQuartersPi, 17, nullptr, kMinusHalfSqrt2, 18},
          {Kind::Intersection, kQuarterPi, 17, nullptr, kHalfSqrt2, 18},
          {Kind::Intersection, kFiveQuartersPi, 17, nullptr, kMinusHalfSqrt2, 18}}},
        // The curves touch without crossing: Sin(X) meets 1 at pi/2.
        {Q::Intersections,
         "Sin(X)",
         "1",
         0,
         3,
         {{Kind::TouchingIntersection, kHalfPi, 8, nullptr, "1"}}},
        // A sign binds tighter than a power: -X^2 is (-X)^2, an upward parabola.
        {Q::Extrema, "-X^2", nullptr, -2, 2, {{Kind::Minimum, "0", 1, nullptr, "0"}}},
        {Q::Roots, "-X^2", nullptr, -2, 2, {{Kind::TouchingRoot, "0", 1}}},
        {Q::Extrema,
         "Sin(X)",
         nullptr,
         -5,
         5,
         {{Kind::Maximum, kMinusThreeHalvesPi, 9, nullptr, "1"},
          {Kind::Minimum, kMinusHalfPi, 9, nullptr, "-1"},
          {Kind::Maximum, kHalfPi, 9, nullptr, "1"},
          {Kind::Minimum, kThreeHalvesPi, 9, nullptr, "-1"}}},
        // Parameters as the sliders set them: X^2 - 2X - 1, roots 1 -+ sqrt(2), minimum at 1.
        {Q::Roots,
         "A*X^2+B*X+C",
         nullptr,
         -5,
         5,
         {{Kind::Root, "-0.414213562373095048801688", 18},
          {Kind::Root, "2.414213562373095048801688", 18}},
         false,
         {{'A', 1}, {'B', -2}, {'C', -1}}},
        {Q::Extrema,
         "A*X^2+B*X+C",
         nullptr,
         -5,
         5,
         {{Kind::Minimum, "1", 1, nullptr, "-2"}},
         false,
         {{'A', 1}, {'B', -2}, {'C', -1}}},
        // The engine's overflow is "undefined here": the domain ends where the value leaves
        // the extended range, and the search goes on.
        {Q::Roots,
         "Exp(X)-2",
         nullptr,
         0,
         20000,
         {{Kind::Root, kLn2, 17}, {Kind::DomainEnd, kLnMax, 14}}},
        {Q::Roots,
         "X*X*X*X*X*X*X*X*X*X-1",
         nullptr,
         -1e494L,
         1e494L,
         {{Kind::DomainEnd, "-1.612667730753101304869272175832279900931E+493", 10},
          {Kind::Root, "-1", 1},
          {Kind::Root, "1", 1},
          {Kind::DomainEnd, kMaxTenthRoot, 10}}},
        // A root beside a pole, in a column of its own with it: both are found.
        {Q::Roots,
         "1/(X-1)-10",
         nullptr,
         -1000,
         1000,
         {{Kind::Pole, "1", 1}, {Kind::Root, "1.1", 2}}},
        {Q::Roots,
         "Tg(X)-3000",
         nullptr,
         -10,
         10,
         {{Kind::Root, "-7.854314967295470751300641", 16},
          {Kind::Pole, "-7.853981633974483096156608", 8},
          {Kind::Root, "-4.712722313705677512837998", 16},
          {Kind::Pole, "-4.712388980384689857693965", 8},
          {Kind::Root, "-1.571129660115884274375355", 16},
          {Kind::Pole, "-1.570796326794896619231322", 8},
          {Kind::Root, "1.570462993473908964087289", 16},
          {Kind::Pole, "1.570796326794896619231322", 8},
          {Kind::Root, "4.712055647063702202549932", 16},
          {Kind::Pole, "4.712388980384689857693965", 8},
          {Kind::Root, "7.853648300653495441012576", 16},
          {Kind::Pole, "7.853981633974483096156608", 8}}},
        // A touching root wherever the range puts the columns, and two roots 1E-7 apart.
        {Q::Roots,
         "(X-1)^2*(X+2)",
         nullptr,
         -3,
         3,
         {{Kind::Root, "-2", 1}, {Kind::TouchingRoot, "1", 1}}},
        {Q::Roots,
         "(X-1)*(X-1.0000001)",
         nullptr,
         0,
         2,
         {{Kind::Root, "1", 1}, {Kind::Root, "1.0000001", 8}}},
        // Parallel lines never meet, however their rounding steps.
        {Q::Intersections, "X", "X+0.0000000001", -5, 5, {}},
        // The extreme values of Cos are exactly 1 and -1.
        {Q::Extrema,
         "Cos(X)",
         nullptr,
         0,
         10,
         {{Kind::Minimum, "3.141592653589793238462643", 16, nullptr, "-1"},
          {Kind::Maximum, "6.283185307179586476925287", 16, nullptr, "1"},
          {Kind::Minimum, "9.424777960769379715387930", 16, nullptr, "-1"}}},
        // The default window's area of Cos: its value lies 8E-17 from a rounding edge of the
        // fifteenth digit, so the bound proves 14 (the zeros are shown).
        {Q::Area,
         "Cos(X)",
         nullptr,
         -34.15L,
         34.1L,
         {{Kind::Area, "-34.15", 1, "34.1", "0.838056707404997416843706828", 14}}},
        // Areas: to every digit shown, split at steps, refused at poles and domain ends.
        {Q::Area, "X^2", nullptr, 0, 3, {{Kind::Area, "0", 1, "3", "9"}}},
        {Q::Area, "Exp(X)", nullptr, 0, 1, {{Kind::Area, "0", 1, "1", kEMinus1, 16}}},
        {Q::Area,
         "Sin(X)",
         nullptr,
         3,
         0,
         {{Kind::Area, "3", 1, "0", "-1.989992496600445457271", 16}}},
        {Q::Area, "1/X", nullptr, -1, 1, {{Kind::Pole, "0", 1}}, true},
        {Q::Area, "Sqrt(X)", nullptr, -1, 4, {{Kind::DomainEnd, "0", 1}}, true},
    };
    for (const Case& c : cases) {
        const AnalysisResult r = Ask(c);
        SCOPED_TRACE(std::string(c.f) + (c.g ? std::string(" and ") + c.g : "") + " on [" +
                     FormatFixed(c.from, 0, 2) + ", " + FormatFixed(c.to, 0, 2) + "]:\n" +
                     Lines(r));
        EXPECT_EQ(r.refused, c.refused);
        EXPECT_FALSE(r.cancelled);
        ASSERT_EQ(r.findings.size(), c.expect.size());
        for (std::size_t k = 0; k < c.expect.size(); ++k) {
            const Finding& f = r.findings[k];
            const Expect& e = c.expect[k];
            EXPECT_EQ(f.kind, e.kind) << k;
            EXPECT_TRUE(ShowsDigitsOf(f.xText, e.x, e.digits)) << k;
            if (e.xEnd) {
                EXPECT_TRUE(ShowsDigitsOf(f.xEndText, e.xEnd, 1)) << k;
            }
            if (e.y) {
                EXPECT_TRUE(ShowsDigitsOf(f.yText, e.y, e.yDigits)) << k;
            }
        }
    }
}

// The exact texts: sqrt(2) to the 18 digits its enclosures prove, the area of X^2 as 9 to
// the 17 digits its bound proves, zeros kept; Cos(X)'s extreme values exactly 1 and -1.
TEST(Analysis, ExactTexts) {
    const DefaultFloatEnvironment floatEnvironment;
    CurveFunction f("X^2-2", {});
    const AnalysisResult roots = FindRoots(f, {0, 3, 1920});
    ASSERT_EQ(roots.findings.size(), 1u);
    EXPECT_EQ(FindingLine(Language::English, roots.findings[0]), "root\t1.41421356237309505\t0");
    CurveFunction square("X^2", {});
    const AnalysisResult area = FindArea(square, {0, 3, 1920});
    ASSERT_EQ(area.findings.size(), 1u);
    EXPECT_EQ(area.findings[0].yText, "9.0000000000000000");
    EXPECT_GT(area.findings[0].error, 0);
    EXPECT_LT(area.findings[0].error, 1e-15L);
    EXPECT_EQ(FindingLine(Language::English, area.findings[0])
                  .rfind("area\t0\t3\t9.0000000000000000\t±", 0),
              0u);
    // The words follow the language.
    EXPECT_EQ(FindingLine(Language::Ukrainian, roots.findings[0]),
              "корінь\t1.41421356237309505\t0");
    EXPECT_EQ(FindingLine(Language::Russian, area.findings[0]).rfind("площадь\t0\t3\t9.", 0), 0u);
    CurveFunction cosine("Cos(X)", {});
    for (const auto& range : {AnalysisRange{0, 10, 1920}, AnalysisRange{-100, 100, 1366}}) {
        const AnalysisResult extrema = FindExtrema(cosine, range);
        ASSERT_FALSE(extrema.findings.empty());
        for (const Finding& e : extrema.findings)
            EXPECT_EQ(e.yText, e.kind == Kind::Maximum ? "1" : "-1") << e.xText;
    }
}

// Sin(1/X) swings faster than the columns near 0: every root 1/(k pi) in the range is found,
// none twice, none lost between columns.
TEST(Analysis, NoRootLostBetweenColumns) {
    CurveFunction f("Sin(1/X)", {});
    const AnalysisResult r = FindRoots(f, {0.01L, 1, 1000});
    const long double pi = 3.1415926535897932384626433832795L;
    std::vector<long double> expected;
    for (int k = 31; k >= 1; --k) // 1/(32 pi) < 0.01 < 1/(31 pi)
        expected.push_back(1 / (k * pi));
    ASSERT_EQ(r.findings.size(), expected.size()) << Lines(r);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r.findings[i].kind, Kind::Root);
        EXPECT_NEAR(double(r.findings[i].x / expected[i] - 1), 0, 1e-17) << i;
        EXPECT_GE(r.findings[i].xText.size(), 17u) << r.findings[i].xText;
    }
}

// Past the roots narrowed to every digit, a root shows the digits its proven piece gives, and
// only those that hold: the text (read in quadruple precision), to half a unit of its last
// place, holds the root, k pi. Tangents over thousands of units on a few columns have a
// thousand roots in wide pieces.
TEST(Analysis, RootsPastTheNarrowedOnesShowOnlyDigitsThatHold) {
    const long double piHigh = 3.1415926535897932384626433832795L;
    const __float128 pi = acosq(-1);
    for (const int columns : {1, 7, 84}) {
        CurveFunction f("Tg(X)", {});
        const AnalysisResult r = FindRoots(f, {0, 3005.75L, columns});
        std::size_t roots = 0;
        for (const Finding& root : r.findings) {
            if (root.kind != Kind::Root) continue;
            ++roots;
            const long double k = roundl(root.x / piHigh);
            const __float128 off =
                slope_reference::ReadShown(root.xText).value - __float128(k) * pi;
            EXPECT_LE(double(off < 0 ? -off : off), double(analysis::HalfUnit(root.xText)))
                << columns << " columns: " << root.xText << " for " << k << " pi";
        }
        EXPECT_GT(roots, 300u) << columns;
    }
}

// Closer to 0 the roots come closer than any budget can follow. Whatever is missed there is
// named: each root 1/(k pi) in the range is found or lies in a range listed as not resolved.
// Where nothing swings, nothing is left unresolved.
TEST(Analysis, RootsMissedOnlyWhereTheResultSaysSo) {
    const long double pi = 3.1415926535897932384626433832795L;
    const struct {
        long double from, to;
        int columns;
    } ranges[] = {{0.001L, 1, 1000}, {0.0001L, 0.01L, 10}, {-1, 1, 1000}, {0.002L, 0.5L, 300}};
    for (const auto& range : ranges) {
        CurveFunction f("Sin(1/X)", {});
        const AnalysisResult r = FindRoots(f, {range.from, range.to, range.columns});
        std::size_t missed = 0;
        for (long double k = 1;; ++k) {
            const long double root = 1 / (k * pi);
            if (root < std::max(range.from, 1e-4L)) break;
            if (root > range.to) continue;
            missed += std::none_of(r.findings.begin(), r.findings.end(), [&](const Finding& x) {
                const bool found = x.kind == Kind::Root && fabsl(x.x / root - 1) < 1e-15L;
                const bool named = x.kind == Kind::Unresolved && x.x <= root && root <= x.xEnd;
                return found || named;
            });
        }
        EXPECT_TRUE(missed == 0 || r.capped)
            << range.from << " " << range.to << ": " << missed << " missed";
    }
    // A parameter written with an exponent puts every function on the text path, which has no
    // enclosures: the findings are the samples', and the whole range is named unresolved.
    Parameters huge{};
    huge[ParameterIndex('A')] = {true, 1e40L};
    CurveFunction text("X-1", huge);
    const AnalysisResult unproven = FindRoots(text, {0, 2, 100});
    ASSERT_EQ(unproven.findings.size(), 2u);
    EXPECT_EQ(unproven.findings[0].kind, Kind::Unresolved);
    EXPECT_EQ(FindingLine(Language::English, unproven.findings[0]), "not resolved between\t0\t2");
    EXPECT_EQ(unproven.findings[1].kind, Kind::Root);
    for (const char* quiet : {"(X-1)^2", "Int(X)", "Sqrt(X)", "Tg(X)", "Frac(X)-0.5", "1/(X-1)"}) {
        CurveFunction f(quiet, {});
        const AnalysisResult r = FindRoots(f, {-3, 3, 600});
        EXPECT_TRUE(std::none_of(r.findings.begin(), r.findings.end(), [](const Finding& x) {
            return x.kind == Kind::Unresolved;
        })) << quiet;
    }
}

// The compiled path at the drawing's own columns gives the drawing's samples bit for bit.
TEST(Analysis, ValuesAreTheDrawingsSamples) {
    const DefaultFloatEnvironment floatEnvironment;
    Parameters parameters{};
    parameters[ParameterIndex('A')] = {true, 0.3L};
    for (const char* text : {"Sin(X)*A+X^3", "1/(X-1)", "Sqrt(X)-Ln(X+2)", "-X^2+Int(X)", "Tg(X)/A",
                             "Exp(X)", "10^4930*X*X"}) {
        CurveFunction f(text, parameters);
        FunctionSampler sampler(text, parameters);
        EXPECT_TRUE(f.ExactX()) << text;
        const SampleColumns columns(37, 960, 0, 1919);
        for (int column = 0; column < 1920; ++column) {
            const SampleColumns::Column& c = columns.At(column);
            if (!c.fast || (c.negative && c.number == 0)) continue;
            const Sample drawn = sampler.At(c);
            const Sample asked = f.At(c.negative ? -c.number : c.number);
            ASSERT_EQ(asked.error, drawn.error) << text << " at " << column;
            ASSERT_EQ(asked.overflow, drawn.overflow) << text << " at " << column;
            ASSERT_EQ(std::memcmp(&asked.value, &drawn.value, 10), 0) << text << " at " << column;
        }
    }
    // Where no program exists ("X 2" reads X's digits and a 2 as one number), X goes through
    // its 10-place text.
    CurveFunction joined("X 2", {});
    EXPECT_FALSE(joined.ExactX());
    const Sample s = joined.At(1.5L);
    EXPECT_EQ(s.error, 0);
    EXPECT_EQ(s.value, EvaluateExpression("1.50000000002"));
}

// The read-out's value: the calculator's rounding, or the engine's message in the language.
TEST(Analysis, ValueTexts) {
    const DefaultFloatEnvironment floatEnvironment;
    CurveFunction f("1/X", {});
    EXPECT_EQ(ValueText(Language::English, f.At(3), 5), "0.33333");
    EXPECT_EQ(ValueText(Language::English, f.At(0.00005L), 2), "Error: division by zero");
    EXPECT_EQ(ValueText(Language::Russian, f.At(0), 2), "Ошибка: деление на ноль");
    CurveFunction big("X*X", {});
    const Sample overflow = big.At(1e3000L);
    EXPECT_TRUE(overflow.overflow);
    EXPECT_EQ(ValueText(Language::English, overflow, 2), "Floating point overflow");
    CurveFunction root("Sqrt(X)", {});
    EXPECT_EQ(ValueText(Language::English, root.At(-1), 2),
              MessageText(Language::English, Message::InvalidValue));
}

// Every finding has a word in every language, and no two kinds share one.
TEST(Analysis, FindingWordsInThreeLanguages) {
    for (Language l : {Language::English, Language::Russian, Language::Ukrainian}) {
        std::vector<std::string_view> words;
        for (int k = 0; k <= int(Kind::Area); ++k) {
            const std::string_view w = FindingWord(l, Kind(k));
            EXPECT_FALSE(w.empty());
            EXPECT_EQ(std::count(words.begin(), words.end(), w), 0) << w;
            words.push_back(w);
        }
    }
    EXPECT_EQ(FindingWord(Language::English, Kind::Pole), "pole at about");
    EXPECT_EQ(FindingWord(Language::Ukrainian, Kind::Root), "корінь");
}

// A stop request ends the search soon, the result marked partial.
TEST(Analysis, StopsWhenAsked) {
    std::stop_source source;
    source.request_stop();
    CurveFunction f("Sin(1/X)", {});
    const AnalysisResult r = FindRoots(f, {-1, 1, 2000}, source.get_token());
    EXPECT_TRUE(r.cancelled);
    EXPECT_LT(r.findings.size(), 10u);
}

// More findings than the cap: the first ones are kept and the result says so.
TEST(Analysis, FindingsAreCapped) {
    CurveFunction f("Frac(X)", {});
    const AnalysisResult r = FindRoots(f, {0.5L, 2000.5L, 4000});
    EXPECT_TRUE(r.capped);
    EXPECT_EQ(r.findings.size(), kMaxFindings);
    CurveFunction g("Int(X)", {});
    const AnalysisResult area = FindArea(g, {-1000, 1000, 2000});
    ASSERT_FALSE(area.findings.empty());
    EXPECT_EQ(area.findings.back().kind, Kind::Area);
    EXPECT_TRUE(ShowsDigitsOf(area.findings.back().yText, "-1000", 4));
}

} // namespace

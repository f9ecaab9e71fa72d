// Derived curves: the drawn samples of f' and f'' against known answers, the words and digits
// they are shown with, their breaks in the drawing (no line across a jump, a kink or a pole),
// the list that keeps them with their source, undo and plot files, and the roots of f' (f's
// critical points) against a 113-bit reference on random functions.
#include <cmath>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "QuadReference.h"
#include "RandomFunctions.h"
#include "RecordingCanvas.h"
#include "SlopeReference.h"
#include "analysis/AnalysisJob.h"
#include "analysis/CurveFunction.h"
#include "analysis/Tangent.h"
#include "analysis/ValueTable.h"
#include "analysis/Zeros.h"
#include "core/drawing/PlotDriver.h"
#include "core/model/PlotDocument.h"
#include "core/model/Undo.h"
#include "core/sampling/Antiderivative.h"
#include "engine/FloatEnvironment.h"
#include "engine/NumberText.h"

namespace {

using Quad = QuadReference::Quad;
using slope_reference::ReadShown;

Parameters Params() {
    Parameters p{};
    p[0] = {true, 2.5L};
    p[1] = {true, -1.75L};
    return p;
}

// The drawn samples and the shown text of a derivative at chosen X, with known answers: the
// samples close to the 30-digit value, the text holding it to its last digit, or the words
// where there is no derivative (and no sample).
TEST(DerivedCurve, KnownAnswersDrawnAndShown) {
    const DefaultFloatEnvironment floatEnvironment;
    const struct {
        const char* function;
        int order;
        long double x;
        const char* reference; // 30 digits; empty where the derivative is undefined
        const char* shown;     // the English text where it is a word
    } cases[] = {
        {"X^3", 1, 2, "12", nullptr},
        {"Sin(X)", 1, 1, "0.540302305868139717400936607443", nullptr},
        {"Exp(X)", 1, 0.5L, "1.64872127070012814684865078781", nullptr},
        {"Ln(X)", 1, 3, "0.333333333333333333333333333333", nullptr},
        {"A*Sin(X)", 1, 1, "1.35075576467034929350234151861", nullptr}, // A = 2.5
        {"Sin(B*X)", 1, 0.3L, "-1.51431689784014724697568144439", nullptr},
        {"Tg(X)", 1, 1, "3.42551882081475976094167893354", nullptr},
        {"X^4", 2, 1, "12", nullptr},
        {"Sin(X)", 2, 1, "-0.84147098480789650665250232163", nullptr},
        {"Sin(PI*X)", 1, 0.25L, "2.22144146908073196296088660712", nullptr}, // PI 3.1415926536
        {"-X^2", 1, 3, "6", nullptr}, // the sign binds tighter than the power
        {"Abs(X)", 1, 0, "", "kink at 0 -1 1"},
        {"Int(X)", 1, 1, "", "jump at 1"},
        {"Frac(X)", 1, -2, "", "jump at -2"},
        {"1/(X-1)", 1, 1, "", "Error: division by zero"},
        {"1/(X-1)", 1, 1.00001L, "", "Error: division by zero"},
        {"Sqrt(X)", 1, 0, "", "end of domain at 0"},
        {"ASin(X)", 1, 1, "", "end of domain at 1"},
        {"Sqrt(X)", 2, 0, "", "end of domain at 0"},
    };
    const Parameters parameters = Params();
    for (const auto& c : cases) {
        const std::string where = std::string(c.function) + " order " + std::to_string(c.order);
        CurveFunction f(c.function, parameters, c.order);
        const Sample s = f.At(c.x);
        const std::string text =
            CurveValueText(Language::English, c.function, parameters, c.order, c.x, 2);
        if (c.shown != nullptr) {
            EXPECT_TRUE(s.error != 0 || s.overflow) << where << ": " << FormatFixed(s.value, 0, 20);
            EXPECT_EQ(text, c.shown) << where;
            continue;
        }
        const long double reference = std::strtold(c.reference, nullptr);
        ASSERT_EQ(s.error, 0) << where;
        EXPECT_LE(fabsl(s.value - reference), 0x1p-56L * fmaxl(1, fabsl(reference))) << where;
        const slope_reference::Shown shown = ReadShown(text);
        EXPECT_LE(fabsq(shown.value - Quad(reference)), shown.halfUnit * (1 + Quad(1e-15L)))
            << where << ": " << text;
        // Every digit up to the 14th of the value is proven (an exact whole one ends sooner).
        if (shown.value != Quad(reference)) {
            EXPECT_LE(shown.halfUnit, Quad(1e-13L) * fmaxl(1, fabsl(reference)))
                << where << ": " << text;
        }
    }
}

// A derived curve's segments, drawn as the plot draws it: none joins two columns that lie
// either side of `x`.
std::vector<Segment> DerivedSegments(const char* function, int order, const PlotView& view,
                                     int width, int height) {
    const DefaultFloatEnvironment floatEnvironment;
    funct1 f;
    f.FunctionText = function;
    f.CurveColor = Rgb(255, 0, 0);
    f.PenWidth = 1;
    f.DrawLines = true;
    f.Derived = order == 1   ? Derivation::First
                : order == 2 ? Derivation::Second
                             : Derivation::Antiderivative;
    std::vector<funct1> functions{f};
    RecordingCanvas canvas(width, height);
    RedrawPlot(canvas, view, functions, Params(), {"-5", "5"});
    return canvas.InColor(Rgb(255, 0, 0));
}

TEST(DerivedCurve, NoLineAcrossAJumpAKinkOrAPole) {
    const int width = 400, height = 300;
    const struct {
        const char* function;
        int order;
        long double at;  // where f jumps, kinks, has its pole or its domain's end
        bool leftDrawn;  // the curve is drawn on the left of it
        long double ppu; // pixels per unit
    } cases[] = {
        {"Int(X)", 1, 1, true, 50},
        {"Int(X)", 1, 1, true, 37}, // the jump between two columns
        {"Frac(2*X)", 2, 0.5L, true, 41},
        {"1/(X-1)", 1, 1, true, 50},
        {"1/(X-1)", 1, 1, true, 37},
        {"1/(X-1)", 2, 1, true, 43},
        {"Abs(X-1)", 1, 1, true, 37},
        {"Tg(X)", 1, 1.5707963267948966L, true, 37},
        {"Sqrt(X)", 1, 0, false, 50},
        {"Sqrt(X-1)", 2, 1, false, 37},
        // Antiderivatives from 0: across a pole and where f is undefined they stop.
        {"1/(X-1)", kAntiderivative, 1, true, 37},
        {"Tg(X)", kAntiderivative, 1.5707963267948966L, true, 37},
    };
    for (const auto& c : cases) {
        const PlotView view{std::int32_t(c.ppu), 150, 150};
        const std::vector<Segment> segments =
            DerivedSegments(c.function, c.order, view, width, height);
        const std::string where = std::string(c.function) + " order " + std::to_string(c.order) +
                                  " at " + std::to_string(int(c.ppu));
        ASSERT_FALSE(segments.empty()) << where;
        const long double column = view.OriginX + c.at * c.ppu;
        bool left = false, right = false;
        for (const Segment& s : segments) {
            const int a = std::min(s.x1, s.x2), b = std::max(s.x1, s.x2);
            // Nor to the break's own column, where it falls on one.
            EXPECT_FALSE(a <= column && b >= column) << where << ": " << a << "-" << b;
            left |= b < column;
            right |= a > column;
        }
        EXPECT_EQ(left, c.leftDrawn) << where;
        // An antiderivative stops at the pole: nothing on its far side.
        EXPECT_EQ(right, c.order != kAntiderivative) << where;
    }
}

// The list keeps a derived curve with its source: removed with it in one undo step, renumbered
// when a curve before goes, edited along with it, and saved as a derivation that opens again;
// a file from before derived curves opens as before.
TEST(DerivedCurve, KeptWithItsSourceThroughUndoAndFiles) {
    PlotSession s;
    ViewReset(s.View, 800, 600);
    auto add = [&s](const char* text) {
        return *AddFunction(s, text, CheckPlotFunction(text), {Rgb(0, 0, 0), 1, true}, false, 800);
    };
    add("X^2");
    const std::size_t sine = add("A*Sin(X)");
    const CurveStyle red{Rgb(255, 0, 0), 2, true};
    const auto first = AddDerived(s, sine, 1, red, 800);
    ASSERT_TRUE(first);
    const auto second = AddDerived(s, *first, 1, red, 800); // f' of f': f''
    ASSERT_TRUE(second);
    EXPECT_FALSE(AddDerived(s, *second, 1, red, 800)); // no third derivative
    EXPECT_FALSE(AddDerived(s, 9, 1, red, 800));
    const std::span<funct1> list = s.Functions();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(CurveName(list[2]), "(A*Sin(X))\u2032");
    EXPECT_EQ(CurveName(list[3]), "(A*Sin(X))\u2033");
    EXPECT_EQ(list[3].Source, std::int32_t(sine));
    EXPECT_EQ(list[3].Derived, Derivation::Second);
    EXPECT_EQ(DerivedCount(s, sine), 2u);
    EXPECT_TRUE(list[2].DrawLines);
    // An antiderivative through a point whose bits a decimal would not keep.
    ASSERT_TRUE(AddAntiderivative(s, sine, 1.0L / 3, -2.5L, red, 800));
    EXPECT_FALSE(AddAntiderivative(s, 2, 0, 0, red, 800)); // of a derived curve: no
    EXPECT_EQ(CurveName(s.Functions()[4]).rfind("\u222B(A*Sin(X)), a = 0.3333333333", 0), 0u)
        << CurveName(s.Functions()[4]);

    // Saved and opened: the same list, derivations included.
    const std::string file = WritePlotDocument(DocumentOf(s, 800, 600, s.Boxes, "1"));
    PlotDocumentReading reading = ReadPlotDocument(file);
    ASSERT_TRUE(reading.document) << ProblemText(Language::English, *reading.problem);
    PlotSession opened;
    ApplyDocument(*reading.document, opened, 800, 600);
    ASSERT_EQ(opened.FunctionCount, s.FunctionCount);
    for (std::size_t i = 1; i <= s.FunctionCount; ++i) {
        EXPECT_EQ(CurveName(opened.FunctionList[i]), CurveName(s.FunctionList[i]));
        EXPECT_EQ(opened.FunctionList[i].Source, s.FunctionList[i].Source);
        EXPECT_EQ(opened.FunctionList[i].CurveColor, s.FunctionList[i].CurveColor);
        EXPECT_EQ(opened.FunctionList[i].Anchor, s.FunctionList[i].Anchor);
        EXPECT_EQ(opened.FunctionList[i].AnchorValue, s.FunctionList[i].AnchorValue);
    }
    EXPECT_EQ(WritePlotDocument(DocumentOf(opened, 800, 600, opened.Boxes, "1")), file);

    // A file without derivations (an older one) opens as it did: its curves all functions.
    PlotSession plain;
    std::string stripped = file;
    for (const char* field : {",\n      \"derivative\"", ",\n      \"antiderivative\""})
        for (std::size_t at; (at = stripped.find(field)) != std::string::npos;)
            stripped.erase(at, stripped.find('}', at) + 1 - at);
    reading = ReadPlotDocument(stripped);
    ASSERT_TRUE(reading.document) << stripped;
    ApplyDocument(*reading.document, plain, 800, 600);
    ASSERT_EQ(plain.FunctionCount, 5);
    for (const funct1& f : plain.Functions())
        EXPECT_EQ(f.Derived, Derivation::None);

    // A derivation that names a later curve, itself, a derived curve or another text: refused.
    for (const char* bad : {"\"of\": 3", "\"of\": 2", "\"of\": -1", "\"of\": 1.5"}) {
        std::string damaged = file;
        const std::size_t at = damaged.rfind("\"of\": 1");
        ASSERT_NE(at, std::string::npos);
        damaged.replace(at, 7, bad);
        EXPECT_FALSE(ReadPlotDocument(damaged).document) << bad;
    }
    std::string otherText = file;
    otherText.replace(otherText.rfind("\"A*Sin(X)\""), 10, "\"A*Cos(X)\"");
    EXPECT_FALSE(ReadPlotDocument(otherText).document);
    std::string badOrder = file;
    badOrder.replace(badOrder.rfind("\"order\": 2"), 10, "\"order\": 3");
    EXPECT_FALSE(ReadPlotDocument(badOrder).document);

    std::string badAnchor = file;
    badAnchor.replace(badAnchor.find("\"anchor\": \"") + 11, 1, "\"x");
    EXPECT_FALSE(ReadPlotDocument(badAnchor).document) << badAnchor;
    RemoveFunction(s, 4); // the rest as before

    // Editing the source: its derived curves follow the new text.
    ASSERT_TRUE(
        ReplaceFunction(s, sine, "A*Cos(X)", CheckPlotFunction("A*Cos(X)"), std::nullopt, 800));
    EXPECT_EQ(CurveName(s.Functions()[3]), "(A*Cos(X))\u2033");

    // Removing the source takes its derived curves along, and one undo brings all back.
    UndoStack undo;
    undo.Push(SnapshotOf(s));
    ASSERT_TRUE(RemoveFunction(s, sine));
    ASSERT_EQ(s.FunctionCount, 1);
    EXPECT_EQ(s.Functions()[0].FunctionText, "X^2");
    Restore(s, *undo.Pop());
    ASSERT_EQ(s.FunctionCount, 4);
    EXPECT_EQ(CurveName(s.Functions()[2]), "(A*Cos(X))\u2032");

    // A curve before the source removed: the derived curves' source is renumbered.
    ASSERT_TRUE(RemoveFunction(s, 0));
    ASSERT_EQ(s.FunctionCount, 3);
    EXPECT_EQ(s.Functions()[1].Source, 0);
    EXPECT_EQ(s.Functions()[2].Source, 0);
    // A derived curve removed alone leaves its source.
    ASSERT_TRUE(RemoveFunction(s, 1));
    ASSERT_EQ(s.FunctionCount, 2);
    EXPECT_EQ(CurveName(s.Functions()[1]), "(A*Cos(X))\u2033");
}

// The roots of f' are f's critical points: on random functions, every root shown has f'
// change sign within half a unit of its digits, by a 113-bit difference quotient of the same
// program.
TEST(DerivedCurve, RootsOfTheDerivativeHoldToTheReference) {
    const DefaultFloatEnvironment floatEnvironment;
    Functions functions(2028);
    std::mt19937_64 rng(28);
    int checked = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string text = functions.Whole();
        const Parameters parameters = RandomParameters(rng, false);
        const QuadReference reference(text, parameters);
        if (!reference.Usable()) continue;
        CurveFunction f(text, parameters, 1);
        const AnalysisResult result = FindRoots(f, {-4, 4, 400}, {});
        for (const Finding& root : result.findings) {
            if (root.kind != FindingKind::Root) continue;
            const slope_reference::Shown x = ReadShown(root.xText);
            // f' by a central difference an eighth of half a unit wide at both ends: narrow
            // against the bracket, wide against the rounding of f's 113 bits.
            const Quad h = x.halfUnit / 8;
            auto slope = [&](Quad at) -> std::optional<Quad> {
                const auto up = reference.At(at + h), down = reference.At(at - h);
                if (!up || !down) return std::nullopt;
                return (*up - *down) / (2 * h);
            };
            const auto a = slope(x.value - x.halfUnit), b = slope(x.value + x.halfUnit),
                       m = slope(x.value);
            if (!a || !b || !m) continue;
            ++checked;
            // f' as small as the reference's rounding can tell is a zero as good as any (an f
            // that is constant, written as a quotient and its divisor, has f' 0 everywhere).
            const auto f0 = reference.At(x.value);
            const Quad noise = (f0 ? fabsq(*f0) + 1 : Quad(1)) * Quad(1e-30L) / h;
            const bool changes = (*a <= 0 && *b >= 0) || (*a >= 0 && *b <= 0) ||
                                 fabsq(*m) <= noise || fabsq(*a) <= noise || fabsq(*b) <= noise;
            EXPECT_TRUE(changes) << text << ": root of f' at " << root.xText;
        }
    }
    EXPECT_GT(checked, 20);
}

// A line pinned to a derived curve is that curve's: the tangent of (A*Sin(X))' at 0 is
// Y = 0*X + A (its slope f'' there), not f's own; of f'' none is resolved (no third derivative).
TEST(DerivedCurve, PinnedLinesAreTheDerivedCurvesOwn) {
    std::vector<funct1> functions(3);
    for (funct1& f : functions) {
        f.FunctionText = "A*Sin(X)";
        f.Lines = {{0.5L, LineKind::Tangent}};
    }
    functions[1].Derived = Derivation::First;
    functions[2].Derived = Derivation::Second;
    const Parameters parameters = Params(); // A = 2.5
    const auto resolved = analysis::ResolveLines(functions, parameters);
    ASSERT_EQ(resolved.size(), 3u);
    std::vector<LineGeometry> drawn;
    analysis::LineGeometries(functions, resolved, drawn);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(double(drawn[0].slope), double(2.5L * cosl(0.5L)), 1e-15);  // f's
    EXPECT_NEAR(double(drawn[1].y0), double(2.5L * cosl(0.5L)), 1e-15);     // through f'
    EXPECT_NEAR(double(drawn[1].slope), double(-2.5L * sinl(0.5L)), 1e-15); // with f''
    EXPECT_TRUE(resolved[1].line.shown);
    EXPECT_FALSE(resolved[2].line.shown);
    EXPECT_EQ(analysis::LineEquation(Language::English, resolved[2].line, 0.5L),
              "not resolved at\t0.5");
}

// The antiderivative: of Cos(X) from 0 it is Sin(X) to every digit its error estimate shows,
// drawn and shown; across a jump it goes on, at a pole or where f is undefined it stops and
// says where.
TEST(DerivedCurve, AntiderivativeThroughItsPoint) {
    const DefaultFloatEnvironment floatEnvironment;
    const Parameters parameters = Params();
    for (long double x : {0.0L, 0.3L, 1.0L, -2.5L, 3.14159L, 12.75L, -30.1L}) {
        const std::string text =
            CurveValueText(Language::English, "Cos(X)", parameters, kAntiderivative, x, 2, 0, 0);
        const slope_reference::Shown shown = ReadShown(text);
        const Quad sine = sinq(Quad(x));
        EXPECT_LE(fabsq(shown.value - sine), shown.halfUnit) << x << ": " << text;
        if (shown.value != 0) {
            EXPECT_LE(shown.halfUnit, Quad(1e-11L)) << x << ": " << text;
        }
    }
    // The drawn columns, at 20 pixels per unit with the origin at column 100.
    std::vector<Sample> columns(400);
    Antiderivative(SampleText("Cos(X)", parameters), 0, 0).Columns(20, 100, 0, 399, columns);
    for (int k = 0; k < 100; ++k) {
        const long double x = (k - 100) / 20.0L;
        ASSERT_EQ(columns[std::size_t(k)].error, 0) << x;
        EXPECT_NEAR(double(columns[std::size_t(k)].value), double(sinl(x)), 1e-13) << x;
    }
    const struct {
        const char* function;
        long double anchor, value, x;
        const char* shown; // the English text; a number within its half unit of `exact`
        long double exact;
    } cases[] = {
        {"Int(X)", 0, 0, 2.5L, nullptr, 2}, // 0 + 1 + 2 * 0.5, across two jumps
        {"A*X", 1, 2, 3, nullptr, 12},      // A = 2.5: 2 + 1.25 (9 - 1)
        {"1/(X-1)", 0, 0, 0.5L, nullptr, -0.69314718055994530942L},
        {"Abs(X)", -1, 0, 2, nullptr, 2.5L}, // across the kink
        {"Sqrt(X)", 1, 0, 4, nullptr, 14.0L / 3},
        {"1/(X-1)", 0, 0, 2, "pole at about 1", 0},
        {"Tg(X)", 0, 0, 2, "pole at about 1.570796326794896619", 0},
        {"Sqrt(X)", 1, 0, -1, "end of domain at 0", 0},
    };
    for (const auto& c : cases) {
        const std::string text = CurveValueText(Language::English, c.function, parameters,
                                                kAntiderivative, c.x, 2, c.anchor, c.value);
        const std::string where = std::string(c.function) + " at " + std::to_string(double(c.x));
        if (c.shown != nullptr) {
            EXPECT_EQ(text.substr(0, text.find(' ', std::string(c.shown).rfind(' ') - 1)),
                      std::string(c.shown).substr(0, std::string(c.shown).rfind(' ')))
                << where << ": " << text;
            const long double at = std::strtold(text.c_str() + text.rfind(' '), nullptr);
            const long double expected =
                std::strtold(c.shown + std::string(c.shown).rfind(' '), nullptr);
            // At the edge of where the engine refuses its divisor, or of its cosine's test.
            EXPECT_NEAR(double(at), double(expected), 2e-4) << where << ": " << text;
            continue;
        }
        const slope_reference::Shown shown = ReadShown(text);
        EXPECT_LE(fabsq(shown.value - Quad(c.exact)), shown.halfUnit) << where << ": " << text;
        if (shown.value != Quad(c.exact)) {
            EXPECT_LE(shown.halfUnit, Quad(1e-6L)) << where << ": " << text;
        }
    }
}

// Every digit an antiderivative shows (At X and the table write the same text) holds against
// its closed form in 113 bits, at many random X across a wide window at the default scale and
// through points other than the origin, near poles and where f is not smooth: the digits come
// from the error estimate, which must bound the error it names. Some digits are asked for too,
// so a bound blown up to nothing fails (fewer where f swings fast or f' is infinite at 0).
TEST(DerivedCurve, AntiderivativeDigitsHoldAgainstClosedForms) {
    const DefaultFloatEnvironment floatEnvironment;
    const Parameters parameters = Params(); // A = 2.5
    const struct {
        const char* function;
        Quad (*antiderivative)(Quad);
        long double anchor, value;
        long double from, to; // X drawn from here (f defined throughout)
        long double halfUnit; // the most half a unit of the last digit shown may be, relative
    } cases[] = {
        {"Cos(X)", [](Quad x) { return sinq(x); }, 0, 0, -34, 34, 1e-9L},
        {"Cos(X)", [](Quad x) { return sinq(x); }, 0.7L, -1.25L, -34, 34, 1e-9L},
        {"A*Cos(X)", [](Quad x) { return Quad(2.5L) * sinq(x); }, -1, 3, -34, 34, 1e-9L},
        {"X^2", [](Quad x) { return x * x * x / 3; }, -3, 2, -34, 34, 1e-9L},
        {"X^5-3*X", [](Quad x) { return x * x * x * x * x * x / 6 - Quad(1.5L) * x * x; }, 0.5L, 1,
         -34, 34, 1e-9L},
        {"Exp(X)", [](Quad x) { return expq(x); }, 1.5L, 0.5L, -34, 34, 1e-9L},
        {"Exp(X)", [](Quad x) { return expq(x); }, -30, 0, -34, 34, 1e-9L},
        {"Exp(-X)", [](Quad x) { return -expq(-x); }, 30, 0, -34, 34, 1e-9L},
        {"Ln(X)", [](Quad x) { return x * logq(x) - x; }, 1, 0, 1e-6L, 34, 1e-9L},
        {"Abs(X)", [](Quad x) { return x * fabsq(x) / 2; }, -1, 0, -34, 34, 1e-9L},
        {"Sin(7*X)", [](Quad x) { return -cosq(7 * x) / 7; }, 0.2L, 0, -34, 34, 1e-8L},
        {"X*Cos(X^2)", [](Quad x) { return sinq(x * x) / 2; }, 0.2L, 0, -34, 34, 1e-7L},
        // Near a pole, and from a point where f' is infinite.
        {"1/(X+10)", [](Quad x) { return logq(x + 10); }, 2, -0.5L, -9.5L, 34, 1e-9L},
        {"1/(X+10)", [](Quad x) { return logq(x + 10); }, 2, -0.5L, -9.999L, -9.9L, 1e-9L},
        {"1/(X-1)", [](Quad x) { return logq(1 - x); }, 0, 0, 0.99L, 0.9999L, 1e-9L},
        {"Tg(X)", [](Quad x) { return -logq(cosq(x)); }, 0, 0, 1.5L, 1.5707L, 1e-9L},
        {"Sqrt(X)", [](Quad x) { return 2 * x * sqrtq(x) / 3; }, 0, 1, 0, 34, 1e-5L},
    };
    std::mt19937_64 random(20270103);
    for (const auto& c : cases) {
        std::uniform_real_distribution<long double> within(c.from, c.to);
        // X written so that it reads back as itself: the table reads its X from text.
        std::vector<std::string> xs;
        for (int k = 0; k < 100; ++k) {
            char text[48];
            std::snprintf(text, sizeof text, "%.21Lg", within(random));
            xs.emplace_back(text);
        }
        const std::vector<TableCell> cells =
            TableColumn(c.function, parameters, xs, kAntiderivative, c.anchor, c.value);
        for (std::size_t k = 0; k < xs.size(); ++k) {
            const long double x = std::strtold(xs[k].c_str(), nullptr);
            const std::string text = CurveValueText(Language::English, c.function, parameters,
                                                    kAntiderivative, x, 2, c.anchor, c.value);
            const std::string where = std::string(c.function) + " through (" +
                                      std::to_string(double(c.anchor)) + ", " +
                                      std::to_string(double(c.value)) + ") at " + xs[k];
            EXPECT_EQ(CellText(cells[k], 2, Language::English), text) << where;
            const Quad exact =
                Quad(c.value) + c.antiderivative(Quad(x)) - c.antiderivative(Quad(c.anchor));
            const slope_reference::Shown shown = ReadShown(text);
            EXPECT_LE(fabsq(shown.value - exact), shown.halfUnit)
                << where << ": " << text << " against " << slope_reference::Show(exact);
            EXPECT_LE(shown.halfUnit, Quad(c.halfUnit) * fmaxq(1, fabsq(exact)))
                << where << ": " << text;
        }
    }
}

} // namespace

// The plot core without windows: substitution, spans, grid and axes, curves, zoom and steps.
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingCanvas.h"
#include "core/ViewMath.h"
#include "core/drawing/PlotDriver.h"
#include "core/model/ParameterStep.h"
#include "core/sampling/Substitution.h"
#include "core/sampling/Workers.h"
#include "engine/Unit2.h"

namespace {

TEST(Substitution, FreeLettersOnly) {
    const struct {
        const char* text;
        char letter;
        int count;
    } counts[] = {
        {"x^2+2*x", 'X', 2}, {"Exp(X)", 'X', 1}, {"Exp(X)", 'E', 0},    {"E*X", 'E', 1},
        {"XX", 'X', 0},      {"2A+A1", 'A', 2},  {"Sin(X)+Pi", 'I', 0}, {"", 'X', 0},
        {"X", 'X', 1},       {"(k)", 'K', 1},    {"Кx", 'X', 1}, // a Cyrillic letter is no letter
    };
    for (const auto& c : counts)
        EXPECT_EQ(CountVariable(c.letter, c.text), c.count) << c.text;

    const struct {
        const char* text;
        const char* value;
        char letter;
        const char* result;
    } substitutions[] = {
        {"x^2+2*x", "3", 'X', "3^2+2*3"},        {"Exp(X)", "0.001", 'X', "EXP(0.001)"},
        {"X*X", "  -2.5", 'X', "  -2.5*  -2.5"}, {"sin(y)", "1", 'X', "SIN(Y)"},
        {"2*X", "-1.5", 'X', "2*-1.5"},
    };
    for (const auto& s : substitutions)
        EXPECT_EQ(SubstituteVariable(s.text, s.value, s.letter), s.result) << s.text;
    EXPECT_EQ(MarkVariable("a+ab+b", 'A'), "!+AB+B");
}

// A full-HD-like image with the origin in the middle and the start scale.
struct PlotFixture : testing::Test {
    RecordingCanvas canvas{1366, 768};
    PlotView view{20, 683, 384};
    Parameters parameters{};
    std::vector<funct1> functions;
    std::string from = "-5", to = "5";
    static constexpr ColorValue kCurve = Rgb(1, 2, 3);

    funct1& Add(const char* text, bool lines = true, bool interval = false) {
        funct1 f;
        f.FunctionText = text;
        f.CurveColor = kCurve;
        f.PenWidth = 1;
        f.DrawLines = lines;
        f.OnInterval = interval;
        functions.push_back(f);
        return functions.back();
    }
    RedrawReport Redraw() { return RedrawPlot(canvas, view, functions, parameters, {from, to}); }
    std::vector<Segment> Curve() const { return canvas.InColor(kCurve); }
    // The pixel row of plot value y, moved to -10 above the image and H + 2 below it.
    int Row(long double y) const {
        const long double row = view.OriginY - y * view.PixelsPerUnit;
        return row < 0 ? -10 : row > canvas.Height() ? canvas.Height() + 2 : int(std::llrint(row));
    }
};

TEST_F(PlotFixture, LineThroughTheOriginRisesOnePixelPerPixel) {
    Add("X");
    Redraw();
    const auto curve = Curve();
    ASSERT_EQ(curve.size(), 1366u); // a zero-length first segment, then one per column
    EXPECT_EQ(curve.front(), (Segment{1, Row(-682 / 20.0L), 1, Row(-682 / 20.0L), kCurve, 1}));
    for (const Segment& s : curve) {
        if (s.x1 == s.x2) continue;
        EXPECT_EQ(s.x2, s.x1 + 1);
        EXPECT_EQ(s.y2, Row((s.x2 - 683) / 20.0L)) << "column " << s.x2;
    }
    EXPECT_EQ(functions[0].FirstColumn, 1);
    EXPECT_EQ(functions[0].LastColumn, 1366);
}

TEST_F(PlotFixture, SineStaysWithinOneUnit) {
    Add("Sin(X)");
    Redraw();
    for (const Segment& s : Curve()) {
        EXPECT_GE(std::min(s.y1, s.y2), 384 - 20);
        EXPECT_LE(std::max(s.y1, s.y2), 384 + 20);
    }
}

TEST_F(PlotFixture, PolesOfTangentAreCut) {
    Add("Tg(X)");
    Redraw();
    const auto curve = Curve();
    // x = pi/2 lies between columns 714 and 715: no segment joins them.
    for (const Segment& s : curve)
        EXPECT_FALSE(s.x1 == 714 && s.x2 == 715);
    EXPECT_TRUE(
        std::any_of(curve.begin(), curve.end(), [](const Segment& s) { return s.x2 == 714; }));
    // The branches run off the image to the clamped rows.
    EXPECT_TRUE(
        std::any_of(curve.begin(), curve.end(), [](const Segment& s) { return s.y2 == -10; }));
    EXPECT_TRUE(
        std::any_of(curve.begin(), curve.end(), [](const Segment& s) { return s.y1 == 770; }));
}

TEST_F(PlotFixture, InvalidSampleLeavesAGap) {
    Add("1/X");
    Redraw();
    for (const Segment& s : Curve())
        EXPECT_TRUE(s.x1 != 683 && s.x2 != 683) << s.x1;
}

TEST_F(PlotFixture, SquareRootStartsAtTheYAxis) {
    Add("Sqrt(X)");
    Redraw();
    const auto curve = Curve();
    ASSERT_FALSE(curve.empty());
    EXPECT_EQ(curve.front(), (Segment{683, 384, 684, Row(sqrtl(1 / 20.0L)), kCurve, 1}));
    for (const Segment& s : curve)
        EXPECT_GE(s.x1, 683);
}

TEST_F(PlotFixture, RowsBeyondTheImageAreClamped) {
    Add("X^2");
    Add("-X^2");
    Redraw();
    for (const Segment& s : Curve()) {
        EXPECT_GE(std::min(s.y1, s.y2), -10);
        EXPECT_LE(std::max(s.y1, s.y2), 770);
    }
    const auto curve = Curve();
    EXPECT_TRUE(std::any_of(curve.begin(), curve.end(), [](const Segment& s) {
        return s.y1 >= 0 && s.y2 == -10; // the segment to the first sample above the image
    }));
}

TEST_F(PlotFixture, PointsHaveNoDotAtTheLastColumn) {
    Add("X", /*lines=*/false, /*interval=*/true);
    Redraw();
    ASSERT_TRUE(Curve().empty());
    const auto& dots = canvas.dots;
    ASSERT_EQ(dots.size(), 201u); // columns 583..783: the first twice, the last never
    EXPECT_EQ(dots[0], (Dot{584, 385 + 100, 582, 383 + 100}));
    EXPECT_EQ(dots[0], dots[1]);
    EXPECT_EQ(dots.back(), (Dot{783, 385 - 99, 781, 383 - 99}));
}

TEST_F(PlotFixture, IntervalSpans) {
    const struct {
        const char* from;
        const char* to;
        int first;
        int last;
    } cases[] = {
        {"-5", "5", 583, 783},
        {"5", "-5", 783, 583},         // nothing drawn
        {"0.125", "-0.125", 686, 680}, // 685.5 and 680.5 round to even
        {"abc", "1.5x", 683, 713},     // the edit-field reading of each text
        {"-1e9", "1e9", -kSpanMargin, 1366 + kSpanMargin},
        {"-1e300", "1e4000", -kSpanMargin, 1366 + kSpanMargin},
    };
    for (const auto& c : cases) {
        funct1 f;
        f.OnInterval = true;
        ComputeSpan(f, view, 1366, {c.from, c.to});
        EXPECT_EQ(f.FirstColumn, c.first) << c.from;
        EXPECT_EQ(f.LastColumn, c.last) << c.to;
    }
    Add("X", true, true);
    from = "5", to = "-5";
    Redraw();
    EXPECT_TRUE(Curve().empty());
}

TEST_F(PlotFixture, ParametersAreSubstitutedRoundedToTenPlaces) {
    parameters[0] = {true, 2};              // A
    parameters[2] = {true, 0.00000000004L}; // C acts as 0
    Add("A*X+C");
    Redraw();
    for (const Segment& s : Curve()) {
        if (s.x2 != 693) continue;
        EXPECT_EQ(s.y2, 384 - 20); // x = 0.5
    }
    // A parameter that is not present stays a letter and fails the engine: nothing drawn.
    parameters[0].Present = false;
    canvas.segments.clear();
    Redraw();
    EXPECT_TRUE(Curve().empty());
}

TEST_F(PlotFixture, GridAndAxesAtAKnownView) {
    Redraw();
    std::vector<int> vertical, horizontal;
    for (const Segment& s : canvas.InColor(clSkyBlue)) {
        if (s.x1 == s.x2)
            vertical.push_back(s.x1);
        else
            horizontal.push_back(s.y1);
    }
    std::sort(vertical.begin(), vertical.end());
    std::sort(horizontal.begin(), horizontal.end());
    ASSERT_FALSE(vertical.empty());
    EXPECT_EQ(vertical[0], 3);
    EXPECT_EQ(vertical[1], 23);
    EXPECT_EQ(std::count(vertical.begin(), vertical.end(), 683), 2); // both loops draw it
    EXPECT_EQ(vertical.back(), 1363);
    EXPECT_EQ(horizontal[0], 4);
    EXPECT_EQ(horizontal[1], 24);
    EXPECT_EQ(horizontal.back(), 764);
    const std::vector<Text> expected = {
        {696, 386, "1", clBlack, false, 10},
        {673, 348, "1", clBlack, false, 10},
        {693, 10, "Y", clRed, true, 14},
        {1346, 394, "X", clRed, true, 14},
    };
    EXPECT_EQ(canvas.texts, expected);
    EXPECT_EQ(canvas.fill, clWhite);
    const auto axes = canvas.InColor(clBlack);
    EXPECT_NE(std::find(axes.begin(), axes.end(), Segment{1356, 379, 1366, 384, clBlack, 2}),
              axes.end()); // the x arrow head
}

TEST_F(PlotFixture, OriginFarOffTheImageDrawsOnlyVisibleGridLines) {
    view.OriginX = -1000000;
    Redraw();
    int vertical = 0;
    for (const Segment& s : canvas.InColor(clSkyBlue)) {
        if (s.x1 != s.x2) continue;
        ++vertical;
        EXPECT_GE(s.x1, 0);
        EXPECT_LT(s.x1, 1366);
        EXPECT_EQ((s.x1 - view.OriginX) % 20, 0);
    }
    EXPECT_EQ(vertical, 1366 / 20 + 1);
}

// An overflow ends that curve at that sample; the curves after it are drawn whole.
TEST_F(PlotFixture, OverflowEndsOnlyItsOwnCurve) {
    const struct {
        const char* text;
        std::size_t segmentsBefore; // what the curve drew before its overflowing sample
    } cases[] = {
        {"10^4000*10^4000*X", 0},         // overflows at the first column
        {"10^4931*X", 0},                 // the value fits, its pixel row does not
        {"10^(4000*X)*10^(4000*X)", 695}, // X = 12/20 still fits, 13/20 overflows
    };
    for (const auto& c : cases) {
        functions.clear();
        canvas = RecordingCanvas{1366, 768};
        Add(c.text);
        funct1& after = Add("X");
        after.CurveColor = Rgb(9, 9, 9);
        const RedrawReport report = Redraw();
        EXPECT_EQ(report.overflowedCurves, 1u) << c.text;
        EXPECT_EQ(report.lastOverflowed, std::optional<std::size_t>(0)) << c.text;
        EXPECT_EQ(Curve().size(), c.segmentsBefore) << c.text;
        EXPECT_EQ(canvas.InColor(Rgb(9, 9, 9)).size(), 1366u) << c.text;
    }
    functions.clear();
    Add("X");
    EXPECT_EQ(Redraw().overflowedCurves, 0u);
    EXPECT_FALSE(Redraw().lastOverflowed);
}

// A curve is out of view when no sample on a column of the image is defined and on one of its
// rows as drawn (0 to 767 here); the others are drawn somewhere in the picture.
TEST_F(PlotFixture, CurvesWithNoSampleInTheViewAreReported) {
    const struct {
        const char* text;
        bool outOfView;
    } cases[] = {
        {"X", false},
        {"Sin(X)", false},
        {"100", true},               // above the image: every row clamped to -10
        {"-100", true},              // below it
        {"19.19", false},            // row 0.2: the first row
        {"19.21", true},             // row -0.2: above the image, though it rounds to 0
        {"-19.14", false},           // row 766.8: the last row
        {"-19.18", true},            // row 767.6: rounds to 768, below the last
        {"Sqrt(-1-X^2)", true},      // no sample defined
        {"1/(X-X)", true},           // division by zero everywhere
        {"Sqrt(X-34.1)", false},     // defined from column 1365, the last of the image
        {"Sqrt(X-34.12)", true},     // defined only at column 1366, right of the image
        {"Sqrt(-34.1-X)", false},    // defined only at column 1, the first sampled
        {"10^4000*10^4000*X", true}, // overflows before any sample
    };
    for (const auto& c : cases)
        Add(c.text);
    std::vector<std::size_t> expected;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        if (cases[i].outOfView) expected.push_back(i);
    EXPECT_EQ(Redraw().outOfView, expected);

    // On an interval: only its columns inside the image count; points count as lines do.
    const struct {
        const char* from;
        const char* to;
        bool outOfView;
    } intervals[] = {
        {"-5", "5", false},       {"-40", "-34.2", true}, // columns -10 to -1, left of the image
        {"-40", "-34.15", false},                         // up to column 0
        {"40", "50", true},                               // right of the image
        {"5", "-5", true},                                // empty
    };
    for (const auto& i : intervals) {
        functions.clear();
        Add("1", true, true);
        Add("1", false, true);
        from = i.from, to = i.to;
        const auto expectedHere =
            i.outOfView ? std::vector<std::size_t>{0, 1} : std::vector<std::size_t>{};
        EXPECT_EQ(Redraw().outOfView, expectedHere) << i.from << " to " << i.to;
    }
}

TEST_F(PlotFixture, HugeParameterValuesTakeTheLiteralPath) {
    // 10^40 is written " 1.0E+0040": its E is then a free parameter E of its own.
    parameters[0] = {true, 1e40L};
    parameters[4] = {true, 0};
    Add("A+X");
    Redraw();
    EXPECT_EQ(Curve().size(), 0u); // "1.0E+0040" with E replaced by 0 is no number: no curve
}

TEST(Zoom, Sequences) {
    std::vector<int> in;
    for (std::int32_t s = 20; in.size() < 12;)
        in.push_back(s = *ZoomIn(s));
    EXPECT_EQ(in, (std::vector<int>{28, 39, 55, 77, 108, 151, 211, 295, 413, 578, 809, 1133}));
    std::vector<int> out;
    std::int32_t s = 20;
    for (int i = 0; i < 7; ++i)
        if (auto next = ZoomOut(s)) out.push_back(s = *next);
    EXPECT_EQ(out, (std::vector<int>{14, 10, 7, 5, 4, 3}));
    EXPECT_FALSE(ZoomOut(3));
    EXPECT_EQ(*ZoomIn(*ZoomOut(5)), 6);
    EXPECT_EQ(*ZoomOut(*ZoomIn(20)), 20);
    // Zooming in stops at the cap instead of overflowing.
    std::int32_t z = 20;
    while (auto next = ZoomIn(z))
        z = *next;
    EXPECT_LE(z, kMaxPixelsPerUnit);
    EXPECT_GT(z * 1.4, kMaxPixelsPerUnit);
}

TEST(ParameterStep, BoxesShowEachStep) {
    const struct {
        double step;
        std::vector<int> positions;
        std::vector<std::string> boxes;
    } cases[] = {
        {1, {1, 2, 3, 2}, {"1", "2", "3", "2"}},
        {0.5, {1, 2, 3}, {"0.5", "1", "1.5"}},
        {0.5, {-1}, {"-0.5"}},
        {0.1, {1, 2, 3}, {"0.10000000000000001", "0.20000000000000002", "0.30000000000000003"}},
        {0.01, {1, 2, 3}, {"0.01", "0.02", "0.03"}},
        {-1, {1}, {"-1"}},
        {1, {500}, {"1"}}, // a long drag is one step
        {0, {1}, {"0"}},
    };
    for (const auto& c : cases) {
        std::string box = "0";
        int previous = 0;
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            const ParameterChange change = StepParameter(box, c.positions[i], previous, c.step);
            box = change.box;
            previous = c.positions[i];
            EXPECT_EQ(box, c.boxes[i]) << "step " << c.step << " move " << i;
        }
    }
    // The plot gets the unrounded sum; the box the reduced text the next step starts from.
    const ParameterChange change = StepParameter("0.10000000000000001", 2, 1, 0.1);
    EXPECT_EQ(change.value, 0.10000000000000001L + static_cast<long double>(0.1));
}

// Zooming about a pixel keeps the plot point under it within a pixel, through any scales.
TEST(ViewMath, ZoomAboutAPointKeepsItInPlace) {
    const struct {
        std::int32_t from, to;
        PixelPoint origin, pointer, expected;
    } cases[] = {
        {20, 28, {683, 384}, {683, 384}, {683, 384}}, // about the origin: it stays
        {20, 28, {683, 384}, {783, 384}, {643, 384}}, // 5 units right: 783 - 5 * 28
        {20, 14, {683, 384}, {783, 284}, {713, 354}}, // zoom out: 783 - 70, 284 + 70
        {20, 28, {0, 0}, {1, 1}, {0, 0}},             // 1 - 0.05 * 28 = -0.4 -> 0
        {3, 4, {0, 0}, {1, 0}, {0, 0}},               // 1 - 4/3 = -0.33 -> 0
        {2, 3, {0, 0}, {1, 0}, {0, 0}},               // 1 - 1.5 = -0.5 -> 0, halves to even
        {2, 3, {0, 0}, {3, 0}, {-2, 0}},              // 3 - 4.5 = -1.5 -> -2
        {20, 1000000, {-2000000000, 0}, {0, 0}, {-1073741824, 0}}, // kept inside 32 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZoomOrigin(c.from, c.to, c.origin, c.pointer), c.expected)
            << c.from << "->" << c.to << " at " << c.pointer.x << "," << c.pointer.y;
    // Whatever the steps, the point under the pointer stays within half a pixel of it.
    PixelPoint origin{683, 384};
    std::int32_t scale = 20;
    const PixelPoint pointer{1000, 100};
    for (int step : {1, 1, 1, -1, 3, -2, -4, 5, -9}) {
        const long double x = static_cast<long double>(pointer.x - origin.x) / scale;
        const long double y = static_cast<long double>(origin.y - pointer.y) / scale;
        const std::int32_t next = ZoomSteps(scale, step);
        origin = ZoomOrigin(scale, next, origin, pointer);
        scale = next;
        EXPECT_LE(fabsl(origin.x + x * scale - pointer.x), 0.5L) << "scale " << scale;
        EXPECT_LE(fabsl(origin.y - y * scale - pointer.y), 0.5L) << "scale " << scale;
    }
}

TEST(ViewMath, ZoomStepsStopAtTheLimits) {
    EXPECT_EQ(ZoomSteps(20, 1), 28);
    EXPECT_EQ(ZoomSteps(20, 2), 39);
    EXPECT_EQ(ZoomSteps(20, -1), 14);
    EXPECT_EQ(ZoomSteps(20, 0), 20);
    EXPECT_EQ(ZoomSteps(4, -5), 3);                     // the lower limit
    EXPECT_EQ(ZoomSteps(20, 1000), ZoomSteps(20, 100)); // the cap
    EXPECT_LE(ZoomSteps(20, 1000), kMaxPixelsPerUnit);
}

TEST(ViewMath, WheelUnitsAddUpToSteps) {
    const struct {
        std::vector<int> units;
        std::vector<int> steps;
    } cases[] = {
        {{120, 120, -120}, {1, 1, -1}},   // a classic wheel: one step a notch
        {{40, 40, 40, 40}, {0, 0, 1, 0}}, // a fine wheel: three events make a step
        {{240}, {2}},                     // two notches at once
        {{-60, 100, 100}, {0, 0, 1}},     // the rest keeps its sign
        {{90, -90, 90}, {0, 0, 0}},       // back and forth: nothing
    };
    for (const auto& c : cases) {
        StepAccumulator a;
        for (std::size_t i = 0; i < c.units.size(); ++i)
            EXPECT_EQ(a.Take(c.units[i]), c.steps[i]) << "event " << i;
    }
}

// Beyond the double range the step saturates, so a slider step never makes a parameter infinite.
TEST(ParameterStep, FieldSaturatesAtTheLargestDouble) {
    constexpr double kMax = std::numeric_limits<double>::max();
    const struct {
        const char* text;
        double step;
    } cases[] = {
        {"0.5", 0.5},      {"1e308", 1e308}, {"1e309", kMax}, {"1e400", kMax},
        {"-1e400", -kMax}, {"1e5000", kMax}, {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadParameterStep(c.text), c.step) << c.text;
    const ParameterChange change = StepParameter("0", 1, 0, ReadParameterStep("1e400"));
    EXPECT_TRUE(std::isfinite(change.value));
    EXPECT_EQ(change.box.find("Inf"), std::string::npos) << change.box;
}

// Every round runs each of its parts once and no other, whichever helpers wake which (they
// wake one another), round after round and with any count of helpers; a part's exception
// reaches the caller, and the next round runs as usual.
TEST(Workers, EachRoundRunsEachOfItsPartsOnce) {
    for (unsigned helpers : {0u, 1u, 2u, 3u, 5u, 8u, 15u}) {
        Workers workers(helpers);
        std::vector<std::atomic<int>> calls(helpers + 1);
        for (unsigned parts = 1; parts <= helpers + 1; ++parts)
            for (int round = 0; round < 40; ++round) {
                for (auto& c : calls)
                    c = 0;
                workers.Run([&](unsigned p) { ++calls[p]; }, parts);
                for (unsigned p = 0; p <= helpers; ++p)
                    ASSERT_EQ(calls[p], p < parts ? 1 : 0)
                        << helpers << " helpers, " << parts << " parts, part " << p;
            }
        if (helpers == 0) continue;
        EXPECT_THROW(workers.Run([&](unsigned p) {
            if (p == helpers / 2) throw std::runtime_error("part");
        }),
                     std::runtime_error);
        std::atomic<int> after = 0;
        workers.Run([&](unsigned) { ++after; });
        EXPECT_EQ(after, int(helpers + 1));
    }
}

// The redraw's threads follow the processors the program may use, as taskset or a container
// sets them, not the machine's count; PLOTVANE_THREADS sets the count outright.
TEST(Workers, FollowTheProcessorsTheProgramMayUse) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    const unsigned machine = unsigned(CPU_COUNT(&before));
    ASSERT_EQ(unsetenv("PLOTVANE_THREADS"), 0);
    EXPECT_EQ(UsableProcessors(), machine);
    for (unsigned allowed : {1u, 2u}) {
        if (allowed > machine) continue;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < int(allowed); ++cpu)
            if (CPU_ISSET(cpu, &before)) CPU_SET(cpu, &some), ++taken;
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        EXPECT_EQ(UsableProcessors(), allowed);
        EXPECT_EQ(Workers().Parts(), allowed);
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    const struct {
        const char* value;
        unsigned count;
    } settings[] = {{"3", 3},       {"1", 1},        {"256", 256},     {"0", machine},
                    {"x", machine}, {"2x", machine}, {"257", machine}, {"", machine}};
    for (const auto& s : settings) {
        ASSERT_EQ(setenv("PLOTVANE_THREADS", s.value, 1), 0);
        EXPECT_EQ(UsableProcessors(), s.count) << s.value;
    }
    EXPECT_EQ((setenv("PLOTVANE_THREADS", "3", 1), Workers().Parts()), 3u);
    ASSERT_EQ(unsetenv("PLOTVANE_THREADS"), 0);
}

} // namespace

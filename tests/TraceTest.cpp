#include <cmath>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/AnalysisJob.h"
#include "analysis/CurveFunction.h"
#include "analysis/Findings.h"
#include "analysis/Trace.h"
#include "analysis/Zeros.h"

namespace {

funct1 Curve(std::string text, bool lines = true, int first = 1, int last = 400) {
    funct1 f;
    f.FunctionText = std::move(text);
    f.DrawLines = lines;
    f.FirstColumn = first;
    f.LastColumn = last;
    return f;
}

// Plain formulas standing in for the engine: the geometry is what is tested.
Sample Value(long double v) {
    Sample s;
    s.value = v;
    return s;
}

constexpr int kWidth = 400;
const PlotView kView{20, 200, 150}; // 20 pixels a unit, the origin at (200, 150)

PixelPoint PixelOf(long double x, long double y) {
    return {int(std::lround(kView.OriginX + x * kView.PixelsPerUnit)),
            int(std::lround(kView.OriginY - y * kView.PixelsPerUnit))};
}

} // namespace

TEST(Trace, ClickCatchesTheNearestDrawnCurveWithinReach) {
    // 0: y = x; 1: y = 2 - x; 2: y = -1/(x - 0.025), a pole between two columns; 3: y = 3
    // drawn with points.
    std::vector<funct1> curves{Curve("X"), Curve("2-X"), Curve("-1/(X-0.025)"), Curve("3", false)};
    const CurveSampler sample = [](std::size_t curve, long double x) {
        switch (curve) {
        case 0:
            return Value(x);
        case 1:
            return Value(2 - x);
        case 2:
            return Value(-1 / (x - 0.025L));
        default:
            return Value(3);
        }
    };
    auto at = [&](PixelPoint p) { return CurveAtPixel(kView, p, curves, kWidth, sample); };
    const PixelPoint onX = PixelOf(-3, -3);
    EXPECT_EQ(at(onX), 0u);
    EXPECT_EQ(at({onX.x + 3, onX.y + 3}), 0u);           // about 4.2 pixels off the line
    EXPECT_EQ(at({onX.x + 4, onX.y + 4}), std::nullopt); // about 5.7 pixels off
    EXPECT_EQ(at(PixelOf(-4, 1)), std::nullopt);         // empty space
    // Where y = x and y = 2 - x cross, the curve drawn later lies on top.
    EXPECT_EQ(at(PixelOf(1, 1)), 1u);
    // Near them, the nearer one.
    EXPECT_EQ(at({PixelOf(1, 1).x + 2, PixelOf(1, 1).y - 4}), 0u);
    // The pole: caught on a branch, not where the drawing leaves the jump unjoined.
    EXPECT_EQ(at(PixelOf(-0.5L, 1.905L)), 2u);
    EXPECT_EQ(at({200, 100}), std::nullopt);
    // Points: near a drawn point, not between two that the drawing leaves unjoined (none are
    // farther apart than a column, so this is a point of the curve).
    EXPECT_EQ(at(PixelOf(-6, 3)), 3u);
    EXPECT_EQ(at({PixelOf(-6, 3).x, PixelOf(-6, 3).y + 6}), std::nullopt);
    // Hidden curves and curves whose span misses the pixel are never caught.
    curves[0].Hidden = true;
    EXPECT_EQ(at(onX), std::nullopt);
    curves[0].Hidden = false;
    curves[0].FirstColumn = onX.x + 20;
    EXPECT_EQ(at(onX), std::nullopt);
}

TEST(Trace, MarkerStepsOnTheVisiblePartOfTheSpan) {
    const funct1 whole = Curve("X", true, 1, kWidth);
    const funct1 interval = Curve("X", true, 180, 220);
    const struct {
        const funct1& f;
        int column;
        int steps;
        int expected;
    } rows[] = {
        {whole, 100, 1, 101},    {whole, 100, -10, 90},    {whole, 395, 10, kWidth - 1},
        {whole, 5, -10, 1},      {interval, 200, 30, 220}, {interval, 200, -30, 180},
        {interval, 219, 1, 220},
    };
    for (const auto& r : rows)
        EXPECT_EQ(StepColumn(r.f, kWidth, r.column, r.steps), r.expected)
            << r.column << " " << r.steps;
}

TEST(Trace, UpAndDownCycleTheShownCurves) {
    std::vector<funct1> curves{Curve("X"), Curve("Y", true, 1, kWidth), Curve("2"), Curve("")};
    curves[1].Hidden = true;
    EXPECT_EQ(NextShownCurve(curves, kWidth, 0, 1), 2u);
    EXPECT_EQ(NextShownCurve(curves, kWidth, 2, 1), 0u); // round, past the empty text
    EXPECT_EQ(NextShownCurve(curves, kWidth, 0, -1), 2u);
    curves[2].FirstColumn = kWidth + 5; // off the image
    curves[2].LastColumn = kWidth + 10;
    EXPECT_EQ(NextShownCurve(curves, kWidth, 0, 1), 0u);
    curves[0].Hidden = true;
    EXPECT_EQ(NextShownCurve(curves, kWidth, 0, 1), std::nullopt);
}

TEST(Trace, SearchRangeIsTheWindowOrTheCurvesInterval) {
    funct1 f = Curve("X");
    const SearchRange window = SearchRangeFor(kView, kWidth, f, {"-1", "3"});
    EXPECT_EQ(window.kind, SearchedRange::VisibleWindow);
    EXPECT_EQ(window.range.from, -10.0L);
    EXPECT_EQ(window.range.to, (kWidth - 1 - 200) / 20.0L);
    EXPECT_EQ(window.range.columns, kWidth);
    f.OnInterval = true;
    const SearchRange interval = SearchRangeFor(kView, kWidth, f, {"3", "-1"});
    EXPECT_EQ(interval.kind, SearchedRange::CurveInterval);
    EXPECT_EQ(interval.range.from, -1.0L);
    EXPECT_EQ(interval.range.to, 3.0L);
    EXPECT_EQ(interval.range.columns, 81); // a column per pixel at 20 a unit, both ends
    // A huge interval is searched at a bounded number of columns.
    EXPECT_EQ(SearchRangeFor(kView, kWidth, f, {"-1e30", "1e30"}).range.columns, kMaxSearchColumns);
    // Two curves: where both are drawn.
    const funct1 g = Curve("2-X");
    f.OnInterval = false;
    funct1 onInterval = g;
    onInterval.OnInterval = true;
    const SearchRange both = SearchRangeFor(kView, kWidth, f, onInterval, {"-1", "3"});
    EXPECT_EQ(both.kind, SearchedRange::CurveInterval);
    EXPECT_EQ(both.range.from, -1.0L);
    EXPECT_EQ(both.range.to, 3.0L);
    EXPECT_EQ(SearchRangeFor(kView, kWidth, f, g, {"-1", "3"}).kind, SearchedRange::VisibleWindow);
    EXPECT_EQ(SearchedText(Language::English, interval),
              "Searched: X from -1 to 3 (the curve's interval)");
    EXPECT_EQ(SearchedText(Language::Ukrainian, window), "Пошук: X від -10 до 9.95 (видиме вікно)");
}

TEST(Trace, TypedXIsReadStrictly) {
    const struct {
        const char* text;
        std::optional<long double> x;
        const char* message;
    } rows[] = {
        {"1.5", 1.5L, ""},
        {" -2e1 ", -20.0L, ""},
        {"1,5", std::nullopt, "Not a number: \"1,5\". Write digits with a point, such as 1.5"},
        {"1.5x", std::nullopt, "Not a number: \"1.5x\". Write digits with a point, such as 1.5"},
        {"", std::nullopt, "Not a number: \"\". Write digits with a point, such as 1.5"},
        {"1e999", std::nullopt, "The number is out of range"},
    };
    for (const auto& r : rows) {
        const TypedX read = ReadTypedX(Language::English, r.text);
        EXPECT_EQ(read.x, r.x) << r.text;
        EXPECT_EQ(read.message, r.message) << r.text;
    }
    EXPECT_EQ(ReadTypedX(Language::Russian, "1,5").message,
              "Не число: «1,5». Пишите цифры с точкой, например 1.5");
}

TEST(Trace, TextsFillTheirPlacesOnce) {
    EXPECT_EQ(TraceText(Language::English, TraceWord::IntersectionsOf, "%2", "X"),
              "Intersections of %2 and X");
    EXPECT_EQ(XText(0.05L, 2), "0.05");
    EXPECT_EQ(XText(-1.25L, 1), "-1.3");
    EXPECT_EQ(XText(3, 4), "3");
    // Every word in every language, and each language its own.
    for (int w = 0; w <= int(TraceWord::NotResolvedAt); ++w) {
        const auto word = TraceWord(w);
        EXPECT_FALSE(TraceText(Language::English, word).empty());
        EXPECT_NE(TraceText(Language::English, word), TraceText(Language::Russian, word));
        EXPECT_NE(TraceText(Language::Russian, word), TraceText(Language::Ukrainian, word));
    }
}

TEST(Trace, JobsAnswerWithTheSearchesOfTheirQuestion) {
    Parameters parameters{};
    parameters[0] = {true, 2}; // A = 2
    AnalysisJob roots{Question::Roots, "X^2-A", "", parameters, {-5, 5, 201}};
    const AnalysisAnswer answer = Answer(roots, {});
    CurveFunction f("X^2-A", parameters);
    const AnalysisResult direct = FindRoots(f, roots.range);
    ASSERT_EQ(answer.result.findings.size(), 2u);
    ASSERT_EQ(direct.findings.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(FindingLine(Language::English, answer.result.findings[i]),
                  FindingLine(Language::English, direct.findings[i]));
    EXPECT_TRUE(answer.curve.empty());
    // The area also gives the curve at every column for its tint, undefined where f is.
    const AnalysisJob area{Question::Area, "Sqrt(X)", "", parameters, {-1, 1, 21}};
    const AnalysisAnswer tinted = Answer(area, {});
    ASSERT_EQ(tinted.curve.size(), 21u);
    EXPECT_EQ(tinted.curve.front().first, -1.0L);
    EXPECT_EQ(tinted.curve.back().first, 1.0L);
    EXPECT_FALSE(tinted.curve[5].second.has_value()); // Sqrt(-0.5)
    EXPECT_EQ(tinted.curve[20].second, std::optional<long double>(1.0L));
    // Intersections take the other curve.
    const AnalysisJob meet{Question::Intersections, "X", "2-X", parameters, {-5, 5, 201}};
    const AnalysisAnswer met = Answer(meet, {});
    ASSERT_EQ(met.result.findings.size(), 1u);
    EXPECT_EQ(met.result.findings[0].kind, FindingKind::Intersection);
    EXPECT_EQ(met.result.findings[0].x, 1.0L);
    // A job stopped before it starts says so.
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_TRUE(Answer(roots, stopped.get_token()).result.cancelled);
    // The same job, and jobs that differ in any input.
    EXPECT_TRUE(SameJob(roots, roots));
    AnalysisJob other = roots;
    other.parameters[0].ParamValue = 3;
    EXPECT_FALSE(SameJob(roots, other));
    other = roots;
    other.range.columns = 202;
    EXPECT_FALSE(SameJob(roots, other));
    other = roots;
    other.question = Question::Extrema;
    EXPECT_FALSE(SameJob(roots, other));
    // The value as drawn, at exactly X.
    const Sample at = ValueOf("X^2-A", parameters, 1.5L);
    EXPECT_EQ(at.error, 0);
    EXPECT_EQ(at.value, 0.25L);
    EXPECT_NE(ValueOf("Ln(X)", parameters, 0).error, 0);
}

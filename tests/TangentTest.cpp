// Lines pinned to curves: their equations on a table of curves with known answers, every shown
// digit of random functions' lines against the 113-bit program, and the drawing of a line
// across the view, clipped right at its edges.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QuadReference.h"
#include "RandomFunctions.h"
#include "RecordingCanvas.h"
#include "SlopeReference.h"
#include "analysis/ProvenDigits.h"
#include "analysis/Tangent.h"
#include "core/drawing/PinnedLineDrawing.h"
#include "engine/FloatEnvironment.h"
#include "engine/NumberText.h"

namespace {

using analysis::LineAt;
using slope_reference::Quad;
using slope_reference::ReadShown;
using slope_reference::Show;

Parameters WithA(long double a) {
    Parameters p{};
    p[0] = {true, a};
    return p;
}

TEST(Tangent, EquationsOfKnownCurves) {
    const DefaultFloatEnvironment floatEnvironment;
    const struct {
        const char* function;
        long double a; // parameter A
        long double x;
        LineKind kind;
        const char* equation;
    } cases[] = {
        {"X^2", 0, 1, LineKind::Tangent, "Y = 2*X - 1"},
        {"X^2", 0, 1, LineKind::Normal, "Y = -0.5*X + 1.5"},
        {"X^2", 0, -3, LineKind::Tangent, "Y = -6*X - 9"},
        {"Sin(X)", 0, 0, LineKind::Tangent, "Y = 1*X + 0"},
        {"Sin(X)", 0, 0, LineKind::Normal, "Y = -1*X + 0"},
        // The parameter as drawn: the line follows A.
        {"A*X^3", 2, 1, LineKind::Tangent, "Y = 6*X - 4"},
        {"A*X^3", 3, 1, LineKind::Tangent, "Y = 9*X - 6"},
        {"A*X^3", -0.5L, 2, LineKind::Tangent, "Y = -6*X + 8"},
        // A flat tangent's normal is vertical.
        {"X^2", 0, 0, LineKind::Tangent, "Y = 0*X + 0"},
        {"X^2", 0, 0, LineKind::Normal, "X = 0"},
        {"(X-A)^2+1", 1.5L, 1.5L, LineKind::Normal, "X = 1.5"},
        // Where there is no line: the slope command's words.
        {"Abs(X)", 0, 0, LineKind::Tangent, "kink at\t0\t-1\t1"},
        {"Abs(X)", 0, 0, LineKind::Normal, "kink at\t0\t-1\t1"},
        {"Int(X)", 0, 1, LineKind::Tangent, "jump at\t1"},
        {"Sqrt(X)", 0, 0, LineKind::Tangent, "end of domain at\t0"},
        {"Sqrt(X)", 0, 0, LineKind::Normal, "end of domain at\t0"},
        {"1/(X-1)", 0, 1, LineKind::Tangent, "Error: division by zero"},
        {"Ln(X)", 0, -1, LineKind::Normal, "Inadmissible meaning or syntax error"},
    };
    for (const auto& c : cases) {
        CurveFunction f(c.function, WithA(c.a));
        const LineAt line = analysis::LineOf(f, c.x, c.kind);
        const std::string where = std::string(c.function) + " at " + FormatFixed(c.x, 0, 3) +
                                  (c.kind == LineKind::Tangent ? " tangent" : " normal");
        EXPECT_EQ(analysis::LineEquation(Language::English, line, c.x), c.equation) << where;
        EXPECT_EQ(line.shown, c.equation[0] == 'Y' || c.equation[0] == 'X') << where;
        // In every language, the words are the slope command's.
        if (line.shown) continue;
        for (Language language : {Language::Russian, Language::Ukrainian}) {
            EXPECT_EQ(analysis::LineEquation(language, line, c.x),
                      analysis::SlopeLine(language, analysis::SlopeOf(f, c.x, 1), c.x))
                << where;
        }
    }
}

// The lines of every listed curve, with the parameters as now: a slider step moves them, a
// hidden curve's and a refused line are not drawn.
TEST(Tangent, ResolvedLinesFollowTheParametersAndTheCurves) {
    std::vector<funct1> functions(3);
    functions[0].FunctionText = "A*Sin(X)";
    functions[0].CurveColor = 0x0000FF;
    functions[0].Lines = {{0, LineKind::Tangent}, {1.5L, LineKind::Normal}};
    functions[1].FunctionText = "Abs(X)";
    functions[1].Lines = {{0, LineKind::Tangent}};
    functions[2].FunctionText = "X^2";
    functions[2].Hidden = true;
    functions[2].Lines = {{1, LineKind::Tangent}};
    for (long double a : {1.0L, 2.5L}) {
        const auto resolved = analysis::ResolveLines(functions, WithA(a));
        ASSERT_EQ(resolved.size(), 4u);
        EXPECT_EQ(resolved[1].curve, 0u);
        EXPECT_EQ(resolved[1].index, 1u);
        EXPECT_EQ(resolved[2].curve, 1u);
        EXPECT_FALSE(resolved[2].line.shown);
        // The tangent of A*Sin(X) at 0 is Y = A*X.
        EXPECT_EQ(analysis::LineEquation(Language::English, resolved[0].line, 0),
                  "Y = " + analysis::ProvenDigits(a, a) + "*X + 0");
        std::vector<LineGeometry> drawn;
        analysis::LineGeometries(functions, resolved, drawn);
        ASSERT_EQ(drawn.size(), 2u); // Abs's kink and the hidden curve's are not drawn
        EXPECT_EQ(drawn[0].color, 0x0000FFu);
        EXPECT_NEAR(double(drawn[0].slope), double(a), 1e-15);
        // The normal at 1.5: through (1.5, A*Sin(1.5)), slope -1/(A*Cos(1.5)).
        EXPECT_NEAR(double(drawn[1].y0), double(a * sinl(1.5L)), 1e-15);
        EXPECT_NEAR(double(drawn[1].slope), double(-1 / (a * cosl(1.5L))), 1e-12);
    }
}

// Random functions at random places: every digit of m and b shown holds against the 113-bit
// program's derivative (by differences) and value.
class RandomLines : public testing::TestWithParam<LineKind> {};

TEST_P(RandomLines, EveryShownDigitHolds) {
    const LineKind kind = GetParam();
    const DefaultFloatEnvironment floatEnvironment;
    Functions functions(20270302);
    std::mt19937_64 rng(29);
    std::uniform_real_distribution<double> place(-20, 20);
    int checked = 0, vertical = 0, failures = 0;
    for (int i = 0; i < 3000 && failures < 5; ++i) {
        const std::string text = functions.Whole();
        const Parameters parameters = RandomParameters(rng, false);
        const QuadReference reference(text, parameters);
        if (!reference.Usable()) continue;
        CurveFunction f(text, parameters);
        const long double x = i % 5 == 0 ? roundl(place(rng)) : place(rng);
        const LineAt line = analysis::LineOf(f, x, kind);
        if (!line.shown) continue;
        const auto d = slope_reference::Difference(reference, x, 1);
        const auto y = reference.At(x);
        if (!d || !y) continue;
        if (f.Enclose(x - (long double)d->step, x + (long double)d->step).mayStep) continue;
        // A vertical normal: the curve is flat there.
        if (line.vertical) {
            ++vertical;
            EXPECT_LE(fabsq(d->value), d->error + Quad(0x1p-40L)) << text << " at " << double(x);
            continue;
        }
        // The line's slope and its error: the normal's -1/m carries m's error over m^2.
        Quad m = d->value, mError = d->error;
        if (kind == LineKind::Normal) {
            if (fabsq(m) <= 2 * mError) continue; // the reference cannot tell the normal's slope
            mError = 2 * mError / (m * m);
            m = -1 / m;
        }
        const Quad b = *y - m * Quad(x);
        const Quad bError = fabsq(Quad(x)) * mError + fmaxq(1, fabsq(*y)) * Quad(1e-31L);
        const auto mShown = ReadShown(line.mText), bShown = ReadShown(line.bText);
        ++checked;
        const bool holds = fabsq(mShown.value - m) <= mShown.halfUnit + mError &&
                           fabsq(bShown.value - b) <= bShown.halfUnit + bError;
        EXPECT_TRUE(holds) << text << " at " << FormatFixed(x, 0, 20) << ": "
                           << analysis::LineEquation(Language::English, line, x) << " against m "
                           << Show(m) << " ± " << Show(mError) << ", b " << Show(b) << " ± "
                           << Show(bError);
        failures += !holds;
    }
    // Many random functions are flat somewhere (Int, Frac, no X): their normals are vertical.
    EXPECT_GT(checked, kind == LineKind::Tangent ? 700 : 250);
    if (kind == LineKind::Normal) {
        EXPECT_GT(vertical, 300);
    }
}

INSTANTIATE_TEST_SUITE_P(Tangent, RandomLines,
                         testing::Values(LineKind::Tangent, LineKind::Normal));

// Each end of a clipped line on an edge of the picture, and the segment on the line.
void ExpectAcross(const PlotView& view, int w, int h, const LineGeometry& line,
                  const PixelSegment& s, const std::string& where) {
    for (auto [x, y] : {std::pair{s.x1, s.y1}, std::pair{s.x2, s.y2}}) {
        EXPECT_TRUE(x >= 0 && x <= w - 1 && y >= 0 && y <= h - 1)
            << where << ": " << double(x) << ", " << double(y);
        EXPECT_TRUE(x == 0 || x == w - 1 || y == 0 || y == h - 1)
            << where << ": an end inside, " << double(x) << ", " << double(y);
        if (line.vertical) {
            EXPECT_EQ(x, ColumnOf(view, line.x0)) << where;
        } else {
            const long double plotX = (x - view.OriginX) / view.PixelsPerUnit;
            const long double plotY = (view.OriginY - y) / view.PixelsPerUnit;
            const long double expected = line.y0 + line.slope * (plotX - line.x0);
            EXPECT_NEAR(double(plotY), double(expected), 1e-9 * fmax(1, fabs(double(line.slope))))
                << where;
        }
    }
}

TEST(PinnedLineDrawing, LinesAreClippedRightAtTheEdges) {
    const PlotView view{20, 400, 300};
    const int w = 800, h = 600;
    const struct {
        const char* what;
        LineGeometry line;
        std::optional<PixelSegment> expected;
    } cases[] = {
        {"flat", {0, 1, 0, false, 0}, PixelSegment{0, 280, 799, 280}},
        {"diagonal", {0, 0, 1, false, 0}, PixelSegment{101, 599, 700, 0}},
        {"vertical", {2, 0, 0, true, 0}, PixelSegment{440, 0, 440, 599}},
        {"vertical beside the view", {100, 0, 0, true, 0}, std::nullopt},
        {"vertical on the last column", {19.95L, 0, 0, true, 0}, PixelSegment{799, 0, 799, 599}},
        {"above the view", {0, 100, 0, false, 0}, std::nullopt},
        {"steep", {0, 0, 1e9L, false, 0}, std::nullopt},
        {"steep and falling", {1, 0, -1e12L, false, 0}, std::nullopt},
        {"through a corner", {-20, 15, 1, false, 0}, PixelSegment{0, 0, 0, 0}},
        {"missing a corner", {-20, 15.1L, 1, false, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<PixelSegment> s = LineAcrossView(view, w, h, c.line);
        if (c.expected) {
            ASSERT_TRUE(s) << c.what;
            EXPECT_NEAR(double(s->x1), double(c.expected->x1), 1e-9) << c.what;
            EXPECT_NEAR(double(s->y1), double(c.expected->y1), 1e-9) << c.what;
            EXPECT_NEAR(double(s->x2), double(c.expected->x2), 1e-9) << c.what;
            EXPECT_NEAR(double(s->y2), double(c.expected->y2), 1e-9) << c.what;
        }
        if (s) ExpectAcross(view, w, h, c.line, *s, c.what);
    }
    // The steep ones reach the top and the bottom rows; the one missing the corner misses.
    for (int k : {6, 7}) {
        const auto s = LineAcrossView(view, w, h, cases[k].line);
        ASSERT_TRUE(s) << cases[k].what;
        EXPECT_EQ(std::min(s->y1, s->y2), 0) << cases[k].what;
        EXPECT_EQ(std::max(s->y1, s->y2), h - 1) << cases[k].what;
    }
    EXPECT_TRUE(LineAcrossView(view, w, h, cases[8].line)); // (0, 0): the top left pixel
    EXPECT_FALSE(LineAcrossView(view, w, h, cases[9].line));
}

// Drawn, every dash lies on the picture and on the line, the dashes keep their places along
// the line as the view moves, and the pinned point is marked.
TEST(PinnedLineDrawing, DashesStayOnThePictureAndOnTheLine) {
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> coordinate(-30, 30), exponent(-4, 8);
    const int w = 640, h = 480;
    for (int i = 0; i < 300; ++i) {
        const PlotView view{int(std::uniform_int_distribution<int>(3, 200)(rng)),
                            int(coordinate(rng) * 20) + w / 2, int(coordinate(rng) * 20) + h / 2};
        LineGeometry line{coordinate(rng), coordinate(rng) / 3,
                          (i % 2 ? 1 : -1) * std::pow(10.0L, exponent(rng)), i % 11 == 0, 0x00FF00};
        RecordingCanvas canvas(w, h);
        DrawPinnedLines(canvas, view, {&line, 1});
        const auto s = LineAcrossView(view, w, h, line);
        EXPECT_EQ(!canvas.segments.empty(), s.has_value()) << i;
        for (const Segment& d : canvas.segments) {
            EXPECT_EQ(d.color, 0x00FF00u);
            EXPECT_EQ(d.width, 1);
            for (auto [x, y] : {std::pair{d.x1, d.y1}, std::pair{d.x2, d.y2}}) {
                EXPECT_TRUE(x >= 0 && x < w && y >= 0 && y < h) << i << ": " << x << ", " << y;
                // Within a pixel of the line, across it.
                const long double px = ColumnOf(view, line.x0), py = RowOf(view, line.y0);
                const long double off = line.vertical ? fabsl(x - px)
                                                      : fabsl((y - py) + line.slope * (x - px)) /
                                                            sqrtl(1 + line.slope * line.slope);
                EXPECT_LE(double(off), 1.0) << i;
            }
        }
        // The box at the point, where the point is on the picture.
        const long double px = ColumnOf(view, line.x0), py = RowOf(view, line.y0);
        const bool onPicture = px >= 0 && px < w && py >= 0 && py < h;
        if (onPicture) {
            EXPECT_EQ(canvas.dots.size(), 1u) << i;
        }
    }
    // A pan by whole pixels moves every dash by as many.
    const LineGeometry line{0.3L, -0.2L, 0.4L, false, 0};
    RecordingCanvas before(800, 600), after(800, 600);
    DrawPinnedLines(before, {20, 400, 300}, {&line, 1});
    DrawPinnedLines(after, {20, 430, 300}, {&line, 1});
    ASSERT_GT(before.segments.size(), 10u);
    std::size_t moved = 0;
    for (const Segment& a : after.segments)
        for (const Segment& b : before.segments)
            moved += a.x1 == b.x1 + 30 && a.y1 == b.y1 && a.x2 == b.x2 + 30 && a.y2 == b.y2;
    // All but the dashes cut by the picture's sides.
    EXPECT_GE(moved + 4, after.segments.size());
}

} // namespace

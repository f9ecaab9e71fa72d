// The kept redraw on the image canvas, pixel for pixel against a full redraw on a cleared image:
// the background drawn in one pass over a table of views, and random gesture sequences with
// scrolling pans, at pixel ratios 1, 1.5 and 2, with and without threads.
#include <QImage>
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "core/ViewMath.h"
#include "core/drawing/KeptPlot.h"
#include "core/drawing/PinnedLineDrawing.h"
#include "core/drawing/PlotDriver.h"
#include "core/sampling/Workers.h"
#include "image/ImageCanvas.h"
#include "tests/GestureScript.h"

namespace {

// The size is given in logical pixels. The image holds width * ratio by height * ratio device
// pixels, each rounded, so 300 x 180 at ratio 1.5 becomes 450 x 270. The callers go on drawing in
// logical units, while the comparisons below count device pixels.
QImage Blank(int width, int height, qreal ratio) {
    QImage image(qRound(width * ratio), qRound(height * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black); // what neither redraw leaves anywhere
    return image;
}

// The reference the kept redraw is measured against. It starts from a new image and a new canvas
// at each call, so nothing from an earlier picture can reach it. `functions` is taken by value, so
// nothing RedrawPlot does to the vector shows in the caller's, which the kept redraw goes on
// using. No Workers are passed, also where the kept redraw has them.
QImage FullRedraw(int width, int height, qreal ratio, const PlotView& view,
                  std::vector<funct1> functions, const Parameters& parameters,
                  IntervalTexts interval, RedrawReport* report = nullptr) {
    QImage image = Blank(width, height, ratio);
    ImageCanvas canvas(image);
    canvas.SetFillColor(clWhite);
    canvas.FillRect(0, 0, width, height);
    const RedrawReport r = RedrawPlot(canvas, view, functions, parameters, interval);
    // Only the tests that compare the reports as well as the pixels ask for it.
    if (report != nullptr) *report = r;
    return image;
}

// Where two pictures differ, for a failure's message.
std::string Difference(const QImage& a, const QImage& b) {
    // The loop below reads `b` at the coordinates of `a`, so the sizes have to agree first.
    if (a.size() != b.size()) return "sizes differ";
    // The box starts inside out, so the first differing pixel sets all four sides. Two equal
    // pictures would leave it that way, with a count of 0.
    int x1 = a.width(), y1 = a.height(), x2 = -1, y2 = -1, n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                x1 = std::min(x1, x), x2 = std::max(x2, x);
                y1 = std::min(y1, y), y2 = std::max(y2, y);
                ++n;
            }
    // Both corners are inclusive and in device pixels: a single differing pixel at (7, 9) reads
    // (7, 9) - (7, 9).
    return std::to_string(n) + " pixels in (" + std::to_string(x1) + ", " + std::to_string(y1) +
           ") - (" + std::to_string(x2) + ", " + std::to_string(y2) + ")";
}

// The picture as the window shows it: the ring's columns in order, the canvas left as it is.
QImage Shown(const QImage& image, int phase) {
    QImage shown = image.copy();
    for (int y = 0; y < shown.height(); ++y) {
        // Reading a row as QRgb relies on 32 bits a pixel, which Blank's Format_RGB32 gives.
        const QRgb* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QRgb* to = reinterpret_cast<QRgb*>(shown.scanLine(y));
        // `phase` is the ring column shown at the left edge, in device pixels. With a width of 400
        // and a phase of 30, column 0 comes from ring column 30, column 369 from 399, and column
        // 370 wraps round to 0.
        for (int x = 0; x < shown.width(); ++x)
            to[x] = from[(x + phase) % shown.width()];
    }
    return shown;
}

// The pixels of `now` that differ from `before` moved as the damage says, and lie in none of
// its rectangles (empty when the damage covers every change).
std::string Uncovered(const QImage& before, const QImage& now, const PictureDamage& damage,
                      qreal ratio) {
    // Damage of the whole picture covers any change, so there is nothing to look for. A test that
    // wants partial damage has to check `whole` itself, as an empty result does not tell the two
    // apart.
    if (damage.whole) return {};
    // The damage is in logical pixels and the images are in device pixels: a move of 30 at ratio 2
    // is 60 columns. The move is across only; after a vertical change the rectangles have to cover
    // whatever differs.
    const int dx = int(std::lround(damage.dx * ratio));
    // Each edge is scaled and rounded by itself, and the far edges are exclusive. Two rectangles
    // that share an edge therefore still meet without a gap at ratio 1.5, where an edge at 3 goes
    // to 4.5 and rounds to 5 for both.
    auto inDamage = [&](int x, int y) {
        for (const PixelRect& r : damage.rects)
            if (x >= std::lround(r.x1 * ratio) && x < std::lround(r.x2 * ratio) &&
                y >= std::lround(r.y1 * ratio) && y < std::lround(r.y2 * ratio))
                return true;
        return false;
    };
    int n = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x) {
            // A pixel now at x stood at x - dx before the move. With dx = 60, columns 0 to 59 have
            // no source inside the old picture, so they count as changed and must lie in a
            // rectangle, whatever their colour.
            const int from = x - dx;
            const bool same =
                from >= 0 && from < before.width() && before.pixel(from, y) == now.pixel(x, y);
            // The increment comes last in the condition, so `n` counts only uncovered pixels, and
            // the position is stored for the first of them alone: the leftmost in the topmost row
            // that has one.
            if (!same && !inDamage(x, y) && n++ == 0) firstX = x, firstY = y;
        }
    if (n == 0) return {};
    return std::to_string(n) + " changed pixels outside the damage, the first at (" +
           std::to_string(firstX) + ", " + std::to_string(firstY) + ")";
}

// Without curves only the background is left to compare. The origins lie far outside, on the edges
// and one pixel to either side of some of them, so axes are tried in sight, just cut off and out
// of sight: 600 views over the three ratios.
TEST(KeptPicture, BackgroundInOnePassIsTheLinesPixels) {
    const int width = 300, height = 180;
    for (qreal ratio : {1.0, 1.5, 2.0})
        for (std::int32_t scale : {1, 3, 20, 97, 1000})
            for (std::int32_t ox : {-5000, -1, 0, 1, 150, 299, 300, 7000})
                for (std::int32_t oy : {-900, 0, 90, 179, 181}) {
                    const PlotView view{scale, ox, oy};
                    QImage image = Blank(width, height, ratio);
                    ImageCanvas canvas(image);
                    // A new KeptPlot for each view, so each picture is a first redraw with nothing
                    // kept from the view before.
                    KeptPlot kept;
                    std::vector<funct1> none;
                    kept.Redraw(canvas, view, none, Parameters{}, {"0", "1"});
                    // The canvas is new and has been drawn on once, so the image is compared as it
                    // stands, without Shown or Settle.
                    ASSERT_EQ(image, FullRedraw(width, height, ratio, view, none, Parameters{},
                                                {"0", "1"}))
                        << ratio << " " << scale << " " << ox << " " << oy;
                }
}

// One run of the gesture test. The seed fixes the random generator, so a failing run can be
// repeated.
struct Sequence {
    qreal ratio;
    bool threads;
    unsigned seed;
};

// Holds no state of its own; it only hands a Sequence to the test. The sequences are listed at the
// end of the file.
class KeptPictureRun : public ::testing::TestWithParam<Sequence> {};

// One image, canvas and KeptPlot live through all 300 steps, so an error in what is kept can
// surface many steps after the gesture that caused it. Each step is checked on its own against a
// full redraw of the same scene.
TEST_P(KeptPictureRun, EveryPictureIsTheFullRedraws) {
    const Sequence run = GetParam();
    Workers workers;
    std::mt19937 random(run.seed);
    GestureScene scene;
    QImage image = Blank(scene.width, scene.height, run.ratio);
    ImageCanvas canvas(image);
    KeptPlot kept;
    int scrolls = 0;
    // Still the black image here, so the first redraw's damage must cover whatever it draws in
    // another colour.
    QImage before = image.copy();
    for (int step = 0; step < 300; ++step) {
        // This builds more than a message: Step makes the next gesture and changes the scene, so
        // it has to run before both redraws, and once a step.
        const std::string at =
            std::string("step ") + std::to_string(step) + " after " + scene.Step(random);
        const RedrawReport report =
            kept.Redraw(canvas, scene.view, scene.functions, scene.parameters,
                        {scene.from, scene.to}, run.threads ? &workers : nullptr);
        // Counted so that the end of the test can tell whether the scrolling path was taken at
        // all; equal pictures alone would not show that.
        scrolls += kept.Scrolled();
        RedrawReport full;
        const QImage expected =
            FullRedraw(scene.width, scene.height, run.ratio, scene.view, scene.functions,
                       scene.parameters, {scene.from, scene.to}, &full);
        // A redraw that reuses most of its picture must still report on all of the curves, as the
        // full one does.
        EXPECT_EQ(report.outOfView, full.outOfView) << at;
        EXPECT_EQ(report.overflowedCurves, full.overflowedCurves) << at;
        // Taken before Settle, with the phase the redraw left. `before` and `now` are both in
        // shown order, so Uncovered can compare them although the ring may start at different
        // columns in the two steps.
        const QImage now = Shown(image, canvas.Phase());
        const std::string uncovered = Uncovered(before, now, kept.Damage(), run.ratio);
        ASSERT_TRUE(uncovered.empty()) << at << ": " << uncovered;
        before = now;
        // Compared as the window shows it: every few steps straight from the ring, first.
        if (step % 3 != 0) {
            // Settle puts the ring's columns in plain order, so the image itself can be compared.
            // Steps 0, 3, 6 and so on leave it out, so that the next redraw starts from whatever
            // phase this one left.
            canvas.Settle();
            ASSERT_EQ(image, expected) << at << ": " << Difference(image, expected);
        }
    }
    canvas.Settle();
    EXPECT_EQ(canvas.Phase(), 0);
    // Only whole ratios scroll; the sequences do.
    if (run.ratio == std::floor(run.ratio))
        EXPECT_GT(scrolls, 10);
    else
        EXPECT_EQ(scrolls, 0);
}

// Slider steps of a letter a few of many curves use: each picture is the full redraw's, only
// the tiles those curves cover are drawn again, and the damage covers every changed pixel.
TEST(KeptPicture, SliderStepsDrawOnlyWhereTheChangedCurvesAre) {
    struct Case {
        qreal ratio;
        bool threads;
    };
    Workers workers;
    // Both whole ratios, each with and without the workers, which are shared by the cases.
    for (const Case c : {Case{1, false}, Case{1, true}, Case{2, false}, Case{2, true}}) {
        const int width = 640, height = 480;
        Parameters parameters{};
        // Entry 0 is the letter A, which the slider moves; entry 1 is B, which stays at 2, so the
        // curves that use B must count as unchanged.
        parameters[0] = {true, 0.5L};
        parameters[1] = {true, 2};
        std::vector<funct1> functions;
        static const char* const kOthers[] = {"SIN(X)+B", "X^2/4-B", "TG(X)", "1/X",
                                              "SQRT(ABS(X))"};
        for (int i = 0; i < 30; ++i) {
            funct1 f;
            // Curves 3, 13 and 23 become A*COS(X)+0, +1 and +2. The other 27 do not use A.
            f.FunctionText = i % 10 == 3
                                 ? "A*COS(X)+" + std::to_string(i / 10)
                                 : std::string(kOthers[i % 5]) + "+" + std::to_string(i % 7) + "/3";
            // Red differs from curve to curve, in steps of 8 up to 232, so a wrong stacking order
            // where curves cross shows as a wrong pixel.
            f.CurveColor = Rgb(unsigned(8 * i), 100, unsigned(255 - 8 * i));
            f.PenWidth = 1 + i % 4;
            f.DrawLines = i % 7 != 5;
            functions.push_back(f);
        }
        const PlotView view{25, 300, 240};
        QImage image = Blank(width, height, c.ratio);
        ImageCanvas canvas(image);
        KeptPlot kept;
        // The first redraw has nothing to build on, so it is made outside the loop, where each
        // step must draw only a part.
        kept.Redraw(canvas, view, functions, parameters, {"-5", "5"},
                    c.threads ? &workers : nullptr);
        QImage before = image.copy();
        for (int step = 1; step <= 12; ++step) {
            const std::string at = "ratio " + std::to_string(c.ratio) + " threads " +
                                   std::to_string(c.threads) + " step " + std::to_string(step);
            // A goes 0.6, 0.7, 0.8 and then back to about 0.5, three times over. It stays below 1,
            // which keeps the three changing curves in a narrow band.
            parameters[0].ParamValue += (step % 4 == 0 ? -0.3L : 0.1L);
            kept.Redraw(canvas, view, functions, parameters, {"-5", "5"},
                        c.threads ? &workers : nullptr);
            const QImage expected =
                FullRedraw(width, height, c.ratio, view, functions, parameters, {"-5", "5"});
            const QImage now = Shown(image, canvas.Phase());
            ASSERT_EQ(now, expected) << at << ": " << Difference(now, expected);
            const PictureDamage& damage = kept.Damage();
            // Needed before Uncovered, which passes anything when the damage is whole.
            ASSERT_FALSE(damage.whole) << at;
            EXPECT_EQ(damage.dx, 0) << at;
            long long area = 0;
            for (const PixelRect& r : damage.rects)
                area += (long long)(r.x2 - r.x1) * (r.y2 - r.y1);
            EXPECT_GT(area, 0) << at;
            // In logical pixels, so the limit of 102400 is the same at both ratios. At scale 25
            // the three curves lie between about -0.8 and 2.8, a band some 90 rows high, or 57600
            // pixels across the full width, which leaves room for pens and tiles. Overlapping
            // rectangles would count twice.
            EXPECT_LT(area, width * height / 3) << at; // three curves of thirty
            const std::string uncovered = Uncovered(before, now, damage, c.ratio);
            ASSERT_TRUE(uncovered.empty()) << at << ": " << uncovered;
            before = now;
        }
        // Nothing changed: nothing drawn.
        kept.Redraw(canvas, view, functions, parameters, {"-5", "5"},
                    c.threads ? &workers : nullptr);
        EXPECT_FALSE(kept.Damage().whole);
        EXPECT_TRUE(kept.Damage().rects.empty());
        EXPECT_EQ(Shown(image, canvas.Phase()), before);
    }
}

// Many curves, of which a letter's few change step after step: from the third step on they are
// drawn over a layer of the others. Between runs of those steps come other letters, pans, zooms,
// hidden curves, restyles and redraws of nothing; every picture is the full redraw's, its
// damage covers every change, and the runs of steps show only a part of the picture.
TEST(KeptPicture, ManyCurvesOverALayerAreTheFullRedraws) {
    struct Case {
        qreal ratio;
        bool threads;
        unsigned seed;
    };
    Workers workers;
    for (const Case c : {Case{1, false, 11}, Case{1, true, 12}, Case{2, true, 13},
                         Case{2, false, 14}, Case{1.5, true, 15}}) {
        const int width = 400, height = 600;
        Parameters parameters{};
        parameters[0] = {true, 0.5L};
        parameters[1] = {true, 2};
        std::vector<funct1> functions;
        static const char* const kOthers[] = {"SIN(X)+B",     "X^2/4-B", "TG(X)",     "1/X",
                                              "SQRT(ABS(X))", "INT(X)",  "B*COS(2*X)"};
        for (int i = 0; i < 90; ++i) {
            // Six of the ninety use A: numbers 4, 27, 50 and 73 are the cosine with -4, -1, 2 and
            // 5 added, number 22 has its pole at X = A, and number 40 is a straight line through
            // the origin.
            funct1 f;
            // A's curves among the others, a pole and a dot curve among them.
            f.FunctionText =
                i % 23 == 4 ? "A*COS(X)/8+" + std::to_string(i / 23 * 3 - 4)
                : i == 22   ? "1/(X-A)"
                : i == 40   ? "A*X/8"
                            : std::string(kOthers[i % 7]) + "+" + std::to_string(i % 11 - 5) + "/3";
            f.CurveColor = Rgb(unsigned(3 * i), unsigned(255 - 2 * i), unsigned(97 * i % 256));
            f.PenWidth = 1 + i % 4;
            f.DrawLines = i % 13 != 6;
            functions.push_back(f);
        }
        PlotView view{25, 200, 300};
        QImage image = Blank(width, height, c.ratio);
        ImageCanvas canvas(image);
        KeptPlot kept;
        std::mt19937 random(c.seed);
        // Both ends are included, so an index into the ninety functions is pick(0, 89) and has to
        // follow their count.
        auto pick = [&](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(random);
        };
        QImage before = Shown(image, canvas.Phase());
        int partial = 0; // slider steps that drew a part of the picture
        for (int step = 0; step < 120; ++step) {
            // Out of 100, the first 70 move A, so that runs of slider steps get long enough for
            // the layer. The other changes break the runs at random places.
            const int kind = pick(0, 99);
            std::string what = "A";
            if (kind < 70) {
                // One step in ten goes back by 0.3 and the others go on by 0.1, so A drifts slowly
                // upwards.
                parameters[0].ParamValue += kind % 10 == 0 ? -0.3L : 0.1L;
            } else if (kind < 74) {
                what = "B";
                // B is in 35 of the curves, so this step changes many at once, against A's six.
                parameters[1].ParamValue += 0.1L;
            } else if (kind < 77) {
                what = "pan across";
                ViewShift(view, pick(-30, 30), 0);
            } else if (kind < 82) {
                what = "pan";
                // Drawn in a statement of its own: the order in which a call's arguments are
                // evaluated is not fixed, and two picks in one call could give different pans
                // under another compiler.
                const int dx = pick(-20, 20);
                ViewShift(view, dx, pick(-20, 20));
            } else if (kind < 87) {
                what = "hide or show";
                funct1& f = functions[std::size_t(pick(0, 89))];
                f.Hidden = !f.Hidden;
            } else if (kind < 90) {
                what = "zoom";
                // Either -1 or 1, never 0, so the step always asks for a zoom.
                const int steps = pick(0, 1) * 2 - 1;
                const int x = pick(0, width - 1);
                ViewZoomAt(view, steps, {x, pick(0, height - 1)});
            } else if (kind < 95) {
                what = "nothing";
            } else {
                what = "pen";
                funct1& f = functions[std::size_t(pick(0, 89))];
                // Widths go round 1, 2, 3, 4 and back to 1, so the pen always changes.
                f.PenWidth = 1 + (f.PenWidth % 4);
            }
            const std::string at = "ratio " + std::to_string(c.ratio) + " threads " +
                                   std::to_string(c.threads) + " step " + std::to_string(step) +
                                   " after " + what;
            const RedrawReport report = kept.Redraw(canvas, view, functions, parameters,
                                                    {"-5", "5"}, c.threads ? &workers : nullptr);
            RedrawReport full;
            const QImage expected =
                FullRedraw(width, height, c.ratio, view, functions, parameters, {"-5", "5"}, &full);
            EXPECT_EQ(report.outOfView, full.outOfView) << at;
            EXPECT_EQ(report.overflowedCurves, full.overflowedCurves) << at;
            const QImage now = Shown(image, canvas.Phase());
            // This test never calls Settle: the ring keeps its phase from step to step, and each
            // picture is compared in shown order.
            ASSERT_EQ(now, expected) << at << ": " << Difference(now, expected);
            const std::string uncovered = Uncovered(before, now, kept.Damage(), c.ratio);
            ASSERT_TRUE(uncovered.empty()) << at << ": " << uncovered;
            // Only slider steps count. A partial redraw after a pan or a restyle says nothing
            // about the layer.
            partial += what == "A" && !kept.Damage().whole;
            before = now;
        }
        // Layers need a whole ratio, as clipping does.
        if (c.ratio == 1.5)
            EXPECT_EQ(partial, 0);
        else
            EXPECT_GT(partial, 15) << c.ratio << " " << c.threads;
    }
}

// Lines pinned to curves, drawn by the kept redraw over its curves: slider steps that move
// some lines, changes of the lines alone, pans and lines taken away give the full redraw's
// picture with DrawPinnedLines over it; the damage covers every change, also where a line
// moved away from the changed curves, and the steps still draw only a part of the picture.
TEST(KeptPicture, PinnedLinesAreDrawnWithTheCurves) {
    struct Case {
        int curves;
        qreal ratio;
        bool threads;
    };
    Workers workers;
    for (const Case c :
         {Case{30, 1, false}, Case{30, 2, true}, Case{90, 1, true}, Case{90, 2, false}}) {
        const int width = 400, height = 600;
        Parameters parameters{};
        parameters[0] = {true, 0.5L};
        std::vector<funct1> functions;
        static const char* const kOthers[] = {"SIN(X)", "X^2/4-3", "TG(X)", "SQRT(ABS(X))"};
        for (int i = 0; i < c.curves; ++i) {
            // Only curves 4 and 27 of thirty use A, or 4, 27, 50 and 73 of ninety, so a slider
            // step leaves nearly all of the curves as they were.
            funct1 f;
            f.FunctionText =
                i % 23 == 4 ? "A*COS(X)/8+" + std::to_string(i / 23 * 3 - 4)
                            : std::string(kOthers[i % 4]) + "+" + std::to_string(i % 11 - 5) + "/3";
            f.CurveColor = Rgb(unsigned(7 * i % 256), 90, unsigned(255 - 2 * i));
            f.PenWidth = 1 + i % 3;
            f.DrawLines = true;
            functions.push_back(f);
        }
        PlotView view{25, 200, 300};
        // A tangent that turns with A, a line that only its own changes move, and a vertical
        // line that A moves across.
        auto linesFor = [&](long double a, long double fixedY) {
            // At A = 0.6 the first line gets 1, 0.6 and 0.6, and the vertical one stands at 0.3.
            // The middle one depends on `fixedY` alone.
            return std::vector<LineGeometry>{{1, a, a, false, Rgb(200, 0, 0)},
                                             {-2, fixedY, 0.25L, false, Rgb(0, 120, 0)},
                                             {a / 2, 0, 0, true, Rgb(0, 0, 200)}};
        };
        long double fixedY = 1;
        bool shown = true;
        QImage image = Blank(width, height, c.ratio);
        ImageCanvas canvas(image);
        KeptPlot kept;
        // Gives the four cases the seeds 31, 32, 91 and 92, so each runs its own sequence.
        std::mt19937 random(unsigned(c.curves) + unsigned(c.ratio));
        auto pick = [&](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(random);
        };
        QImage before = Shown(image, canvas.Phase());
        int partial = 0;
        for (int step = 0; step < 60; ++step) {
            const int kind = pick(0, 19);
            std::string what = "A";
            if (kind < 12) {
                parameters[0].ParamValue += 0.1L;
            } else if (kind < 15) {
                what = "line";
                // Changes no curve. While the lines are taken away it changes nothing in the
                // picture either, and shows only once they are back.
                fixedY += 0.5L;
            } else if (kind < 16) {
                what = "pan across";
                ViewShift(view, pick(-20, 20), 0);
            } else if (kind < 17) {
                // Named before the flag is turned over, as the text depends on the old value.
                what = shown ? "lines taken away" : "lines back";
                shown = !shown;
            } else {
                what = "nothing";
            }
            const std::vector<LineGeometry> lines =
                shown ? linesFor(parameters[0].ParamValue, fixedY) : std::vector<LineGeometry>{};
            const std::string at = std::to_string(c.curves) + " curves ratio " +
                                   std::to_string(c.ratio) + " step " + std::to_string(step) +
                                   " after " + what;
            kept.Redraw(canvas, view, functions, parameters, {"-5", "5"},
                        c.threads ? &workers : nullptr, std::nullopt, lines);
            // FullRedraw cannot serve here: the lines have to go onto the same canvas after the
            // curves, so the reference is drawn by hand.
            QImage expected = Blank(width, height, c.ratio);
            {
                ImageCanvas full(expected);
                full.SetFillColor(clWhite);
                full.FillRect(0, 0, width, height);
                RedrawPlot(full, view, functions, parameters, {"-5", "5"});
                // Last, as the lines lie over the curves; drawn earlier, they would be crossed by
                // them.
                DrawPinnedLines(full, view, lines);
            }
            const QImage now = Shown(image, canvas.Phase());
            ASSERT_EQ(now, expected) << at << ": " << Difference(now, expected);
            const std::string uncovered = Uncovered(before, now, kept.Damage(), c.ratio);
            ASSERT_TRUE(uncovered.empty()) << at << ": " << uncovered;
            // Steps that move only a line count too, as they must not force the whole picture
            // either.
            partial += (what == "A" || what == "line") && !kept.Damage().whole;
            before = now;
        }
        EXPECT_GT(partial, 10) << c.curves << " " << c.ratio;
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, KeptPictureRun,
                         ::testing::Values(Sequence{1.0, false, 1}, Sequence{1.0, true, 2},
                                           Sequence{2.0, false, 3}, Sequence{2.0, true, 4},
                                           Sequence{1.5, true, 5}, Sequence{1.0, false, 6},
                                           Sequence{2.0, true, 7}, Sequence{3.0, false, 8}),
                         [](const ::testing::TestParamInfo<Sequence>& info) {
                             // The ratio is multiplied by ten because a test's name may not hold a
                             // point: 1.5 gives Ratio15ThreadsSeed5. The seed keeps names apart
                             // where ratio and threads agree, as for seeds 1 and 6.
                             return "Ratio" + std::to_string(int(info.param.ratio * 10)) +
                                    (info.param.threads ? "Threads" : "OneThread") + "Seed" +
                                    std::to_string(info.param.seed);
                         });

} // namespace

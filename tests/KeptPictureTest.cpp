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
#include "core/drawing/PlotDriver.h"
#include "core/sampling/Workers.h"
#include "image/ImageCanvas.h"
#include "tests/GestureScript.h"

namespace {

QImage Blank(int width, int height, qreal ratio) {
    QImage image(qRound(width * ratio), qRound(height * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black); // what neither redraw leaves anywhere
    return image;
}

QImage FullRedraw(int width, int height, qreal ratio, const PlotView& view,
                  std::vector<funct1> functions, const Parameters& parameters,
                  IntervalTexts interval, RedrawReport* report = nullptr) {
    QImage image = Blank(width, height, ratio);
    ImageCanvas canvas(image);
    canvas.SetFillColor(clWhite);
    canvas.FillRect(0, 0, width, height);
    const RedrawReport r = RedrawPlot(canvas, view, functions, parameters, interval);
    if (report != nullptr) *report = r;
    return image;
}

// Where two pictures differ, for a failure's message.
std::string Difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "sizes differ";
    int x1 = a.width(), y1 = a.height(), x2 = -1, y2 = -1, n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                x1 = std::min(x1, x), x2 = std::max(x2, x);
                y1 = std::min(y1, y), y2 = std::max(y2, y);
                ++n;
            }
    return std::to_string(n) + " pixels in (" + std::to_string(x1) + ", " + std::to_string(y1) +
           ") - (" + std::to_string(x2) + ", " + std::to_string(y2) + ")";
}

TEST(KeptPicture, BackgroundInOnePassIsTheLinesPixels) {
    const int width = 300, height = 180;
    for (qreal ratio : {1.0, 1.5, 2.0})
        for (std::int32_t scale : {1, 3, 20, 97, 1000})
            for (std::int32_t ox : {-5000, -1, 0, 1, 150, 299, 300, 7000})
                for (std::int32_t oy : {-900, 0, 90, 179, 181}) {
                    const PlotView view{scale, ox, oy};
                    QImage image = Blank(width, height, ratio);
                    ImageCanvas canvas(image);
                    KeptPlot kept;
                    std::vector<funct1> none;
                    kept.Redraw(canvas, view, none, Parameters{}, {"0", "1"});
                    ASSERT_EQ(image, FullRedraw(width, height, ratio, view, none, Parameters{},
                                                {"0", "1"}))
                        << ratio << " " << scale << " " << ox << " " << oy;
                }
}

struct Sequence {
    qreal ratio;
    bool threads;
    unsigned seed;
};

class KeptPictureRun : public ::testing::TestWithParam<Sequence> {};

TEST_P(KeptPictureRun, EveryPictureIsTheFullRedraws) {
    const Sequence run = GetParam();
    Workers workers;
    std::mt19937 random(run.seed);
    GestureScene scene;
    QImage image = Blank(scene.width, scene.height, run.ratio);
    ImageCanvas canvas(image);
    KeptPlot kept;
    int scrolls = 0;
    for (int step = 0; step < 300; ++step) {
        const std::string at =
            std::string("step ") + std::to_string(step) + " after " + scene.Step(random);
        const RedrawReport report =
            kept.Redraw(canvas, scene.view, scene.functions, scene.parameters,
                        {scene.from, scene.to}, run.threads ? &workers : nullptr);
        scrolls += kept.Scrolled();
        RedrawReport full;
        const QImage expected =
            FullRedraw(scene.width, scene.height, run.ratio, scene.view, scene.functions,
                       scene.parameters, {scene.from, scene.to}, &full);
        EXPECT_EQ(report.outOfView, full.outOfView) << at;
        EXPECT_EQ(report.overflowedCurves, full.overflowedCurves) << at;
        // Compared as the window shows it: every few steps straight from the ring, first.
        if (step % 3 != 0) {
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

INSTANTIATE_TEST_SUITE_P(Ratios, KeptPictureRun,
                         ::testing::Values(Sequence{1.0, false, 1}, Sequence{1.0, true, 2},
                                           Sequence{2.0, false, 3}, Sequence{2.0, true, 4},
                                           Sequence{1.5, true, 5}, Sequence{1.0, false, 6},
                                           Sequence{2.0, true, 7}, Sequence{3.0, false, 8}),
                         [](const ::testing::TestParamInfo<Sequence>& info) {
                             return "Ratio" + std::to_string(int(info.param.ratio * 10)) +
                                    (info.param.threads ? "Threads" : "OneThread") + "Seed" +
                                    std::to_string(info.param.seed);
                         });

} // namespace

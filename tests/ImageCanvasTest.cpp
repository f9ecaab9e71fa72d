// The image canvas at the far ends of the view, at several device pixel ratios: whatever the
// origin, a redraw ends promptly and draws nothing that is not there.
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include "core/PlotDriver.h"
#include "plot/ImageCanvas.h"

namespace {

int CountColour(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

// A 1000 x 700 (logical) picture of a red sine in `view`, at `ratio`.
QImage Draw(const PlotView& view, qreal ratio) {
    QImage image(qRound(1000 * ratio), qRound(700 * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    ImageCanvas canvas(image);
    canvas.SetFillColor(clWhite);
    canvas.FillRect(0, 0, 1000, 700);
    funct1 sine;
    sine.FunctionText = "Sin(X)";
    sine.CurveColor = clRed;
    sine.PenWidth = 2;
    sine.DrawLines = true;
    Parameters parameters{};
    RedrawPlot(canvas, view, {&sine, 1}, parameters, {"-5", "5"});
    return image;
}

// Once the origin sat near 2^30, the axis arrows' device coordinates at ratio 2 left 32 bits
// and the line walk never ended.
TEST(ImageCanvas, FarViewsDrawInBoundedTimeAtEveryRatio) {
    const std::int32_t ends[] = {kMinOrigin, kMaxOrigin};
    for (qreal ratio : {1.0, 1.5, 2.0})
        for (std::int32_t scale : {kMinPixelsPerUnit, kDefaultPixelsPerUnit, kMaxPixelsPerUnit})
            for (std::int32_t ox : ends)
                for (std::int32_t oy : ends) {
                    const QImage image = Draw({scale, ox, oy}, ratio);
                    // Both axes are far away: no black pixel.
                    EXPECT_EQ(CountColour(image, qRgb(0, 0, 0)), 0)
                        << ratio << " " << scale << " " << ox << " " << oy;
                }
}

// The same view after keys moved it past the clamp: shifts saturate there.
TEST(ImageCanvas, ShiftsStopAtTheOriginsLimits) {
    PlotView view{kMaxPixelsPerUnit, kMaxOrigin, kMaxOrigin};
    for (int i = 0; i < 80; ++i)
        ViewShift(view, 0, kShiftPixels);
    EXPECT_EQ(view.OriginY, kMaxOrigin);
    ViewZoomAt(view, -30, {500, 350});
    ViewZoomAt(view, 30, {500, 350});
    EXPECT_LE(view.OriginX, kMaxOrigin);
    EXPECT_GE(view.OriginX, kMinOrigin);
    const QImage image = Draw(view, 2.0);
    EXPECT_EQ(image.width(), 2000);
}

// An axis just outside the image and one inside: the clipping keeps what is visible.
TEST(ImageCanvas, AxesNearAndInsideTheImageStayDrawn) {
    for (qreal ratio : {1.0, 1.5, 2.0}) {
        const QImage inside = Draw({20, 500, 350}, ratio);
        EXPECT_GT(CountColour(inside, qRgb(0, 0, 0)), 1000) << ratio;
        // The x axis far below: the y axis (and its arrow) is still whole.
        const QImage yAxisOnly = Draw({20, 500, kMaxOrigin}, ratio);
        const int black = CountColour(yAxisOnly, qRgb(0, 0, 0));
        EXPECT_GE(black, int(700 * ratio * 2 * ratio) - 10) << ratio;
    }
}

} // namespace

int main(int argc, char** argv) {
    // The labels' fonts need an application; no display is wanted, also while the tests are
    // listed at build time.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

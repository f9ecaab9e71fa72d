// The window's paint of the picture: only the rectangles asked for, each device pixel the
// picture's own (its columns read as a ring from the phase), whether the pixels are written
// straight into a 32-bit image or drawn by Qt onto another format.
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <random>

#include <gtest/gtest.h>

#include "image/PicturePaint.h"

namespace {

struct PaintCase {
    QImage::Format target;
    int ratio;
    int phase; // in device columns
};

class PicturePaint : public testing::TestWithParam<PaintCase> {};

TEST_P(PicturePaint, PaintsTheRegionsPixelsAndNothingElse) {
    const PaintCase c = GetParam();
    const int w = 61, h = 37; // logical pixels
    QImage picture(w * c.ratio, h * c.ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(c.ratio);
    std::mt19937 random(5);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, 0xff000000u | (random() & 0xffffffu));
    QRegion region(QRect(0, 0, 7, h));
    region += QRect(20, 3, 12, 9);
    region += QRect(w - 5, 10, 5, 20); // over the ring's seam when the phase is not 0
    const QRgb background = 0xff808080u;
    QImage target(picture.size(), c.target);
    target.setDevicePixelRatio(c.ratio);
    target.fill(background);
    PicturePainter painter;
    {
        QPainter p(&target);
        painter.Paint(p, picture, c.phase, region);
    }
    const int columns = picture.width();
    int wrong = 0;
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            const bool asked = region.contains(QPoint(x / c.ratio, y / c.ratio));
            const QRgb want = asked ? picture.pixel((x + c.phase) % columns, y) : background;
            wrong += target.pixel(x, y) != want;
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(FormatsRatiosAndPhases, PicturePaint,
                         testing::Values(PaintCase{QImage::Format_ARGB32_Premultiplied, 1, 0},
                                         PaintCase{QImage::Format_ARGB32_Premultiplied, 2, 0},
                                         PaintCase{QImage::Format_ARGB32_Premultiplied, 2, 45},
                                         PaintCase{QImage::Format_RGB32, 1, 17},
                                         PaintCase{QImage::Format_ARGB32, 2, 3},
                                         // Not a 32-bit format: Qt draws it.
                                         PaintCase{QImage::Format_RGB888, 1, 17},
                                         PaintCase{QImage::Format_RGB888, 2, 45}));

} // namespace

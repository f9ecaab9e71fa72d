/*
 * Draws lines, rectangles and text into a QImage, and measures text for layout. Callers give
 * logical coordinates; lines and fills are scaled to device pixels through Pixels and set straight
 * into the image's memory, while text goes through QPainter. Pen, fill, font and current point are
 * kept between calls and used by the next drawing call.
 */
#include "plot/ImageCanvas.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <algorithm>

#include "core/PenPixels.h"

// Red is in the lowest byte, then green, then blue: 0xFF8000 gives red 0, green 128, blue 255.
QColor ToQColor(ColorValue c) {
    return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}

namespace {
QRgb ToRgb(ColorValue c) {
    return qRgb(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}
} // namespace

void ImageCanvas::SetPen(ColorValue color, int width) {
    penColor_ = color;
    penWidth_ = std::max(width, 1);
}

QFont LabelFont(bool bold, int points) {
    QFont font;
    font.setBold(bold);
    font.setPointSize(points);
    return font;
}

ImageTextFaces::ImageTextFaces() : device_(1, 1, QImage::Format_RGB32) {}

TextFaces::Face ImageTextFaces::FaceOf(int points, bool bold) const {
    const QFont font(LabelFont(bold, points), &device_);
    const QFontInfo info(font);
    const QFontMetricsF metrics(font, &device_);
    // The size the font was found in, which may be rounded from the points asked for.
    return {info.family().toStdString(), info.pointSizeF() * device_.logicalDpiY() / 72,
            metrics.ascent(), metrics.ascent() + metrics.descent()};
}

double ImageTextFaces::Advance(int points, bool bold, std::string_view text) const {
    return QFontMetricsF(LabelFont(bold, points), &device_)
        .horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void ImageCanvas::SetFont(ColorValue color, bool bold, int points) {
    fontColor_ = color;
    font_ = LabelFont(bold, points);
}

void ImageCanvas::MoveTo(int x, int y) {
    x_ = x;
    y_ = y;
}

// The stride is counted in pixels, not bytes, which needs a format of 32 bits a pixel. bits()
// detaches an image that shares its data, so the pointer is taken anew for each drawing call and
// not kept.
ImageCanvas::Pixels ImageCanvas::Take() {
    return {reinterpret_cast<QRgb*>(image_.bits()), image_.bytesPerLine() / qsizetype(sizeof(QRgb)),
            image_.width(), image_.height(), image_.devicePixelRatio()};
}

// Fills [x1, x2) x [y1, y2) in device pixels, cut to the image. Corners in the wrong order, or a
// box wholly outside, paint nothing.
void ImageCanvas::Pixels::Fill(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                               QRgb color) const {
    x1 = std::max<std::int64_t>(x1, 0);
    y1 = std::max<std::int64_t>(y1, 0);
    x2 = std::min<std::int64_t>(x2, width);
    y2 = std::min<std::int64_t>(y2, height);
    if (x1 >= x2 || y1 >= y2) return;
    if (x1 == 0 && x2 == width && stride == width) { // the whole width: one run of memory
        std::fill(Row(y1), Row(y2), color);
        return;
    }
    for (std::int64_t y = y1; y < y2; ++y) {
        QRgb* row = Row(y);
        std::fill(row + x1, row + x2, color);
    }
}

void ImageCanvas::LineTo(int logicalX, int logicalY) {
    const QRgb color = ToRgb(penColor_);
    const Pixels pixels = Take();
    const std::int64_t w = std::max<std::int64_t>(pixels.Device(penWidth_), 1);
    const std::int64_t before = PenBefore(w);
    const std::int64_t x = pixels.Device(logicalX), y = pixels.Device(logicalY);
    // Straight lines (the grid, the axes, flat or vertical stretches of a curve) in one fill:
    // the logical pixels from the current point up to, not including, the end, then scaled.
    if (logicalY == y_ && logicalX != x_) {
        // The start is painted and the end is not, in either direction: from 4 to 10 fills 4 to 9,
        // from 10 to 4 fills 5 to 10. Going left, both bounds therefore move up by one.
        const int from = logicalX > x_ ? x_ : logicalX + 1;
        const int to = logicalX > x_ ? logicalX : x_ + 1;
        pixels.Fill(pixels.Device(from), y - before, pixels.Device(to), y - before + w, color);
    } else if (logicalX == x_ && logicalY != y_) {
        const int from = logicalY > y_ ? y_ : logicalY + 1;
        const int to = logicalY > y_ ? logicalY : y_ + 1;
        pixels.Fill(x - before, pixels.Device(from), x - before + w, pixels.Device(to), color);
    } else {
        // Set straight into the rows: a curve is tens of thousands of these short runs.
        const std::int64_t width = pixels.width, height = pixels.height;
        // Each run must be one pixel thin, either a single row or a single column, because the
        // column branch paints only run.x1. Runs are cut to the image here, since they are written
        // without Fill.
        WalkLine(pixels.Device(x_), pixels.Device(y_), x, y, w, width, height,
                 [&](const PixelBox& run) {
                     if (run.y2 - run.y1 == 1) { // across a steep line, or a single pixel
                         // Leaves only this run; the walk along the line goes on.
                         if (run.y1 < 0 || run.y1 >= height) return;
                         QRgb* row = pixels.Row(run.y1);
                         for (std::int64_t i = std::max<std::int64_t>(run.x1, 0),
                                           e = std::min(run.x2, width);
                              i < e; ++i)
                             row[i] = color;
                     } else if (run.x1 >= 0 && run.x1 < width) { // across a flat line
                         for (std::int64_t i = std::max<std::int64_t>(run.y1, 0),
                                           e = std::min(run.y2, height);
                              i < e; ++i)
                             pixels.Row(i)[run.x1] = color;
                     }
                 });
    }
    // Kept in logical units, so that the next line starts on the very pixel this one left out and
    // joined lines have no gap.
    x_ = logicalX;
    y_ = logicalY;
}

void ImageCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    // The inside of [left, right) x [top, bottom) filled, then the outline through its edge
    // pixels, a wide pen's sides meeting in square corners.
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (left == right || top == bottom) return;
    const Pixels pixels = Take();
    // With left 10 and right 20 the inside is 11 to 18 and the outline runs through 10 and 19. A
    // rectangle one pixel wide has no inside, and Fill then paints nothing. The outline comes
    // second, so a wide pen lies over the fill.
    pixels.Fill(pixels.Device(left + 1), pixels.Device(top + 1), pixels.Device(right - 1),
                pixels.Device(bottom - 1), ToRgb(fill_));
    const Outline outline = OutlineThrough(pixels.Device(left), pixels.Device(top),
                                           pixels.Device(right - 1), pixels.Device(bottom - 1),
                                           std::max<std::int64_t>(pixels.Device(penWidth_), 1));
    const QRgb color = ToRgb(penColor_);
    for (const PixelBox& band : outline.Bands())
        pixels.Fill(band.x1, band.y1, band.x2, band.y2, color);
}

void ImageCanvas::TextOut(int x, int y, std::string_view text) {
    // QPainter applies the image's pixel ratio itself, so x and y stay logical here.
    QPainter p(&image_);
    p.setFont(font_);
    p.setPen(ToQColor(fontColor_));
    // The ground behind the text is painted in the fill colour, covering what was there.
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(ToQColor(fill_));
    const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    p.drawText(QRect(x, y, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, s);
}

// The right and bottom edges are left out and no outline is drawn. Corners are not sorted as in
// Rectangle, so x1 must be below x2 and y1 below y2 for anything to appear.
void ImageCanvas::FillRect(int x1, int y1, int x2, int y2) {
    const Pixels pixels = Take();
    pixels.Fill(pixels.Device(x1), pixels.Device(y1), pixels.Device(x2), pixels.Device(y2),
                ToRgb(fill_));
}

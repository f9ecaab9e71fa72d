#include "plot/ImageCanvas.h"

#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdlib>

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

void ImageCanvas::SetFont(ColorValue color, bool bold, int points) {
    fontColor_ = color;
    font_.setBold(bold);
    font_.setPointSize(points);
}

void ImageCanvas::MoveTo(int x, int y) {
    x_ = x;
    y_ = y;
}

ImageCanvas::Pixels ImageCanvas::Take() {
    return {reinterpret_cast<QRgb*>(image_.bits()), image_.bytesPerLine() / qsizetype(sizeof(QRgb)),
            image_.width(), image_.height(), image_.devicePixelRatio()};
}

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

namespace {

// The segment from (x0, y0) to (x1, y1) cut to the rectangle [lo, hiX] x [lo, hiY]
// (Liang-Barsky); false when none of it is inside.
bool Clip(std::int64_t& x0, std::int64_t& y0, std::int64_t& x1, std::int64_t& y1, std::int64_t lo,
          std::int64_t hiX, std::int64_t hiY) {
    const long double dx = x1 - x0, dy = y1 - y0;
    long double t0 = 0, t1 = 1;
    const long double p[4] = {-dx, dx, -dy, dy};
    const long double q[4] = {static_cast<long double>(x0 - lo), static_cast<long double>(hiX - x0),
                              static_cast<long double>(y0 - lo),
                              static_cast<long double>(hiY - y0)};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const long double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const std::int64_t ax = x0, ay = y0;
    x0 = ax + std::llround(t0 * dx);
    y0 = ay + std::llround(t0 * dy);
    x1 = ax + std::llround(t1 * dx);
    y1 = ay + std::llround(t1 * dy);
    return true;
}

} // namespace

void ImageCanvas::LineTo(int logicalX, int logicalY) {
    const QRgb color = ToRgb(penColor_);
    const Pixels pixels = Take();
    const std::int64_t w = std::max<std::int64_t>(pixels.Device(penWidth_), 1);
    const std::int64_t before = (w - 1) / 2;
    std::int64_t x = pixels.Device(logicalX), y = pixels.Device(logicalY);
    std::int64_t x0 = pixels.Device(x_), y0 = pixels.Device(y_);
    // Straight lines (the grid, the axes, flat or vertical stretches of a curve) in one fill:
    // the logical pixels from the current point up to, not including, the end, then scaled.
    if (logicalY == y_ && logicalX != x_) {
        const int from = logicalX > x_ ? x_ : logicalX + 1;
        const int to = logicalX > x_ ? logicalX : x_ + 1;
        pixels.Fill(pixels.Device(from), y - before, pixels.Device(to), y - before + w, color);
    } else if (logicalX == x_ && logicalY != y_) {
        const int from = logicalY > y_ ? y_ : logicalY + 1;
        const int to = logicalY > y_ ? logicalY : y_ + 1;
        pixels.Fill(x - before, pixels.Device(from), x - before + w, pixels.Device(to), color);
    } else {
        // A segment reaching far outside the image (an axis of a far view) is cut to the image
        // and a margin wider than the pen first, so the walk below stays as short as the image;
        // one that stays within the margin (every curve's) is walked exactly as it lies.
        const std::int64_t margin = w + 64;
        const std::int64_t lo = -margin, hiX = pixels.width + margin, hiY = pixels.height + margin;
        auto inside = [&](std::int64_t px, std::int64_t py) {
            return px >= lo && px <= hiX && py >= lo && py <= hiY;
        };
        if (!inside(x0, y0) || !inside(x, y)) {
            if (!Clip(x0, y0, x, y, lo, hiX, hiY)) {
                x_ = logicalX;
                y_ = logicalY;
                return;
            }
        }
        // Bresenham from the current point; the end point is left for the next segment. A wide
        // pen sets a run of its width across the line's main direction at every step.
        std::int64_t cx = x0, cy = y0;
        const std::int64_t dx = std::abs(x - cx), dy = -std::abs(y - cy);
        const std::int64_t sx = cx < x ? 1 : -1, sy = cy < y ? 1 : -1;
        const bool steep = -dy > dx;
        std::int64_t error = dx + dy;
        const std::int64_t width = pixels.width, height = pixels.height;
        while (cx != x || cy != y) {
            if (w == 1) {
                if (cx >= 0 && cx < width && cy >= 0 && cy < height) pixels.Row(cy)[cx] = color;
            } else if (steep) {
                if (cy >= 0 && cy < height) {
                    QRgb* row = pixels.Row(cy);
                    for (std::int64_t i = std::max<std::int64_t>(cx - before, 0),
                                      e = std::min(cx - before + w, width);
                         i < e; ++i)
                        row[i] = color;
                }
            } else if (cx >= 0 && cx < width) {
                for (std::int64_t i = std::max<std::int64_t>(cy - before, 0),
                                  e = std::min(cy - before + w, height);
                     i < e; ++i)
                    pixels.Row(i)[cx] = color;
            }
            const std::int64_t e2 = 2 * error;
            if (e2 >= dy) {
                error += dy;
                cx += sx;
            }
            if (e2 <= dx) {
                error += dx;
                cy += sy;
            }
        }
    }
    x_ = logicalX;
    y_ = logicalY;
}

void ImageCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    // The outline runs along the inside of [left, right) x [top, bottom); the rest is filled.
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    const Pixels pixels = Take();
    pixels.Fill(pixels.Device(left + 1), pixels.Device(top + 1), pixels.Device(right - 1),
                pixels.Device(bottom - 1), ToRgb(fill_));
    const int savedX = x_, savedY = y_;
    MoveTo(left, top);
    LineTo(right - 1, top);
    LineTo(right - 1, bottom - 1);
    LineTo(left, bottom - 1);
    LineTo(left, top);
    MoveTo(savedX, savedY);
}

void ImageCanvas::TextOut(int x, int y, std::string_view text) {
    QPainter p(&image_);
    p.setFont(font_);
    p.setPen(ToQColor(fontColor_));
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(ToQColor(fill_));
    const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    p.drawText(QRect(x, y, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, s);
}

void ImageCanvas::FillRect(int x1, int y1, int x2, int y2) {
    const Pixels pixels = Take();
    pixels.Fill(pixels.Device(x1), pixels.Device(y1), pixels.Device(x2), pixels.Device(y2),
                ToRgb(fill_));
}

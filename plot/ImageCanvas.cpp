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

void ImageCanvas::Pixels::Fill(int x1, int y1, int x2, int y2, QRgb color) const {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width);
    y2 = std::min(y2, height);
    if (x1 >= x2 || y1 >= y2) return;
    if (x1 == 0 && x2 == width && stride == width) { // the whole width: one run of memory
        std::fill(Row(y1), Row(y2), color);
        return;
    }
    for (int y = y1; y < y2; ++y) {
        QRgb* row = Row(y);
        std::fill(row + x1, row + x2, color);
    }
}

void ImageCanvas::LineTo(int logicalX, int logicalY) {
    const QRgb color = ToRgb(penColor_);
    const Pixels pixels = Take();
    const int w = std::max(pixels.Device(penWidth_), 1), before = (w - 1) / 2;
    const int x = pixels.Device(logicalX), y = pixels.Device(logicalY);
    const int x0 = pixels.Device(x_), y0 = pixels.Device(y_);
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
        // Bresenham from the current point; the end point is left for the next segment. A wide
        // pen sets a run of its width across the line's main direction at every step.
        int cx = x0, cy = y0;
        const int dx = std::abs(x - cx), dy = -std::abs(y - cy);
        const int sx = cx < x ? 1 : -1, sy = cy < y ? 1 : -1;
        const bool steep = -dy > dx;
        int error = dx + dy;
        const unsigned width = unsigned(pixels.width), height = unsigned(pixels.height);
        while (cx != x || cy != y) {
            if (w == 1) {
                if (unsigned(cx) < width && unsigned(cy) < height) pixels.Row(cy)[cx] = color;
            } else if (steep) {
                if (unsigned(cy) < height) {
                    QRgb* row = pixels.Row(cy);
                    for (int i = std::max(cx - before, 0),
                             e = std::min(cx - before + w, pixels.width);
                         i < e; ++i)
                        row[i] = color;
                }
            } else if (unsigned(cx) < width) {
                for (int i = std::max(cy - before, 0), e = std::min(cy - before + w, pixels.height);
                     i < e; ++i)
                    pixels.Row(i)[cx] = color;
            }
            const int e2 = 2 * error;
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

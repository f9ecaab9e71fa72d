#include "image/PicturePaint.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

void PicturePainter::Paint(QPainter& painter, const QImage& image, int phase,
                           const QRegion& region) {
    if (image.isNull()) return;
    const uchar* bits = image.constBits(); // never detaches the picture
    if (view_.constBits() != bits || view_.size() != image.size() ||
        view_.bytesPerLine() != image.bytesPerLine() || view_.format() != image.format())
        view_ = QImage(bits, image.width(), image.height(), image.bytesPerLine(), image.format());
    const qreal ratio = image.devicePixelRatio();
    const int w = image.width(), h = image.height();
    painter.save();
    // In device pixels: the widget's painter scales by the screen's ratio, which this undoes.
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : region) {
        // A logical rectangle's device pixels (at a fractional ratio, every one it touches).
        const int x1 = std::max(int(std::floor(r.left() * ratio)), 0);
        const int x2 = std::min(int(std::ceil((r.right() + 1) * ratio)), w);
        const int y1 = std::max(int(std::floor(r.top() * ratio)), 0);
        const int y2 = std::min(int(std::ceil((r.bottom() + 1) * ratio)), h);
        for (int x = x1; x < x2;) {
            const int from = (x + phase) % w;
            const int run = std::min(x2 - x, w - from);
            painter.drawImage(QPoint(x, y1), view_, QRect(from, y1, run, y2 - y1));
            x += run;
        }
    }
    painter.restore();
}

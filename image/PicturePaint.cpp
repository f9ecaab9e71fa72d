#include "image/PicturePaint.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

bool IsWordFormat(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

// The image the painter's engine draws into, when its pixels may be written straight: a
// window's backing store, or an image painted on. Qt blits an image only onto one of its own
// format, and a backing store is ARGB32_Premultiplied on X11 (and offscreen) while the picture
// is RGB32: drawImage then blends span by span, its spans shared out over Qt's thread pool, which
// at a ratio of 2 cost most of a drag's CPU in waking threads.
QImage* WordImageOf(QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster) return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    // Shared, its bits would be copied away from the buffer the engine and the screen use.
    if (image->isNull() || !image->isDetached() || !IsWordFormat(image->format())) return nullptr;
    return image;
}

} // namespace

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
    // Straight into the device's words where nothing but a shift by whole pixels lies between
    // (the widget's place in its window) and the painter clips only to what Qt asked for.
    QImage* target = image.format() == QImage::Format_RGB32 && !painter.hasClipping()
                         ? WordImageOf(painter)
                         : nullptr;
    const QTransform to = painter.deviceTransform();
    const int ox = int(to.dx()), oy = int(to.dy());
    if (target != nullptr &&
        (to.type() > QTransform::TxTranslate || ox != to.dx() || oy != to.dy()))
        target = nullptr;
    const QRegion clip = target != nullptr ? painter.paintEngine()->systemClip() : QRegion();
    const QRect bounds = target != nullptr ? target->rect() : QRect();
    // The target's rows, taken once: it is not shared (WordImageOf), so they stay put.
    uchar* const targetBits = target != nullptr ? target->bits() : nullptr;
    const qsizetype stride = target != nullptr ? target->bytesPerLine() : 0;
    for (const QRect& r : region) {
        // A logical rectangle's device pixels (at a fractional ratio, every one it touches).
        const int x1 = std::max(int(std::floor(r.left() * ratio)), 0);
        const int x2 = std::min(int(std::ceil((r.right() + 1) * ratio)), w);
        const int y1 = std::max(int(std::floor(r.top() * ratio)), 0);
        const int y2 = std::min(int(std::ceil((r.bottom() + 1) * ratio)), h);
        if (x1 >= x2 || y1 >= y2) continue;
        if (target != nullptr) {
            // What the engine would draw of it: inside the device and the paint's own clip.
            QRegion parts = QRegion(QRect(x1 + ox, y1 + oy, x2 - x1, y2 - y1)) & bounds;
            if (!clip.isEmpty()) parts &= clip;
            for (const QRect& d : parts)
                for (int y = d.top(); y <= d.bottom(); ++y) {
                    auto* out =
                        reinterpret_cast<std::uint32_t*>(targetBits + y * stride) + d.left();
                    const auto* in =
                        reinterpret_cast<const std::uint32_t*>(image.constScanLine(y - oy));
                    // An RGB32 pixel's alpha byte is 0xff by Qt's rule, as drawImage makes it.
                    for (int x = d.left() - ox, end = d.right() + 1 - ox; x < end;) {
                        const int from = (x + phase) % w;
                        const int run = std::min(end - x, w - from);
                        for (int k = 0; k < run; ++k)
                            out[k] = in[from + k] | 0xff000000u;
                        out += run;
                        x += run;
                    }
                }
            continue;
        }
        for (int x = x1; x < x2;) {
            const int from = (x + phase) % w;
            const int run = std::min(x2 - x, w - from);
            painter.drawImage(QPoint(x, y1), view_, QRect(from, y1, run, y2 - y1));
            x += run;
        }
    }
    painter.restore();
}

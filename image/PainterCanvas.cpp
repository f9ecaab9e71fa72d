#include "image/PainterCanvas.h"

#include <algorithm>
#include <cmath>

#include "image/ImageCanvas.h"
#include "image/QtText.h"

PainterCanvas::PainterCanvas(QPainter& painter, int width, int height, const TextFaces& faces)
    : painter_(painter), width_(width), height_(height), faces_(faces) {
    painter_.save();
    painter_.setClipRect(QRectF(0, 0, width, height), Qt::IntersectClip);
    painter_.setPen(Qt::NoPen);
    // Boxes of whole pixels meet edge to edge: smoothing would show their seams.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    path_.setFillRule(Qt::WindingFill);
}

PainterCanvas::~PainterCanvas() {
    Flush();
    painter_.restore();
}

void PainterCanvas::Flush() {
    joiner_.Flush([this](const PixelBox& box) {
        path_.addRect(QRectF(box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1));
    });
    if (path_.isEmpty()) return;
    painter_.fillPath(path_, ToQColor(pen_));
    path_ = QPainterPath();
    path_.setFillRule(Qt::WindingFill);
}

void PainterCanvas::Box(const PixelBox& b, ColorValue color) {
    if (b.Empty()) return;
    painter_.fillRect(QRectF(b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1), ToQColor(color));
}

void PainterCanvas::AddRun(const PixelBox& run) {
    if (run.x2 <= 0 || run.y2 <= 0 || run.x1 >= width_ || run.y1 >= height_) return;
    joiner_.Add(run, penWidth_, [this](const PixelBox& box) {
        path_.addRect(QRectF(box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1));
    });
}

void PainterCanvas::SetPen(ColorValue color, int width) {
    Flush();
    pen_ = color;
    penWidth_ = std::max(width, 1);
}

void PainterCanvas::SetFont(ColorValue color, bool bold, int points) {
    fontColor_ = color;
    bold_ = bold;
    points_ = points;
}

void PainterCanvas::MoveTo(int x, int y) {
    x_ = x;
    y_ = y;
}

void PainterCanvas::LineTo(int x, int y) {
    WalkLine(x_, y_, x, y, penWidth_, width_, height_,
             [this](const PixelBox& run) { AddRun(run); });
    x_ = x;
    y_ = y;
}

void PainterCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (left == right || top == bottom) return;
    Flush(); // over what came before, as on the raster
    const Outline outline = OutlineThrough(left, top, right - 1, bottom - 1, penWidth_);
    if (outline.inner.Empty()) {
        Box(outline.outer, pen_);
        return;
    }
    Box(outline.inner, fill_);
    for (const PixelBox& band : outline.Bands())
        Box(band, pen_);
}

void PainterCanvas::TextOut(int x, int y, std::string_view text) {
    Flush();
    // On the image's opaque background, whole pixels, at the baseline the image's font has:
    // the size is the image's in pixels, whatever the device's resolution.
    const TextFaces::Face face = faces_.FaceOf(points_, bold_);
    const std::int64_t backgroundWidth = std::llround(faces_.Advance(points_, bold_, text));
    Box({x, y, x + backgroundWidth, y + std::llround(face.height)}, fill_);
    // The font is set kScale times too large and drawn kScale times smaller: on a device of
    // many dots an inch the pixel size would be a fraction of a point, which fonts do not take.
    constexpr double kScale = 64;
    QFont font = LabelFont(bold_, points_);
    if (!face.family.empty()) font.setFamily(QString::fromStdString(face.family));
    const int dpi = painter_.device() ? painter_.device()->logicalDpiY() : 96;
    font.setPointSizeF(face.pixelSize * kScale * 72.0 / (dpi > 0 ? dpi : 96));
    font.setHintingPreference(QFont::PreferNoHinting);
    painter_.save();
    painter_.translate(x, y + face.ascent);
    painter_.scale(1 / kScale, 1 / kScale);
    painter_.setFont(font);
    painter_.setPen(ToQColor(fontColor_));
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.drawText(QPointF(0, 0), QStringOf(text));
    painter_.restore();
}

void PainterCanvas::FillRect(int x1, int y1, int x2, int y2) {
    Flush();
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width_);
    y2 = std::min(y2, height_);
    if (x1 >= x2 || y1 >= y2) return;
    Box({x1, y1, x2, y2}, fill_);
}

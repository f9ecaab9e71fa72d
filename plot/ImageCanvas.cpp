#include "plot/ImageCanvas.h"

#include <QString>
#include <algorithm>

QColor ToQColor(ColorValue c) {
    return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}

QPainter& ImageCanvas::Painter() {
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setRenderHint(QPainter::TextAntialiasing, false);
    }
    return *painter_;
}

void ImageCanvas::Flush() {
    painter_.reset();
}

void ImageCanvas::SetPen(ColorValue color, int width) {
    penColor_ = color;
    penWidth_ = width;
}

void ImageCanvas::SetFillColor(ColorValue color) {
    fill_ = color;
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

void ImageCanvas::LineTo(int x, int y) {
    QPainter& p = Painter();
    // Wide pens end round, as the curves are drawn sample to sample.
    p.setPen(QPen(ToQColor(penColor_), penWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(x_, y_, x, y);
    x_ = x;
    y_ = y;
}

void ImageCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    QPainter& p = Painter();
    p.setPen(QPen(ToQColor(penColor_), penWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(ToQColor(fill_));
    p.drawRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}

void ImageCanvas::TextOut(int x, int y, std::string_view text) {
    QPainter& p = Painter();
    p.setFont(font_);
    p.setPen(ToQColor(fontColor_));
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(ToQColor(fill_));
    const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    p.drawText(QRect(x, y, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, s);
    p.setBackgroundMode(Qt::TransparentMode);
}

void ImageCanvas::FillRect(int x1, int y1, int x2, int y2) {
    Painter().fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), ToQColor(fill_));
}

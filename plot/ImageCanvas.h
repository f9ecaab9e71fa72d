// The plot core's canvas on a QImage, without antialiasing. It keeps pen, fill colour and font
// between calls; a painter is open only while drawing goes on.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <memory>

#include "main/Canvas.h"

class ImageCanvas : public Canvas {
public:
    explicit ImageCanvas(QImage& image) : image_(image) {}
    ~ImageCanvas() override { Flush(); }

    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    void SetPen(ColorValue color, int width) override;
    void SetFillColor(ColorValue color) override;
    void SetFont(ColorValue color, bool bold, int points) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void TextOut(int x, int y, std::string_view text) override;
    void FillRect(int x1, int y1, int x2, int y2) override;

    ColorValue FillColor() const { return fill_; }
    // Ends the drawing so the image can be shown.
    void Flush();

private:
    QPainter& Painter();

    QImage& image_;
    std::unique_ptr<QPainter> painter_;
    ColorValue penColor_ = clBlack;
    int penWidth_ = 1;
    ColorValue fill_ = clWhite;
    ColorValue fontColor_ = clBlack;
    QFont font_;
    int x_ = 0;
    int y_ = 0;
};

QColor ToQColor(ColorValue c);

// The plot core's canvas on any QPainter: a PDF page, a printer, an image. Like the SVG canvas
// it draws the very pixels the image canvas sets, as filled boxes of whole pixels (the walk of
// core/drawing/PenPixels), so a page rasterised at one dot per pixel is the PNG; on a vector
// device they stay vectors, and the labels stay text in the image's fonts. Coordinates are the
// picture's pixels: the caller's transform takes them to the device (millimetres on paper).
#pragma once

#include <QPainter>
#include <QPainterPath>

#include "core/Canvas.h"
#include "core/drawing/PenPixels.h"
#include "core/drawing/TextFaces.h"

class PainterCanvas : public Canvas {
public:
    // `painter` and `faces` must outlive the canvas; drawing is clipped to the picture.
    PainterCanvas(QPainter& painter, int width, int height, const TextFaces& faces);
    ~PainterCanvas() override;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetPen(ColorValue color, int width) override;
    void SetFillColor(ColorValue color) override { fill_ = color; }
    void SetFont(ColorValue color, bool bold, int points) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void TextOut(int x, int y, std::string_view text) override;
    void FillRect(int x1, int y1, int x2, int y2) override;

    // Everything drawn so far handed to the painter.
    void Flush();

private:
    void Box(const PixelBox& box, ColorValue color);
    void AddRun(const PixelBox& run);

    QPainter& painter_;
    int width_, height_;
    const TextFaces& faces_;
    QPainterPath path_; // the pen's runs since the last flush, filled at once
    RunJoiner joiner_;
    ColorValue pen_ = clBlack;
    int penWidth_ = 1;
    ColorValue fill_ = clWhite;
    ColorValue fontColor_ = clBlack;
    bool bold_ = false;
    int points_ = 10;
    int x_ = 0, y_ = 0;
};

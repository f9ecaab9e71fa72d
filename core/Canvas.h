// What the plot core draws on: a raster with a pen, a fill colour and a font that keep their
// state between calls. The plot window paints an image through it; tests record the calls.
#pragma once

#include <cstdint>
#include <string_view>

// Red in the lowest byte, then green, then blue.
using ColorValue = std::uint32_t;
constexpr ColorValue Rgb(unsigned r, unsigned g, unsigned b) {
    return r | g << 8 | b << 16;
}

constexpr ColorValue clBlack = Rgb(0, 0, 0);
constexpr ColorValue clWhite = Rgb(255, 255, 255);
constexpr ColorValue clRed = Rgb(255, 0, 0);
constexpr ColorValue clSkyBlue = Rgb(166, 202, 240);

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void SetPen(ColorValue color, int width) = 0;
    virtual void SetFillColor(ColorValue color) = 0;
    virtual void SetFont(ColorValue color, bool bold, int points) = 0;

    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0; // the end point itself is not set
    // The rectangle [left, right) x [top, bottom) of the two corners: its inside in the fill
    // colour, outlined through its edge pixels with the pen. A wide pen's sides lie across as a
    // line's do and meet in square corners; an empty rectangle draws nothing.
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    // Top-left corner at (x, y), on an opaque background of the fill colour.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    // The whole rectangle in the fill colour, no outline.
    virtual void FillRect(int x1, int y1, int x2, int y2) = 0;
};

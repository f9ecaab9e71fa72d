// A vector canvas: the plot core's drawing calls as an SVG document. Pixel (x, y) of the raster
// is the unit square from (x, y), so lines run through pixel centres. Every pen change opens a
// group of its own: the grid, the axes and each curve are one <g> each, with the pen's colour
// and width.
#pragma once

#include <string>
#include <string_view>

#include "core/Canvas.h"

class SvgCanvas : public Canvas {
public:
    SvgCanvas(int width, int height);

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

    // The document so far, closed.
    std::string Document();

private:
    void CloseGroup();
    void FlushPath();

    int width_, height_;
    std::string body_;
    std::string path_; // the current run of lines
    bool inGroup_ = false;
    ColorValue pen_ = clBlack;
    int penWidth_ = 1;
    ColorValue fill_ = clWhite;
    ColorValue fontColor_ = clBlack;
    bool bold_ = false;
    int points_ = 10;
    int x_ = 0, y_ = 0;
    bool pathAtCurrent_ = false; // the path's last point is the current point
};

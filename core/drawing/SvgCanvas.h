// A vector canvas: the plot core's drawing calls as an SVG document of the very pixels the
// image canvas sets. Pixel (x, y) is the unit square from (x, y). Lines are walked as the image
// canvas walks them (core/drawing/PenPixels) and each run of pixels is a stroke of the pen along
// its middle, so every edge lies on a pixel edge and a viewer, smoothing or not, covers the same
// pixels. Every pen change opens a group of its own: the grid, the axes and each curve are one
// <g> each, with the pen's colour and width.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Canvas.h"
#include "core/drawing/PenPixels.h"
#include "core/drawing/TextFaces.h"

class SvgCanvas : public Canvas {
public:
    // `faces` must outlive the canvas.
    SvgCanvas(int width, int height, const TextFaces& faces);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetPen(ColorValue color, int width) override;
    void SetFillColor(ColorValue color) override { fill_ = color; }
    void SetFont(ColorValue color, bool bold, int points) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void TextOut(int x, int y, std::string_view text) override;
    void TitledTextOut(int x, int y, std::string_view text, std::string_view full) override;
    void FillRect(int x1, int y1, int x2, int y2) override;

    // The document so far, closed.
    std::string Document();

private:
    void OpenGroup();
    void CloseGroup();
    bool Visible(const PixelBox& box) const;
    void AddRun(const PixelBox& run);
    void WriteRun(const PixelBox& run);
    void FlushPath();
    void WriteText(int x, int y, std::string_view text, std::string_view title);

    int width_, height_;
    const TextFaces& faces_;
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
    RunJoiner joiner_; // the runs of the lines drawn since the last flush
};

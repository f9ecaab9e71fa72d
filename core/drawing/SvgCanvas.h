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

// The fonts the image canvas sets its text in, as far as the SVG needs them: SVG places text by
// its baseline, and only the toolkit that draws the image knows where a font's baseline lies
// below the top-left corner the canvas is given.
class TextFaces {
public:
    struct Face {
        std::string family;
        double pixelSize;
        double ascent; // from the top of the line to the baseline, in pixels
        double height; // ascent and descent: the opaque background's height
    };
    virtual ~TextFaces() = default;
    virtual Face FaceOf(int points, bool bold) const = 0;
    // How far `text` advances in that face, in pixels: the opaque background's width.
    virtual double Advance(int points, bool bold, std::string_view text) const = 0;
};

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
    std::optional<PixelBox> pending_; // the last run, still growing
};

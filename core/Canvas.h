// What the plot core draws on: a raster with a pen, a fill colour and a font that keep their
// state between calls. The plot window paints an image through it; tests record the calls.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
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

// The plot's background as lines, in the order they are drawn over the cleared picture: the
// vertical grid lines (from the top to the bottom), the horizontal ones (across the width) in
// `grid` with a 1-pixel pen, then the x axis and the y axis in `axis` with `axisPen`.
struct BackgroundLines {
    ColorValue clear, grid, axis;
    int axisPen;
    std::span<const std::int64_t> columns; // the vertical grid lines' x
    std::span<const std::int64_t> rows;    // the horizontal grid lines' y
    int axisColumn, axisRow;
};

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
    // The same, for a text that stands for a longer one (cut to fit): a canvas that can keep a
    // title with it (SVG's <title>) keeps `full` there.
    virtual void TitledTextOut(int x, int y, std::string_view text, std::string_view /*full*/) {
        TextOut(x, y, text);
    }
    // The whole rectangle in the fill colour, no outline.
    virtual void FillRect(int x1, int y1, int x2, int y2) = 0;

    // Speed-ups a raster offers; a canvas without them draws call by call.
    // Between Hold and Release nothing but this canvas touches its pixels.
    virtual void Hold() {}
    virtual void Release() {}
    // The whole picture cleared and `lines` drawn over it, the same pixels as the calls, in one
    // pass; false when the canvas has no such pass (then nothing is drawn).
    virtual bool FillBackground(const BackgroundLines&) { return false; }
    // The picture moved `dx` columns to the right (left when negative); the columns it uncovers
    // hold no particular picture. False when the canvas cannot (then nothing moved).
    virtual bool ScrollColumns(int) { return false; }
    // Until the next call, drawing sets only the pixels of columns [from, to).
    virtual void ClipColumns(int, int) {}
    // Until the next call, drawing sets only the pixels of [x1, x2) x [y1, y2); false when the
    // canvas cannot clip so (then nothing changed). Only ClipRect's canvas redraws a part of
    // the picture below its curves.
    virtual bool ClipRect(int, int, int, int) { return false; }
    virtual void Unclip() {}
    // While the pixels are held: a canvas on them that sets only columns [from, to), for
    // another thread to draw lines and dots with while this one waits. None when the canvas
    // cannot share its pixels.
    virtual std::unique_ptr<Canvas> Band(int, int) { return nullptr; }

    // Layers, for a picture of many curves of which a few change: a mark per pixel of the
    // curve that set it last, and a copy of the picture without those few. Between Hold and
    // Release, and only while the picture does not move.
    // Every mark 0 and the lines and dots drawn plainly; false when the canvas keeps no marks.
    virtual bool ClearMarks() { return false; }
    // Until the next call, LineTo and Rectangle (not fills or text) set pixels as `how` says:
    // kRecord sets them and marks them `level`; kBelow sets only those whose mark is below it.
    enum class Marking { kPlain, kRecord, kBelow };
    virtual void Mark(Marking, std::uint16_t) {}
    // The pixels as they are now kept aside; false when the canvas cannot keep them.
    virtual bool KeepLayer() { return false; }
    // The kept pixels put back in [x1, x2) x [y1, y2); false when there are none for this
    // picture (then nothing changed).
    virtual bool RestoreLayer(int, int, int, int) { return false; }
};

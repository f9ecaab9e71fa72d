// The fonts the canvases set their text in, measured: the SVG and PDF canvases and the legend
// place text by them.
#pragma once

#include <string>
#include <string_view>

// The fonts the image canvas sets its text in, as far as the vector canvases and the legend need
// them: SVG places text by its baseline, and only the toolkit that draws the image knows where a
// font's baseline lies below the top-left corner the canvas is given, or how wide a text is.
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

/*
 * Turns drawing calls into SVG text that grows in body_. Consecutive lines are first collected in
 * path_ and written as one path element when something else has to be written. SVG paints in
 * document order, so the calls that add other elements flush the path first and later drawing
 * covers earlier. Lines take their colour and width from the group that SetPen opens, so a pen
 * must be set before the first line. Document closes that group and wraps the body in the svg
 * element.
 */
#include "core/SvgCanvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// The lowest byte is red: 0x0000FF becomes "#ff0000". The seven characters and the terminator fill
// the buffer exactly.
std::string Colour(ColorValue c) {
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", unsigned(c & 0xFF), unsigned(c >> 8 & 0xFF),
                  unsigned(c >> 16 & 0xFF));
    return s;
}

// Makes text fit for both element content and attribute values. The single quote can stay as it is
// because the attributes here are written in double quotes.
std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Two decimals at most, with a point whatever the locale.
std::string Decimal(double v) {
    char s[64];
    const auto [end, error] = std::to_chars(s, s + sizeof s, v, std::chars_format::fixed, 2);
    // A value too long for the buffer is written as 0, so the attribute still holds a number.
    if (error != std::errc()) return "0";
    std::string out(s, end);
    // With two decimals there is a point in the text, so the loop stops there at the latest and
    // whole tens keep their zeros: "12.50" becomes "12.5", and "30.00" becomes "30." and then
    // "30".
    while (out.back() == '0')
        out.pop_back();
    if (out.back() == '.') out.pop_back();
    // A small negative such as -0.001 is rounded to "-0.00" and trimmed to "-0".
    return out == "-0" ? "0" : out;
}

// The measured family first, as a CSS string, then the generic family for viewers without it.
std::string FontFamilies(const std::string& family) {
    if (family.empty()) return "sans-serif";
    std::string quoted = "'";
    for (char c : family) {
        // An unescaped quote would end the CSS string early, and a lone backslash would swallow
        // the character after it.
        if (c == '\\' || c == '\'') quoted += '\\';
        quoted += c;
    }
    return quoted + "', sans-serif";
}

// A pixel's centre.
std::string Point(int x, int y) {
    return std::to_string(x) + ".5 " + std::to_string(y) + ".5";
}

} // namespace

SvgCanvas::SvgCanvas(int width, int height, const TextFaces& faces)
    : width_(width), height_(height), faces_(faces) {}

void SvgCanvas::FlushPath() {
    // With nothing collected this does nothing, so callers may flush before any element without
    // checking.
    if (path_.empty()) return;
    body_ += "<path d=\"" + path_ + "\"/>\n";
    path_.clear();
    // The next path has no points yet, so the next LineTo must begin it with a move, even when no
    // MoveTo came between.
    pathAtCurrent_ = false;
}

void SvgCanvas::CloseGroup() {
    // The pending lines go out before the closing tag, since they get their stroke from this
    // group.
    FlushPath();
    if (inGroup_) body_ += "</g>\n";
    inGroup_ = false;
}

void SvgCanvas::SetPen(ColorValue color, int width) {
    CloseGroup();
    pen_ = color;
    // A stroke of width 0 would be invisible in SVG, so the thinnest pen is one pixel.
    penWidth_ = std::max(width, 1);
    // Square caps reach half the width past both ends, so the end pixels are covered whole: a line
    // of width 1 from 2.5 to 5.5 paints from 2 to 6.
    body_ += "<g fill=\"none\" stroke=\"" + Colour(pen_) + "\" stroke-width=\"" +
             std::to_string(penWidth_) + "\" stroke-linecap=\"square\">\n";
    inGroup_ = true;
}

void SvgCanvas::SetFont(ColorValue color, bool bold, int points) {
    fontColor_ = color;
    bold_ = bold;
    points_ = points;
}

void SvgCanvas::MoveTo(int x, int y) {
    x_ = x;
    y_ = y;
    // The move is written by the next LineTo, so several moves in a row add nothing to the path.
    pathAtCurrent_ = false;
}

void SvgCanvas::LineTo(int x, int y) {
    // Lines from (0, 0) to (5, 0) and on to (5, 3) give "M0.5 0.5 L5.5 0.5 L5.5 3.5": a line that
    // goes on from the last point needs no move.
    if (!pathAtCurrent_) path_ += (path_.empty() ? "M" : " M") + Point(x_, y_);
    path_ += " L" + Point(x, y);
    pathAtCurrent_ = true;
    x_ = x;
    y_ = y;
}

void SvgCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    // As the raster draws it: the outline along the inside of [left, right) x [top, bottom).
    FlushPath();
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    body_ += "<rect x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(top) + "\" width=\"" +
             std::to_string(right - left) + "\" height=\"" + std::to_string(bottom - top) +
             "\" fill=\"" + Colour(pen_) + "\" stroke=\"none\"/>\n";
}

void SvgCanvas::TextOut(int x, int y, std::string_view text) {
    FlushPath();
    // At the baseline the image's font has below (x, y), written out: viewers differ in which
    // baseline keywords they honour, never in where a given y is. The opaque background is as
    // large as the image canvas paints it, whole pixels like its unsmoothed fill.
    const TextFaces::Face face = faces_.FaceOf(points_, bold_);
    const long long backgroundWidth = std::llround(faces_.Advance(points_, bold_, text));
    const long long backgroundHeight = std::llround(face.height);
    // A background that rounds to zero in either direction is left out.
    if (backgroundWidth > 0 && backgroundHeight > 0)
        body_ += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
                 std::to_string(backgroundWidth) + "\" height=\"" +
                 std::to_string(backgroundHeight) + "\" fill=\"" + Colour(fill_) +
                 "\" stroke=\"none\"/>\n";
    // The text may stand inside a pen's group, so it sets stroke to none or it would inherit the
    // pen's outline. The family is quoted for CSS first and then escaped for XML, as a viewer
    // undoes the two in the opposite order.
    body_ += "<text x=\"" + std::to_string(x) + "\" y=\"" + Decimal(y + face.ascent) +
             "\" font-family=\"" + Escaped(FontFamilies(face.family)) + "\" font-size=\"" +
             Decimal(face.pixelSize) + "px\"" + (bold_ ? " font-weight=\"bold\"" : "") +
             " fill=\"" + Colour(fontColor_) + "\" stroke=\"none\">" + Escaped(text) + "</text>\n";
}

void SvgCanvas::FillRect(int x1, int y1, int x2, int y2) {
    FlushPath();
    // Clipped to the image: from x -5 to 10 leaves x 0 with width 10. Unlike Rectangle, the
    // corners are not sorted, so a reversed pair draws nothing.
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width_);
    y2 = std::min(y2, height_);
    if (x1 >= x2 || y1 >= y2) return;
    body_ += "<rect x=\"" + std::to_string(x1) + "\" y=\"" + std::to_string(y1) + "\" width=\"" +
             std::to_string(x2 - x1) + "\" height=\"" + std::to_string(y2 - y1) + "\" fill=\"" +
             Colour(fill_) + "\" stroke=\"none\"/>\n";
}

std::string SvgCanvas::Document() {
    // The body is kept, so a second call gives the same document, but the group is now closed and
    // further lines need a new SetPen.
    CloseGroup();
    const std::string w = std::to_string(width_), h = std::to_string(height_);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n" +
           "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n" + body_ + "</svg>\n";
}

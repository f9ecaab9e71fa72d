#include "core/drawing/SvgCanvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/drawing/PenPixels.h"

namespace {

std::string Colour(ColorValue c) {
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", unsigned(c & 0xFF), unsigned(c >> 8 & 0xFF),
                  unsigned(c >> 16 & 0xFF));
    return s;
}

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
    if (error != std::errc()) return "0";
    std::string out(s, end);
    while (out.back() == '0')
        out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out == "-0" ? "0" : out;
}

// The measured family first, as a CSS string, then the generic family for viewers without it.
std::string FontFamilies(const std::string& family) {
    if (family.empty()) return "sans-serif";
    std::string quoted = "'";
    for (char c : family) {
        if (c == '\\' || c == '\'') quoted += '\\';
        quoted += c;
    }
    return quoted + "', sans-serif";
}

// Half of `twice`, exactly: a whole number or one and a half.
std::string Half(std::int64_t twice) {
    const std::int64_t magnitude = twice < 0 ? -twice : twice;
    return (twice < 0 ? "-" : "") + std::to_string(magnitude / 2) + (magnitude % 2 ? ".5" : "");
}

// A box of whole pixels filled with `colour`.
std::string Box(const PixelBox& b, ColorValue colour) {
    if (b.Empty()) return {};
    return "<rect x=\"" + std::to_string(b.x1) + "\" y=\"" + std::to_string(b.y1) + "\" width=\"" +
           std::to_string(b.x2 - b.x1) + "\" height=\"" + std::to_string(b.y2 - b.y1) +
           "\" fill=\"" + Colour(colour) + "\" stroke=\"none\"/>\n";
}

} // namespace

SvgCanvas::SvgCanvas(int width, int height, const TextFaces& faces)
    : width_(width), height_(height), faces_(faces) {}

void SvgCanvas::WriteRun(const PixelBox& run) {
    // A run is as wide across as the pen: a stroke of the pen along its middle, with butt ends,
    // covers exactly its pixels.
    if (run.y2 - run.y1 == penWidth_)
        path_ += "M" + std::to_string(run.x1) + " " + Half(2 * run.y1 + penWidth_) + "H" +
                 std::to_string(run.x2);
    else
        path_ += "M" + Half(2 * run.x1 + penWidth_) + " " + std::to_string(run.y1) + "V" +
                 std::to_string(run.y2);
}

bool SvgCanvas::Visible(const PixelBox& box) const {
    return box.x2 > 0 && box.y2 > 0 && box.x1 < width_ && box.y1 < height_;
}

void SvgCanvas::AddRun(const PixelBox& run) {
    if (!Visible(run)) return;
    joiner_.Add(run, penWidth_, [this](const PixelBox& box) { WriteRun(box); });
}

void SvgCanvas::FlushPath() {
    joiner_.Flush([this](const PixelBox& box) { WriteRun(box); });
    if (path_.empty()) return;
    body_ += "<path d=\"" + path_ + "\"/>\n";
    path_.clear();
}

void SvgCanvas::OpenGroup() {
    if (inGroup_) return;
    body_ += "<g fill=\"none\" stroke=\"" + Colour(pen_) + "\" stroke-width=\"" +
             std::to_string(penWidth_) + "\">\n";
    inGroup_ = true;
}

void SvgCanvas::CloseGroup() {
    FlushPath();
    if (inGroup_) body_ += "</g>\n";
    inGroup_ = false;
}

void SvgCanvas::SetPen(ColorValue color, int width) {
    CloseGroup();
    pen_ = color;
    penWidth_ = std::max(width, 1);
    OpenGroup();
}

void SvgCanvas::SetFont(ColorValue color, bool bold, int points) {
    fontColor_ = color;
    bold_ = bold;
    points_ = points;
}

void SvgCanvas::MoveTo(int x, int y) {
    x_ = x;
    y_ = y;
}

void SvgCanvas::LineTo(int x, int y) {
    OpenGroup();
    WalkLine(x_, y_, x, y, penWidth_, width_, height_,
             [this](const PixelBox& run) { AddRun(run); });
    x_ = x;
    y_ = y;
}

void SvgCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (left == right || top == bottom) return;
    OpenGroup();
    FlushPath(); // drawn over what came before, as on the raster
    const Outline outline = OutlineThrough(left, top, right - 1, bottom - 1, penWidth_);
    if (!Visible(outline.outer)) return;
    if (outline.inner.Empty()) {
        // The sides overlap, as on the plot's dots: one square in the pen's colour.
        body_ += Box(outline.outer, pen_);
        return;
    }
    // The fill where the outline leaves it, then the outline's bands, each a run of the pen.
    body_ += Box(outline.inner, fill_);
    for (const PixelBox& band : outline.Bands())
        AddRun(band);
    FlushPath();
}

void SvgCanvas::TextOut(int x, int y, std::string_view text) {
    WriteText(x, y, text, {});
}

void SvgCanvas::TitledTextOut(int x, int y, std::string_view text, std::string_view full) {
    WriteText(x, y, text, full);
}

void SvgCanvas::WriteText(int x, int y, std::string_view text, std::string_view title) {
    FlushPath();
    // At the baseline the image's font has below (x, y), written out: viewers differ in which
    // baseline keywords they honour, never in where a given y is. The opaque background is as
    // large as the image canvas paints it, whole pixels like its unsmoothed fill.
    const TextFaces::Face face = faces_.FaceOf(points_, bold_);
    const std::int64_t backgroundWidth = std::llround(faces_.Advance(points_, bold_, text));
    const std::int64_t backgroundHeight = std::llround(face.height);
    // A title is the group's, beside the text: inside <text> a renderer may draw it too.
    if (!title.empty()) body_ += "<g><title>" + Escaped(title) + "</title>\n";
    body_ += Box({x, y, x + backgroundWidth, y + backgroundHeight}, fill_);
    body_ += "<text x=\"" + std::to_string(x) + "\" y=\"" + Decimal(y + face.ascent) +
             "\" font-family=\"" + Escaped(FontFamilies(face.family)) + "\" font-size=\"" +
             Decimal(face.pixelSize) + "px\"" + (bold_ ? " font-weight=\"bold\"" : "") +
             " fill=\"" + Colour(fontColor_) + "\" stroke=\"none\">" + Escaped(text) + "</text>\n";
    if (!title.empty()) body_ += "</g>\n";
}

void SvgCanvas::FillRect(int x1, int y1, int x2, int y2) {
    FlushPath();
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width_);
    y2 = std::min(y2, height_);
    if (x1 >= x2 || y1 >= y2) return;
    body_ += Box({x1, y1, x2, y2}, fill_);
}

std::string SvgCanvas::Document() {
    CloseGroup();
    const std::string w = std::to_string(width_), h = std::to_string(height_);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
           "\" shape-rendering=\"crispEdges\">\n" + "<rect width=\"" + w + "\" height=\"" + h +
           "\" fill=\"#ffffff\"/>\n" + body_ + "</svg>\n";
}

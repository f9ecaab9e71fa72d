// The plot's legend: a box in a corner of the picture with each shown curve's text beside a
// swatch of its pen, and the present parameters' values. Laid out once from measured texts and
// drawn on any canvas, so the window, the PNG, the SVG and the PDF show the same box.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Canvas.h"
#include "core/Languages.h"
#include "core/PlotTypes.h"
#include "core/drawing/TextFaces.h"

// The corners the legend may take. The navigator sits in the window's top-left corner, so
// that one is never offered.
enum class LegendCorner : std::uint8_t { TopRight, BottomRight, BottomLeft };
inline constexpr std::array<LegendCorner, 3> kLegendCorners = {
    LegendCorner::TopRight, LegendCorner::BottomRight, LegendCorner::BottomLeft};
// The next corner round the picture, back to the first after the last.
LegendCorner NextCorner(LegendCorner corner);
// Its name in plot files ("top-right"...), and the corner of a name.
std::string_view CornerName(LegendCorner corner);
std::optional<LegendCorner> CornerNamed(std::string_view name);

struct LegendSettings {
    bool shown = false; // a plot has none until it is asked for
    LegendCorner corner = LegendCorner::TopRight;
    bool operator==(const LegendSettings&) const = default;
};

// What the legend says: each shown curve with its pen, and one line of parameter values.
struct LegendContent {
    struct Entry {
        std::string text; // as typed
        ColorValue color;
        int pen;
        bool lines;
    };
    std::vector<Entry> curves;
    std::string parameters; // empty when none is present
    Language language = kStartupLanguage;
};
// The shown curves of `functions` and the present parameters as their boxes show them.
LegendContent LegendOf(std::span<const funct1> functions, const Parameters& parameters,
                       const std::array<std::string, kParameterCount>& boxes, Language language);

// A legend to draw: what it says and in which corner.
struct ShownLegend {
    LegendContent content;
    LegendCorner corner = LegendCorner::TopRight;
};

// The legend placed on a `width` x `height` picture: the box and each line in it. Texts too wide
// for the box are cut with an ellipsis (the whole text kept for a title); when the curves do not
// all fit the picture's height, the last line says how many more there are.
struct LegendLayout {
    struct Line {
        int x, y; // the text's top-left corner
        std::string shown, full;
        std::optional<LegendContent::Entry> swatch; // none for the parameters and the rest
        int swatchX, swatchY;                       // the swatch's left end, its middle row
    };
    int left = 0, top = 0, right = 0, bottom = 0; // [left, right) x [top, bottom)
    std::vector<Line> lines;
    bool Empty() const { return lines.empty(); }
};
inline constexpr int kLegendPoints = 10;
LegendLayout LayoutLegend(const LegendContent& content, const TextFaces& faces, int width,
                          int height, LegendCorner corner);

// Over whatever is drawn: the box, outlined, then its lines.
void DrawLegend(Canvas& canvas, const LegendLayout& layout);

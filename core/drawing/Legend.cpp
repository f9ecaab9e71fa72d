#include "core/drawing/Legend.h"

#include <algorithm>

namespace {

constexpr int kMargin = 10; // from the picture's edges
constexpr int kPadding = 6; // inside the box's outline
constexpr int kSwatchWidth = 28;
constexpr int kSwatchGap = 6;  // between the swatch and the text
constexpr int kLineGap = 2;    // between lines
constexpr int kDotSpacing = 6; // a points swatch's dots
constexpr int kMinTextWidth = 40;

constexpr std::string_view kEllipsis = "…";

// The byte offsets where each UTF-8 character of `text` starts, up to `limit` characters.
std::vector<std::size_t> CharacterStarts(std::string_view text, std::size_t limit) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size() && starts.size() < limit; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}

// `text` as it fits `width` pixels: whole, or its longest start that fits with an ellipsis.
std::string Fitted(std::string_view text, const TextFaces& faces, double width) {
    if (faces.Advance(kLegendPoints, false, text) <= width) return std::string(text);
    // No glyph advances less than a pixel, so more characters than pixels never fit: a
    // megabyte's text is measured no further than its first few hundred characters.
    const std::vector<std::size_t> starts =
        CharacterStarts(text, std::size_t(std::max(width, 0.0)) + 2);
    auto cut = [&](std::size_t characters) {
        const std::size_t bytes = characters < starts.size() ? starts[characters] : text.size();
        return std::string(text.substr(0, bytes)) + std::string(kEllipsis);
    };
    // The most characters whose cut fits; none fit when even the ellipsis alone does not.
    std::size_t lo = 0, hi = starts.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (faces.Advance(kLegendPoints, false, cut(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return cut(lo);
}

} // namespace

LegendCorner NextCorner(LegendCorner corner) {
    const auto at = std::find(kLegendCorners.begin(), kLegendCorners.end(), corner);
    return at + 1 == kLegendCorners.end() ? kLegendCorners.front() : *(at + 1);
}

std::string_view CornerName(LegendCorner corner) {
    switch (corner) {
    case LegendCorner::BottomRight:
        return "bottom-right";
    case LegendCorner::BottomLeft:
        return "bottom-left";
    case LegendCorner::TopRight:
        break;
    }
    return "top-right";
}

std::optional<LegendCorner> CornerNamed(std::string_view name) {
    for (LegendCorner c : kLegendCorners)
        if (CornerName(c) == name) return c;
    return std::nullopt;
}

LegendContent LegendOf(std::span<const funct1> functions, const Parameters& parameters,
                       const std::array<std::string, kParameterCount>& boxes, Language language) {
    LegendContent content;
    content.language = language;
    for (const funct1& f : functions)
        if (!f.Hidden)
            content.curves.push_back(
                {CurveName(f), f.CurveColor, std::max(f.PenWidth, 1), f.DrawLines});
    std::string values;
    for (std::size_t k = 0; k < kParameterCount; ++k) {
        if (!parameters[k].Present) continue;
        if (!values.empty()) values += ", ";
        values += std::string(1, kParameterLetters[k]) + " = " + boxes[k];
    }
    if (!values.empty())
        content.parameters = FilledText(WindowText(language, WindowWord::LegendParameters), values);
    return content;
}

LegendLayout LayoutLegend(const LegendContent& content, const TextFaces& faces, int width,
                          int height, LegendCorner corner) {
    LegendLayout layout;
    const std::size_t wanted = content.curves.size() + (content.parameters.empty() ? 0 : 1);
    const TextFaces::Face face = faces.FaceOf(kLegendPoints, false);
    const int textHeight = std::max(int(face.height + 0.5), 1);
    const int lineHeight = textHeight + kLineGap;
    const int roomHeight = height - 2 * kMargin - 2 * kPadding + kLineGap;
    const std::size_t fit = roomHeight > 0 ? std::size_t(roomHeight / lineHeight) : 0;
    if (wanted == 0 || fit == 0) return layout;
    // Two fifths of the picture at most, so the curves stay in sight beside it.
    constexpr int kAroundText = 2 * kPadding + kSwatchWidth + kSwatchGap;
    const int boxRoom =
        std::min(std::max(width * 2 / 5, kMinTextWidth + kAroundText), width - 2 * kMargin);
    const int textRoom = boxRoom - kAroundText;
    if (textRoom < kMinTextWidth / 2) return layout;
    // The curves that fit, the parameters' line, and a line for the curves left out.
    const bool parametersShown = !content.parameters.empty() && fit >= 2;
    const std::size_t lineRoom = fit - (parametersShown ? 1 : 0);
    std::size_t curves = std::min(content.curves.size(), lineRoom);
    if (curves < content.curves.size()) curves = lineRoom - 1;
    int textWidth = 0;
    auto add = [&](std::string_view full, std::optional<LegendContent::Entry> swatch) {
        LegendLayout::Line line;
        line.shown = Fitted(full, faces, textRoom);
        line.full = std::string(full);
        line.swatch = std::move(swatch);
        textWidth = std::max(textWidth, int(faces.Advance(kLegendPoints, false, line.shown) + 0.5));
        layout.lines.push_back(std::move(line));
    };
    for (std::size_t i = 0; i < curves; ++i)
        add(content.curves[i].text, content.curves[i]);
    if (curves < content.curves.size())
        add(FilledText(WindowText(content.language, WindowWord::LegendMore),
                       std::to_string(content.curves.size() - curves)),
            std::nullopt);
    if (parametersShown) add(content.parameters, std::nullopt);
    // Texts start after the swatch's column when any line has one.
    const int indent = curves > 0 ? kSwatchWidth + kSwatchGap : 0;
    const int boxWidth = 2 * kPadding + indent + textWidth;
    const int boxHeight = 2 * kPadding + int(layout.lines.size()) * lineHeight - kLineGap;
    const bool right = corner != LegendCorner::BottomLeft;
    const bool top = corner == LegendCorner::TopRight;
    layout.left = right ? width - kMargin - boxWidth : kMargin;
    layout.top = top ? kMargin : height - kMargin - boxHeight;
    layout.right = layout.left + boxWidth;
    layout.bottom = layout.top + boxHeight;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        LegendLayout::Line& line = layout.lines[i];
        line.y = layout.top + kPadding + int(i) * lineHeight;
        line.x = layout.left + kPadding + indent;
        line.swatchX = layout.left + kPadding;
        line.swatchY = line.y + textHeight / 2;
    }
    return layout;
}

void DrawLegend(Canvas& canvas, const LegendLayout& layout) {
    if (layout.Empty()) return;
    canvas.SetFillColor(clWhite);
    canvas.SetPen(clBlack, 1);
    canvas.Rectangle(layout.left, layout.top, layout.right, layout.bottom);
    for (const LegendLayout::Line& line : layout.lines) {
        if (const auto& s = line.swatch) {
            // The curve's own pen: a stroke for a curve of lines, the curve's dots for points.
            canvas.SetPen(s->color, s->pen);
            if (s->lines) {
                canvas.MoveTo(line.swatchX, line.swatchY);
                canvas.LineTo(line.swatchX + kSwatchWidth, line.swatchY);
            } else {
                for (int x = line.swatchX + 1; x < line.swatchX + kSwatchWidth; x += kDotSpacing)
                    canvas.Rectangle(x + 1, line.swatchY + 1, x - 1, line.swatchY - 1);
            }
        }
        canvas.SetFillColor(clWhite);
        canvas.SetFont(clBlack, false, kLegendPoints);
        canvas.TitledTextOut(line.x, line.y, line.shown, line.full);
    }
}

// The legend's layout: inside the picture in every corner and clear of the navigator's, long
// texts cut with their whole text kept, hidden curves left out, the curves that do not fit
// counted, the parameters in the interface's language; and what a canvas is asked to draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/drawing/Legend.h"
#include "tests/RecordingCanvas.h"

namespace {

// Every character 7 pixels wide (the ellipsis too), lines 15 high.
class FixedFaces : public TextFaces {
public:
    Face FaceOf(int, bool) const override { return {"", 13, 12, 15}; }
    double Advance(int, bool, std::string_view text) const override {
        double n = 0;
        for (char c : text)
            n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return 7 * n;
    }
};

funct1 Curve(std::string text, bool hidden = false) {
    funct1 f;
    f.FunctionText = std::move(text);
    f.CurveColor = Rgb(255, 0, 0);
    f.PenWidth = 3;
    f.DrawLines = true;
    f.Hidden = hidden;
    return f;
}

std::array<std::string, kParameterCount> Boxes() {
    std::array<std::string, kParameterCount> b;
    b.fill("0");
    b[0] = "1.5";
    b[9] = "-2";
    return b;
}

Parameters TwoPresent() {
    Parameters p{};
    p[0] = {true, 1.5L};
    p[9] = {true, -2.0L};
    return p;
}

TEST(Legend, StaysInsideThePictureInEveryCornerAndClearOfTheNavigator) {
    const FixedFaces faces;
    const std::string longText(200, 'X');
    const std::vector<funct1> curves = {Curve("SIN(X)"), Curve(longText), Curve("X^2", true)};
    const LegendContent content = LegendOf(curves, TwoPresent(), Boxes(), Language::English);
    ASSERT_EQ(content.curves.size(), 2u); // the hidden one left out
    EXPECT_EQ(content.parameters, "Parameters: A = 1.5, K = -2");
    // A small picture has room for little beside the box, but it holds the box still.
    const struct {
        int width, height;
        bool roomy;
    } pictures[] = {{1366, 768, true}, {320, 240, true}, {160, 120, false}};
    for (const auto [w, h, roomy] : pictures)
        for (LegendCorner corner : kLegendCorners) {
            const LegendLayout layout = LayoutLegend(content, faces, w, h, corner);
            const std::string what =
                std::to_string(w) + "x" + std::to_string(h) + " " + std::string(CornerName(corner));
            ASSERT_EQ(layout.lines.size(), 3u) << what;
            EXPECT_GE(layout.left, 0) << what;
            EXPECT_GE(layout.top, 0) << what;
            EXPECT_LE(layout.right, w) << what;
            EXPECT_LE(layout.bottom, h) << what;
            // The navigator's corner: the box keeps out of the top-left quarter.
            if (roomy) {
                EXPECT_FALSE(layout.left < w / 2 && layout.top < h / 2) << what;
                EXPECT_EQ(layout.lines[0].shown, "SIN(X)") << what;
            }
            const LegendLayout::Line& cut = layout.lines[1];
            EXPECT_EQ(cut.full, longText) << what;
            EXPECT_TRUE(cut.shown.ends_with("…")) << what;
            EXPECT_LT(cut.shown.size(), longText.size()) << what;
            EXPECT_LE(cut.x + faces.Advance(10, false, cut.shown), layout.right) << what;
        }
}

TEST(Legend, CountsTheCurvesThatDoNotFit) {
    const FixedFaces faces;
    std::vector<funct1> curves;
    for (int i = 0; i < 200; ++i)
        curves.push_back(Curve("X+" + std::to_string(i)));
    const LegendContent content = LegendOf(curves, TwoPresent(), Boxes(), Language::Ukrainian);
    // 17 pixels a line: (300 - 20 - 12 + 2) / 17 = 15 lines, the last two the rest and the
    // parameters.
    const LegendLayout layout = LayoutLegend(content, faces, 800, 300, LegendCorner::TopRight);
    ASSERT_EQ(layout.lines.size(), 15u);
    EXPECT_EQ(layout.lines[12].shown, "X+12");
    EXPECT_EQ(layout.lines[13].shown, "… і ще 187");
    EXPECT_FALSE(layout.lines[13].swatch);
    EXPECT_EQ(layout.lines[14].shown, "Параметри: A = 1.5, K = -2");
    EXPECT_LE(layout.bottom, 300);
    // No room for a line: no legend at all; nothing to say: none either.
    EXPECT_TRUE(LayoutLegend(content, faces, 800, 30, LegendCorner::TopRight).Empty());
    EXPECT_TRUE(LayoutLegend(LegendOf({}, Parameters{}, Boxes(), Language::English), faces, 800,
                             300, LegendCorner::TopRight)
                    .Empty());
}

// The box over the plot, each swatch in its curve's pen, and the texts with their whole text.
TEST(Legend, DrawsItsBoxSwatchesAndTexts) {
    const FixedFaces faces;
    funct1 dots = Curve("X");
    dots.DrawLines = false;
    dots.PenWidth = 2;
    const std::vector<funct1> curves = {Curve("SIN(X)"), dots};
    const LegendLayout layout =
        LayoutLegend(LegendOf(curves, Parameters{}, Boxes(), Language::Russian), faces, 400, 300,
                     LegendCorner::BottomRight);
    RecordingCanvas canvas(400, 300);
    DrawLegend(canvas, layout);
    ASSERT_FALSE(canvas.dots.empty());
    EXPECT_EQ(canvas.dots.front(), (Dot{layout.left, layout.top, layout.right, layout.bottom}));
    const std::vector<Segment> red = canvas.InColor(Rgb(255, 0, 0));
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(red[0].width, 3);
    EXPECT_EQ(red[0].y1, red[0].y2);
    EXPECT_GT(canvas.dots.size(), 3u); // the points swatch's dots
    ASSERT_EQ(canvas.texts.size(), 2u);
    EXPECT_EQ(canvas.texts[1].text, "X");
    EXPECT_EQ(canvas.texts[1].x, layout.lines[1].x);
}

TEST(Legend, CornersGoRoundAndHaveNames) {
    LegendCorner c = LegendCorner::TopRight;
    for (std::size_t i = 0; i < kLegendCorners.size(); ++i) {
        EXPECT_EQ(CornerNamed(CornerName(c)), c);
        c = NextCorner(c);
    }
    EXPECT_EQ(c, LegendCorner::TopRight);
    EXPECT_FALSE(CornerNamed("top-left"));
}

} // namespace

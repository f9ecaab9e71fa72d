// The image canvas at the far ends of the view, at several device pixel ratios: whatever the
// origin, a redraw ends promptly and draws nothing that is not there. The shapes of its
// rectangles. And the SVG canvas's and the painter canvas's (the PDF's and the printer's)
// pictures of a scene, the legend on or off, against the image canvas's.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QSvgRenderer>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/drawing/Legend.h"
#include "core/drawing/PenPixels.h"
#include "core/drawing/PlotDriver.h"
#include "core/drawing/SvgCanvas.h"
#include "image/ImageCanvas.h"
#include "image/PainterCanvas.h"
#include "image/PlotFile.h"
#include "tests/RecordingCanvas.h"

namespace {

int CountColour(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

// A 1000 x 700 (logical) picture of a red sine in `view`, at `ratio`.
QImage Draw(const PlotView& view, qreal ratio) {
    QImage image(qRound(1000 * ratio), qRound(700 * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    ImageCanvas canvas(image);
    canvas.SetFillColor(clWhite);
    canvas.FillRect(0, 0, 1000, 700);
    funct1 sine;
    sine.FunctionText = "Sin(X)";
    sine.CurveColor = clRed;
    sine.PenWidth = 2;
    sine.DrawLines = true;
    Parameters parameters{};
    RedrawPlot(canvas, view, {&sine, 1}, parameters, {"-5", "5"});
    return image;
}

// Once the origin sat near 2^30, the axis arrows' device coordinates at ratio 2 left 32 bits
// and the line walk never ended.
TEST(ImageCanvas, FarViewsDrawInBoundedTimeAtEveryRatio) {
    const std::int32_t ends[] = {kMinOrigin, kMaxOrigin};
    for (qreal ratio : {1.0, 1.5, 2.0})
        for (std::int32_t scale : {kMinPixelsPerUnit, kDefaultPixelsPerUnit, kMaxPixelsPerUnit})
            for (std::int32_t ox : ends)
                for (std::int32_t oy : ends) {
                    const QImage image = Draw({scale, ox, oy}, ratio);
                    // Both axes are far away: no black pixel.
                    EXPECT_EQ(CountColour(image, qRgb(0, 0, 0)), 0)
                        << ratio << " " << scale << " " << ox << " " << oy;
                }
}

// The same view after keys moved it past the clamp: shifts saturate there.
TEST(ImageCanvas, ShiftsStopAtTheOriginsLimits) {
    PlotView view{kMaxPixelsPerUnit, kMaxOrigin, kMaxOrigin};
    for (int i = 0; i < 80; ++i)
        ViewShift(view, 0, kShiftPixels);
    EXPECT_EQ(view.OriginY, kMaxOrigin);
    ViewZoomAt(view, -30, {500, 350});
    ViewZoomAt(view, 30, {500, 350});
    EXPECT_LE(view.OriginX, kMaxOrigin);
    EXPECT_GE(view.OriginX, kMinOrigin);
    const QImage image = Draw(view, 2.0);
    EXPECT_EQ(image.width(), 2000);
}

// A picture at ratio 2 is marked at twice the screen density, so programs that honour the mark
// paste it at its logical size.
TEST(ImageCanvas, PngIsMarkedAtItsRatiosDensity) {
    for (qreal ratio : {1.0, 2.0}) {
        const QImage read = QImage::fromData(PngBytes(Draw({20, 500, 350}, ratio)), "PNG");
        ASSERT_FALSE(read.isNull());
        EXPECT_NEAR(read.dotsPerMeterX() * 0.0254, 96 * ratio, 0.5) << ratio;
    }
}

// A PNG holds the picture's pixels exactly, written with a colour table when the picture has at
// most 256 colours and in true colour past that (a table of 256 would have to round some).
TEST(ImageCanvas, PngKeepsEveryPixelWithOrWithoutAColourTable) {
    QImage many(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < many.height(); ++y)
        for (int x = 0; x < many.width(); ++x)
            many.setPixel(x, y, qRgb(x % 256, y, (x * 7 + y * 3) % 256));
    QImage exactly256(256, 3, QImage::Format_RGB32);
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 3; ++y)
            exactly256.setPixel(x, y, qRgb(x, 255 - x, (x * 37) % 256));
    QImage just257 = exactly256.copy(0, 0, 256, 4);
    just257.setPixel(0, 3, qRgb(1, 2, 3));
    const struct {
        const char* name;
        QImage image;
        bool table;
    } cases[] = {
        {"sine at 1", Draw({20, 500, 350}, 1.0), true},
        {"sine at 2", Draw({20, 500, 350}, 2.0), true},
        {"256 colours", exactly256, true},
        {"257 colours", just257, false},
        {"a gradient", many, false},
    };
    for (const auto& c : cases) {
        const QImage read = QImage::fromData(PngBytes(c.image), "PNG");
        ASSERT_FALSE(read.isNull()) << c.name;
        EXPECT_EQ(read.format() == QImage::Format_Indexed8, c.table) << c.name;
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32),
                  c.image.convertToFormat(QImage::Format_RGB32))
            << c.name;
    }
}

// An axis just outside the image and one inside: the clipping keeps what is visible.
TEST(ImageCanvas, AxesNearAndInsideTheImageStayDrawn) {
    for (qreal ratio : {1.0, 1.5, 2.0}) {
        const QImage inside = Draw({20, 500, 350}, ratio);
        EXPECT_GT(CountColour(inside, qRgb(0, 0, 0)), 1000) << ratio;
        // The x axis far below: the y axis (and its arrow) is still whole.
        const QImage yAxisOnly = Draw({20, 500, kMaxOrigin}, ratio);
        const int black = CountColour(yAxisOnly, qRgb(0, 0, 0));
        EXPECT_GE(black, int(700 * ratio * 2 * ratio) - 10) << ratio;
    }
}

// Rectangles outlined with pens of several widths: a wide pen's sides are full bands that meet
// in square corners, so the plot's dots (2 x 2 rectangles) are clean squares, never the
// pinwheels of four lines each missing its end. Boxes are in device pixels, [x1, x2) x [y1, y2).
struct RectangleCase {
    qreal ratio;
    int pen;
    int x1, y1, x2, y2;       // the corners, as the plot gives a dot's: (c+1, r+1), (c-1, r-1)
    PixelBox outline, inside; // the pen's colour in `outline` less `inside`, the fill in it
};
constexpr PixelBox kNone{0, 0, 0, 0};
const RectangleCase kRectangles[] = {
    {1, 1, 11, 21, 9, 19, {9, 19, 11, 21}, kNone}, // the dot at (10, 20): 2 x 2
    {1, 2, 11, 21, 9, 19, {9, 19, 12, 22}, kNone}, // the wider pen's extra pixel after
    {1, 3, 11, 21, 9, 19, {8, 18, 12, 22}, kNone},
    {1, 7, 11, 21, 9, 19, {6, 16, 14, 24}, kNone},
    {2, 1, 11, 21, 9, 19, {18, 38, 22, 42}, kNone},    // device pen 2
    {2, 3, 11, 21, 9, 19, {16, 36, 24, 44}, kNone},    // device pen 6
    {1.5, 1, 12, 12, 10, 10, {15, 15, 19, 19}, kNone}, // device pen 2 at odd places
    {1, 1, 10, 10, 20, 16, {10, 10, 20, 16}, {11, 11, 19, 15}},
    {1, 2, 10, 10, 20, 16, {10, 10, 21, 17}, {12, 12, 19, 15}},
    {1, 3, 20, 16, 10, 10, {9, 9, 21, 17}, {12, 12, 18, 14}},
    {1, 2, 10, 10, 12, 30, {10, 10, 13, 31}, kNone}, // sides overlapping: a solid band
};
constexpr ColorValue kRectanglePen = Rgb(0, 0, 128), kRectangleFill = Rgb(255, 255, 0);

// The case drawn on a 40 x 40 image at its ratio.
QImage RectangleImage(const RectangleCase& c) {
    QImage image(qRound(40 * c.ratio), qRound(40 * c.ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(c.ratio);
    image.fill(Qt::white);
    ImageCanvas canvas(image);
    canvas.SetPen(kRectanglePen, c.pen);
    canvas.SetFillColor(kRectangleFill);
    canvas.Rectangle(c.x1, c.y1, c.x2, c.y2);
    return image;
}

// A steep segment to the next column, which the canvas sets as two boxes of rows, gives the
// pixels of the plain walk run by run: every length up to 700 rows, both ways up and across,
// pens 1 to 7, from inside the picture and from beside it, with rows clipped or not.
TEST(ImageCanvas, SteepStepsToTheNextColumnAreTheWalksPixels) {
    constexpr int kWidth = 24, kHeight = 720;
    constexpr QRgb kInk = 0xff2060a0u;
    struct Clip {
        bool on;
        int y1, y2;
    };
    for (const Clip clip : {Clip{false, 0, 0}, Clip{true, 133, 481}})
        for (int pen = 1; pen <= 7; ++pen)
            for (int x0 : {-3, 0, 11, kWidth - 1})
                for (int dx : {-1, 1})
                    for (int n = 2; n <= 700; n += n < 80 ? 1 : 7)
                        for (int sy : {-1, 1}) {
                            const int y0 = sy > 0 ? -9 + n % 3 : kHeight + 1 - n % 5;
                            const int x1 = x0 + dx, y1 = y0 + sy * n;
                            QImage image(kWidth, kHeight, QImage::Format_RGB32);
                            image.fill(Qt::white);
                            QImage expected = image.copy();
                            ImageCanvas canvas(image);
                            if (clip.on) canvas.ClipRect(0, clip.y1, kWidth, clip.y2);
                            canvas.SetPen(Rgb(0x20, 0x60, 0xa0), pen);
                            canvas.MoveTo(x0, y0);
                            canvas.LineTo(x1, y1);
                            WalkLine(x0, y0, x1, y1, pen, kWidth, kHeight, [&](const PixelBox& r) {
                                for (std::int64_t y = r.y1; y < r.y2; ++y)
                                    for (std::int64_t x = r.x1; x < r.x2; ++x)
                                        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight &&
                                            (!clip.on || (y >= clip.y1 && y < clip.y2)))
                                            expected.setPixel(int(x), int(y), kInk);
                            });
                            ASSERT_EQ(image, expected)
                                << "pen " << pen << " from (" << x0 << ", " << y0 << ") to (" << x1
                                << ", " << y1 << ")" << (clip.on ? " clipped" : "");
                        }
}

TEST(ImageCanvas, RectanglesAreOutlinedInSquareBands) {
    const QRgb white = qRgb(255, 255, 255), pen = ToQColor(kRectanglePen).rgb(),
               fill = ToQColor(kRectangleFill).rgb();
    for (const RectangleCase& c : kRectangles) {
        const QImage image = RectangleImage(c);
        auto in = [](const PixelBox& b, int x, int y) {
            return x >= b.x1 && x < b.x2 && y >= b.y1 && y < b.y2;
        };
        int wrong = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb expected = in(c.inside, x, y) ? fill : in(c.outline, x, y) ? pen : white;
                if (image.pixel(x, y) != expected && wrong++ < 5)
                    ADD_FAILURE() << "ratio " << c.ratio << " pen " << c.pen << " corners " << c.x1
                                  << "," << c.y1 << " " << c.x2 << "," << c.y2 << ": device pixel "
                                  << x << "," << y;
            }
    }
}

// The SVG of a scene next to the image of the same scene, both 1:1. The SVG is drawn by Qt's
// own SVG renderer, which smooths edges: only edges on pixel edges come out as the image's.
constexpr int kSceneWidth = 320, kSceneHeight = 240;

struct Curve {
    const char* text;
    ColorValue colour;
    int pen;
    bool lines;
};

struct Scene {
    const char* name;
    PlotView view;
    std::vector<Curve> curves;
    std::optional<LegendCorner> legend = std::nullopt; // over the plot, with the parameter A
};

std::vector<funct1> Functions(const Scene& scene) {
    std::vector<funct1> functions;
    for (const Curve& c : scene.curves) {
        funct1 f;
        f.FunctionText = c.text;
        f.CurveColor = c.colour;
        f.PenWidth = c.pen;
        f.DrawLines = c.lines;
        functions.push_back(f);
    }
    return functions;
}

void Redraw(Canvas& canvas, const Scene& scene) {
    std::vector<funct1> functions = Functions(scene);
    Parameters parameters{};
    RedrawPlot(canvas, scene.view, functions, parameters, {"-5", "5"});
    if (!scene.legend) return;
    parameters[0] = {true, 2.5L};
    std::array<std::string, kParameterCount> boxes;
    boxes.fill("0");
    boxes[0] = "2.5";
    const ShownLegend legend{LegendOf(functions, parameters, boxes, Language::English),
                             *scene.legend};
    DrawLegend(canvas, LegendLayoutOf(&legend, canvas.Width(), canvas.Height()));
}

QImage ImageOf(const Scene& scene) {
    QImage image(kSceneWidth, kSceneHeight, QImage::Format_RGB32);
    ImageCanvas canvas(image);
    canvas.SetFillColor(clWhite);
    canvas.FillRect(0, 0, kSceneWidth, kSceneHeight);
    Redraw(canvas, scene);
    return image;
}

// An SVG document drawn 1:1 by Qt's renderer.
QImage Rendered(const std::string& document, int width, int height) {
    QSvgRenderer renderer(QByteArray(document.data(), qsizetype(document.size())));
    EXPECT_TRUE(renderer.isValid());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3)); // no colour of the plot's: what the SVG leaves uncovered shows
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, width, height));
    return image;
}

QImage SvgImageOf(const Scene& scene) {
    const ImageTextFaces faces;
    SvgCanvas svg(kSceneWidth, kSceneHeight, faces);
    Redraw(svg, scene);
    return Rendered(svg.Document(), kSceneWidth, kSceneHeight);
}

// The painter canvas's picture, on an image's painter as on a PDF page's.
QImage PainterImageOf(const Scene& scene) {
    QImage image(kSceneWidth, kSceneHeight, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    QPainter painter(&image);
    const ImageTextFaces faces;
    {
        PainterCanvas canvas(painter, kSceneWidth, kSceneHeight, faces);
        canvas.SetFillColor(clWhite);
        canvas.FillRect(0, 0, kSceneWidth, kSceneHeight);
        Redraw(canvas, scene);
    }
    return image;
}

// The first few pixels where `a` and `b` differ outside `skipped`, and how many there are.
int Differences(const QImage& a, const QImage& b, const QRegion& skipped, const std::string& what) {
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!skipped.contains(QPoint(x, y)) && a.pixel(x, y) != b.pixel(x, y) && differ++ < 10)
                ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << std::hex
                              << a.pixel(x, y) << " in the image, " << b.pixel(x, y)
                              << " in the SVG";
    return differ;
}

// The labels the scene writes, and the boxes of their opaque backgrounds.
struct Label {
    std::string text;
    QRect box;
};

std::vector<Label> LabelsOf(const Scene& scene) {
    RecordingCanvas recording(kSceneWidth, kSceneHeight);
    Redraw(recording, scene);
    const ImageTextFaces faces;
    std::vector<Label> labels;
    for (const Text& t : recording.texts) {
        const double advance = faces.Advance(t.points, t.bold, t.text);
        const double height = faces.FaceOf(t.points, t.bold).height;
        labels.push_back({t.text, QRect(t.x, t.y, qRound(advance), qRound(height))});
    }
    return labels;
}

// The centre of the ink (anything darker than white, weighted by how much) in `box`; the weight
// itself in `weight`.
QPointF InkCentre(const QImage& image, const QRect& box, double& weight) {
    double sx = 0, sy = 0;
    weight = 0;
    const QRect inside = box & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            const double w = 765 - qRed(c) - qGreen(c) - qBlue(c);
            sx += w * x;
            sy += w * y;
            weight += w;
        }
    return weight > 0 ? QPointF(sx / weight, sy / weight) : QPointF();
}

// Every label of the SVG stands where the image has it: its ink centred as the image's within
// half a pixel, whatever baseline keywords the renderer honours.
TEST(SvgCanvas, LabelsStandWhereTheImageHasThem) {
    const Scene scenes[] = {
        {"axes inside", {20, 160, 120}, {}},
        {"axes near the top left", {30, 12, 40}, {}},
        {"x axis low, y axis right", {25, 290, 200}, {}},
        {"a legend", {20, 160, 120}, {{"SIN(X)", clRed, 2, true}}, LegendCorner::BottomLeft},
    };
    for (const Scene& scene : scenes) {
        const QImage image = ImageOf(scene), svg = SvgImageOf(scene);
        for (const Label& label : LabelsOf(scene)) {
            if (!image.rect().contains(label.box)) continue; // cut by the edge: centres differ
            double imageInk = 0, svgInk = 0;
            const QPointF a = InkCentre(image, label.box, imageInk);
            const QPointF b = InkCentre(svg, label.box, svgInk);
            ASSERT_GT(imageInk, 0) << scene.name << " " << label.text;
            EXPECT_GT(svgInk, imageInk / 2) << scene.name << " " << label.text;
            EXPECT_NEAR(a.x(), b.x(), 0.5) << scene.name << " " << label.text;
            EXPECT_NEAR(a.y(), b.y(), 0.5) << scene.name << " " << label.text;
        }
    }
}

// The SVG covers exactly the image's pixels: lines and dots of every pen width, curves
// leaving the image, axes inside and out of sight. Only the labels' glyphs are smoothed
// differently, so their boxes are left out of the comparison.
TEST(SvgCanvas, DrawsTheImagesPixels) {
    constexpr ColorValue navy = Rgb(0, 0, 128), green = Rgb(0, 128, 0);
    auto both = [](int pen, bool lines) {
        // A gentle wave and a cubic leaving at the top and the bottom, and a tangent's poles.
        return std::vector<Curve>{{"SIN(X)*3", clRed, pen, lines},
                                  {"X^3/20", navy, pen, lines},
                                  {"TG(X)", green, pen, lines}};
    };
    const Scene scenes[] = {
        {"pen 1 lines", {20, 160, 120}, both(1, true)},
        {"pen 2 lines", {20, 160, 120}, both(2, true)},
        {"pen 3 lines", {20, 160, 120}, both(3, true)},
        {"pen 7 lines", {20, 160, 120}, both(7, true)},
        {"pen 1 points", {20, 160, 120}, both(1, false)},
        {"pen 2 points", {20, 160, 120}, both(2, false)},
        {"pen 3 points", {20, 160, 120}, both(3, false)},
        {"pen 7 points", {20, 160, 120}, both(7, false)},
        {"axes at the edges", {25, 3, 237}, {{"X*X/4", clRed, 2, true}, {"X", navy, 3, false}}},
        {"axes out of sight",
         {20, -200, 400},
         {{"X", clRed, 1, true}, {"X^2/20", navy, 2, true}, {"SIN(X)*3+14", green, 3, false}}},
        // The legend over the curves in each corner: swatches of every pen, lines and points.
        {"legend top right", {20, 160, 120}, both(3, true), LegendCorner::TopRight},
        {"legend bottom right", {20, 160, 120}, both(2, false), LegendCorner::BottomRight},
        {"legend bottom left, a long text cut",
         {20, 160, 120},
         {{"X*X/4+X*X/4+X*X/4+X*X/4+X*X/4+X*X/4+X*X/4", clRed, 7, true}, {"X", navy, 1, false}},
         LegendCorner::BottomLeft},
    };
    for (const Scene& scene : scenes) {
        const QImage image = ImageOf(scene), svg = SvgImageOf(scene);
        const QImage painted = PainterImageOf(scene);
        QRegion labels;
        for (const Label& label : LabelsOf(scene))
            labels += label.box.adjusted(-3, -3, 3, 3); // glyphs reach a little past the box
        // Each curve is there to compare.
        for (const Curve& curve : scene.curves)
            EXPECT_GT(CountColour(image, ToQColor(curve.colour).rgb()), 50)
                << scene.name << " " << curve.text;
        EXPECT_EQ(Differences(image, svg, labels, scene.name), 0) << scene.name;
        EXPECT_EQ(Differences(image, painted, labels, std::string(scene.name) + " (painter)"), 0)
            << scene.name;
    }
}

// The SVG's rectangles are the image's, pixel for pixel.
TEST(SvgCanvas, RectanglesAsTheImageHasThem) {
    const ImageTextFaces faces;
    for (const RectangleCase& c : kRectangles) {
        if (c.ratio != 1) continue; // the SVG is in logical pixels
        SvgCanvas svg(40, 40, faces);
        svg.SetPen(kRectanglePen, c.pen);
        svg.SetFillColor(kRectangleFill);
        svg.Rectangle(c.x1, c.y1, c.x2, c.y2);
        const std::string what = "pen " + std::to_string(c.pen) + " corners " +
                                 std::to_string(c.x1) + "," + std::to_string(c.y1) + " " +
                                 std::to_string(c.x2) + "," + std::to_string(c.y2);
        EXPECT_EQ(Differences(RectangleImage(c), Rendered(svg.Document(), 40, 40), {}, what), 0);
    }
}

} // namespace

int main(int argc, char** argv) {
    // The labels' fonts need an application; no display is wanted, also while the tests are
    // listed at build time.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// PDF files read back by poppler's tools, as a reader or a printer takes them: a grid square
// measures on the page exactly what was asked, the page holds the picture, the fonts travel
// with the file, and the page rasterised at one dot per pixel is the PNG outside the glyphs.
#include <QGuiApplication>
#include <QImage>
#include <QRegion>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/drawing/Legend.h"
#include "core/drawing/PlotDriver.h"
#include "image/ImageCanvas.h"
#include "image/PlotFile.h"
#include "tests/RecordingCanvas.h"

namespace {

// What a command writes on standard output, and its status.
std::string Output(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    const int rc = pclose(pipe);
    if (status) *status = rc;
    return out;
}

std::string Quoted(const QString& path) {
    return "'" + path.toStdString() + "'";
}

// The page's width and height in points, as pdfinfo reads them.
std::pair<double, double> PageSize(const QString& pdf) {
    std::istringstream info(Output(std::string(PDFINFO) + " " + Quoted(pdf)));
    for (std::string line; std::getline(info, line);)
        if (line.rfind("Page size:", 0) == 0) {
            double w = 0, h = 0;
            std::sscanf(line.c_str(), "Page size: %lf x %lf", &w, &h);
            return {w, h};
        }
    return {0, 0};
}

// One strip of rows of the page at `dpi`, unsmoothed, in grey.
QImage Strip(const QString& pdf, double dpi, int top, int rows, const QString& base) {
    const std::string command = std::string(PDFTOPPM) + " -r " + std::to_string(dpi) +
                                " -aa no -aaVector no -gray -singlefile -y " + std::to_string(top) +
                                " -H " + std::to_string(rows) + " -W 100000 " + Quoted(pdf) + " " +
                                Quoted(base);
    int status = 0;
    Output(command, &status);
    EXPECT_EQ(status, 0) << command;
    return QImage(base + QStringLiteral(".pgm"));
}

// The centres (in dots) of the runs of dark dots along the strip's middle row.
std::vector<double> LineCentres(const QImage& strip) {
    std::vector<double> centres;
    const int y = strip.height() / 2;
    for (int x = 0; x < strip.width();) {
        if (qGray(strip.pixel(x, y)) >= 240) {
            ++x;
            continue;
        }
        const int from = x;
        while (x < strip.width() && qGray(strip.pixel(x, y)) < 240)
            ++x;
        centres.push_back((from + x) / 2.0);
    }
    return centres;
}

// A grid square N mm on the page: the vertical grid lines five units left and right of the
// origin lie 10 N mm apart within a tenth of a millimetre, and the page is the picture's size
// on paper, rounded up to a whole point.
TEST(PdfFile, AGridSquareMeasuresTheScaleAsked) {
    const struct {
        int ppu;
        double mm;
    } cases[] = {{20, 10}, {40, 5}, {25, 25.4}, {50, 2}, {13, 7.5}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr int kWidth = 600, kHeight = 400, kOx = 300, kOy = 200;
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.ppu) + " px, " + std::to_string(c.mm) + " mm";
        const QString pdf = dir.filePath(QStringLiteral("scale.pdf"));
        int status = 0;
        Output(std::string(PLOTVANE_PLOT) + " -o " + Quoted(pdf) + " --size " +
                   std::to_string(kWidth) + " " + std::to_string(kHeight) + " --ppu " +
                   std::to_string(c.ppu) + " --origin " + std::to_string(kOx) + " " +
                   std::to_string(kOy) + " --mm-per-unit " + std::to_string(c.mm) +
                   " 'X+100000' 2>/dev/null",
               &status);
        ASSERT_EQ(status, 0) << what;
        const double mmPerPixel = c.mm / c.ppu;
        const auto [w, h] = PageSize(pdf);
        EXPECT_GE(w * 25.4 / 72, kWidth * mmPerPixel - 0.01) << what;
        EXPECT_LT(w * 25.4 / 72, kWidth * mmPerPixel + 25.4 / 72) << what;
        EXPECT_GE(h * 25.4 / 72, kHeight * mmPerPixel - 0.01) << what;
        EXPECT_LT(h * 25.4 / 72, kHeight * mmPerPixel + 25.4 / 72) << what;
        // At least two dots a pixel, so no line falls between dots.
        const double dotsPerMm = std::max(10.0, 2 / mmPerPixel);
        const double dpi = dotsPerMm * 25.4;
        // Half a unit above the x axis, between two horizontal grid lines.
        const int row = int((kOy - c.ppu / 2 + 0.5) * mmPerPixel * dotsPerMm);
        const QImage strip = Strip(pdf, dpi, row - 2, 5, dir.filePath(QStringLiteral("strip")));
        ASSERT_FALSE(strip.isNull()) << what;
        const std::vector<double> centres = LineCentres(strip);
        // The line nearest to where each should be, in millimetres from the page's left edge.
        auto nearest = [&](int column) {
            const double expected = (column + 0.5) * mmPerPixel;
            double best = 1e9;
            for (double d : centres)
                if (std::abs(d / dotsPerMm - expected) < std::abs(best - expected))
                    best = d / dotsPerMm;
            return best;
        };
        const double left = nearest(kOx - 5 * c.ppu), right = nearest(kOx + 5 * c.ppu);
        EXPECT_NEAR(right - left, 10 * c.mm, 0.1) << what;
        EXPECT_NEAR(left, (kOx - 5 * c.ppu + 0.5) * mmPerPixel, 0.1) << what;
    }
}

// The scene both files show: curves of several pens and styles, the legend with a parameter.
struct Scene {
    static constexpr int kWidth = 400, kHeight = 300;
    PlotView view{20, 200, 150};
    std::vector<funct1> functions;
    Parameters parameters{};
    std::array<std::string, kParameterCount> boxes;
    ShownLegend legend;
    Scene() {
        auto add = [this](const char* text, ColorValue colour, int pen, bool lines) {
            funct1 f;
            f.FunctionText = text;
            f.CurveColor = colour;
            f.PenWidth = pen;
            f.DrawLines = lines;
            functions.push_back(f);
        };
        add("A*SIN(X)", clRed, 2, true);
        add("X^3/20", Rgb(0, 0, 128), 3, false);
        add("TG(X)", Rgb(0, 128, 0), 1, true);
        parameters[0] = {true, 2.5L};
        boxes.fill("0");
        boxes[0] = "2.5";
        legend = {LegendOf(functions, parameters, boxes, Language::English),
                  LegendCorner::TopRight};
    }
    void Draw(Canvas& canvas) {
        RedrawPlot(canvas, view, functions, parameters, {"-5", "5"});
        DrawLegend(canvas, LegendLayoutOf(&legend, kWidth, kHeight));
    }
};

TEST(PdfFile, ThePageIsThePngAndCarriesItsFonts) {
    Scene scene;
    QImage png(Scene::kWidth, Scene::kHeight, QImage::Format_RGB32);
    {
        ImageCanvas canvas(png);
        canvas.SetFillColor(clWhite);
        canvas.FillRect(0, 0, Scene::kWidth, Scene::kHeight);
        scene.Draw(canvas);
    }
    // 12.7 mm a unit of 20 pixels: a pixel is 0.635 mm, one dot at 40 dots an inch. The page is
    // rasterised at four dots a pixel and each pixel read at its centre, away from the edges
    // where rasterisers differ in rounding.
    QString reason;
    const QByteArray pdf =
        PdfBytes(Scene::kWidth, Scene::kHeight, scene.view, scene.functions, scene.parameters,
                 {"-5", "5"}, &scene.legend, 12.7, Language::English, reason);
    ASSERT_FALSE(pdf.isEmpty()) << reason.toStdString();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scene.pdf"));
    ASSERT_EQ(WriteWhole(path, pdf), QString());
    int status = 0;
    constexpr int kDots = 4;
    Output(std::string(PDFTOPPM) + " -r 160 -aa no -aaVector no -png -singlefile " + Quoted(path) +
               " " + Quoted(dir.filePath(QStringLiteral("page"))),
           &status);
    ASSERT_EQ(status, 0);
    const QImage page =
        QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_GE(page.width(), Scene::kWidth * kDots);
    ASSERT_GE(page.height(), Scene::kHeight * kDots);
    auto at = [&](int x, int y) {
        return page.pixel(kDots * x + kDots / 2, kDots * y + kDots / 2);
    };
    // The glyphs are smoothed by each its own way: their boxes are left out.
    RecordingCanvas recording(Scene::kWidth, Scene::kHeight);
    scene.Draw(recording);
    const ImageTextFaces faces;
    QRegion glyphs;
    for (const Text& t : recording.texts) {
        const QRect box(t.x, t.y, qRound(faces.Advance(t.points, t.bold, t.text)),
                        qRound(faces.FaceOf(t.points, t.bold).height));
        glyphs += box.adjusted(-3, -3, 3, 3);
        // The glyphs are there, as large as the PNG's: about as much ink in their box.
        int pngInk = 0, pageInk = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                pngInk += qGray(png.pixel(x, y)) < 160;
                pageInk += qGray(at(x, y)) < 160;
            }
        EXPECT_GT(pngInk, 0) << t.text;
        EXPECT_GT(pageInk, pngInk / 2) << t.text;
        EXPECT_LT(pageInk, pngInk * 2) << t.text;
    }
    int differ = 0;
    for (int y = 0; y < Scene::kHeight; ++y)
        for (int x = 0; x < Scene::kWidth; ++x)
            if (!glyphs.contains(QPoint(x, y)) && png.pixel(x, y) != at(x, y) && differ++ < 10)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << png.pixel(x, y)
                              << " in the PNG, " << at(x, y) << " on the page";
    EXPECT_EQ(differ, 0);
    // Each curve is on the page to compare: its colour, many times.
    for (const funct1& f : scene.functions) {
        int n = 0;
        for (int y = 0; y < Scene::kHeight; ++y)
            for (int x = 0; x < Scene::kWidth; ++x)
                n += at(x, y) == ToQColor(f.CurveColor).rgb();
        EXPECT_GT(n, 50) << f.FunctionText;
    }
    // Every font is embedded.
    std::istringstream fonts(Output(std::string(PDFFONTS) + " " + Quoted(path)));
    std::string line;
    std::getline(fonts, line);
    std::getline(fonts, line); // the header and its rule
    int count = 0;
    while (std::getline(fonts, line)) {
        ++count;
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string w; fields >> w;)
            words.push_back(w);
        // name, type (one or two words), encoding, emb, sub, uni, object, id
        ASSERT_GE(words.size(), 7u) << line;
        EXPECT_EQ(words[words.size() - 5], "yes") << line;
    }
    EXPECT_GT(count, 0);
}

// A page larger than a reader opens is refused with the sizes, before anything is written.
TEST(PdfFile, APageTooLargeIsRefused) {
    Scene scene;
    QString reason;
    const QByteArray pdf = PdfBytes(16384, 300, scene.view, scene.functions, scene.parameters,
                                    {"-5", "5"}, nullptr, 100, Language::English, reason);
    EXPECT_TRUE(pdf.isEmpty());
    EXPECT_EQ(reason.toStdString(), "At this scale the PDF page would be 81920 × 1500 mm, larger "
                                    "than a page may be (5080 mm a side)");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

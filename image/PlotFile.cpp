#include "image/PlotFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include <sys/mman.h>

#include "core/drawing/SvgCanvas.h"
#include "image/ImageCanvas.h"
#include "image/PainterCanvas.h"

bool IsSvgPath(const QString& path) {
    return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
}

bool IsPdfPath(const QString& path) {
    return path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

LegendLayout LegendLayoutOf(const ShownLegend* legend, int width, int height) {
    if (!legend) return {};
    const ImageTextFaces faces; // measured as the image sets them
    return LayoutLegend(legend->content, faces, width, height, legend->corner);
}

QString ReasonIn(Language language, const QString& reason) {
    // Qt words a failure with the system's text for its error number.
    const QByteArray system = reason.toLocal8Bit();
    const auto local = SystemReasonText(
        language, std::string_view(system.constData(), std::size_t(system.size())));
    return local ? QString::fromUtf8(local->data(), qsizetype(local->size())) : reason;
}

QString FailureMessage(Language language, Message message, const QString& reason) {
    const std::string_view text = MessageText(language, message);
    return QStringOf(text).replace(QStringLiteral("%1"), ReasonIn(language, reason));
}

namespace {

// The picture with a colour table when it has at most 256 colours (a plot has about a hundred),
// else null. libpng's row filters cost most of writing a true-colour picture (27 of 28 ms for
// 1920 x 1080); a table's single bytes are written in an eighth of that, to the same pixels.
QImage WithColourTable(const QImage& image) {
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        return {};
    constexpr int kSlots = 1024; // open addressing, at most a quarter full
    std::array<QRgb, kSlots> colour{};
    std::array<int, kSlots> index;
    index.fill(-1);
    QList<QRgb> table;
    QImage indexed(image.size(), QImage::Format_Indexed8);
    const bool opaque = image.format() == QImage::Format_RGB32;
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        QRgb last = 0;
        int lastIndex = -1;
        for (int x = 0; x < width; ++x) {
            const QRgb c = opaque ? (in[x] | 0xff000000u) : in[x];
            if (c != last || lastIndex < 0) {
                std::uint32_t h = (c * 2654435761u) >> 22; // 10 bits
                while (index[h] >= 0 && colour[h] != c)
                    h = (h + 1) & (kSlots - 1);
                if (index[h] < 0) {
                    if (table.size() == 256) return {};
                    colour[h] = c;
                    index[h] = int(table.size());
                    table.push_back(c);
                }
                last = c;
                lastIndex = index[h];
            }
            out[x] = uchar(lastIndex);
        }
    }
    indexed.setColorTable(table);
    indexed.setDevicePixelRatio(image.devicePixelRatio());
    return indexed;
}

} // namespace

QImage NewPicture(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    constexpr std::size_t kHuge = std::size_t(2) << 20;
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    const std::size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
    void* memory = std::aligned_alloc(kHuge, rounded);
    if (!memory) return {};
#ifdef MADV_HUGEPAGE
    madvise(memory, rounded, MADV_HUGEPAGE); // only advice: small pages are fine too
#endif
    return QImage(
        static_cast<uchar*>(memory), width, height, qsizetype(width) * 4, QImage::Format_RGB32,
        [](void* m) { std::free(m); }, memory);
}

QByteArray PngBytes(const QImage& image) {
    // Marked at the screen's density, so that programs that honour it paste it at its logical
    // size.
    QImage marked = WithColourTable(image);
    if (marked.isNull()) marked = image;
    const int dotsPerMeter = int(std::lround(96 * image.devicePixelRatio() / 0.0254));
    if (marked.dotsPerMeterX() != dotsPerMeter) {
        marked.setDotsPerMeterX(dotsPerMeter);
        marked.setDotsPerMeterY(dotsPerMeter);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // zlib's fastest level (Qt's scale runs 0 to 100; 11 to 22 are level 1): a plot is mostly
    // flat white, so the file stays small.
    writer.setCompression(15);
    return writer.write(marked) ? png : QByteArray();
}

QString WritePng(const QString& path, const QImage& image, SpecialFile special) {
    const QByteArray png = PngBytes(image);
    if (png.isEmpty()) return QStringLiteral("PNG encoding failed");
    return WriteWhole(path, png, special);
}

QByteArray SvgBytes(int width, int height, const PlotView& view, std::span<funct1> functions,
                    const Parameters& parameters, IntervalTexts interval, const ShownLegend* legend,
                    Workers* workers, RedrawReport* report, std::span<const LineGeometry> lines) {
    const ImageTextFaces faces; // the labels in the faces the image draws them with
    SvgCanvas svg(width, height, faces);
    RedrawReport drawn = RedrawPlot(svg, view, functions, parameters, interval, workers);
    DrawPinnedLines(svg, view, lines);
    DrawLegend(svg, LegendLayoutOf(legend, width, height));
    if (report) *report = std::move(drawn);
    const std::string document = svg.Document();
    return QByteArray(document.data(), qsizetype(document.size()));
}

QString WriteSvg(const QString& path, int width, int height, const PlotView& view,
                 std::span<funct1> functions, const Parameters& parameters, IntervalTexts interval,
                 const ShownLegend* legend, Workers* workers, RedrawReport* report,
                 SpecialFile special, std::span<const LineGeometry> lines) {
    return WriteWhole(path,
                      SvgBytes(width, height, view, functions, parameters, interval, legend,
                               workers, report, lines),
                      special);
}

QSizeF PaperSize(int width, int height, const PlotView& view, double mmPerUnit) {
    const double mmPerPixel = mmPerUnit / view.PixelsPerUnit;
    return {width * mmPerPixel, height * mmPerPixel};
}

RedrawReport PaintPlot(QPainter& painter, int width, int height, const PlotView& view,
                       std::span<funct1> functions, const Parameters& parameters,
                       IntervalTexts interval, const ShownLegend* legend, Workers* workers,
                       std::span<const LineGeometry> lines) {
    const ImageTextFaces faces;
    PainterCanvas canvas(painter, width, height, faces);
    canvas.SetFillColor(clWhite);
    canvas.FillRect(0, 0, width, height);
    RedrawReport report = RedrawPlot(canvas, view, functions, parameters, interval, workers);
    DrawPinnedLines(canvas, view, lines);
    DrawLegend(canvas, LegendLayoutOf(legend, width, height));
    return report;
}

QByteArray PdfBytes(int width, int height, const PlotView& view, std::span<funct1> functions,
                    const Parameters& parameters, IntervalTexts interval, const ShownLegend* legend,
                    double mmPerUnit, Language language, QString& reason, Workers* workers,
                    RedrawReport* report, std::span<const LineGeometry> lines) {
    const QSizeF paper = PaperSize(width, height, view, mmPerUnit);
    if (!(paper.width() <= kMaxPdfPageMm && paper.height() <= kMaxPdfPageMm)) {
        reason = QStringOf(FilledText(MessageText(language, Message::PdfPageTooLarge),
                                      QString::number(paper.width(), 'f', 0).toStdString() + " × " +
                                          QString::number(paper.height(), 'f', 0).toStdString(),
                                      QString::number(kMaxPdfPageMm, 'f', 0).toStdString()));
        return {};
    }
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Plotvane"));
        writer.setResolution(1200);
        // A PDF page is whole points: the next whole point up, so the page holds the picture
        // whole, at most a point of white beyond its right and bottom edges.
        auto points = [](double mm) { return std::max(int(std::ceil(mm * 72 / 25.4 - 1e-6)), 1); };
        writer.setPageSize(QPageSize(QSize(points(paper.width()), points(paper.height())),
                                     QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        if (!painter.isActive()) {
            reason = QStringLiteral("PDF could not be started");
            return {};
        }
        // A picture's pixel is mmPerUnit / PixelsPerUnit millimetres: a grid square, N mm.
        const double scale = writer.resolution() / 25.4 * mmPerUnit / view.PixelsPerUnit;
        painter.scale(scale, scale);
        RedrawReport drawn = PaintPlot(painter, width, height, view, functions, parameters,
                                       interval, legend, workers, lines);
        if (report) *report = std::move(drawn);
    }
    return pdf;
}

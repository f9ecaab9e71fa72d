#include "image/PlotFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <utility>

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

QByteArray PngBytes(const QImage& image) {
    // Marked at the screen's density, so that programs that honour it paste it at its logical
    // size.
    QImage marked = image;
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
    // flat white, so the file stays small (45 KB for a 1920 x 1080 sine, against 18 KB), and
    // writing it costs a quarter less.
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
                    Workers* workers, RedrawReport* report) {
    const ImageTextFaces faces; // the labels in the faces the image draws them with
    SvgCanvas svg(width, height, faces);
    RedrawReport drawn = RedrawPlot(svg, view, functions, parameters, interval, workers);
    DrawLegend(svg, LegendLayoutOf(legend, width, height));
    if (report) *report = std::move(drawn);
    const std::string document = svg.Document();
    return QByteArray(document.data(), qsizetype(document.size()));
}

QString WriteSvg(const QString& path, int width, int height, const PlotView& view,
                 std::span<funct1> functions, const Parameters& parameters, IntervalTexts interval,
                 const ShownLegend* legend, Workers* workers, RedrawReport* report,
                 SpecialFile special) {
    return WriteWhole(
        path,
        SvgBytes(width, height, view, functions, parameters, interval, legend, workers, report),
        special);
}

QSizeF PaperSize(int width, int height, const PlotView& view, double mmPerUnit) {
    const double mmPerPixel = mmPerUnit / view.PixelsPerUnit;
    return {width * mmPerPixel, height * mmPerPixel};
}

RedrawReport PaintPlot(QPainter& painter, int width, int height, const PlotView& view,
                       std::span<funct1> functions, const Parameters& parameters,
                       IntervalTexts interval, const ShownLegend* legend, Workers* workers) {
    const ImageTextFaces faces;
    PainterCanvas canvas(painter, width, height, faces);
    canvas.SetFillColor(clWhite);
    canvas.FillRect(0, 0, width, height);
    RedrawReport report = RedrawPlot(canvas, view, functions, parameters, interval, workers);
    DrawLegend(canvas, LegendLayoutOf(legend, width, height));
    return report;
}

QByteArray PdfBytes(int width, int height, const PlotView& view, std::span<funct1> functions,
                    const Parameters& parameters, IntervalTexts interval, const ShownLegend* legend,
                    double mmPerUnit, Language language, QString& reason, Workers* workers,
                    RedrawReport* report) {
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
                                       interval, legend, workers);
        if (report) *report = std::move(drawn);
    }
    return pdf;
}

#include "image/PlotFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <cmath>
#include <utility>

#include "core/drawing/SvgCanvas.h"
#include "image/ImageCanvas.h"

bool IsSvgPath(const QString& path) {
    return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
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
                    const Parameters& parameters, IntervalTexts interval, Workers* workers,
                    RedrawReport* report) {
    const ImageTextFaces faces; // the labels in the faces the image draws them with
    SvgCanvas svg(width, height, faces);
    RedrawReport drawn = RedrawPlot(svg, view, functions, parameters, interval, workers);
    if (report) *report = std::move(drawn);
    const std::string document = svg.Document();
    return QByteArray(document.data(), qsizetype(document.size()));
}

QString WriteSvg(const QString& path, int width, int height, const PlotView& view,
                 std::span<funct1> functions, const Parameters& parameters, IntervalTexts interval,
                 Workers* workers, RedrawReport* report, SpecialFile special) {
    return WriteWhole(
        path, SvgBytes(width, height, view, functions, parameters, interval, workers, report),
        special);
}

/*
 * Writes a plot to disk as PNG or SVG. Both writers return an empty string on success and the
 * device's error text otherwise.
 */
#include "plot/PlotFile.h"

#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include "core/SvgCanvas.h"

bool IsSvgPath(const QString& path) {
    return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
}

QString WritePng(const QString& path, const QImage& image) {
    // The format is fixed here, so the path's extension does not choose it.
    QImageWriter writer(path, "png");
    return writer.write(image) ? QString() : writer.errorString();
}

QString WriteSvg(const QString& path, int width, int height, const PlotView& view,
                 std::span<funct1> functions, const Parameters& parameters, IntervalTexts interval,
                 Workers* workers, RedrawReport* report) {
    SvgCanvas svg(width, height);
    const RedrawReport drawn = RedrawPlot(svg, view, functions, parameters, interval, workers);
    if (report) *report = drawn;
    const std::string document = svg.Document();
    // Written whole or not at all: an existing file is replaced only by a complete one.
    QSaveFile file(path);
    // The steps stop at the first failure. After a short write commit is not reached, and
    // QSaveFile then drops its temporary file when destroyed.
    if (file.open(QIODevice::WriteOnly) &&
        file.write(document.data(), qint64(document.size())) == qint64(document.size()) &&
        file.commit())
        return {};
    return file.errorString();
}

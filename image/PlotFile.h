// The plot written to a file, for the plot window's Save and for plotvane-plot: PNG from the
// raster image, or SVG drawn anew by the plot core through the vector canvas.
#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include "core/Languages.h"
#include "core/drawing/Legend.h"
#include "core/drawing/PinnedLineDrawing.h"
#include "core/drawing/PlotDriver.h"
#include "image/WholeFile.h"

class Canvas;
class QImage;
class QPainter;
class Workers;

// True for a name that ends in ".svg" (".pdf"), in any case.
bool IsSvgPath(const QString& path);
bool IsPdfPath(const QString& path);

// The legend laid out on a `width` x `height` picture in the image's fonts; empty without one.
LegendLayout LegendLayoutOf(const ShownLegend* legend, int width, int height);

// Each writer returns the empty string when the file was written (whole, by WriteWhole), else
// the reason it was not.
// `reason` (a failed write's system text) in `language` where it is one of the common reasons.
QString ReasonIn(Language language, const QString& reason);
// `message` (whose "%1" is the reason) with `reason`, every word in `language`.
QString FailureMessage(Language language, Message message, const QString& reason);
// A blank RGB32 picture of `width` x `height` in memory the kernel may back with huge pages:
// a fresh 1920 x 1080 picture otherwise costs two thousand page faults, a fifth of a one-function
// plotvane-plot. Null when the memory is not there.
QImage NewPicture(int width, int height);
// The image as PNG, marked with the density of its pixel ratio; empty when encoding failed.
QByteArray PngBytes(const QImage& image);
QString WritePng(const QString& path, const QImage& image,
                 SpecialFile special = SpecialFile::RefuseWithoutReader);
// The grid, the axes and every function on a `width` x `height` (logical pixels) SVG picture.
// With `legend`, it is drawn over them as the window draws it; `lines` (the pinned tangents
// and normals) between the curves and the legend, as the window draws them too.
QByteArray SvgBytes(int width, int height, const PlotView& view, std::span<funct1> functions,
                    const Parameters& parameters, IntervalTexts interval, const ShownLegend* legend,
                    Workers* workers = nullptr, RedrawReport* report = nullptr,
                    std::span<const LineGeometry> lines = {});
QString WriteSvg(const QString& path, int width, int height, const PlotView& view,
                 std::span<funct1> functions, const Parameters& parameters, IntervalTexts interval,
                 const ShownLegend* legend, Workers* workers = nullptr,
                 RedrawReport* report = nullptr,
                 SpecialFile special = SpecialFile::RefuseWithoutReader,
                 std::span<const LineGeometry> lines = {});

// True scale on paper: how many millimetres one plot unit (a grid square's side) measures.
inline constexpr double kDefaultMmPerUnit = 10;
inline constexpr double kMinMmPerUnit = 0.1;
inline constexpr double kMaxMmPerUnit = 1000;
// A PDF page's side at most (200 inches, what common readers open).
inline constexpr double kMaxPdfPageMm = 5080;
// The picture's size on paper at `mmPerUnit`: width and height in millimetres.
QSizeF PaperSize(int width, int height, const PlotView& view, double mmPerUnit);
// The same picture as SvgBytes on `painter`, whose transform takes the picture's pixels where
// they go: a PDF page, a printer's.
RedrawReport PaintPlot(QPainter& painter, int width, int height, const PlotView& view,
                       std::span<funct1> functions, const Parameters& parameters,
                       IntervalTexts interval, const ShownLegend* legend,
                       Workers* workers = nullptr, std::span<const LineGeometry> lines = {});
// A one-page vector PDF of the picture at `mmPerUnit`, its page the picture's size on paper,
// the fonts embedded. Empty with `reason` set when it cannot be made (a page too large).
QByteArray PdfBytes(int width, int height, const PlotView& view, std::span<funct1> functions,
                    const Parameters& parameters, IntervalTexts interval, const ShownLegend* legend,
                    double mmPerUnit, Language language, QString& reason,
                    Workers* workers = nullptr, RedrawReport* report = nullptr,
                    std::span<const LineGeometry> lines = {});

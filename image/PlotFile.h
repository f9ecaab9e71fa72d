// The plot written to a file, for the plot window's Save and for plotvane-plot: PNG from the
// raster image, or SVG drawn anew by the plot core through the vector canvas.
#pragma once

#include <QByteArray>
#include <QString>

#include "core/Languages.h"
#include "core/drawing/PlotDriver.h"
#include "image/WholeFile.h"

class QImage;
class Workers;

// True for a name that ends in ".svg", in any case.
bool IsSvgPath(const QString& path);

// Each writer returns the empty string when the file was written (whole, by WriteWhole), else
// the reason it was not.
// `reason` (a failed write's system text) in `language` where it is one of the common reasons.
QString ReasonIn(Language language, const QString& reason);
// `message` (whose "%1" is the reason) with `reason`, every word in `language`.
QString FailureMessage(Language language, Message message, const QString& reason);
// The image as PNG, marked with the density of its pixel ratio; empty when encoding failed.
QByteArray PngBytes(const QImage& image);
QString WritePng(const QString& path, const QImage& image,
                 SpecialFile special = SpecialFile::RefuseWithoutReader);
// The grid, the axes and every function on a `width` x `height` (logical pixels) SVG picture.
QByteArray SvgBytes(int width, int height, const PlotView& view, std::span<funct1> functions,
                    const Parameters& parameters, IntervalTexts interval,
                    Workers* workers = nullptr, RedrawReport* report = nullptr);
QString WriteSvg(const QString& path, int width, int height, const PlotView& view,
                 std::span<funct1> functions, const Parameters& parameters, IntervalTexts interval,
                 Workers* workers = nullptr, RedrawReport* report = nullptr,
                 SpecialFile special = SpecialFile::RefuseWithoutReader);

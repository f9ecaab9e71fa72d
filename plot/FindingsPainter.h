// What the plot window paints over its picture when the plot is asked about a curve: the
// findings as labelled dots, strokes and rings, the area as a tinted region, and the trace's
// marker with its read-out. The labels go where core/drawing/LabelPlacer finds room: clear of
// one another, every mark and the windows over the picture; those that find none are left to
// the results list. Everything it paints comes in as arguments.
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "analysis/AnalysisJob.h"
#include "analysis/Findings.h"
#include "analysis/Trace.h"
#include "core/ViewMath.h"
#include "core/sampling/RedrawSamples.h"

class QPainter;

struct FindingsPicture {
    const PlotView& view;
    QSize size;
    int digits = 2; // the calculator's digits after the point
    Question question = Question::Roots;
    QColor curveColor;
    const AnalysisResult& result;
    // The area's curve at every column (nothing where it is undefined), tinted to the axis.
    const std::vector<std::pair<long double, std::optional<long double>>>& tint;
};

struct MarkerPicture {
    const PlotView& view;
    QSize size;
    QColor color; // the caught curve's
    int column = 0;
    long double x = 0;
    Sample value; // the curve's there: where it is undefined, a dashed line marks the column
    QString readOut;
};

struct OverlayPicture {
    const FindingsPicture* findings = nullptr; // the question's, when one was asked
    const MarkerPicture* marker = nullptr;     // the trace's, when a curve is caught
    QRect visible;                             // the part of the image on the screen
    std::span<const QRect> covered;            // windows over the image, in its pixels
};
// The marker's read-out is placed first, then the findings' labels in their order.
void PaintOverlay(QPainter& painter, const OverlayPicture& picture);

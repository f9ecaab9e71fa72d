// What the plot window paints over its picture when the plot is asked about a curve: the
// findings as labelled dots, strokes and rings, the area as a tinted region, and the trace's
// marker. Everything it paints comes in as arguments.
#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <optional>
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
void PaintFindings(QPainter& painter, const FindingsPicture& picture);

struct MarkerPicture {
    const PlotView& view;
    QSize size;
    QColor color; // the caught curve's
    int column = 0;
    long double x = 0;
    Sample value; // the curve's there: where it is undefined, a dashed line marks the column
    QString readOut;
};
void PaintMarker(QPainter& painter, const MarkerPicture& picture);

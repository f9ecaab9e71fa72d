// The lines pinned at traced points (tangents and normals): the commands that pin and remove
// them (each undone as other edits are), and each line worked out anew whenever the curves or
// the parameters change, for the window to draw and the results panel to list.
#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <span>
#include <vector>

#include "analysis/Tangent.h"
#include "core/Languages.h"
#include "core/drawing/PinnedLineDrawing.h"

class PinnedLines : public QObject {
    Q_OBJECT
public:
    explicit PinnedLines(QObject* parent = nullptr);

    // A line of `kind` through curve `curve` at x; false when the curve has all it may have.
    bool Pin(std::size_t curve, long double x, LineKind kind);
    // Line `k` of Resolved() taken away.
    void Remove(std::size_t k);

    // Every pinned line of every curve, in the curves' order.
    const std::vector<analysis::ResolvedLine>& Resolved() const { return resolved_; }
    // What the picture draws of them.
    std::span<const LineGeometry> Geometry() const { return geometry_; }
    // "Tangent to X^2 at X = 1: Y = 2*X - 1", and the equation (or the reason) alone.
    QString ItemText(Language language, std::size_t k) const;
    QString Equation(Language language, std::size_t k) const;

signals:
    void changed(); // the lines were worked out anew

private:
    void Resolve();

    std::vector<analysis::ResolvedLine> resolved_;
    std::vector<LineGeometry> geometry_;
};

#include "plot/FindingsPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>

#include "core/drawing/LabelPlacer.h"
#include "image/QtText.h"

namespace {

constexpr int kMarkerRadius = 5;
constexpr int kDotRadius = 4;

// Pixel coordinates of a plot point, kept a little outside the image where it lies far away.
QPointF PointAt(const PlotView& view, QSize size, long double x, long double y) {
    const PixelPosition p = PixelOf(view, {x, y});
    auto clamp = [](long double v, int extent) {
        return double(std::clamp<long double>(v, -50, extent + 50));
    };
    return {clamp(p.column, size.width()), clamp(p.row, size.height())};
}

bool IsPointFinding(FindingKind kind) {
    switch (kind) {
    case FindingKind::Root:
    case FindingKind::TouchingRoot:
    case FindingKind::Intersection:
    case FindingKind::TouchingIntersection:
    case FindingKind::Minimum:
    case FindingKind::Maximum:
        return true;
    default:
        return false;
    }
}

// The labels wanted and the marks they keep clear of, gathered while the marks are painted;
// the labels are painted last, over everything.
struct Labels {
    std::vector<drawing::WantedLabel> wanted;
    std::vector<QString> texts;
    std::vector<drawing::Box> marks;

    void Want(const QFontMetrics& m, QPointF at, const QString& text, double clearance) {
        wanted.push_back(
            {at.x(), at.y(), double(m.horizontalAdvance(text) + 6), double(m.height()), clearance});
        texts.push_back(text);
    }
    void Mark(QPointF at, double radius) {
        marks.push_back(drawing::BoxAround(at.x(), at.y(), radius));
    }
};

// A small text with a pale ground, so that it reads over grid and curves.
void PaintLabel(QPainter& p, const drawing::Box& box, const QString& text) {
    const QRectF r(box.left, box.top, box.Width(), box.Height());
    p.fillRect(r, QColor(255, 255, 255, 210));
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter, text);
}

// The area: tinted between the curve and the x axis, one tint above it, one below.
void PaintArea(QPainter& p, const FindingsPicture& f, const Finding& a, Labels& labels) {
    const QColor tint[2] = {QColor(40, 110, 230, 80), QColor(230, 60, 40, 80)};
    p.setPen(Qt::NoPen);
    auto piece = [&](long double xa, long double ya, long double xb, long double yb) {
        QPolygonF shape;
        shape << PointAt(f.view, f.size, xa, 0) << PointAt(f.view, f.size, xa, ya)
              << PointAt(f.view, f.size, xb, yb) << PointAt(f.view, f.size, xb, 0);
        p.setBrush(tint[(ya + yb) < 0]);
        p.drawPolygon(shape);
    };
    for (std::size_t k = 1; k < f.tint.size(); ++k) {
        auto [x0, y0] = f.tint[k - 1];
        auto [x1, y1] = f.tint[k];
        if (!y0 || !y1 || x0 < a.x || x1 > a.xEnd) continue;
        if ((*y0 < 0) != (*y1 < 0) && *y0 != 0 && *y1 != 0) {
            const long double xc = x0 + (x1 - x0) * (*y0 / (*y0 - *y1));
            piece(x0, *y0, xc, 0);
            piece(xc, 0, x1, *y1);
        } else {
            piece(x0, *y0, x1, *y1);
        }
    }
    labels.Want(p.fontMetrics(), PointAt(f.view, f.size, (a.x + a.xEnd) / 2, 0),
                QStringOf(XText(a.y, f.digits)), 0);
}

// A finding: a dot on the curve, an interval as a thick stroke, what is not a point of the
// curve (a pole, a gap) as a ring on the axis.
void PaintFinding(QPainter& p, const FindingsPicture& picture, const Finding& f, Labels& labels) {
    const bool hasValue = !f.yText.empty();
    const long double y = hasValue ? f.y : 0;
    QPointF at = PointAt(picture.view, picture.size, f.x, y);
    QString text = QStringOf(XText(f.x, picture.digits));
    double clearance = kDotRadius + 1;
    if (f.x != f.xEnd) {
        const QPointF end = PointAt(picture.view, picture.size, f.xEnd, y);
        // What the search could not resolve is marked apart from what it found: grey, dashed.
        const bool unresolved = f.kind == FindingKind::Unresolved;
        p.setPen(QPen(unresolved ? QColor(110, 110, 110) : picture.curveColor, 4,
                      unresolved ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap));
        if (unresolved) text = QStringLiteral("? ") + text;
        p.drawLine(at, end);
        labels.marks.push_back(
            {std::min(at.x(), end.x()) - 2, at.y() - 2, std::max(at.x(), end.x()) + 2, at.y() + 2});
        text += QStringLiteral(" .. ") + QStringOf(XText(f.xEnd, picture.digits));
        at = (at + end) / 2; // the label goes above or below the stroke's middle
        clearance = 2;
    } else if (IsPointFinding(f.kind)) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(picture.curveColor);
        p.drawEllipse(at, kDotRadius, kDotRadius);
        labels.Mark(at, clearance);
    } else {
        p.setPen(QPen(picture.curveColor, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, kDotRadius + 1, kDotRadius + 1);
        clearance = kDotRadius + 2;
        labels.Mark(at, clearance);
    }
    if (hasValue && f.kind != FindingKind::Root && f.kind != FindingKind::TouchingRoot)
        text = QStringLiteral("(") + text + QStringLiteral("; ") +
               QStringOf(XText(f.y, picture.digits)) + QStringLiteral(")");
    labels.Want(p.fontMetrics(), at, text, clearance);
}

// The marker: a ring on the curve with its read-out, or where the curve is undefined a dashed
// line down its column, which no label avoids.
void PaintMarker(QPainter& p, const MarkerPicture& m, Labels& labels) {
    if (!m.value.overflow && m.value.error == 0) {
        const QPointF at = PointAt(m.view, m.size, m.x, m.value.value);
        p.setPen(QPen(m.color, 2));
        p.setBrush(QColor(255, 255, 255, 160));
        p.drawEllipse(at, kMarkerRadius, kMarkerRadius);
        labels.Mark(at, kMarkerRadius + 1);
        labels.Want(p.fontMetrics(), at, m.readOut, kMarkerRadius + 1);
    } else {
        p.setPen(QPen(m.color, 1, Qt::DashLine));
        p.drawLine(QPointF(m.column, 0), QPointF(m.column, m.size.height()));
    }
}

// Small labels, smooth edges.
void Prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    p.setFont(font);
}

drawing::Box BoxOf(const QRect& r) {
    return {double(r.left()), double(r.top()), double(r.left() + r.width()),
            double(r.top() + r.height())};
}

} // namespace

void PaintOverlay(QPainter& p, const OverlayPicture& picture) {
    p.save();
    Prepare(p);
    Labels labels;
    if (const FindingsPicture* f = picture.findings) {
        // The tint first, so that every dot lies over it.
        if (f->question == Question::Area && !f->result.refused)
            for (const Finding& a : f->result.findings)
                if (a.kind == FindingKind::Area) PaintArea(p, *f, a, labels);
        for (const Finding& finding : f->result.findings)
            if (finding.kind != FindingKind::Area) PaintFinding(p, *f, finding, labels);
    }
    if (picture.marker) {
        const std::size_t before = labels.wanted.size();
        PaintMarker(p, *picture.marker, labels);
        // Its read-out is placed first: it follows the user's keys and pointer.
        std::rotate(labels.wanted.begin(), labels.wanted.begin() + before, labels.wanted.end());
        std::rotate(labels.texts.begin(), labels.texts.begin() + before, labels.texts.end());
    }
    std::vector<drawing::Box> covered;
    for (const QRect& r : picture.covered)
        covered.push_back(BoxOf(r));
    std::vector<std::optional<drawing::Box>> placed;
    drawing::PlaceLabels(labels.wanted, {BoxOf(picture.visible), labels.marks, covered, 2}, placed);
    for (std::size_t i = 0; i < placed.size(); ++i)
        if (placed[i]) PaintLabel(p, *placed[i], labels.texts[i]);
    p.restore();
}

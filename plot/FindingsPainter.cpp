#include "plot/FindingsPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>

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

// A small text with a pale ground, so that it reads over grid and curves; on the left of the
// point in the image's left half, so that labels of neighbouring points keep apart.
void Label(QPainter& p, QPointF at, const QString& text, int imageWidth) {
    const QFontMetrics m = p.fontMetrics();
    const qreal width = m.horizontalAdvance(text) + 6;
    const qreal left = at.x() < imageWidth / 2.0 ? at.x() - 6 - width : at.x() + 6;
    QRectF box(QPointF(left, at.y() - 6 - m.height()), QSizeF(width, m.height()));
    p.fillRect(box, QColor(255, 255, 255, 210));
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, text);
}

// The area: tinted between the curve and the x axis, one tint above it, one below.
void PaintArea(QPainter& p, const FindingsPicture& f, const Finding& a) {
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
    Label(p, PointAt(f.view, f.size, (a.x + a.xEnd) / 2, 0), QStringOf(XText(a.y, f.digits)),
          f.size.width());
}

// A finding: a dot on the curve, an interval as a thick stroke, what is not a point of the
// curve (a pole, a gap) as a ring on the axis.
void PaintFinding(QPainter& p, const FindingsPicture& picture, const Finding& f) {
    const bool hasValue = !f.yText.empty();
    const long double y = hasValue ? f.y : 0;
    const QPointF at = PointAt(picture.view, picture.size, f.x, y);
    QString text = QStringOf(XText(f.x, picture.digits));
    if (f.x != f.xEnd) {
        p.setPen(QPen(picture.curveColor, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(at, PointAt(picture.view, picture.size, f.xEnd, y));
        text += QStringLiteral(" .. ") + QStringOf(XText(f.xEnd, picture.digits));
    } else if (IsPointFinding(f.kind)) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(picture.curveColor);
        p.drawEllipse(at, kDotRadius, kDotRadius);
    } else {
        p.setPen(QPen(picture.curveColor, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, kDotRadius + 1, kDotRadius + 1);
    }
    if (hasValue && f.kind != FindingKind::Root && f.kind != FindingKind::TouchingRoot)
        text = QStringLiteral("(") + text + QStringLiteral("; ") +
               QStringOf(XText(f.y, picture.digits)) + QStringLiteral(")");
    Label(p, at, text, picture.size.width());
}

// Small labels, smooth edges.
void Prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    p.setFont(font);
}

} // namespace

void PaintFindings(QPainter& p, const FindingsPicture& picture) {
    p.save();
    Prepare(p);
    // The tint first, so that every dot lies over it.
    if (picture.question == Question::Area && !picture.result.refused)
        for (const Finding& a : picture.result.findings)
            if (a.kind == FindingKind::Area) PaintArea(p, picture, a);
    for (const Finding& f : picture.result.findings)
        if (f.kind != FindingKind::Area) PaintFinding(p, picture, f);
    p.restore();
}

void PaintMarker(QPainter& p, const MarkerPicture& m) {
    p.save();
    Prepare(p);
    if (!m.value.overflow && m.value.error == 0) {
        const QPointF at = PointAt(m.view, m.size, m.x, m.value.value);
        p.setPen(QPen(m.color, 2));
        p.setBrush(QColor(255, 255, 255, 160));
        p.drawEllipse(at, kMarkerRadius, kMarkerRadius);
        // Always on its right, where the findings' labels of the left half never are.
        Label(p, at, m.readOut, 0);
    } else {
        p.setPen(QPen(m.color, 1, Qt::DashLine));
        p.drawLine(QPointF(m.column, 0), QPointF(m.column, m.size.height()));
    }
    p.restore();
}

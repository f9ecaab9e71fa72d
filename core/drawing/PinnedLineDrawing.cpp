#include "core/drawing/PinnedLineDrawing.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounded to the nearest pixel, kept far inside int (a clipped end is on the picture anyway).
int Pixel(long double v) {
    return int(std::llrint(std::clamp<long double>(v, -1e6L, 1e6L)));
}

} // namespace

std::optional<PixelSegment> LineAcrossView(const PlotView& view, int width, int height,
                                           const LineGeometry& line) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const long double right = width - 1, bottom = height - 1;
    const long double px = ColumnOf(view, line.x0), py = RowOf(view, line.y0);
    if (!std::isfinite(px) || !std::isfinite(py)) return std::nullopt;
    if (line.vertical) {
        if (px < 0 || px > right) return std::nullopt;
        return PixelSegment{px, 0, px, bottom};
    }
    // Rows fall as Y rises: a row's change per column is minus the slope.
    const long double s = -line.slope;
    if (!std::isfinite(s)) return std::nullopt;
    auto rowAt = [&](long double c) { return py + s * (c - px); };
    auto columnAt = [&](long double r) { return px + (r - py) / s; };
    // Along the major axis, the range on the picture narrowed to where the other coordinate
    // is on it too; each end's other coordinate from the line, so a steep line's ends lie on
    // the top and bottom rows exactly and a flat one's on the sides.
    if (fabsl(s) <= 1) {
        long double c1 = 0, c2 = right;
        if (s == 0) {
            if (py < 0 || py > bottom) return std::nullopt;
        } else {
            const long double a = columnAt(0), b = columnAt(bottom);
            c1 = std::max(c1, std::min(a, b));
            c2 = std::min(c2, std::max(a, b));
        }
        if (!(c1 <= c2)) return std::nullopt;
        return PixelSegment{c1, std::clamp(rowAt(c1), 0.0L, bottom), c2,
                            std::clamp(rowAt(c2), 0.0L, bottom)};
    }
    const long double a = rowAt(0), b = rowAt(right);
    const long double r1 = std::max(0.0L, std::min(a, b)), r2 = std::min(bottom, std::max(a, b));
    if (!(r1 <= r2)) return std::nullopt;
    return PixelSegment{std::clamp(columnAt(r1), 0.0L, right), r1,
                        std::clamp(columnAt(r2), 0.0L, right), r2};
}

void DrawPinnedLines(Canvas& canvas, const PlotView& view, std::span<const LineGeometry> lines) {
    const int w = canvas.Width(), h = canvas.Height();
    for (const LineGeometry& line : lines) {
        const std::optional<PixelSegment> seg = LineAcrossView(view, w, h, line);
        const long double px = ColumnOf(view, line.x0), py = RowOf(view, line.y0);
        canvas.SetPen(line.color, 1);
        if (seg) {
            // Along rows for a steep line, along columns for a flat one; the other coordinate
            // from the line through the pinned point.
            const bool byRows = line.vertical || fabsl(line.slope) > 1;
            const long double from =
                byRows ? std::min(seg->y1, seg->y2) : std::min(seg->x1, seg->x2);
            const long double to = byRows ? std::max(seg->y1, seg->y2) : std::max(seg->x1, seg->x2);
            const long double anchor = byRows ? py : px;
            auto other = [&](long double t) {
                if (line.vertical) return px;
                return byRows ? px - (t - py) / line.slope : py - line.slope * (t - px);
            };
            auto point = [&](long double t, int& x, int& y) {
                x = Pixel(byRows ? other(t) : t);
                y = Pixel(byRows ? t : other(t));
            };
            for (long double k = floorl((from - anchor) / kLineDashPeriod);; ++k) {
                const long double start = anchor + k * kLineDashPeriod;
                if (start > to) break;
                const long double a = std::max(from, start);
                const long double b = std::min(to, start + kLineDash);
                if (a > b) continue;
                int x1, y1, x2, y2;
                point(a, x1, y1);
                point(b, x2, y2);
                canvas.MoveTo(x1, y1);
                canvas.LineTo(x2, y2);
            }
        }
        // The point itself, where it is in view.
        if (px >= -2 && px <= w + 2 && py >= -2 && py <= h + 2) {
            canvas.SetFillColor(line.color);
            canvas.Rectangle(Pixel(px) - 2, Pixel(py) - 2, Pixel(px) + 3, Pixel(py) + 3);
        }
    }
}

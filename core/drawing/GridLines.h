// Where the grid's lines fall and how the axes are marked: the background that the full
// redraw draws line by line and the kept redraw fills row by row.
#pragma once

#include <cstdint>

#include "core/Canvas.h"
#include "core/ViewMath.h"

constexpr int kAxisPen = 2;

// First k >= 0 with start + k * step on the near side of `limit`, so that lines wholly outside
// the image are skipped instead of walked through.
inline std::int64_t FirstVisibleStep(std::int64_t distance, std::int64_t step) {
    return distance > 0 ? (distance + step - 1) / step : 0;
}

// Each grid line's column (`vertical`) and row (`horizontal`) in a w x h image, from the origin
// towards each edge.
template <class Vertical, class Horizontal>
void ForEachGridLine(std::int64_t w, std::int64_t h, const PlotView& view, Vertical&& vertical,
                     Horizontal&& horizontal) {
    const std::int64_t step = view.PixelsPerUnit, ox = view.OriginX, oy = view.OriginY;
    // From the origin towards each edge; lines beyond the far side of the image are skipped.
    for (std::int64_t x = ox - step * FirstVisibleStep(ox - (w - 1), step); x > 0; x -= step)
        vertical(x);
    for (std::int64_t x = ox + step * FirstVisibleStep(-ox, step); x < w; x += step)
        vertical(x);
    for (std::int64_t y = oy - step * FirstVisibleStep(oy - (h - 1), step); y > 0; y -= step)
        horizontal(y);
    for (std::int64_t y = oy + step * FirstVisibleStep(-oy, step); y < h; y += step)
        horizontal(y);
}

// The arrows and the labels, drawn after the axis lines with the axes' pen.
void DrawAxisMarks(Canvas& canvas, const PlotView& view);

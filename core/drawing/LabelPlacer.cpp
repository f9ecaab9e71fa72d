/*
 * Tries candidate rectangles against a growing set of obstacles. PlaceLabels makes one pass over
 * the wanted labels, takes candidate boxes from LabelPosition and tests them with Inside and
 * Overlap. Its output vector doubles as the record of boxes already taken, so a box once chosen is
 * never moved for a later label.
 */
#include "core/drawing/LabelPlacer.h"

#include <algorithm>

namespace drawing {

bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const Box& inner, const Box& outer) {
    // Edges may coincide, so a label flush with the picture's border still counts as inside.
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

bool Holds(const Box& box, double x, double y) {
    // The right and bottom edges are excluded, so a point on the border shared by two adjacent
    // boxes belongs to just one.
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

Box BoxAround(double x, double y, double radius) {
    return {x - radius, y - radius, x + radius, y + radius};
}

Box LabelPosition(const WantedLabel& l, double gap, int position) {
    const double d = l.clearance + gap;
    const double w = l.width, h = l.height;
    // The corner positions sit diagonally off the mark; the side ones are centred on the point.
    const double rightOf = l.x + d, leftOf = l.x - d - w;
    // Y grows downwards. For a 40 x 10 label at (100, 50) with clearance 3 and gap 2, d is 5 and
    // position 0 gives the box (105, 35) to (145, 45).
    const double above = l.y - d - h, below = l.y + d;
    const double midX = l.x - w / 2, midY = l.y - h / 2;
    double left = 0, top = 0;
    switch (position) {
    case 0:
        left = rightOf, top = above;
        break;
    case 1:
        left = leftOf, top = above;
        break;
    case 2:
        left = rightOf, top = below;
        break;
    case 3:
        left = leftOf, top = below;
        break;
    case 4:
        left = rightOf, top = midY;
        break;
    case 5:
        left = leftOf, top = midY;
        break;
    case 6:
        left = midX, top = above;
        break;
    default:
        left = midX, top = below;
        break;
    }
    return {left, top, left + w, top + h};
}

namespace {

bool HitsAny(const Box& box, std::span<const Box> boxes) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const Box& other) { return Overlap(box, other); });
}

bool HitsPlaced(const Box& box, const std::vector<std::optional<Box>>& placed) {
    return std::any_of(placed.begin(), placed.end(), [&](const std::optional<Box>& other) {
        return other && Overlap(box, *other);
    });
}

} // namespace

void PlaceLabels(std::span<const WantedLabel> wanted, const LabelRoom& room,
                 std::vector<std::optional<Box>>& placed) {
    // Must come before the loop: HitsPlaced reads this vector, and boxes left from an earlier call
    // would block positions.
    placed.clear();
    placed.reserve(wanted.size());
    for (const WantedLabel& label : wanted) {
        std::optional<Box> chosen;
        const bool pointSeen =
            Holds(room.picture, label.x, label.y) &&
            std::none_of(room.forbidden.begin(), room.forbidden.end(),
                         [&](const Box& f) { return Holds(f, label.x, label.y); });
        if (pointSeen && label.width > 0 && label.height > 0)
            for (int position = 0; position < kLabelPositions && !chosen; ++position) {
                const Box box = LabelPosition(label, room.gap, position);
                if (Inside(box, room.picture) && !HitsAny(box, room.marks) &&
                    !HitsAny(box, room.forbidden) && !HitsPlaced(box, placed))
                    chosen = box;
            }
        // Pushed even when empty, so that placed[i] answers wanted[i]; HitsPlaced skips the empty
        // entries.
        placed.push_back(chosen);
    }
}

} // namespace drawing

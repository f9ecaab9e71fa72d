// Where the labels of points go: a small greedy placer over rectangles. Each label tries a few
// positions around its point, in a fixed order, and takes the first that lies inside the
// picture and overlaps no label placed before it, no mark (the findings' dots, the trace's
// marker) and no forbidden rectangle (a window over the picture). A label that finds no such
// position is left out: what the picture cannot hold, the results list still does.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace drawing {

// A rectangle in pixels, [left, right) x [top, bottom).
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
    bool Empty() const { return !(left < right && top < bottom); }
    bool operator==(const Box&) const = default;
};
// Whether the two share any area; boxes that only touch do not.
bool Overlap(const Box& a, const Box& b);
bool Inside(const Box& inner, const Box& outer);
bool Holds(const Box& box, double x, double y);
// The square of half-side `radius` around (x, y): a dot's or a ring's box.
Box BoxAround(double x, double y, double radius);

// A label wanted beside the point (x, y), whose own mark reaches `clearance` pixels from it.
struct WantedLabel {
    double x = 0, y = 0;
    double width = 0, height = 0;
    double clearance = 0;
};

struct LabelRoom {
    Box picture;                    // labels lie wholly inside it
    std::span<const Box> marks;     // what labels never cover
    std::span<const Box> forbidden; // nor these; a point inside one gets no label
    double gap = 2;                 // between a label and its point's mark
};

// The positions a label tries, in order: above right, above left, below right, below left,
// right, left, above, below.
constexpr int kLabelPositions = 8;
Box LabelPosition(const WantedLabel& label, double gap, int position);

// For each wanted label, in order (earlier ones win), its box or nothing. `placed` is reused.
void PlaceLabels(std::span<const WantedLabel> wanted, const LabelRoom& room,
                 std::vector<std::optional<Box>>& placed);

} // namespace drawing

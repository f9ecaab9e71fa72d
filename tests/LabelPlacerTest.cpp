// The labels' placer: which position each label takes near the picture's edges, beside marks,
// the marker and a window over the picture, and that crowded points never get labels covering
// one another or any mark.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/drawing/LabelPlacer.h"

using drawing::Box;
using drawing::LabelRoom;
using drawing::WantedLabel;

namespace {

constexpr Box kPicture{0, 0, 400, 300};
constexpr double kGap = 2;

// A 40 x 10 label at (x, y) whose dot has radius 4.
WantedLabel At(double x, double y) {
    return {x, y, 40, 10, 4};
}

std::vector<std::optional<Box>> Place(const std::vector<WantedLabel>& wanted,
                                      const std::vector<Box>& marks,
                                      const std::vector<Box>& forbidden) {
    std::vector<std::optional<Box>> placed;
    drawing::PlaceLabels(wanted, LabelRoom{kPicture, marks, forbidden, kGap}, placed);
    return placed;
}

// What every placement must hold, whatever the scene: each label inside the picture, clear of
// every mark, forbidden box and other label.
void ExpectClear(const std::vector<std::optional<Box>>& placed, const LabelRoom& room,
                 const std::string& at) {
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (!placed[i]) continue;
        const Box& b = *placed[i];
        EXPECT_TRUE(drawing::Inside(b, room.picture)) << at << " label " << i;
        for (const Box& m : room.marks)
            EXPECT_FALSE(drawing::Overlap(b, m)) << at << " label " << i << " covers a mark";
        for (const Box& f : room.forbidden)
            EXPECT_FALSE(drawing::Overlap(b, f)) << at << " label " << i << " under a window";
        for (std::size_t j = 0; j < i; ++j) {
            if (!placed[j]) continue;
            EXPECT_FALSE(drawing::Overlap(b, *placed[j]))
                << at << " labels " << j << " and " << i << " overlap";
        }
    }
}

} // namespace

TEST(LabelPlacer, BoxesOverlapOnlyWhenTheyShareArea) {
    const struct {
        Box a, b;
        bool overlap;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false}, // side by side
        {{0, 0, 10, 10}, {0, 10, 10, 20}, false}, // one above the other
        {{0, 0, 10, 10}, {2, 2, 3, 3}, true},     // one within the other
        {{0, 0, 10, 10}, {-5, 4, 15, 6}, true},   // a bar across
        {{0, 0, 10, 10}, {11, 11, 12, 12}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drawing::Overlap(c.a, c.b), c.overlap);
        EXPECT_EQ(drawing::Overlap(c.b, c.a), c.overlap);
    }
    EXPECT_TRUE(drawing::Inside({0, 0, 400, 300}, kPicture));
    EXPECT_FALSE(drawing::Inside({-1, 0, 40, 10}, kPicture));
    EXPECT_FALSE(drawing::Inside({380, 0, 401, 10}, kPicture));
}

// One label alone: where it goes as its point nears each edge and corner, and beside a window
// over the picture or the marker.
TEST(LabelPlacer, ALabelTakesTheFirstPositionThatFits) {
    // Position 0 is above right: 6 pixels (the dot's 4 and the gap) off the point each way.
    const Box aboveRight{206, 184, 246, 194}, aboveLeft{154, 184, 194, 194};
    const Box belowRight{206, 206, 246, 216};
    const struct {
        const char* name;
        WantedLabel label;
        std::vector<Box> marks, forbidden;
        std::optional<Box> expected;
    } cases[] = {
        {"open space", At(200, 200), {}, {}, aboveRight},
        {"at the left edge, right of the point", At(3, 200), {}, {}, Box{9, 184, 49, 194}},
        {"at the right edge", At(390, 200), {}, {}, Box{344, 184, 384, 194}},
        {"at the top edge", At(200, 5), {}, {}, Box{206, 11, 246, 21}},
        {"in the top right corner", At(395, 5), {}, {}, Box{349, 11, 389, 21}},
        {"in the bottom left corner", At(2, 298), {}, {}, Box{8, 282, 48, 292}},
        {"right of a window", At(200, 200), {}, {{205, 0, 400, 300}}, aboveLeft},
        {"under a window's lower edge", At(200, 200), {}, {{0, 0, 400, 195}}, belowRight},
        {"beside the marker", At(200, 200), {{220, 180, 230, 190}}, {}, aboveLeft},
        {"marks on both sides above",
         At(200, 200),
         {{210, 186, 212, 188}, {180, 190, 182, 192}},
         {},
         belowRight},
        {"hemmed in by marks",
         At(200, 200),
         {{150, 150, 250, 196}, {150, 204, 250, 250}, {150, 150, 196, 250}, {204, 150, 250, 250}},
         {},
         std::nullopt},
        {"its point under a window", At(200, 200), {}, {{150, 150, 250, 250}}, std::nullopt},
        {"its point outside the picture", At(-10, 100), {}, {}, std::nullopt},
        {"wider than the picture", WantedLabel{200, 150, 500, 10, 4}, {}, {}, std::nullopt},
        {"an empty text", WantedLabel{200, 150, 0, 10, 4}, {}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto placed = Place({c.label}, c.marks, c.forbidden);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0], c.expected) << c.name;
    }
}

// Labels of the same spot take its positions in turn: the four corners and the two sides fit
// beside one another, the centred ones above and below overlap the corners, so the seventh
// label and those after it are left out, and the earlier labels keep their places.
TEST(LabelPlacer, EarlierLabelsWinAndTheRestAreLeftOut) {
    const std::vector<WantedLabel> same(10, At(200, 150));
    const auto placed = Place(same, {}, {});
    ASSERT_EQ(placed.size(), 10u);
    for (std::size_t i = 0; i < placed.size(); ++i)
        EXPECT_EQ(placed[i], i < 6 ? std::optional(drawing::LabelPosition(same[i], kGap, int(i)))
                                   : std::nullopt)
            << "label " << i;
    ExpectClear(placed, LabelRoom{kPicture, {}, {}, kGap}, "one spot");
}

// Crowded dots (a row of roots, a cluster, a column of extrema) with every dot a mark, the
// marker in the middle and a window over the right: every label shown is clear, some are left
// out, and each one left out had no free position.
TEST(LabelPlacer, CrowdedDotsGetLabelsThatCoverNothing) {
    const struct {
        const char* name;
        double x0, y0, dx, dy;
        int count;
    } rows[] = {
        {"a row of dots 3 pixels apart", 20, 150, 3, 0, 60},
        {"a row of dots 12 pixels apart at the top", 10, 2, 12, 0, 40},
        {"a column of dots", 100, 0, 0, 5, 60},
        {"a diagonal into the window", 0, 300, 7, -5, 60},
        {"one pixel apart", 150, 100, 1, 1, 30},
    };
    const std::vector<Box> forbidden{{300, 0, 400, 200}};
    for (const auto& r : rows) {
        std::vector<WantedLabel> wanted;
        std::vector<Box> marks;
        marks.push_back(drawing::BoxAround(160, 160, 5)); // the marker
        wanted.push_back({160, 160, 80, 10, 5});          // its read-out, placed first
        for (int k = 0; k < r.count; ++k) {
            wanted.push_back(At(r.x0 + k * r.dx, r.y0 + k * r.dy));
            marks.push_back(drawing::BoxAround(wanted.back().x, wanted.back().y, 4));
        }
        const LabelRoom room{kPicture, marks, forbidden, kGap};
        std::vector<std::optional<Box>> placed;
        drawing::PlaceLabels(wanted, room, placed);
        ASSERT_EQ(placed.size(), wanted.size()) << r.name;
        ExpectClear(placed, room, r.name);
        EXPECT_TRUE(placed[0].has_value()) << r.name << ": the marker's read-out";
        int shown = 0;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            shown += placed[i].has_value();
            if (placed[i]) continue;
            // Left out: its point is hidden, or every position is blocked by what came before.
            const WantedLabel& l = wanted[i];
            const bool hidden =
                !drawing::Holds(kPicture, l.x, l.y) || drawing::Holds(forbidden[0], l.x, l.y);
            for (int p = 0; p < drawing::kLabelPositions && !hidden; ++p) {
                const Box b = drawing::LabelPosition(l, kGap, p);
                bool blocked = !drawing::Inside(b, kPicture) || drawing::Overlap(b, forbidden[0]);
                for (const Box& m : marks)
                    blocked = blocked || drawing::Overlap(b, m);
                for (std::size_t j = 0; j < i; ++j)
                    blocked = blocked || (placed[j] && drawing::Overlap(b, *placed[j]));
                EXPECT_TRUE(blocked) << r.name << ": label " << i << " left out at " << p;
            }
        }
        EXPECT_GT(shown, 1) << r.name;
        EXPECT_LT(shown, int(wanted.size())) << r.name;
    }
}

// Random scenes: whatever the points, sizes and windows, no label shown covers anything.
TEST(LabelPlacer, RandomScenesNeverCoverAnything) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> x(-20, 420), y(-20, 320), size(1, 120);
    for (int scene = 0; scene < 200; ++scene) {
        std::vector<WantedLabel> wanted;
        std::vector<Box> marks, forbidden;
        for (int k = 0; k < 40; ++k) {
            wanted.push_back({x(random), y(random), size(random), size(random) / 6 + 4, 4});
            marks.push_back(drawing::BoxAround(wanted.back().x, wanted.back().y, 4));
        }
        const double fx = x(random), fy = y(random);
        forbidden.push_back({fx, fy, fx + size(random), fy + size(random)});
        const LabelRoom room{kPicture, marks, forbidden, kGap};
        std::vector<std::optional<Box>> placed;
        drawing::PlaceLabels(wanted, room, placed);
        ExpectClear(placed, room, "scene " + std::to_string(scene));
    }
}

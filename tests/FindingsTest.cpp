// The findings a search collects: their kinds, the cap and the tidying, apart from any search.
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/Findings.h"

namespace {

using analysis::FindingsOptions;
using analysis::ZeroShape;
using Kind = FindingKind;

// Feeds hand-made findings to the collector and checks what comes back. The two option sets stand
// for the two ways of searching: one stops when the cap is passed, the other runs on past the cap
// but stops at an obstacle. Findings go in through Add and AddJump, Stopped tells whether the
// search should end, and Tidied gives the sorted, capped result.
constexpr FindingsOptions kRoots{.zerosAtSteps = true, .stopAtCap = true, .stopAtObstacle = false};
constexpr FindingsOptions kArea{.zerosAtSteps = false, .stopAtCap = false, .stopAtObstacle = true};

Finding Point(Kind kind, long double x) {
    return analysis::PointFinding(kind, x, std::to_string(double(x)));
}

TEST(Findings, ZeroKindTellsRootsFromIntersections) {
    struct Case {
        ZeroShape shape;
        bool difference;
        Kind kind;
    } cases[] = {
        {ZeroShape::Crossing, false, Kind::Root},
        {ZeroShape::Touching, false, Kind::TouchingRoot},
        {ZeroShape::Stretch, false, Kind::ZeroInterval},
        {ZeroShape::Crossing, true, Kind::Intersection},
        {ZeroShape::Touching, true, Kind::TouchingIntersection},
        {ZeroShape::Stretch, true, Kind::Coincide},
    };
    for (const Case& c : cases)
        EXPECT_EQ(analysis::ZeroKind(c.shape, c.difference), c.kind)
            << int(c.shape) << " " << c.difference;
}

TEST(Findings, ObstaclesAreWhereTheFunctionIsUndefined) {
    // Walks the kinds by number from 0 up to Area, so a kind placed after Area in the enumeration
    // would go unchecked.
    for (int k = 0; k <= int(Kind::Area); ++k) {
        const Kind kind = Kind(k);
        const bool undefined = kind == Kind::Pole || kind == Kind::Gap || kind == Kind::DomainEnd;
        EXPECT_EQ(analysis::IsObstacle(kind), undefined) << k;
    }
}

// Exactly kMaxFindings findings still fit; only the next one sets the capped flag, and it stops
// the collector only under stopAtCap. The list of jumps has no such limit.
TEST(Findings, TheCapKeepsTheFirstAndStopsWhereAsked) {
    struct Case {
        FindingsOptions options;
        std::size_t added;
        bool capped, stopped;
    } cases[] = {
        {kRoots, kMaxFindings, false, false},
        {kRoots, kMaxFindings + 1, true, true},
        {kArea, kMaxFindings + 7, true, false}, // the area goes on looking for obstacles
    };
    for (const Case& c : cases) {
        analysis::Findings found(c.options);
        for (std::size_t k = 0; k < c.added; ++k)
            found.AddJump(static_cast<long double>(k), std::to_string(k));
        EXPECT_EQ(found.Stopped(), c.stopped) << c.added;
        // Every jump splits the area, also those past the cap.
        EXPECT_EQ(found.Jumps().size(), c.added);
        const AnalysisResult r = found.Tidied();
        EXPECT_EQ(r.capped, c.capped) << c.added;
        // An ASSERT, because back() below needs a list that is not empty.
        ASSERT_EQ(r.findings.size(), std::min(c.added, kMaxFindings));
        // Each jump's x is its number, so the last one kept shows which were dropped: with
        // kMaxFindings + 1 added it must be kMaxFindings - 1, not the latest.
        EXPECT_EQ(r.findings.back().x, static_cast<long double>(r.findings.size() - 1));
    }
}

// The list is already full when the area arrives, so one of the jumps has to give way: the size
// stays at the cap and the result counts as capped. The test checks that the area is present, not
// where it stands.
TEST(Findings, AnAreaPastTheCapTakesTheLastPlace) {
    analysis::Findings found(kArea);
    for (std::size_t k = 0; k < kMaxFindings; ++k)
        found.AddJump(static_cast<long double>(k), std::to_string(k));
    found.Add(analysis::IntervalFinding(Kind::Area, 0, "0", 5, "5"));
    const AnalysisResult r = found.Tidied();
    ASSERT_EQ(r.findings.size(), kMaxFindings);
    EXPECT_TRUE(r.capped);
    EXPECT_EQ(std::count_if(r.findings.begin(), r.findings.end(),
                            [](const Finding& f) { return f.kind == Kind::Area; }),
              1);
}

TEST(Findings, AnObstacleStopsOnlyTheArea) {
    for (const FindingsOptions options : {kRoots, kArea}) {
        analysis::Findings found(options);
        found.Add(Point(Kind::Jump, 1));
        EXPECT_FALSE(found.Stopped());
        found.Add(Point(Kind::Pole, 2));
        EXPECT_EQ(found.Stopped(), options.stopAtObstacle);
    }
}

// The return value is true when a pole, gap or domain end was among the findings. A jump is kept
// as well but does not refuse the area by itself, as the first case shows.
TEST(Findings, KeepObstaclesLeavesWhatStandsInTheWay) {
    struct Case {
        std::vector<Kind> kinds;
        std::vector<Kind> kept;
        bool refused;
    } cases[] = {
        {{Kind::Root, Kind::Jump, Kind::TouchingRoot}, {Kind::Jump}, false},
        {{Kind::Root, Kind::Gap, Kind::Jump}, {Kind::Gap, Kind::Jump}, true},
        {{Kind::DomainEnd, Kind::ZeroInterval}, {Kind::DomainEnd}, true},
        {{Kind::Pole}, {Kind::Pole}, true},
        {{}, {}, false},
    };
    for (const Case& c : cases) {
        analysis::Findings found(kArea);
        long double x = 0;
        // Rising positions keep the findings in the order given through the sorting in Tidied, so
        // the kinds can be compared as a list.
        for (Kind kind : c.kinds)
            found.Add(Point(kind, x++));
        EXPECT_EQ(found.KeepObstacles(), c.refused);
        std::vector<Kind> kept;
        for (const Finding& f : found.Tidied().findings)
            kept.push_back(f.kind);
        EXPECT_EQ(kept, c.kept);
    }
}

// Seven findings go in and five come out: the second pole at 3 and the root at 6, where the
// stretch from 4 to 6 ends, are dropped. An interval is listed by its start, so the stretch at 4
// comes before the touching root at 5 inside it.
TEST(Findings, TidiedSortsAndDropsWhatIsTold) {
    analysis::Findings found(kRoots);
    found.Add(Point(Kind::Pole, 3));
    found.Add(Point(Kind::Root, 1));
    found.Add(Point(Kind::Pole, 3)); // met twice: once
    found.Add(analysis::IntervalFinding(Kind::ZeroInterval, 4, "4", 6, "6"));
    found.Add(Point(Kind::Root, 6));         // the stretch's edge
    found.Add(Point(Kind::TouchingRoot, 5)); // not a crossing: kept
    found.Add(Point(Kind::Jump, 3));         // another kind: kept
    std::vector<std::pair<Kind, long double>> got;
    for (const Finding& f : found.Tidied().findings)
        got.emplace_back(f.kind, f.x);
    // The pole and the jump share x = 3, so this list also fixes the order of findings at the same
    // place.
    const std::vector<std::pair<Kind, long double>> expected = {{Kind::Root, 1},
                                                                {Kind::Pole, 3},
                                                                {Kind::Jump, 3},
                                                                {Kind::ZeroInterval, 4},
                                                                {Kind::TouchingRoot, 5}};
    EXPECT_EQ(got, expected);
}

} // namespace

// Narrowing what the column samples show down to adjacent numbers: a sign change (a root, a
// jump or a pole), a step, a touching point, an undefined stretch. Each tells the survey's
// findings what it found.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "analysis/ColumnSampler.h"

namespace analysis {

inline constexpr std::size_t kBisections = 200; // adjacent numbers from any bracket take about 80

// The last point where `inside` holds, from `in` (where it holds) towards `out`.
template <typename P>
std::pair<Point, Point> Boundary(Probe& probe, Point in, Point out, P inside) {
    for (std::size_t i = 0; i < kBisections && !probe.Cancelled(); ++i) {
        const Real m = Between(in.x, out.x);
        if (m == in.x || m == out.x) break;
        const Point pm = probe.PointAt(m);
        (inside(pm.p) ? in : out) = pm;
    }
    return {in, out};
}

// The digits of a crossing inside [a, b] that hold for the function itself, not only for the
// engine's rounding of it: the bracket widened to where the point enclosures (which hold both)
// prove a sign on each side, or by up to `reach` where they prove none (Cos of a huge
// argument, whose rounding leaves f anything in [-1, 1]). Where f may be undefined beside the
// bracket, the bracket's own digits.
// `proven` when the two signs are proven and f is smooth between; [lo, hi] where f may be 0.
struct RootPlace {
    std::string text;
    bool proven;
    Real lo, hi;
};
RootPlace RootDigits(Probe& probe, Real a, Real b, Real reach);

// A crossing at x: a root where its place is proven, else the place named as not resolved.
void AddCrossing(Survey& s, Real x, const RootPlace& place);

// A zero of the function searched at x, with f's value there for an intersection.
void AddZero(Survey& s, ZeroShape shape, Real x, std::string xText);

// f undefined at `inside`, between the defined `left` and `right` (either may be missing:
// the range ends there). A narrow stretch that f crosses or grows towards is a pole, a
// stretch at an end of the range an end of the domain, any other a gap.
void UndefinedStretch(Survey& s, const Point* left, const Point& inside, const Point* right);

// a and b defined, of opposite signs: a root, a jump or a pole between them.
void SignChange(Survey& s, Point a, Point b);

// A column much steeper than its neighbours: a jump if the step stays as the bracket
// shrinks. Returns true when it found one.
bool Step(Survey& s, Point a, Point b);

// Where |f| has a local minimum at c without a sign change: a touching root when the minimum
// reaches 0 within rounding, or two roots close together when it crosses.
void Touch(Survey& s, const Point& a, const Point& c, const Point& b);

} // namespace analysis

// Reading the column samples: which of them are undefined stretches, zeros, sign changes,
// steps and touching points, each handed to its narrowing.
#pragma once

#include <cstddef>
#include <vector>

#include "analysis/Narrow.h"
#include "analysis/ProvenDigits.h"

namespace analysis {

// The samples i..j, where `inside` holds, as an interval finding whose ends are refined to
// where it stops holding (a stretch at the range's end keeps that end).
template <typename P>
Finding StretchFinding(Survey& s, std::size_t i, std::size_t j, FindingKind kind, P inside) {
    const std::vector<Point>& pts = s.Points();
    Real a = pts[i].x, b = pts[j].x;
    std::string aText = FullDigits(a), bText = FullDigits(b);
    if (i > 0) {
        const auto [in, out] = Boundary(s.Function(), pts[i], pts[i - 1], inside);
        a = in.x;
        aText = ProvenDigits(out.x, in.x);
    }
    if (j + 1 < pts.size()) {
        const auto [in, out] = Boundary(s.Function(), pts[j], pts[j + 1], inside);
        b = in.x;
        bText = ProvenDigits(in.x, out.x);
    }
    return IntervalFinding(kind, a, aText, b, bText);
}

// The pairs of samples with a step between them: a pair much steeper than the pairs beside it,
// whose change stays as its bracket shrinks (Int, Frac). Pairs of opposite signs are left to
// the sign change's search when `signChanges` says it runs. One flag per pair k, k + 1.
std::vector<bool> Steps(Survey& s, bool signChanges);

// The undefined samples from i on, told to the findings with their defined neighbours; the
// index after them.
std::size_t UndefinedRun(Survey& s, std::size_t i);

// Everything along the samples that roots, intersections and the area need: undefined
// stretches, zeros, sign changes, steps; touching points when `touch`.
void ClassifyColumns(Survey& s, bool touch);

} // namespace analysis

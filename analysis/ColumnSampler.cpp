#include "analysis/ColumnSampler.h"

#include <algorithm>
#include <cstddef>

namespace analysis {
namespace {

constexpr int kMaxColumns = 1 << 20; // more columns than any screen has
constexpr int kMaxDepth = 10;        // a column is split into at most 1024 parts

// The range as searched: ordered, columns within bounds; false when it cannot be searched.
bool Prepare(const AnalysisRange& range, Real& from, Real& to, int& columns) {
    from = std::min(range.from, range.to);
    to = std::max(range.from, range.to);
    if (!std::isfinite(to - from)) return false;
    columns = std::clamp(range.columns, 1, kMaxColumns);
    return true;
}

std::size_t Budget(int columns) {
    return std::size_t(columns) * 32 + 4096;
}

// The column samples, with more points where the curve bends as far as it is from zero
// (roots may hide there: Sin(1/X) near 0), down to 1/1024 of a column and within a budget of
// evaluations, so that the search stays bounded.
class Sampler {
public:
    Sampler(Probe& probe, std::size_t budget) : probe_(probe), budget_(budget) {}

    std::vector<Point> Run(Real from, Real to, int columns) {
        // The columns first; then each column is split where it or the column beside it looks
        // unresolved, so a smooth curve costs one evaluation per column, as its drawing does.
        std::vector<Point> column;
        column.reserve(std::size_t(columns) + 1);
        const Real span = to - from;
        column.push_back(probe_.PointAt(from));
        for (int i = 1; i <= columns && !probe_.Cancelled(); ++i) {
            const Real x = i == columns ? to : from + span * i / columns;
            if (x > column.back().x) column.push_back(probe_.PointAt(x));
        }
        const std::size_t n = column.size();
        // Whether the triple centred on each column looks unresolved, each asked once.
        std::vector<char> triple(n, 0);
        for (std::size_t i = 1; i + 1 < n; ++i) {
            const Point &a = column[i - 1], &m = column[i], &b = column[i + 1];
            triple[i] = a.p.defined && m.p.defined && b.p.defined && Unresolved(a, m, b);
        }
        auto unresolved = [&](std::size_t i) { return i < n && triple[i] != 0; };
        std::vector<Point> points;
        points.reserve(n * 2);
        points.push_back(column[0]);
        for (std::size_t i = 0; i + 1 < n && !probe_.Cancelled(); ++i) {
            const Point &a = column[i], &b = column[i + 1];
            // Ends of one sign with nothing between: a column of its own says nothing more
            // than the triples around it, unless they swing or an end is undefined.
            const bool look = a.p.defined != b.p.defined || unresolved(i) || unresolved(i + 1) ||
                              n <= 2 || (a.p.defined && b.p.defined && (i == 0 || i + 2 == n));
            if (look) Refine(points, a, b, 0, true);
            points.push_back(b);
        }
        return points;
    }

private:
    // `doubted`: the level above looked unresolved. One resolved look is not enough to stop
    // there: three samples of a fast swing can fall on a line by chance, so the halves are
    // looked at once more.
    void Refine(std::vector<Point>& points, const Point& a, const Point& b, int depth,
                bool doubted) {
        if (budget_ == 0) return;
        const Real m = Middle(a.x, b.x);
        if (!(m > a.x && m < b.x)) return;
        --budget_;
        const Point pm = probe_.PointAt(m);
        bool left = false, right = false, unresolved = false;
        bool doubtLeft = false, doubtRight = false;
        if (a.p.defined && b.p.defined && pm.p.defined) {
            unresolved = Unresolved(a, pm, b);
            left = right = unresolved || doubted;
            doubtLeft = doubtRight = unresolved;
        } else if (a.p.defined != b.p.defined) {
            // Towards the edge of the domain, so that what lies just inside it is sampled too
            // (Sin(1/X) beside 1/X's gap); and the half defined at both ends is looked at as any
            // column is, since the curve may swing there.
            const bool towardsA = pm.p.defined != a.p.defined;
            left = towardsA || pm.p.defined;
            right = !towardsA || pm.p.defined;
            doubtLeft = left && !towardsA;
            doubtRight = right && towardsA;
        }
        if (depth + 1 >= kMaxDepth) left = right = false;
        if (left) Refine(points, a, pm, depth + 1, doubtLeft);
        points.push_back(pm);
        if (right) Refine(points, pm, b, depth + 1, doubtRight);
    }

    // Whether three defined samples may hide roots between them: the curve bends by more than
    // an eighth of its size there (it swings), or the parabola through them comes back towards
    // zero by more than its bend between them (a pair of roots in one column).
    static bool Unresolved(const Point& a, const Point& m, const Point& b) {
        const Real bend = fabsl(m.p.v - (a.p.v / 2 + b.p.v / 2));
        const Real top = std::max({fabsl(a.p.v), fabsl(b.p.v), fabsl(m.p.v)});
        if (bend > top / 8) return true;
        const int s = Sign(m.p.v);
        if (s == 0 || Sign(a.p.v) != s || Sign(b.p.v) != s) return false;
        const std::optional<Vertex> vertex = ParabolaVertex(a, m, b, s);
        if (!vertex || !(vertex->x > a.x && vertex->x < b.x)) return false;
        return vertex->y < bend;
    }

    Probe& probe_;
    std::size_t budget_;
};

} // namespace

std::optional<Vertex> ParabolaVertex(const Point& a, const Point& m, const Point& b, Real sign) {
    const Real ya = sign * a.p.v, ym = sign * m.p.v, yb = sign * b.p.v;
    const Real d1 = (ym - ya) / (m.x - a.x), d2 = (yb - ym) / (b.x - m.x);
    const Real curvature = (d2 - d1) / (b.x - a.x); // half the second derivative
    if (!(curvature > 0)) return std::nullopt;
    const Real slope = d1 + curvature * (m.x - a.x); // at m
    return Vertex{m.x - slope / (2 * curvature), ym - slope * slope / (4 * curvature)};
}

Survey::Survey(CurveFunction& f, CurveFunction* g, const AnalysisRange& range, std::stop_token stop,
               FindingsOptions options)
    : probe_(f, g, std::move(stop)), found_(options) {
    int columns = 0;
    searchable_ = Prepare(range, from_, to_, columns);
    if (!searchable_) return;
    points_ = Sampler(probe_, Budget(columns)).Run(from_, to_, columns);
    column_ = (to_ - from_) / columns;
}

AnalysisResult Survey::Finish() {
    AnalysisResult result = found_.Tidied();
    result.cancelled = probe_.Cancelled();
    return result;
}

} // namespace analysis

#include "analysis/Area.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <queue>
#include <utility>
#include <vector>

#include "analysis/Classify.h"

namespace {

using analysis::Point;
using analysis::Probe;
using analysis::Real;
using analysis::Survey;

// The Gauss-Kronrod 7-15 rule on [-1, 1]: the Kronrod nodes (every second one a Gauss node)
// and weights, from the published tables to 33 digits; a test holds them to the polynomials
// the rules integrate exactly.
constexpr Real kKronrodNodes[8] = {
    0.991455371120812639206854697526329L, 0.949107912342758524526189684047851L,
    0.864864423359769072789712788640926L, 0.741531185599394439863864773280788L,
    0.586087235467691130294144845693013L, 0.405845151377397166906606412076961L,
    0.207784955007898467600689403773245L, 0.000000000000000000000000000000000L,
};
constexpr Real kKronrodWeights[8] = {
    0.022935322010529224963732008058970L, 0.063092092629978553290700663189204L,
    0.104790010322250183839876322541518L, 0.140653259715525918745189590510238L,
    0.169004726639267902826583426598550L, 0.190350578064785409913256402421014L,
    0.204432940075298892414161999234649L, 0.209482141084727828012999174891714L,
};
constexpr Real kGaussWeights[4] = {
    0.129484966168869693270611432679082L,
    0.279705391489276667901467771423780L,
    0.381830050505118944950369775488975L,
    0.417959183673469387755102040816327L,
};

constexpr std::size_t kMaxPieces = 4000;

struct Piece {
    Real a, b, value, error;
    Real absolute; // the integral of |f|, the scale of the rounding
    bool operator<(const Piece& o) const { return error < o.error; }
};

// The 15-point rule on [a, b]; an undefined node is put in `undefined`.
Piece Kronrod(Probe& probe, Real a, Real b, std::optional<Point>& undefined) {
    const Real centre = a / 2 + b / 2, half = b / 2 - a / 2;
    Real f[15];
    Real xs[15];
    for (int k = 0; k < 7; ++k) {
        xs[2 * k] = centre - half * kKronrodNodes[k];
        xs[2 * k + 1] = centre + half * kKronrodNodes[k];
    }
    xs[14] = centre;
    for (int k = 0; k < 15; ++k) {
        const analysis::Value v = probe.At(xs[k]);
        if (!v.defined) {
            if (!undefined) undefined = Point{xs[k], v};
            return {a, b, 0, 0, 0};
        }
        f[k] = v.v;
    }
    Real kronrod = kKronrodWeights[7] * f[14];
    Real gauss = kGaussWeights[3] * f[14];
    Real absolute = fabsl(kronrod);
    for (int k = 0; k < 7; ++k) {
        const Real sum = f[2 * k] + f[2 * k + 1];
        kronrod += kKronrodWeights[k] * sum;
        absolute += kKronrodWeights[k] * (fabsl(f[2 * k]) + fabsl(f[2 * k + 1]));
        if (k % 2 == 1) gauss += kGaussWeights[k / 2] * sum;
    }
    const Real mean = kronrod / 2;
    Real spread = kKronrodWeights[7] * fabsl(f[14] - mean);
    for (int k = 0; k < 7; ++k)
        spread += kKronrodWeights[k] * (fabsl(f[2 * k] - mean) + fabsl(f[2 * k + 1] - mean));
    const Real h = fabsl(half);
    Real error = fabsl((kronrod - gauss) * half);
    spread *= h;
    absolute *= h;
    // The usual scaling of the difference of the two rules, and the rounding's floor.
    if (spread != 0 && error != 0)
        error = spread * std::min(1.0L, powl(200 * error / spread, 1.5L));
    // The weighted sum of 15 values rounds each product and each addition, and each value is
    // the engine's, a few units of its last place off f.
    error = std::max(error, 16 * LDBL_EPSILON * absolute);
    // The nodes themselves are rounded to the numbers near X, so each value is f a little off
    // its node: up to the variation of f across the piece times that rounding (Frac(1000*X)
    // far from 0 loses its last digits so).
    constexpr int kOrder[15] = {0, 2, 4, 6, 8, 10, 12, 14, 13, 11, 9, 7, 5, 3, 1};
    Real variation = 0;
    for (int k = 0; k + 1 < 15; ++k)
        variation += fabsl(f[kOrder[k + 1]] - f[kOrder[k]]);
    error += LDBL_EPSILON * std::max(fabsl(a), fabsl(b)) * variation;
    return {a, b, kronrod * half, error, absolute};
}

// The pieces the area is summed from, the one of the largest error on top, and their sums.
struct Pieces {
    std::priority_queue<Piece> queue;
    Real value = 0, error = 0, absolute = 0;
};

// The rule on each piece between the cuts, then the piece of the largest error halved while
// the error is above the precision, at most kMaxPieces times. The first undefined node met
// stops it, in `undefined`.
Pieces Integrate(Probe& probe, const std::vector<Real>& cuts, std::optional<Point>& undefined) {
    Pieces pieces;
    for (std::size_t k = 0; k + 1 < cuts.size() && !undefined; ++k) {
        const Piece p = Kronrod(probe, cuts[k], cuts[k + 1], undefined);
        pieces.value += p.value;
        pieces.error += p.error;
        pieces.absolute += p.absolute;
        pieces.queue.push(p);
    }
    std::size_t splits = 0; // beyond the pieces between the steps
    while (!undefined && splits < kMaxPieces && !probe.Cancelled() && !pieces.queue.empty() &&
           pieces.error >
               std::max(1e-16L * std::max(fabsl(pieces.value), pieces.absolute), LDBL_MIN)) {
        const Piece p = pieces.queue.top();
        const Real m = analysis::Middle(p.a, p.b);
        if (!(m > p.a && m < p.b)) break; // as fine as the numbers go
        pieces.queue.pop();
        const Piece l = Kronrod(probe, p.a, m, undefined);
        const Piece r = Kronrod(probe, m, p.b, undefined);
        if (undefined) break;
        pieces.value += l.value + r.value - p.value;
        pieces.error += l.error + r.error - p.error;
        pieces.absolute += l.absolute + r.absolute - p.absolute;
        pieces.queue.push(l);
        pieces.queue.push(r);
        ++splits;
    }
    return pieces;
}

// The pieces summed again with compensation (Neumaier), so that the sum's own rounding stays
// at a few units of the last place of the area of |f|; `error` their bound.
Real CompensatedSum(Pieces& pieces, Real& error) {
    Real total = 0, compensation = 0;
    error = 0;
    while (!pieces.queue.empty()) {
        const Real v = pieces.queue.top().value;
        const Real t = total + v;
        compensation += fabsl(total) >= fabsl(v) ? (total - t) + v : (v - t) + total;
        total = t;
        error += pieces.queue.top().error;
        pieces.queue.pop();
    }
    total += compensation;
    error += 2 * LDBL_EPSILON * pieces.absolute;
    return total;
}

// An undefined node the samples stepped over: its stretch, found from the nearest defined
// samples.
void SteppedOver(Survey& s, const Point& undefined) {
    const std::vector<Point>& pts = s.Points();
    const auto after = std::upper_bound(pts.begin(), pts.end(), undefined.x,
                                        [](Real x, const Point& q) { return x < q.x; });
    const Point* right = nullptr;
    const Point* left = nullptr;
    for (auto it = after; it != pts.end(); ++it)
        if (it->p.defined) {
            right = &*it;
            break;
        }
    for (auto it = after; it != pts.begin();) {
        --it;
        if (it->p.defined) {
            left = &*it;
            break;
        }
    }
    analysis::UndefinedStretch(s, left, undefined, right);
}

Finding AreaFinding(const AnalysisRange& range) {
    using analysis::FullDigits;
    return analysis::IntervalFinding(FindingKind::Area, range.from, FullDigits(range.from),
                                     range.to, FullDigits(range.to));
}

// The area over the survey's range, split at the jumps found: true when it was refused (a
// stretch the samples stepped over, or an area beyond the number range).
bool AddArea(Survey& s, const AnalysisRange& range) {
    const Real sign = range.from <= range.to ? 1 : -1;
    std::vector<Real> cuts = s.Found().Jumps();
    cuts.push_back(s.From());
    cuts.push_back(s.To());
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::optional<Point> undefined;
    Pieces pieces = Integrate(s.Function(), cuts, undefined);
    if (undefined) {
        SteppedOver(s, *undefined);
        return true;
    }
    if (s.Function().Cancelled()) return false;
    Real error = 0;
    const Real total = CompensatedSum(pieces, error);
    // An area beyond the number range has no value to show: refused, with nothing in the way
    // to name but its size.
    if (!std::isfinite(total) || !std::isfinite(error)) return true;
    Finding a = AreaFinding(range);
    a.y = sign * total;
    // Never worse than the plain bound: the width times the largest |f| the enclosure allows.
    const analysis::Enclosure e = s.Function().Enclose(s.From(), s.To());
    if (!e.mayFail)
        error =
            std::min(error, (s.To() - s.From()) * std::max(fabsl(e.value.lo), fabsl(e.value.hi)));
    a.error = error;
    a.yText = analysis::ProvenDigitsWithZeros(a.y - error, a.y + error);
    s.Found().Add(std::move(a));
    return false;
}

} // namespace

AnalysisResult FindArea(CurveFunction& f, const AnalysisRange& range, std::stop_token stop) {
    Survey survey(f, nullptr, range, std::move(stop),
                  {.zerosAtSteps = false, .stopAtCap = false, .stopAtObstacle = true});
    if (!survey.Searchable()) {
        AnalysisResult r;
        r.refused = true;
        return r;
    }
    analysis::ClassifyColumns(survey, false);
    // Only what stands in the way stays: undefined stretches refuse the area, steps split it.
    bool refused = survey.Found().KeepObstacles();
    if (!refused && survey.From() < survey.To()) {
        refused = AddArea(survey, range);
    } else if (!refused) {
        Finding a = AreaFinding(range);
        a.yText = std::string(1, '0'); // not = "0": GCC 12 warns of an overlap (-Wrestrict)
        survey.Found().Add(std::move(a));
    }
    AnalysisResult result = survey.Finish();
    result.refused = refused;
    // The area last, after the steps it was split at.
    std::stable_partition(result.findings.begin(), result.findings.end(),
                          [](const Finding& f) { return f.kind != FindingKind::Area; });
    return result;
}

/*
 * Finds where a probed function is lowest, or highest by negating it, and words that X. The search
 * sees the function only through a lambda that turns undefined values into the largest possible
 * one, so they repel the bracket instead of stopping it. The final bracket then decides how many
 * digits are written.
 */
#include "analysis/Minimum.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "analysis/ProvenDigits.h"

namespace analysis {
namespace {

// Brent's minimisation of `g` on [a, b].
template <typename G> Minimum BrentMinimum(G&& g, Real a, Real b) {
    const Real golden = 0.3819660112501051517954131656343618822796908L;
    const Real relative = sqrtl(LDBL_EPSILON);
    const Real absolute = (b - a) * 1e-20L + LDBL_MIN;
    Real x = a + golden * (b - a), w = x, v = x;
    Real gx = g(x), gw = gx, gv = gx;
    Real d = 0, e = 0;
    for (int iteration = 0; iteration < 200; ++iteration) {
        const Real m = a / 2 + b / 2;
        const Real tol = relative * fabsl(x) + absolute, tol2 = 2 * tol;
        // Equivalent to both ends lying within tol2 of x.
        if (fabsl(x - m) <= tol2 - (b - a) / 2) break;
        bool parabolic = false;
        if (fabsl(e) > tol) {
            Real r = (x - w) * (gx - gv);
            Real q = (x - v) * (gx - gw);
            Real p = (x - v) * q - (x - w) * r;
            q = 2 * (q - r);
            if (q > 0)
                p = -p;
            else
                q = -q;
            r = e;
            e = d;
            // The parabola's vertex is taken only inside the bracket and when the step is under
            // half the one before last. An infinite or NaN p fails this test, leaving golden
            // section.
            if (fabsl(p) < fabsl(q * r / 2) && p > q * (a - x) && p < q * (b - x)) {
                d = p / q;
                const Real u = x + d;
                if (u - a < tol2 || b - u < tol2) d = x < m ? tol : -tol;
                parabolic = true;
            }
        }
        if (!parabolic) {
            e = (x < m ? b : a) - x;
            d = golden * e;
        }
        // Steps shorter than tol would compare little but rounding.
        const Real u = x + (fabsl(d) >= tol ? d : (d > 0 ? tol : -tol));
        const Real gu = g(u);
        if (gu <= gx) {
            (u < x ? b : a) = x;
            // Order matters: v must take w's old place before w takes x's.
            v = w, gv = gw, w = x, gw = gx, x = u, gx = gu;
        } else {
            (u < x ? a : b) = u;
            if (gu <= gw || w == x) {
                v = w, gv = gw, w = u, gw = gu;
            } else if (gu <= gv || v == x || v == w) {
                v = u, gv = gu;
            }
        }
    }
    return {x, gx, a, b};
}

} // namespace

Minimum MinimumOf(Probe& probe, Real a, Real b, bool negate, std::optional<Point>& undefined) {
    auto g = [&](Real x) {
        const Value v = probe.At(x);
        if (!v.defined) {
            if (!undefined) undefined = Point{x, v};
            // Returned without the negation, so it is the worst value in both directions.
            return Real(HUGE_VALL);
        }
        return negate ? -v.v : v.v;
    };
    return BrentMinimum(g, a, b);
}

std::string ExtremumDigits(const Minimum& m, Real column) {
    const Real w = sqrtl(LDBL_EPSILON) * std::max(fabsl(m.x), fabsl(column));
    return ProvenDigits(std::min(m.a, m.x - w), std::max(m.b, m.x + w));
}

} // namespace analysis

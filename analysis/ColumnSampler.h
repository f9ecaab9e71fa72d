// The function a search looks at, sampled along the range's columns: more samples where the
// curve swings, within a budget of evaluations, so that every search stays bounded. A Survey is
// the beginning that roots, intersections, extrema and the area share.
#pragma once

#include <algorithm>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

#include "analysis/Bracket.h"
#include "analysis/CurveFunction.h"
#include "analysis/Findings.h"
#include "engine/FloatEnvironment.h"

namespace analysis {

inline bool Defined(const Sample& s) {
    return s.error == 0 && !s.overflow;
}

// One value of the function searched: f, or f - g for intersections (`f` then keeps f's own
// value, the y of an intersection).
struct Value {
    bool defined = false;
    Real v = 0;
    Real f = 0;
};

struct Point {
    Real x;
    Value p;
};

// The function searched, evaluated, and whether the search was asked to stop.
class Probe {
public:
    Probe(CurveFunction& f, CurveFunction* g, std::stop_token stop)
        : f_(f), g_(g), stop_(std::move(stop)) {}

    Value At(Real x) {
        const Sample a = f_.At(x);
        if (!Defined(a)) return {};
        if (g_ == nullptr) return {true, a.value, a.value};
        const Sample b = g_->At(x);
        if (!Defined(b)) return {};
        const Real d = a.value - b.value;
        if (!std::isfinite(d)) return {};
        return {true, d, a.value};
    }
    Point PointAt(Real x) { return {x, At(x)}; }

    // Every value (f - g for intersections) over [a, b], and its slope.
    Enclosure Enclose(Real a, Real b) {
        const Enclosure e = f_.Enclose(a, b);
        if (g_ == nullptr) return e;
        return analysis::Difference(e, g_->Enclose(a, b));
    }
    // Whether the enclosures can prove anything: only the compiled programs have them.
    bool Provable() const { return f_.ExactX() && (g_ == nullptr || g_->ExactX()); }
    // Whether f (or f - g) is proven free of steps and errors on [a, b]: a change of sign or a
    // steep column there is the curve's, not a jump.
    bool Smooth(Real a, Real b) { return Enclose(std::min(a, b), std::max(a, b)).Smooth(); }

    // f - g rather than f: its zeros are intersections.
    bool Difference() const { return g_ != nullptr; }

    bool Cancelled() {
        if (!cancelled_ && stop_.stop_requested()) cancelled_ = true;
        return cancelled_;
    }

private:
    CurveFunction& f_;
    CurveFunction* g_;
    std::stop_token stop_;
    bool cancelled_ = false;
};

// The parabola through three samples a < m < b, their values times `sign`:
// y = ym + slope (x - m) + curvature (x - m)^2. Its lowest point, when it opens upwards.
struct Vertex {
    Real x;
    Real y;
};
std::optional<Vertex> ParabolaVertex(const Point& a, const Point& m, const Point& b, Real sign);

// One search's beginning: the engine's floating-point settings in place for the whole search,
// the range ordered, its columns sampled, and the findings collected along them.
class Survey {
public:
    Survey(CurveFunction& f, CurveFunction* g, const AnalysisRange& range, std::stop_token stop,
           FindingsOptions options);
    Survey(const Survey&) = delete;
    Survey& operator=(const Survey&) = delete;

    // False when the range cannot be searched (its width is beyond the numbers): nothing has
    // been sampled then.
    bool Searchable() const { return searchable_; }
    Real From() const { return from_; }
    Real To() const { return to_; }
    Real Column() const { return column_; } // one column's width
    const std::vector<Point>& Points() const { return points_; }

    Probe& Function() { return probe_; }
    Findings& Found() { return found_; }
    // Cancelled, or stopped where the findings' options stop the search.
    bool Done() { return probe_.Cancelled() || found_.Stopped(); }

    // The findings, tidied, and whether the search was cancelled.
    AnalysisResult Finish();

private:
    const DefaultFloatEnvironment floatEnvironment_; // first: in place before anything runs
    Probe probe_;
    Findings found_;
    bool searchable_ = false;
    Real from_ = 0, to_ = 0, column_ = 0;
    std::vector<Point> points_;
};

} // namespace analysis

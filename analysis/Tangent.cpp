#include "analysis/Tangent.h"

#include <algorithm>
#include <cmath>

#include "analysis/ProvenDigits.h"
#include "engine/FloatEnvironment.h"

namespace analysis {
namespace {

constexpr Real kInf = HUGE_VALL;
// What the slope's own proof takes for a slope of 0: within rounding of it.
constexpr Real kFlat = 0x1p-40L;

// One rounding to the nearest is within half a unit of the last place: a step outwards covers it.
Real Down(Real v) {
    return nextafterl(v, -kInf);
}
Real Up(Real v) {
    return nextafterl(v, kInf);
}

Span Times(Span m, Real x) {
    const Real a = m.lo * x, b = m.hi * x;
    return {Down(std::min(a, b)), Up(std::max(a, b))};
}

Span Minus(Span a, Span b) {
    return {Down(a.lo - b.hi), Up(a.hi - b.lo)};
}

// -1/m for an m that is not 0 anywhere.
Span NegativeReciprocal(Span m) {
    const Real a = -1 / m.lo, b = -1 / m.hi;
    return {Down(std::min(a, b)), Up(std::max(a, b))};
}

bool Finite(Span s) {
    return std::isfinite(s.lo) && std::isfinite(s.hi);
}

// The digits of a span, where they hold all of it.
bool Digits(Span s, std::string& text) {
    if (!Finite(s)) return false;
    text = ProvenDigits(s.lo, s.hi);
    return Holds(text, s.lo, s.hi);
}

} // namespace

LineAt LineOf(CurveFunction& f, Real x, LineKind kind) {
    LineAt r;
    r.slope = SlopeOf(f, x, 1);
    if (r.slope.shape != SlopeShape::Smooth) return r;
    const Enclosure at = f.Enclose(x, x);
    if (!at.Smooth() || !Finite(at.value)) {
        r.slope.shape = SlopeShape::Unresolved;
        return r;
    }
    r.y = at.value;
    Span m = r.slope.slope;
    if (kind == LineKind::Normal) {
        // A slope the slope command writes as 0 (within rounding of it, as X^2's at 0): the
        // normal is vertical.
        if (m.lo <= 0 && m.hi >= 0 && m.hi - m.lo <= kFlat) {
            r.vertical = r.shown = true;
            return r;
        }
        // A slope that may be 0 without being 0: the normal may be as steep as any.
        if (!m.ExcludesZero()) {
            r.slope.shape = SlopeShape::Unresolved;
            return r;
        }
        m = NegativeReciprocal(m);
    }
    r.m = m;
    r.b = Minus(r.y, Times(m, x));
    r.shown = Digits(r.m, r.mText) && Digits(r.b, r.bText);
    if (!r.shown) r.slope.shape = SlopeShape::Unresolved;
    return r;
}

std::string LineEquation(Language language, const LineAt& line, Real x) {
    if (!line.shown) return SlopeLine(language, line.slope, x);
    if (line.vertical) return "X = " + ProvenDigits(x, x);
    const bool negative = !line.bText.empty() && line.bText[0] == '-';
    return "Y = " + line.mText + "*X " + (negative ? "- " : "+ ") +
           (negative ? line.bText.substr(1) : line.bText);
}

std::vector<ResolvedLine> ResolveLines(std::span<const funct1> functions,
                                       const Parameters& parameters) {
    std::vector<ResolvedLine> out;
    const DefaultFloatEnvironment floatEnvironment;
    for (std::size_t i = 0; i < functions.size(); ++i) {
        if (functions[i].Lines.empty()) continue;
        // A derived curve's own lines: through its value with its slope (f'' for f'; for f'' and
        // an antiderivative nothing is enclosed, so their lines are not resolved).
        CurveFunction f(functions[i].FunctionText, parameters, OrderOf(functions[i]),
                        functions[i].Anchor, functions[i].AnchorValue);
        for (std::size_t k = 0; k < functions[i].Lines.size(); ++k) {
            const PinnedLine& p = functions[i].Lines[k];
            out.push_back({i, k, p, LineOf(f, p.x, p.kind)});
        }
    }
    return out;
}

void LineGeometries(std::span<const funct1> functions, std::span<const ResolvedLine> lines,
                    std::vector<LineGeometry>& out) {
    out.clear();
    for (const ResolvedLine& r : lines) {
        if (!r.line.shown || r.curve >= functions.size() || functions[r.curve].Hidden) continue;
        // Drawn through the point the curve is drawn at, with the middle of the slope's span.
        const Real y = r.line.slope.sample.value;
        const Real m = (r.line.m.lo + r.line.m.hi) / 2;
        out.push_back({r.pinned.x, y, m, r.line.vertical, functions[r.curve].CurveColor});
    }
}

void PinnedLineGeometries(const PlotSession& scene, std::vector<LineGeometry>& out) {
    LineGeometries(scene.Functions(), ResolveLines(scene.Functions(), scene.Parameters), out);
}

} // namespace analysis

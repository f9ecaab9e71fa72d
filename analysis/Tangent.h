// The tangent and the normal of a curve at one X, as lines `Y = m*X + b` with only the digits
// that hold: m from the slope's enclosure (the normal's is -1/m), b from the enclosures of f(X)
// and m (b = f(X) - m*X, rounded outwards). Where the slope is not one number (a kink, a jump,
// an end of the domain, an undefined value, not resolved) there is no line, and the words the
// slope command uses say why.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "analysis/Slope.h"
#include "core/PlotTypes.h"
#include "core/drawing/PinnedLineDrawing.h"
#include "core/model/PlotSession.h"

namespace analysis {

struct LineAt {
    SlopeAt slope;            // the curve's slope at X, and what may stand in the way of a line
    bool shown = false;       // the equation holds, digit by digit
    bool vertical = false;    // the normal X = x0, where the slope is 0 exactly
    Span m, b;                // the line's slope and its value at X = 0
    Span y;                   // f(X)
    std::string mText, bText; // their proven digits, for a shown line that is not vertical
};

// The line of `kind` through the curve at exactly x. Runs under the engine's floating-point
// settings, which the caller puts in place.
LineAt LineOf(CurveFunction& f, Real x, LineKind kind);

// "Y = 2*X - 1", "X = 0"; for a line not shown, what SlopeLine says (tab-separated).
std::string LineEquation(Language language, const LineAt& line, Real x);

// Every pinned line of every listed curve, worked out with the parameters as drawn.
struct ResolvedLine {
    std::size_t curve; // index into the functions
    std::size_t index; // into that curve's Lines
    PinnedLine pinned;
    LineAt line;
};
// Sets the engine's floating-point settings itself.
std::vector<ResolvedLine> ResolveLines(std::span<const funct1> functions,
                                       const Parameters& parameters);

// The lines to draw (those shown, of the curves not hidden), in their curves' colours; `out`
// is cleared and refilled, so a kept vector allocates nothing once it is large enough.
void LineGeometries(std::span<const funct1> functions, std::span<const ResolvedLine> lines,
                    std::vector<LineGeometry>& out);
// The two together: the lines to draw of a scene (an animation's frame too).
void PinnedLineGeometries(const PlotSession& scene, std::vector<LineGeometry>& out);

} // namespace analysis

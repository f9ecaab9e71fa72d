// A curve's roots and its intersections with another curve, as the curves are drawn.
#pragma once

#include <stop_token>

#include "analysis/CurveFunction.h"
#include "analysis/Findings.h"

// Both return within bounded time (at most about 32 evaluations per column besides the
// bisections of what they find), stop soon after `stop` is requested and put the engine's
// floating-point settings in place themselves. They also report the poles, jumps, undefined
// stretches and ends of the domain they meet.
AnalysisResult FindRoots(CurveFunction& f, const AnalysisRange& range, std::stop_token stop = {});
AnalysisResult FindIntersections(CurveFunction& f, CurveFunction& g, const AnalysisRange& range,
                                 std::stop_token stop = {});

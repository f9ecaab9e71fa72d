// A curve's local minima and maxima, as the curve is drawn.
#pragma once

#include <stop_token>

#include "analysis/CurveFunction.h"
#include "analysis/Findings.h"

// Returns within bounded time (at most about 32 evaluations per column besides the
// minimisations of what it finds), stops soon after `stop` is requested and puts the engine's
// floating-point settings in place itself. Also reports plateaus and jumps, and skips an
// extremum beside a jump or an undefined X.
AnalysisResult FindExtrema(CurveFunction& f, const AnalysisRange& range, std::stop_token stop = {});

// The signed area under a curve, as the curve is drawn.
#pragma once

#include <stop_token>

#include "analysis/CurveFunction.h"
#include "analysis/Findings.h"

// Adaptive Gauss-Kronrod 7-15, split at the steps the columns show and refused across poles,
// gaps and ends of the domain. Returns within bounded time, stops soon after `stop` is
// requested and puts the engine's floating-point settings in place itself. Reports the jumps
// it was split at and then its value, with `error` its bound and yText its proven digits.
AnalysisResult FindArea(CurveFunction& f, const AnalysisRange& range, std::stop_token stop = {});

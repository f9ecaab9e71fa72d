// What the column samples suggest about the zeros of the function searched, proven: the range is
// cut into intervals each proven free of zeros, holding exactly one crossing (found if the
// samples missed it), undefined throughout, or explained by a finding at its place (a pole, a
// step, a touching root, an edge of the domain). Findings a proof contradicts are dropped, and
// what the budget leaves is named as not resolved, so "nothing found" is a proof.
#pragma once

#include "analysis/ColumnSampler.h"

namespace analysis {

void ProveZeros(Survey& s);

} // namespace analysis

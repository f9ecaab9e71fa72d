// One curve at a time, from the navigator's list: remove, hide or show, change its style, and
// undo the last removal, edit, restyle or clear. Each redraws and brings the list in step.
#pragma once

#include <cstddef>

void RemoveCurve(std::size_t curve);
void ToggleCurve(std::size_t curve);
void RestyleCurve(std::size_t curve);
// A derivative of the curve (order 1 or 2) as a new curve, in the next colour after its own;
// for kAntiderivative an antiderivative through the point the user gives.
void DeriveCurve(std::size_t curve, int order);
void UndoPlotChange();

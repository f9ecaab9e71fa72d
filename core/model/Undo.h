// What undo brings back of the plot page: the curves, the parameters with the boxes showing
// them, and whatever else the undone command changed (an open also replaces the interval
// fields, the step, the precision and the view). The newest few are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model/PlotChange.h"
#include "core/model/PlotSession.h"

struct PlotSnapshot {
    std::vector<funct1> functions;
    ::Parameters parameters{};
    ParameterBoxes boxes;
    // Each given back only where `changed` says the undone command changed it.
    std::string intervalFrom, intervalTo, stepText;
    double parameterStep = 0;
    std::uint8_t precision = 2;
    PlotView view;
    LegendSettings legend;
    AnimationSettings animation; // an open replaces them; a play or a slider does not
    PlotChanges changed;         // of Interval, Step, Precision, View, Legend and Scene
};

class UndoStack {
public:
    static constexpr std::size_t kDepth = 20;
    void Push(PlotSnapshot snapshot);
    std::optional<PlotSnapshot> Pop();
    bool Empty() const { return snapshots_.empty(); }

private:
    std::vector<PlotSnapshot> snapshots_;
};

PlotSnapshot SnapshotOf(const PlotSession& session);
void Restore(PlotSession& session, const PlotSnapshot& snapshot);

/*
 * Keeps a bounded history of scenes and copies a scene out of the session and back. SnapshotOf
 * copies every field but leaves `changed` at its default; it has to be set before the snapshot is
 * restored, because Restore goes by it for everything beyond the curves, parameters and boxes.
 */
#include "core/model/Undo.h"

#include <algorithm>
#include <utility>

void UndoStack::Push(PlotSnapshot snapshot) {
    // The oldest goes before the new one is added: with 20 held, the 21st push drops the first.
    if (snapshots_.size() == kDepth) snapshots_.erase(snapshots_.begin());
    snapshots_.push_back(std::move(snapshot));
}

std::optional<PlotSnapshot> UndoStack::Pop() {
    if (snapshots_.empty()) return std::nullopt;
    PlotSnapshot last = std::move(snapshots_.back());
    snapshots_.pop_back();
    return last;
}

PlotSnapshot SnapshotOf(const PlotSession& session) {
    PlotSnapshot s;
    s.functions.assign(session.FunctionList.begin() + 1,
                       session.FunctionList.begin() + session.FunctionCount + 1);
    s.parameters = session.Parameters;
    s.boxes = session.Boxes;
    s.intervalFrom = session.IntervalFrom;
    s.intervalTo = session.IntervalTo;
    s.stepText = session.StepText;
    s.parameterStep = session.ParameterStep;
    s.precision = session.Precision;
    s.view = session.View;
    s.legend = session.Legend;
    s.animation = session.Animation;
    return s;
}

void Restore(PlotSession& session, const PlotSnapshot& snapshot) {
    // Relies on the snapshot holding no more than kMaxFunctions curves, the room there is from
    // slot 1 on.
    session.FunctionCount = std::uint8_t(snapshot.functions.size());
    std::copy(snapshot.functions.begin(), snapshot.functions.end(),
              session.FunctionList.begin() + 1);
    session.Parameters = snapshot.parameters;
    // The row count is not in the snapshot; it follows from the parameters just put back.
    session.ParameterRowCount = PresentCount(session.Parameters);
    session.Boxes = snapshot.boxes;
    if (snapshot.changed.Has(PlotChange::Interval)) {
        session.IntervalFrom = snapshot.intervalFrom;
        session.IntervalTo = snapshot.intervalTo;
    }
    if (snapshot.changed.Has(PlotChange::Step)) {
        session.StepText = snapshot.stepText;
        session.ParameterStep = snapshot.parameterStep;
    }
    if (snapshot.changed.Has(PlotChange::Precision)) session.Precision = snapshot.precision;
    if (snapshot.changed.Has(PlotChange::View)) session.View = snapshot.view;
    if (snapshot.changed.Has(PlotChange::Legend)) session.Legend = snapshot.legend;
    if (snapshot.changed.Has(PlotChange::Scene)) session.Animation = snapshot.animation;
}

#include "core/model/PlotModel.h"

PlotModel Model;

void PlotModel::Remember(PlotChanges changes) {
    PlotSnapshot snapshot = SnapshotOf(Session);
    snapshot.changedInterval = changes.Has(PlotChange::Interval);
    snapshot.changedStep = changes.Has(PlotChange::Step);
    snapshot.changedPrecision = changes.Has(PlotChange::Precision);
    snapshot.changedView = changes.Has(PlotChange::View);
    Undo.Push(std::move(snapshot));
}

bool PlotModel::UndoLast() {
    const std::optional<PlotSnapshot> snapshot = Undo.Pop();
    if (!snapshot) return false;
    Restore(Session, *snapshot);
    PlotChanges changed =
        PlotChange::Curves | PlotChange::Parameters | PlotChange::Presence | PlotChange::Scene;
    if (snapshot->changedInterval) changed = changed | PlotChange::Interval;
    if (snapshot->changedStep) changed = changed | PlotChange::Step;
    if (snapshot->changedPrecision) changed = changed | PlotChange::Precision;
    if (snapshot->changedView) changed = changed | PlotChange::View;
    Changed.Announce(changed);
    return true;
}

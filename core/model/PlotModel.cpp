#include "core/model/PlotModel.h"

PlotModel Model;

void PlotModel::Remember(PlotChanges changes) {
    PlotSnapshot snapshot = SnapshotOf(Session);
    snapshot.changed = changes;
    Undo.Push(std::move(snapshot));
}

bool PlotModel::UndoLast() {
    const std::optional<PlotSnapshot> snapshot = Undo.Pop();
    if (!snapshot) return false;
    Restore(Session, *snapshot);
    // What undo always gives back, the rows shown anew, and whatever else the command changed.
    Changed.Announce(snapshot->changed | PlotChange::Curves | PlotChange::Parameters |
                     PlotChange::Presence | PlotChange::Scene);
    return true;
}

// The windows' one model: the shared plot state (Session), its undo history and its change
// notice. Whoever changes the state announces what changed; each window subscribes once and
// refreshes itself from the state, so nobody refreshes another window by hand.
#pragma once

#include <functional>
#include <vector>

#include "core/model/PlotChange.h"
#include "core/model/Undo.h"

class ChangeNotice {
public:
    using Listener = std::function<void(PlotChanges)>;
    void Subscribe(Listener listener) { listeners_.push_back(std::move(listener)); }
    // Each listener in the order it subscribed.
    void Announce(PlotChanges changes) const {
        for (const Listener& listener : listeners_)
            listener(changes);
    }

private:
    std::vector<Listener> listeners_;
};

struct PlotModel {
    UndoStack Undo;
    ChangeNotice Changed;

    // Before a command that can be undone: the scene as it is, and what the command changes
    // beyond the curves and the parameters, which undo always gives back.
    void Remember(PlotChanges changes);
    // Brings back the last remembered scene and announces it; false when there was none.
    bool UndoLast();
    // Whether UndoLast has a scene to bring back: the undo commands are disabled without one.
    bool CanUndo() const { return !Undo.Empty(); }
};

extern PlotModel Model;

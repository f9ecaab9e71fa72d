// The windows' one model: the shared plot state (Session), its undo history and its change
// notice. Whoever changes the state announces what changed; each window subscribes once and
// refreshes itself from the state, so nobody refreshes another window by hand.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/model/Undo.h"

enum class PlotChange : std::uint8_t {
    Curves = 1 << 0,     // a function added, removed, edited, hidden or restyled
    Parameters = 1 << 1, // values and the boxes showing them
    Presence = 1 << 2,   // which parameters are present: the panel's rows
    Interval = 1 << 3,   // the interval fields' texts
    Step = 1 << 4,       // the parameters panel's step text
    Precision = 1 << 5,  // the calculator's digits
    View = 1 << 6,       // the scale and the origin
    Scene = 1 << 7,      // everything replaced at once (an open, an undo): rows shown anew
};

// A set of changes.
class PlotChanges {
public:
    constexpr PlotChanges() = default;
    constexpr PlotChanges(PlotChange change) : bits_(std::uint8_t(change)) {}
    static constexpr PlotChanges Everything() { return PlotChanges(0xFF); }
    constexpr PlotChanges operator|(PlotChanges other) const {
        return PlotChanges(std::uint8_t(bits_ | other.bits_));
    }
    constexpr bool Has(PlotChanges any) const { return (bits_ & any.bits_) != 0; }
    constexpr bool operator==(const PlotChanges&) const = default;

private:
    constexpr explicit PlotChanges(std::uint8_t bits) : bits_(bits) {}
    std::uint8_t bits_ = 0;
};
constexpr PlotChanges operator|(PlotChange a, PlotChange b) {
    return PlotChanges(a) | b;
}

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

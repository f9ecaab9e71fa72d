// What changed in the shared plot state: what a change notice announces and what an undo
// gives back beyond the curves and the parameters.
#pragma once

#include <cstdint>

enum class PlotChange : std::uint16_t {
    Curves = 1 << 0,     // a function added, removed, edited, hidden or restyled
    Parameters = 1 << 1, // values and the boxes showing them
    Presence = 1 << 2,   // which parameters are present: the panel's rows
    Interval = 1 << 3,   // the interval fields' texts
    Step = 1 << 4,       // the parameters panel's step text
    Precision = 1 << 5,  // the calculator's digits
    View = 1 << 6,       // the scale and the origin
    Scene = 1 << 7,      // everything replaced at once (an open, an undo): rows shown anew
    Legend = 1 << 8,     // shown or not, and its corner
};

// A set of changes.
class PlotChanges {
public:
    constexpr PlotChanges() = default;
    constexpr PlotChanges(PlotChange change) : bits_(std::uint16_t(change)) {}
    static constexpr PlotChanges Everything() { return PlotChanges(0x1FF); }
    constexpr PlotChanges operator|(PlotChanges other) const {
        return PlotChanges(std::uint16_t(bits_ | other.bits_));
    }
    constexpr bool Has(PlotChanges any) const { return (bits_ & any.bits_) != 0; }
    constexpr bool operator==(const PlotChanges&) const = default;

private:
    constexpr explicit PlotChanges(std::uint16_t bits) : bits_(bits) {}
    std::uint16_t bits_ = 0;
};
constexpr PlotChanges operator|(PlotChange a, PlotChange b) {
    return PlotChanges(a) | b;
}

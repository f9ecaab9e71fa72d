// The trace: the caught curve, the marker's column on it and the curve's value there. Plain
// state: every change takes the curves and the view as they are now, so it reads nothing
// shared.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "core/PlotTypes.h"
#include "core/ViewMath.h"
#include "core/sampling/RedrawSamples.h"

// What the trace follows: the listed curves, the parameters and the view they are drawn with.
struct TracedScene {
    std::span<const funct1> functions;
    const Parameters& parameters;
    const PlotView& view;
    int imageWidth = 0;
};

class TraceState {
public:
    // Catches `curve` with the marker at `column`.
    void Catch(std::size_t curve, int column, const TracedScene& scene);
    // False when nothing was caught.
    bool LetGo();
    std::optional<std::size_t> Caught() const { return caught_; }
    // The caught curve's name as listed, its function's text and its derivative's order.
    const std::string& CaughtName() const { return caughtName_; }
    const std::string& CaughtText() const { return caughtText_; }
    int CaughtOrder() const { return caughtOrder_; }
    const funct1& CaughtCurve() const { return caughtCurve_; }
    int Column() const { return column_; }
    long double X(const PlotView& view) const;
    // The curve's value at the marker, as last followed.
    const Sample& Marker() const { return marker_; }
    // The caught curve's value at exactly `x`.
    Sample ValueAt(long double x, const Parameters& parameters) const;

    // Each returns whether the marker moved; a caught curve only.
    bool Follow(int column, const TracedScene& scene); // the pointer's column
    bool Step(int columns, const TracedScene& scene);  // Left and Right
    // Up and Down: the next shown curve; lets go (and returns true) when none is shown.
    bool Cycle(int direction, const TracedScene& scene);
    // After a redraw: the marker follows the curve as now drawn; lets go of a curve that is
    // gone, edited or no longer shown. Returns whether anything was caught.
    bool Refresh(const TracedScene& scene);

private:
    void UpdateMarker(const TracedScene& scene);
    void Take(const funct1& f);

    std::optional<std::size_t> caught_;
    std::string caughtName_, caughtText_;
    int caughtOrder_ = 0;
    funct1 caughtCurve_; // as it was caught
    int column_ = 0;
    Sample marker_;
};

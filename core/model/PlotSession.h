// The state the windows share: the view, the plotted functions, the free parameters and the
// calculator's precision. One instance lives for the whole run; windows read and change it,
// the plot core never reaches it (it takes what it needs as arguments).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include <optional>
#include <vector>

#include "core/PlotTypes.h"
#include "core/ViewMath.h"
#include "core/animation/Animation.h"
#include "core/drawing/Legend.h"
#include "core/model/PlotFunction.h"

// The parameters panel's value boxes' texts, A..K.
using ParameterBoxes = std::array<std::string, kParameterCount>;
inline ParameterBoxes ZeroBoxes() {
    ParameterBoxes boxes;
    boxes.fill("0");
    return boxes;
}

struct PlotSession {
    PlotView View; // the only place the scale and the origin live
    std::uint8_t ParameterRowCount = 0;
    std::array<funct1, kMaxFunctions + 1> FunctionList{}; // records 1..FunctionCount
    std::uint8_t FunctionCount = 0;
    ::Parameters Parameters{};
    // The boxes showing the parameters, and the step field's text with its value as read.
    ParameterBoxes Boxes = ZeroBoxes();
    std::string StepText = "1";
    double ParameterStep = 0;
    std::uint8_t Precision = 2; // digits after the point in calculator results, 0..20
    // The interval fields' texts, kept in step with the fields by the main window.
    std::string IntervalFrom = "-5";
    std::string IntervalTo = "5";
    LegendSettings Legend;       // drawn into the picture and every file made of it
    AnimationSettings Animation; // what "Animate..." set, kept in plot files

    std::span<funct1> Functions() { return {FunctionList.data() + 1, FunctionCount}; }
    std::span<const funct1> Functions() const { return {FunctionList.data() + 1, FunctionCount}; }
};

extern PlotSession Session;

// How the next curve is drawn, as the style dialog sets it.
struct CurveStyle {
    std::uint32_t color = 0;
    std::int32_t penWidth = 1;
    bool lines = true;
};

// The plot page's Execute after the checks: the function becomes the last record, with its span
// in the session's view on an image `imageWidth` pixels wide, and every parameter it uses is
// present from now on (until the next clear). Returns the new curve's index in Functions(), or
// nothing when the list is full (the session unchanged).
std::optional<std::size_t> AddFunction(PlotSession& session, std::string text,
                                       const PlotFunctionCheck& check, const CurveStyle& style,
                                       bool onInterval, int imageWidth);

// Whether a derived curve of `order` (1, 2 or kAntiderivative) may be made of `f`: a derivative
// is one order more of a function or a derivative, up to the second; an antiderivative is of a
// function.
bool CanDerive(const funct1& f, int order);

// A derivative of curve `source` (of order 1 or 2; of a derived curve, one order more of its
// source) as the last record, with its source's text and interval and its own style. Nothing
// when the list is full, the index is past it or the order would pass 2.
std::optional<std::size_t> AddDerived(PlotSession& session, std::size_t source, int order,
                                      const CurveStyle& style, int imageWidth);

// An antiderivative of curve `source` (a function) through (anchor, value) as the last record.
std::optional<std::size_t> AddAntiderivative(PlotSession& session, std::size_t source,
                                             long double anchor, long double value,
                                             const CurveStyle& style, int imageWidth);
// A derived curve of `source` of `order`: AddAntiderivative for kAntiderivative (through
// (anchor, value)), else AddDerived.
std::optional<std::size_t> AddDerivedCurve(PlotSession& session, std::size_t source, int order,
                                           long double anchor, long double value,
                                           const CurveStyle& style, int imageWidth);

// The clear command: no functions, every parameter absent at 0 and its box "0".
void ClearFunctions(PlotSession& session);

// One curve at a time (index into Functions()); each returns false for an index past the list.
// A curve removed takes its derived curves with it.
bool RemoveFunction(PlotSession& session, std::size_t index);
// How many curves are derived from curve `index`.
std::size_t DerivedCount(const PlotSession& session, std::size_t index);
bool SetHidden(PlotSession& session, std::size_t index, bool hidden);
bool SetStyle(PlotSession& session, std::size_t index, const CurveStyle& style);
CurveStyle StyleOf(const funct1& f);
// An edited function in place of curve `index`: its text and what it needs, keeping the curve's
// place (and its style when `style` is nothing). Its derived curves follow the new text; a
// derived curve edited becomes a function of its own.
bool ReplaceFunction(PlotSession& session, std::size_t index, std::string text,
                     const PlotFunctionCheck& check, std::optional<CurveStyle> style,
                     int imageWidth);

// The session's legend in `language`, or nothing while it is not shown.
std::optional<ShownLegend> LegendToShow(const PlotSession& session, Language language);

// Frame `frame` of `plan`: each animated letter's box shows its exact value and the plot gets
// the number that text reads as, as if the value had been typed.
void ShowAnimationFrame(PlotSession& session, const AnimationPlan& plan, std::size_t frame);

// How many parameters are present: the parameters panel shows one row for each.
std::uint8_t PresentCount(const Parameters& parameters);

// Lines pinned to curve `index`: one more at the end (false for an index past the list, or a
// curve that has kMaxPinnedLines already), or line `line` of it taken away.
bool PinLine(PlotSession& session, std::size_t index, PinnedLine line);
bool RemoveLine(PlotSession& session, std::size_t index, std::size_t line);

/*
 * Holds the caught curve as an index into the scene's list and the marker as an image column,
 * whose x and value are worked out from the view passed in. Catching or cycling to a curve copies
 * its name, text, order and anchor, so ValueAt needs no list. Follow, Step and Cycle use the index
 * as it stands, so Refresh, which checks it, has to run after the list changes.
 */
#include "plot/TraceState.h"

#include "analysis/AnalysisJob.h"
#include "analysis/Trace.h"

void TraceState::Take(const funct1& f) {
    caughtName_ = CurveName(f);
    caughtText_ = f.FunctionText;
    caughtOrder_ = OrderOf(f);
    caughtCurve_ = f;
}

void TraceState::Catch(std::size_t curve, int column, const TracedScene& scene) {
    caught_ = curve;
    Take(scene.functions[curve]);
    column_ = column;
    UpdateMarker(scene);
}

bool TraceState::LetGo() {
    if (!caught_) return false;
    caught_.reset();
    return true;
}

long double TraceState::X(const PlotView& view) const {
    return ViewPointAt(view, column_, 0).x;
}

Sample TraceState::ValueAt(long double x, const Parameters& parameters) const {
    if (!caught_) return {};
    return ValueOf(caughtText_, parameters, x, caughtOrder_, caughtCurve_.Anchor,
                   caughtCurve_.AnchorValue);
}

bool TraceState::Follow(int column, const TracedScene& scene) {
    // A pointer still in the marker's column changes nothing, so no value is computed.
    if (!caught_ || column == column_) return false;
    column_ = StepColumn(scene.functions[*caught_], scene.imageWidth, column, 0);
    UpdateMarker(scene);
    return true;
}

bool TraceState::Step(int columns, const TracedScene& scene) {
    if (!caught_) return false;
    column_ = StepColumn(scene.functions[*caught_], scene.imageWidth, column_, columns);
    UpdateMarker(scene);
    return true;
}

bool TraceState::Cycle(int direction, const TracedScene& scene) {
    if (!caught_) return false;
    const auto next = NextShownCurve(scene.functions, scene.imageWidth, *caught_, direction);
    if (!next) return LetGo();
    caught_ = next;
    Take(scene.functions[*next]);
    column_ = StepColumn(scene.functions[*next], scene.imageWidth, column_, 0);
    UpdateMarker(scene);
    return true;
}

bool TraceState::Refresh(const TracedScene& scene) {
    if (!caught_) return false;
    // The size is tested first, since the tests after it index the list. The name is compared
    // because the same index may hold another curve once one was removed.
    if (*caught_ >= scene.functions.size() || CurveName(scene.functions[*caught_]) != caughtName_ ||
        !IsShownCurve(scene.functions[*caught_], scene.imageWidth)) {
        LetGo();
        return true;
    }
    UpdateMarker(scene); // the parameters may have moved the curve under it
    return true;
}

void TraceState::UpdateMarker(const TracedScene& scene) {
    marker_ = ValueAt(X(scene.view), scene.parameters);
}

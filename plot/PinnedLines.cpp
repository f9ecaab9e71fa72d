/*
 * Keeps a worked-out copy of the lines pinned in the session and turns it into geometry and text.
 * Pin and Remove leave that copy alone: they edit the session and announce the change, and the
 * subscription made in the constructor leads back to Resolve. The index k is a position in this
 * copy, not in one curve's own list.
 */
#include "plot/PinnedLines.h"

#include "analysis/ProvenDigits.h"
#include "core/model/PlotModel.h"
#include "core/model/PlotSession.h"
#include "image/QtText.h"

PinnedLines::PinnedLines(QObject* parent) : QObject(parent) {
    // Subscribed before the window that draws them, so each redraw has them as now.
    Model.Changed.Subscribe([this](PlotChanges changes) {
        if (changes.Has(PlotChange::Curves | PlotChange::Parameters | PlotChange::Scene)) Resolve();
    });
    // Lines already in the session are there from the start, without waiting for a first
    // announcement.
    Resolve();
}

bool PinnedLines::Pin(std::size_t curve, long double x, LineKind kind) {
    // The range check comes first because the second test indexes with `curve`. A refused pin
    // returns before Remember, so it leaves no undo step.
    if (curve >= Session.FunctionCount ||
        Session.Functions()[curve].Lines.size() >= kMaxPinnedLines)
        return false;
    Model.Remember({});
    PinLine(Session, curve, {x, kind});
    Model.Changed.Announce(PlotChange::Curves);
    return true;
}

void PinnedLines::Remove(std::size_t k) {
    if (k >= resolved_.size()) return;
    Model.Remember({});
    RemoveLine(Session, resolved_[k].curve, resolved_[k].index);
    Model.Changed.Announce(PlotChange::Curves);
}

void PinnedLines::Resolve() {
    resolved_ = analysis::ResolveLines(Session.Functions(), Session.Parameters);
    // Works from resolved_, so it must follow the line above.
    analysis::LineGeometries(Session.Functions(), resolved_, geometry_);
    emit changed();
}

QString PinnedLines::Equation(Language language, std::size_t k) const {
    if (k >= resolved_.size()) return {};
    const analysis::ResolvedLine& r = resolved_[k];
    return QStringOf(analysis::LineEquation(language, r.line, r.pinned.x));
}

QString PinnedLines::ItemText(Language language, std::size_t k) const {
    // The session may have lost curves since the last Resolve, and the name below is read from the
    // live list.
    if (k >= resolved_.size() || resolved_[k].curve >= Session.FunctionCount) return {};
    const analysis::ResolvedLine& r = resolved_[k];
    const LineWord word =
        r.pinned.kind == LineKind::Tangent ? LineWord::TangentTo : LineWord::NormalTo;
    const std::string name =
        FilledText(LineText(language, word),
                   ShortenedText(CurveName(Session.Functions()[r.curve]), kMaxQuotedCharacters),
                   analysis::ProvenDigits(r.pinned.x, r.pinned.x));
    // The reason's fields are tab-separated for a copy; here they read as words.
    return QStringOf(name) + QStringLiteral(": ") +
           Equation(language, k).replace(QLatin1Char('\t'), QLatin1Char(' '));
}

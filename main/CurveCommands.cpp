#include "main/CurveCommands.h"

#include <QDialog>

#include "core/model/PlotModel.h"
#include "core/model/PlotSession.h"
#include "plot/Unit5.h"
#include "plot/Unit6.h"
#include "ui/Placement.h"

void RemoveCurve(std::size_t curve) {
    if (curve >= Session.Functions().size()) return;
    Model.Remember(PlotChange::Curves);
    RemoveFunction(Session, curve);
    Model.Changed.Announce(PlotChange::Curves);
}

void ToggleCurve(std::size_t curve) {
    if (curve >= Session.Functions().size()) return;
    Model.Remember(PlotChange::Curves);
    SetHidden(Session, curve, !Session.Functions()[curve].Hidden);
    Model.Changed.Announce(PlotChange::Curves);
}

void RestyleCurve(std::size_t curve) {
    if (curve >= Session.Functions().size()) return;
    // The dialog shows the curve's style; the next new curve keeps the dialog's own.
    const CurveStyle next = Form5->Style();
    Form5->ShowStyle(StyleOf(Session.Functions()[curve]));
    CentreOnScreenOf(Form5, Form6);
    const bool accepted = Form5->exec() == QDialog::Accepted;
    const CurveStyle chosen = Form5->Style();
    Form5->ShowStyle(next);
    if (!accepted) return;
    Model.Remember(PlotChange::Curves);
    SetStyle(Session, curve, chosen);
    Model.Changed.Announce(PlotChange::Curves);
}

void UndoPlotChange() {
    Model.UndoLast();
}

#include "main/CurveCommands.h"

#include <QDialog>

#include "core/CurveColors.h"
#include "core/model/PlotModel.h"
#include "core/model/PlotSession.h"
#include "main/Unit1.h"
#include "plot/Unit4.h"
#include "plot/Unit5.h"
#include "plot/Unit6.h"
#include "ui/Messages.h"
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

void DeriveCurve(std::size_t curve, int order) {
    if (curve >= Session.Functions().size()) return;
    CurveStyle style = StyleOf(Session.Functions()[curve]);
    style.lines = true;
    // The next of the first fifteen colours (White would not show on the white picture).
    constexpr std::size_t kShown = 15;
    std::size_t k = 0;
    while (k < kShown && kCurveColors[k].value != style.color)
        ++k;
    style.color = kCurveColors[(k + 1 + (order - 1) * 2) % kShown].value;
    if (Session.FunctionCount >= kMaxFunctions)
        return ShowMessage(
            QString::fromUtf8(MessageText(Form1->CurrentLanguage(), Message::ListFull)));
    Model.Remember(PlotChange::Curves);
    AddDerived(Session, curve, order, style, Form4->ImageWidth());
    Model.Changed.Announce(PlotChange::Curves);
}

void UndoPlotChange() {
    Model.UndoLast();
}

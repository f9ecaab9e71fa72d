/*
 * Changes one curve of the shared Session, or takes the last change back. A command ignores an
 * index past the end, has Form1 remember the state before it touches the Session, then redraws the
 * plot and refills the list. That order matters: a snapshot taken after the change would have
 * nothing to undo.
 */
#include "main/CurveCommands.h"

#include <QDialog>

#include "core/PlotSession.h"
#include "main/Unit1.h"
#include "plot/Unit4.h"
#include "plot/Unit5.h"
#include "plot/Unit6.h"
#include "plot/Unit8.h"
#include "ui/Placement.h"

namespace {

void Show() {
    Form4->RedrawAll();
    Form6->ListFunctions();
}

} // namespace

void RemoveCurve(std::size_t curve) {
    if (curve >= Session.Functions().size()) return;
    Form1->RememberForUndo();
    RemoveFunction(Session, curve);
    Show();
}

void ToggleCurve(std::size_t curve) {
    if (curve >= Session.Functions().size()) return;
    Form1->RememberForUndo();
    SetHidden(Session, curve, !Session.Functions()[curve].Hidden);
    Show();
}

void RestyleCurve(std::size_t curve) {
    if (curve >= Session.Functions().size()) return;
    // The dialog shows the curve's style; the next new curve keeps the dialog's own.
    const CurveStyle next = Form5->Style();
    Form5->ShowStyle(StyleOf(Session.Functions()[curve]));
    CentreOnScreenOf(Form5, Form6);
    const bool accepted = Form5->exec() == QDialog::Accepted;
    const CurveStyle chosen = Form5->Style();
    // Runs before the test of the result, so a cancelled dialog gets its own style back too. A
    // cancel also leaves no undo step.
    Form5->ShowStyle(next);
    if (!accepted) return;
    Form1->RememberForUndo();
    SetStyle(Session, curve, chosen);
    Show();
}

void UndoPlotChange() {
    const auto snapshot = Form1->PlotUndo.Pop();
    if (!snapshot) return;
    Restore(Session, *snapshot);
    Form8->ShowSaved(Session.Parameters, snapshot->boxes, Form8->StepText());
    Show();
}

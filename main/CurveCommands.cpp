/*
 * Changes Session's list of functions one entry at a time. The commands that change it refuse an
 * index past the end, let Model remember the curves, alter Session and then announce the change,
 * in that order, because an undo can only return to what was remembered beforehand. RestyleCurve
 * and DeriveCurve ask their questions before Remember, so a cancelled dialog leaves no undo step
 * behind. None of them paints: the windows follow through the announcement.
 */
#include "main/CurveCommands.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <optional>
#include <utility>

#include "core/CurveColors.h"
#include "core/model/ParameterStep.h"
#include "core/model/PlotModel.h"
#include "core/model/PlotSession.h"
#include "image/QtText.h"
#include "main/Unit1.h"
#include "plot/Unit4.h"
#include "plot/Unit5.h"
#include "plot/Unit6.h"
#include "ui/Messages.h"
#include "ui/Placement.h"
#include "ui/TextField.h"

void RemoveCurve(std::size_t curve) {
    if (curve >= Session.Functions().size()) return;
    Model.Remember(PlotChange::Curves);
    RemoveFunction(Session, curve);
    Model.Changed.Announce(PlotChange::Curves);
}

void ToggleCurve(std::size_t curve) {
    if (curve >= Session.Functions().size()) return;
    Model.Remember(PlotChange::Curves);
    // The new state is the opposite of the one stored in the list, so a second call shows the
    // curve again.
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
    // Read before the next line, which overwrites what the shared dialog holds.
    const CurveStyle chosen = Form5->Style();
    // Put back before the result is tested, so a cancelled dialog restores the style for new
    // curves too.
    Form5->ShowStyle(next);
    if (!accepted) return;
    Model.Remember(PlotChange::Curves);
    SetStyle(Session, curve, chosen);
    Model.Changed.Announce(PlotChange::Curves);
}

namespace {

// The point an antiderivative passes through, asked for: X = a and its value c, each read as
// "Set value..." reads a number (0 and 0 at first); nothing when the dialog is cancelled.
std::optional<std::pair<long double, long double>> AskPoint(QWidget* over) {
    const Language language = Form1->CurrentLanguage();
    QDialog dialog(over);
    dialog.setWindowTitle(QStringOf(WindowText(language, WindowWord::AntiderivativeTitle)));
    auto* form = new QFormLayout(&dialog);
    auto* anchor = new QLineEdit(QStringLiteral("0"), &dialog);
    auto* value = new QLineEdit(QStringLiteral("0"), &dialog);
    anchor->setObjectName(QStringLiteral("EditAnchor"));
    value->setObjectName(QStringLiteral("EditValue"));
    for (QLineEdit* edit : {anchor, value})
        MakeFreeTextField(edit);
    form->addRow(QStringOf(WindowText(language, WindowWord::AntiderivativeAnchor)), anchor);
    form->addRow(QStringOf(WindowText(language, WindowWord::AntiderivativeValue)), value);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.adjustSize();
    CentreOnScreenOf(&dialog, over);
    // The same dialog object runs again after a refusal, so what was typed is still there. The
    // loop ends when both numbers are read or the dialog is cancelled.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        const ParameterValue a = ReadParameterValue(anchor->text().toStdString());
        const ParameterValue c = ReadParameterValue(value->text().toStdString());
        // When both texts are bad, the anchor is reported first and the value's problem comes up
        // on the next round.
        const ParameterValue& refused = !a.value ? a : c;
        if (a.value && c.value) return std::pair{*a.value, *c.value};
        ShowMessage(QStringOf(MessageText(language, ProblemMessage(refused.problem))));
        (!a.value ? anchor : value)->selectAll();
        (!a.value ? anchor : value)->setFocus();
    }
}

} // namespace

void DeriveCurve(std::size_t curve, int order) {
    if (curve >= Session.Functions().size()) return;
    CurveStyle style = StyleOf(Session.Functions()[curve]);
    style.lines = true;
    // The next of the first fifteen colours (White would not show on the white picture).
    constexpr std::size_t kShown = 15;
    // Ends at 15 when the curve's colour is not among the first fifteen; the sum below still wraps
    // into range.
    std::size_t k = 0;
    while (k < kShown && kCurveColors[k].value != style.color)
        ++k;
    // Order 1 moves one colour on, order 2 three and an antiderivative five, so curves derived
    // from one source differ. From k = 13, order 2 gives (13 + 1 + 2) % 15 = 1.
    style.color =
        kCurveColors[(k + 1 + std::size_t(order == kAntiderivative ? 4 : (order - 1) * 2)) % kShown]
            .value;
    // Tested before AskPoint, so nobody is asked for a point that a full list could not use.
    if (Session.FunctionCount >= kMaxFunctions)
        return ShowMessage(QStringOf(MessageText(Form1->CurrentLanguage(), Message::ListFull)));
    // Stays 0, 0 for a derivative, for which no point is asked.
    std::pair<long double, long double> point{0, 0};
    if (order == kAntiderivative) {
        const auto asked = AskPoint(Form4);
        if (!asked) return;
        point = *asked;
    }
    Model.Remember(PlotChange::Curves);
    AddDerivedCurve(Session, curve, order, point.first, point.second, style, Form4->ImageWidth());
    Model.Changed.Announce(PlotChange::Curves);
}

void UndoPlotChange() {
    Model.UndoLast();
}

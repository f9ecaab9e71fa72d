#include "main/Windows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <algorithm>
#include <vector>

#include "core/model/PlotSession.h"
#include "dialogs/AnimateDialog.h"
#include "dialogs/Unit3.h"
#include "dialogs/Unit7.h"
#include "main/CurveCommands.h"
#include "main/PlotFileCommands.h"
#include "main/Unit1.h"
#include "plot/AnimationPanel.h"
#include "plot/QuestionOverlay.h"
#include "plot/ResultsPanel.h"
#include "plot/TableWindow.h"
#include "plot/Unit4.h"
#include "plot/Unit5.h"
#include "plot/Unit6.h"
#include "plot/Unit8.h"
#include "ui/FocusMark.h"

void CycleToolWindows() {
    std::vector<QWidget*> open;
    for (QWidget* w :
         std::initializer_list<QWidget*>{Form4, Form6, Form8, ResultsWindow, ValueTableWindow})
        if (w->isVisible()) open.push_back(w);
    if (open.empty()) return;
    QWidget* active = QApplication::activeWindow();
    const auto at = std::find(open.begin(), open.end(), active);
    QWidget* next = at == open.end() || at + 1 == open.end() ? open.front() : *(at + 1);
    next->raise();
    next->activateWindow();
    // A screen reader announces the control that gets the keys: the one the window had last,
    // else its first in the Tab order; only the plot window takes them itself.
    QWidget* control = next->focusWidget();
    if (!control || control == next) {
        control = next;
        for (QWidget* w = next->nextInFocusChain(); w && w != next; w = w->nextInFocusChain())
            if (w->window() == next && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
                w->isVisibleTo(next)) {
                control = w;
                break;
            }
    }
    control->setFocus(Qt::TabFocusReason);
}
TableWindow* ValueTableWindow = nullptr;
ResultsPanel* ResultsWindow = nullptr;

void CreateWindows() {
    // Each window's creation handler runs as it is created: the main window's touches no other.
    new FocusMark(qApp); // around whichever control has the keys, in every window
    Form1 = new TForm1;
    Form3 = new TForm3(Form1);
    Form4 = new TForm4;
    Form5 = new TForm5(Form1);
    Form6 = new TForm6(Form4);
    Form7 = new TForm7(Form1);
    Form8 = new TForm8(Form6);
    ValueTableWindow = new TableWindow(Form4);
    ResultsWindow = new ResultsPanel(Form4->Overlay(), Form4->Lines(), Form4);
    // The tool windows kept over the plot: no label goes under them.
    for (QWidget* over : std::initializer_list<QWidget*>{ResultsWindow, Form6, Form8})
        Form4->Overlay()->KeepClearOf(over);
    QObject::connect(Form4, &TForm4::readOutChanged, Form6, &TForm6::SetStatusText);
    QObject::connect(Form4, &TForm4::escapePressed, Form6, &QWidget::close);
    QObject::connect(Form6, &TForm6::editRequested, Form1, &TForm1::BeginEdit);
    QObject::connect(Form6, &TForm6::removeRequested, Form1, &RemoveCurve);
    QObject::connect(Form6, &TForm6::hideRequested, Form1, &ToggleCurve);
    QObject::connect(Form6, &TForm6::restyleRequested, Form1, &RestyleCurve);
    QObject::connect(Form6, &TForm6::undoRequested, Form1, &UndoPlotChange);
    QObject::connect(Form4, &TForm4::undoRequested, Form1, &UndoPlotChange);
    QObject::connect(Form6, &TForm6::tableRequested, ValueTableWindow, &TableWindow::ShowFor);
    QObject::connect(Form6, &TForm6::deriveRequested, Form1, &DeriveCurve);
    QObject::connect(Form4, &TForm4::deriveRequested, Form1, &DeriveCurve);
    QObject::connect(Form4, &TForm4::savePlotRequested, Form1, &SavePlotAs);
    QObject::connect(Form4, &TForm4::openPlotRequested, Form1, &OpenPlotFrom);
    // The play's keys on the plot too, while it has the keys: the navigator, a tool window of
    // it, keeps Space for its buttons.
    Form8->Animation->AddKeys(Form4, Qt::WidgetWithChildrenShortcut);
    // The animation's settings dialog sits beside the panel's layer; frames are exported at
    // the plot window's picture size.
    Form8->Animation->PictureSize = [] {
        return Form4->Picture().deviceIndependentSize().toSize();
    };
    QObject::connect(Form8->Animation, &AnimationPanel::settingsRequested, Form8, [] {
        AnimateDialog dialog(Form8->Animation->DialogParent(), Session.Animation,
                             Session.Parameters, Form1->CurrentLanguage());
        if (dialog.exec() == QDialog::Accepted) Form8->Animation->SetSettings(dialog.Settings());
    });
    // F9 opens the parameters panel and F6 moves between the plot window, the navigator and
    // the panel, wherever the focus is while they are open.
    auto anywhere = [](QKeySequence keys, auto command) {
        auto* shortcut = new QShortcut(keys, Form1);
        shortcut->setContext(Qt::ApplicationShortcut);
        QObject::connect(shortcut, &QShortcut::activated, Form1, command);
    };
    anywhere(QKeySequence(Qt::Key_F9), [] {
        if (!Form6->isVisible()) return;
        Form6->SpeedButton7Click();
        Form8->activateWindow();
        Form8->FocusFirstSlider();
    });
    anywhere(QKeySequence(Qt::Key_F6), [] { CycleToolWindows(); });
    // The same keys on the main window's plot page.
    auto plotPageKey = [](QKeySequence keys, void (*command)()) {
        auto* shortcut = new QShortcut(keys, Form1);
        QObject::connect(shortcut, &QShortcut::activated, Form1, [command] {
            if (Form1->PageControl1->currentIndex() == 1) command();
        });
    };
    plotPageKey(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &SavePlotAs);
    plotPageKey(QKeySequence(Qt::CTRL | Qt::Key_O), &OpenPlotFrom);
    QObject::connect(Form6, &TForm6::closed, Form1, [] {
        ResultsWindow->hide();
        ValueTableWindow->hide(); // its curves are the plot's: it goes with it
        Form1->show();
        Form1->raise();
        Form1->activateWindow();
    });
}

// Subtracts the window's own centre from the screen's: a 1920 by 1080 area starting at 0, 0 gives
// 959 - 217 = 742 and 539 - 156 = 383 for the top left corner.
void ShowMainWindow() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Form1->move(screen.center() - Form1->rect().center());
    Form1->show();
}

void ShowPlotWindows() {
    Form4->show();
    Form6->show();
    Form4->raise();
    Form6->raise(); // over the plot, as it stays
    Form4->activateWindow();
}

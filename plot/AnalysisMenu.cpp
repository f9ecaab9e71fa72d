// The plot window's questions: its context menu's analysis items, their keys and the keys of
// the trace. Apart from Unit4.cpp so that the window's drawing and its questions change apart.
#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include "analysis/AnalysisJob.h"
#include "analysis/Trace.h"
#include "core/PlotSession.h"
#include "plot/AnalysisOverlay.h"
#include "plot/Unit4.h"

// Adding the items to the window as well as to the menu lets their shortcuts work while the menu
// is closed. The submenu for intersections starts empty and is filled by PrepareMenu.
void TForm4::BuildAnalysisMenu() {
    PopupMenu1->addSeparator();
    auto item = [this](const char* name, Qt::Key key, Question question) {
        QAction* a = PopupMenu1->addAction(QString());
        a->setObjectName(QLatin1String(name));
        a->setShortcut(QKeySequence(key));
        a->setShortcutVisibleInContextMenu(true);
        addAction(a);
        connect(a, &QAction::triggered, this, [this, question] { AskAbout(int(question)); });
        return a;
    };
    N6 = item("N6", Qt::Key_R, Question::Roots);
    N7 = item("N7", Qt::Key_M, Question::Extrema);
    PopupMenu2 = PopupMenu1->addMenu(QString());
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PopupMenu2->menuAction()->setObjectName(QStringLiteral("N8"));
    N9 = item("N9", Qt::Key_A, Question::Area);
    // Items disabled for a menu opened away from any curve work again by their keys.
    connect(PopupMenu1, &QMenu::aboutToHide, this, [this] {
        // The menu hides before the chosen item's triggered signal arrives. The zero timer puts
        // the reset off until the event loop runs again, so that AskAbout still finds menuTarget_.
        QTimer::singleShot(0, this, [this] {
            menuTarget_.reset();
            for (QAction* a : {N6, N7, PopupMenu2->menuAction(), N9})
                a->setEnabled(true);
        });
    });
}

// The caught curve wins, then the one the menu was opened on, then the one near the pointer. The
// menu's curve comes before the pointer because by the time an item is picked the pointer lies on
// the item.
std::optional<std::size_t> TForm4::AnalysisTarget() {
    if (Analysis->Caught()) return Analysis->Caught();
    if (menuTarget_) return menuTarget_;
    return Analysis->CurveNear(Image1->mapFromGlobal(QCursor::pos()));
}

// Sets the target and rebuilds the submenu from the current functions, so it has to run before
// either menu is shown.
void TForm4::PrepareMenu(QPoint pixel) {
    menuTarget_ = Analysis->Caught() ? Analysis->Caught() : Analysis->CurveNear(pixel);
    PopupMenu2->clear();
    const std::span<funct1> functions = Session.Functions();
    if (menuTarget_) {
        for (std::size_t i = 0; i < functions.size(); ++i) {
            if (i == *menuTarget_ || !IsShownCurve(functions[i], ImageWidth())) continue;
            const QString text = QString::fromStdString(functions[i].FunctionText);
            QAction* other =
                PopupMenu2->addAction(fontMetrics().elidedText(text, Qt::ElideRight, 300));
            // The entry keeps the other curve's index, while the first curve is looked up again
            // when the entry is picked.
            connect(other, &QAction::triggered, this, [this, i] {
                if (const auto curve = AnalysisTarget())
                    Analysis->Ask(Question::Intersections, *curve, i);
            });
        }
    }
    for (QAction* a : {N6, N7, N9})
        a->setEnabled(menuTarget_.has_value());
    // Without a target the submenu was cleared and not refilled, so this disables it then too, as
    // well as when no other curve is shown.
    PopupMenu2->menuAction()->setEnabled(!PopupMenu2->isEmpty());
}

void TForm4::AskAbout(int question) {
    if (const auto curve = AnalysisTarget()) Analysis->Ask(Question(question), *curve);
}

void TForm4::ClickAt(QPoint pixel) {
    if (!Analysis->CatchAt(pixel)) Analysis->LetGo();
}

// True means the key was used; false leaves it to the caller. The letter keys work with no curve
// caught, while the arrows and Escape need one.
bool TForm4::AnalysisKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_I && event->modifiers() == Qt::NoModifier) {
        // The other curves to intersect with, at the pointer.
        PrepareMenu(Image1->mapFromGlobal(QCursor::pos()));
        if (!PopupMenu2->isEmpty()) PopupMenu2->popup(QCursor::pos());
        return true;
    }
    // The menu's keys, also where the window's shortcuts do not reach.
    if (event->modifiers() == Qt::NoModifier) {
        const struct {
            int key;
            Question question;
        } asks[] = {{Qt::Key_R, Question::Roots},
                    {Qt::Key_M, Question::Extrema},
                    {Qt::Key_A, Question::Area}};
        for (auto [key, question] : asks)
            if (event->key() == key) {
                AskAbout(int(question));
                return true;
            }
    }
    if (!Analysis->Caught()) return false;
    // With Shift held, Right moves the marker 10 pixel columns instead of 1.
    const int columns = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (event->key()) {
    case Qt::Key_Left:
        Analysis->Step(-columns);
        return true;
    case Qt::Key_Right:
        Analysis->Step(columns);
        return true;
    case Qt::Key_Up:
        Analysis->CycleCurve(-1);
        return true;
    case Qt::Key_Down:
        Analysis->CycleCurve(1);
        return true;
    case Qt::Key_Escape:
        Analysis->LetGo();
        return true;
    default:
        return false;
    }
}

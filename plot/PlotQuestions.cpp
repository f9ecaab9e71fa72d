#include "plot/PlotQuestions.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include "analysis/Trace.h"
#include "core/model/PlotSession.h"
#include "plot/QuestionOverlay.h"

namespace {

// One table for the menu's shortcuts and for the keys where those do not reach.
struct AskedByKey {
    const char* name;
    Qt::Key key;
    Question question;
};
constexpr AskedByKey kAsks[] = {
    {"N6", Qt::Key_R, Question::Roots},
    {"N7", Qt::Key_M, Question::Extrema},
    {"N9", Qt::Key_A, Question::Area},
};

} // namespace

PlotQuestions::PlotQuestions(QWidget* window, QWidget* image, QMenu* menu, QuestionOverlay* overlay)
    : QObject(window), window_(window), image_(image), overlay_(overlay) {
    menu->addSeparator();
    QAction* asks[3] = {};
    for (std::size_t k = 0; k < std::size(kAsks); ++k) {
        if (kAsks[k].question == Question::Area) {
            items_.intersections = menu->addMenu(QString());
            items_.intersections->setObjectName(QStringLiteral("PopupMenu2"));
            items_.intersections->menuAction()->setObjectName(QStringLiteral("N8"));
        }
        QAction* a = menu->addAction(QString());
        a->setObjectName(QLatin1String(kAsks[k].name));
        a->setShortcut(QKeySequence(kAsks[k].key));
        a->setShortcutVisibleInContextMenu(true);
        window->addAction(a); // the shortcut works without the menu
        const Question question = kAsks[k].question;
        connect(a, &QAction::triggered, this, [this, question] { AskAbout(question); });
        asks[k] = a;
    }
    items_.roots = asks[0];
    items_.extrema = asks[1];
    items_.area = asks[2];
    menu->addSeparator();
    auto derive = [&](const char* name, int order) {
        QAction* a = menu->addAction(QString());
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, order] {
            if (const auto curve = Target()) emit deriveRequested(*curve, order);
        });
        return a;
    };
    items_.derivative = derive("N15", 1);
    items_.second = derive("N16", 2);
    items_.integral = derive("N17", kAntiderivative);
    // Items disabled for a menu opened away from any curve work again by their keys, and the
    // curve a menu was opened for (the intersections' too, which I opens alone) is forgotten
    // once its item has run.
    auto closed = [this] {
        QTimer::singleShot(0, this, [this] {
            menuTarget_.reset();
            for (QAction* a : {items_.roots, items_.extrema, items_.intersections->menuAction(),
                               items_.area, items_.derivative, items_.second, items_.integral})
                a->setEnabled(true);
        });
    };
    connect(menu, &QMenu::aboutToHide, this, closed);
    connect(items_.intersections, &QMenu::aboutToHide, this, closed);
}

std::optional<std::size_t> PlotQuestions::Target() {
    if (overlay_->Caught()) return overlay_->Caught();
    if (menuTarget_) return menuTarget_;
    if (const auto near = overlay_->CurveNear(image_->mapFromGlobal(QCursor::pos()))) return near;
    // Nothing under the pointer, as for keys alone: the first shown curve, caught, so the
    // results panel says which curve is asked about.
    if (overlay_->CatchFirstShown()) return overlay_->Caught();
    return std::nullopt;
}

void PlotQuestions::PrepareMenu(QPoint pixel) {
    menuTarget_ = overlay_->Caught() ? overlay_->Caught() : overlay_->CurveNear(pixel);
    QMenu* others = items_.intersections;
    others->clear();
    const std::span<funct1> functions = Session.Functions();
    if (menuTarget_) {
        for (std::size_t i = 0; i < functions.size(); ++i) {
            if (i == *menuTarget_ || !IsShownCurve(functions[i], image_->width())) continue;
            const QString text = QString::fromStdString(CurveName(functions[i]));
            QAction* other =
                others->addAction(window_->fontMetrics().elidedText(text, Qt::ElideRight, 300));
            connect(other, &QAction::triggered, this, [this, i] {
                if (const auto curve = Target()) overlay_->Ask(Question::Intersections, *curve, i);
            });
        }
    }
    for (QAction* a : {items_.roots, items_.extrema, items_.area})
        a->setEnabled(menuTarget_.has_value());
    const funct1* f = menuTarget_ ? &functions[*menuTarget_] : nullptr;
    items_.derivative->setEnabled(f != nullptr && CanDerive(*f, 1));
    items_.second->setEnabled(f != nullptr && CanDerive(*f, 2));
    items_.integral->setEnabled(f != nullptr && CanDerive(*f, kAntiderivative));
    others->menuAction()->setEnabled(!others->isEmpty());
}

void PlotQuestions::AskAbout(Question question) {
    if (const auto curve = Target()) overlay_->Ask(question, *curve);
}

void PlotQuestions::ClickAt(QPoint pixel) {
    if (!overlay_->CatchAt(pixel)) overlay_->LetGo();
}

bool PlotQuestions::Key(QKeyEvent* event) {
    // Tab catches a curve without the mouse, and then goes on to the next one (Shift+Tab to
    // the one before).
    const bool tab = event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier;
    if (tab || event->key() == Qt::Key_Backtab) {
        if (overlay_->Caught())
            overlay_->CycleCurve(tab ? 1 : -1);
        else
            overlay_->CatchFirstShown();
        return true;
    }
    if (event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_I) {
            // The other curves to intersect with: beside the caught curve's marker, else at the
            // curve under the pointer; with neither, as for keys alone, the first shown curve
            // is caught.
            QPoint at = image_->mapFromGlobal(QCursor::pos());
            if (!overlay_->Caught() && !overlay_->CurveNear(at)) overlay_->CatchFirstShown();
            if (overlay_->Caught()) at = overlay_->MarkerPixel();
            PrepareMenu(at);
            if (!items_.intersections->isEmpty())
                items_.intersections->popup(image_->mapToGlobal(at));
            return true;
        }
        for (const AskedByKey& ask : kAsks)
            if (event->key() == ask.key) {
                AskAbout(ask.question);
                return true;
            }
    }
    if (!overlay_->Caught()) return false;
    const int columns = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (event->key()) {
    case Qt::Key_Left:
        overlay_->Step(-columns);
        return true;
    case Qt::Key_Right:
        overlay_->Step(columns);
        return true;
    case Qt::Key_Up:
        overlay_->CycleCurve(-1);
        return true;
    case Qt::Key_Down:
        overlay_->CycleCurve(1);
        return true;
    case Qt::Key_Escape:
        overlay_->LetGo();
        return true;
    default:
        return false;
    }
}

#include "ui/FocusMark.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>

namespace {

constexpr int kOutside = 3; // pixels between the control's edge and the mark's outer edge
constexpr int kPen = 2;

class MarkWidget : public QWidget {
public:
    explicit MarkWidget(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("FocusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), kPen, Qt::SolidLine,
                      Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        const qreal half = kPen / 2.0;
        p.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
    }
};

// The control a user sees as focused: a field inside a spin field or a list's edit line lends
// its focus to the whole control.
QWidget* Shown(QWidget* w) {
    for (;;) {
        QWidget* parent = w && !w->isWindow() ? w->parentWidget() : nullptr;
        auto* list = qobject_cast<QComboBox*>(parent);
        if (!parent || (parent->focusProxy() != w && !(list && list->lineEdit() == w))) return w;
        w = parent;
    }
}

} // namespace

FocusMark::FocusMark(QObject* parent) : QObject(parent) {
    // A dialog's native window (asked for to learn its frame before it is centred) would make
    // its parent's children native windows too, and a mark made there after it: opaque over
    // the control on X11, and activated whenever shown where the platform activates every
    // window it shows (offscreen), taking the keys from the window that had them.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { FocusMoved(now); });
}

void FocusMark::FocusMoved(QWidget* now) {
    if (target_) target_->removeEventFilter(this);
    target_ = Shown(now);
    // A window with the keys itself, and a menu or a list's popup, which mark their own row.
    if (target_ && (target_->isWindow() || target_->window()->windowType() == Qt::Popup))
        target_ = nullptr;
    if (!target_) {
        if (mark_) mark_->hide();
        return;
    }
    target_->installEventFilter(this);
    Place();
}

void FocusMark::Place() {
    QWidget* parent = target_->parentWidget();
    // A new mark in each parent rather than one moved between windows; one that went with its
    // window (a message box) is made again.
    if (!mark_ || mark_->parentWidget() != parent) {
        delete mark_;
        mark_ = new MarkWidget(parent);
    }
    // Outside the control where the parent has room, else along its edge.
    mark_->setGeometry(target_->geometry().adjusted(-kOutside, -kOutside, kOutside, kOutside) &
                       parent->rect());
    mark_->setVisible(target_->isVisible() && target_->window()->isActiveWindow());
    mark_->raise();
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event) {
    if (watched == target_ && target_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            Place();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

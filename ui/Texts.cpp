#include "ui/Texts.h"
#include "image/QtText.h"

#include <QComboBox>
#include <QLineEdit>

#include "ui/SpinEdit.h"

#include "ui/CaptionFit.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// A page of a tab widget shows its caption on the tab.
bool SetTabCaption(QWidget* page, const QString& text) {
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (!tabs) return false;
    tabs->setTabText(tabs->indexOf(page), text);
    return true;
}

void SetCaption(QObject* o, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(o)) { // a menu item
        action->setText(text);
        return;
    }
    auto* w = static_cast<QWidget*>(o);
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else
        SetTabCaption(w, text);
    // Screen readers announce the caption without the accelerator mark.
    w->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    FitCaption(w);
}

} // namespace

void SetAccessibleName(QWidget* w, const QString& name) {
    w->setAccessibleName(name);
    // The field inside a number box or an editable list is what takes the focus.
    if (auto* spin = qobject_cast<SpinEdit*>(w)) spin->lineEdit()->setAccessibleName(name);
    if (auto* list = qobject_cast<QComboBox*>(w); list && list->lineEdit())
        list->lineEdit()->setAccessibleName(name);
}

QStringList ApplyTexts(QWidget* window, std::optional<Language> language) {
    QStringList missing;
    const QString name = window->objectName();
    for (const InterfaceText& t : InterfaceTexts()) {
        if (QStringOf(t.window) != name) continue;
        const QString text = QStringOf(language ? t.In(*language) : t.startup);
        QObject* o = t.control.empty() ? window : window->findChild<QObject*>(QStringOf(t.control));
        auto* w = qobject_cast<QWidget*>(o);
        if (!o || (!w && !qobject_cast<QAction*>(o))) {
            missing << QStringOf(t.control);
            continue;
        }
        switch (t.kind) {
        case TextKind::Title:
            if (w) w->setWindowTitle(text);
            break;
        case TextKind::Caption:
            SetCaption(o, text);
            break;
        case TextKind::Tooltip:
            if (w) {
                w->setToolTip(text);
                w->setAccessibleDescription(text);
                // A key that shows only a picture is announced by what its tooltip says.
                if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->text().isEmpty())
                    b->setAccessibleName(text);
            }
            break;
        case TextKind::Name:
            if (w) SetAccessibleName(w, text);
            break;
        }
    }
    return missing;
}

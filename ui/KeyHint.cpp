/*
 * Answers four plain letter keys with a tooltip and tells the caller whether it did, leaving the
 * event itself as it was.
 */
#include "ui/KeyHint.h"

#include <QKeyEvent>
#include <QToolTip>
#include <QWidget>

#include "image/QtText.h"

bool HintPlotKeys(const QKeyEvent* event, QWidget* at, Language language) {
    // Shift counts as a modifier here, so Shift+R gets no tip.
    if (event->modifiers() != Qt::NoModifier) return false;
    switch (event->key()) {
    case Qt::Key_R:
    case Qt::Key_M:
    case Qt::Key_I:
    case Qt::Key_A:
        break;
    default:
        return false;
    }
    const QString text = QStringOf(WindowText(language, WindowWord::PlotKeysElsewhere));
    QToolTip::showText(at->mapToGlobal(QPoint(0, at->height())), text, at);
    return true;
}

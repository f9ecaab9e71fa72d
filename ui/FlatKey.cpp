/*
 * A borderless tool button that reports a narrower size hint when it shows text alone.
 */
#include "ui/FlatKey.h"

#include <algorithm>

FlatKey::FlatKey(const QString& caption, QWidget* parent) : QToolButton(parent) {
    setText(caption);
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
}

QSize FlatKey::sizeHint() const {
    const QSize framed = QToolButton::sizeHint();
    if (!icon().isNull() || text().isEmpty()) return framed;
    // The framed width stays the upper limit, so the hint never grows.
    return {std::min(framed.width(), fontMetrics().horizontalAdvance(text()) + 4), framed.height()};
}

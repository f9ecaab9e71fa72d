// A flat key that never takes the keyboard focus, so clicking it leaves the focused field, its
// caret and its selection as they were.
#pragma once

#include <QToolButton>

class FlatKey : public QToolButton {
    Q_OBJECT
public:
    FlatKey(const QString& caption, QWidget* parent);

    // A flat key has no frame: its caption needs its own width and a little air, not the
    // room a framed button's style asks for.
    QSize sizeHint() const override;
};

// A clear mark around the control that has the keyboard focus: a two-pixel frame in the
// palette's highlight colour just outside the control (inside it where the control meets its
// parent's edge), drawn over the style's own focus look, which is faint in some controls and
// missing on sliders. It follows the focus through every window; a window that has the focus
// itself (the plot window) gets none, its being active is the mark.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class FocusMark : public QObject {
    Q_OBJECT
public:
    explicit FocusMark(QObject* parent = nullptr);
    // The widget the mark is drawn around, or null when none is shown.
    QWidget* Marked() const { return target_; }
    // The mark itself, for tests and pictures.
    QWidget* Mark() const { return mark_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FocusMoved(QWidget* now);
    void Place();

    QPointer<QWidget> target_;
    QPointer<QWidget> mark_;
};

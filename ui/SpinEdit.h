// A whole-number field with up and down arrows. Unlike a spin box it takes any text made of
// digits, signs and points, and reads it when asked: not a whole number gives 0, and the value is
// brought into the bounds.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class SpinEdit : public QWidget {
    Q_OBJECT
public:
    SpinEdit(int minimum, int maximum, QWidget* parent);

    int value() const;
    void setValue(int value);
    QLineEdit* lineEdit() const { return edit_; }
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Step(int delta);

    int minimum_;
    int maximum_;
    QLineEdit* edit_;
    QToolButton* up_;
    QToolButton* down_;
};

// The plot style dialog: colour, width and drawing mode of the next curve.
#pragma once

#include <QDialog>

#include "core/Canvas.h"
#include "core/CurveColors.h"
#include "core/model/PlotSession.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class SpinEdit;

class TForm5 : public QDialog {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);

    QFrame* Bevel1;
    QLabel* Label1;
    QComboBox* ColorBox1;
    QLabel* Label3;
    QRadioButton* RadioButton1; // lines
    QRadioButton* RadioButton2; // points
    QLabel* Label2;
    SpinEdit* SpinEdit1; // pen width, 1..7
    QPushButton* BitBtn1;

    ColorValue SelectedColor() const;
    // Colour, width and lines or points of the next curve.
    CurveStyle Style() const;
    // Shows `style` in the controls (a curve's, to change it).
    void ShowStyle(const CurveStyle& style);
};

extern TForm5* Form5;

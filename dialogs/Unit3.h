// The precision dialog: how many digits after the point calculator results show.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class SpinEdit;

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QFrame* Bevel1;
    QLabel* Label1;
    SpinEdit* SpinEdit1;
    QPushButton* BitBtn1; // accept (Enter)
    QPushButton* BitBtn2; // close without storing (Escape)

    void BitBtn1Click();
    // An opened plot file's precision, shown as if chosen here.
    void ShowPrecision(int digits);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
};

extern TForm3* Form3;

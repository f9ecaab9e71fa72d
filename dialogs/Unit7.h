// The about box: a borderless painted window with the team and the support address.
#pragma once

#include <QDialog>
#include <QImage>

class QFrame;
class QLabel;
class QPushButton;

class TForm7 : public QDialog {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);

    QLabel* Label1; // heading
    QLabel* Label2; // roles and their holders
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8; // support heading
    QLabel* Label9; // the mail link
    QFrame* Bevel1;
    QFrame* Bevel2;
    QFrame* Bevel3;
    QFrame* Bevel4;
    QPushButton* BitBtn1;

    void Label9Click();
    void Label9MouseMove();
    void FormMouseMove();

    // The background: rows from blue to yellow and back, each drawn as a line rising one
    // pixel across the width, so a row's right half takes the next row's colour.
    static QImage PaintGradient(int width, int height, qreal ratio = 1);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QImage background_;
};

extern TForm7* Form7;

#include "plot/Unit4.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "core/PlotDriver.h"
#include "core/PlotSession.h"
#include "engine/NumberText.h"

TForm4* Form4 = nullptr;

PlotImage::PlotImage(QImage& image, QWidget* parent) : QWidget(parent), image_(image) {
    setObjectName(QStringLiteral("Image1"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlotImage::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, image_);
}

void PlotImage::mouseMoveEvent(QMouseEvent*) {
    emit pointerMoved();
}

TForm4::TForm4(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      image_(QGuiApplication::primaryScreen()->geometry().size(), QImage::Format_RGB32),
      canvas_(image_) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Графік функції"));
    image_.fill(Qt::white);
    Image1 = new PlotImage(image_, this);
    BitBtn1 = new QPushButton(QStringLiteral("BitBtn1"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(0, 0, 0, 0);
    BitBtn1->setFocusPolicy(Qt::NoFocus);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm4::BitBtn1Click);
    connect(Image1, &PlotImage::pointerMoved, this, &TForm4::Image1MouseMove);
    FormCreate();
}

void TForm4::FormCreate() {
    // The whole screen, from its top-left corner; the origin starts at its centre.
    setGeometry(QGuiApplication::primaryScreen()->geometry());
    Image1->setGeometry(rect());
    OriginX = width() / 2;
    OriginY = height() / 2;
}

void TForm4::resizeEvent(QResizeEvent*) {
    Image1->setGeometry(rect());
}

void TForm4::BitBtn1Click() {
    canvas_.FillRect(0, 0, width(), height());
    Present();
}

void TForm4::Present() {
    Image1->update();
}

RedrawReport TForm4::RedrawAll() {
    BitBtn1->click();
    // Whatever was drawn before an overflow ended the redraw is still shown.
    struct PresentOnExit {
        TForm4* window;
        ~PresentOnExit() { window->Present(); }
    } present{this};
    return RedrawPlot(canvas_, {Session.PixelsPerUnit, OriginX, OriginY}, Session.Functions(),
                      Session.Parameters, {Session.IntervalFrom, Session.IntervalTo}, &workers_);
}

QString TForm4::ReadOut(int cx, int cy) const {
    const long double s = Session.PixelsPerUnit;
    const double x = double((cx - static_cast<long double>(OriginX)) / s);
    const double y = double((static_cast<long double>(OriginY) - cy) / s);
    return QStringLiteral("X=   ") + QString::fromStdString(FormatFixed(x, 0, 2)) +
           QStringLiteral("  Y=   ") + QString::fromStdString(FormatFixed(y, 0, 2));
}

void TForm4::Image1MouseMove() {
    const QPoint p = QCursor::pos();
    emit readOutChanged(ReadOut(p.x(), p.y()));
}

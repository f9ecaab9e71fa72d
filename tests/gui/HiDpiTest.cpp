// The windows on a screen of device pixel ratio 2: the plot image has the screen's own pixels
// while geometry and samples stay logical, and the pictures are drawn at the ratio.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include "core/model/PlotSession.h"
#include "dialogs/Unit7.h"
#include "main/Application.h"
#include "main/Unit1.h"
#include "main/Windows.h"
#include "plot/Unit4.h"
#include "plot/Unit5.h"
#include "ui/Messages.h"

class HiDpiTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        SetMessageHandler([](const QString&) {});
        CreateWindows();
        ShowMainWindow();
        QCOMPARE(Form4->screen()->devicePixelRatio(), 2.0);
    }

    void plotImageHasDevicePixels() {
        Form1->PageControl1->setCurrentIndex(1);
        Form1->Edit3->setText(QStringLiteral("X-X+1"));
        QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
        QCOMPARE(int(Session.FunctionCount), 1);
        const QImage& image = Form4->Picture();
        QCOMPARE(image.devicePixelRatio(), 2.0);
        QCOMPARE(image.size(), Form4->size() * 2);
        QCOMPARE(QSize(Form4->Canvas().Width(), Form4->Canvas().Height()), Form4->size());
        // One sample per logical column: the span is the logical width.
        QCOMPARE(Session.FunctionList[1].LastColumn, Form4->width());
        // The x axis (pen 2) is 4 device pixels thick, the curve y = 1 (pen 1) 2.
        auto run = [&](int deviceX, int fromY, QColor colour) {
            int n = 0;
            for (int y = fromY - 8; y < fromY + 8; ++y)
                n += image.pixelColor(deviceX, y) == colour;
            return n;
        };
        const int x = 2 * (Session.View.OriginX + 37);
        QCOMPARE(run(x, 2 * Session.View.OriginY, Qt::black), 4); // the axis alone here
        QCOMPARE(run(x, 2 * (Session.View.OriginY - 20), Qt::black), 2);
        // Text is drawn at the device resolution: the "Y" label has device pixels of its
        // own, not doubled ones (some pixel differs from its right-hand neighbour at an odd
        // column).
        bool halfPixel = false;
        const int ox = 2 * (Session.View.OriginX + 10);
        for (int y = 20; y < 60 && !halfPixel; ++y)
            for (int dx = 1; dx < 40 && !halfPixel; dx += 2)
                halfPixel = image.pixel(ox + dx, y) != image.pixel(ox + dx + 1, y) &&
                            image.pixel(ox + dx, y) != image.pixel(ox + dx - 1, y);
        QVERIFY(halfPixel);
    }

    // A curve in points: each dot, 2 x 2 logical pixels, is a whole 4 x 4 block of device
    // pixels in the pen's colour.
    void dotsAreWholeBlocks() {
        Form1->BitBtn4Click();
        // One dot alone: the function on the interval from X = 1 to X = 1, in points.
        Form5->RadioButton2->setChecked(true);
        Form1->CheckBox1->setChecked(true);
        Form1->Edit4->setText(QStringLiteral("1"));
        Form1->Edit5->setText(QStringLiteral("1"));
        Form1->Edit3->setText(QStringLiteral("X-X+3.5"));
        QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
        Form5->RadioButton1->setChecked(true);
        Form1->CheckBox1->setChecked(false);
        const QImage& image = Form4->Picture();
        // The dot of column c covers logical pixels c-1..c and rows r-1..r, r the curve's row.
        const int c = Session.View.OriginX + 20, r = Session.View.OriginY - 70;
        for (int dy = 2 * (r - 1); dy < 2 * (r + 1); ++dy)
            for (int dx = 2 * (c - 1); dx < 2 * (c + 1); ++dx)
                QVERIFY2(image.pixelColor(dx, dy) == QColor(Qt::black),
                         qPrintable(QStringLiteral("device pixel %1, %2").arg(dx).arg(dy)));
        QCOMPARE(image.pixelColor(2 * (c + 1), 2 * r), QColor(Qt::white)); // and no more
    }

    // Pictures drawn for the windows carry the ratio instead of being scaled up.
    void picturesAtTheRatio() {
        QCOMPARE(Form1->Image3->pixmap().devicePixelRatio(), 2.0);
        QCOMPARE(Form1->Image3->pixmap().size(), QSize(48, 32));
        const QImage gradient = TForm7::PaintGradient(358, 390, 2);
        QCOMPARE(gradient.size(), QSize(716, 780));
        QCOMPARE(gradient.pixelColor(20, 0), QColor(0, 0, 255));
    }

    // A new size for the window (its screen changed): the image follows and the origin keeps
    // its offset from the centre.
    void imageFollowsTheSize() {
        Session.View.OriginX = Form4->width() / 2 + 30;
        Session.View.OriginY = Form4->height() / 2 - 20;
        const QSize before = Form4->size();
        Form4->resize(before - QSize(200, 100));
        QCOMPARE(Form4->Picture().size(), Form4->size() * 2);
        QCOMPARE(Session.View.OriginX - Form4->width() / 2, 30);
        QCOMPARE(Session.View.OriginY - Form4->height() / 2, -20);
        Form4->FollowScreen(); // back to the screen's own size
        QCOMPARE(Form4->size(), Form4->screen()->geometry().size());
        QCOMPARE(Session.View.OriginX - Form4->width() / 2, 30);
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    HiDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HiDpiTest.moc"

// What the plot window shows (its backing store, read back from the screen) against the full
// redraw, pixel for pixel, under random drags, slider steps and legend toggles: the window
// paints only what each redraw changed and scrolls its pixels with the picture, so a missed
// or misplaced rectangle shows here. Run at the screen's ratio, 1 and (with the high-density
// screen's settings) 2.
#include <QApplication>
#include <QBackingStore>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <random>

#include "analysis/Tangent.h"
#include "core/drawing/Legend.h"
#include "core/drawing/PinnedLineDrawing.h"
#include "core/drawing/PlotDriver.h"
#include "core/model/PlotModel.h"
#include "core/model/PlotSession.h"
#include "image/ImageCanvas.h"
#include "main/Application.h"
#include "main/Unit1.h"
#include "main/Windows.h"
#include "plot/Unit4.h"
#include "ui/Messages.h"

class ShownPictureTest : public QObject {
    Q_OBJECT

    // A mouse event on the image with the left button as given.
    static void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), Form4->Image1->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(Form4->Image1, &e);
    }
    // A drag from the picture's middle by `by`, in one move.
    static void Drag(QPoint by) {
        const QPoint at(Form4->width() / 2, Form4->height() / 2);
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(QEvent::MouseMove, at + by, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at + by, Qt::NoButton);
    }
    // The window's pixels as Qt keeps them for the screen: its backing store's image.
    QImage Shown() {
        QCoreApplication::processEvents(); // the update requests, and so the paints
        QPaintDevice* device = Form4->backingStore()->paintDevice();
        if (device->devType() != QInternal::Image) return {};
        QImage shown = static_cast<QImage*>(device)->convertToFormat(QImage::Format_RGB32);
        shown.setDevicePixelRatio(1);
        return shown;
    }
    // The plain redraw of the session, with the legend where the window draws it.
    QImage Expected() {
        const qreal ratio = Form4->Picture().devicePixelRatio();
        const int w = Form4->ImageWidth(), h = Form4->Picture().height() / int(ratio);
        QImage image(Form4->Picture().size(), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        ImageCanvas canvas(image);
        canvas.SetFillColor(clWhite);
        canvas.FillRect(0, 0, w, h);
        std::vector<funct1> functions(Session.Functions().begin(), Session.Functions().end());
        RedrawPlot(canvas, Session.View, functions, Session.Parameters,
                   {Session.IntervalFrom, Session.IntervalTo});
        std::vector<LineGeometry> lines;
        analysis::LineGeometries(functions, analysis::ResolveLines(functions, Session.Parameters),
                                 lines);
        DrawPinnedLines(canvas, Session.View, lines);
        DrawLegend(canvas, Form4->Legend());
        image.setDevicePixelRatio(1);
        return image;
    }
    static QString Difference(const QImage& a, const QImage& b) {
        if (a.size() != b.size())
            return QStringLiteral("sizes %1x%2 and %3x%4")
                .arg(a.width())
                .arg(a.height())
                .arg(b.width())
                .arg(b.height());
        int n = 0, x0 = -1, y0 = -1;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y) && n++ == 0) x0 = x, y0 = y;
        return QStringLiteral("%1 pixels differ, the first at (%2, %3)").arg(n).arg(x0).arg(y0);
    }

private slots:
    void initTestCase() {
        SetMessageHandler([](const QString&) {});
        CreateWindows();
        ShowMainWindow();
        Form1->PageControl1->setCurrentIndex(1);
        // A few curves, some with the letter the slider moves.
        for (const char* text : {"A*SIN(X)", "X^2/4-2", "TG(X)", "A*X+1", "SQRT(ABS(X))*COS(X)"}) {
            Form1->Edit3->setText(QString::fromLatin1(text));
            QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
        }
        QCOMPARE(int(Session.FunctionCount), 5);
        QVERIFY(Form4->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(Form4));
        // The run at ratio 2 scales the screen by Qt's factor, which the backing store has.
        const qreal ratio = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                : 1.0;
        QCOMPARE(Form4->Picture().devicePixelRatio(), ratio);
    }

    void shownPictureIsTheFullRedraw() {
        std::mt19937 random(11);
        auto pick = [&](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(random);
        };
        QImage shown = Shown();
        QVERIFY2(shown == Expected(), qPrintable(Difference(shown, Expected())));
        for (int step = 0; step < 80; ++step) {
            QString what;
            const int kind = pick(0, 11);
            if (kind < 4) { // a drag across, in a few events, some coming before a paint
                what = QStringLiteral("drag across");
                QPoint at(Form4->width() / 2, Form4->height() / 2);
                Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
                for (int k = pick(1, 4); k > 0; --k) {
                    at.rx() += pick(1, 40) * (pick(0, 1) ? 1 : -1);
                    Mouse(QEvent::MouseMove, at, Qt::LeftButton);
                    if (pick(0, 1) == 0) QCoreApplication::processEvents();
                }
                Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
            } else if (kind < 5) {
                what = QStringLiteral("drag");
                const int dx = pick(1, 30);
                Drag({dx, pick(-30, 30)});
            } else if (kind < 9) { // a slider step or two before the paint
                what = QStringLiteral("slider");
                for (int k = pick(1, 2); k > 0; --k) {
                    Session.Parameters[0].ParamValue += pick(-3, 3) * 0.1L;
                    Model.Changed.Announce(PlotChange::Parameters);
                }
            } else if (kind < 10) {
                what = QStringLiteral("legend");
                Form4->ToggleLegend();
            } else if (Session.Functions()[0].Lines.empty()) {
                // Pinned lines on the curve the slider moves, and one on a curve it does not:
                // drawn by the kept redraw, where they were and are joining its damage.
                what = QStringLiteral("pinned lines");
                QVERIFY(PinLine(Session, 0, {0.5L, LineKind::Tangent}));
                QVERIFY(PinLine(Session, 0, {-2, LineKind::Normal}));
                QVERIFY(PinLine(Session, 1, {1, LineKind::Tangent}));
                Model.Changed.Announce(PlotChange::Curves);
            } else {
                what = QStringLiteral("lines removed");
                for (funct1& f : Session.Functions())
                    f.Lines.clear();
                Model.Changed.Announce(PlotChange::Curves);
            }
            shown = Shown();
            const QImage expected = Expected();
            QVERIFY2(shown == expected, qPrintable(QStringLiteral("step %1 after %2: %3")
                                                       .arg(step)
                                                       .arg(what)
                                                       .arg(Difference(shown, expected))));
        }
    }

    // Past 64 curves a run of steps of one letter draws its curves over a layer of the others:
    // the window shows those steps' damage alone, and then the full redraw's picture too.
    void manyCurvesShownPictureIsTheFullRedraw() {
        for (funct1& f : Session.Functions())
            f.Lines.clear();
        for (int i = 0; Session.FunctionCount < 72; ++i) {
            const QString text = i % 8 == 3
                                     ? QStringLiteral("A*COS(X)/4+%1").arg(i / 8 - 4)
                                     : QStringLiteral("SIN(X+%1)+%2").arg(i % 5).arg(i % 7 - 3);
            Form1->Edit3->setText(text);
            QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
        }
        QCOMPARE(int(Session.FunctionCount), 72);
        std::mt19937 random(12);
        auto pick = [&](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(random);
        };
        for (int step = 0; step < 40; ++step) {
            QString what = QStringLiteral("slider");
            const int kind = pick(0, 9);
            if (kind < 7) {
                Session.Parameters[0].ParamValue += 0.1L;
                Model.Changed.Announce(PlotChange::Parameters);
            } else if (kind < 8) {
                what = QStringLiteral("legend");
                Form4->ToggleLegend();
            } else {
                what = QStringLiteral("drag");
                const int dx = pick(-30, 30);
                Drag({dx, pick(-30, 30)});
            }
            const QImage shown = Shown();
            const QImage expected = Expected();
            QVERIFY2(shown == expected, qPrintable(QStringLiteral("step %1 after %2: %3")
                                                       .arg(step)
                                                       .arg(what)
                                                       .arg(Difference(shown, expected))));
        }
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    ShownPictureTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ShownPictureTest.moc"

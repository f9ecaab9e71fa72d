// Drives the plot page, plot window, navigator, parameters panel and style dialog, headless.
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QXmlStreamReader>
#include <csignal>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>

#include "core/ViewMath.h"
#include "core/model/ParameterStep.h"
#include "core/model/PlotSession.h"
#include "engine/Unit2.h"
#include "image/ImageCanvas.h"
#include "image/WholeFile.h"
#include "main/Application.h"
#include "main/PlotFileCommands.h"
#include "main/Unit1.h"
#include "main/Windows.h"
#include "plot/AnimationPanel.h"
#include "plot/TableWindow.h"
#include "plot/Unit4.h"
#include "plot/Unit5.h"
#include "plot/Unit6.h"
#include "plot/Unit8.h"
#include "ui/FlatKey.h"
#include "ui/Messages.h"
#include "ui/SpinEdit.h"

class PlotWindowsTest : public QObject {
    Q_OBJECT

    QStringList messages;

    bool Plot(const QString& text) {
        const int before = Session.FunctionCount;
        Form1->Edit3->setText(text);
        QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
        return Session.FunctionCount == before + 1;
    }
    QColor Pixel(int x, int y) const { return Form4->Picture().pixelColor(x, y); }
    int OriginX() const { return Session.View.OriginX; }
    int OriginY() const { return Session.View.OriginY; }

    // A mouse event on the image with the left button as given.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), Form4->Image1->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(Form4->Image1, &e);
    }
    void Wheel(QPoint at, int units) {
        QWheelEvent e(QPointF(at), Form4->Image1->mapToGlobal(QPointF(at)), QPoint(),
                      QPoint(0, units), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Form4->Image1, &e);
    }

private slots:
    void initTestCase() {
        SetMessageHandler([this](const QString& text) { messages << text; });
        CreateWindows();
        ShowMainWindow();
    }

    void init() {
        messages.clear();
        if (Form6->isVisible()) Form6->close();
        Form1->PageControl1->setCurrentIndex(1);
        Form1->BitBtn4Click();
        Form5->ColorBox1->setCurrentIndex(0);
        Form5->RadioButton1->setChecked(true);
        Form5->SpinEdit1->setValue(1);
        Form1->CheckBox1->setChecked(false);
    }

    void startState() {
        QVERIFY(!Form4->isVisible() && !Form6->isVisible() && !Form8->isVisible());
        QCOMPARE(Form4->size(), Form4->screen()->geometry().size());
        QCOMPARE(OriginX(), Form4->width() / 2);
        QCOMPARE(OriginY(), Form4->height() / 2);
        // The style dialog's defaults: black, one pixel, lines.
        QCOMPARE(Form5->SelectedColor(), clBlack);
        QCOMPARE(Form5->SpinEdit1->value(), 1);
        QVERIFY(Form5->RadioButton1->isChecked());
        QCOMPARE(Form5->ColorBox1->count(), 20);
        QCOMPARE(Form5->ColorBox1->itemText(17), QStringLiteral("Sky Blue"));
        QCOMPARE(Session.ParameterStep, 1.0);
    }

    void executeAddsDrawsAndShows() {
        Form5->ColorBox1->setCurrentIndex(9); // Red
        QVERIFY(Plot(QStringLiteral("x")));
        QVERIFY(Form4->isVisible());
        QVERIFY(Form6->isVisible());
        const funct1& f = Session.FunctionList[1];
        QCOMPARE(QString::fromStdString(f.FunctionText), QStringLiteral("x"));
        QCOMPARE(f.CurveColor, Rgb(255, 0, 0));
        QVERIFY(f.DrawLines);
        QCOMPARE(f.FirstColumn, 1);
        QCOMPARE(f.LastColumn, Form4->width());
        // The real image: grid lines sky blue, the axes black, the curve red at (1, 1).
        QCOMPARE(Pixel(OriginX() + 20 * 3, 5), QColor(166, 202, 240));
        QCOMPARE(Pixel(OriginX(), 210), QColor(Qt::black));
        QCOMPARE(Pixel(OriginX() + 20, OriginY() - 20), QColor(255, 0, 0));
        QCOMPARE(Pixel(OriginX() + 30, OriginY() - 10), QColor(Qt::white));
        QCOMPARE(Form6->ComboBox1->currentText(), QStringLiteral("x"));
    }

    void sameFunctionTwiceIsListedTwice() {
        QVERIFY(Plot(QStringLiteral("Sin(X)")));
        QVERIFY(Plot(QStringLiteral("Sin(X)")));
        QCOMPARE(Form6->ComboBox1->count(), 2);
        QCOMPARE(int(Session.FunctionCount), 2);
    }

    void rejectedFunctionsAddNothing() {
        for (const char* text : {"2 ( X)", "xx"}) {
            messages.clear();
            QVERIFY(!Plot(QString::fromLatin1(text)));
            QCOMPARE(messages, QStringList{Form1->MsgInvalidValue});
            QCOMPARE(Form1->Edit3->text(), QString::fromLatin1(text));
        }
        messages.clear();
        QVERIFY(!Plot(QStringLiteral("(X")));
        QCOMPARE(messages, QStringList{Form1->MsgBrackets});
        QCOMPARE(Form1->Edit3->selectedText(), QStringLiteral("(X"));
        QVERIFY(!Form4->isVisible());
    }

    void noValueAtTheTestPointStillAdds() {
        QVERIFY(Plot(QStringLiteral("Ln(X-1)")));
        QVERIFY(messages.isEmpty());
        QCOMPARE(EngineError, 0);
    }

    void integerAndFractionAreAlwaysPoints() {
        QVERIFY(Plot(QStringLiteral("Int(X)")));
        QVERIFY(Plot(QStringLiteral("Frac(2*X)")));
        QVERIFY(Plot(QStringLiteral("Sin(X)")));
        QVERIFY(!Session.FunctionList[1].DrawLines);
        QVERIFY(!Session.FunctionList[2].DrawLines);
        QVERIFY(Session.FunctionList[3].DrawLines);
        Form5->RadioButton2->setChecked(true);
        QVERIFY(Plot(QStringLiteral("Sin(X)")));
        QVERIFY(!Session.FunctionList[4].DrawLines);
    }

    void parameterRowsAndPanelHeight() {
        // Under the last row: the animation's controls, with a margin above and below.
        const int kUnderRows = 8 + Form8->Animation->height();
        QVERIFY(Plot(QStringLiteral("A*X^2")));
        QVERIFY(Form8->Label[1]->isVisibleTo(Form8));
        QCOMPARE(Form8->ScrollBar[1]->y(), 40);
        QCOMPARE(Form8->height(), 65 + kUnderRows);
        QVERIFY(Plot(QStringLiteral("B*X")));
        QCOMPARE(Form8->ScrollBar[1]->y(), 40);
        QCOMPARE(Form8->ScrollBar[2]->y(), 65);
        QCOMPARE(Form8->height(), 90 + kUnderRows);
        QVERIFY(Plot(QStringLiteral("E*X"))); // a lone E is a parameter
        QVERIFY(Session.Parameters[4].Present);
        QCOMPARE(Form8->ScrollBar[5]->y(), 90);
        QVERIFY(Plot(QStringLiteral("A+B+C+D+E+F+G+H+I+K+X")));
        QCOMPARE(int(Session.ParameterRowCount), 10);
        QCOMPARE(Form8->ScrollBar[10]->y(), 265);
        QCOMPARE(Form8->height(), 290 + kUnderRows);
    }

    void slidersStepAndRedraw() {
        QVERIFY(Plot(QStringLiteral("A")));
        Form8->Edit11->setText(QStringLiteral("0.5"));
        QCOMPARE(Session.ParameterStep, 0.5);
        const int start = Form8->ScrollBar[1]->value();
        for (int i = 1; i <= 3; ++i)
            Form8->ScrollBar[1]->setValue(start + i);
        QCOMPARE(Form8->Edit[1]->text(), QStringLiteral("1.5"));
        QCOMPARE(double(Session.Parameters[0].ParamValue), 1.5);
        // The horizontal line y = 1.5 is drawn at its row.
        QCOMPARE(Pixel(OriginX() + 100, OriginY() - 30), QColor(Qt::black));
        Form8->ScrollBar[1]->setValue(start + 2);
        QCOMPARE(Form8->Edit[1]->text(), QStringLiteral("1"));
        // Clear screen: values back to 0, sliders where they were, rows still shown.
        Form1->BitBtn4Click();
        QCOMPARE(Form8->Edit[1]->text(), QStringLiteral("0"));
        QCOMPARE(Form8->ScrollBar[1]->value(), start + 2);
        QVERIFY(Form8->ScrollBar[1]->isVisibleTo(Form8));
        QVERIFY(!Session.Parameters[0].Present);
        Form8->Edit11->setText(QStringLiteral("1"));
    }

    void clearScreenKeepsTheView() {
        QVERIFY(Plot(QStringLiteral("X")));
        Form6->SpeedButton1Click();
        Form6->SpeedButton6Click();
        const int ox = OriginX(), oy = OriginY(), scale = Session.View.PixelsPerUnit;
        Form1->BitBtn4Click();
        QCOMPARE(int(Session.FunctionCount), 0);
        QCOMPARE(Form6->ComboBox1->count(), 0);
        QCOMPARE(Form6->ComboBox1->currentText(), QStringLiteral("X"));
        QCOMPARE(OriginX(), ox);
        QCOMPARE(OriginY(), oy);
        QCOMPARE(Session.View.PixelsPerUnit, scale);
        QCOMPARE(Form1->focusWidget(), Form1->Edit3);
        // Only grid and axes remain.
        QCOMPARE(Pixel(ox + 28 * 2 + 1, oy - 28 * 2 + 1), QColor(Qt::white));
    }

    void navigatorShiftsAndZooms() {
        QVERIFY(Plot(QStringLiteral("X")));
        const int ox = OriginX(), oy = OriginY();
        Form6->SpeedButton1Click(); // up: the drawing moves down
        QCOMPARE(OriginY(), oy + 50);
        Form6->SpeedButton3Click();
        Form6->SpeedButton2Click(); // left: the drawing moves right
        QCOMPARE(OriginX(), ox + 50);
        Form6->SpeedButton4Click();
        QCOMPARE(OriginX(), ox);
        QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
        QApplication::sendEvent(Form6, &plus);
        QCOMPARE(Session.View.PixelsPerUnit, 28);
        QKeyEvent mainPlus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
        QApplication::sendEvent(Form6, &mainPlus); // the main keyboard's plus does nothing
        QCOMPARE(Session.View.PixelsPerUnit, 28);
        for (int i = 0; i < 8; ++i) {
            QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::KeypadModifier,
                            QStringLiteral("-"));
            QApplication::sendEvent(Form6, &minus);
        }
        QCOMPARE(Session.View.PixelsPerUnit, 3);
    }

    void pointerReadOut() {
        Session.View.PixelsPerUnit = 20;
        const int ox = OriginX(), oy = OriginY();
        QCOMPARE(Form4->ReadOut(ox + 20, oy - 40), QStringLiteral("X=   1.00  Y=   2.00"));
        QCOMPARE(Form4->ReadOut(ox - 10, oy + 10), QStringLiteral("X=   -0.50  Y=   -0.50"));
        Session.View.PixelsPerUnit = 8;
        QCOMPARE(Form4->ReadOut(ox + 1, oy), QStringLiteral("X=   0.13  Y=   0.00"));
        Session.View.PixelsPerUnit = 211;
        QCOMPARE(Form4->ReadOut(ox - 1, oy).left(10), QStringLiteral("X=   -0.00"));
        Session.View.PixelsPerUnit = 20;
        Form4->Image1MouseMove();
        QVERIFY(Form6->StatusText().startsWith(QStringLiteral("X=   ")));
    }

    void closingTheNavigatorResetsTheView() {
        QVERIFY(Plot(QStringLiteral("X")));
        Form6->SpeedButton7Click();
        QVERIFY(Form8->isVisible());
        Form6->SpeedButton1Click();
        Form6->SpeedButton1Click();
        Form6->SpeedButton6Click();
        QTest::keyClick(Form6, Qt::Key_Escape);
        QVERIFY(!Form6->isVisible() && !Form4->isVisible() && !Form8->isVisible());
        QVERIFY(Form1->isVisible());
        QCOMPARE(Session.View.PixelsPerUnit, 20);
        QCOMPARE(int(Session.ParameterRowCount), 0);
        QCOMPARE(OriginX(), Form4->width() / 2);
        QCOMPARE(OriginY(), Form4->height() / 2);
        // The list and the curves stay: the next plot shows both.
        QVERIFY(Plot(QStringLiteral("-X")));
        QCOMPARE(Form6->ComboBox1->count(), 2);
        QCOMPARE(int(Session.FunctionCount), 2);
    }

    void intervalCurves() {
        Form1->CheckBox1->setChecked(true);
        Form1->Edit4->setText(QStringLiteral("-1"));
        Form1->Edit5->setText(QStringLiteral("1"));
        QVERIFY(Plot(QStringLiteral("X")));
        QCOMPARE(Session.FunctionList[1].FirstColumn, OriginX() - 20);
        QCOMPARE(Session.FunctionList[1].LastColumn, OriginX() + 20);
        QCOMPARE(Pixel(OriginX() + 15, OriginY() - 15), QColor(Qt::black));
        QCOMPARE(Pixel(OriginX() + 45, OriginY() - 45), QColor(Qt::white)); // beyond x = 1
        // The span follows the fields at every redraw.
        Form1->Edit5->setText(QStringLiteral("3"));
        Form6->SpeedButton1Click();
        QCOMPARE(Session.FunctionList[1].LastColumn, OriginX() + 60);
    }

    void theListHoldsTwoHundred() {
        for (int i = 0; i < 200; ++i)
            Session.FunctionList[std::size_t(i + 1)].FunctionText.assign(1, '1');
        Session.FunctionCount = 200;
        QVERIFY(!Plot(QStringLiteral("X")));
        QCOMPARE(messages, QStringList{Form1->MsgListFull});
        QCOMPARE(int(Session.FunctionCount), 200);
        Form1->BitBtn4Click();
    }

    // Escape in an open list or menu closes it only; every window stays.
    void escapeInAnOpenPopupClosesOnlyThePopup_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("navigator's function list") << 0;
        QTest::newRow("language menu") << 1;
        QTest::newRow("style dialog's colour list") << 2;
    }
    void escapeInAnOpenPopupClosesOnlyThePopup() {
        QFETCH(int, which);
        QVERIFY(Plot(QStringLiteral("Sin(X)")));
        if (which == 0) Form6->ComboBox1->showPopup();
        if (which == 1) Form1->SpeedButton52Click();
        if (which == 2) {
            Form5->show();
            Form5->ColorBox1->showPopup();
        }
        QTRY_VERIFY(QApplication::activePopupWidget());
        // As an X server without a window manager does: the key arrives at the window that
        // last had the focus (the main window, or the modal dialog), and Qt hands it to the
        // open popup.
        QWidget* focused = which == 2 ? static_cast<QWidget*>(Form5) : Form1;
        QTest::keyClick(focused->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QVERIFY(Form1->isVisible());
        QVERIFY(Form4->isVisible() && Form6->isVisible());
        QCOMPARE(Form5->isVisible(), which == 2);
        QCOMPARE(int(Session.FunctionCount), 1);
        Form5->hide();
    }

    // A function longer than Qt's default field limit is plotted whole: y = 3, not y = x.
    void longFunctionIsPlottedWhole() {
        const QString text =
            QStringLiteral("x") + QString(40000, QLatin1Char(' ')) + QStringLiteral("*0+3");
        QVERIFY(Plot(text));
        QCOMPARE(Session.FunctionList[1].FunctionText.size(), std::size_t(text.size()));
        QCOMPARE(Pixel(OriginX() + 7, OriginY() - 3 * Session.View.PixelsPerUnit),
                 QColor(Qt::black));
        QCOMPARE(Pixel(OriginX() + 7, OriginY() - 7 * Session.View.PixelsPerUnit / 20),
                 QColor(Qt::white));
    }

    // Dragging with the left button moves the origin by the pointer's movement, live; a click
    // without movement changes nothing.
    void dragPans_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QList<QPoint>>("path");
        QTest::addColumn<QPoint>("moved");
        QTest::newRow("a click") << QPoint(100, 100) << QList<QPoint>{} << QPoint(0, 0);
        QTest::newRow("right and up")
            << QPoint(100, 100) << QList<QPoint>{{130, 90}} << QPoint(30, -10);
        QTest::newRow("there and back")
            << QPoint(50, 60) << QList<QPoint>{{300, 400}, {10, 20}, {50, 60}} << QPoint(0, 0);
        QTest::newRow("many small steps")
            << QPoint(200, 200) << QList<QPoint>{{201, 200}, {203, 201}, {207, 203}, {215, 207}}
            << QPoint(15, 7);
    }
    void dragPans() {
        QFETCH(QPoint, from);
        QFETCH(QList<QPoint>, path);
        QFETCH(QPoint, moved);
        QVERIFY(Plot(QStringLiteral("X")));
        const int ox = OriginX(), oy = OriginY(), scale = Session.View.PixelsPerUnit;
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (QPoint p : path)
            Mouse(QEvent::MouseMove, p, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, path.isEmpty() ? from : path.back(), Qt::NoButton);
        QCOMPARE(QPoint(OriginX() - ox, OriginY() - oy), moved);
        QCOMPARE(Session.View.PixelsPerUnit, scale);
        // The picture follows: the y axis is drawn at the new origin's column.
        QCOMPARE(Pixel(OriginX(), 5), QColor(Qt::black));
        // Moves without the button only read out.
        Mouse(QEvent::MouseMove, from + QPoint(40, 40), Qt::NoButton);
        QCOMPARE(QPoint(OriginX() - ox, OriginY() - oy), moved);
    }

    // A zoom during a drag keeps the zoom: the drag goes on from the new view.
    void zoomDuringADrag() {
        QVERIFY(Plot(QStringLiteral("X")));
        Form4->ResetView();
        const QPoint origin(OriginX(), OriginY());
        Mouse(QEvent::MouseButtonPress, origin + QPoint(100, 0), Qt::LeftButton);
        Mouse(QEvent::MouseMove, origin + QPoint(150, 0), Qt::LeftButton);
        QCOMPARE(OriginX(), origin.x() + 50);
        Wheel(origin + QPoint(150, 0), 120); // 5 units right of the origin: 140 px at 28
        QCOMPARE(Session.View.PixelsPerUnit, 28);
        QCOMPARE(OriginX(), origin.x() + 10);
        Mouse(QEvent::MouseMove, origin + QPoint(160, 0), Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, origin + QPoint(160, 0), Qt::NoButton);
        QCOMPARE(OriginX(), origin.x() + 20);
        QCOMPARE(Session.View.PixelsPerUnit, 28);
    }

    // One wheel notch zooms one step with the point under the pointer kept in place; fine
    // wheels add up to notches.
    void wheelZoomsAboutThePointer_data() {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QList<int>>("units");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QPoint>("fromCentre"); // the new origin's offset from the old one
        QTest::newRow("a notch at the origin")
            << QPoint(0, 0) << QList<int>{120} << 28 << QPoint(0, 0);
        // 100 px right is 5 units; at 28 px a unit they lie 140 px right of the origin.
        QTest::newRow("a notch right of it")
            << QPoint(100, 0) << QList<int>{120} << 28 << QPoint(-40, 0);
        QTest::newRow("a notch down, out")
            << QPoint(70, -70) << QList<int>{-120} << 14 << QPoint(21, -21);
        QTest::newRow("a fine wheel")
            << QPoint(100, 0) << QList<int>{40, 40, 40} << 28 << QPoint(-40, 0);
        QTest::newRow("less than a notch")
            << QPoint(100, 0) << QList<int>{100} << 20 << QPoint(0, 0);
    }
    void wheelZoomsAboutThePointer() {
        QFETCH(QPoint, pointer);
        QFETCH(QList<int>, units);
        QFETCH(int, scale);
        QFETCH(QPoint, fromCentre);
        QVERIFY(Plot(QStringLiteral("X")));
        Form4->ResetView(); // also forgets what the last row's wheel left over
        const QPoint origin(OriginX(), OriginY());
        for (int u : units)
            Wheel(origin + pointer, u);
        QCOMPARE(Session.View.PixelsPerUnit, scale);
        QCOMPARE(QPoint(OriginX(), OriginY()) - origin, fromCentre);
    }

    // The plot window's keys: arrows shift, plus and minus zoom about the centre, Home resets,
    // Escape does what Escape in the navigator does.
    void plotWindowKeys() {
        QVERIFY(Plot(QStringLiteral("X")));
        const int ox = OriginX(), oy = OriginY();
        const QPoint centre(Form4->width() / 2, Form4->height() / 2);
        QTest::keyClick(Form4, Qt::Key_Left);
        QCOMPARE(OriginX(), ox + 50);
        QTest::keyClick(Form4, Qt::Key_Up);
        QCOMPARE(OriginY(), oy + 50);
        QTest::keyClick(Form4, Qt::Key_Right);
        QTest::keyClick(Form4, Qt::Key_Down);
        QCOMPARE(QPoint(OriginX(), OriginY()), QPoint(ox, oy));
        QTest::keyClick(Form4, Qt::Key_Left);
        QTest::keyClick(Form4, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(Session.View.PixelsPerUnit, 28);
        // The centre stays: the origin 50 px left of it moves to 70 px left.
        QCOMPARE(OriginX(), centre.x() + 70);
        QTest::keyClick(Form4, Qt::Key_Minus);
        QCOMPARE(Session.View.PixelsPerUnit, 20);
        QTest::keyClick(Form4, Qt::Key_Equal); // the unshifted plus zooms in too
        QCOMPARE(Session.View.PixelsPerUnit, 28);
        QTest::keyClick(Form4, Qt::Key_Home);
        QCOMPARE(Session.View.PixelsPerUnit, 20);
        QCOMPARE(QPoint(OriginX(), OriginY()), centre);
        QVERIFY(Form6->isVisible());
        QTest::keyClick(Form4, Qt::Key_Escape);
        QVERIFY(!Form6->isVisible() && !Form4->isVisible());
        QVERIFY(Form1->isVisible());
    }

    // Copy puts the picture on the clipboard as an image (PNG among its types).
    void copyImage() {
        QVERIFY(Plot(QStringLiteral("Sin(X)")));
        QGuiApplication::clipboard()->clear();
        QTest::keySequence(Form4->windowHandle(), QKeySequence::Copy);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data && data->hasImage());
        QVERIFY(data->formats().contains(QStringLiteral("image/png")));
        QCOMPARE(qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32),
                 Form4->Picture());
    }

    // Save writes PNG or SVG by the name's suffix; the SVG has a group per curve in its pen;
    // a failure says why and keeps the plot.
    void saveImage() {
        Form5->ColorBox1->setCurrentIndex(9); // red
        QVERIFY(Plot(QStringLiteral("Sin(X)")));
        Form5->ColorBox1->setCurrentIndex(12); // blue
        Form5->SpinEdit1->setValue(3);
        QVERIFY(Plot(QStringLiteral("X/2")));
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("plot.png"));
        QVERIFY(Form4->SaveImage(png));
        QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), Form4->Picture());

        const QString svg = dir.filePath(QStringLiteral("plot.SVG"));
        QVERIFY(Form4->SaveImage(svg));
        QFile file(svg);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QStringList groups;
        int texts = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            if (xml.name() == QStringLiteral("g"))
                groups << xml.attributes().value(QStringLiteral("stroke")).toString() +
                              QLatin1Char('/') +
                              xml.attributes().value(QStringLiteral("stroke-width")).toString();
            texts += xml.name() == QStringLiteral("text");
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // The grid, the axes, then each curve in its colour and width.
        QCOMPARE(groups, (QStringList{QStringLiteral("#a6caf0/1"), QStringLiteral("#000000/2"),
                                      QStringLiteral("#ff0000/1"), QStringLiteral("#0000ff/3")}));
        QCOMPARE(texts, 4); // "1", "1", "Y", "X"

        messages.clear();
        QVERIFY(!Form4->SaveImage(dir.filePath(QStringLiteral("no/such/folder/plot.png"))));
        QCOMPARE(messages.size(), 1);
        // Every word of it in the window's language, the system's reason too.
        QCOMPARE(messages[0],
                 QStringLiteral("Не вдалося зберегти зображення: Немає такого файлу або каталогу"));
        QCOMPARE(int(Session.FunctionCount), 2);
    }

    // plotvane-plot draws the same pixels as the plot window for the same scene.
    // A plot saved, the screen cleared and the view moved, the file opened: the same pixels, the
    // same boxes, and the next slider step the same values. plotvane-plot draws the file alike.
    void plotFilesKeepTheWholeScene() {
        Form5->ColorBox1->setCurrentIndex(9); // red
        Form5->SpinEdit1->setValue(2);
        QVERIFY(Plot(QStringLiteral("A*X^2+B")));
        Form5->ColorBox1->setCurrentIndex(12); // blue
        Form5->RadioButton2->setChecked(true);
        QVERIFY(Plot(QStringLiteral("Sin(X)")));
        Form8->Edit11->setText(QStringLiteral("0.3"));
        Form8->ScrollBar[1]->setValue(Form8->ScrollBar[1]->value() + 1); // A = 0.3
        Form8->ScrollBar[2]->setValue(Form8->ScrollBar[2]->value() - 1); // B = -0.3
        Form4->ShiftView(40, -20);
        Form4->ZoomAt(1, QPoint(300, 200));
        Form4->RedrawAll(); // a zoom may wait for the next frame
        const QImage before = Form4->Picture().copy();
        const QStringList boxes{Form8->Edit[1]->text(), Form8->Edit[2]->text()};
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("scene.plotvane"));
        QVERIFY(SavePlotFile(file));

        Form1->BitBtn4Click();
        Form4->ResetView();
        Form8->Edit11->setText(QStringLiteral("1"));
        QVERIFY(Form4->Picture() != before);
        QVERIFY(OpenPlotFile(file));
        QCOMPARE(messages, QStringList());
        QCOMPARE(Form4->Picture(), before);
        QCOMPARE((QStringList{Form8->Edit[1]->text(), Form8->Edit[2]->text()}), boxes);
        QCOMPARE(Form6->ComboBox1->count(), 2);
        Form8->ScrollBar[1]->setValue(Form8->ScrollBar[1]->value() + 1);
        // Stepped by the saved 0.3 from the saved box, as before saving.
        QCOMPARE(Form8->Edit[1]->text().toStdString(),
                 StepParameter(boxes[0].toStdString(), 1, 0, 0.3).box);

        // A bad file is refused whole: its message, and the plot on screen untouched.
        const QImage shown = Form4->Picture().copy();
        const QString bad = dir.filePath(QStringLiteral("bad.plotvane"));
        QFile out(bad);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        out.write(in.readAll().replace("\"Sin(X)\"", "\"Sin(X\""));
        out.close();
        QVERIFY(!OpenPlotFile(bad));
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(QStringLiteral("Sin(X")), qPrintable(messages[0]));
        QCOMPARE(Form4->Picture(), shown);
        QCOMPARE(int(Session.FunctionCount), 2);

        // The command line draws the saved file as the window showed it.
        QVERIFY(SavePlotFile(file));
        const QString png = dir.filePath(QStringLiteral("file.png"));
        QProcess run;
        run.start(QStringLiteral(PLOTVANE_PLOT),
                  {QStringLiteral("-o"), png, QStringLiteral("--size"),
                   QString::number(Form4->Picture().width()),
                   QString::number(Form4->Picture().height()), QStringLiteral("--plot"), file});
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(run.readAllStandardError(), QByteArray());
        QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), Form4->Picture());
    }

    // The legend: L shows it, in the picture and every file of it, and it stays where it is
    // while the view is panned (the kept redraw scrolls the rest): the window's picture is then
    // the command line's full redraw of the saved file. Shift+L moves it round the corners;
    // L again gives back the plot without it. PDF and print at true scale.
    void legendInTheWindowAndItsFiles() {
        Form4->SetLanguage(Language::English);
        QVERIFY(Plot(QStringLiteral("Sin(X)")));
        QVERIFY(Plot(QStringLiteral("X+").repeated(100) + QStringLiteral("1"))); // 201 long
        Form4->ResetView();
        const QImage without = Form4->Picture().copy();
        QVERIFY(!Session.Legend.shown);
        // The keys are the window's shortcuts: they need it active.
        Form4->activateWindow();
        QVERIFY(QTest::qWaitFor([] { return QApplication::activeWindow() == Form4; }));
        QTest::keyClick(Form4, Qt::Key_L);
        QVERIFY(Session.Legend.shown);
        QVERIFY(Form4->N11->isChecked());
        const LegendLayout& legend = Form4->Legend();
        QCOMPARE(int(legend.lines.size()), 2);
        QVERIFY(legend.left >= 0 && legend.right <= Form4->ImageWidth());
        QVERIFY(legend.top >= 0 && legend.bottom <= Form4->Picture().height());
        QVERIFY(Form4->Picture() != without);
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Right, Qt::Key_Left})
            QTest::keyClick(Form4, key);
        QTest::keyClick(Form4, Qt::Key_L, Qt::ShiftModifier);
        QCOMPARE(Session.Legend.corner, LegendCorner::BottomRight);
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left})
            QTest::keyClick(Form4, key);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("legend.plotvane"));
        QVERIFY(SavePlotFile(file));
        const QString png = dir.filePath(QStringLiteral("legend.png"));
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        run.setProcessEnvironment(environment);
        run.start(QStringLiteral(PLOTVANE_PLOT),
                  {QStringLiteral("-o"), png, QStringLiteral("--plot"), file});
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), Form4->Picture());

        // The PDF's page is the picture at 10 mm a unit.
        const QString pdf = dir.filePath(QStringLiteral("legend.pdf"));
        QVERIFY(Form4->SavePdf(pdf, 10));
        QFile saved(pdf);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().startsWith("%PDF"));
        // Printed on A4 at 10 mm: too large, so cut at that scale or fitted smaller.
        const double mmWide = 10.0 * Form4->ImageWidth() / Session.View.PixelsPerUnit;
        for (auto oversize : {TForm4::Oversize::Cut, TForm4::Oversize::Fit}) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
            printer.setPageSize(QPageSize(QPageSize::A4));
            const double page = printer.pageLayout().paintRect(QPageLayout::Millimeter).width();
            QVERIFY(mmWide > page);
            const std::optional<double> mm = Form4->PrintTo(printer, 10, oversize);
            QVERIFY(mm);
            if (oversize == TForm4::Oversize::Cut)
                QCOMPARE(*mm, 10.0);
            else
                QVERIFY(*mm < 10 &&
                        *mm * Form4->ImageWidth() / Session.View.PixelsPerUnit <= page + 1e-9);
            QVERIFY(QFileInfo(printer.outputFileName()).size() > 0);
        }
        QVERIFY(messages.isEmpty());

        QTest::keyClick(Form4, Qt::Key_L);
        QVERIFY(!Session.Legend.shown);
        Form4->ResetView(); // back where the picture without it was taken
        QCOMPARE(Form4->Picture(), without);
        Form4->SetLanguage(kStartupLanguage);
    }
    // On a full disk (a file size limit here) every save from the window fails with the reason
    // in the window's language and leaves the old file as it was; a pipe nobody writes and a
    // file nested without end are refused with a message, the plot on screen untouched.
    void failedSavesAndHostileOpensLoseNothing() {
        QVERIFY(Plot(QStringLiteral("Sin(X)")));
        QTemporaryDir dir;
        const QByteArray old(200, '#');
        const QStringList paths{dir.filePath(QStringLiteral("scene.plotvane")),
                                dir.filePath(QStringLiteral("plot.png")),
                                dir.filePath(QStringLiteral("plot.svg"))};
        for (const QString& path : paths)
            QCOMPARE(WriteWhole(path, old), QString());
        rlimit limit{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit low = limit;
        low.rlim_cur = 300;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &low), 0);
        messages.clear();
        const bool saved = SavePlotFile(paths[0]);
        const bool png = Form4->SaveImage(paths[1]);
        const bool svg = Form4->SaveImage(paths[2]);
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, previous);
        QVERIFY(!saved && !png && !svg);
        QCOMPARE(messages,
                 (QStringList{QStringLiteral("Не вдалося зберегти графік: Файл завеликий"),
                              QStringLiteral("Не вдалося зберегти зображення: Файл завеликий"),
                              QStringLiteral("Не вдалося зберегти зображення: Файл завеликий")}));
        for (const QString& path : paths) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), old);
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);

        const QImage shown = Form4->Picture().copy();
        const QString fifo = dir.filePath(QStringLiteral("pipe.plotvane"));
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString deep = dir.filePath(QStringLiteral("deep.plotvane"));
        QCOMPARE(WriteWhole(deep, "{\"format\": \"plotvane-plot\", \"version\": " +
                                      QByteArray(70000, '[') + QByteArray(70000, ']') + "}"),
                 QString());
        messages.clear();
        QVERIFY(!OpenPlotFile(fifo));
        QVERIFY(!OpenPlotFile(deep));
        QVERIFY(!OpenPlotFile(QStringLiteral("/dev/zero")));
        QCOMPARE(messages,
                 (QStringList{
                     QStringLiteral("Не вдалося прочитати файл графіка: Це не звичайний файл"),
                     QStringLiteral("Це не файл графіка або його пошкоджено: вкладеність глибша, "
                                    "ніж буває у файлі графіка"),
                     QStringLiteral("Не вдалося прочитати файл графіка: Це не звичайний файл")}));
        QCOMPARE(Form4->Picture(), shown);
        QCOMPARE(int(Session.FunctionCount), 1);
    }

    // An open replaces the whole scene, and its undo gives the whole scene back: the picture,
    // the interval fields, the step and the boxes, so the next save writes what was there.
    void undoOfAnOpenGivesBackTheWholeScene() {
        QVERIFY(Plot(QStringLiteral("A*X")));
        Form8->Edit11->setText(QStringLiteral("0.5"));
        Form8->ScrollBar[1]->setValue(Form8->ScrollBar[1]->value() + 1); // A = 0.5
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.plotvane"));
        QVERIFY(SavePlotFile(first));
        const QString firstFrom = Form1->Edit4->text();
        Form1->Edit4->setText(QStringLiteral("-2"));
        Form1->Edit5->setText(QStringLiteral("7"));
        Form8->Edit11->setText(QStringLiteral("2"));
        Form8->ScrollBar[1]->setValue(Form8->ScrollBar[1]->value() + 1); // A = 2.5
        const QImage before = Form4->Picture().copy();
        const QString saved = dir.filePath(QStringLiteral("before.plotvane"));
        QVERIFY(SavePlotFile(saved));

        // Opened twice, undone once: back to the first open's scene.
        QVERIFY(OpenPlotFile(first));
        const QImage opened = Form4->Picture().copy();
        QVERIFY(OpenPlotFile(saved));
        emit Form6->undoRequested();
        QCOMPARE(Form4->Picture(), opened);
        QCOMPARE(Form1->Edit4->text(), firstFrom);
        QCOMPARE(Form8->Edit11->text(), QStringLiteral("0.5"));
        QCOMPARE(Form8->Edit[1]->text(), QStringLiteral("0.5"));
        emit Form6->undoRequested();
        QCOMPARE(Form4->Picture(), before);
        QCOMPARE(Form1->Edit4->text(), QStringLiteral("-2"));
        QCOMPARE(Form1->Edit5->text(), QStringLiteral("7"));
        QCOMPARE(Form8->Edit11->text(), QStringLiteral("2"));
        QCOMPARE(Form8->Edit[1]->text(), QStringLiteral("2.5"));
        const QString again = dir.filePath(QStringLiteral("again.plotvane"));
        QVERIFY(SavePlotFile(again));
        QFile a(saved), b(again);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), a.readAll());
        QCOMPARE(messages, QStringList());
    }

    // A plot file named on the command line, as a path or as a desktop's file: address, also
    // in a folder with spaces and Cyrillic letters, opens as Open plot opens it; a damaged one
    // gives the same message; of several, the first opens and the others are told.
    void plotFileFromTheCommandLine() {
        QVERIFY(Plot(QStringLiteral("Cos(X)")));
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("мої графіки"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/плот один.plotvane");
        QVERIFY(SavePlotFile(file));
        const QImage saved = Form4->Picture().copy();
        const QString bad = folder + QStringLiteral("/bad.plotvane");
        QCOMPARE(WriteWhole(bad, "{"), QString());
        for (const QString& named : {file, QUrl::fromLocalFile(file).toString()}) {
            Form1->BitBtn4Click();
            messages.clear();
            QVERIFY(OpenFromArguments({named}));
            QCOMPARE(messages, QStringList());
            QCOMPARE(Form4->Picture(), saved);
        }
        messages.clear();
        QVERIFY(!OpenFromArguments({bad}));
        QCOMPARE(messages,
                 QStringList{QStringLiteral(
                     "Це не файл графіка або його пошкоджено: він уривається на байті 2")});
        messages.clear();
        QVERIFY(OpenFromArguments({file, bad}));
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(file), qPrintable(messages[0]));
        QVERIFY(!OpenFromArguments({}));
    }

    // Remove, hide, edit and undo one curve from the navigator's list: the picture, the list
    // and the session stay in step, and each undo brings the picture back.
    QStringList Listed() const {
        QStringList texts;
        for (int i = 0; i < Form6->ComboBox1->count(); ++i)
            texts << Form6->ComboBox1->itemText(i);
        return texts;
    }
    void oneCurveAtATime() {
        for (const char* t : {"X", "X/2", "Sin(X)", "X^2/4", "-X"})
            QVERIFY(Plot(QString::fromLatin1(t)));
        Form4->RedrawAll();
        const QImage five = Form4->Picture().copy();
        Form6->ComboBox1->setCurrentIndex(2);
        QCOMPARE(Form6->CurrentCurve(), std::optional<std::size_t>(2));
        emit Form6->removeRequested(2);
        QCOMPARE(int(Session.FunctionCount), 4);
        QCOMPARE(Listed(), (QStringList{"X", "X/2", "X^2/4", "-X"}));
        const QImage four = Form4->Picture().copy();
        QVERIFY(four != five);

        emit Form6->hideRequested(0);
        QVERIFY(Session.Functions()[0].Hidden);
        QCOMPARE(Listed().size(), 4); // a hidden curve stays listed
        const QImage hidden = Form4->Picture().copy();
        QVERIFY(hidden != four);

        emit Form6->editRequested(1);
        QCOMPARE(Form1->PageControl1->currentIndex(), 1);
        QCOMPARE(Form1->Edit3->text(), QStringLiteral("X/2"));
        Form1->Edit3->setText(QStringLiteral("X/3"));
        QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
        QCOMPARE(int(Session.FunctionCount), 4); // replaced in place, not added
        QCOMPARE(Listed(), (QStringList{"X", "X/3", "X^2/4", "-X"}));

        emit Form6->undoRequested(); // the edit
        QCOMPARE(Listed(), (QStringList{"X", "X/2", "X^2/4", "-X"}));
        QCOMPARE(Form4->Picture(), hidden);
        emit Form6->undoRequested(); // the hiding
        QCOMPARE(Form4->Picture(), four);
        emit Form6->undoRequested(); // the removal
        QCOMPARE(Form4->Picture(), five);
        QCOMPARE(Listed().size(), 5);
        Form1->BitBtn4Click(); // clear screen, undone too
        QCOMPARE(int(Session.FunctionCount), 0);
        emit Form6->undoRequested();
        QCOMPARE(int(Session.FunctionCount), 5);
        QCOMPARE(Form4->Picture(), five);
    }

    // With keys only: a slider steps as the mouse does, a value can be typed with a strict
    // reader, Escape leaves the panel, and the navigator's keys are reached with Tab.
    void parametersFromTheKeyboard() {
        QVERIFY(Plot(QStringLiteral("A*X")));
        Form8->Edit11->setText(QStringLiteral("1"));
        Form8->show();
        QScrollBar* a = Form8->ScrollBar[1];
        QVERIFY(a->focusPolicy() & Qt::TabFocus);
        const QString before = Form8->Edit[1]->text();
        QTest::keyClick(a, Qt::Key_Right);
        QCOMPARE(Form8->Edit[1]->text().toStdString(),
                 StepParameter(before.toStdString(), 1, 0, 1).box);
        QVERIFY(!Form8->SetValue(1, "2.5"));
        QCOMPARE(Form8->Edit[1]->text(), QStringLiteral("2.5"));
        // A screen reader reads the slider's value as the box shows it, not its position.
        QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(a);
        QVERIFY(slider && slider->valueInterface());
        QCOMPARE(slider->valueInterface()->currentValue().toDouble(), 2.5);
        QCOMPARE(slider->text(QAccessible::Value), QStringLiteral("2.5"));
        QCOMPARE(double(Session.Parameters[0].ParamValue), 2.5);
        QTest::keyClick(a, Qt::Key_Right);
        QCOMPARE(Form8->Edit[1]->text(), QStringLiteral("3.5")); // the next step starts there
        QTest::keyClick(a, Qt::Key_PageDown);
        QCOMPARE(Form8->Edit[1]->text(), QStringLiteral("2.5"));
        QTest::keyClick(a, Qt::Key_Up); // up is more, as right is
        QCOMPARE(Form8->Edit[1]->text(), QStringLiteral("3.5"));
        QTest::keyClick(a, Qt::Key_Left);
        QCOMPARE(Form8->SetValue(1, "1,5"), std::optional(Message::InvalidValue));
        QCOMPARE(Form8->SetValue(1, "1.5x"), std::optional(Message::InvalidValue));
        QCOMPARE(Form8->SetValue(1, "1e400"), std::optional(Message::OutOfRange));
        QCOMPARE(Form8->Edit[1]->text(), QStringLiteral("2.5")); // a refused value changes nothing
        QTest::keyClick(Form8, Qt::Key_Escape);
        QVERIFY(!Form8->isVisible());
        for (QToolButton* key : Form6->findChildren<QToolButton*>())
            QVERIFY2(key->focusPolicy() == Qt::TabFocus, qPrintable(key->objectName()));
    }

    // The Set value dialog takes a paste as every other field does: whole, however long, with
    // look-alikes read as ASCII; a parameter stepped to beyond the double range saves and opens.
    void setValueTakesPastesAsTheOtherFields() {
        QVERIFY(Plot(QStringLiteral("A*X")));
        const struct {
            QString pasted;
            QString box;
        } cases[] = {
            // Cut at Qt's usual 32,767 characters it would read 0.
            {QString(40000, QLatin1Char('0')) + QStringLiteral("0.5"), QStringLiteral("0.5")},
            {QStringLiteral("\u2212") + QStringLiteral("2.5"), QStringLiteral("-2.5")},
            {QStringLiteral("\uFF13"), QStringLiteral("3")},  // a full-width digit
            {QStringLiteral("1\u00A0"), QStringLiteral("1")}, // with a no-break space
        };
        for (const auto& c : cases) {
            QTimer::singleShot(0, [&c] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                auto* edit = dialog->findChild<QLineEdit*>();
                QVERIFY(edit);
                edit->selectAll();
                edit->insert(c.pasted); // as a paste: through the field's validator
                dialog->accept();
            });
            Form8->SetValueDialog(1);
            QCOMPARE(Form8->Edit[1]->text(), c.box);
        }
        QCOMPARE(messages, QStringList());

        // A control character pasted into the step becomes a space, so the file saved with it
        // opens again.
        Form8->Edit11->clear();
        Form8->Edit11->insert(QStringLiteral("0.5\u0001"));
        QCOMPARE(Form8->Edit11->text(), QStringLiteral("0.5 "));
        QTemporaryDir pasted;
        QVERIFY(SavePlotFile(pasted.filePath(QStringLiteral("step.plotvane"))));
        QVERIFY(OpenPlotFile(pasted.filePath(QStringLiteral("step.plotvane"))));
        QCOMPARE(messages, QStringList());

        Form8->Edit11->setText(QStringLiteral("1e308"));
        for (int i = 0; i < 3; ++i)
            Form8->ScrollBar[1]->setValue(Form8->ScrollBar[1]->value() + 1);
        QVERIFY(Session.Parameters[0].ParamValue > std::numeric_limits<double>::max());
        const QString box = Form8->Edit[1]->text();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("huge.plotvane"));
        QVERIFY(SavePlotFile(file));
        Form8->Edit11->setText(QStringLiteral("1"));
        Form8->ScrollBar[1]->setValue(Form8->ScrollBar[1]->value() + 1);
        QVERIFY(OpenPlotFile(file));
        QCOMPARE(messages, QStringList());
        QCOMPARE(Form8->Edit[1]->text(), box);
        QCOMPARE(Form8->Edit11->text(), QStringLiteral("1e308"));
    }

    // A megabyte pasted into any field answers with a short message or its reading: never a
    // message box wider than the screen, never the window frozen on it.
    void megabytePastesAnswerShortly() {
        QVERIFY(Plot(QStringLiteral("A*X")));
        const QString mega(1 << 20, QLatin1Char('7'));
        const QString sum = QStringLiteral("X+").repeated(1 << 19) + QStringLiteral("1");
        auto expectShort = [&](const char* field) {
            for (const QString& m : messages)
                QVERIFY2(m.size() < 300, field);
            messages.clear();
        };
        Form1->Edit3->setText(mega + QStringLiteral("X"));
        Form1->BitBtn1Click();
        expectShort("function, a number joined to X");
        Form1->Edit3->setText(sum);
        Form1->BitBtn1Click();
        expectShort("function, a long sum");
        Form1->Edit4->setText(mega);
        Form1->Edit5->setText(QStringLiteral("x") + mega);
        expectShort("interval");
        Form8->Edit11->setText(mega);
        Form8->ScrollBar[1]->setValue(Form8->ScrollBar[1]->value() + 1);
        expectShort("step");
        QVERIFY(Form8->SetValue(1, (mega + QStringLiteral("x")).toStdString()));
        expectShort("set value");
        Form8->Edit11->setText(QStringLiteral("1"));
        ValueTableWindow->ShowFor(0);
        for (QLineEdit* edit :
             {ValueTableWindow->EditFrom, ValueTableWindow->EditTo, ValueTableWindow->EditStep}) {
            const QString kept = edit->text();
            edit->setText(mega);
            QVERIFY(!ValueTableWindow->Compute());
            expectShort(qPrintable(edit->objectName()));
            edit->setText(kept);
        }
        ValueTableWindow->hide();
    }

    void commandLineDrawsTheWindowsPixels() {
        Form5->ColorBox1->setCurrentIndex(12); // blue
        Form5->SpinEdit1->setValue(2);
        QVERIFY(Plot(QStringLiteral("Sin(X)")));
        Form5->ColorBox1->setCurrentIndex(9); // red
        Form5->SpinEdit1->setValue(1);
        Form5->RadioButton2->setChecked(true);
        QVERIFY(Plot(QStringLiteral("X/2")));
        Form4->ShiftView(50, 0);
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("same.png"));
        QProcess run;
        run.start(QStringLiteral(PLOTVANE_PLOT),
                  {QStringLiteral("-o"), png, QStringLiteral("--size"),
                   QString::number(Form4->Picture().width()),
                   QString::number(Form4->Picture().height()), QStringLiteral("--origin"),
                   QString::number(OriginX()), QString::number(OriginY()),
                   QStringLiteral("Sin(X)@Blue@2"), QStringLiteral("X/2@red@1@points")});
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(run.readAllStandardError(), QByteArray());
        QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), Form4->Picture());
    }

    // An overflowing curve is reported once, by the Execute that adds it; it is listed in
    // both lists, later redraws stay quiet and later functions are drawn and listed.
    void overflowWhileDrawingIsReportedOnce() {
        QVERIFY(Plot(QStringLiteral("Sin(X)")));
        messages.clear();
        QVERIFY(Plot(QStringLiteral("10^(4000*X)*10^(4000*X)")));
        QCOMPARE(messages, QStringList{QStringLiteral("Floating point overflow")});
        QCOMPARE(Form6->ComboBox1->count(), 2);
        QCOMPARE(Form6->ComboBox1->itemText(1), QStringLiteral("10^(4000*X)*10^(4000*X)"));
        QVERIFY(Form4->isVisible() && Form6->isVisible());

        messages.clear();
        Form6->SpeedButton1Click();
        Form6->SpeedButton6Click();
        QVERIFY(messages.isEmpty());

        // A function added after it is drawn.
        QVERIFY(Plot(QStringLiteral("X-X+0.5")));
        QVERIFY(messages.isEmpty());
        QCOMPARE(Form6->ComboBox1->count(), 3);
        // y = 0.5 lies between grid lines: only the new curve colours it.
        const int row = OriginY() - Session.View.PixelsPerUnit / 2;
        QVERIFY(Pixel(OriginX() + 5, row) != QColor(Qt::white));
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    PlotWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PlotWindowsTest.moc"

// Asks the plot about its curves through the real windows, headless: the trace, the value at a
// typed X, the questions of the plot's menu and the results panel.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <utility>

#include "analysis/Area.h"
#include "analysis/CurveFunction.h"
#include "analysis/Extrema.h"
#include "analysis/Findings.h"
#include "analysis/Trace.h"
#include "analysis/Zeros.h"
#include "core/ViewMath.h"
#include "core/model/PlotSession.h"
#include "dialogs/Unit3.h"
#include "main/Application.h"
#include "main/Unit1.h"
#include "main/Windows.h"
#include "plot/QuestionOverlay.h"
#include "plot/ResultsPanel.h"
#include "plot/Unit4.h"
#include "plot/Unit5.h"
#include "plot/Unit6.h"
#include "plot/Unit8.h"
#include "ui/Messages.h"

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The pixel where curve y = f(x) is drawn at plot x.
QPoint PixelAt(long double x, long double y) {
    const PlotView& v = Session.View;
    return {int(std::lround(v.OriginX + x * v.PixelsPerUnit)),
            int(std::lround(v.OriginY - y * v.PixelsPerUnit))};
}

// The lines the core gives for the roots of `function` over `range`.
QStringList CoreRootLines(const std::string& function, const AnalysisRange& range,
                          Language language) {
    CurveFunction f(function, Session.Parameters);
    QStringList lines;
    for (const Finding& finding : FindRoots(f, range).findings)
        lines << Q(FindingLine(language, finding));
    return lines;
}

QStringList PanelLines() {
    QStringList lines;
    for (int i = 0; i < ResultsWindow->Results->topLevelItemCount(); ++i)
        lines << ResultsWindow->Results->topLevelItem(i)->data(0, Qt::UserRole).toString();
    return lines;
}

} // namespace

class AnalysisTest : public QObject {
    Q_OBJECT

    QStringList messages;

    QuestionOverlay* Overlay() const { return Form4->Overlay(); }

    bool Plot(const QString& text) {
        const int before = Session.FunctionCount;
        Form1->Edit3->setText(text);
        QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
        return Session.FunctionCount == before + 1;
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), Form4->Image1->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(Form4->Image1, &e);
    }
    void Click(QPoint at) {
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(Form4, &e);
    }
    // The plot's context menu opened at `at`, then one of its items chosen.
    void MenuAt(QPoint at, QAction* item) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, Form4->Image1->mapToGlobal(at));
        QApplication::sendEvent(Form4->Image1, &e);
        QVERIFY(Form4->PopupMenu1->isVisible());
        QVERIFY(item->isEnabled());
        item->trigger();
        Form4->PopupMenu1->hide();
    }

private slots:
    void initTestCase() {
        SetMessageHandler([this](const QString& text) { messages << text; });
        CreateWindows();
        ShowMainWindow();
        Form1->ApplyLanguage(int(Language::English));
    }

    void init() {
        messages.clear();
        if (Form6->isVisible()) Form6->close();
        Form1->PageControl1->setCurrentIndex(1);
        Form1->BitBtn4Click();
        Form1->CheckBox1->setChecked(false);
        Form5->RadioButton1->setChecked(true);
    }

    void cleanup() { QVERIFY(messages.isEmpty()); }

    // A click on a curve catches it; a click on empty space lets go, as Escape does, and then
    // the arrows pan again. A drag never catches.
    void clickCatchesAndLetsGo() {
        QVERIFY(Plot(QStringLiteral("X")));
        QVERIFY(Plot(QStringLiteral("X/2+6")));
        const QPoint onFirst = PixelAt(2, 2) + QPoint(2, 3);
        Click(PixelAt(-3, 5)); // empty space
        QVERIFY(!Overlay()->Caught());
        Click(onFirst);
        QCOMPARE(Overlay()->Caught(), std::optional<std::size_t>(0));
        QCOMPARE(Overlay()->MarkerColumn(), onFirst.x());
        QVERIFY(ResultsWindow->isVisible());
        QCOMPARE(ResultsWindow->CurveShown->text(), QStringLiteral("X"));
        QCOMPARE(ResultsWindow->ValueShown->text(), Q(XText(Overlay()->MarkerX(), 2)));
        // The other curve, by a click and by Down; Down again comes round.
        Click(PixelAt(0, 6));
        QCOMPARE(Overlay()->Caught(), std::optional<std::size_t>(1));
        Key(Qt::Key_Down);
        QCOMPARE(Overlay()->Caught(), std::optional<std::size_t>(0));
        QCOMPARE(ResultsWindow->CurveShown->text(), QStringLiteral("X"));
        // The view did not move for any of it.
        const int ox = Session.View.OriginX, oy = Session.View.OriginY;
        Key(Qt::Key_Escape);
        QVERIFY(!Overlay()->Caught());
        QVERIFY(Form6->isVisible()); // Escape let go only
        Key(Qt::Key_Right);
        QCOMPARE(Session.View.OriginX, ox - kShiftPixels);
        QCOMPARE(Session.View.OriginY, oy);
        // A drag that starts on the curve pans and catches nothing; a click on empty space
        // lets go.
        const QPoint on = PixelAt(1, 1);
        Mouse(QEvent::MouseButtonPress, on, Qt::LeftButton);
        Mouse(QEvent::MouseMove, on + QPoint(10, 0), Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, on + QPoint(10, 0), Qt::NoButton);
        QVERIFY(!Overlay()->Caught());
        QCOMPARE(Session.View.OriginX, ox - kShiftPixels + 10);
        Click(PixelAt(1, 1));
        QVERIFY(Overlay()->Caught());
        Click(PixelAt(1, 4));
        QVERIFY(!Overlay()->Caught());
        // With nothing caught, Escape is the navigator's again.
        Key(Qt::Key_Escape);
        QVERIFY(!Form6->isVisible());
    }

    // Left and Right move the marker a column (Shift: ten), and the read-out's X with it; the
    // pointer's column moves it too.
    void arrowsTraceColumnByColumn() {
        QVERIFY(Plot(QStringLiteral("X^2-2")));
        const QPoint start = PixelAt(1, -1);
        Click(start);
        QVERIFY(Overlay()->Caught());
        const long double before = Overlay()->MarkerX();
        QCOMPARE(double(before), double(ViewPointAt(Session.View, start.x(), 0).x));
        Key(Qt::Key_Right);
        QCOMPARE(Overlay()->MarkerColumn(), start.x() + 1);
        const long double step = Overlay()->MarkerX() - before;
        QCOMPARE(double(step), 1.0 / Session.View.PixelsPerUnit);
        QCOMPARE(ResultsWindow->XShown->text(), QStringLiteral("1.05"));
        QCOMPARE(ResultsWindow->ValueShown->text(), QStringLiteral("-0.9"));
        // The calculator's digits, as the precision dialog sets them.
        Form3->ShowPrecision(4);
        Form3->BitBtn1Click();
        QCOMPARE(ResultsWindow->ValueShown->text(), QStringLiteral("-0.8975"));
        Form3->ShowPrecision(2);
        Form3->BitBtn1Click();
        QCOMPARE(ResultsWindow->ValueShown->text(), QStringLiteral("-0.9"));
        Key(Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(Overlay()->MarkerColumn(), start.x() - 9);
        QCOMPARE(ResultsWindow->XShown->text(), QStringLiteral("0.55"));
        Mouse(QEvent::MouseMove, QPoint(start.x() + 20, 3), Qt::NoButton);
        QCOMPARE(Overlay()->MarkerColumn(), start.x() + 20);
        QCOMPARE(ResultsWindow->XShown->text(), QStringLiteral("2"));
        QCOMPARE(ResultsWindow->ValueShown->text(), QStringLiteral("2"));
        // The picture stays the plain plot; the marker is drawn over it.
        const QImage plain = Form4->Picture().copy();
        Form4->Image1->repaint();
        QCOMPARE(Form4->Picture(), plain);
        const QImage shown = Form4->Image1->grab().toImage();
        QVERIFY(shown.convertToFormat(plain.format()) != plain);
    }

    // "X =": a strict number reader, the message in the panel; the value at exactly that X.
    void valueAtTypedX_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("comma") << "1,5"
                               << "Not a number: \"1,5\". Write digits with a point, such as 1.5";
        QTest::newRow("letter") << "1.5x"
                                << "Not a number: \"1.5x\". Write digits with a point, such as 1.5";
        QTest::newRow("number") << "1.5"
                                << "0.25";
        QTest::newRow("unrounded") << "1.41421356237"
                                   << "0"; // -2.6e-12 at two places
        QTest::newRow("undefined") << "0"
                                   << "";
    }
    void valueAtTypedX() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QVERIFY(Plot(QStringLiteral("X^2-2+0*Ln(X)")));
        Click(PixelAt(2, 2));
        QVERIFY(Overlay()->Caught());
        ResultsWindow->EditAt->setText(typed);
        QTest::keyClick(ResultsWindow->EditAt, Qt::Key_Return);
        if (typed == QStringLiteral("0")) {
            // The engine's message for Ln(0), as the calculator words it.
            Sample undefined = Overlay()->ValueAt(0);
            QVERIFY(undefined.error != 0);
            QCOMPARE(ResultsWindow->ValueAt->text(),
                     Q(ValueText(Language::English, undefined, Session.Precision)));
        } else {
            QCOMPARE(ResultsWindow->ValueAt->text(), shown);
        }
        QVERIFY(messages.isEmpty()); // no modal box
    }

    // Roots from the menu: two lines, each as the core writes it; dots drawn over the plot;
    // Copy takes the chosen line with every digit.
    void rootsFromTheMenu() {
        QVERIFY(Plot(QStringLiteral("X^2-2")));
        Form4->Image1->repaint();
        const QImage before = Form4->Image1->grab().toImage();
        MenuAt(PixelAt(3, 7), Form4->N6);
        QTRY_VERIFY(!Overlay()->Busy());
        const SearchRange searched = Overlay()->Searched();
        QCOMPARE(searched.kind, SearchedRange::VisibleWindow);
        QCOMPARE(searched.range.columns, Form4->ImageWidth());
        const QStringList expected = CoreRootLines("X^2-2", searched.range, Language::English);
        QCOMPARE(expected.size(), 2);
        QCOMPARE(PanelLines(), expected);
        QVERIFY(expected[0].contains(QStringLiteral("-1.41421356")));
        QCOMPARE(ResultsWindow->Asked->text(), QStringLiteral("Roots of X^2-2"));
        QCOMPARE(ResultsWindow->Searched->text(), Q(SearchedText(Language::English, searched)));
        QVERIFY(ResultsWindow->Searched->text().endsWith(QStringLiteral("(visible window)")));
        Form4->Image1->repaint();
        QVERIFY(Form4->Image1->grab().toImage() != before);
        // Copy: the chosen line, else all of them.
        ResultsWindow->Results->topLevelItem(1)->setSelected(true);
        QTest::keyClick(ResultsWindow->Results, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected[1] + QLatin1Char('\n'));
        ResultsWindow->Results->clearSelection();
        ResultsWindow->ButtonCopy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), expected.join(QLatin1Char('\n')) + "\n");
        // A language switch words the lines anew.
        Form1->ApplyLanguage(int(Language::Ukrainian));
        QCOMPARE(PanelLines(), CoreRootLines("X^2-2", searched.range, Language::Ukrainian));
        Form1->ApplyLanguage(int(Language::English));
    }

    // The keys ask about the curve under the pointer or the caught one; a curve on an interval
    // is searched on its interval.
    void keysAndTheCurvesInterval() {
        Form1->CheckBox1->setChecked(true);
        Form1->Edit4->setText(QStringLiteral("-1"));
        Form1->Edit5->setText(QStringLiteral("3"));
        QVERIFY(Plot(QStringLiteral("X^2-2")));
        Click(PixelAt(2, 2));
        QVERIFY(Overlay()->Caught());
        QTest::keyClick(Form4, Qt::Key_R);
        QTRY_VERIFY(Overlay()->Asked() && !Overlay()->Busy());
        QCOMPARE(Overlay()->Searched().kind, SearchedRange::CurveInterval);
        QCOMPARE(double(Overlay()->Searched().range.from), -1.0);
        QCOMPARE(double(Overlay()->Searched().range.to), 3.0);
        QCOMPARE(PanelLines(),
                 CoreRootLines("X^2-2", Overlay()->Searched().range, Language::English));
        QCOMPARE(PanelLines().size(), 1);
        QVERIFY(ResultsWindow->Searched->text().endsWith(QStringLiteral("(the curve's interval)")));
    }

    // M asks for the extrema; the area of 1/X across its pole is refused with the reason, and
    // the pole is listed.
    void extremaAndARefusedArea_data() {
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("asked");
        QTest::newRow("extrema") << "X^3-3*X" << int(Qt::Key_M) << "Minima and maxima of X^3-3*X";
        QTest::newRow("refused area") << "1/X" << int(Qt::Key_A) << "Area under 1/X";
    }
    void extremaAndARefusedArea() {
        QFETCH(QString, function);
        QFETCH(int, key);
        QFETCH(QString, asked);
        QVERIFY(Plot(function));
        Click(PixelAt(2, function == QStringLiteral("1/X") ? 0.5L : 2));
        QVERIFY(Overlay()->Caught());
        Key(key);
        QTRY_VERIFY(Overlay()->Asked() && !Overlay()->Busy());
        QCOMPARE(ResultsWindow->Asked->text(), asked);
        CurveFunction f(function.toStdString(), Session.Parameters);
        const AnalysisRange range = Overlay()->Searched().range;
        const AnalysisResult result = key == Qt::Key_M ? FindExtrema(f, range) : FindArea(f, range);
        QStringList expected;
        for (const Finding& finding : result.findings)
            expected << Q(FindingLine(Language::English, finding));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(PanelLines(), expected);
        QCOMPARE(result.refused, key == Qt::Key_A);
        QCOMPARE(ResultsWindow->Searched->text().contains(
                     Q(std::string(TraceText(Language::English, TraceWord::Refused)))),
                 result.refused);
    }

    // The results follow the parameters: a slider step asks again, and the list shows the new
    // roots once they arrive.
    void sliderUpdatesTheList() {
        QVERIFY(Plot(QStringLiteral("X^2-A")));
        Form8->Edit11->setText(QStringLiteral("1"));
        int position = Form8->ScrollBar[1]->value();
        auto stepTo = [&](double value) { // a slider step moves A by the step
            while (double(Session.Parameters[0].ParamValue) < value)
                Form8->ScrollBar[1]->setValue(++position);
        };
        stepTo(4);
        MenuAt(PixelAt(3, 5), Form4->N6);
        QTRY_VERIFY(!Overlay()->Busy());
        const AnalysisRange range = Overlay()->Searched().range;
        const QStringList four = CoreRootLines("X^2-A", range, Language::English);
        QCOMPARE(four.size(), 2);
        QCOMPARE(PanelLines(), four);
        stepTo(9);
        QCOMPARE(double(Session.Parameters[0].ParamValue), 9.0);
        const QStringList nine = CoreRootLines("X^2-A", range, Language::English);
        QCOMPARE(nine.size(), 2);
        QVERIFY(nine != four);
        QTRY_COMPARE(PanelLines(), nine);
    }

    // Intersections with another shown curve, from the submenu; the area's findings.
    void intersectionsAndArea() {
        QVERIFY(Plot(QStringLiteral("Sin(X)")));
        QVERIFY(Plot(QStringLiteral("Cos(X)")));
        Form4->ResetView();
        QContextMenuEvent e(QContextMenuEvent::Mouse, PixelAt(0, 0),
                            Form4->Image1->mapToGlobal(PixelAt(0, 0)));
        QApplication::sendEvent(Form4->Image1, &e);
        QCOMPARE(Form4->PopupMenu2->actions().size(), 1);
        QCOMPARE(Form4->PopupMenu2->actions()[0]->text(), QStringLiteral("Cos(X)"));
        Form4->PopupMenu2->actions()[0]->trigger();
        Form4->PopupMenu1->hide();
        QTRY_VERIFY(!Overlay()->Busy());
        QCOMPARE(ResultsWindow->Asked->text(),
                 QStringLiteral("Intersections of Sin(X) and Cos(X)"));
        CurveFunction f("Sin(X)", Session.Parameters), g("Cos(X)", Session.Parameters);
        QStringList expected;
        for (const Finding& finding : FindIntersections(f, g, Overlay()->Searched().range).findings)
            expected << Q(FindingLine(Language::English, finding));
        QVERIFY(expected.size() >= 2);
        QCOMPARE(PanelLines(), expected);
        // Away from every curve the questions are off; the keys still work on a curve.
        MenuAt(PixelAt(0, 0), Form4->N9); // Sin(X) passes through the origin
        QTRY_VERIFY(!Overlay()->Busy());
        QCOMPARE(ResultsWindow->Asked->text(), QStringLiteral("Area under Sin(X)"));
        QVERIFY(!PanelLines().isEmpty());
        QContextMenuEvent away(QContextMenuEvent::Mouse, PixelAt(2, 5),
                               Form4->Image1->mapToGlobal(PixelAt(2, 5)));
        QApplication::sendEvent(Form4->Image1, &away);
        QVERIFY(!Form4->N6->isEnabled());
        Form4->PopupMenu1->hide();
        QTRY_VERIFY(Form4->N6->isEnabled());
    }

    // The same lines as plotvane-calc prints for the same question.
    // Without the mouse: Tab catches the first shown curve at the centre, Tab and Shift+Tab go
    // on to the next and the one before; a question with nothing caught and nothing under the
    // pointer asks about the first shown curve and catches it, so the panel says which; At X
    // works on a curve caught by keys; the context menu opens from Shift+F10 and the Menu key;
    // Escape closes the results panel.
    void everyQuestionByKeys() {
        QVERIFY(Plot(QStringLiteral("X")));
        QVERIFY(Plot(QStringLiteral("Sin(X)")));
        QCursor::setPos(Form4->Image1->mapToGlobal(QPoint(3, 3))); // far from both curves
        Key(Qt::Key_Tab);
        QCOMPARE(Overlay()->Caught(), std::optional<std::size_t>(0));
        QCOMPARE(Overlay()->MarkerColumn(), Form4->Image1->width() / 2);
        Key(Qt::Key_Tab);
        QCOMPARE(Overlay()->Caught(), std::optional<std::size_t>(1));
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Overlay()->Caught(), std::optional<std::size_t>(0));
        QVERIFY(ResultsWindow->isVisible());
        ResultsWindow->EditAt->setText(QStringLiteral("1.5"));
        QTest::keyClick(ResultsWindow->EditAt, Qt::Key_Return);
        QCOMPARE(ResultsWindow->ValueAt->text(), QStringLiteral("1.5"));

        Key(Qt::Key_Escape); // lets go
        QVERIFY(!Overlay()->Caught());
        // I with nothing caught: the first shown curve, the others to meet listed at its marker.
        Key(Qt::Key_I);
        QCOMPARE(Overlay()->Caught(), std::optional<std::size_t>(0));
        QVERIFY(Form4->PopupMenu2->isVisible());
        QCOMPARE(Form4->PopupMenu2->actions().size(), 1);
        QCOMPARE(Form4->PopupMenu2->pos(), Form4->Image1->mapToGlobal(Overlay()->MarkerPixel()));
        Form4->PopupMenu2->hide();
        QCoreApplication::processEvents(); // a menu's closing is taken after its item has run
        Overlay()->LetGo();
        Key(Qt::Key_R);
        QCOMPARE(Overlay()->Caught(), std::optional<std::size_t>(0));
        QVERIFY(Overlay()->Asked());
        QCOMPARE(ResultsWindow->CurveShown->text(), QStringLiteral("X"));

        for (auto [key, modifiers] :
             {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
            if (key == Qt::Key_Menu) {
                QContextMenuEvent e(QContextMenuEvent::Keyboard, QPoint(), QPoint());
                QApplication::sendEvent(Form4, &e);
            } else {
                Key(key, modifiers);
            }
            QVERIFY(Form4->PopupMenu1->isVisible());
            QVERIFY(Form4->N6->isEnabled()); // about the caught curve
            Form4->PopupMenu1->hide();
        }

        QTest::keyClick(ResultsWindow, Qt::Key_Escape);
        QVERIFY(!ResultsWindow->isVisible());
        Overlay()->LetGo();
        Overlay()->ClearFindings();
    }

    // The findings' labels and the marker's read-out keep clear of the windows over the plot:
    // under the results panel and the navigator, only the findings' dots and the marker differ
    // from the plain picture; the room follows the panel when it moves or hides.
    void labelsKeepClearOfTheWindowsOverThePlot() {
        QVERIFY(Plot(QStringLiteral("Cos(X)")));
        const QImage plain = Form4->Image1->grab().toImage();
        Key(Qt::Key_Tab);
        Key(Qt::Key_M);
        QTRY_VERIFY(!Overlay()->Busy());
        QVERIFY(ResultsWindow->isVisible());
        QVERIFY(Form6->isVisible());
        auto inImage = [](QWidget* w) {
            const QRect frame = w->frameGeometry();
            return QRect(Form4->Image1->mapFromGlobal(frame.topLeft()), frame.size()) &
                   Form4->Image1->rect();
        };
        auto covers = [](const QuestionOverlay::Room& room, const QRect& r) {
            return std::find(room.covered.begin(), room.covered.end(), r) != room.covered.end();
        };
        const QuestionOverlay::Room room = Overlay()->LabelRoom();
        QCOMPARE(room.visible, Form4->Image1->rect());
        QVERIFY(covers(room, inImage(ResultsWindow)));
        QVERIFY(covers(room, inImage(Form6)));
        QVERIFY(!inImage(ResultsWindow).isEmpty()); // the panel lies over the plot here

        std::vector<QPoint> marks{
            PixelAt(Overlay()->MarkerX(), Overlay()->ValueAt(Overlay()->MarkerX()).value)};
        for (const Finding& f : Overlay()->Result().findings)
            marks.push_back(PixelAt(f.x, f.y));
        QVERIFY(marks.size() > 3);
        const QImage shown = Form4->Image1->grab().toImage();
        int differing = 0;
        for (const QRect& r : room.covered)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    if (shown.pixel(x, y) == plain.pixel(x, y)) continue;
                    ++differing;
                    const bool onMark = std::any_of(marks.begin(), marks.end(), [&](QPoint m) {
                        return std::abs(m.x() - x) <= 7 && std::abs(m.y() - y) <= 7;
                    });
                    QVERIFY2(onMark,
                             qPrintable(
                                 QStringLiteral("a label at %1, %2 under a window").arg(x).arg(y)));
                }
        QVERIFY(differing > 0); // the dots under the panel are drawn

        QSignalSpy repaint(Overlay(), &QuestionOverlay::changed);
        ResultsWindow->move(ResultsWindow->pos() - QPoint(100, 0));
        QVERIFY(repaint.count() > 0);
        QVERIFY(covers(Overlay()->LabelRoom(), inImage(ResultsWindow)));
        ResultsWindow->hide();
        QCOMPARE(Overlay()->LabelRoom().covered, std::vector<QRect>{inImage(Form6)});
        Overlay()->LetGo();
        Overlay()->ClearFindings();
    }

    void sameDigitsAsTheCalculatorTool() {
        Form1->CheckBox1->setChecked(true);
        Form1->Edit4->setText(QStringLiteral("-5"));
        Form1->Edit5->setText(QStringLiteral("5"));
        QVERIFY(Plot(QStringLiteral("X^2-2")));
        MenuAt(PixelAt(2, 2), Form4->N6);
        QTRY_VERIFY(!Overlay()->Busy());
        const AnalysisRange range = Overlay()->Searched().range;
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C")); // English words
        run.setProcessEnvironment(environment);
        run.start(QStringLiteral(PLOTVANE_CALC),
                  {QStringLiteral("-l"), QStringLiteral("en"), QStringLiteral("--roots"),
                   QStringLiteral("X^2-2"), QStringLiteral("-5"), QStringLiteral("5"),
                   QStringLiteral("--columns"), QString::number(range.columns)});
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitCode(), 0);
        QStringList printed = QString::fromUtf8(run.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(printed.size(), 2);
        QCOMPARE(PanelLines(), printed);
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    AnalysisTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AnalysisTest.moc"

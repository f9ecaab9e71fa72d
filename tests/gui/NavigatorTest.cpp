// The navigator and the windows around it, headless: the list's box in step with its entries
// after an open, a removal and a hiding; its commands enabled only when they apply; Ctrl+Z and
// the keypad's zoom keys wherever the focus is; the parameters panel, the plot window and the
// table of values coming forward where they should.
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "core/Languages.h"
#include "core/model/PlotModel.h"
#include "core/model/PlotSession.h"
#include "main/Application.h"
#include "main/PlotFileCommands.h"
#include "main/Unit1.h"
#include "main/Windows.h"
#include "plot/TableWindow.h"
#include "plot/Unit4.h"
#include "plot/Unit6.h"
#include "plot/Unit8.h"
#include "ui/Messages.h"

Q_DECLARE_METATYPE(Language)

namespace {

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QComboBox* Box() {
    return Form6->ComboBox1;
}

QStringList Listed() {
    QStringList texts;
    for (int i = 0; i < Box()->count(); ++i)
        texts << Box()->itemText(i);
    return texts;
}

// The text the curve the box stands for was plotted with, or nothing.
QString ShownCurveText() {
    const auto curve = Form6->CurrentCurve();
    return curve ? QString::fromStdString(Session.Functions()[*curve].FunctionText) : QString();
}

// Where the keys of a case are sent.
enum Target { Navigator, TheBox, TheBoxLine, PlotWindow };

QWidget* Receiver(int target) {
    switch (target) {
    case Navigator:
        return Form6;
    case TheBox:
        return Box();
    case TheBoxLine:
        return Box()->lineEdit();
    default:
        return Form4;
    }
}

// Waits until `window` is the active window (a tool window's QWindow counts as active with
// its parent, so QTest's own wait would not do).
bool BecomesActive(QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

bool Activate(QWidget* window) {
    window->activateWindow();
    return BecomesActive(window);
}

} // namespace

class NavigatorTest : public QObject {
    Q_OBJECT

    QStringList messages;

    bool Plot(const QString& text) {
        const int before = Session.FunctionCount;
        Form1->Edit3->setText(text);
        Form1->BitBtn1Click();
        return Session.FunctionCount == before + 1;
    }
    bool PlotAll(const QStringList& texts) {
        for (const QString& t : texts)
            if (!Plot(t)) return false;
        return true;
    }
    // No change left to undo, and no curve.
    void ForgetHistory() {
        while (Model.UndoLast()) {
        }
        ClearFunctions(Session);
        Model.Changed.Announce(PlotChange::Curves | PlotChange::Parameters);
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
        Form8->hide();
        Form1->PageControl1->setCurrentIndex(1);
        Form1->Edit3->clear();
        Form1->BitBtn4Click();
        QCOMPARE(Box()->currentText(), QString());
    }

    void cleanup() { QCOMPARE(messages, QStringList()); }

    // After an open the box shows a curve of the opened plot, never the one before it: the
    // shown text when the opened plot has it too, else the entry in the shown one's place, the
    // last when the list grew shorter; empty for a plot without curves.
    void boxAfterOpen_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("chosen"); // -1: a text typed into the box instead
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the first in place")
            << QStringList{"X", "X^2"} << 0 << QStringList{"Cos(X)", "X/2"} << "Cos(X)";
        QTest::newRow("past the end: the last")
            << QStringList{"X", "X^2", "Sin(X)"} << 2 << QStringList{"Cos(X)", "X/2"} << "X/2";
        QTest::newRow("a text both have")
            << QStringList{"X", "Tg(X)"} << 1 << QStringList{"Cos(X)", "Tg(X)"} << "Tg(X)";
        QTest::newRow("typed text")
            << QStringList{"X"} << -1 << QStringList{"Cos(X)", "X/2"} << "Cos(X)";
        QTest::newRow("no curves") << QStringList{"X", "X^2"} << 1 << QStringList{} << "";
    }
    void boxAfterOpen() {
        QFETCH(QStringList, before);
        QFETCH(int, chosen);
        QFETCH(QStringList, opened);
        QFETCH(QString, expected);
        QVERIFY(PlotAll(opened));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("opened.plotvane"));
        QVERIFY(SavePlotFile(file));
        Form1->BitBtn4Click();
        QVERIFY(PlotAll(before));
        if (chosen >= 0)
            Box()->setCurrentIndex(chosen);
        else
            Box()->setEditText(QStringLiteral("Abs(X)"));
        QVERIFY(OpenPlotFile(file));
        QCOMPARE(Listed(), opened);
        QCOMPARE(Box()->currentText(), expected);
        QCOMPARE(ShownCurveText(), expected); // the entry maps to that very curve
        QCOMPARE(Form6->N4->isEnabled(), !expected.isEmpty());
    }

    // After a removal the box shows the entry now in the removed one's place (the last when it
    // was the last), a twin with the same text, or nothing.
    void boxAfterRemove_data() {
        QTest::addColumn<QStringList>("curves");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("expected");
        const QStringList three{"X", "X^2", "Sin(X)"};
        QTest::newRow("first") << three << 0 << "X^2";
        QTest::newRow("middle") << three << 1 << "Sin(X)";
        QTest::newRow("last") << three << 2 << "X^2";
        QTest::newRow("the only one") << QStringList{"X"} << 0 << "";
        QTest::newRow("one of twins") << QStringList{"Sin(X)", "X", "Sin(X)"} << 2 << "Sin(X)";
    }
    void boxAfterRemove() {
        QFETCH(QStringList, curves);
        QFETCH(int, removed);
        QFETCH(QString, expected);
        QVERIFY(PlotAll(curves));
        Box()->setCurrentIndex(removed);
        QCOMPARE(Form6->CurrentCurve(), std::optional(std::size_t(removed)));
        QVERIFY(Form6->N4->isEnabled());
        Form6->N4->trigger();
        QStringList left = curves;
        left.removeAt(removed);
        QCOMPARE(Listed(), left);
        QCOMPARE(Box()->currentText(), expected);
        QCOMPARE(ShownCurveText(), expected);
        // The undo brings the curve back; the box keeps what it shows, and an empty box shows
        // the first entry, as after an open.
        Form6->N5->trigger();
        QCOMPARE(Listed(), curves);
        QCOMPARE(Box()->currentText(), expected.isEmpty() ? curves.first() : expected);
    }

    // A hidden curve stays listed and shown, its entry greyed and named hidden in the language
    // of the interface, mapping to its curve; shown again, it loses the mark.
    void hiddenCurvesAreMarked_data() {
        QTest::addColumn<Language>("language");
        QTest::newRow("uk") << Language::Ukrainian;
        QTest::newRow("ru") << Language::Russian;
        QTest::newRow("en") << Language::English;
    }
    void hiddenCurvesAreMarked() {
        QFETCH(Language, language);
        QVERIFY(PlotAll({"X", "X^2", "Sin(X)"}));
        Box()->setCurrentIndex(1);
        Form6->N2->trigger();
        QVERIFY(Session.Functions()[1].Hidden);
        Form1->ApplyLanguage(int(language)); // the marks follow the language
        const QString mark = Q(WindowText(language, WindowWord::HiddenCurve));
        QVERIFY(!mark.trimmed().isEmpty());
        QCOMPARE(Listed(), (QStringList{"X", "X^2", "Sin(X)"}));
        QCOMPARE(Box()->currentText(), QStringLiteral("X^2"));
        QCOMPARE(Form6->CurrentCurve(), std::optional(std::size_t(1)));
        QCOMPARE(Box()->itemData(1).toULongLong(), 1ULL);
        const QColor grey = Form6->palette().color(QPalette::Disabled, QPalette::Text);
        for (int i = 0; i < Box()->count(); ++i) {
            const bool hidden = i == 1;
            QCOMPARE(Box()->itemData(i, Qt::ForegroundRole).value<QColor>() == grey, hidden);
            QCOMPARE(Box()->itemData(i, Qt::FontRole).value<QFont>().italic(), hidden);
            const QString named = hidden ? Box()->itemText(i) + mark : QString();
            QCOMPARE(Box()->itemData(i, Qt::ToolTipRole).toString(), named);
            QCOMPARE(Box()->itemData(i, Qt::AccessibleTextRole).toString(), named);
        }
        Form6->N2->trigger(); // shown again
        QVERIFY(!Session.Functions()[1].Hidden);
        QCOMPARE(Box()->currentText(), QStringLiteral("X^2"));
        QVERIFY(!Box()->itemData(1, Qt::ForegroundRole).isValid());
        QVERIFY(!Box()->itemData(1, Qt::ToolTipRole).isValid());
        Form1->ApplyLanguage(int(kStartupLanguage));
    }

    void hiddenMarksDifferByLanguage() {
        QStringList marks;
        for (Language l : {Language::English, Language::Russian, Language::Ukrainian})
            marks << Q(WindowText(l, WindowWord::HiddenCurve));
        QCOMPARE(marks.removeDuplicates(), 0);
    }

    // The curve commands work on the curve the box shows: with none shown they are disabled.
    void curveCommandsNeedAShownCurve_data() {
        QTest::addColumn<QStringList>("curves");
        QTest::addColumn<int>("chosen");    // -1: none
        QTest::addColumn<QString>("typed"); // then typed over the box, when not empty
        QTest::addColumn<bool>("enabled");
        QTest::newRow("nothing plotted") << QStringList{} << -1 << "" << false;
        QTest::newRow("an entry chosen") << QStringList{"X", "X^2"} << 1 << "" << true;
        QTest::newRow("a text not listed") << QStringList{"X"} << -1 << "X+1" << false;
        QTest::newRow("chosen, then edited") << QStringList{"X", "X^2"} << 1 << "X^" << false;
        QTest::newRow("typed as listed") << QStringList{"X", "X^2"} << -1 << "X^2" << true;
    }
    void curveCommandsNeedAShownCurve() {
        QFETCH(QStringList, curves);
        QFETCH(int, chosen);
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        QVERIFY(PlotAll(curves));
        Box()->setCurrentIndex(chosen);
        if (!typed.isEmpty()) {
            Box()->lineEdit()->selectAll();
            QTest::keyClicks(Box()->lineEdit(), typed);
        }
        for (QAction* a : {Form6->N1, Form6->N2, Form6->N3, Form6->N4, Form6->N6})
            QVERIFY2(a->isEnabled() == enabled, qPrintable(a->objectName()));
        // The menu brings its items in step as it opens, and stays so.
        Form6->PopupMenu1->popup(Form6->mapToGlobal(QPoint(10, 40)));
        QCOMPARE(Form6->N4->isEnabled(), enabled);
        Form6->PopupMenu1->hide();
        const int count = Session.FunctionCount;
        Form6->N4->trigger(); // disabled, it removes nothing
        QCOMPARE(int(Session.FunctionCount), enabled ? count - 1 : count);
    }

    // Undo, in the navigator's menu and the plot window's, is there only with a change to undo.
    void undoNeedsAChange() {
        ForgetHistory();
        QVERIFY(PlotAll({"X", "X^2"})); // adding a curve is not undone
        QVERIFY(!Model.CanUndo());
        QVERIFY(!Form6->N5->isEnabled());
        QVERIFY(!Form4->N10->isEnabled());
        Box()->setCurrentIndex(0);
        Form6->N4->trigger();
        QVERIFY(Model.CanUndo());
        QVERIFY(Form6->N5->isEnabled());
        QVERIFY(Form4->N10->isEnabled());
        Form4->N10->trigger();
        QCOMPARE(Listed(), (QStringList{"X", "X^2"}));
        QVERIFY(!Form6->N5->isEnabled());
        QVERIFY(!Form4->N10->isEnabled());
        Form6->N5->trigger(); // disabled: nothing happens
        QCOMPARE(Listed(), (QStringList{"X", "X^2"}));
    }

    // Ctrl+Z undoes the last change of the plot from the navigator, from its box and the box's
    // edit line (whose own text undo does not take it) and from the plot window.
    void ctrlZUndoesThePlot_data() {
        QTest::addColumn<int>("target");
        QTest::newRow("navigator") << int(Navigator);
        QTest::newRow("the box") << int(TheBox);
        QTest::newRow("the box's edit line") << int(TheBoxLine);
        QTest::newRow("plot window") << int(PlotWindow);
    }
    void ctrlZUndoesThePlot() {
        QFETCH(int, target);
        ForgetHistory();
        const QStringList three{"X", "X^2", "Sin(X)"};
        QVERIFY(PlotAll(three));
        Box()->setCurrentIndex(1);
        Form6->N4->trigger();
        QCOMPARE(int(Session.FunctionCount), 2);
        QWidget* receiver = Receiver(target);
        QVERIFY(Activate(receiver->window()));
        if (target == TheBox || target == TheBoxLine) {
            receiver->setFocus();
            Box()->lineEdit()->end(false);
            QTest::keyClicks(receiver, QStringLiteral("+1")); // text the edit line could undo
        }
        QTest::keyClick(receiver, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Listed(), three);
        QCOMPARE(int(Session.FunctionCount), 3);
        QVERIFY(Form6->CurrentCurve()); // the box shows a curve of the plot given back
        // Nothing left to undo: the keys change neither the plot nor the text typed.
        if (target == TheBox || target == TheBoxLine) {
            Box()->lineEdit()->end(false);
            QTest::keyClicks(receiver, QStringLiteral("+2"));
        }
        const QString typed = Box()->currentText();
        QTest::keyClick(receiver, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Listed(), three);
        QCOMPARE(Box()->currentText(), typed);
    }

    // The keypad's plus and minus zoom as the magnifier keys do, also from the box and its
    // edit line, which they do not type into; the main keyboard's plus is typed there.
    void keypadZooms_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        const struct {
            const char* name;
            int target;
        } targets[] = {{"navigator", Navigator}, {"box", TheBox}, {"edit line", TheBoxLine}};
        for (const auto& t : targets) {
            QTest::addRow("plus, %s", t.name) << t.target << int(Qt::Key_Plus) << true;
            QTest::addRow("minus, %s", t.name) << t.target << int(Qt::Key_Minus) << true;
        }
        QTest::newRow("main plus, edit line") << int(TheBoxLine) << int(Qt::Key_Plus) << false;
        QTest::newRow("main minus, edit line") << int(TheBoxLine) << int(Qt::Key_Minus) << false;
    }
    void keypadZooms() {
        QFETCH(int, target);
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QVERIFY(Plot(QStringLiteral("X")));
        QToolButton* magnifier = key == Qt::Key_Plus ? Form6->SpeedButton6 : Form6->SpeedButton5;
        Form4->ResetView();
        const int start = Session.View.PixelsPerUnit;
        magnifier->click();
        const int zoomed = Session.View.PixelsPerUnit;
        QVERIFY(zoomed != start);
        Form4->ResetView();
        QWidget* receiver = Receiver(target);
        receiver->setFocus();
        Box()->lineEdit()->end(false);
        const QString text = Box()->currentText();
        QTest::keyClick(receiver, Qt::Key(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(Session.View.PixelsPerUnit, keypad ? zoomed : start);
        const QChar typed = key == Qt::Key_Plus ? QLatin1Char('+') : QLatin1Char('-');
        QCOMPARE(Box()->currentText(), keypad ? text : text + typed);
    }

    // The panel's key shows the parameters panel and brings it forward, also when it is open
    // under another window.
    void panelKeyBringsThePanelForward_data() {
        QTest::addColumn<bool>("open");
        QTest::newRow("closed") << false;
        QTest::newRow("open under the plot") << true;
    }
    void panelKeyBringsThePanelForward() {
        QFETCH(bool, open);
        QVERIFY(Plot(QStringLiteral("A*X")));
        if (open) Form6->SpeedButton7Click();
        QVERIFY(Activate(Form4));
        QTest::mouseClick(Form6->SpeedButton7, Qt::LeftButton);
        QVERIFY(Form8->isVisible());
        QVERIFY(BecomesActive(Form8));
    }

    // After Escape closed the plot and the main window came forward, the next plot (an
    // Execute or an open) comes above it.
    void plotComesAboveTheMainWindow_data() {
        QTest::addColumn<int>("escapeIn");
        QTest::addColumn<bool>("byOpen");
        QTest::newRow("navigator, Execute") << int(Navigator) << false;
        QTest::newRow("plot window, Execute") << int(PlotWindow) << false;
        QTest::newRow("navigator, open") << int(Navigator) << true;
        QTest::newRow("plot window, open") << int(PlotWindow) << true;
    }
    void plotComesAboveTheMainWindow() {
        QFETCH(int, escapeIn);
        QFETCH(bool, byOpen);
        QVERIFY(Plot(QStringLiteral("X")));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("x.plotvane"));
        QVERIFY(SavePlotFile(file));
        QVERIFY(Activate(Receiver(escapeIn)));
        QTest::keyClick(Receiver(escapeIn), Qt::Key_Escape);
        QVERIFY(!Form4->isVisible() && !Form6->isVisible());
        QVERIFY(BecomesActive(Form1));
        if (byOpen)
            QVERIFY(OpenPlotFile(file));
        else
            QVERIFY(Plot(QStringLiteral("X/2")));
        QVERIFY(Form4->isVisible() && Form6->isVisible());
        QVERIFY(BecomesActive(Form4));
    }

    // The table of values opens centred on the screen; while open it stays where it was put.
    void tableOpensCentred() {
        QVERIFY(Plot(QStringLiteral("X")));
        TableWindow* table = ValueTableWindow;
        table->hide();
        table->move(3, 5);
        for (int opening = 0; opening < 2; ++opening) {
            table->ShowFor(0);
            QVERIFY(table->isVisible());
            const QRect area = table->screen()->availableGeometry();
            const QPoint off = table->frameGeometry().center() - area.center();
            QVERIFY2(qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1,
                     qPrintable(QStringLiteral("%1, %2").arg(off.x()).arg(off.y())));
            table->move(area.topLeft() + QPoint(7, 9));
            const QPoint put = table->pos();
            table->ShowFor(0); // open: not moved
            QCOMPARE(table->pos(), put);
            table->hide();
        }
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    NavigatorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "NavigatorTest.moc"

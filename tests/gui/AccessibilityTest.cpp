// The program by keys and by screen reader, headless: a keys-only path from the main window
// through the plot window to the roots and back; every window's accessible tree walked in the
// three languages as a screen reader walks it; the focus mark around the focused control.
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include "core/model/PlotSession.h"
#include "dialogs/AnimateDialog.h"
#include "dialogs/Unit3.h"
#include "dialogs/Unit7.h"
#include "main/Application.h"
#include "main/Unit1.h"
#include "main/Windows.h"
#include "plot/QuestionOverlay.h"
#include "plot/ResultsPanel.h"
#include "plot/TableWindow.h"
#include "plot/Unit4.h"
#include "plot/Unit5.h"
#include "plot/Unit6.h"
#include "plot/Unit8.h"
#include "ui/FocusMark.h"
#include "ui/Messages.h"
#include "ui/SpinEdit.h"

Q_DECLARE_METATYPE(Language)

namespace {

// A key as the user presses it: to an open menu, else to the focused control, else to the
// active window.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::activePopupWidget();
    if (!target) target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    QVERIFY2(target, "nothing has the keys");
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

void Type(const QString& text) {
    QWidget* target = QApplication::focusWidget();
    QVERIFY2(target, "nothing has the keys");
    QTest::keyClicks(target, text);
}

// Offscreen there is no window manager to give the keys back to the window under a closed
// one; the test does what it would do.
bool Reactivated(QWidget* window) {
    if (QApplication::activeWindow() != window) window->activateWindow();
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == window; });
}

// F6 until `window` has the keys, each press waited for, as F6 activates the next window.
bool CycleTo(QWidget* window) {
    if (!QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr; })) return false;
    for (int i = 0; i < 6 && QApplication::activeWindow() != window; ++i) {
        QWidget* before = QApplication::activeWindow();
        Press(Qt::Key_F6);
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() != before; })) break;
    }
    return QApplication::activeWindow() == window;
}

struct Unnamed {
    QStringList found;
    void Walk(QAccessibleInterface* a, const QString& path, int depth = 0) {
        if (!a || depth > 12) return;
        const QAccessible::State state = a->state();
        const QString name = a->text(QAccessible::Name).trimmed();
        const QString here =
            path + QLatin1Char('/') + (a->object() ? a->object()->objectName() : QString()) +
            QStringLiteral("[") + QString::number(int(a->role()), 16) + QStringLiteral("]");
        if (state.focusable && !state.invisible && name.isEmpty()) found << here;
        // Cells of a list or a table are named by what they hold; the view is named itself.
        const QAccessible::Role role = a->role();
        if (role == QAccessible::Table || role == QAccessible::List || role == QAccessible::Tree)
            return;
        for (int i = 0; i < a->childCount(); ++i)
            Walk(a->child(i), here, depth + 1);
    }
};

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

    QStringList messages;

private slots:
    void initTestCase() {
        SetMessageHandler([this](const QString& text) { messages << text; });
        CreateWindows();
        ShowMainWindow();
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }

    void cleanup() { QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n')))); }

    // Keys only: the precision set in its dialog, the language chosen from its menu, a function
    // typed and plotted, its parameter given by "Set value...", the curve caught with Tab, its
    // roots asked with R, the value at a typed X, the table of values from the navigator's
    // list, each window reached with F6 and closed with Escape, the plot left with Escape.
    void keysOnlyPath() {
        QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
        // Keys typed into the modal dialog once it is up; a failure closes it, never hangs.
        QTimer::singleShot(0, [] {
            auto typeInto = [] {
                QVERIFY(QTest::qWaitForWindowActive(Form3));
                QTRY_COMPARE(QApplication::activeWindow(), Form3);
                QCOMPARE(QApplication::focusWidget(), Form3->SpinEdit1->lineEdit());
                Press(Qt::Key_A, Qt::ControlModifier);
                Type(QStringLiteral("4"));
                Press(Qt::Key_Return);
            };
            typeInto();
            if (Form3->isVisible()) Form3->reject();
        });
        Press(Qt::Key_F2); // the precision dialog, modal
        QCOMPARE(int(Session.Precision), 4);
        QVERIFY(!Form3->isVisible());
        QVERIFY(Reactivated(Form1));
        QCOMPARE(QApplication::focusWidget(), Form1->Edit1);

        Press(Qt::Key_F4); // the language menu, on the language shown (Ukrainian, the last)
        QTRY_VERIFY(QApplication::activePopupWidget());
        Press(Qt::Key_Up);
        Press(Qt::Key_Up);
        Press(Qt::Key_Return);
        QCOMPARE(Form1->CurrentLanguage(), Language::English);
        QCOMPARE(Form1->BitBtn1->text(), QStringLiteral("Execute"));
        QVERIFY(Reactivated(Form1));

        Press(Qt::Key_Tab, Qt::ControlModifier); // the plot page
        QCOMPARE(Form1->PageControl1->currentIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), Form1->Edit3);
        Type(QStringLiteral("A*X^2-2"));
        Press(Qt::Key_Return);
        QCOMPARE(int(Session.FunctionCount), 1);
        QVERIFY(Form4->isVisible());

        // The plot window asks for the keys as it opens; offscreen, nothing gives them.
        QVERIFY(Reactivated(Form4));
        Press(Qt::Key_F9); // the parameters panel, its first slider focused
        QVERIFY(Form8->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), Form8->ScrollBar[1]);
        QTimer::singleShot(0, [] {
            auto typeInto = [] {
                QTRY_VERIFY(QApplication::activeModalWidget());
                QTRY_COMPARE(QApplication::activeWindow(), QApplication::activeModalWidget());
                Press(Qt::Key_A, Qt::ControlModifier);
                Type(QStringLiteral("1"));
                Press(Qt::Key_Return);
            };
            typeInto();
            if (QWidget* left = QApplication::activeModalWidget()) left->close();
        });
        Press(Qt::Key_Return); // "Set value..." on the focused slider, modal
        QCOMPARE(double(Session.Parameters[0].ParamValue), 1.0);
        QCOMPARE(Form8->Edit[1]->text().trimmed(), QStringLiteral("1"));
        QCOMPARE(
            QAccessible::queryAccessibleInterface(Form8->ScrollBar[1])->text(QAccessible::Value),
            QStringLiteral("1"));

        QVERIFY(Reactivated(Form8)); // as the window manager gives the keys back
        QCOMPARE(QApplication::focusWidget(), Form8->ScrollBar[1]);
        QVERIFY(CycleTo(Form4));
        Press(Qt::Key_Tab); // catches the curve
        QCOMPARE(Form4->Overlay()->Caught(), std::optional<std::size_t>(0));
        QVERIFY(ResultsWindow->isVisible());
        QCOMPARE(ResultsWindow->CurveShown->text(), QStringLiteral("A*X^2-2"));
        QCOMPARE(ResultsWindow->ValueShown->text(), QStringLiteral("-2")); // at X = 0
        Press(Qt::Key_R);
        QTRY_VERIFY(Form4->Overlay()->Asked() && !Form4->Overlay()->Busy());
        QCOMPARE(ResultsWindow->Results->topLevelItemCount(), 2);
        QVERIFY(ResultsWindow->Results->topLevelItem(0)->text(1).startsWith(
            QStringLiteral("-1.41421356")));
        QVERIFY(ResultsWindow->Results->topLevelItem(1)->text(1).startsWith(
            QStringLiteral("1.41421356")));

        // F6 to the results panel gives the keys to one of its controls, not to the window
        // alone: the value at a typed X; Escape closes it.
        QVERIFY(CycleTo(ResultsWindow));
        QCOMPARE(QApplication::focusWidget(), ResultsWindow->EditAt);
        Type(QStringLiteral("1.5"));
        Press(Qt::Key_Return);
        QCOMPARE(ResultsWindow->ValueAt->text(), QStringLiteral("0.25"));
        Press(Qt::Key_Escape);
        QVERIFY(!ResultsWindow->isVisible());

        // The table of values from the navigator's list: its menu opened by the Menu key (the
        // platform sends the list a context menu event for it), its item chosen by arrows.
        QVERIFY(Reactivated(Form4));
        QVERIFY(CycleTo(Form6));
        QWidget* list = QApplication::focusWidget();
        QVERIFY(list == Form6->ComboBox1 || list == Form6->ComboBox1->lineEdit());
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                  list->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(list, &menuKey);
        QTRY_VERIFY(QApplication::activePopupWidget());
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (int i = 0; i < 8 && menu->activeAction() != Form6->N6; ++i)
            Press(Qt::Key_Down);
        QCOMPARE(menu->activeAction(), Form6->N6);
        Press(Qt::Key_Return);
        QTRY_VERIFY(ValueTableWindow->isVisible());
        QVERIFY(Reactivated(ValueTableWindow));
        QVERIFY(ValueTableWindow->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(CycleTo(Form4)); // F6 goes round the windows and back to the table
        QVERIFY(CycleTo(ValueTableWindow));
        QVERIFY(ValueTableWindow->isAncestorOf(QApplication::focusWidget()));
        Press(Qt::Key_Escape);
        QVERIFY(!ValueTableWindow->isVisible());

        QVERIFY(Reactivated(Form4));
        Press(Qt::Key_Escape); // lets the curve go
        QVERIFY(!Form4->Overlay()->Caught());
        Press(Qt::Key_Escape); // leaves the plot
        QVERIFY(!Form4->isVisible());
        QVERIFY(!Form6->isVisible());
        QVERIFY(Form1->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        Form1->BitBtn4Click(); // the next tests start from an empty list
    }

    // Every window's accessible tree, as a screen reader walks it, in each language: every
    // focusable object has a name, every window too, each slider's value is its box's, and the
    // precision field's value is its number.
    void everyFocusableObjectIsNamed_data() {
        QTest::addColumn<Language>("language");
        QTest::newRow("Ukrainian") << Language::Ukrainian;
        QTest::newRow("Russian") << Language::Russian;
        QTest::newRow("English") << Language::English;
    }
    void everyFocusableObjectIsNamed() {
        QFETCH(Language, language);
        Form1->ApplyLanguage(int(language));
        Form1->PageControl1->setCurrentIndex(1);
        Form1->Edit3->setText(QStringLiteral("A*X+B"));
        QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
        QVERIFY(Form4->isVisible());
        Form6->SpeedButton7Click(); // the parameters panel
        QVERIFY(Form8->isVisible());
        Form4->Overlay()->CatchFirstShown(); // the results panel
        QVERIFY(ResultsWindow->isVisible());
        ValueTableWindow->ShowFor(0);
        Form3->show();
        Form5->show();
        Form7->show();
        AnimateDialog animate(Form8, Session.Animation, Session.Parameters, language);
        animate.show();
        QStringList unnamed;
        for (QWidget* window :
             std::initializer_list<QWidget*>{Form1, Form3, Form4, Form5, Form6, Form7, Form8,
                                             ValueTableWindow, ResultsWindow, &animate}) {
            QVERIFY2(window->isVisible(), qPrintable(window->objectName()));
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(window);
            QVERIFY(a);
            if (a->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << window->objectName() + QStringLiteral(" (the window)");
            for (int page : {0, 1}) {
                if (window == Form1) Form1->PageControl1->setCurrentIndex(page);
                Unnamed walk;
                walk.Walk(a, window->objectName());
                unnamed << walk.found;
                if (window != Form1) break;
            }
        }
        unnamed.removeDuplicates();
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));

        // The sliders read their boxes' values; the precision field reads its number.
        Form8->Edit[1]->setText(QStringLiteral("2.5"));
        for (int row : {1, 2}) {
            QAccessibleInterface* slider =
                QAccessible::queryAccessibleInterface(Form8->ScrollBar[row]);
            QVERIFY(slider && slider->valueInterface());
            QCOMPARE(slider->text(QAccessible::Value), Form8->Edit[row]->text().trimmed());
        }
        Form3->SpinEdit1->setValue(7);
        QAccessibleInterface* spin = QAccessible::queryAccessibleInterface(Form3->SpinEdit1);
        QVERIFY(spin && spin->valueInterface());
        QCOMPARE(spin->role(), QAccessible::SpinBox);
        QCOMPARE(spin->valueInterface()->currentValue().toInt(), 7);
        QCOMPARE(spin->valueInterface()->maximumValue().toInt(), 20);
        QCOMPARE(spin->text(QAccessible::Value), QStringLiteral("7"));
        Form3->SpinEdit1->lineEdit()->setText(QStringLiteral("25")); // read as 20
        QCOMPARE(spin->valueInterface()->currentValue().toInt(), 20);
        Form3->SpinEdit1->setValue(int(Session.Precision));

        for (QWidget* w : std::initializer_list<QWidget*>{Form3, Form5, Form7, ValueTableWindow})
            w->hide();
        Form6->close();
        QVERIFY(!Form4->isVisible());
        Form1->BitBtn4Click(); // clears the list for the next language
    }

    // The focused control has a clear mark around it, sliders too; a window holding the focus
    // itself has none.
    void theFocusedControlIsMarked() {
        FocusMark* mark = qApp->findChild<FocusMark*>();
        QVERIFY(mark);
        // Drawn: the ring round the control differs from its window without the mark, on
        // nearly every pixel of its top and bottom rows.
        auto ringDrawn = [mark](QWidget* control) {
            QWidget* window = control->window();
            const QImage marked = window->grab().toImage();
            mark->Mark()->hide();
            const QImage plain = window->grab().toImage();
            mark->Mark()->show();
            const qreal ratio = marked.devicePixelRatio();
            const QRect ring(control->mapTo(window, QPoint(-3, -3)), control->size() + QSize(6, 6));
            int changed = 0, looked = 0;
            for (int x = ring.left(); x <= ring.right(); ++x)
                for (int y : {ring.top(), ring.top() + 1, ring.bottom() - 1, ring.bottom()}) {
                    const QPoint p(int(x * ratio), int(y * ratio));
                    if (!marked.rect().contains(p)) continue;
                    ++looked;
                    changed += marked.pixel(p) != plain.pixel(p);
                }
            return looked > 0 && changed > looked * 3 / 4;
        };
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        Form1->PageControl1->setCurrentIndex(0);
        Form1->Edit1->setFocus(Qt::TabFocusReason);
        QCOMPARE(mark->Marked(), Form1->Edit1);
        QVERIFY(mark->Mark()->isVisible());
        QCOMPARE(mark->Mark()->parentWidget(), Form1->Edit1->parentWidget());
        QVERIFY(mark->Mark()->geometry().contains(Form1->Edit1->geometry()));
        QVERIFY(ringDrawn(Form1->Edit1));

        Form1->PageControl1->setCurrentIndex(1);
        Form1->Edit3->setText(QStringLiteral("A*X"));
        QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
        QVERIFY(Reactivated(Form4));
        QCOMPARE(mark->Marked(), nullptr); // the plot window has the keys itself
        QVERIFY(!mark->Mark()->isVisible());
        Press(Qt::Key_F9);
        QVERIFY(Form8->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), Form8->ScrollBar[1]);
        QCOMPARE(mark->Marked(), Form8->ScrollBar[1]);
        QVERIFY(mark->Mark()->isVisible());
        QVERIFY(ringDrawn(Form8->ScrollBar[1]));
        Form6->close();
        Form1->BitBtn4Click();
    }

    // R, M, I and A belong to the plot window: pressed in the parameters panel or the
    // navigator they ask nothing and say how to get back to it.
    void plotKeysElsewhereSayHowBack() {
        Form1->ApplyLanguage(int(Language::English));
        Form1->PageControl1->setCurrentIndex(1);
        Form1->Edit3->setText(QStringLiteral("A*X"));
        QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
        Form6->SpeedButton7Click();
        QVERIFY(Form8->isVisible());
        const QString hint = QStringLiteral(
            "R, M, I and A ask the plot window about its curves: F6 goes back to it");
        const std::pair<QWidget*, Qt::Key> pressed[] = {{Form8->ScrollBar[1], Qt::Key_R},
                                                        {Form8->ScrollBar[1], Qt::Key_A},
                                                        {Form6->SpeedButton1, Qt::Key_M},
                                                        {Form6->SpeedButton7, Qt::Key_I}};
        for (auto [control, key] : pressed) {
            QToolTip::hideText();
            QTRY_VERIFY(!QToolTip::isVisible());
            QTest::keyClick(control, key);
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), hint);
            QVERIFY(!Form4->Overlay()->Asked());
            QVERIFY(!Form4->Overlay()->Caught());
        }
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        QTest::keyClick(Form8->ScrollBar[1], Qt::Key_X); // any other letter says nothing
        QVERIFY(!QToolTip::isVisible());
        Form6->close();
        Form1->BitBtn4Click();
    }

    // Last, as it ends the program: Escape in the main window is Exit.
    void escapeExits() {
        QVERIFY(Reactivated(Form1));
        Press(Qt::Key_Escape);
        QVERIFY(!Form1->isVisible());
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    AccessibilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AccessibilityTest.moc"

// Switches the interface language through the real menu and checks every window's texts.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "core/Languages.h"
#include "core/calculator/Contact.h"
#include "dialogs/Unit3.h"
#include "dialogs/Unit7.h"
#include "main/Application.h"
#include "main/Unit1.h"
#include "main/Windows.h"
#include "plot/ResultsPanel.h"
#include "plot/TableWindow.h"
#include "plot/Unit4.h"
#include "plot/Unit5.h"
#include "plot/Unit6.h"
#include "plot/Unit8.h"
#include "ui/FlatKey.h"
#include "ui/Messages.h"
#include "ui/Texts.h"

// Drives the language menu of the main window and compares what every listed control shows with
// the rows of InterfaceTexts(). The windows are created once, and Qt Test runs the slots in the
// order they are declared, so the checked menu item, the texts and the current page pass from one
// test to the next. The first tests need the start-up state, and some later ones rely on the item
// the test before left checked. Moving, adding or removing a test can therefore change what a
// Choose() in a later one does.
Q_DECLARE_METATYPE(Language)

namespace {

// The length is passed along because a string_view need not end in a null character.
QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Finds the window a table row belongs to by its object name. A window whose rows join the tables
// must be in this list too: startUp() checks the result for null, but the later tests use it
// unchecked.
QWidget* Window(std::string_view name) {
    for (QWidget* w : std::initializer_list<QWidget*>{Form1, Form3, Form4, Form5, Form6, Form7,
                                                      Form8, ValueTableWindow, ResultsWindow})
        if (w->objectName() == Q(name)) return w;
    return nullptr;
}

// What a control shows for one kind of text.
QString Shown(QWidget* window, const InterfaceText& t) {
    // A menu item (an empty name would match any action: that row is the window's own).
    if (auto* action = t.control.empty() ? nullptr : window->findChild<QAction*>(Q(t.control)))
        return t.kind == TextKind::Caption ? action->text() : QStringLiteral("<not a caption>");
    // A row without a control name describes the window itself, for example its title.
    QWidget* w = t.control.empty() ? window : window->findChild<QWidget*>(Q(t.control));
    // A lookup that fails gives a marker text, so the caller's comparison fails and prints the
    // name of the control.
    if (!w) return QStringLiteral("<missing %1>").arg(Q(t.control));
    switch (t.kind) {
    case TextKind::Title:
        return w->windowTitle();
    case TextKind::Tooltip:
        return w->toolTip();
    case TextKind::Name:
        return w->accessibleName();
    case TextKind::Caption:
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
        // A tab page has no caption of its own; its text is on the tab. QTabWidget keeps its pages
        // in an inner stacked widget, so the tab widget is the page's grandparent, not its parent.
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()))
            return tabs->tabText(tabs->indexOf(w));
    }
    // Reached by a caption row whose control is neither a label, a button nor a tab page. The
    // marker keeps such a row from matching by accident.
    return QStringLiteral("<unknown>");
}

// QIcon has no comparison of its own, so two icons are drawn at the same size and compared as
// images, pixel by pixel.
QImage Face(const QIcon& icon) {
    return icon.pixmap(24, 16).toImage();
}

} // namespace

// `messages` gathers the texts the program hands to its message handler. Nothing empties it
// between tests, so a test that compares it clears it first.
class LanguagesTest : public QObject {
    Q_OBJECT

    QStringList messages;

    // Does what a click on the item does, toggling included: an unchecked item becomes checked and
    // its language is applied, while a checked one is only unchecked and the texts stay. The
    // result thus depends on what earlier tests chose.
    void Choose(QAction* item) { item->trigger(); }

private slots:
    void initTestCase() {
        // Set before the windows exist, so that a message from their creation is gathered as well.
        SetMessageHandler([this](const QString& text) { messages << text; });
        CreateWindows();
        ShowMainWindow();
    }

    // Has to run before any language is chosen: the start-up texts differ in places from the
    // Ukrainian table, although the Ukrainian item is the one checked.
    void startUp() {
        QVERIFY(Form1->N3->isChecked());
        QVERIFY(!Form1->N1->isChecked() && !Form1->N2->isChecked());
        QCOMPARE(Form1->N2->text(), QStringLiteral("Русский"));
        QCOMPARE(Face(Form1->SpeedButton52->icon()), Face(QIcon(Form1->Image3->pixmap())));
        for (const InterfaceText& t : InterfaceTexts()) {
            QWidget* window = Window(t.window);
            // Stops here on an unknown window, since Shown() uses the pointer without a check.
            QVERIFY(window);
            QCOMPARE(Shown(window, t), Q(t.startup));
        }
    }

    void ukrainianFirstOnlyUnchecks() {
        Choose(Form1->N3);
        QVERIFY(!Form1->N1->isChecked() && !Form1->N2->isChecked() && !Form1->N3->isChecked());
        // The capital К in the second word marks the start-up text; the Ukrainian table has a
        // small one. Unchecking the item has therefore applied nothing.
        QCOMPARE(Form1->PageControl1->tabText(1), QStringLiteral("Графічний Калькулятор"));
        // Chosen again it applies the Ukrainian table, which differs from the start-up texts.
        Choose(Form1->N3);
        QVERIFY(Form1->N3->isChecked());
        QCOMPARE(Form1->PageControl1->tabText(1), QStringLiteral("Графічний калькулятор"));
        QCOMPARE(Form6->Label1->text(), QStringLiteral("Функція"));
        QCOMPARE(Form1->BitBtn4->toolTip(), QStringLiteral("Очистити екран побудов"));
        QCOMPARE(Form5->RadioButton1->toolTip(), QStringLiteral("Графік - побудовати лініями"));
        QCOMPARE(Form5->RadioButton2->toolTip(), QStringLiteral("Графік - побудовати точками"));
        QCOMPARE(Form3->windowTitle(), QStringLiteral("Опції"));
        QCOMPARE(Form5->windowTitle(), QStringLiteral("Опції"));
    }

    void englishThenRussian() {
        Choose(Form1->N1);
        QVERIFY(Form1->N1->isChecked() && !Form1->N3->isChecked());
        QCOMPARE(Form1->BitBtn1->text(), QStringLiteral("Execute"));
        QCOMPARE(Face(Form1->SpeedButton52->icon()), Face(QIcon(Form1->Image1->pixmap())));
        // The checked item again: nothing marked, nothing changes.
        Choose(Form1->N1);
        // With no item checked the last language stays in force, so the texts and the flag on the
        // key are still the English ones.
        QVERIFY(!Form1->N1->isChecked() && !Form1->N2->isChecked() && !Form1->N3->isChecked());
        QCOMPARE(Form1->BitBtn1->text(), QStringLiteral("Execute"));
        QCOMPARE(Face(Form1->SpeedButton52->icon()), Face(QIcon(Form1->Image1->pixmap())));
        Choose(Form1->N2);
        QVERIFY(Form1->N2->isChecked());
        QCOMPARE(Form1->BitBtn1->text(), QStringLiteral("Выполнить"));
        QCOMPARE(Face(Form1->SpeedButton52->icon()), Face(QIcon(Form1->Image2->pixmap())));
    }

    void fixedTextsStay() {
        // The test before left Russian checked, so this really switches to English and the texts
        // below are read after a change.
        Choose(Form1->N1);
        QCOMPARE(Form1->BitBtn3->text(), QStringLiteral("About"));
        QCOMPARE(Form1->BitBtn3->toolTip(), QStringLiteral("About program"));
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Plotvane v.1.0.8"));
        QCOMPARE(Form1->SpeedButton(3)->text(), QStringLiteral("Sin("));
        QCOMPARE(Form1->SpeedButton(38)->toolTip(), QStringLiteral("3.1415926..."));
        QCOMPARE(Form7->BitBtn1->text(), QStringLiteral("OK"));
        QCOMPARE(Form8->Label[10]->text(), QStringLiteral("K:"));
        QCOMPARE(Form7->Label3->text(), QStringLiteral("Plotvane team"));
        // Spaces belong to the texts; C and K now carry the parameter tooltip too.
        QCOMPARE(Form1->SpeedButton(23)->toolTip(), QStringLiteral(" Cotangent"));
        QCOMPARE(Form1->PageControl1->tabText(1), QStringLiteral("Graphic calculate "));
        QCOMPARE(Form1->SpeedButton(44)->toolTip(), QStringLiteral("Parameter"));
        QCOMPARE(Form1->SpeedButton(48)->toolTip(), QStringLiteral("Parameter"));
        // Screen readers follow, without the accelerator mark.
        QCOMPARE(Form5->BitBtn1->accessibleName(), QStringLiteral("Execute"));
        QCOMPARE(Form5->BitBtn1->text(), QStringLiteral("&Execute"));
    }

    // Shows the two windows before the switch, so that the new texts must reach windows already
    // open, not just ones opened later.
    void openToolWindowsChangeAtOnce() {
        Form6->show();
        Form8->show();
        Choose(Form1->N2);
        QCOMPARE(Form6->windowTitle(), QStringLiteral("Навигатор"));
        QCOMPARE(Form8->windowTitle(), QStringLiteral("Параметры"));
        QCOMPARE(Form8->Label11->text(), QStringLiteral("Шаг:"));
        Form6->hide();
        Form8->hide();
    }

    void messagesFollowTheLanguage() {
        // Russian is still checked from the test before, so this trigger unchecks it. The texts
        // and messages remain Russian, which is what the comparison below needs.
        Choose(Form1->N2);
        // The button works on the current page: on this one it evaluates Edit1, on page 1 it plots
        // the function in Edit3.
        Form1->PageControl1->setCurrentIndex(0);
        messages.clear();
        Form1->Edit1->setText(QStringLiteral("(1+2"));
        Form1->BitBtn1Click();
        QCOMPARE(messages, QStringList{QStringLiteral("Ошибка: не хватает скобок")});
        Choose(Form1->N1);
        // Drops the Russian message; the comparison is with the whole list, so exactly one message
        // may follow.
        messages.clear();
        Form1->Edit1->setText(QStringLiteral("5/0"));
        Form1->BitBtn1Click();
        QCOMPARE(messages, QStringList{QStringLiteral("Error: division by zero")});
    }

    void unknownCodeChangesNothing() {
        // English is already checked here, so this only unchecks it. The texts stay English, and
        // the two calls below must leave them so.
        Choose(Form1->N1);
        Form1->ApplyLanguage(0);
        Form1->ApplyLanguage(4);
        QCOMPARE(Form1->BitBtn1->text(), QStringLiteral("Execute"));
    }

    // Every row of every table reaches its control, in every language.
    void everyTextReachesItsControl_data() {
        QTest::addColumn<Language>("language");
        QTest::newRow("English") << Language::English;
        QTest::newRow("Russian") << Language::Russian;
        QTest::newRow("Ukrainian") << Language::Ukrainian;
    }

    void everyTextReachesItsControl() {
        QFETCH(Language, language);
        // Goes past the menu, so the result does not depend on which item happens to be checked.
        Form1->ApplyLanguage(int(language));
        for (const InterfaceText& t : InterfaceTexts())
            QCOMPARE(Shown(Window(t.window), t), Q(t.In(language)));
        // Message texts kept in Form1 belong to no control, so the loop above cannot reach them;
        // two of them are compared directly.
        QCOMPARE(Form1->MsgNumberFormat, Q(MessageText(language, Message::NumberFormat)));
        QCOMPARE(Form1->MsgListFull, Q(MessageText(language, Message::ListFull)));
    }

    // Every caption is whole in its control, in the start-up texts and in every language, and
    // no captioned control covers another or leaves its window: this holds for future rows too.
    void everyCaptionFitsAndNothingOverlaps_data() {
        QTest::addColumn<int>("language"); // 0: the start-up texts
        QTest::newRow("start-up") << 0;
        QTest::newRow("English") << int(Language::English);
        QTest::newRow("Russian") << int(Language::Russian);
        QTest::newRow("Ukrainian") << int(Language::Ukrainian);
    }

    // Measures the controls where they stand, on both pages of the main window. Windows need not
    // be open for this, as visibility is asked relative to the window and not to the screen.
    void everyCaptionFitsAndNothingOverlaps() {
        QFETCH(int, language);
        for (QWidget* w : std::initializer_list<QWidget*>{Form1, Form3, Form4, Form5, Form6, Form7,
                                                          Form8, ValueTableWindow, ResultsWindow}) {
            // Zero is only this test's mark for the start-up texts and is not passed to
            // ApplyLanguage(). ApplyTexts() takes one window at a time, hence the loop; for a
            // language the same call is merely repeated.
            if (language == 0)
                ApplyTexts(w, std::nullopt);
            else
                Form1->ApplyLanguage(language);
        }
        Form1->CheckBox1->setChecked(true); // the interval fields and their labels show
        // Controls on the page not in front count as hidden and would be skipped, so each page is
        // brought to the front in turn.
        for (int page : {0, 1}) {
            Form1->PageControl1->setCurrentIndex(page);
            for (const InterfaceText& t : InterfaceTexts()) {
                if (t.kind != TextKind::Caption) continue;
                QWidget* window = Window(t.window);
                if (window->findChild<QAction*>(Q(t.control))) continue; // menus fit themselves
                QWidget* w = window->findChild<QWidget*>(Q(t.control));
                QVERIFY2(w, qPrintable(Q(t.control)));
                const QString what = Q(t.window) + QLatin1Char('.') + Q(t.control) +
                                     QStringLiteral(" \"") + Shown(window, t) + QLatin1Char('"');
                // For a control that is not a tab page the cast gives null, also when there is no
                // grandparent.
                if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget())) {
                    const int i = tabs->indexOf(w);
                    const QTabBar* bar = tabs->tabBar();
                    // The caption must be narrower than its tab, and the tab must end inside the
                    // tab widget; otherwise the bar would cut it off or need scrolling.
                    QVERIFY2(bar->fontMetrics().horizontalAdvance(tabs->tabText(i)) <
                                     bar->tabRect(i).width() &&
                                 bar->tabRect(i).right() < tabs->width(),
                             qPrintable(what));
                    // The page fills the tab widget's inner area, so the size and overlap checks
                    // for ordinary controls do not apply to it.
                    continue;
                }
                if (!w->isVisibleTo(window)) continue;
                // The size hint of a label or button includes its caption, so a hint wider than
                // the control means text that is cut off.
                QVERIFY2(w->sizeHint().width() <= w->width(),
                         qPrintable(what + QStringLiteral(" needs %1 px, has %2")
                                               .arg(w->sizeHint().width())
                                               .arg(w->width())));
                QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(what));
                // Only siblings are compared, because geometry() is relative to the parent and
                // rectangles under different parents have different origins.
                for (QWidget* other : w->parentWidget()->findChildren<QWidget*>(
                         QString(), Qt::FindDirectChildrenOnly)) {
                    // Widgets that let the mouse through may lie over others. The meta-object test
                    // matches plain QFrame objects only; a cast would also skip QLabel, which
                    // derives from QFrame.
                    if (other == w || !other->isVisibleTo(window) || other->isWindow() ||
                        other->testAttribute(Qt::WA_TransparentForMouseEvents) ||
                        other->metaObject() == &QFrame::staticMetaObject) // lines and bevels
                        continue;
                    // Neighbours may share their border pixel, as the design's keys do.
                    const QRect a = w->geometry().adjusted(0, 0, -1, -1);
                    // Taking one pixel off the right and bottom allows one shared column or row. A
                    // key at x 0 of width 25 covers 0 to 24 and shrinks to 0 to 23, so a neighbour
                    // at x 24 passes, while one at x 23 fails.
                    const QRect b = other->geometry().adjusted(0, 0, -1, -1);
                    QVERIFY2(!a.intersects(b),
                             qPrintable(what + QStringLiteral(" covers ") + other->objectName()));
                }
            }
        }
        // Puts back the check box and the page for the tests that follow.
        Form1->CheckBox1->setChecked(false);
        Form1->PageControl1->setCurrentIndex(0);
        // The colour list shows its longest name whole, closed and open.
        QVERIFY(Form5->ColorBox1->width() >= Form5->ColorBox1->sizeHint().width());
        const QAbstractItemView* list = Form5->ColorBox1->view();
        QVERIFY(list->minimumWidth() > list->sizeHintForColumn(0));
        // The options key keeps its design size where its caption fits there.
        if (language != int(Language::English))
            QCOMPARE(Form1->SpeedButton41->geometry(), QRect(368, 216, 46, 25));
    }

    // A screen reader names every control a user can reach or see, in every language, and
    // never by its internal object name.
    void everyControlHasAnAccessibleName_data() {
        QTest::addColumn<int>("language"); // 0: the start-up texts
        QTest::newRow("start-up") << 0;
        QTest::newRow("English") << int(Language::English);
        QTest::newRow("Russian") << int(Language::Russian);
        QTest::newRow("Ukrainian") << int(Language::Ukrainian);
    }
    void everyControlHasAnAccessibleName() {
        QFETCH(int, language);
        const std::initializer_list<QWidget*> windows{Form1, Form3, Form4, Form5,
                                                      Form6, Form7, Form8, ResultsWindow};
        for (QWidget* w : windows) {
            if (language == 0)
                ApplyTexts(w, std::nullopt);
            else
                Form1->ApplyLanguage(language);
        }
        Form1->CheckBox1->setChecked(true);
        Parameters all{};
        // Marks each parameter as present, so that ShowRows() has a row to show for all of them.
        for (ParameterRecord& p : all)
            p.Present = true;
        Form8->ShowRows(all); // every slider and value box
        for (int page : {0, 1}) {
            Form1->PageControl1->setCurrentIndex(page);
            // Gathers all the offenders of a page before failing, so one run reports the complete
            // list.
            QStringList unnamed;
            for (QWidget* window : windows)
                for (QWidget* w : window->findChildren<QWidget*>()) {
                    const bool reachable = w->focusPolicy() & Qt::TabFocus;
                    if (!w->isVisibleTo(window) || w->isWindow()) continue;
                    // Buttons, sliders and line edits need a name even when the Tab key does not
                    // reach them, since they can still be used with the mouse. Other widgets count
                    // only if Tab reaches them.
                    if (!reachable && !qobject_cast<QAbstractButton*>(w) &&
                        !qobject_cast<QAbstractSlider*>(w) && !qobject_cast<QLineEdit*>(w))
                        continue;
                    // Skips what Qt itself puts inside a line edit, such as a clear button.
                    if (qobject_cast<QLineEdit*>(w->parentWidget())) continue;
                    // The interface belongs to Qt's accessibility cache and must not be deleted
                    // here.
                    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
                    const QString name = a ? a->text(QAccessible::Name).trimmed() : QString();
                    // A name equal to the object name is an internal identifier and tells the user
                    // nothing, so it counts as missing.
                    if (name.isEmpty() || name == w->objectName())
                        unnamed << window->objectName() + QLatin1Char('.') + w->objectName() +
                                       QStringLiteral(" (") + w->metaObject()->className() +
                                       QStringLiteral(") \"") + name + QLatin1Char('"');
                }
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
        }
        Form1->CheckBox1->setChecked(false);
        Form1->PageControl1->setCurrentIndex(0);
    }

    // The scrolling contact line is announced by its whole text, whatever step it shows.
    void contactLineIsAnnouncedWhole() {
        // Calls the timer's handler directly instead of waiting, moving the line well away from
        // its first step.
        for (int i = 0; i < 30; ++i)
            Form1->Timer1Timer();
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Form1->Label6);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name),
                 QString::fromStdString(InitialContactLine()).trimmed());
    }

    void menuOpensAboveTheKey() {
        // The handler must return while the menu is still open, as the next line checks; a menu
        // run in its own event loop would hold the test here.
        Form1->SpeedButton52Click();
        QVERIFY(Form1->PopupMenu1->isVisible());
        const QRect frame = Form1->frameGeometry();
        // Measured from the window's frame, title bar included: with the frame at 100, 50 the menu
        // opens at 468, 268.
        QCOMPARE(Form1->PopupMenu1->pos(), QPoint(frame.left() + 368, frame.top() + 248 - 30));
        Form1->PopupMenu1->hide();
    }
};

// Written out instead of QTEST_MAIN because the windows run under the program's own Application
// class, which must exist before any widget is created.
int main(int argc, char** argv) {
    Application app(argc, argv);
    LanguagesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LanguagesTest.moc"

// Drives the real main window, precision dialog and about box, headless.
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "core/calculator/Contact.h"
#include "core/model/PlotSession.h"
#include "dialogs/Unit3.h"
#include "dialogs/Unit7.h"
#include "engine/Unit2.h"
#include "main/Application.h"
#include "main/Unit1.h"
#include "main/Windows.h"
#include "ui/FlatKey.h"
#include "ui/Messages.h"
#include "ui/SpinEdit.h"

namespace {
// These texts are compared character for character with what the program reports, so rewording a
// message in the program means changing it here too. kBrackets is also held against
// Form1->MsgBrackets in startUpState.
const QString kInvalid = QStringLiteral("Недопустиме значення або синтаксична помилка");
const QString kDivision = QStringLiteral("Помилка: ділення на нуль");
const QString kBrackets = QStringLiteral("Помилка: недостатньо дужок");
const QString kNumber = QStringLiteral("Помилка в записі числової константи");
const QString kOperator = QStringLiteral("Помилка: пропущено символ мат. операції");
} // namespace

// Receives the about box's mail request instead of a mail program.
class MailCatcher : public QObject {
    Q_OBJECT
public:
    // A list and not just the last address, so that aboutLinkAndUnderline can tell one request
    // from several.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by its name, given as the string "open", through the meta-object
    // system. It has to stay a slot taking one QUrl, and renaming it means changing that string as
    // well.
    void open(const QUrl& url) { urls << url; }
};

// Qt Test runs the private slots in the order they are declared: initTestCase once, then init
// before each test and before each row of a _data table. The tests share one set of windows and
// the global Session, so whatever init doesn't reset carries over to the next test. That makes the
// order matter: startUpState has to come first and escapeEndsTheProgram, which closes the main
// window, last.
class MainWindowTest : public QObject {
    Q_OBJECT

    QStringList messages;

    // Replaces the whole expression and clicks the execute key. The click is handled before
    // mouseClick returns, so the result in Edit2 and the texts in `messages` can be checked on the
    // next line.
    void Execute(const QString& expression) {
        Form1->Edit1->setText(expression);
        QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    }

    // Runs `interact` once the modal dialog that `open` starts is showing. Whatever `interact`
    // leaves open (a failed check returns early) is closed, so a failure never hangs the run.
    template <typename Open, typename Interact> void WithModal(Open open, Interact interact) {
        // The timer has to be set before open(), which returns only when the dialog has closed. It
        // fires in the dialog's own event loop, once that is running. A failed check inside
        // `interact` leaves only that lambda, and the lines after it here still run.
        QTimer::singleShot(0, this, [interact] {
            interact();
            // Null when `interact` has closed the dialog itself, which is the usual case for the
            // precision dialog tests.
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        // Must block until the dialog closes: callers use what `interact` recorded, or what the
        // dialog stored, as soon as WithModal returns.
        open();
    }

private slots:
    void initTestCase() {
        // Installed before the windows exist, so a message reported while they are being created
        // is collected too.
        SetMessageHandler([this](const QString& text) { messages << text; });
        CreateWindows();
        ShowMainWindow();
        Form1->activateWindow();
        // Without an active window QApplication::focusWidget() returns null, and the focus checks
        // in nearly every test would fail.
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }

    // Resets only the messages, the precision, the page and the focus. Field texts, the expression
    // history and the dialogs' own values stay as the previous test left them. Coming back from
    // page 1 also empties Edit1 and Edit2, as pageSwitches shows.
    void init() {
        messages.clear();
        Session.Precision = 2;
        Form1->PageControl1->setCurrentIndex(0);
        // Set after the page, because changing the page moves the focus by itself.
        Form1->Edit1->setFocus();
    }

    void startUpState() {
        // Checked before any other test changes it: the fixture only created the windows.
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Plotvane v.1.0.8"));
        QCOMPARE(Form1->size(), QSize(435, 313));
        QCOMPARE(Form1->PageControl1->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
        QVERIFY(Form1->Edit1->text().isEmpty());
        QVERIFY(Form1->Edit2->text().isEmpty());
        QCOMPARE(Form1->Edit3->text(), QStringLiteral("X"));
        QCOMPARE(Form1->Edit4->text(), QStringLiteral("-5"));
        QCOMPARE(Form1->Edit5->text(), QStringLiteral("5"));
        // QCOMPARE wants both sides of one type, hence the casts to int and double here and below.
        QCOMPARE(int(Session.Precision), 2);
        QCOMPARE(Session.View.PixelsPerUnit, 20);
        QCOMPARE(int(Session.FunctionCount), 0);
        QCOMPARE(int(Session.ParameterRowCount), 0);
        for (const ParameterRecord& p : Session.Parameters) {
            QVERIFY(!p.Present);
            QCOMPARE(double(p.ParamValue), 0.0);
        }
        // isHidden() asks whether the key itself was hidden, while !isVisible() would also hold
        // for a key that merely sits in a hidden parent.
        for (FlatKey* key : Form1->ParameterKeys())
            QVERIFY(key->isHidden());
        QVERIFY(Form1->BitBtn4->isHidden());
        QCOMPARE(Form1->MsgBrackets, kBrackets);
        QCOMPARE(Form1->MsgListFull, QStringLiteral("Помилка: список функцій заповнений (200)"));
        QCOMPARE(QString::fromStdString(ContactLine), QString::fromStdString(InitialContactLine()));
        // Start-up texts from the table, and the ones no language changes.
        QCOMPARE(Form1->PageControl1->tabText(0), QStringLiteral("Калькулятор"));
        QCOMPARE(Form1->PageControl1->tabText(1), QStringLiteral("Графічний Калькулятор"));
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Вираз:"));
        QCOMPARE(Form1->BitBtn1->text(), QStringLiteral("Виконати"));
        QCOMPARE(Form1->BitBtn3->text(), QStringLiteral("About"));
        QCOMPARE(Form1->BitBtn3->toolTip(), QStringLiteral("Про програму"));
        QCOMPARE(Form1->BitBtn4->toolTip(), QStringLiteral("Очистити попередній  екран"));
        // Every parameter key has its tooltip from the start, C and K too.
        for (FlatKey* key : Form1->ParameterKeys())
            QCOMPARE(key->toolTip(), QStringLiteral("Параметр"));
        QCOMPARE(Form1->SpeedButton(37)->toolTip(), QStringLiteral("2.7182818..."));
        QCOMPARE(Form1->SpeedButton(14)->toolTip(), QStringLiteral("1"));
        QCOMPARE(Form3->windowTitle(), QStringLiteral("Опції"));
        QCOMPARE(Form7->Label1->text(), QStringLiteral("Про програму"));
        QCOMPARE(Form7->Label3->text(), QStringLiteral("Команда Плотвейн"));
        QVERIFY(!Form3->isVisible());
        QVERIFY(!Form7->isVisible());
    }

    void keypadLayout() {
        int keys = 0;
        // Leaves out 41, the key that opens a dialog, and 52. Of the 50 numbers that remain
        // exactly one has no key, for which SpeedButton(n) returns null; hence 49, and the null
        // check in the loop further down.
        for (int n = 1; n <= 52; ++n)
            if (Form1->SpeedButton(n) && n != 41 && n != 52) ++keys;
        QCOMPARE(keys, 49);
        QCOMPARE(Form1->SpeedButton(3)->geometry(), QRect(176, 152, 40, 25));
        QCOMPARE(Form1->SpeedButton(36)->geometry(), QRect(312, 224, 41, 25));
        QCOMPARE(Form1->SpeedButton(39)->geometry(), QRect(368, 152, 46, 25));
        QCOMPARE(Form1->SpeedButton(48)->geometry(), QRect(240, 120, 25, 25));
        QCOMPARE(Form1->SpeedButton(38)->text(), QStringLiteral("Pi"));
        // A key that took the focus when clicked would take it from the field being edited, and
        // the keypad types into the field that has the focus.
        for (int n = 1; n <= 52; ++n)
            if (FlatKey* key = Form1->SpeedButton(n)) QCOMPARE(key->focusPolicy(), Qt::NoFocus);
        QCOMPARE(Form1->SpeedButton(6)->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(Form1->SpeedButton(2)->cursor().shape(), Qt::ArrowCursor);
    }

    // The column names and types must match the QFETCH lines in execute(), and the values of a row
    // follow the order of the columns. A row expects either a result or a message; the other one
    // is empty.
    void execute_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("third at 2") << "1/3" << 2 << "0.33"
                                    << "";
        QTest::newRow("whole result trimmed") << "2*3" << 2 << "6"
                                              << "";
        // Rounded to two places, -0.001 is a zero with a minus sign; the sign goes along with the
        // trailing zeros.
        QTest::newRow("negative zero trimmed") << "-0.001" << 2 << "0"
                                               << "";
        QTest::newRow("precision 0") << "2.4" << 0 << "2"
                                     << "";
        QTest::newRow("precision 4") << "1/8" << 4 << "0.125"
                                     << "";
        // Asking for 20 places doesn't give 20: the digits stop earlier. precisionDialogAccepts
        // expects the same text.
        QTest::newRow("precision 20") << "1/3" << 20 << "0.33333333333333333"
                                      << "";
        // The space in front belongs to the expected text: the comparison is exact.
        QTest::newRow("exponent form") << "10^40" << 2 << " 1.0E+0040"
                                       << "";
        QTest::newRow("brackets") << "(1+2" << 2 << "" << kBrackets;
        QTest::newRow("number format") << "1.2.3" << 2 << "" << kNumber;
        // A comma is not taken for a decimal point, so 2 and 5 count as two numbers with nothing
        // between them.
        QTest::newRow("missing operator") << "2,5" << 2 << "" << kOperator;
        QTest::newRow("division by zero") << "5/0" << 2 << "" << kDivision;
        QTest::newRow("domain") << "SQRT(-1)" << 2 << "" << kInvalid;
        // e^12000 is about 10^5211, above even the 10^4932 or so that an 80-bit long double can
        // hold.
        QTest::newRow("power failure") << "EXP(12000)" << 2 << "" << kInvalid;
    }

    void execute() {
        QFETCH(QString, expression);
        QFETCH(int, precision);
        QFETCH(QString, result);
        QFETCH(QString, message);
        Session.Precision = std::uint8_t(precision);
        // A leftover that no row expects: it shows that a good expression overwrites the field and
        // a failing one empties it.
        Form1->Edit2->setText(QStringLiteral("stale"));
        Execute(expression);
        QCOMPARE(Form1->Edit2->text(), result);
        // Compares the whole list, so a second message for the same error fails as well.
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
        // The expression stays, wholly selected, so the next key replaces it.
        QCOMPARE(Form1->Edit1->text(), expression);
        QCOMPARE(Form1->Edit1->selectedText(), expression);
        QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    }

    // These expressions are turned down before the result field is touched, so the 42 stays. The
    // errors in execute_data, in contrast, leave the field empty.
    void adjacencyRejectsBeforeEvaluating() {
        Form1->Edit2->setText(QStringLiteral("42"));
        for (const char* text : {"2(3+4)", "(1)(2)", "(2)3", "XX"}) {
            // init() runs once for the whole test and not for each turn of the loop, so the list
            // is emptied here.
            messages.clear();
            Execute(QString::fromLatin1(text));
            QCOMPARE(messages, QStringList{kInvalid});
            QCOMPARE(Form1->Edit2->text(), QStringLiteral("42"));
            QCOMPARE(Form1->Edit1->selectedText(), QString::fromLatin1(text));
        }
    }

    void overflowReachesTheGeneralReport() {
        Form1->Edit2->setText(QStringLiteral("42"));
        // Each factor fits an 80-bit long double, whose limit is near 10^4932, but the product,
        // 10^8000, does not. The failure is in the multiplication and has its own text, unlike
        // EXP(12000) in execute_data, which gives kInvalid.
        Execute(QStringLiteral("10^4000*10^4000"));
        QCOMPARE(messages, QStringList{QStringLiteral("Floating point overflow")});
        QCOMPARE(Form1->Edit2->text(), QStringLiteral("42"));
        messages.clear();
        Execute(QStringLiteral("1+1")); // and the program goes on
        QCOMPARE(Form1->Edit2->text(), QStringLiteral("2"));
    }

    void enterExecutesFromAnyField() {
        Form1->Edit1->setText(QStringLiteral("2+2"));
        // Return is pressed in the result field on purpose: it must execute Edit1's expression all
        // the same and move the focus there.
        Form1->Edit2->setFocus();
        QTest::keyClick(Form1->Edit2, Qt::Key_Return);
        QCOMPARE(Form1->Edit2->text(), QStringLiteral("4"));
        QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    }

    void keypad_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength"); // 0: the caret at selectionStart
        // The number passed to SpeedButton(), not a key code.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caret");
        QTest::newRow("function into empty") << "Edit1"
                                             << "" << 0 << 0 << 3 << "Sin(" << 4;
        QTest::newRow("plus at caret") << "Edit1"
                                       << "1234" << 2 << 0 << 9 << "12+34" << 3;
        // From "1234", start 1 and length 2 select "23". Key 6 puts a 7 in their place, giving
        // "174" with the caret behind the 7, at 2.
        QTest::newRow("digit replaces selection") << "Edit1"
                                                  << "1234" << 1 << 2 << 6 << "174" << 2;
        // Only the selected "23" goes. Removing the character before it as well would leave "4".
        QTest::newRow("BS removes selection only") << "Edit1"
                                                   << "1234" << 1 << 2 << 39 << "14" << 1;
        QTest::newRow("BS at start") << "Edit1"
                                     << "1234" << 0 << 0 << 39 << "1234" << 0;
        QTest::newRow("DEL at end") << "Edit1"
                                    << "1234" << 4 << 0 << 40 << "1234" << 4;
        QTest::newRow("DEL after caret") << "Edit1"
                                         << "1234" << 1 << 0 << 40 << "134" << 1;
        QTest::newRow("Pi letters") << "Edit1"
                                    << "2*" << 2 << 0 << 38 << "2*Pi" << 4;
        QTest::newRow("e lower case") << "Edit1"
                                      << "" << 0 << 0 << 37 << "e" << 1;
        QTest::newRow("result field") << "Edit2"
                                      << "5" << 1 << 0 << 18 << "50" << 2;
    }

    void keypad() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(int, key);
        QFETCH(QString, after);
        QFETCH(int, caret);
        // Looks the field up by its object name, so the names in the table must be the ones the
        // window gives its fields. An unknown name gives null, which the next line would
        // dereference.
        auto* edit = Form1->findChild<QLineEdit*>(field);
        edit->setText(text);
        edit->setFocus();
        if (selectionLength > 0)
            edit->setSelection(selectionStart, selectionLength);
        else
            edit->setCursorPosition(selectionStart);
        QTest::mouseClick(Form1->SpeedButton(key), Qt::LeftButton);
        QCOMPARE(edit->text(), after);
        // The caret has to end up behind the inserted text, or the next key pressed would land in
        // the wrong place.
        QCOMPARE(edit->cursorPosition(), caret);
        QVERIFY(!edit->hasSelectedText());
        QCOMPARE(QApplication::focusWidget(), edit);
    }

    void keypadIgnoresOtherControls() {
        // The page comes first, because switching to it empties Edit3 and gives it the focus,
        // which would undo the two lines below.
        Form1->PageControl1->setCurrentIndex(1);
        Form1->Edit3->setText(QStringLiteral("X"));
        Form1->CheckBox1->setFocus();
        // The focus is on a check box, so the key has no field to type into and must neither
        // change Edit3 nor move the focus.
        QTest::mouseClick(Form1->SpeedButton(6), Qt::LeftButton);
        QCOMPARE(Form1->Edit3->text(), QStringLiteral("X"));
        QCOMPARE(QApplication::focusWidget(), Form1->CheckBox1);
        // The parameter key E and the X key type capitals into the function field.
        Form1->Edit3->setFocus();
        Form1->Edit3->setCursorPosition(1);
        QTest::mouseClick(Form1->SpeedButton(17), Qt::LeftButton);
        QTest::mouseClick(Form1->SpeedButton(46), Qt::LeftButton);
        QTest::mouseClick(Form1->SpeedButton1, Qt::LeftButton);
        QCOMPARE(Form1->Edit3->text(), QStringLiteral("X*EX"));
    }

    void pageSwitches() {
        // Gives both fields something to lose, so that the checks for empty fields after the
        // return to page 0 mean something.
        Form1->Edit1->setText(QStringLiteral("1+1"));
        Form1->Edit2->setText(QStringLiteral("2"));
        // Unticked beforehand, so that the click further down is sure to tick the box and show the
        // bounds.
        Form1->CheckBox1->setChecked(false);
        Form1->PageControl1->setCurrentIndex(1);
        QVERIFY(Form1->BitBtn4->isVisible());
        for (FlatKey* key : Form1->ParameterKeys())
            QVERIFY(key->isVisible());
        QVERIFY(Form1->Edit4->isHidden());
        QVERIFY(Form1->Label5->isHidden());
        QVERIFY(Form1->Edit3->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), Form1->Edit3);

        // A real click and not setChecked(), as the focus must be back in Edit3 after it.
        QTest::mouseClick(Form1->CheckBox1, Qt::LeftButton);
        QVERIFY(Form1->Edit4->isVisible() && Form1->Label4->isVisible());
        QCOMPARE(QApplication::focusWidget(), Form1->Edit3);

        Form1->PageControl1->setCurrentIndex(0);
        QVERIFY(Form1->Edit1->text().isEmpty());
        QVERIFY(Form1->Edit2->text().isEmpty());
        QVERIFY(Form1->BitBtn4->isHidden());
        QCOMPARE(QApplication::focusWidget(), Form1->Edit1);

        // Ctrl+Tab and Ctrl+Shift+Tab switch the pages from a control outside them too.
        Form1->BitBtn3->setFocus();
        // The switch moves the focus into the new page, so the button is given it again before the
        // second key.
        QTest::keyClick(Form1->BitBtn3, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(Form1->PageControl1->currentIndex(), 1);
        Form1->BitBtn3->setFocus();
        // Qt reports Shift+Tab as Key_Backtab, not as Key_Tab with Shift.
        QTest::keyClick(Form1->BitBtn3, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Form1->PageControl1->currentIndex(), 0);

        // Back on the plot page the box stays ticked with the bounds hidden: one click unticks
        // and keeps them hidden, the next shows them.
        Form1->PageControl1->setCurrentIndex(1);
        QVERIFY(Form1->CheckBox1->isChecked());
        QVERIFY(Form1->Edit5->isHidden());
        QTest::mouseClick(Form1->CheckBox1, Qt::LeftButton);
        QVERIFY(Form1->Edit5->isHidden());
        QTest::mouseClick(Form1->CheckBox1, Qt::LeftButton);
        QVERIFY(Form1->Edit5->isVisible());
        QCOMPARE(Form1->Edit4->text(), QStringLiteral("-5")); // bounds kept while hidden
    }

    void precisionDialogAccepts() {
        // The click itself returns only after the dialog has closed, since the dialog is run from
        // the key's handler.
        WithModal([] { QTest::mouseClick(Form1->SpeedButton41, Qt::LeftButton); },
                  [] {
                      QVERIFY(Form3->isVisible());
                      QCOMPARE(Form3->SpinEdit1->value(), 2);
                      // 25 lies above the top of the range and is stored as 20, not refused.
                      Form3->SpinEdit1->lineEdit()->setText(QStringLiteral("25"));
                      QTest::mouseClick(Form3->BitBtn1, Qt::LeftButton);
                  });
        QVERIFY(!Form3->isVisible());
        QCOMPARE(int(Session.Precision), 20);
        // Shows that the stored precision reaches the calculator, and not just the Session.
        Execute(QStringLiteral("1/3"));
        QCOMPARE(Form1->Edit2->text(), QStringLiteral("0.33333333333333333"));
    }

    void precisionDialogReadingRules_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("minus alone") << "-" << 0;
        // The field takes whole numbers only. Text that isn't one counts as 0, so "1.5" gives 0
        // and not 1.
        QTest::newRow("decimal point") << "1.5" << 0;
        // The letters never get into the field, so what is read on Return is "7".
        QTest::newRow("letters refused") << "7abc" << 7;
        QTest::newRow("twenty") << "20" << 20;
    }

    void precisionDialogReadingRules() {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        // No row expects 9, so an unchanged setting can't pass for a stored one.
        Session.Precision = 9;
        WithModal([] { Form3->exec(); },
                  [typed] {
                      // The dialog opens with its field focused and selected.
                      QCOMPARE(QApplication::focusWidget(), Form3->SpinEdit1->lineEdit());
                      QVERIFY(Form3->SpinEdit1->lineEdit()->hasSelectedText());
                      // The field's text is selected at this point, so the typed keys replace it
                      // and don't add to it.
                      QTest::keyClicks(Form3->SpinEdit1->lineEdit(), typed);
                      QTest::keyClick(Form3->SpinEdit1->lineEdit(), Qt::Key_Return);
                  });
        QCOMPARE(int(Session.Precision), stored);
    }

    void precisionDialogCancelKeepsSetting() {
        Session.Precision = 3;
        WithModal([] { Form3->exec(); },
                  [] {
                      Form3->SpinEdit1->setValue(7);
                      QTest::keyClick(Form3->SpinEdit1->lineEdit(), Qt::Key_Escape);
                  });
        QCOMPARE(int(Session.Precision), 3);
        QCOMPARE(Form3->SpinEdit1->value(), 7); // shown again next time
        QTest::keyClick(Form3->SpinEdit1->lineEdit(), Qt::Key_Up);
        QCOMPARE(Form3->SpinEdit1->value(), 8);
        // 20 is the top of the range, so Up has no effect there.
        Form3->SpinEdit1->setValue(20);
        QTest::keyClick(Form3->SpinEdit1->lineEdit(), Qt::Key_Up);
        QCOMPARE(Form3->SpinEdit1->value(), 20);
    }

    void contactLineScrolls() {
        QVERIFY(Form1->Timer1->isActive());
        QCOMPARE(Form1->Timer1->interval(), 100);
        // No events are processed from here to the last check, so the running timer can't add a
        // tick between the direct calls.
        const QString start = QString::fromStdString(ContactLine);
        Form1->Timer1Timer();
        // Each tick moves the first character to the end: "ABC" becomes "BCA".
        QCOMPARE(Form1->Label6->text(), start.mid(1) + start.at(0));
        const int period = int(start.size());
        // One tick has been made already, so starting at 1 brings the total to `period`, a full
        // turn back to the start.
        for (int tick = 1; tick < period; ++tick)
            Form1->Timer1Timer();
        QCOMPARE(Form1->Label6->text(), start);
    }

    // Row y has red and green y and blue 255 - y down to row 255. From row 256 on it runs back: at
    // 389, which is 133 rows further, red and green are 255 - 133 = 122 and blue is 133.
    void aboutGradientRows() {
        const QImage g = TForm7::PaintGradient(358, 390);
        auto rgb = [&](int x, int y) {
            const QColor c = g.pixelColor(x, y);
            return QList<int>{c.red(), c.green(), c.blue()};
        };
        QCOMPARE(rgb(10, 0), (QList<int>{0, 0, 255}));     // top row pure blue
        QCOMPARE(rgb(10, 255), (QList<int>{255, 255, 0})); // yellow
        QCOMPARE(rgb(10, 256), (QList<int>{255, 255, 0})); // yellow again
        QCOMPARE(rgb(10, 389), (QList<int>{122, 122, 133}));
        QCOMPARE(rgb(10, 100), (QList<int>{100, 100, 155}));
        // The right half of a row has the next row's colour.
        QCOMPARE(rgb(300, 100), (QList<int>{101, 101, 154}));
        // The last row still takes the colour of a row 390, one past the picture's end: 255 - 134
        // = 121, with blue 134.
        QCOMPARE(rgb(300, 389), (QList<int>{121, 121, 134}));
        // And the real window paints it behind its labels.
        const QImage shown = Form7->grab().toImage();
        // The point must stay clear of labels and buttons, or it would show their colour and not
        // the gradient's.
        QCOMPARE(shown.pixelColor(350, 300), g.pixelColor(350, 300));
    }

    void aboutLinkAndUnderline() {
        MailCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
        // Only the left button opens it.
        QTest::mouseClick(Form7->Label9, Qt::RightButton);
        QTest::mouseClick(Form7->Label9, Qt::MiddleButton);
        QTest::mouseClick(Form7->Label9, Qt::LeftButton);
        // Taken off before the check, since a failing QCOMPARE returns at once and destroys
        // `catcher`, which the handler must not outlive.
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(catcher.urls,
                 QList<QUrl>{QUrl(QStringLiteral("mailto:support@plotvane.example"))});

        QVERIFY(Form7->Label9->font().bold());
        auto move = [](QWidget* w) {
            // Sent straight to the widget, so the real pointer stays where it is. No button is
            // held, and Qt delivers such a move only to widgets with mouse tracking on.
            QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        };
        move(Form7->Label9);
        QVERIFY(Form7->Label9->font().underline());
        QVERIFY(!Form7->Label9->font().bold());
        move(Form7->Label2); // another label keeps the underline
        move(Form7->BitBtn1);
        QVERIFY(Form7->Label9->font().underline());
        move(Form7); // the background clears it
        QVERIFY(!Form7->Label9->font().underline());
        // The first move over the link ends the bold for good; leaving it clears the underline
        // only.
        QVERIFY(!Form7->Label9->font().bold());
    }

    void aboutKeys() {
        // open() returns at once, unlike exec(), so the keys can be sent from here without
        // WithModal.
        Form7->open();
        QVERIFY(QTest::qWaitForWindowExposed(Form7));
        Form7->BitBtn1->setFocus();
        QTest::keyClick(Form7->BitBtn1, Qt::Key_Escape); // the button has it: nothing happens
        QVERIFY(Form7->isVisible());
        QTest::keyClick(Form7->BitBtn1, Qt::Key_Return);
        QVERIFY(!Form7->isVisible());
        Form7->open();
        // The button must lose the focus first, since Escape does nothing while the button has it.
        Form7->BitBtn1->clearFocus();
        Form7->setFocus();
        QTest::keyClick(Form7, Qt::Key_Escape); // the box itself has it: closes
        QVERIFY(!Form7->isVisible());
    }

    // A paste is kept whole however long it is, and a line break or tab becomes the space the
    // field shows for it: the result is that of the text the user sees.
    void pastedTextIsKeptWhole_data() {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("result"); // after a 0 typed at the end
        // A default QLineEdit stops at 32767 characters, far below the 1048576 spaces here. The 0
        // typed at the end makes it 5 + 10 = 15.
        QTest::newRow("a megabyte of spaces")
            << QStringLiteral("5") + QString(1 << 20, QLatin1Char(' ')) + QStringLiteral("+1")
            << QStringLiteral("15");
        QTest::newRow("line break") << QStringLiteral("1+\n2") << QStringLiteral("21");
        QTest::newRow("CR LF and tab") << QStringLiteral("1\r\n+\t2") << QStringLiteral("21");
        // 2*4 with the 0 added is 2*40 = 80.
        QTest::newRow("paragraph separator") << QStringLiteral("2\u2029*4") << QStringLiteral("80");
        // Look-alikes of a copied formula: minus sign, times sign, no-break space, full width.
        QTest::newRow("look-alikes")
            << QStringLiteral("\u22124\u00D75\u00A0+\uFF11") << QStringLiteral("-10");
    }

    // The result field takes a paste as the expression field does.
    void resultFieldKeepsPastesWhole() {
        const QString clip = QString(200000, QLatin1Char('7')) + QStringLiteral("\n1");
        QGuiApplication::clipboard()->setText(clip);
        Form1->Edit2->clear();
        Form1->Edit2->setFocus();
        Form1->Edit2->paste();
        // Equal sizes show both that nothing was cut off and that a line break became one
        // character and was not dropped.
        QCOMPARE(Form1->Edit2->text().size(), clip.size());
        QVERIFY(!Form1->Edit2->text().contains(QChar(u'\n')));
    }
    void pastedTextIsKeptWhole() {
        QFETCH(QString, clip);
        QFETCH(QString, result);
        QGuiApplication::clipboard()->setText(clip);
        Form1->Edit1->clear();
        Form1->Edit1->setFocus();
        Form1->Edit1->paste();
        // Each character is replaced by exactly one, so CR LF turns into two spaces and the length
        // stays the same.
        QCOMPARE(Form1->Edit1->text().size(), clip.size());
        for (QChar c : {QChar(u'\n'), QChar(u'\r'), QChar(u'\t'), QChar(u'\u2029')})
            QVERIFY(!Form1->Edit1->text().contains(c));
        QTest::keyClick(Form1->Edit1, Qt::Key_End);
        QTest::keyClick(Form1->Edit1, Qt::Key_0); // a key typed into a long field is kept too
        QCOMPARE(Form1->Edit1->text().size(), clip.size() + 1);
        QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
        QCOMPARE(messages, QStringList());
        QCOMPARE(Form1->Edit2->text(), result);
    }

    // The precision dialog, the style dialog and the about box open centred on the main
    // window's screen, wherever the main window is.
    void dialogsOpenCentredOnTheScreen_data() {
        // The page decides what SpeedButton41Click opens: the precision dialog on page 0, the plot
        // style dialog on page 1.
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("about");
        QTest::newRow("precision dialog") << 0 << false;
        QTest::newRow("plot style dialog") << 1 << false;
        QTest::newRow("about box") << 0 << true;
    }
    void dialogsOpenCentredOnTheScreen() {
        QFETCH(int, page);
        QFETCH(bool, about);
        const QPoint home = Form1->pos();
        // Moved away from the middle, so a dialog centred on the main window would not pass for
        // one centred on the screen.
        Form1->move(50, 60);
        Form1->PageControl1->setCurrentIndex(page);
        QRect shown;
        WithModal(
            [about] {
                if (about)
                    Form1->BitBtn3Click();
                else
                    Form1->SpeedButton41Click();
            },
            [&shown] { shown = QApplication::activeModalWidget()->frameGeometry(); });
        // Put back before the check, so that a failure doesn't leave the window moved for the
        // tests that follow.
        Form1->move(home);
        Form1->PageControl1->setCurrentIndex(0);
        const QRect area = Form1->screen()->availableGeometry();
        // Whole pixels can't always meet in the middle: in an area 801 wide, with its centre at
        // 400, a frame 100 wide placed at 350 has its centre at 399. Hence the tolerance of 1.
        QVERIFY2(std::abs(shown.center().x() - area.center().x()) <= 1 &&
                     std::abs(shown.center().y() - area.center().y()) <= 1,
                 qPrintable(QStringLiteral("centre (%1, %2), screen's (%3, %4)")
                                .arg(shown.center().x())
                                .arg(shown.center().y())
                                .arg(area.center().x())
                                .arg(area.center().y())));
    }

    // Up and Down in the expression field recall this run's expressions; editing a recalled
    // one and executing it adds the copy.
    void historyRecallsExpressions() {
        for (const char* e : {"1+2", "7*6"})
            Execute(QString::fromLatin1(e));
        // This text is never executed, so it is not an entry, yet two Downs must bring it back
        // after the walk through the older ones.
        Form1->Edit1->setText(QStringLiteral("9"));
        QTest::keyClick(Form1->Edit1, Qt::Key_Up);
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("7*6"));
        QTest::keyClick(Form1->Edit1, Qt::Key_Up);
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("1+2"));
        QCOMPARE(Form1->Edit1->cursorPosition(), 3);
        QTest::keyClick(Form1->Edit1, Qt::Key_Down);
        QTest::keyClick(Form1->Edit1, Qt::Key_Down);
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("9")); // what was being typed
        QTest::keyClick(Form1->Edit1, Qt::Key_Up);
        // Typed without moving the caret: it works because a recall leaves the caret at the end,
        // so "7*6" becomes "7*6-2", which is 40.
        QTest::keyClicks(Form1->Edit1, QStringLiteral("-2"));
        QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
        QCOMPARE(Form1->Edit2->text(), QStringLiteral("40"));
        // The field still shows what was executed: the first Up goes past that entry.
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("7*6-2"));
        QTest::keyClick(Form1->Edit1, Qt::Key_Up);
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("7*6"));
        // Typing over a recalled entry and walking on loses nothing; a recall can be undone.
        Form1->Edit1->selectAll();
        // Typed over the recalled "7*6" but not executed. The next Up goes on from that place to
        // "1+2", while the entry "7*6" stays in the list.
        QTest::keyClicks(Form1->Edit1, QStringLiteral("5/5"));
        QTest::keyClick(Form1->Edit1, Qt::Key_Up);
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("1+2"));
        QTest::keyClick(Form1->Edit1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("5/5"));
        // Three steps lead from "1+2" past "7*6" and "7*6-2" to the text that was being typed.
        QTest::keyClick(Form1->Edit1, Qt::Key_Down);
        QTest::keyClick(Form1->Edit1, Qt::Key_Down);
        QTest::keyClick(Form1->Edit1, Qt::Key_Down);
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("5/5"));
    }

    // Stays the last test, since it closes the window that all the others need.
    void escapeEndsTheProgram() {
        QVERIFY(Form1->isVisible());
        QTest::keyClick(Form1->Edit1, Qt::Key_Escape);
        QVERIFY(!Form1->isVisible());
    }
};

int main(int argc, char** argv) {
    // Qt needs the application object before any widget, and initTestCase creates the windows, so
    // it is made first and outlives the test run.
    Application app(argc, argv);
    MainWindowTest test;
    // Gives 0 only when every test has passed, which makes it fit as the exit code.
    return QTest::qExec(&test, argc, argv);
}

#include "MainWindowTest.moc"

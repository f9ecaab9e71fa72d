// Drives the table of values, headless: opened for a plotted curve, filled from its fields,
// copied, saved, refused.
#include <QAbstractItemModel>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "core/Languages.h"
#include "core/model/PlotSession.h"
#include "main/Application.h"
#include "main/Unit1.h"
#include "main/Windows.h"
#include "plot/TableWindow.h"
#include "plot/Unit6.h"
#include "ui/Messages.h"

namespace {

// The length is passed along because a string_view need not end in a null character.
QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Expected texts come from the program's own message table, so the tests hold no translations.
// Without a second argument the text is in the startup language, which matches the window only
// while that language is applied.
QString Text(Message m, Language language = kStartupLanguage) {
    return Q(MessageText(language, m));
}

} // namespace

// Qt Test runs the slots in the order they are declared, and all of them share one window, one
// Session and the fields' texts. initTestCase plots X^2 as curve 0 and 1/X as curve 1, and the
// later tests count on exactly these two. A test that changes the precision or needs the startup
// language afterwards has to put things back itself.
class TableWindowTest : public QObject {
    Q_OBJECT

    QStringList messages;
    // Borrowed from ValueTableWindow in initTestCase; the test never deletes it.
    TableWindow* w = nullptr;

    // Calls the button's handler directly and judges success by the session's count growing by
    // exactly one, so a refused formula gives false.
    bool Plot(const QString& text) {
        const int before = Session.FunctionCount;
        Form1->Edit3->setText(text);
        Form1->BitBtn1Click();
        return Session.FunctionCount == before + 1;
    }

    // Only sets the texts. The caller then starts the computation by the button, Return in a
    // field, or Compute().
    void Fill(const char* from, const char* to, const char* step) {
        w->EditFrom->setText(QLatin1String(from));
        w->EditTo->setText(QLatin1String(to));
        w->EditStep->setText(QLatin1String(step));
    }

    // The table as shown: the header, then every row.
    QList<QStringList> Shown() const {
        // Reads the model's display strings, not the source numbers, so rounding and error texts
        // are checked as the user sees them. The header takes index 0, so model row r is Shown()[r
        // + 1].
        const QAbstractItemModel* m = w->Table->model();
        QList<QStringList> rows;
        QStringList header;
        for (int c = 0; c < m->columnCount(); ++c)
            header << m->headerData(c, Qt::Horizontal).toString();
        rows << header;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < m->columnCount(); ++c)
                row << m->data(m->index(r, c)).toString();
            rows << row;
        }
        return rows;
    }

private slots:
    void initTestCase() {
        // Collects messages in a list that the tests can compare. It is set before the windows are
        // created, so messages from their creation land there too.
        SetMessageHandler([this](const QString& text) { messages << text; });
        CreateWindows();
        ShowMainWindow();
        w = ValueTableWindow;
        QVERIFY(w);
        QVERIFY(!w->isVisible());
        Form1->PageControl1->setCurrentIndex(1);
        QVERIFY(Plot(QStringLiteral("X^2")));
        QVERIFY(Plot(QStringLiteral("1/X")));
        messages.clear();
    }

    // Runs before each test, so a message left by one cannot count in the next.
    void init() { messages.clear(); }

    // Has to run before any test calls Fill, since it checks the fields' first texts. From -5 to 5
    // by 1 gives 11 rows, and they are there without a call to Compute.
    void opensForOneCurve() {
        w->ShowFor(1);
        QVERIFY(w->isVisible());
        QCOMPARE(w->CurveList->count(), 2);
        QCOMPARE(w->CurveList->item(0)->text(), QStringLiteral("X^2"));
        QCOMPARE(w->CurveList->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(w->CurveList->item(1)->checkState(), Qt::Checked);
        // The fields' first texts: -5 to 5 by 1.
        QCOMPARE(w->Table->model()->rowCount(), 11);
        QCOMPARE(Shown()[0], (QStringList{"X", "1/X"}));
        QCOMPARE(Shown()[1], (QStringList{"-5", "-0.2"}));
        QVERIFY(messages.isEmpty());
    }

    void rowsAndTheCopiedText() {
        w->ShowFor(1);
        Fill("-1", "1", "0.5");
        QTest::mouseClick(w->ButtonCompute, Qt::LeftButton);
        const QString division = Text(Message::DivisionByZero);
        // A failed value does not end the table: at 0 the cell holds the error's text and the rows
        // after it go on.
        QCOMPARE(Shown(), (QList<QStringList>{{"X", "1/X"},
                                              {"-1", "-1"},
                                              {"-0.5", "-2"},
                                              {"0", division},
                                              {"0.5", "2"},
                                              {"1", "1"}}));
        QTest::mouseClick(w->ButtonCopy, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 "X\t1/X\n-1\t-1\n-0.5\t-2\n0\t" + division + "\n0.5\t2\n1\t1\n");

        // Ctrl+C in the window copies the whole table too.
        QGuiApplication::clipboard()->clear();
        // The clipboard was just emptied, so the text left by the button cannot satisfy the next
        // comparison.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w->Table, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 "X\t1/X\n-1\t-1\n-0.5\t-2\n0\t" + division + "\n0.5\t2\n1\t1\n");

        // Both curves share the X column, in the session's order.
        w->CurveList->item(0)->setCheckState(Qt::Checked);
        // The end must be included although 0.1 has no exact binary form: four rows, the last at
        // 0.3, where 1/0.3 is shown as 3.33.
        Fill("0", "0.3", "0.1");
        QTest::keyClick(w->EditStep, Qt::Key_Return);
        QCOMPARE(Shown(), (QList<QStringList>{{"X", "X^2", "1/X"},
                                              {"0", "0", division},
                                              {"0.1", "0.01", "10"},
                                              {"0.2", "0.04", "5"},
                                              {"0.3", "0.09", "3.33"}}));
        QVERIFY(messages.isEmpty());
    }

    void digitsFollowThePrecision() {
        w->ShowFor(1);
        Fill("3", "3", "1");
        QVERIFY(w->Compute());
        QCOMPARE(Shown()[1], (QStringList{"3", "0.33"}));
        const std::uint8_t saved = Session.Precision;
        // Nothing announces this change, so Copy itself has to bring the cells up to date: 1/3
        // goes from 0.33 to 0.33333 both on the clipboard and in the grid.
        Session.Precision = 5;
        w->Copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("X\t1/X\n3\t0.33333\n"));
        QCOMPARE(Shown()[1], (QStringList{"3", "0.33333"}));
        // Session outlives the test, so the precision is put back and the grid computed again with
        // it.
        Session.Precision = saved;
        QVERIFY(w->Compute());
        QCOMPARE(Shown()[1], (QStringList{"3", "0.33"}));
    }

    void badNumbersGiveTheMessage() {
        w->ShowFor(1);
        Fill("-1", "1", "1");
        // A good table of three rows, -1, 0 and 1, which every refused case below must leave in
        // place.
        QVERIFY(w->Compute());
        // Each case breaks one rule: -0.5 steps away from the end, "1,5" has a comma for a decimal
        // point, and 0 to 100000 by 1 would need 100001 rows. Where a text is not a number, the
        // message quotes it.
        const struct {
            const char *from, *to, *step;
            QString message;
        } cases[] = {
            {"-1", "1", "0", Text(Message::TableZeroStep)},
            {"-1", "1", "-0.5", Text(Message::TableStepSign)},
            {"-1", "1", "1,5", Text(Message::TableNotNumber).replace("%1", "1,5")},
            {"-1", "1.5x", "1", Text(Message::TableNotNumber).replace("%1", "1.5x")},
            {"", "1", "1", Text(Message::TableNoNumber)},
            {"0", "100000", "1", Text(Message::TableTooLong)},
        };
        for (const auto& c : cases) {
            // Cleared for each case, since each must give exactly one message.
            messages.clear();
            Fill(c.from, c.to, c.step);
            QTest::mouseClick(w->ButtonCompute, Qt::LeftButton);
            QCOMPARE(messages, QStringList{c.message});
            // The table stays as it was.
            QCOMPARE(w->Table->model()->rowCount(), 3);
        }
    }

    void cellsAndTextsFollowTheLanguage() {
        w->ShowFor(1);
        Fill("0", "0", "1");
        QVERIFY(w->Compute());
        // The table was computed in the startup language; its error cell must change with the
        // language, with no new Compute.
        Form1->ApplyLanguage(int(Language::English));
        QCOMPARE(w->windowTitle(), QStringLiteral("Table of values"));
        QCOMPARE(w->ButtonCopy->text(), QStringLiteral("Copy"));
        QCOMPARE(Shown()[1], (QStringList{"0", "Error: division by zero"}));
        messages.clear();
        Fill("0", "1", "0");
        QVERIFY(!w->Compute());
        QCOMPARE(messages, QStringList{QStringLiteral("The step must not be 0")});
        // savesCsv compares with Text() in the startup language.
        Form1->ApplyLanguage(int(kStartupLanguage));
    }

    void savesCsv() {
        Fill("-0.5", "0", "0.5");
        w->ShowFor(0);
        // ShowFor(0) checks curve 0 alone, so the second column has to be switched on by hand.
        w->CurveList->item(1)->setCheckState(Qt::Checked);
        QVERIFY(w->Compute());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("table.csv"));
        QVERIFY(w->SaveTo(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file separates cells by commas, where the copied text uses tabs; both end the last
        // row with a newline.
        QCOMPARE(QString::fromUtf8(file.readAll()),
                 "X,X^2,1/X\n-0.5,0.25,-2\n0,0," + Text(Message::DivisionByZero) + "\n");
        QVERIFY(messages.isEmpty());
        // The folder does not exist, so the file cannot be created: SaveTo returns false and gives
        // one message.
        QVERIFY(!w->SaveTo(dir.filePath(QStringLiteral("no/such/folder/table.csv"))));
        QCOMPARE(messages.size(), 1);
        // With the placeholder removed, what remains is the fixed part; a longer message shows
        // that something was put in its place.
        const QString prefix = Text(Message::TableSaveFailed).remove(QStringLiteral("%1"));
        QVERIFY(messages[0].startsWith(prefix));
        QVERIFY(messages[0].size() > prefix.size()); // with the reason
    }

    // Reached and left by keys: its list and grid have names in every language, Tab leaves the
    // grid for the next control, Escape closes it, and it goes when the plot's navigator does.
    void keysAndNames() {
        for (Language language : {Language::Ukrainian, Language::Russian, Language::English}) {
            Form1->ApplyLanguage(int(language));
            QVERIFY(!w->CurveList->accessibleName().isEmpty());
            QVERIFY(!w->Table->accessibleName().isEmpty());
        }
        w->ShowFor(0);
        QVERIFY(!w->Table->tabKeyNavigation());
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        // Opened again because Escape has just closed it; otherwise the last check would hold
        // whatever Form6 did.
        w->ShowFor(0);
        Form6->show();
        Form6->close();
        QVERIFY(!w->isVisible());
    }

    // With two curves the valid indexes are 0 and 1. For 7 the window still lists both, unchecked,
    // and the table keeps only its X column.
    void curveOutOfRangeChoosesNone() {
        w->ShowFor(7);
        QCOMPARE(w->CurveList->count(), 2);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(w->CurveList->item(i)->checkState(), Qt::Unchecked);
        QCOMPARE(w->Table->model()->columnCount(), 1);
    }
};

// The application object must exist before any widget is created. qExec's result becomes the exit
// code, nonzero when a test fails.
int main(int argc, char** argv) {
    Application app(argc, argv);
    TableWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TableWindowTest.moc"

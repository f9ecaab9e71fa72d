// Playing the parameters in the window, headless: the value boxes frame by frame in lock-step,
// the keys in the panel and on the plot window, a bounce, a play once that stops at its end with
// Undo back to before it, the played picture equal to the exported frame, and an export cancelled
// from its progress dialog.
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "analysis/Tangent.h"
#include "core/model/PlotModel.h"
#include "core/model/PlotSession.h"
#include "engine/NumberText.h"
#include "image/AnimationFile.h"
#include "main/Application.h"
#include "main/PlotFileCommands.h"
#include "main/Unit1.h"
#include "main/Windows.h"
#include "plot/AnimationPanel.h"
#include "plot/PinnedLines.h"
#include "plot/Unit4.h"
#include "plot/Unit6.h"
#include "plot/Unit8.h"
#include "ui/Messages.h"

class AnimationWindowTest : public QObject {
    Q_OBJECT

    QStringList messages;

    void Plot(const QString& text) {
        Form1->Edit3->setText(text);
        Form1->BitBtn1Click();
    }
    static AnimationPanel* Panel() { return Form8->Animation; }
    static QString Box(char letter) { return Form8->Edit[ParameterIndex(letter) + 1]->text(); }
    static AnimationSettings Settings(std::vector<AnimatedLetter> letters, AnimationMode mode,
                                      int fps = 50) {
        return {std::move(letters), mode, fps};
    }

private slots:
    void initTestCase() {
        SetMessageHandler([this](const QString& text) { messages << text; });
        CreateWindows();
        ShowMainWindow();
        Form1->PageControl1->setCurrentIndex(1);
    }

    void init() {
        messages.clear();
        Form1->BitBtn4Click(); // clear
        while (Model.UndoLast()) {
        }
        Plot(QStringLiteral("Sin(X*A)*B"));
        Form6->SpeedButton7Click(); // the panel
        Form8->activateWindow();    // its keys are the panel's
        QVERIFY(QTest::qWaitForWindowActive(Form8));
    }

    void cleanup() {
        Panel()->Pause();
        QCOMPARE(messages, QStringList());
    }

    // Two letters with different steps, read from their boxes frame by frame; a shorter one
    // stays at its end; the plot gets the number each box reads as.
    void lockStep() {
        Panel()->SetSettings(Settings(
            {{ParameterIndex('A'), "0", "1", "0.1"}, {ParameterIndex('B'), "10", "0", "-2.5"}},
            AnimationMode::Once));
        QCOMPARE(Panel()->Frames(), std::size_t(11));
        const QStringList a = {"0",   "0.1", "0.2", "0.3", "0.4", "0.5",
                               "0.6", "0.7", "0.8", "0.9", "1"};
        const QStringList b = {"10", "7.5", "5", "2.5", "0", "0", "0", "0", "0", "0", "0"};
        Panel()->Rewind();
        for (int k = 0; k < 11; ++k) {
            if (k > 0) QTest::keyClick(Form8, Qt::Key_Period);
            QCOMPARE(Box('A'), a[k]);
            QCOMPARE(Box('B'), b[k]);
            QCOMPARE(Session.Parameters[0].ParamValue, ParseNumberText(a[k].toStdString()));
        }
        QTest::keyClick(Form8, Qt::Key_Period); // held at the end of a play once
        QCOMPARE(Box('A'), QStringLiteral("1"));
        QTest::keyClick(Form8, Qt::Key_Comma);
        QCOMPARE(Box('A'), QStringLiteral("0.9"));
        QTest::keyClick(Form8, Qt::Key_Home);
        QCOMPARE(Box('A'), QStringLiteral("0"));
    }

    // The play's keys on the plot window, which keeps Home for its view; a dialog a key opens
    // sits over the plot window. The navigator's buttons keep Space.
    void plotWindowKeys() {
        Panel()->SetSettings(
            Settings({{ParameterIndex('A'), "0", "1", "0.1"}}, AnimationMode::Once));
        // The plot window's keys need it active, with the keys (also after a dialog closed).
        auto focusPlot = [] {
            Form4->activateWindow();
            QVERIFY(QTest::qWaitFor([] { return QApplication::activeWindow() == Form4; }));
            Form4->setFocus();
            QVERIFY(QTest::qWaitFor([] {
                return Form4->isAncestorOf(QApplication::focusWidget()) ||
                       QApplication::focusWidget() == Form4;
            }));
        };
        focusPlot();
        const struct {
            QKeyCombination key;
            const char* box;
        } steps[] = {
            {Qt::Key_Period, "0.1"}, {Qt::Key_Period, "0.2"},
            {Qt::Key_Comma, "0.1"},  {Qt::ControlModifier | Qt::Key_Home, "0"},
            {Qt::Key_Period, "0.1"},
        };
        Panel()->Rewind();
        for (const auto& [key, box] : steps) {
            QTest::keyClick(Form4, key.key(), key.keyboardModifiers());
            QCOMPARE(Box('A'), QString::fromLatin1(box));
        }
        QTest::keyClick(Form4, Qt::Key_Home);
        const PlotView home = Session.View;
        QTest::keyClick(Form4, Qt::Key_Left);
        QVERIFY(Session.View != home);
        QTest::keyClick(Form4, Qt::Key_Home); // the view's, not the play's
        QCOMPARE(Session.View, home);
        QCOMPARE(Box('A'), QStringLiteral("0.1"));
        QTest::keyClick(Form4, Qt::Key_Space);
        QVERIFY(Panel()->Playing());
        QTest::keyClick(Form4, Qt::Key_Space);
        QVERIFY(!Panel()->Playing());

        // Each dialog opens over the plot window; closed unchosen, nothing changes.
        for (const QKeyCombination key :
             {Qt::ControlModifier | Qt::Key_M, Qt::ControlModifier | Qt::Key_E}) {
            focusPlot();
            // Read while it is open: the file dialog is gone once it returns.
            bool opened = false;
            QWidget* over = nullptr;
            QTimer::singleShot(0, this, [&] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    opened = true;
                    over = dialog->parentWidget();
                    dialog->reject();
                }
            });
            QTest::keyClick(Form4, key.key(), key.keyboardModifiers());
            QVERIFY2(opened, qPrintable(QKeySequence(key).toString()));
            QCOMPARE(over, static_cast<QWidget*>(Form4));
        }

        // Space on the navigator presses its focused button, and plays nothing.
        Form6->activateWindow();
        QVERIFY(QTest::qWaitFor([] { return QApplication::activeWindow() == Form6; }));
        if (QWidget* focused = QApplication::focusWidget()) {
            QTest::keyClick(focused, Qt::Key_Space);
            QVERIFY(!Panel()->Playing());
        }
        // The panel's own window takes Ctrl+Home as well as Home.
        Form8->activateWindow();
        QVERIFY(QTest::qWaitFor([] { return QApplication::activeWindow() == Form8; }));
        QTest::keyClick(Form8, Qt::Key_Period);
        QVERIFY(Box('A') != QStringLiteral("0"));
        QTest::keyClick(Form8, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(Box('A'), QStringLiteral("0"));
    }

    // A plot file opens with the settings it was saved with, played as they say; Undo of the
    // open gives back the settings before it.
    void openedFilePlaysItsSettings() {
        const AnimationSettings saved =
            Settings({{ParameterIndex('B'), "2", "0", "-0.5"}}, AnimationMode::Bounce, 10);
        const AnimationSettings before =
            Settings({{ParameterIndex('A'), "0", "1", "0.1"}}, AnimationMode::Once);
        Panel()->SetSettings(saved);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("played.plotvane"));
        QVERIFY(SavePlotFile(file));
        Panel()->SetSettings(before);
        QVERIFY(OpenPlotFile(file));
        QCOMPARE(Session.Animation, saved);
        Panel()->Rewind();
        QCOMPARE(Box('B'), QStringLiteral("2"));
        Panel()->StepForward();
        QCOMPARE(Box('B'), QStringLiteral("1.5"));
        while (Model.UndoLast() && !(Session.Animation == before)) {
        }
        QCOMPARE(Session.Animation, before);
    }

    // A play once ends at its last frame and stays there; Undo gives back the values before it.
    void playOnceAndUndo() {
        Panel()->SetSettings(
            Settings({{ParameterIndex('A'), "0", "6.2831853072", "0.5"}}, AnimationMode::Once));
        QCOMPARE(Box('A'), QStringLiteral("0"));
        QTest::keyClick(Form8, Qt::Key_Space);
        QVERIFY(Panel()->Playing());
        QTRY_VERIFY_WITH_TIMEOUT(!Panel()->Playing(), 5000);
        QCOMPARE(Box('A'), QStringLiteral("6"));
        QVERIFY(Model.UndoLast());
        QCOMPARE(Box('A'), QStringLiteral("0"));
        QCOMPARE(Session.Parameters[0].ParamValue, 0.0L);
    }

    // A bounce turns at either end without showing an end twice; a pause holds the frame.
    void bounce() {
        Panel()->SetSettings(
            Settings({{ParameterIndex('A'), "0", "2", "1"}}, AnimationMode::Bounce));
        QStringList seen;
        Model.Changed.Subscribe([&seen](PlotChanges changes) {
            if (changes.Has(PlotChange::Parameters) && seen.size() < 7)
                seen << QString::fromStdString(Session.Boxes[0]);
        });
        Panel()->TogglePlay();
        QTRY_VERIFY_WITH_TIMEOUT(seen.size() >= 7, 5000);
        Panel()->Pause();
        QCOMPARE(seen, (QStringList{"0", "1", "2", "1", "0", "1", "2"}));
        const QString held = Box('A');
        QTest::qWait(100);
        QCOMPARE(Box('A'), held);
    }

    // The picture played is the frame exported, pixel for pixel, with or without a tangent and
    // a normal pinned to the moving curve (the lines follow it in both).
    void playedIsExported_data() {
        QTest::addColumn<bool>("pinned");
        QTest::newRow("curves") << false;
        QTest::newRow("pinned lines") << true;
    }
    void playedIsExported() {
        QFETCH(bool, pinned);
        if (pinned) {
            QVERIFY(Form4->Lines()->Pin(0, 0.75L, LineKind::Tangent));
            QVERIFY(Form4->Lines()->Pin(0, -1.5L, LineKind::Normal));
        }
        Panel()->SetSettings(Settings(
            {{ParameterIndex('A'), "0.5", "3", "0.5"}, {ParameterIndex('B'), "1", "3", "1"}},
            AnimationMode::Loop));
        const AnimationPlan plan = PlanAnimation(Session.Animation.letters);
        const QImage& window = Form4->Picture();
        AnimationPictures pictures(Session, window.width(), window.height(), plan,
                                   Form1->CurrentLanguage(), nullptr,
                                   analysis::PinnedLineGeometries);
        Panel()->Rewind();
        for (std::size_t k = 0; k < plan.frames; ++k) {
            if (k > 0) Panel()->StepForward();
            QCoreApplication::processEvents();
            QVERIFY2(Form4->Picture() == pictures.Draw(k), qPrintable(QString::number(k)));
        }
    }

    // Cancel in the progress dialog leaves no file; a finished export leaves the GIF.
    void exportCancelled() {
        Panel()->SetSettings(
            Settings({{ParameterIndex('A'), "0", "20", "0.1"}}, AnimationMode::Loop));
        QTemporaryDir dir;
        const QString gif = dir.filePath(QStringLiteral("a.gif"));
        bool sawProgress = false;
        QTimer cancel;
        connect(&cancel, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<QProgressDialog*>(w);
                    p && p->isVisible() && p->value() > 3) {
                    sawProgress = p->labelText().contains(QStringLiteral("201"));
                    p->cancel();
                }
        });
        cancel.start(1);
        QCOMPARE(Panel()->Export(gif), std::optional<QString>());
        cancel.stop();
        QVERIFY(sawProgress);
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        Panel()->SetSettings(
            Settings({{ParameterIndex('A'), "0", "1", "0.5"}}, AnimationMode::Loop));
        QCOMPARE(Panel()->Export(gif), std::optional<QString>());
        QVERIFY(QFile::exists(gif));
        QFile::remove(gif);

        // Cancel is read from the first frame on, while the GIF's colours are still counted.
        Panel()->SetSettings(
            Settings({{ParameterIndex('A'), "0", "20", "0.1"}}, AnimationMode::Loop));
        int valueAtCancel = -1;
        QTimer::singleShot(0, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) {
                    valueAtCancel = p->value();
                    p->cancel();
                }
        });
        QCOMPARE(Panel()->Export(gif), std::optional<QString>());
        QCOMPARE(valueAtCancel, 0);
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }

    // Frames shown and painted while playing ten curves at 50 frames a second (printed, for
    // the record: the machine's load decides the figure, so it is not held to one here).
    void paintedWhilePlaying() {
        for (int i = 2; i <= 10; ++i)
            Plot(QStringLiteral("Sin(X*A+%1)*%1/3").arg(i));
        Panel()->SetSettings(
            Settings({{ParameterIndex('A'), "0", "100", "0.1"}}, AnimationMode::Loop, 50));
        const std::size_t before = Panel()->ShownFrames();
        QElapsedTimer clock;
        clock.start();
        Panel()->TogglePlay();
        QTest::qWait(2000);
        Panel()->Pause();
        const std::size_t shown = Panel()->ShownFrames() - before;
        qInfo("played %zu frames in %lld ms: %.1f frames a second", shown, clock.elapsed(),
              1000.0 * double(shown) / double(clock.elapsed()));
        QVERIFY(shown > 0);
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    AnimationWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AnimationTest.moc"

// Tangents and normals pinned at the traced point, through the real windows, headless: the
// keys and the menu pin them, the results panel lists them with their equations, copies and
// removes them, undo brings them back, and they follow the sliders and the language.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "core/model/PlotModel.h"
#include "core/model/PlotSession.h"
#include "main/Application.h"
#include "main/Unit1.h"
#include "main/Windows.h"
#include "plot/PinnedLines.h"
#include "plot/QuestionOverlay.h"
#include "plot/ResultsPanel.h"
#include "plot/Unit4.h"
#include "plot/Unit5.h"
#include "ui/Messages.h"

namespace {

QPoint PixelAt(long double x, long double y) {
    const PlotView& v = Session.View;
    return {int(std::lround(v.OriginX + x * v.PixelsPerUnit)),
            int(std::lround(v.OriginY - y * v.PixelsPerUnit))};
}

QStringList Equations() {
    QStringList out;
    for (int i = 0; i < ResultsWindow->Lines->topLevelItemCount(); ++i)
        out << ResultsWindow->Lines->topLevelItem(i)->data(0, Qt::UserRole).toString();
    return out;
}

QString ItemText(int i) {
    return ResultsWindow->Lines->topLevelItem(i)->text(0);
}

} // namespace

class PinnedLinesTest : public QObject {
    Q_OBJECT

    QStringList messages;

    bool Plot(const QString& text) {
        const int before = Session.FunctionCount;
        Form1->Edit3->setText(text);
        QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
        return Session.FunctionCount == before + 1;
    }
    void Click(QPoint at) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(
                type, QPointF(at), Form4->Image1->mapToGlobal(QPointF(at)), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(Form4->Image1, &e);
        }
    }
    void Key(QWidget* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(to, &e);
    }
    void Choose(int row) {
        ResultsWindow->Lines->setCurrentItem(ResultsWindow->Lines->topLevelItem(row), 0,
                                             QItemSelectionModel::ClearAndSelect);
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
        Form1->PageControl1->setCurrentIndex(1);
        Form1->BitBtn4Click();
        Form5->RadioButton1->setChecked(true);
    }

    void cleanup() { QVERIFY(messages.isEmpty()); }

    // T and N at the caught curve's marker, the menu's item at a curve not caught; each line
    // listed with its equation, drawn in the curve's colour.
    void keysAndMenuPinLines() {
        QVERIFY(Plot(QStringLiteral("X^2")));
        Click(PixelAt(1, 1));
        QCOMPARE(Form4->Overlay()->MarkerX(), 1.0L);
        Key(Form4, Qt::Key_T);
        Key(Form4, Qt::Key_N);
        QCOMPARE(Session.Functions()[0].Lines.size(), std::size_t(2));
        QCOMPARE(Equations(), (QStringList{"Y = 2*X - 1", "Y = -0.5*X + 1.5"}));
        QCOMPARE(ItemText(0), QStringLiteral("Tangent to X^2 at X = 1: Y = 2*X - 1"));
        QCOMPARE(ItemText(1), QStringLiteral("Normal to X^2 at X = 1: Y = -0.5*X + 1.5"));
        // The tangent's dashes: within a dash's period along it, a pixel in the curve's colour
        // where the curve is far away (X from 3 to 3.6, Y = 2*X - 1).
        const QImage& picture = Form4->Picture();
        const QColor colour = QColor::fromRgb(int(Session.Functions()[0].CurveColor & 0xFF),
                                              int(Session.Functions()[0].CurveColor >> 8 & 0xFF),
                                              int(Session.Functions()[0].CurveColor >> 16));
        bool drawn = false;
        for (int k = 0; k <= 12 && !drawn; ++k) {
            const long double x = 3 + k / 20.0L;
            const QPoint p = PixelAt(x, 2 * x - 1) * picture.devicePixelRatio();
            for (int dy = -1; dy <= 1; ++dy)
                drawn |= picture.pixelColor(p + QPoint(0, dy)) == colour;
        }
        QVERIFY(drawn);
        Form4->Overlay()->LetGo();
        // From the menu, on the curve under it: caught there, the line at that column.
        const QPoint at = PixelAt(-2, 4);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, Form4->Image1->mapToGlobal(at));
        QApplication::sendEvent(Form4->Image1, &menu);
        QVERIFY(Form4->PopupMenu1->isVisible());
        QCOMPARE(Form4->NTangent->shortcut(), QKeySequence(Qt::Key_T));
        QCOMPARE(Form4->NNormal->shortcut(), QKeySequence(Qt::Key_N));
        Form4->NTangent->trigger();
        Form4->PopupMenu1->hide();
        QCOMPARE(Equations().size(), 3);
        QCOMPARE(Equations()[2], QStringLiteral("Y = -4*X - 4"));
    }

    // Copy takes the chosen lines' equations, or all; Delete and the button remove the chosen
    // one, and undo brings it back.
    void copyRemoveAndUndo() {
        QVERIFY(Plot(QStringLiteral("X^2")));
        Click(PixelAt(1, 1));
        Key(Form4, Qt::Key_T);
        Key(Form4, Qt::Key_N);
        QVERIFY(Plot(QStringLiteral("Abs(X)")));
        Click(PixelAt(0, 0));
        QCOMPARE(Form4->Overlay()->Caught(), std::optional<std::size_t>(1));
        Key(Form4, Qt::Key_T);
        // A kink: named as the slope command names it, and not drawn.
        QCOMPARE(Equations()[2], QStringLiteral("kink at\t0\t-1\t1"));
        QCOMPARE(ItemText(2), QStringLiteral("Tangent to Abs(X) at X = 0: kink at 0 -1 1"));
        QCOMPARE(Form4->Lines()->Geometry().size(), std::size_t(2));

        ResultsWindow->Lines->clearSelection();
        ResultsWindow->ButtonCopyLine->click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Y = 2*X - 1\nY = -0.5*X + 1.5\nkink at\t0\t-1\t1\n"));
        Choose(1);
        Key(ResultsWindow->Lines, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Y = -0.5*X + 1.5\n"));

        Choose(0);
        Key(ResultsWindow->Lines, Qt::Key_Delete);
        QCOMPARE(Equations(), (QStringList{"Y = -0.5*X + 1.5", "kink at\t0\t-1\t1"}));
        QCOMPARE(Session.Functions()[0].Lines.size(), std::size_t(1));
        // The next line is chosen: the button removes it.
        QVERIFY(ResultsWindow->ButtonRemoveLine->isEnabled());
        ResultsWindow->ButtonRemoveLine->click();
        QCOMPARE(Equations(), (QStringList{"kink at\t0\t-1\t1"}));
        Form4->N10->trigger(); // undo
        QCOMPARE(Equations(), (QStringList{"Y = -0.5*X + 1.5", "kink at\t0\t-1\t1"}));
        Form4->N10->trigger();
        QCOMPARE(Equations().size(), 3);
        // Removing a curve takes its lines with it.
        RemoveFunction(Session, 0);
        Model.Changed.Announce(PlotChange::Curves);
        QCOMPARE(Equations(), (QStringList{"kink at\t0\t-1\t1"}));
    }

    // A slider step works each line out anew; the language changes the names, not the digits.
    void linesFollowTheSlidersAndTheLanguage() {
        QVERIFY(Plot(QStringLiteral("A*X^3")));
        Session.Parameters[0].ParamValue = 2;
        Model.Changed.Announce(PlotChange::Parameters);
        QVERIFY(PinLine(Session, 0, {1, LineKind::Tangent}));
        Model.Changed.Announce(PlotChange::Curves);
        QCOMPARE(Equations(), (QStringList{"Y = 6*X - 4"}));
        const LineGeometry before = Form4->Lines()->Geometry()[0];
        Session.Parameters[0].ParamValue = 3;
        Model.Changed.Announce(PlotChange::Parameters);
        QCOMPARE(Equations(), (QStringList{"Y = 9*X - 6"}));
        QCOMPARE(double(Form4->Lines()->Geometry()[0].slope), 9.0);
        QVERIFY(Form4->Lines()->Geometry()[0].y0 != before.y0);
        Form1->ApplyLanguage(int(Language::Ukrainian));
        QCOMPARE(ItemText(0), QStringLiteral("Дотична до A*X^3 у X = 1: Y = 9*X - 6"));
        Form1->ApplyLanguage(int(Language::Russian));
        QCOMPARE(ItemText(0), QStringLiteral("Касательная к A*X^3 в X = 1: Y = 9*X - 6"));
        Form1->ApplyLanguage(int(Language::English));
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    PinnedLinesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PinnedLinesTest.moc"

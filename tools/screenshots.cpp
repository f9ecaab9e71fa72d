// Renders the windows to PNG files, headless, for the README and for looking at a change:
//   plotvane-screenshots DIRECTORY [en|ru|uk]
// With a language, the windows are switched to it first, as the language menu does.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTabWidget>
#include <QWidget>
#include <cstdio>
#include <string>

#include "core/model/PlotSession.h"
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
#include "ui/SpinEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>

namespace {
bool Save(QWidget* w, const QDir& dir, const char* name) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    const bool ok = w->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}
} // namespace

int main(int argc, char** argv) {
    const std::string language = argc == 3 ? argv[2] : "";
    const int languageCode = language == "en" ? 1 : language == "ru" ? 2 : language == "uk" ? 3 : 0;
    if (argc < 2 || argc > 3 || (argc == 3 && languageCode == 0)) {
        std::fprintf(stderr, "usage: plotvane-screenshots DIRECTORY [en|ru|uk]\n");
        return 2;
    }
    Application app(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    CreateWindows();
    ShowMainWindow();
    if (languageCode != 0) Form1->ApplyLanguage(languageCode);
    bool ok = Save(Form1, dir, "main-calculator.png");
    Form1->PageControl1->setCurrentIndex(1);
    ok &= Save(Form1, dir, "main-plot-page.png");
    ok &= Save(Form3, dir, "precision-dialog.png");
    ok &= Save(Form7, dir, "about-box.png");

    // A few curves: two in lines, one as points, one with parameters.
    auto plot = [](const char* text, int color, bool lines, int width) {
        Form5->ColorBox1->setCurrentIndex(color);
        Form5->RadioButton1->setChecked(lines);
        Form5->RadioButton2->setChecked(!lines);
        Form5->SpinEdit1->setValue(width);
        Form1->Edit3->setText(QString::fromLatin1(text));
        Form1->BitBtn1Click();
    };
    plot("Sin(X)", 12, true, 2);       // blue
    plot("A*X^2+B", 9, true, 3);       // red
    plot("Int(X/2)", 2, true, 1);      // green, always points
    plot("1/X", 5, true, 1);           // purple
    Form8->ScrollBar[1]->setValue(1);  // A = 1
    Form8->ScrollBar[2]->setValue(-1); // B = -1
    Form6->SpeedButton7Click();
    ok &= Save(Form4, dir, "plot-window.png");
    ok &= Save(Form6, dir, "navigator.png");
    ok &= Save(Form8, dir, "parameters-panel.png");
    ok &= Save(Form5, dir, "plot-style-dialog.png");
    // The table of 1/X and Sin(X) from -1 to 1.
    ValueTableWindow->EditFrom->setText(QStringLiteral("-1"));
    ValueTableWindow->EditTo->setText(QStringLiteral("1"));
    ValueTableWindow->EditStep->setText(QStringLiteral("0.25"));
    ValueTableWindow->ShowFor(3);
    ValueTableWindow->CurveList->item(0)->setCheckState(Qt::Checked);
    ValueTableWindow->Compute();
    ok &= Save(ValueTableWindow, dir, "table-window.png");
    ValueTableWindow->hide();
    // The roots of A*X^2+B asked from the plot, with Sin(X) caught at X = 1.
    Form4->Overlay()->Ask(Question::Roots, 1);
    QElapsedTimer waited; // the search runs on a thread of its own
    waited.start();
    while (Form4->Overlay()->Busy() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const PlotView& view = Session.View;
    Form4->Overlay()->CatchAt(
        QPoint(view.OriginX + view.PixelsPerUnit, view.OriginY - int(0.84 * view.PixelsPerUnit)));
    ok &= Save(Form4, dir, "plot-window-roots.png");
    ok &= Save(ResultsWindow, dir, "analysis-panel.png");
    return ok ? 0 : 1;
}

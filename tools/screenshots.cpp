// Renders the windows to PNG files, headless, for the README and for looking at a change:
//   plotvane-screenshots DIRECTORY
#include <QDir>
#include <QImage>
#include <QTabWidget>
#include <QWidget>
#include <cstdio>

#include "dialogs/Unit3.h"
#include "dialogs/Unit7.h"
#include "main/Application.h"
#include "main/Unit1.h"
#include "main/Windows.h"

namespace {
bool Save(QWidget* w, const QDir& dir, const char* name) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    const bool ok = w->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: plotvane-screenshots DIRECTORY\n");
        return 2;
    }
    Application app(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    CreateWindows();
    ShowMainWindow();
    bool ok = Save(Form1, dir, "main-calculator.png");
    Form1->PageControl1->setCurrentIndex(1);
    ok &= Save(Form1, dir, "main-plot-page.png");
    ok &= Save(Form3, dir, "precision-dialog.png");
    ok &= Save(Form7, dir, "about-box.png");
    return ok ? 0 : 1;
}

#include "main/Windows.h"

#include <QGuiApplication>
#include <QScreen>

#include "dialogs/Unit3.h"
#include "dialogs/Unit7.h"
#include "main/Unit1.h"

void CreateWindows() {
    // Each window's creation handler runs as it is created: the main window's touches no other.
    Form1 = new TForm1;
    Form3 = new TForm3(Form1);
    Form7 = new TForm7(Form1);
}

void ShowMainWindow() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Form1->move(screen.center() - Form1->rect().center());
    Form1->show();
}

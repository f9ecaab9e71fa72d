#include "main/Windows.h"

#include <QGuiApplication>
#include <QScreen>

#include "dialogs/Unit3.h"
#include "dialogs/Unit7.h"
#include "main/Unit1.h"
#include "plot/TableWindow.h"
#include "plot/Unit4.h"
#include "plot/Unit5.h"
#include "plot/Unit6.h"
#include "plot/Unit8.h"

TableWindow* ValueTableWindow = nullptr;

void CreateWindows() {
    // Each window's creation handler runs as it is created: the main window's touches no other.
    Form1 = new TForm1;
    Form3 = new TForm3(Form1);
    Form4 = new TForm4;
    Form5 = new TForm5(Form1);
    Form6 = new TForm6(Form4);
    Form7 = new TForm7(Form1);
    Form8 = new TForm8(Form6);
    ValueTableWindow = new TableWindow(Form4);
    QObject::connect(Form4, &TForm4::readOutChanged, Form6, &TForm6::SetStatusText);
    QObject::connect(Form4, &TForm4::escapePressed, Form6, &QWidget::close);
    QObject::connect(Form6, &TForm6::closed, Form1, [] {
        Form1->show();
        Form1->raise();
        Form1->activateWindow();
    });
}

void ShowMainWindow() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Form1->move(screen.center() - Form1->rect().center());
    Form1->show();
}

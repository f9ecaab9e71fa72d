#include <QIcon>

#include "main/Application.h"
#include "main/Windows.h"

int main(int argc, char** argv) {
    Application app(argc, argv);
    // The installed desktop entry's name: Wayland desktops match the windows to it and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.plotvane.Plotvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/org.plotvane.Plotvane.svg")));
    CreateWindows();
    ShowMainWindow();
    return app.exec();
}

#include "main/Application.h"

#include <clocale>
#include <exception>

#include "ui/Messages.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // Qt takes the user's locale for the C library too; numbers the program writes and reads
    // itself (plot files' exact values, the table's X) always have a point.
    std::setlocale(LC_NUMERIC, "C");
    setApplicationName(QString::fromLatin1(kApplicationTitle));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    // An open popup (a drop-down list, the language menu) has the first claim on every key:
    // Escape there closes the list, never the window's own Escape command. Accepting the
    // override keeps the windows' shortcuts out; Qt then gives the key to the popup.
    if (event->type() == QEvent::ShortcutOverride && activePopupWidget()) {
        event->accept();
        return true;
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
    }
    return false;
}

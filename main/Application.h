// The application object. Its notify() is the general error report: an exception that leaves an
// event handler (the engine's overflow) is shown in a message box and the program goes on.
#pragma once

#include <QApplication>

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

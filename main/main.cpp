#include <QIcon>
#include <QStringList>

#include <csignal>
#include <iostream>
#include <string_view>

#include "main/Application.h"
#include "main/PlotFileCommands.h"
#include "main/Windows.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: plotvane [QT-OPTION]... [FILE]\n"
    "Open the Plotvane window: a calculator, and a plotter of functions of X with\n"
    "parameters A to K moved by sliders. With a plot file (.plotvane, a path or a\n"
    "file: address), the plot window opens on it.\n"
    "\n"
    "  -h, --help  show this help\n"
    "  --version   print the version\n"
    "\n"
    "The Qt toolkit's own options are accepted, such as -platform NAME and -style NAME.\n"
    "The windows' keys are in the manual page, plotvane(1).\n";

// --help and --version answer before the toolkit starts: they need no display and open no
// window. -1 when the arguments ask for neither.
int AnswerQuestions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help")
            std::cout << kUsage;
        else if (arg == "--version")
            std::cout << "plotvane " << PLOTVANE_VERSION << '\n';
        else
            continue;
        return std::cout.flush() ? 0 : 1;
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (const int status = AnswerQuestions(argc, argv); status >= 0) return status;
    // A pipe whose reader went away fails the save with its reason instead of ending the
    // program with the unsaved scene.
    std::signal(SIGPIPE, SIG_IGN);
    Application app(argc, argv);
    // The installed desktop entry's name: Wayland desktops match the windows to it and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.plotvane.Plotvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/org.plotvane.Plotvane.svg")));
    CreateWindows();
    ShowMainWindow();
    // What Qt left of the arguments once it took its own options.
    OpenFromArguments(QCoreApplication::arguments().mid(1));
    return app.exec();
}

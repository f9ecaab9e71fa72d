#include "main/Application.h"
#include "main/Windows.h"

int main(int argc, char** argv) {
    Application app(argc, argv);
    CreateWindows();
    ShowMainWindow();
    return app.exec();
}

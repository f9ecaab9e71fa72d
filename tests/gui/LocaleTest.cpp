// Qt gives the C library the user's locale as the application starts. The numbers the program
// writes and reads itself (plot files' exact values, the table's X) must keep their point
// whatever that locale is.
#include <QTest>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "main/Application.h"

class LocaleTest : public QObject {
    Q_OBJECT

private slots:
    void numbersKeepTheirPoint() {
        QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), QByteArray("C"));
        char written[64];
        std::snprintf(written, sizeof written, "%La", 1.5L);
        char* end = nullptr;
        QCOMPARE(std::strtold(written, &end), 1.5L);
        QCOMPARE(*end, '\0');
        QCOMPARE(std::strtold("0.25", nullptr), 0.25L);
    }
};

int main(int argc, char** argv) {
    // A locale of the user's other than "C" (every Debian system has this one).
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    LocaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LocaleTest.moc"

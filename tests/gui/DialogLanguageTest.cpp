// Qt's own dialogs in the interface's language, headless: the file dialogs of the plot window,
// the plot page and the table, the parameters panel's input dialog and the standard buttons,
// switched by the language menu; every file dialog's types end with all files.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <functional>

#include "core/Languages.h"
#include "core/model/PlotSession.h"
#include "main/Application.h"
#include "main/PlotFileCommands.h"
#include "main/Unit1.h"
#include "main/Windows.h"
#include "plot/TableWindow.h"
#include "plot/Unit4.h"
#include "plot/Unit6.h"
#include "plot/Unit8.h"
#include "ui/Messages.h"
#include "ui/QtTranslation.h"

Q_DECLARE_METATYPE(Language)

namespace {

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// What Qt's own translation for `language` gives for a source text, read from its file apart
// from the program's translator; the source text itself for English.
QString Expected(Language language, const char* context, const char* source) {
    if (language == Language::English) return QString::fromLatin1(source);
    QTranslator own;
    if (!own.load(QtTranslationPath(language, QtTranslationFolder()))) return {};
    return own.translate(context, source);
}

bool Installed(Language language) {
    return language == Language::English ||
           QFile::exists(QtTranslationPath(language, QtTranslationFolder()));
}

// Runs `open`, which shows a modal dialog, hands the dialog to `look` once it is shown and
// closes it. False when no such dialog came.
template <class Dialog>
bool WhileShown(const std::function<void()>& open, const std::function<void(Dialog*)>& look) {
    bool seen = false;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<Dialog*>(modal);
        if (dialog && dialog->isVisible()) {
            timer.stop();
            seen = true;
            look(dialog);
            dialog->reject();
        } else if (modal && ++ticks > 1000) { // another dialog: nothing may hang
            static_cast<QDialog*>(modal)->reject();
        }
    });
    timer.start();
    open();
    timer.stop();
    return seen;
}

QAction* MenuItem(Language language) {
    return language == Language::English   ? Form1->N1
           : language == Language::Russian ? Form1->N2
                                           : Form1->N3;
}

// The language menu's way: an item chosen while it is checked would uncheck it.
void Choose(Language language) {
    QAction* item = MenuItem(language);
    if (!item->isChecked()) item->trigger();
    QVERIFY(item->isChecked());
    QCOMPARE(Form1->CurrentLanguage(), language);
}

QString CancelText(QDialog* dialog) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QPushButton* cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
    return cancel ? cancel->text().remove(QLatin1Char('&')) : QStringLiteral("<no Cancel>");
}

} // namespace

class DialogLanguageTest : public QObject {
    Q_OBJECT

    QStringList messages;

private slots:
    void initTestCase() {
        SetMessageHandler([this](const QString& text) { messages << text; });
        CreateWindows();
        ShowMainWindow();
        Form1->PageControl1->setCurrentIndex(1);
        Form1->Edit3->setText(QStringLiteral("A*X"));
        Form1->BitBtn1Click();
        QCOMPARE(int(Session.FunctionCount), 1);
    }

    // Before any choice, Qt's texts are already the start-up language's.
    void qtTextsStartInUkrainian() {
        QCOMPARE(kStartupLanguage, Language::Ukrainian);
        if (!Installed(Language::Ukrainian)) QSKIP("Qt's Ukrainian translation is not installed");
        const QString open = QCoreApplication::translate("QFileDialog", "Files of type:");
        QCOMPARE(open, Expected(Language::Ukrainian, "QFileDialog", "Files of type:"));
        QVERIFY(open != QStringLiteral("Files of type:"));
    }

    // Every language from the menu, and back: a dialog's label and a standard button made
    // after the switch speak it; the standard buttons of a box already open follow too.
    void qtTextsFollowTheMenu_data() {
        QTest::addColumn<Language>("language");
        QTest::newRow("Russian") << Language::Russian;
        QTest::newRow("English") << Language::English;
        QTest::newRow("Ukrainian") << Language::Ukrainian;
        QTest::newRow("Russian again") << Language::Russian;
        QTest::newRow("Ukrainian again") << Language::Ukrainian;
    }
    void qtTextsFollowTheMenu() {
        QFETCH(Language, language);
        if (!Installed(language)) QSKIP("Qt's translation for this language is not installed");
        QDialogButtonBox open(QDialogButtonBox::Cancel);
        Choose(language);
        QDialogButtonBox made(QDialogButtonBox::Cancel);
        const QString cancel = Expected(language, "QPlatformTheme", "Cancel");
        QVERIFY(!cancel.isEmpty());
        QCOMPARE(made.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), cancel);
        QCoreApplication::processEvents(); // the language change reaches open widgets
        QCOMPARE(open.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), cancel);
        for (const char* source : {"Look in:", "Files of type:", "&Open", "Save As"})
            QCOMPARE(QCoreApplication::translate("QFileDialog", source),
                     Expected(language, "QFileDialog", source));
    }

    // A translation that cannot be found leaves Qt's own English, and the next language with
    // one brings its texts back.
    void aMissingTranslationFallsBackToEnglish() {
        if (!Installed(Language::Russian)) QSKIP("Qt's Russian translation is not installed");
        QTemporaryDir empty;
        QVERIFY(!UseQtTexts(Language::Russian, empty.path()));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Files of type:"),
                 QStringLiteral("Files of type:"));
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Cancel"));
        QVERIFY(UseQtTexts(Language::Russian));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Files of type:"),
                 Expected(Language::Russian, "QFileDialog", "Files of type:"));
        QVERIFY(UseQtTexts(Language::English));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Files of type:"),
                 QStringLiteral("Files of type:"));
        Choose(Language::Ukrainian);
        MenuItem(Language::Ukrainian)->trigger(); // unchecked: nothing changes
        Choose(Language::Ukrainian);
    }

    // Each file dialog, in each language: its title is its command's, its types are its own
    // then all files, and its labels and buttons are Qt's in that language.
    void fileDialogs_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<int>("dialog");
        QTest::addColumn<QStringList>("ownTypes");
        const struct {
            const char* name;
            QStringList types;
        } dialogs[] = {
            {"open plot", {QStringLiteral("Plotvane (*.plotvane)")}},
            {"save plot", {QStringLiteral("Plotvane (*.plotvane)")}},
            {"save image", {QStringLiteral("PNG (*.png)"), QStringLiteral("SVG (*.svg)")}},
            {"save table", {QStringLiteral("CSV (*.csv)")}},
        };
        const struct {
            const char* name;
            Language language;
        } languages[] = {
            {"uk", Language::Ukrainian}, {"ru", Language::Russian}, {"en", Language::English}};
        for (const auto& l : languages)
            for (int d = 0; d < int(std::size(dialogs)); ++d)
                QTest::addRow("%s, %s", dialogs[d].name, l.name)
                    << l.language << d << dialogs[d].types;
    }
    void fileDialogs() {
        QFETCH(Language, language);
        QFETCH(int, dialog);
        QFETCH(QStringList, ownTypes);
        Choose(language);
        std::function<void()> open;
        QString title;
        switch (dialog) {
        case 0:
            open = [] { Form4->N5->trigger(); };
            title = Form4->N5->text();
            break;
        case 1:
            open = [] { Form4->N4->trigger(); };
            title = Form4->N4->text();
            break;
        case 2:
            open = [] { Form4->N2->trigger(); };
            title = Form4->N2->text();
            break;
        default:
            ValueTableWindow->ShowFor(0);
            open = [] { ValueTableWindow->ButtonSave->click(); };
            title = ValueTableWindow->ButtonSave->text();
        }
        QStringList types, filters;
        QString lookIn, fileType, cancel, windowTitle;
        const bool shown = WhileShown<QFileDialog>(open, [&](QFileDialog* d) {
            filters = d->nameFilters();
            lookIn = d->labelText(QFileDialog::LookIn);
            fileType = d->labelText(QFileDialog::FileType);
            cancel = CancelText(d);
            windowTitle = d->windowTitle();
        });
        ValueTableWindow->hide();
        QVERIFY(shown);
        QCOMPARE(windowTitle, title.remove(QLatin1Char('&')));
        QCOMPARE(filters, ownTypes + QStringList{Q(WindowText(language, WindowWord::AllFiles))});
        QVERIFY(filters.last().endsWith(QStringLiteral("(*)")));
        if (!Installed(language)) QSKIP("Qt's translation for this language is not installed");
        QCOMPARE(lookIn, Expected(language, "QFileDialog", "Look in:"));
        QCOMPARE(fileType, Expected(language, "QFileDialog", "Files of type:"));
        QCOMPARE(cancel, Expected(language, "QPlatformTheme", "Cancel"));
        QCOMPARE(messages, QStringList());
    }

    // The parameters panel's Set value... asks in the interface's language, centred on the
    // screen, and Cancel leaves the value as it was.
    void setValueDialog_data() {
        QTest::addColumn<Language>("language");
        QTest::newRow("uk") << Language::Ukrainian;
        QTest::newRow("ru") << Language::Russian;
        QTest::newRow("en") << Language::English;
    }
    void setValueDialog() {
        QFETCH(Language, language);
        Choose(language);
        const QString before = Form8->Edit[1]->text();
        QString title, label, cancel, ok;
        QPoint offCentre;
        const bool shown = WhileShown<QInputDialog>(
            [] { Form8->SetValueDialog(1); },
            [&](QInputDialog* d) {
                title = d->windowTitle();
                label = d->labelText();
                cancel = CancelText(d);
                ok = d->okButtonText();
                offCentre = d->frameGeometry().center() - d->screen()->availableGeometry().center();
            });
        QVERIFY(shown);
        // Centred on the screen, clear of the navigator at its top left.
        QVERIFY2(qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1,
                 qPrintable(QStringLiteral("%1, %2").arg(offCentre.x()).arg(offCentre.y())));
        QCOMPARE(title, Form8->N1->text().remove(QLatin1Char('&')));
        QCOMPARE(title, Q(*InterfaceTextIn(language, "Form8", "N1")));
        QCOMPARE(label, QStringLiteral("A ="));
        QCOMPARE(Form8->Edit[1]->text(), before);
        if (!Installed(language)) QSKIP("Qt's translation for this language is not installed");
        QCOMPARE(cancel, Expected(language, "QPlatformTheme", "Cancel"));
        QCOMPARE(ok.remove(QLatin1Char('&')), Expected(language, "QPlatformTheme", "OK"));
    }

    // The all-files type is a row of the language table in every language.
    void allFilesInEveryLanguage() {
        QStringList seen;
        for (Language l : {Language::English, Language::Russian, Language::Ukrainian}) {
            const QString text = Q(WindowText(l, WindowWord::AllFiles));
            QVERIFY(text.endsWith(QStringLiteral(" (*)")));
            QVERIFY2(!seen.contains(text), qPrintable(text));
            seen << text;
        }
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    DialogLanguageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DialogLanguageTest.moc"

#include "ui/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

QString FileStem(Language language) {
    switch (language) {
    case Language::Russian:
        return QStringLiteral("qtbase_ru");
    case Language::Ukrainian:
        return QStringLiteral("qtbase_uk");
    case Language::English:
        break;
    }
    return {};
}

// One translator for the program's life: a switch loads another file into it.
QTranslator& Translator() {
    static QTranslator* translator = new QTranslator(QCoreApplication::instance());
    return *translator;
}

} // namespace

QString QtTranslationFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QString QtTranslationPath(Language language, const QString& folder) {
    const QString stem = FileStem(language);
    if (stem.isEmpty()) return {};
    return folder + QLatin1Char('/') + stem + QStringLiteral(".qm");
}

bool UseQtTexts(Language language, const QString& folder) {
    QTranslator& translator = Translator();
    QCoreApplication::removeTranslator(&translator);
    const QString path = QtTranslationPath(language, folder);
    if (path.isEmpty()) return true;
    // Removed above, a translation that cannot be loaded leaves Qt's own English texts.
    if (!translator.load(path)) return false;
    return QCoreApplication::installTranslator(&translator);
}

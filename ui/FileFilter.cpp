/*
 * Joins the entries with the double semicolon that Qt's file dialogs split on.
 */
#include "ui/FileFilter.h"

#include "image/QtText.h"

QString FileFilter(const QString& own, Language language) {
    return own + QStringLiteral(";;") + QStringOf(WindowText(language, WindowWord::AllFiles));
}

// Qt's own texts (the file dialogs, the input dialog, the standard buttons) in the interface's
// language, from the translations Qt installs beside itself.
#pragma once

#include <QString>

#include "core/Languages.h"

// Where Qt's translation for `language` is looked for in `folder` (".../qtbase_uk.qm"); empty
// for English, which needs none.
QString QtTranslationPath(Language language, const QString& folder);
// The folder Qt installs its translations in.
QString QtTranslationFolder();

// Replaces Qt's own texts with those for `language` from `folder`. Where its translation is
// missing they stay English, silently; returns whether the language's texts are in use.
bool UseQtTexts(Language language, const QString& folder = QtTranslationFolder());

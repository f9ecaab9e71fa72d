// Puts the text table's entries on a window's controls, found by their object names.
#pragma once

#include <QStringList>
#include <optional>

#include "core/Languages.h"

class QWidget;

// Applies every text of `window` (by its object name) for `language`, or the start-up texts
// when there is none. Returns the controls the table names but the window lacks.
QStringList ApplyTexts(QWidget* window, std::optional<Language> language);

// What a screen reader announces for `w` (and for the field inside a number box or an editable
// list).
void SetAccessibleName(QWidget* w, const QString& name);

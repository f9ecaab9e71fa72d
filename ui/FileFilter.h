// The types a file dialog offers.
#pragma once

#include <QString>

#include "core/Languages.h"

// The command's own types (a filter list such as "PNG (*.png);;SVG (*.svg)"), then every file,
// named in `language`.
QString FileFilter(const QString& own, Language language);

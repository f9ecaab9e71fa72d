// The two conversions every Qt part of the program makes: the core's UTF-8 texts and colour
// values into Qt's.
#pragma once

#include <QColor>
#include <QString>
#include <string_view>

#include "core/Canvas.h"

inline QString QStringOf(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// Red in the lowest byte, as the core keeps colours.
inline QColor ToQColor(ColorValue c) {
    return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}

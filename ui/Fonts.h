// The typefaces the windows use, by role. Families fall back through fontconfig: the Liberation
// fonts stand in with the same metrics, so the fixed layouts keep their fit.
#pragma once

#include <QFont>

QFont SerifFont(int pixels, bool bold = false);
QFont TerminalFont(int pixels);
QFont ScriptFont(int pixels); // bold italic
QFont WithPixelSize(QFont font, int pixels, bool bold);

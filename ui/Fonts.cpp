/*
 * Builds fonts by face and then hands them to WithPixelSize, which sets size and weight on its own
 * copy and leaves the caller's font alone. Style hints guide the choice of a substitute when a
 * named face is absent.
 */
#include "ui/Fonts.h"

#include <QStringList>

QFont WithPixelSize(QFont font, int pixels, bool bold) {
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont SerifFont(int pixels, bool bold) {
    QFont f(QStringLiteral("Times New Roman"));
    f.setStyleHint(QFont::Serif);
    return WithPixelSize(f, pixels, bold);
}

QFont TerminalFont(int pixels) {
    QFont f(QStringLiteral("Liberation Mono"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return WithPixelSize(f, pixels, false);
}

QFont ScriptFont(int pixels) {
    // A calligraphic face where one is installed, else a serif italic of similar width.
    QFont f;
    // The order is the preference: the first installed family is used.
    f.setFamilies(QStringList{QStringLiteral("Monotype Corsiva"), QStringLiteral("URW Chancery L"),
                              QStringLiteral("Liberation Serif")});
    f.setStyleHint(QFont::Serif);
    f.setItalic(true);
    return WithPixelSize(f, pixels, true);
}

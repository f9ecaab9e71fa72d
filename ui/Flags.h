// The three flags of the language key, drawn by the program itself.
#pragma once

#include <QPixmap>

QPixmap UnitedKingdomFlag();
QPixmap RussiaFlag();
QPixmap UkraineFlag();

// Single-line fields that hold free text (expressions, functions, numbers).
#pragma once

class QLineEdit;

// The field takes text of any length, and a pasted line break or tab becomes the space that
// the field shows for it, so what is evaluated is what the user sees; characters that only
// look like the ASCII ones the engine reads become those (core/calculator/LookAlikes.h).
void MakeFreeTextField(QLineEdit* edit);

// Where windows open.
#pragma once

class QWidget;

// Puts `window`'s frame at the centre of the available area of the screen that `reference`
// (the main window) is on. Call it before every show: the main window may have moved.
void CentreOnScreenOf(QWidget* window, const QWidget* reference);

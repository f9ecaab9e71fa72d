// Creates the program's windows once, in their fixed order, and shows the main window.
#pragma once

class TableWindow;

// The table of values; other windows open it with ShowFor.
extern TableWindow* ValueTableWindow;

void CreateWindows();
void ShowMainWindow();
// F6: the next open one of the plot window, the navigator and the parameters panel.
void CycleToolWindows();

// Creates the program's windows once, in their fixed order, and shows the main window.
#pragma once

void CreateWindows();
void ShowMainWindow();
// F6: the next open one of the plot window, the navigator and the parameters panel.
void CycleToolWindows();

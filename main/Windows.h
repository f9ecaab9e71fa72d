// Creates the program's windows once, in their fixed order, and shows the main window.
#pragma once

void CreateWindows();
void ShowMainWindow();

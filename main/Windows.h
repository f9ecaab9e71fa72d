// Creates the program's windows once, in their fixed order, and shows the main window.
#pragma once

class ResultsPanel;
class TableWindow;

// The table of values; other windows open it with ShowFor.
extern TableWindow* ValueTableWindow;
// The results panel of the plot window: the trace's read-out and the findings.
extern ResultsPanel* ResultsWindow;

void CreateWindows();
void ShowMainWindow();
// F6: the next open one of the plot window, the navigator, the parameters panel and the
// results panel.
void CycleToolWindows();

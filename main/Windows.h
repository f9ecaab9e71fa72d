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
// The plot window and the navigator shown and brought above the main window, the plot window
// taking the keys: the main window came forward when the navigator last closed.
void ShowPlotWindows();
// F6: the next open one of the plot window, the navigator, the parameters panel and the
// results panel.
void CycleToolWindows();

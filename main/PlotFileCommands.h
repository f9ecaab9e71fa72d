// Save plot and Open plot: the session and the windows' texts to a plot file and back.
#pragma once

class QString;

// Each tells a failure in a message box and returns whether it succeeded. Opening changes
// nothing unless the whole file was read and every function in it passed the checks.
bool SavePlotFile(const QString& path);
bool OpenPlotFile(const QString& path);

// Ask for the file first.
void SavePlotAs();
void OpenPlotFrom();

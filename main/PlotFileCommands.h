// Save plot and Open plot: the session and the windows' texts to a plot file and back.
#pragma once

#include <QStringList>

class QString;

// Each tells a failure in a message box and returns whether it succeeded. Opening changes
// nothing unless the whole file was read and every function in it passed the checks.
bool SavePlotFile(const QString& path);
bool OpenPlotFile(const QString& path);

// The plot file named on the command line (a path or a file: address), opened as Open plot
// opens it; only the first is opened, and more are told. False when there was none or it
// could not be opened (then its message was shown).
bool OpenFromArguments(const QStringList& files);

// Ask for the file first.
void SavePlotAs();
void OpenPlotFrom();

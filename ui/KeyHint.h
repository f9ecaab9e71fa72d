// The plot window's question keys (R, M, I, A) pressed in one of its tool windows: they belong
// to the plot window, so a tip beside the focused control says how to get back to it (F6).
#pragma once

#include "core/Languages.h"

class QKeyEvent;
class QWidget;

// True when `event` was such a key and the tip is shown at `at`.
bool HintPlotKeys(const QKeyEvent* event, QWidget* at, Language language);

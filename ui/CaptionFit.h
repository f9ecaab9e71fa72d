// Captions that stay whole in every language. A label sizes itself to its text whenever the
// text changes; a control given room keeps its caption inside that room by shrinking its font,
// a pixel at a time, when the text in the design face would need more.
#pragma once

class QWidget;

// `room` is the widest the caption may be, in pixels, from the control's left edge (a key or
// button with room beyond its width grows about its centre instead). The control's current
// font and geometry are the design that every later fit starts from.
void SetCaptionRoom(QWidget* control, int room);
// The same for a label before a field: its right edge stays at `rightEdge` and it grows
// leftwards.
void SetCaptionRoomEndingAt(QWidget* control, int rightEdge, int room);

// Fits the control to its current caption; ApplyTexts calls it for every caption it sets.
void FitCaption(QWidget* control);

// Gives a label or button of `window` the width of its longest caption in any language (and the
// start-up one), so that a change of language never moves the layout and every caption stays
// whole.
void KeepWidestCaption(QWidget* window, QWidget* control);

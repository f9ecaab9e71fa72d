// The one way the program tells the user something: a modal box with one text, an OK button
// and the caption "Plotvane". Tests install a handler so that no modal box ever blocks them.
#pragma once

#include <functional>

class QString;

inline constexpr char kApplicationTitle[] = "Plotvane";

void ShowMessage(const QString& text);

// Replaces the message box (nullptr restores it); returns the previous handler.
using MessageHandler = std::function<void(const QString&)>;
MessageHandler SetMessageHandler(MessageHandler handler);

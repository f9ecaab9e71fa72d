// The interface's texts in its three languages, as data. Toolkit-free, so the command-line
// calculator and the windows read the same tables.
#pragma once

#include <string_view>

enum class Language { English = 1, Russian = 2, Ukrainian = 3 };

// The main window's messages.
enum class Message { InvalidValue, DivisionByZero, Brackets, NumberFormat, MissingOperator };

// The texts the program starts with (they match the Ukrainian table).
constexpr Language kStartupLanguage = Language::Ukrainian;

std::string_view MessageText(Language language, Message message);

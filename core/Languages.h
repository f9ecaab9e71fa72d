// The interface's texts in its three languages, as data. Toolkit-free, so the command-line
// calculator and the windows read the same tables.
#pragma once

#include <array>
#include <span>
#include <string_view>

enum class Language { English = 1, Russian = 2, Ukrainian = 3 };

// The main window's messages.
enum class Message {
    InvalidValue,
    DivisionByZero,
    Brackets,
    NumberFormat,
    MissingOperator,
    ListFull,   // a 201st plotted function
    SaveFailed, // the plot window's image could not be written; "%1" is the reason
};

// The texts the program starts with (for the messages they are the Ukrainian table's).
constexpr Language kStartupLanguage = Language::Ukrainian;

std::string_view MessageText(Language language, Message message);

enum class TextKind { Caption, Tooltip, Title };

// One text of one control: the window's and the control's object names (an empty control is
// the window itself), what the text is, and its entries. Leading and trailing spaces belong to
// the texts; an "&" marks a button's accelerator.
struct InterfaceText {
    std::string_view window;
    std::string_view control;
    TextKind kind;
    std::string_view startup;
    std::array<std::string_view, 3> byLanguage; // English, Russian, Ukrainian

    std::string_view In(Language language) const {
        return byLanguage[static_cast<int>(language) - 1];
    }
};

std::span<const InterfaceText> InterfaceTexts();

/*
 * Finds a message by two choices: the language picks a table, and the message's enumerator value
 * is the index into it. The views point at string literals, so they stay valid for the whole run.
 */
#include "main/Languages.h"

#include <array>

namespace {

// A table with fewer texts still compiles and ends in empty views, while one text too many does
// not compile.
constexpr int kMessages = 5;
using MessageTable = std::array<std::string_view, kMessages>;

// In the order of the Message enumeration.
constexpr MessageTable kEnglish = {
    "Inadmissible meaning or syntax error",
    "Error: division by zero",
    "Error: scarcity brackets",
    "Error in record numeric constant",
    "Error: absence symbol operation",
};
constexpr MessageTable kRussian = {
    "Недопустимое значение или синтаксическая ошибка",
    "Ошибка: деление на ноль",
    "Ошибка: не хватает скобок",
    "Ошибка в записи числовой константы",
    "Ошибка: пропущен символ мат. операции",
};
constexpr MessageTable kUkrainian = {
    "Недопустиме значення або синтаксична помилка",
    "Помилка: ділення на нуль",
    "Помилка: недостатньо дужок",
    "Помилка в записі числової константи",
    "Помилка: пропущено символ мат. операції",
};

} // namespace

std::string_view MessageText(Language language, Message message) {
    // Ukrainian is the fallback for any value other than English and Russian.
    const MessageTable& table = language == Language::English   ? kEnglish
                                : language == Language::Russian ? kRussian
                                                                : kUkrainian;
    return table[static_cast<int>(message)];
}

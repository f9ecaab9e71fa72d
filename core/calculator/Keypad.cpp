#include "core/calculator/Keypad.h"

#include <algorithm>

namespace {
bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
// Code units of the character that ends at `end` (BS) or starts at `start` (DEL): two for a
// surrogate pair (an emoji, say), one otherwise, so that no half character is left behind.
std::size_t CharacterBefore(const std::u16string& t, std::size_t end) {
    return end >= 2 && IsLowSurrogate(t[end - 1]) && IsHighSurrogate(t[end - 2]) ? 2 : 1;
}
std::size_t CharacterAt(const std::u16string& t, std::size_t start) {
    return start + 1 < t.size() && IsHighSurrogate(t[start]) && IsLowSurrogate(t[start + 1]) ? 2
                                                                                             : 1;
}
} // namespace

FieldState PressKey(FieldState f, std::u16string_view caption) {
    f.caret = std::min(f.caret, f.text.size());
    const std::size_t selected = std::min(f.selection, f.text.size() - f.caret);
    f.text.erase(f.caret, selected);
    f.selection = 0;
    if (caption.substr(0, 2) == u"BS") {
        if (selected == 0 && f.caret > 0) {
            const std::size_t n = CharacterBefore(f.text, f.caret);
            f.caret -= n;
            f.text.erase(f.caret, n);
        }
    } else if (caption.substr(0, 3) == u"DEL") {
        if (selected == 0 && f.caret < f.text.size())
            f.text.erase(f.caret, CharacterAt(f.text, f.caret));
    } else {
        f.text.insert(f.caret, caption);
        f.caret += caption.size();
    }
    return f;
}

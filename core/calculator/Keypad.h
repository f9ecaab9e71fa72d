// What one on-screen key does to an edit field, without the field: the key's caption is the
// command. Text positions are UTF-16 code units, as the edit fields count them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct FieldState {
    std::u16string text;
    std::size_t caret = 0;     // where the selection starts when there is one
    std::size_t selection = 0; // selected length
};

// "BS..." deletes left of the caret, "DEL..." right of it; any other caption is inserted.
// A selection is always removed first, and then is all a BS or DEL removes.
FieldState PressKey(FieldState field, std::u16string_view caption);

/*
 * Applies one key to a text field: a selection is removed first, and BS or DEL erases a single
 * unit only when nothing was selected.
 */
#include "core/Keypad.h"

#include <algorithm>

FieldState PressKey(FieldState f, std::u16string_view caption) {
    // Clamped so the subtraction below cannot wrap.
    f.caret = std::min(f.caret, f.text.size());
    const std::size_t selected = std::min(f.selection, f.text.size() - f.caret);
    f.text.erase(f.caret, selected);
    f.selection = 0;
    if (caption.substr(0, 2) == u"BS") {
        if (selected == 0 && f.caret > 0) f.text.erase(--f.caret, 1);
    } else if (caption.substr(0, 3) == u"DEL") {
        if (selected == 0 && f.caret < f.text.size()) f.text.erase(f.caret, 1);
    } else {
        f.text.insert(f.caret, caption);
        f.caret += caption.size();
    }
    return f;
}

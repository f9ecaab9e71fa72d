// Pasted text often carries characters that look like the ASCII ones the engine reads but are
// not: no-break and thin spaces, zero-width marks, the minus sign, full-width digits.
#pragma once

#include <cstddef>
#include <string>

// Replaces each look-alike in `text` by the ASCII character it looks like (Unicode spaces by a
// space; U+2212 and the dashes used as minus by '-'; full-width ASCII forms by ASCII; U+00D7 by
// '*', U+00F7 by '/') and removes zero-width characters. `caret`, a position in `text`, moves
// with the removals. Anything else stays, for the engine to refuse with its message.
void MapLookAlikes(std::u16string& text, std::size_t& caret);

// What a single-line field shows as a space: the C0 and C1 controls, DEL and the line and
// paragraph separators.
constexpr bool IsControlCharacter(char16_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029;
}

// A text as a single-line field takes it typed or pasted: each control character a space,
// then the look-alikes mapped. The fields, the command line's texts and the plot files'
// reader all go by this one rule.
void MapAsTyped(std::u16string& text, std::size_t& caret);

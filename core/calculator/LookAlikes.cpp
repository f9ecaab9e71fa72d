#include "core/calculator/LookAlikes.h"

namespace {

// 0: removed; otherwise the replacement (the character itself when it is no look-alike).
char16_t Mapped(char16_t c) {
    switch (c) {
    case u'\u200B': // zero width space
    case u'\u200C': // zero width non-joiner
    case u'\u200D': // zero width joiner
    case u'\u2060': // word joiner
    case u'\uFEFF': // zero width no-break space
        return 0;
    case u'\u00A0':
    case u'\u1680':
    case u'\u202F':
    case u'\u205F':
    case u'\u3000':
        return u' ';
    case u'\u2212': // minus sign
    case u'\u2010': // hyphen
    case u'\u2011': // non-breaking hyphen
    case u'\u2012': // figure dash
    case u'\u2013': // en dash
    case u'\u2014': // em dash
    case u'\uFE63': // small hyphen-minus
        return u'-';
    case u'\u00D7':
        return u'*';
    case u'\u00F7':
        return u'/';
    default:
        break;
    }
    if (c >= u'\u2000' && c <= u'\u200A') return u' ';                 // en quad .. hair space
    if (c >= u'\uFF01' && c <= u'\uFF5E') return char16_t(c - 0xFEE0); // full-width ASCII
    return c;
}

} // namespace

void MapLookAlikes(std::u16string& text, std::size_t& caret) {
    std::size_t out = 0;
    const std::size_t oldCaret = caret;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t m = Mapped(text[i]);
        if (m == 0) {
            if (i < oldCaret) --caret;
            continue;
        }
        text[out++] = m;
    }
    text.resize(out);
}

void MapAsTyped(std::u16string& text, std::size_t& caret) {
    for (char16_t& c : text)
        if (IsControlCharacter(c)) c = u' ';
    MapLookAlikes(text, caret);
}

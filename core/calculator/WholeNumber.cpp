/*
 * Reads the text between its outer spaces as sign and digits, then clamps, so the result stays in
 * bounds whatever was typed; minimum must not exceed maximum.
 */
#include "core/calculator/WholeNumber.h"

#include <algorithm>

int ReadWholeNumber(std::string_view text, int minimum, int maximum) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::size_t end = text.size();
    while (end > i && text[end - 1] == ' ')
        --end;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Blank text or a lone sign counts as 0, which [1, 9] turns into 1.
    if (i == end) return std::clamp(0, minimum, maximum);
    long long value = 0;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::clamp(0, minimum, maximum); // "1.5", "--": not whole
        value = std::min(value * 10 + (c - '0'), 1LL << 40); // far beyond any bound, no overflow
    }
    // Negated after the cap, so an overlong negative number ends at minimum.
    if (negative) value = -value;
    return int(std::clamp<long long>(value, minimum, maximum));
}

bool IsWholeNumberKey(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

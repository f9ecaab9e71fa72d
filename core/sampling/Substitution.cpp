/*
 * Upper-cases a function text and marks each free occurrence of a letter with "!"; the count and
 * the replacement both start from that marked copy, so they agree on which letters are free.
 */
#include "core/sampling/Substitution.h"

#include "engine/Ascii.h"

// In "2*X+EXP(X)" the first and last X are free, while the middle one has E and P beside it.
bool IsFreeLetterAt(std::string_view upper, std::size_t i) {
    return IsAsciiCapital(upper[i]) && (i == 0 || !IsAsciiCapital(upper[i - 1])) &&
           (i + 1 == upper.size() || !IsAsciiCapital(upper[i + 1]));
}

std::string MarkVariable(std::string_view text, char letter) {
    std::string s = AsciiUpper(text);
    // Marking never changes a later test: the character before a free letter is no capital.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == letter && IsFreeLetterAt(s, i)) s[i] = '!';
    return s;
}

int CountVariable(char letter, std::string_view text) {
    int n = 0;
    for (char c : MarkVariable(text, letter))
        n += c == '!';
    return n;
}

std::string SubstituteVariable(std::string_view text, std::string_view value, char letter) {
    const std::string marked = MarkVariable(text, letter);
    std::string out;
    out.reserve(marked.size());
    for (char c : marked) {
        if (c == '!')
            out.append(value);
        else
            out.push_back(c);
    }
    return out;
}

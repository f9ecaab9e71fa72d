// Letter case as the engine reads it: ASCII only, whatever the locale.
#pragma once

#include <string>
#include <string_view>

// Tests or changes the case of the 26 basic Latin letters by character range, so digits, signs and
// bytes from 0x80 up come back unchanged. The string forms map a copy char by char, keeping its
// length.
constexpr bool IsAsciiCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

constexpr char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

inline std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = AsciiUpper(c);
    return out;
}

inline std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}

// ParseNumberText on arbitrary text.
//
// Reads the longest number at the start, so what follows it must not matter: no single non-digit
// can extend a number (a point, an exponent letter or a sign only count when digits come after
// them, and a lone one after a number is ignored), and once such a character is followed by
// 'x' nothing after it can be read either. A text that is exactly one number must give what the
// C library's reader gives in the C locale, saturated to the largest finite value.
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <string_view>

#include "engine/NumberText.h"
#include "fuzz/FuzzCheck.h"

namespace {

bool SameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Spaces, an optional sign, digits with an optional point and fraction (at least one digit in
// all), an optional exponent with at least one digit, and nothing else. Returns the index after
// the spaces, or npos.
std::size_t WholeNumberStart(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    const std::size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i)
        ++digits;
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && IsDigit(s[i]); ++i)
            ++digits;
    if (digits == 0) return std::string_view::npos;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        for (; i < s.size() && IsDigit(s[i]); ++i)
            ++exponentDigits;
        if (exponentDigits == 0) return std::string_view::npos;
    }
    return i == s.size() ? start : std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const long double value = ParseNumberText(text);
    FUZZ_CHECK(std::isfinite(value), "'%s' gives %Lg", text.c_str(), value);

    for (const char* tail : {"x", " ", ".", "e", "E", "+", "-", ",", "\t", ".x9", "e+x9", "-x9"}) {
        const long double extended = ParseNumberText(text + tail);
        FUZZ_CHECK(SameBits(value, extended), "'%s' gives %La, with '%s' after it %La",
                   text.c_str(), value, tail, extended);
    }

    if (const std::size_t start = WholeNumberStart(text); start != std::string_view::npos) {
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
        long double expected = strtold_l(text.c_str() + start, nullptr, cLocale);
        if (std::isinf(expected)) expected = std::copysign(LDBL_MAX, expected);
        FUZZ_CHECK(SameBits(value, expected), "'%s' gives %La, the C library %La", text.c_str(),
                   value, expected);
    }
    return 0;
}

// FormatFixed on every 80-bit pattern, with widths and digit counts inside and outside their
// ranges.
//
// Input: ten bytes of the extended value, then one byte each for the width and the digits, taken
// as byte - 32 so that both clamps are reached from below and above. A shorter input is padded
// with zero bytes.
//
// The text is checked four ways: its shape and length against the documented forms; its digits
// against a reference built on the C library's exact decimal printing (the same two roundings,
// done on decimal strings); against the same text with every reduction done by long division;
// and, below 10^17, by reading it back.
#include <algorithm>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>
#include <string>
#include <string_view>

#include "engine/NumberText.h"
#include "fuzz/FuzzCheck.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), IsDigit);
}

enum class Rounding { HalfEven, HalfUp };

// `digits` hold a value with `scale` digits after the point (scale may be negative: trailing zeros
// left out). Returns the decimal digits of that value times 10^keep, rounded to an integer.
std::string RoundAt(std::string digits, int scale, int keep, Rounding mode) {
    if (keep >= scale) {
        digits.append(std::size_t(keep - scale), '0');
    } else {
        const std::size_t drop = std::size_t(scale - keep);
        if (drop > digits.size()) digits.insert(0, drop - digits.size(), '0');
        const std::string tail = digits.substr(digits.size() - drop);
        digits.resize(digits.size() - drop);
        bool up = tail[0] >= '5';
        if (mode == Rounding::HalfEven && tail[0] == '5' &&
            tail.find_first_not_of('0', 1) == std::string::npos)
            up = !digits.empty() && (digits.back() - '0') % 2 == 1;
        if (up) {
            std::size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9')
                digits[--i] = '0';
            if (i == 0)
                digits.insert(0, 1, '1');
            else
                ++digits[i - 1];
        }
    }
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

std::string Print(const char* format, int precision, long double value) {
    const int n = std::snprintf(nullptr, 0, format, precision, value);
    std::string s(std::size_t(n) + 1, '\0');
    std::snprintf(s.data(), s.size(), format, precision, value);
    s.resize(std::size_t(n));
    return s;
}

// The exact decimal digits of a finite a >= 0 with `scale` of them after the point.
std::string ExactDigits(long double a, int scale) {
    std::string s = Print("%.*Lf", scale, a);
    s.erase(std::remove(s.begin(), s.end(), '.'), s.end());
    return s;
}

// The reference text for a finite value (before padding), following the documented steps:
// reduce to 17 places below 10, else to the digits kept for the binary exponent's decimal
// estimate (halves to even), then round the last written digit half up from the next one.
std::string Reference(long double c, int width, int digits) {
    const bool negative = std::signbit(c);
    const long double a = std::fabs(c);
    int fraction = 17;
    std::string reduced;
    if (a < 10) {
        reduced = RoundAt(ExactDigits(a, 17), 17, 17, Rounding::HalfEven); // printf rounded it
    } else {
        const int e = int(std::floor(std::ilogb(a) * std::log10(2.0L)));
        fraction = 17 - e;
        // From 8 on a value has at most 60 binary places, so 64 decimal places are exact.
        const int scale = a < 1e36L ? 64 : 0;
        reduced = RoundAt(ExactDigits(a, scale), scale, fraction, Rounding::HalfEven);
    }
    std::string text = negative ? "-" : "";
    if (a <= 1e36L) { // 1e36L lies below 10^36
        std::string f = RoundAt(reduced, fraction, digits, Rounding::HalfUp);
        if (f.size() < std::size_t(digits) + 1)
            f.insert(0, std::size_t(digits) + 1 - f.size(), '0');
        text += f.substr(0, f.size() - std::size_t(digits));
        if (digits > 0) text += "." + f.substr(f.size() - std::size_t(digits));
        return text;
    }
    const int k = std::clamp(width - 8, 2, 18);
    const int length = int(reduced.size());
    int exponent = length - 1 - fraction;
    std::string m = RoundAt(reduced, length - 1, k - 1, Rounding::HalfUp);
    if (int(m.size()) > k) {
        m.resize(std::size_t(k));
        ++exponent;
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return (negative ? "-" : " ") + m.substr(0, 1) + "." + m.substr(1) + tail;
}

// "[-]digits[.exactly `digits` digits]", the integer part without leading zeros.
bool IsFixedForm(std::string_view s, int digits) {
    if (!s.empty() && s[0] == '-') s.remove_prefix(1);
    const std::size_t point = s.find('.');
    const std::string_view whole = s.substr(0, point);
    if (whole.empty() || !AllDigits(whole) || (whole.size() > 1 && whole[0] == '0')) return false;
    if (digits == 0) return point == std::string_view::npos;
    return point != std::string_view::npos && s.size() - point - 1 == std::size_t(digits) &&
           AllDigits(s.substr(point + 1));
}

// "(space|-)d.d...dE(+|-)dddd" with k significant digits.
bool IsExponentForm(std::string_view s, int k) {
    const std::size_t e = std::size_t(k) + 2; // where the 'E' stands
    return s.size() == e + 6 && (s[0] == ' ' || s[0] == '-') && IsDigit(s[1]) && s[1] != '0' &&
           s[2] == '.' && AllDigits(s.substr(3, e - 3)) && s[e] == 'E' &&
           (s[e + 1] == '+' || s[e + 1] == '-') && AllDigits(s.substr(e + 2));
}

long double ReadBack(const std::string& s) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtold_l(s.c_str(), nullptr, cLocale);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    unsigned char input[12] = {};
    std::memcpy(input, data, std::min(size, sizeof input));
    long double value = 0;
    std::memcpy(&value, input, 10);
    const int width = int(input[10]) - 32;
    const int digits = int(input[11]) - 32;

    static const std::unique_ptr<char[]> buffer(new char[kFixedTextCapacity]);
    const std::size_t n = FormatFixed(buffer.get(), value, width, digits);
    FUZZ_CHECK(n <= kFixedTextCapacity, "length %zu", n);
    const std::string text(buffer.get(), n);
    FUZZ_CHECK(text == FormatFixed(value, width, digits), "'%s' vs the string overload's '%s'",
               text.c_str(), FormatFixed(value, width, digits).c_str());

    // The table of powers of ten gives the long division's digits, and so its text.
    char division[kFixedTextCapacity];
    const std::size_t m = FormatFixed(division, value, width, digits, Reduction::Division);
    FUZZ_CHECK(std::string(division, m) == text, "'%s' vs the division's '%s'", text.c_str(),
               std::string(division, m).c_str());
    const std::uint64_t tableDigits = ReducedDigits(value, Reduction::Table);
    const std::uint64_t divisionDigits = ReducedDigits(value, Reduction::Division);
    FUZZ_CHECK(tableDigits == divisionDigits, "digits %llu vs the division's %llu",
               static_cast<unsigned long long>(tableDigits),
               static_cast<unsigned long long>(divisionDigits));

    const int w = std::clamp(width, 0, kMaxFixedWidth);
    const int d = std::clamp(digits, 0, kMaxFixedDigits);
    // The value as the processor sees it: invalid encodings become NaN, pseudo-denormals the
    // smallest normal.
    volatile long double one = 1;
    const long double c = value * one;

    std::string body = text;
    std::string expected;
    if (std::isnan(c)) {
        expected = "Nan";
    } else if (std::isinf(c)) {
        expected = c < 0 ? "-Inf" : "+Inf";
    } else {
        expected = Reference(c, w, d);
        if (std::fabs(c) > 1e36L)
            FUZZ_CHECK(IsExponentForm(expected, std::clamp(w - 8, 2, 18)), "reference '%s' for %La",
                       expected.c_str(), c);
    }
    // Spaces pad up to the width; an exponent form starts with its own sign space.
    const std::size_t expectedLength = std::max(expected.size(), std::size_t(w));
    FUZZ_CHECK(n == expectedLength, "'%s' for %La W=%d D=%d: expected length %zu", text.c_str(), c,
               w, d, expectedLength);
    const std::size_t pad = n - expected.size();
    FUZZ_CHECK(text.find_first_not_of(' ') >= pad, "'%s' is not padded with spaces", text.c_str());
    body = text.substr(pad);
    FUZZ_CHECK(body == expected, "'%s' for %La W=%d D=%d, expected '%s'", body.c_str(), c, w, d,
               expected.c_str());

    if (!std::isfinite(c)) return 0;
    const long double a = std::fabs(c);
    if (a > 1e36L) {
        const int k = std::clamp(w - 8, 2, 18);
        FUZZ_CHECK(IsExponentForm(body, k), "'%s' is no exponent form", body.c_str());
        FUZZ_CHECK(n <= std::size_t(std::max(w, 26)), "'%s' too long", text.c_str());
        const long double back = ReadBack(body);
        if (std::isfinite(back)) {
            const long double tolerance = a * (5 * std::pow(10.0L, -k) + 1e-17L);
            FUZZ_CHECK(std::fabs(back - c) <= tolerance, "'%s' reads back as %La, not %La",
                       body.c_str(), back, c);
        }
    } else {
        FUZZ_CHECK(IsFixedForm(body, d), "'%s' is no fixed form with %d digits", body.c_str(), d);
        FUZZ_CHECK(body.size() <= std::size_t(39 + d), "'%s' too long", body.c_str());
        FUZZ_CHECK((body[0] == '-') == std::signbit(c), "'%s' has the wrong sign", body.c_str());
        if (a < 1e17L) {
            const long double back = ReadBack(body);
            const long double tolerance = std::pow(10.0L, -d) / 2 + 1e-17L * std::max(1.0L, a);
            FUZZ_CHECK(std::fabs(back - c) <= tolerance, "'%s' reads back as %La, not %La",
                       body.c_str(), back, c);
        }
    }
    return 0;
}

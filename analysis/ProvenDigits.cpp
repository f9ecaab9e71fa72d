/*
 * Turns a bracket into the shortest honest text and measures what such a text claims. Both ends
 * are rounded by printf at falling digit counts until their scientific forms match, and that form
 * is then rewritten as a plain decimal. Where a text must bound or contain a range, it is parsed
 * back and compared with the numbers, since rounding may have moved it either way.
 */
#include "analysis/ProvenDigits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/NumberText.h"

namespace analysis {
namespace {

// `value` rounded to `digits` significant digits as printf writes it ("1.41e+00").
std::string Scientific(Real value, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Le", digits - 1, value);
    return buffer;
}

// "-1.4142e+00" as a plain decimal ("-1.4142"), trailing zeros of the fraction dropped as the
// calculator drops them; beyond 10^±30, as "1.4142E+40".
std::string Plain(const std::string& scientific, bool keepZeros = false) {
    const std::size_t e = scientific.find('e');
    const bool negative = scientific[0] == '-';
    std::string mantissa = scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    while (!keepZeros && digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out;
    if (exponent > 30 || exponent < -30) {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char ex[16];
        // Sign and at least four digits: 40 gives E+0040.
        std::snprintf(ex, sizeof ex, "E%+05d", exponent);
        out += ex;
    } else if (exponent >= 0) {
        const std::size_t whole = std::size_t(exponent) + 1;
        // Zeros dropped above return here as place holders: 1.5e+02 leaves "15", needs three whole
        // digits and becomes "150".
        if (digits.size() <= whole) {
            out = digits + std::string(whole - digits.size(), '0');
        } else {
            out = digits.substr(0, whole) + "." + digits.substr(whole);
        }
    } else {
        out = "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    }
    // Keeps a negative zero from being written as "-0".
    if (out == "0") return out;
    return negative ? "-" + out : out;
}

std::string Agreed(Real a, Real b, bool keepZeros) {
    if (a > b) std::swap(a, b);
    // No more digits than the bracket's width leaves (two beyond, for rounding's carries): the
    // texts are written for each count tried.
    const Real size = std::max(fabsl(a), fabsl(b));
    int most = kSignificant;
    // For [1.41421, 1.41423] the ratio is about 70711, so the count starts at 4 + 2 = 6; six
    // digits differ, five agree, giving "1.4142".
    if (b > a && size > 0 && std::isfinite(b - a))
        most = std::clamp(int(floorl(log10l(size / (b - a)))) + 2, 1, kSignificant);
    for (int digits = most; digits >= 1; --digits) {
        const std::string sa = Scientific(a, digits);
        if (sa == Scientific(b, digits)) return Plain(sa, keepZeros && (a != 0 || b != 0));
    }
    // No count agreed, so this text proves nothing by itself; Holds tells such a fallback apart.
    if (a <= 0 && b >= 0) return "0";
    return Plain(Scientific(Middle(a, b), 1));
}

} // namespace

std::string ProvenDigits(Real a, Real b) {
    return Agreed(a, b, false);
}

std::string ProvenDigitsWithZeros(Real a, Real b) {
    return Agreed(a, b, true);
}

std::string OutwardDigits(Real v, Real room, bool up) {
    const Real w = up ? v + room : v - room;
    std::string text = ProvenDigits(std::min(v, w), std::max(v, w));
    const Real back = ParseNumberText(text);
    // With v = 2.71 and room 0.02 both directions agree on "2.7": good as a lower end, but below v
    // as an upper one, so there v is written in full.
    return (up ? back >= v : back <= v) ? text : FullDigits(v);
}

Real HalfUnit(std::string_view text) {
    const std::size_t e = text.find('E');
    const std::string_view mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find('.');
    Real unit = point == std::string_view::npos ? 1 : powl(10, -int(mantissa.size() - point - 1));
    // Stops at the first character, so "0" keeps a unit of 1; "150" gets 10 and returns 5.
    for (std::size_t k = mantissa.size();
         point == std::string_view::npos && k > 1 && mantissa[k - 1] == '0'; --k)
        unit *= 10;
    if (e != std::string_view::npos)
        unit *= powl(10, std::atoi(std::string(text.substr(e + 1)).c_str()));
    return unit / 2;
}

bool Holds(std::string_view text, Real a, Real b) {
    const Real shown = ParseNumberText(text), half = HalfUnit(text);
    return std::min(a, b) >= shown - half && std::max(a, b) <= shown + half;
}

std::string FullDigits(Real v) {
    return Plain(Scientific(v, kSignificant));
}

} // namespace analysis

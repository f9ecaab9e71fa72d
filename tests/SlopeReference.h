// What the slope's and the pinned lines' tests hold their digits to: a shown number read back
// with half a unit of its last digit, and a derivative of the 113-bit program by differences.
#pragma once

#include <cmath>
#include <optional>
#include <string>

#include "QuadReference.h"

namespace slope_reference {

using Quad = QuadReference::Quad;

// A number as shown, and half a unit of its last digit.
struct Shown {
    Quad value;
    Quad halfUnit;
};

inline Shown ReadShown(const std::string& text) {
    const std::size_t e = text.find('E'); // "1.4142E+40"
    const std::string mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find('.');
    int exponent = e == std::string::npos ? 0 : std::stoi(text.substr(e + 1));
    if (point != std::string::npos) {
        exponent -= int(mantissa.size() - point - 1);
    } else if (e == std::string::npos) {
        // A whole number's trailing zeros only hold its place: "-12345678901234567900" shows
        // 18 digits.
        for (std::size_t k = mantissa.size(); k > 1 && mantissa[k - 1] == '0'; --k)
            ++exponent;
    }
    return {strtoflt128(text.c_str(), nullptr), powq(10, exponent) / 2};
}

inline std::string Show(Quad v) {
    char buffer[64];
    quadmath_snprintf(buffer, sizeof buffer, "%.30Qg", v);
    return buffer;
}

// A central difference of the 113-bit program (the first, or with f(x) the second) at steps h,
// h/2 and h/4, taken only where it converges as a smooth function's does (each halving cuts the
// change by about four): its value and the error left in it, twice Richardson's estimate and
// the rounding of values that may have lost leading digits to a cancellation (10^-31 of at
// least 1). A step counts only where the next smaller one converges too and agrees with it
// (a step or a swing of f inside the first one is then seen); of the steps 10^-2 to 10^-15 (for
// f'', 10^-11) of X, the one with the least error; nothing where none counts, or the reference
// is undefined nearby.
struct Reference {
    Quad value, error;
    Quad step; // the largest step the differences took
};
inline std::optional<Reference> Difference(const QuadReference& q, Quad x, int order) {
    const auto middle = q.At(x);
    if (order == 2 && !middle) return std::nullopt;
    std::optional<Reference> best, previous;
    for (int k = 2; k <= (order == 1 ? 15 : 11); ++k) {
        const Quad h = powq(10, -k) * fmaxq(1, fabsq(x));
        Quad d[3];
        Quad largest = 1;
        bool defined = true;
        for (int n = 0; n < 3 && defined; ++n) {
            const Quad step = h / (1 << n);
            const auto up = q.At(x + step), down = q.At(x - step);
            defined = up && down;
            if (!defined) break;
            d[n] = order == 1 ? (*up - *down) / (2 * step)
                              : (*up - 2 * *middle + *down) / (step * step);
            largest = fmaxq(largest, fmaxq(fabsq(*up), fabsq(*down)));
        }
        const std::optional<Reference> before = previous;
        previous.reset();
        if (!defined) continue;
        const Quad last = h / 4;
        const Quad rounding = largest * Quad(1e-31L) * 4 / (order == 1 ? last : last * last);
        const Quad change = fabsq(d[1] - d[0]), lastChange = fabsq(d[2] - d[1]);
        if (lastChange > change / 2 + rounding) continue; // not yet (or no longer) converging
        previous = Reference{d[2], lastChange * 8 / 3 + rounding, h};
        if (!before || fabsq(before->value - previous->value) > before->error + previous->error)
            continue;
        if (!best || before->error < best->error) best = before;
    }
    return best;
}

} // namespace slope_reference

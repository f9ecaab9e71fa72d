#include "analysis/Bracket.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace analysis {
namespace {

// The magnitude's place among the extended numbers: the exponent field and the mantissa
// without its explicit leading bit, as one integer, so that the middle of two places halves
// the numbers between them across any number of binades (subnormals, whose field is 0 and
// whose leading bit is clear, continue the order below). Read from the bits: this is the
// bisection's inner step.
__extension__ typedef __int128 Place;
static_assert(std::numeric_limits<Real>::digits == 64, "the x87 extended format");
constexpr std::uint64_t kLeadingBit = 1ULL << 63;
Place PlaceOf(Real magnitude) {
    unsigned char bytes[sizeof(Real)] = {};
    std::memcpy(bytes, &magnitude, sizeof(Real));
    std::uint64_t mantissa = 0;
    std::uint16_t exponent = 0;
    std::memcpy(&mantissa, bytes, 8);
    std::memcpy(&exponent, bytes + 8, 2);
    return (Place(exponent & 0x7FFF) << 63) + Place(mantissa & ~kLeadingBit);
}
Real MagnitudeAt(Place place) {
    const auto exponent = static_cast<std::uint16_t>(place >> 63);
    const auto mantissa =
        static_cast<std::uint64_t>(place & Place(~kLeadingBit)) | (exponent != 0 ? kLeadingBit : 0);
    unsigned char bytes[sizeof(Real)] = {};
    std::memcpy(bytes, &mantissa, 8);
    std::memcpy(bytes + 8, &exponent, 2);
    Real magnitude;
    std::memcpy(&magnitude, bytes, sizeof(Real));
    return magnitude;
}

} // namespace

Real Between(Real a, Real b) {
    if ((a < 0 && b > 0) || (a > 0 && b < 0)) return 0;
    const Real sign = a < 0 || b < 0 ? -1 : 1;
    const Place pa = PlaceOf(fabsl(a)), pb = PlaceOf(fabsl(b));
    return sign * MagnitudeAt(pa + (pb - pa) / 2);
}

std::optional<Real> ShortestBetween(Real a, Real b) {
    const Real lo = std::min(a, b), hi = std::max(a, b);
    if (!(lo < hi) || !std::isfinite(lo) || !std::isfinite(hi)) return std::nullopt;
    if (lo < 0 && hi > 0) return Real(0);
    // From the place of the larger end's leading digit down, a power of ten at a time.
    Real unit = std::pow(Real(10), std::floor(std::log10(std::max(fabsl(lo), fabsl(hi)))));
    for (int tries = 0; tries < 24; ++tries, unit /= 10) {
        if (!(unit > 0) || !std::isfinite(unit)) return std::nullopt;
        const Real c = std::ceil(lo / unit) * unit;
        if (c > lo && c < hi) return c;
    }
    return std::nullopt;
}

Narrowing::Narrowing(Real a, Real b, bool secant) : secant_(secant), width_(fabsl(b - a)) {
    if (const std::optional<Real> c = ShortestBetween(a, b)) {
        shortest_ = *c;
        hasShortest_ = true;
    }
}

Real Narrowing::Next(Real a, Real fa, Real b, Real fb) {
    const Real lo = std::min(a, b), hi = std::max(a, b);
    auto inside = [&](Real m) { return m > lo && m < hi; };
    if (hasShortest_) {
        hasShortest_ = false;
        if (inside(shortest_)) {
            besideShortest_ = true;
            return shortest_;
        }
    }
    if (besideShortest_) {
        // The number just beside the short one, towards the end it did not replace.
        besideShortest_ = false;
        const Real c = shortest_;
        const Real m = c == a ? nextafterl(c, b) : c == b ? nextafterl(c, a) : lo;
        if (inside(m)) return m;
    }
    if (secant_) {
        if (++steps_ % 4 == 0) {
            // Four steps that did not cut the bracket to an eighth: not a smooth root.
            if (fabsl(b - a) > width_ / 8) secant_ = false;
            width_ = fabsl(b - a);
        }
        const Real m = (a * fb - b * fa) / (fb - fa);
        if (secant_ && inside(m)) return m;
    }
    return Between(a, b);
}

} // namespace analysis

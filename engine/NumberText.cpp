#include "engine/NumberText.h"

#include "engine/FloatEnvironment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

namespace {

using u128 = unsigned __int128;

constexpr auto kPow10 = [] {
    std::array<std::uint64_t, 20> p{};
    std::uint64_t v = 1;
    for (auto& e : p) {
        e = v;
        v *= 10;
    }
    return p;
}();

// The bits of an x87 extended value, read directly so that every pattern (pseudo-denormals,
// unnormals, pseudo-infinities) is classified the way the processor treats it.
struct Extended {
    std::uint64_t mantissa;
    int exponent; // biased, 0..0x7FFF
    bool negative;
};

Extended Decode(long double value) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof bytes);
    Extended x{};
    std::memcpy(&x.mantissa, bytes, 8);
    const unsigned se = bytes[8] | (unsigned(bytes[9]) << 8);
    x.exponent = int(se & 0x7FFF);
    x.negative = (se & 0x8000) != 0;
    return x;
}

constexpr int kBias = 16383;

// Rounds x / 2^shift to the nearest integer, halves to even.
std::uint64_t ShiftRoundEven(u128 x, int shift) {
    if (shift >= 128) return 0; // callers keep x below 2^121: far below one half
    const u128 q = x >> shift;
    const u128 rem = x - (q << shift);
    const u128 half = u128(1) << (shift - 1);
    std::uint64_t n = std::uint64_t(q);
    if (rem > half || (rem == half && (n & 1))) ++n;
    return n;
}

// Rounds x / 10^k to the nearest integer, halves to even, where x = mantissa * 2^shift / 8 and
// the result is known to be below 2^62. For magnitudes of 10^18 and more, where the power of ten
// divides; a long division by 10^9 at a time keeps it exact over the whole extended range. The
// table below does the same work in a few multiplications and falls back on this near a half.
std::uint64_t DivideRoundEven(std::uint64_t mantissa, int shift, int k) {
    constexpr int kMaxLimbs = (64 + 16384) / 32 + 3;
    std::uint32_t limb[kMaxLimbs] = {};
    const int word = shift / 32;
    const u128 m = u128(mantissa) << (shift % 32);
    limb[word] = std::uint32_t(m);
    limb[word + 1] = std::uint32_t(m >> 32);
    limb[word + 2] = std::uint32_t(m >> 64);
    int used = word + 3;
    bool sticky = false;
    auto divide = [&](std::uint32_t d) {
        std::uint64_t rem = 0;
        for (int i = used - 1; i >= 0; --i) {
            const std::uint64_t cur = (rem << 32) | limb[i];
            limb[i] = std::uint32_t(cur / d);
            rem = cur % d;
        }
        while (used > 1 && limb[used - 1] == 0)
            --used;
        sticky |= rem != 0;
    };
    for (; k >= 9; k -= 9)
        divide(1000000000u);
    if (k > 0) divide(std::uint32_t(kPow10[k]));
    divide(4); // t = floor(2 * value / 10^k): its lowest bit is the half
    const std::uint64_t t = (std::uint64_t(limb[1]) << 32) | limb[0];
    std::uint64_t n = t >> 1;
    if ((t & 1) && (sticky || (n & 1))) ++n;
    return n;
}

// floor(b * log10 2) for b in 0..16384, in integers: a change of the x87 rounding mode would
// cost more than the rest of the formatting. floor(log10(2) * 2^48) is exact enough over that
// range (checked against floorl for every b).
constexpr int DecimalEstimate(int binaryExponent) {
    constexpr std::uint64_t kLog10Of2Q48 = 84732411018727;
    return int((std::uint64_t(binaryExponent) * kLog10Of2Q48) >> 48);
}

// --- Scaling by a table of powers of ten ----------------------------------------------------
//
// The long division above costs hundreds of microseconds near the top of the range. Instead,
// 10^-k is taken from a table as a 128-bit significand a few units below the exact one, the
// value multiplied by it in 192 bits, and the rounding decided from the fraction. Only a
// fraction within the error just below one half cannot be decided that way; the division then
// settles it.

// The powers are tabled every 20 decades; the 0 to 19 between come from one 64-bit factor.
constexpr int kTableStep = 20;
// k for the largest finite magnitude, just below 2^16384.
constexpr int kLargestDivisionPower = DecimalEstimate(16383) - 17;
constexpr int kTableSize = (kLargestDivisionPower + kTableStep - 1) / kTableStep + 1;

// 256 bits with the top one set, times 2^exponent. Only for building the table.
struct Wide {
    std::array<std::uint64_t, 4> bits; // least significant first
    int exponent;
};

// The product cut to 256 bits: never above the exact one, and less than 2^-255 of it below.
constexpr Wide Multiply(const Wide& a, const Wide& b) {
    std::array<std::uint64_t, 8> p{};
    for (int i = 0; i < 4; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < 4; ++j) {
            const u128 t = u128(a.bits[i]) * b.bits[j] + p[i + j] + carry;
            p[i + j] = std::uint64_t(t);
            carry = std::uint64_t(t >> 64);
        }
        p[i + 4] = carry;
    }
    Wide r{};
    if (p[7] >> 63) {
        for (int i = 0; i < 4; ++i)
            r.bits[i] = p[i + 4];
        r.exponent = a.exponent + b.exponent + 256;
    } else {
        for (int i = 0; i < 4; ++i)
            r.bits[i] = p[i + 4] << 1 | p[i + 3] >> 63;
        r.exponent = a.exponent + b.exponent + 255;
    }
    return r;
}

// 10^-20 cut to 256 bits: 2^n / 10^20 by long division, one bit at a time.
constexpr Wide TenToTheMinusStep() {
    const u128 divisor = u128(kPow10[19]) * 10;
    Wide w{};
    u128 remainder = 1;
    while (!(w.bits[3] >> 63)) {
        remainder <<= 1;
        const bool bit = remainder >= divisor;
        if (bit) remainder -= divisor;
        for (int i = 3; i > 0; --i)
            w.bits[i] = w.bits[i] << 1 | w.bits[i - 1] >> 63;
        w.bits[0] = w.bits[0] << 1 | std::uint64_t(bit);
        --w.exponent;
    }
    return w;
}

// 10^(-20 q) ~ (high, low) * 2^exponent, cut from 256 bits: less than 2 units of the last
// place below the exact power (the 246 products cut at 256 bits lose less than 2^-246 of it).
struct InversePower {
    std::uint64_t high;
    std::uint64_t low;
    int exponent;
};

constexpr auto kInversePowers = [] {
    std::array<InversePower, kTableSize> table{};
    Wide power{{0, 0, 0, std::uint64_t(1) << 63}, -255}; // 1
    const Wide step = TenToTheMinusStep();
    for (auto& entry : table) {
        entry = {power.bits[3], power.bits[2], power.exponent + 128};
        power = Multiply(power, step);
    }
    return table;
}();

// How far below one half (in units of the fraction's last place) a computed fraction still says
// "below": the exact one lies less than 9 units above it.
constexpr u128 kUndecided = 256;

// DivideRoundEven(mantissa, scale + 3, k) for 1 <= k <= kLargestDivisionPower, where the result
// lies in 10^17..2*10^18, without the division unless the fraction lies within reach of a half.
std::uint64_t ScaleRoundEven(std::uint64_t mantissa, int scale, int k) {
    const int q = (k + kTableStep - 1) / kTableStep;
    const InversePower& t = kInversePowers[std::size_t(q)];
    // 10^-k = 10^(-20 q) * 10^(20 q - k), cut back to 128 bits with the top one set. The entry's
    // shortfall of under 2 units becomes under 4 units of p (p is less than twice the entry
    // once the cut's power of two is taken out), and the cut adds under 1: under 5 in all.
    const std::uint64_t factor = kPow10[q * kTableStep - k];
    const u128 low = u128(t.low) * factor;
    const u128 high = u128(t.high) * factor + (low >> 64); // at least 2^63
    const int zeros = (high >> 64) != 0 ? __builtin_clzll(std::uint64_t(high >> 64)) : 64;
    const u128 p = zeros == 0 ? high : high << zeros | std::uint64_t(low) >> (64 - zeros);
    // mantissa * p, 192 bits: upper * 2^64 + the lowest 64 (which only narrow the fraction and
    // are left out). Low by less than 5 * 2^64 units, 2^67.
    const u128 lowest = u128(mantissa) * std::uint64_t(p);
    const u128 upper = u128(mantissa) * std::uint64_t(p >> 64) + (lowest >> 64);
    // value / 10^k = upper * 2^-point: the product has 191 or 192 bits and the result 57 to 61,
    // so 65 to 72 of upper's bits lie below the point.
    const int point = -(scale + t.exponent + 64 - zeros) - 64;
    const std::uint64_t n = std::uint64_t(upper >> point);
    const u128 fraction = upper & ((u128(1) << point) - 1);
    const u128 half = u128(1) << (point - 1);
    // The exact fraction is at least the computed one and less than 9 units above it (2^67 of
    // the product's units, and the lowest 64 bits left out).
    if (fraction > half) return n + 1;
    if (fraction + kUndecided < half) return n;
    return DivideRoundEven(mantissa, scale + 3, k);
}

// Reduced magnitude: value = digits * 10^-fraction, digits holding 17 places after the point
// below 10 and 18 or 19 significant digits above.
struct Reduced {
    std::uint64_t digits;
    int fraction;
};

// Exactly 10^36, the first magnitude written in exponent form.
constexpr u128 kTenPow36 = u128(kPow10[18]) * kPow10[18];

enum class Kind { Finite, NotANumber, Infinite };

Kind Classify(const Extended& x) {
    if (x.exponent == 0x7FFF)
        return x.mantissa == (std::uint64_t(1) << 63) ? Kind::Infinite : Kind::NotANumber;
    // An unnormal (integer bit clear above the denormal range) is an invalid operand.
    if (x.exponent != 0 && !(x.mantissa >> 63)) return Kind::NotANumber;
    return Kind::Finite;
}

// Value of a finite pattern: mantissa * 2^(binary - 63); pseudo-denormals share the denormals'
// scale.
int BinaryScale(const Extended& x) {
    return (x.exponent == 0 ? 1 : x.exponent) - kBias - 63;
}

bool AtLeastTenPow36(const Extended& x) {
    if (x.mantissa == 0) return false;
    const int scale = BinaryScale(x);
    if (scale > 56) return true;      // 2^120 > 10^36
    if (scale < 56 - 8) return false; // below 2^112 < 10^36
    return (u128(x.mantissa) << scale) >= kTenPow36;
}

template <Reduction kReduction> Reduced Reduce(const Extended& x) {
    if (x.mantissa == 0) return {0, 17};
    const int scale = BinaryScale(x);
    // Below 10: 17 places after the point. The mantissa times 10^17 stays below 2^121.
    const bool belowTen = x.exponent == 0 || x.exponent - kBias < 3 ||
                          (x.exponent - kBias == 3 && x.mantissa < 0xA000000000000000u);
    if (belowTen) return {ShiftRoundEven(u128(x.mantissa) * kPow10[17], -scale), 17};
    // From 10 on: scale by 10^e, e estimated from the binary exponent, so the scaled value lies
    // in 1..20 and 10^17 times it is taken as an integer.
    const int e = DecimalEstimate(x.exponent - kBias);
    if (e <= 17) return {ShiftRoundEven(u128(x.mantissa) * kPow10[17 - e], -scale), 17 - e};
    if constexpr (kReduction == Reduction::Division)
        return {DivideRoundEven(x.mantissa, scale + 3, e - 17), 17 - e};
    return {ScaleRoundEven(x.mantissa, scale, e - 17), 17 - e};
}

constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                          "25262728293031323334353637383940414243444546474849"
                          "50515253545556575859606162636465666768697071727374"
                          "75767778798081828384858687888990919293949596979899";

// Eight digits of v < 10^8, with independent 32-bit steps rather than one long chain of
// 64-bit divisions: the formatter runs for every plot sample.
[[gnu::always_inline]] inline void WriteEight(char* p, std::uint32_t v) {
    const std::uint32_t high = v / 10000, low = v % 10000;
    std::memcpy(p, kPairs + 2 * (high / 100), 2);
    std::memcpy(p + 2, kPairs + 2 * (high % 100), 2);
    std::memcpy(p + 4, kPairs + 2 * (low / 100), 2);
    std::memcpy(p + 6, kPairs + 2 * (low % 100), 2);
}

int DigitCount(std::uint64_t n) {
    if (n == 0) return 0;
    const int t = ((64 - __builtin_clzll(n)) * 1233) >> 12; // about log10 of the bit length
    return t + (n >= kPow10[t] ? 1 : 0);
}

// The last 24 digits of the buffer: at least the `count` digits of n, with leading zeros.
[[gnu::always_inline]] inline void WriteAllDigits(char* all, std::uint64_t n, int count) {
    WriteEight(all + 16, std::uint32_t(n % kPow10[8]));
    if (count <= 8) return;
    WriteEight(all + 8, std::uint32_t(n / kPow10[8] % kPow10[8]));
    if (count <= 16) return;
    WriteEight(all, std::uint32_t(n / kPow10[16])); // at most 1844
}

// Writes the decimal digits of n (none for 0) and returns their count.
int WriteDigits(char* out, std::uint64_t n) {
    char all[24];
    const int length = DigitCount(n);
    WriteAllDigits(all, n, length);
    std::memcpy(out, all + 24 - length, std::size_t(length));
    return length;
}

// n / 10^k for k in 0..19, with constant divisors so that no division instruction is needed.
std::uint64_t DividePow10(std::uint64_t n, int k) {
    // clang-format off
    switch (k) {
#define PLOTVANE_CASE(K) case K: return n / kPow10[K];
    PLOTVANE_CASE(0)  PLOTVANE_CASE(1)  PLOTVANE_CASE(2)  PLOTVANE_CASE(3)  PLOTVANE_CASE(4)
    PLOTVANE_CASE(5)  PLOTVANE_CASE(6)  PLOTVANE_CASE(7)  PLOTVANE_CASE(8)  PLOTVANE_CASE(9)
    PLOTVANE_CASE(10) PLOTVANE_CASE(11) PLOTVANE_CASE(12) PLOTVANE_CASE(13) PLOTVANE_CASE(14)
    PLOTVANE_CASE(15) PLOTVANE_CASE(16) PLOTVANE_CASE(17) PLOTVANE_CASE(18) PLOTVANE_CASE(19)
#undef PLOTVANE_CASE
    default: return 0;
    }
    // clang-format on
}

std::size_t WriteExponentForm(char* out, bool negative, const Reduced& r, int width) {
    char d[20] = {};
    const int len = WriteDigits(d, r.digits);
    int exponent = len - 1 - r.fraction;
    const int k = std::clamp(width - 8, 2, 18);
    if (len > k && d[k] >= '5') { // half up from the first dropped digit
        int i = k - 1;
        while (i >= 0 && d[i] == '9')
            d[i--] = '0';
        if (i >= 0) {
            ++d[i];
        } else {
            d[0] = '1';
            ++exponent;
        }
    }
    char* p = out;
    *p++ = negative ? '-' : ' ';
    *p++ = d[0];
    *p++ = '.';
    for (int i = 1; i < k; ++i)
        *p++ = i < len ? d[i] : '0';
    *p++ = 'E';
    *p++ = exponent < 0 ? '-' : '+';
    const int a = exponent < 0 ? -exponent : exponent;
    for (int div = 1000; div != 0; div /= 10)
        *p++ = char('0' + a / div % 10);
    return std::size_t(p - out);
}

// The digits of a fixed-point text: the integer `body` followed by `zeros` zeros, with the
// point `digits` places from the right.
struct FixedBody {
    std::uint64_t body;
    int zeros;
};

FixedBody FixedDigits(const Reduced& r, int digits) {
    if (r.fraction > digits) {
        // Half up from the first dropped digit: floor((N / 10^k + 5) / 10) in one division.
        const int k = r.fraction - digits - 1;
        return {DividePow10(r.digits + 5 * kPow10[k], k + 1), 0};
    }
    return {r.digits, r.digits != 0 ? digits - r.fraction : 0};
}

// Writes the padded fixed-point text straight into `out`: this is the plot samples' path.
std::size_t WriteFixedForm(char* out, bool negative, const Reduced& r, int digits, int width) {
    const auto [body, zeros] = FixedDigits(r, digits);
    char all[24];
    const int bodyLength = DigitCount(body);
    WriteAllDigits(all, body, bodyLength);
    const char* b = all + 24 - bodyLength;
    auto digitAt = [&](int i) { return i < 0 || i >= bodyLength ? '0' : b[i]; };

    const int total = bodyLength + zeros;
    const int integerLength = total > digits ? total - digits : 1;
    const int length = int(negative) + integerLength + (digits > 0 ? digits + 1 : 0);
    char* p = out;
    for (int i = length; i < width; ++i)
        *p++ = ' ';
    if (negative) *p++ = '-';
    for (int i = total - digits - integerLength; i < total - digits; ++i)
        *p++ = digitAt(i);
    if (digits > 0) {
        *p++ = '.';
        for (int i = total - digits; i < total; ++i)
            *p++ = digitAt(i);
    }
    return std::size_t(p - out);
}

template <Reduction kReduction>
std::size_t Format(char* out, long double value, int width, int digits) {
    width = std::clamp(width, 0, kMaxFixedWidth);
    digits = std::clamp(digits, 0, kMaxFixedDigits);
    const Extended x = Decode(value);
    char text[kFixedTextCapacity];
    std::size_t length;
    switch (Classify(x)) {
    case Kind::NotANumber:
        std::memcpy(text, "Nan", 3);
        length = 3;
        break;
    case Kind::Infinite:
        std::memcpy(text, x.negative ? "-Inf" : "+Inf", 4);
        length = 4;
        break;
    default: {
        const Reduced r = Reduce<kReduction>(x);
        if (!AtLeastTenPow36(x)) return WriteFixedForm(out, x.negative, r, digits, width);
        length = WriteExponentForm(text, x.negative, r, width);
        break;
    }
    }
    const std::size_t pad = length < std::size_t(width) ? std::size_t(width) - length : 0;
    std::memset(out, ' ', pad);
    std::memcpy(out + pad, text, length);
    return pad + length;
}

} // namespace

std::size_t FormatFixed(char* out, long double value, int width, int digits) {
    return Format<Reduction::Table>(out, value, width, digits);
}

std::size_t FormatFixed(char* out, long double value, int width, int digits, Reduction reduction) {
    return reduction == Reduction::Division ? Format<Reduction::Division>(out, value, width, digits)
                                            : Format<Reduction::Table>(out, value, width, digits);
}

std::uint64_t ReducedDigits(long double value, Reduction reduction) {
    const Extended x = Decode(value);
    if (Classify(x) != Kind::Finite) return 0;
    return reduction == Reduction::Division ? Reduce<Reduction::Division>(x).digits
                                            : Reduce<Reduction::Table>(x).digits;
}

bool ReadFixedDigits(long double value, int digits, FixedReading& reading) {
    digits = std::clamp(digits, 0, kMaxFixedDigits);
    const Extended x = Decode(value);
    if (Classify(x) != Kind::Finite || AtLeastTenPow36(x)) return false;
    const auto [body, zeros] = FixedDigits(Reduce<Reduction::Table>(x), digits);
    const int total = DigitCount(body) + zeros;
    const int integerLength = total > digits ? total - digits : 1;
    if (integerLength + digits > 19) return false;
    reading.negative = x.negative;
    reading.whole = body * kPow10[zeros];
    return true;
}

std::string FormatFixed(long double value, int width, int digits) {
    char buffer[kFixedTextCapacity];
    return std::string(buffer, FormatFixed(buffer, value, width, digits));
}

std::string TrimNumberText(std::string_view text) {
    std::string s(text);
    if (s.find('.') != std::string::npos && s.find('E') == std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

long double ParseNumberText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t start = i;
    auto isDigit = [&](std::size_t j) {
        return j < text.size() && text[j] >= '0' && text[j] <= '9';
    };
    while (isDigit(i))
        ++i;
    std::size_t end = i;
    bool anyDigit = end != start;
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        while (isDigit(j))
            ++j;
        if (j > i + 1 || anyDigit) end = j;
        anyDigit = anyDigit || j > i + 1;
    }
    if (!anyDigit) return 0;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t j = end + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (isDigit(j)) {
            while (isDigit(j))
                ++j;
            end = j;
        }
    }
    // The C locale's reader, whatever locale the program runs in: the point is always ".".
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const std::string number(text.substr(start, end - start));
    // The reader rounds in the current mode.
    const DefaultFloatEnvironment floatEnvironment;
    long double value = strtold_l(number.c_str(), nullptr, cLocale);
    if (std::isinf(value)) value = std::numeric_limits<long double>::max();
    return negative ? -value : value;
}
